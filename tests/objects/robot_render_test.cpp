// A robot's drawing on the recording device: only its attached part surfaces, the effect model
// unless frozen or rising, the parts flying off while its break runs, nothing once dead.
#include <gtest/gtest.h>

#include "fixtures/level_fixtures.h"
#include "fixtures/test_assets.h"
#include "objects/robot.h"

namespace
{

class RobotRenderTest : public orv_test::cRecordLevelTest
{
protected:
    // The text DrawPrimitive does not occur within DrawIndexedPrimitive, so no call is counted
    // twice.
    size_t Draws() { return Calls().Count("DrawIndexedPrimitive") + Calls().Count("DrawPrimitive"); }
};

TEST_F(RobotRenderTest, PartsEffectsAndTheFlyingPartsEachInTheirPass)
{
    orv_test::cTestAssetPack assets(m_Log);
    // Seven surfaces, one more than the robot has parts, so that drawing the whole mesh would show
    // in the count.
    assets.AddMesh("rob01", {"base", "head", "l_hand", "r_hand", "l_leg", "r_leg", "antenna"});
    assets.AddMesh("rob01_", {"glow"});
    assets.AddMaterial("rob01");
    assets.AddMaterial("rob01_");
    assets.AddSphereBody("rob01", 2.0f);
    cRobot* robot = new cRobot(Level());
    robot->SetBase("rob01", "rob01");
    robot->SetStrength(3.0f);
    // The state stays at Birth for the first two passes, which makes the robot count as rising.
    robot->SetState(cObject::e_Birth);

    Clear();
    robot->Render();
    EXPECT_EQ(Draws(), 6u) << "the six parts, not the other surface";
    Clear();
    robot->RenderEffects();
    EXPECT_EQ(Draws(), 0u) << "no effect model while rising";

    robot->SetState(cObject::e_Life);
    // Detaching only takes the head out of the ordinary pass, leaving five parts. It is not drawn
    // as flying until BreakApart runs.
    robot->DetachPart(cRobot::e_PartHead);
    Clear();
    robot->Render();
    EXPECT_EQ(Draws(), 5u);
    Clear();
    robot->RenderEffects();
    EXPECT_EQ(Draws(), 1u) << "the effect model; the head waits for the break";
    robot->BreakApart(vec3(), 0);
    Clear();
    robot->RenderEffects();
    EXPECT_EQ(Draws(), 2u) << "and the head flying off";
    // Freezing hides the effect model but not the break already running, so 2 draws become 1.
    robot->SetFrozen(true);
    Clear();
    robot->RenderEffects();
    EXPECT_EQ(Draws(), 1u) << "frozen: only the flying head";

    // Death sends off the five parts still attached. With the head that makes six, and the effect
    // model is no longer drawn.
    robot->SetState(cObject::e_Death);
    Clear();
    robot->Render();
    EXPECT_EQ(Draws(), 0u);
    Clear();
    robot->RenderEffects();
    EXPECT_EQ(Draws(), 6u) << "every part flies off";
}

} // namespace
