// A theme's level record fed to a real level: the objects it makes, the bat's range, the groups'
// bricks and the warnings; the menu's preview of it; and Clear afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "effects/particle_creators.h"
#include "effects/particle_holder.h"
#include "effects/particle_system.h"
#include "effects/text_effect.h"
#include "fixtures/level_fixtures.h"
#include "fixtures/test_assets.h"
#include "level/theme.h"
#include "level/theme_feed.h"
#include "objects/brick.h"

namespace
{

using orv_test::cEmptyLevelTest;

// Two levels: a normal one with bricks, a broken group, a gate, a boss and a tip, and a scrolling one.
const char* const c_Theme =
    "meshes{\nbrick01\n}\ntextures{\nred\n}\nscenes{\nlevel01\n}\n"
    "level{\nname=Rows\nscene=0\nbottom=-25\nwall=-30,-40 -30,34 30,34 30,-40\n"
    "boss=02 99\ntip=one\\ntwo\n"
    "bricks{\n-8,20,0,0,0,16777215,0,1,0\n0,20,0,0,0,16777215,3,1,0\n"
    "8,20,0,0,0,16777215,0,2,0\n0,28,0,0,0,0,0,3,8,{10,0,12,0}\n7,7,0,5,0,0,0,1,0\n}\n"
    "group{\nanim=1\ntime=2\nreserved=0\npoints=0,0,0 4,0,0\nindices=0 2\n}\n"
    "group{\nanim=2\ntime=0\nreserved=0\npoints=0,20,0\nindices=1\n}\n}\n"
    "level{\nname=Falling\ntype=scroller\nscene=0\nwall=-30,-40 -30,34 30,34 30,-40\n"
    "bricks{\n0,0,0,0,0,0,0,1,0\n4,0,0,0,0,0,0,1,0\n}\n"
    "group{\nanim=0\ntime=0\nreserved=0\npoints=0\nindices=1\n}\n}\n";

// Feeds one of the two records above to the level of the base fixture. The small asset pack holds
// what the records name, and m_Feed holds the choices that a test may change before it feeds.
class ThemeFeedTest : public cEmptyLevelTest
{
protected:
    // The width of both bat boxes, from which the expected range follows: walls at -30 and 30
    // leave the bat's centre -26 to 26.
    static constexpr float c_fBatWidth = 8.0f;

    void SetUp() override
    {
        // The base goes first, because the level, log and services used below belong to it.
        cEmptyLevelTest::SetUp();
        m_pAssets.reset(new orv_test::cTestAssetPack(m_Log));
        for (const char* bat : {"bat01", "bat02"})
        {
            m_pAssets->AddMesh(bat, {"bat", "base"});
            m_pAssets->AddMaterial(bat);
            cBody* body = new cBody(bat, false);
            new cBox(body, "bat", vec3(c_fBatWidth, 2.0f, 2.0f));
        }
        m_pAssets->AddMesh("brick01", {"a"});
        m_pAssets->AddBoxBody("brick01", vec3(4, 2, 2));
        m_pAssets->AddMaterial("red");
        m_pAssets->FillBrickResources(m_Services.bricks);
        ReadThemeText(m_Theme, c_Theme);
        // Fatal, so a reader that loses a level stops the test before it indexes levels[0] or
        // levels[1].
        ASSERT_EQ(m_Theme.levels.size(), 2u);
        m_Feed.bats = {"bat01", "bat02"};
        m_Feed.bat = "bat02";
        m_Feed.index = 1;
        m_Feed.showTip = true;
        // Cleared last, so warnings from reading the theme, which has a brick line with a bad mesh
        // index, are not taken for warnings of the feed.
        m_Log.entries.clear();
    }
    // The level is emptied while the assets still exist, so no object built from them outlives the
    // pack.
    void TearDown() override
    {
        m_pLevel->Clear();
        m_pAssets.reset();
    }
    // The level's own warnings.
    std::vector<orv::string> LevelWarnings() const
    {
        // Keeps entries that begin with "warning cLevel: " and cuts off those 16 characters,
        // leaving the bare message with its line end.
        std::vector<orv::string> out;
        for (const orv::string& e : m_Log.entries)
            if (e.rfind("warning cLevel: ", 0) == 0) out.push_back(e.substr(16));
        return out;
    }
    // Ordinal 0 is the first brick found. The search position is kept in the level, so this must
    // not be called inside another FindFirst and FindNext loop. The ordinal must be below the
    // number of bricks: past the end the search gives the null object, which is no brick.
    cBrick* BrickAt(int ordinal)
    {
        cObject* o = m_pLevel->FindFirst(cObject::e_Brick);
        for (int i = 0; i < ordinal; ++i)
            o = m_pLevel->FindNext();
        return static_cast<cBrick*>(o);
    }

    std::unique_ptr<orv_test::cTestAssetPack> m_pAssets;
    cTheme m_Theme;
    cLevelFeed m_Feed;
};

TEST_F(ThemeFeedTest, ANormalLevelGetsItsObjectsBatRangeAndGroups)
{
    // The level goes into the feed with an abort result, and is expected in its start state all
    // the same.
    m_pLevel->SetResult(e_resAbort);
    FeedLevel(*m_pLevel, m_Theme.levels[0], m_Feed);

    EXPECT_EQ(m_pLevel->GetState(), e_lvlStart);
    EXPECT_FLOAT_EQ(m_pLevel->GetBottom(), -25.0f);
    // The theme text holds a backslash and an n, which the reader has turned into a real line
    // break.
    EXPECT_EQ(m_pLevel->m_Tip, "one\ntwo");
    EXPECT_EQ(m_pLevel->m_Music, "music001") << "a boss level's tune";
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Wall), 1);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Bat), 1);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Brick), 4) << "the line with mesh index 5 was dropped";
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Group), 1) << "the still-standing rotation is refused";
    // Wall, bat with its bullets and laser, bricks, group, boss.
    EXPECT_EQ(m_pLevel->CountObjects(0), 1 + 3 + 4 + 1 + 1);
    // The record names bosses 02 and 99, but the sum above has room for one, so the unknown 99
    // adds no object.
    EXPECT_TRUE(m_pLevel->IsBossLevel());

    // The whole bat stays between the outline's lower ends.
    EXPECT_FLOAT_EQ(m_pLevel->m_BatMinX, -30.0f + c_fBatWidth * 0.5f);
    EXPECT_FLOAT_EQ(m_pLevel->m_BatMaxX, 30.0f - c_fBatWidth * 0.5f);
    cObject* bat = m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->m_BatId));
    EXPECT_FLOAT_EQ(bat->GetPos().y, -25.0f);

    // The first group lists bricks 0 and 2. Brick 1 belongs only to the refused group and so keeps
    // 0, the value for no group, as does the gate, which is in neither.
    const int group = m_pLevel->FindFirst(cObject::e_Group)->GetId();
    EXPECT_EQ(BrickAt(0)->GetGroup(), group);
    EXPECT_EQ(BrickAt(1)->GetGroup(), 0);
    EXPECT_EQ(BrickAt(2)->GetGroup(), group);
    EXPECT_EQ(BrickAt(3)->GetGroup(), 0);

    // The whole list is compared, so any further warning from the level fails too. The one
    // expected comes from the second group, whose time is 0.
    const std::vector<orv::string> expected = {
        "AddGroup: param <time> invalid\n",
    };
    EXPECT_EQ(LevelWarnings(), expected);
}

// The same level is fed three times without a Clear between, so each feed must also replace what
// the one before it built.
TEST_F(ThemeFeedTest, TheTipShowsOnlyWhenAskedAndTheBatFallsBackToTheFirst)
{
    struct Case
    {
        const char* bat;
        const char* used; // the material the bat was given
        bool warned;
    };
    const Case cases[] = {{"bat02", "bat02", false}, {"", "bat01", true}, {"old_bat", "bat01", true}};
    for (const Case& c : cases)
    {
        // Emptied for each case, or the warning of the second would still be found in the third.
        m_Log.entries.clear();
        m_Feed.bat = c.bat;
        m_Feed.showTip = false;
        FeedLevel(*m_pLevel, m_Theme.levels[0], m_Feed);
        EXPECT_EQ(m_pLevel->m_Tip, "") << c.bat;
        const std::vector<orv::string> warnings = LevelWarnings();
        // Only the start of the message is matched, up to the quote before the bat's name, so one
        // test serves the empty and the unknown name.
        const bool warned =
            std::any_of(warnings.begin(), warnings.end(),
                        [](const orv::string& w) { return w.rfind("FeedLevel: bat '", 0) == 0; });
        EXPECT_EQ(warned, c.warned) << c.bat;
        EXPECT_EQ(ChooseLevelBat(c.bat, m_Feed.bats), c.used);
        // The chosen bat has its box, so it has a width and can hold a ball.
        EXPECT_FLOAT_EQ(m_pLevel->m_BatMaxX - m_pLevel->m_BatMinX, 60.0f - c_fBatWidth) << c.bat;
    }
    EXPECT_EQ(ChooseLevelBat("any", {}), "any") << "without a bat list the name is used";
}

TEST_F(ThemeFeedTest, AScrollingLevelGetsItsMusicAndNoDropping)
{
    // m_Feed.index is 1 here as it was for the normal level with its boss, so the different tune
    // comes from the record and not from the index.
    FeedLevel(*m_pLevel, m_Theme.levels[1], m_Feed);
    EXPECT_EQ(m_pLevel->m_Music, "music004");
    EXPECT_EQ(m_pLevel->GetState(), e_lvlStart);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Bat), 1);
}

TEST_F(ThemeFeedTest, ThePreviewHasNoBatTipMusicOrBottomAndPlaysAtOnce)
{
    // Values that differ from what a full feed would give, such as -25 for the bottom, so that the
    // checks below can tell "left alone" from "set again".
    m_pLevel->SetBottom(-12.0f);
    m_pLevel->SetMusic("music000");
    FeedLevelPreview(*m_pLevel, m_Theme.levels[0], "back01");
    EXPECT_EQ(m_pLevel->GetState(), e_lvlPlaying);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Bat), 0);
    EXPECT_EQ(m_pLevel->m_BatId, 0);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Brick), 4);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Group), 1);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Wall), 1);
    EXPECT_EQ(m_pLevel->m_Tip, "");
    EXPECT_FLOAT_EQ(m_pLevel->GetBottom(), -12.0f);
    EXPECT_EQ(m_pLevel->m_Music, "music000");
    // The bat range is the outline's, unnarrowed.
    EXPECT_FLOAT_EQ(m_pLevel->m_BatMinX, -30.0f);
}

TEST_F(ThemeFeedTest, ClearAfterAFedLevelLeavesOnlyTheNullObject)
{
    FeedLevel(*m_pLevel, m_Theme.levels[0], m_Feed);
    m_pLevel->SetState(e_lvlPlaying);
    // Ten steps of a thirtieth of a second, so that Clear meets a level that has been played and
    // not just built.
    for (int i = 0; i < 10; ++i)
    {
        m_pLevel->Tick();
        m_pLevel->Update(1.0f / 30.0f);
    }
    cParticleHolder* holder = m_pLevel->GetParticles();
    ASSERT_NE(holder, nullptr);
    // Smoke and a text are added by hand, so at least these two checks below have something that
    // Clear must remove.
    EmitSmoke(holder, 1.0f, 1.0f, 1.0f, vec3());
    m_pLevel->GetTextEffect()->Add("tip", 0.0f, 0.0f);
    m_pLevel->Clear();
    EXPECT_EQ(m_pLevel->CountObjects(0), 0);
    EXPECT_EQ(m_pLevel->m_BatId, 0);
    EXPECT_EQ(m_pLevel->m_WallId, 0);
    EXPECT_EQ(m_pLevel->m_Tip, "");
    EXPECT_EQ(m_pLevel->FindFirst(0x80000000u), m_pLevel->GetNullObject());
    // The holder was fetched before Clear and is used again here, so Clear must empty the particle
    // system without destroying the holder.
    cParticleSystem& system = *holder->m_pSystem;
    EXPECT_EQ(system.GetSmoke().GetEmitterCount(), 0u);
    EXPECT_EQ(system.GetShine().GetEmitterCount(), 0u);
    EXPECT_EQ(system.GetSpark().GetEmitterCount(), 0u);
    EXPECT_EQ(system.GetFireTail().GetEmitterCount(), 0u);
    EXPECT_EQ(system.GetExplosion().GetEmitterCount(), 0u);
    EXPECT_FALSE(m_pLevel->GetTextEffect()->IsUsed(0));
}

} // namespace
