// What the ball draws on the recording device: the surface its mode chooses, the effect surfaces of
// its bonuses, and nothing while a blink hides it.
#include <gtest/gtest.h>

#include "fixtures/level_fixtures.h"
#include "fixtures/test_assets.h"
#include "graphics/mesh_manager.h"
#include "objects/ball.h"

namespace
{

using orv_test::cRecordLevelTest;

// The balls are built from the assets registered here, so each test has to create its ball after
// SetUp.
class BallRenderTest : public cRecordLevelTest
{
protected:
    void SetUp() override
    {
        cRecordLevelTest::SetUp();
        m_pAssets.reset(new orv_test::cTestAssetPack(m_Log));
        m_pAssets->AddMesh("ball", {"normal", "explos"});
        m_pAssets->AddMesh("ball_", {"defence", "crazy"});
        m_pAssets->AddSphereBody("ball", 1.0f);
        Clear();
    }
    void TearDown() override
    {
        // The level goes first, while the meshes and the body its balls were built from still
        // exist.
        Level()->Clear();
        m_pAssets.reset();
        cRecordLevelTest::TearDown();
    }
    static size_t Draws() { return Calls().Count("DrawIndexedPrimitiveUP"); }

    std::unique_ptr<orv_test::cTestAssetPack> m_pAssets;
};

TEST_F(BallRenderTest, ModesChooseTheSurfacesAndABlinkHidesThemAll)
{
    cBall* ball = new cBall(Level());
    ball->SetState(cObject::e_Life);
    ball->Update(0.0f);
    Clear();
    ball->Render();
    ball->RenderEffects();
    // One draw for the normal surface; with no bonus on, the effects add nothing.
    EXPECT_EQ(Draws(), 1u) << Calls().Dump();

    ball->SetExplosive(true);
    ball->SetCrazy(true);
    ball->SetDefence(true);
    Clear();
    ball->Render();
    EXPECT_EQ(Draws(), 1u);
    ball->RenderEffects();
    // The explosive surface replaced the normal one, hence still one draw above; defence and crazy
    // then add one each, 1 + 2 = 3.
    EXPECT_EQ(Draws(), 3u);

    // Blinking starts hidden.
    ball->SetBlink(true);
    Clear();
    ball->Render();
    ball->RenderEffects();
    EXPECT_EQ(Draws(), 0u);
    // Held, a blinking ball shows.
    ball->SetState(cBall::e_Held);
    // Not cleared since the hidden pass, so the count goes on from 0 and the one draw is this
    // call's.
    ball->Render();
    EXPECT_EQ(Draws(), 1u);
}

TEST_F(BallRenderTest, MissingSurfacesAreReportedAndNotDrawn)
{
    // Emptied before the ball exists, because its constructor looks the surfaces up.
    GetMeshes()->GetByName("ball")->m_Surfaces.clear();
    cBall* ball = new cBall(Level());
    EXPECT_TRUE(Logged("warning cBall: Constructor: surface with name 'normal' not found\n"));
    EXPECT_TRUE(Logged("warning cBall: Constructor: surface with name 'explos' not found\n"));
    EXPECT_FALSE(Logged("'defence'"));
    Clear();
    ball->Render();
    EXPECT_EQ(Draws(), 0u);
    ball->SetCrazy(true);
    ball->RenderEffects();
    // The effect mesh "ball_" was left whole, so crazy still draws although the ball itself
    // cannot.
    EXPECT_EQ(Draws(), 1u);
}

} // namespace
