// What a boss draws on the recording device: every attached part, in every state, Death included.
#include <gtest/gtest.h>

#include "fixtures/level_fixtures.h"
#include "fixtures/test_assets.h"
#include "graphics/body.h"
#include "graphics/bound.h"
#include "objects/boss.h"

namespace
{

using orv_test::cRecordLevelTest;

// Tests add a boss to the level on a made-up mesh and body, then count the draw calls of one
// Render. Clear runs before it, so only that Render is counted.
class BossRenderTest : public cRecordLevelTest
{
protected:
    void SetUp() override
    {
        cRecordLevelTest::SetUp();
        m_pAssets.reset(new orv_test::cTestAssetPack(m_Log));
        m_pAssets->AddMesh("rboss", {"base", "l_hand", "r_hand", "gun00", "gun01", "gun02", "laser00",
                                     "laser01", "laser02", "shell00", "shell01", "shell02", "shell03"});
        cBody* body = new cBody("rboss", false);
        // One sphere per part, under the name the boss looks the part up by.
        for (int i = 0; i < e_bpCount; ++i)
            new cSphere(body, GetBossPartName(i), 1.0f);
        Clear();
    }
    void TearDown() override
    {
        // The level goes first, so no boss is left holding a mesh when the asset pack is dropped.
        Level()->Clear();
        m_pAssets.reset();
        cRecordLevelTest::TearDown();
    }
    static size_t Draws() { return Calls().Count("DrawIndexedPrimitiveUP"); }

    std::unique_ptr<orv_test::cTestAssetPack> m_pAssets;
};

// A boss with guns and shells but no lasers.
class cRenderBoss : public cBoss
{
public:
    explicit cRenderBoss(cLevel* level) : cBoss(level)
    {
        // A period gives the boss that phase's weapon parts. Nine seconds is far beyond the single
        // tick run here, so no attack starts.
        SetPeriod(e_bossGuns, 9.0f);
        SetPeriod(e_bossShells, 9.0f);
        SetBase("rboss", "rboss");
    }
};

TEST_F(BossRenderTest, AttachedPartsInEveryState)
{
    cRenderBoss* boss = new cRenderBoss(Level());
    boss->Tick();
    boss->Update(0.0f);
    Clear();
    boss->Render();
    // Base, hands, three guns and four launchers.
    EXPECT_EQ(Draws(), 10u) << Calls().Dump();

    boss->BreakPart(e_bpGunFirst);
    Clear();
    boss->Render();
    EXPECT_EQ(Draws(), 9u);

    boss->SetState(cObject::e_Death);
    // A zero-length step applies the new state without moving time on.
    boss->Update(0.0f);
    Clear();
    boss->Render();
    EXPECT_EQ(Draws(), 9u);
}

} // namespace
