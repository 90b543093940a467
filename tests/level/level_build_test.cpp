// Building a level from text: groups and the bricks they take, every brick kind code, boss ids and
// the bosses' places, and what Clear leaves the bonus end to find.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fixtures/level_fixtures.h"
#include "fixtures/test_assets.h"
#include "objects/boss.h"
#include "objects/brick.h"
#include "objects/brick_factory.h"
#include "objects/group.h"

namespace
{

using orv_test::cArenaTest;

class LevelBuildTest : public cArenaTest
{
protected:
    // Five plain bricks, ordinals 0 to 4.
    void AddBricks()
    {
        for (int i = 0; i < 5; ++i)
            m_Bricks.push_back(m_pLevel->AddBrick(std::to_string(i * 5) + ",0,0,brick,red,0,0,1,0"));
    }
    // The level's own entries, without what the bricks say of their missing meshes.
    orv::string LevelLog() const
    {
        orv::string all;
        for (const orv::string& e : m_Log.entries)
            if (e.rfind("warning cLevel: ", 0) == 0) all += e;
        return all;
    }
    int GroupOf(int ordinal) { return Brick(ordinal)->GetGroup(); }
    cBrick* Brick(int ordinal)
    {
        return static_cast<cBrick*>(
            m_pLevel->GetObject(static_cast<unsigned>(m_Bricks[static_cast<size_t>(ordinal)])));
    }

    std::vector<int> m_Bricks;
};

TEST_F(LevelBuildTest, GroupLinesAreCheckedAndTakeTheirBricksByOrdinal)
{
    const std::vector<orv::string> splines = {"0,0,0 5,5,0 10,0,0", "0,0,0 5,5 10,0,0"};
    struct Case
    {
        const char* line;
        bool made;
        std::vector<int> members; // ordinals of the bricks that joined
        const char* warning;      // the log after the line, "" for none
    };
    const Case cases[] = {
        {"0 0 0 x 1 3", true, {1, 3}, ""},           // anim 0 ignores token 3
        {"1 2 0 0,0,0 4,0,0 2 0", true, {0, 2}, ""}, // a line: two points, then the indices
        {"2 3 1 1,1,0 4 4",
         true,
         {4}, // an ordinal given twice attaches once
         "warning cLevel: AddGroup: parameter <indices> invalid - not all indices used, but group created\n"},
        {"3 4 1 0 0 9",
         true,
         {0},
         "warning cLevel: AddGroup: parameter <indices> invalid - not all indices used, but group created\n"},
        {"0 0 0 x", false, {}, "warning cLevel: AddGroup: param invalid\n"},
        {"4 1 0 x 1", false, {}, "warning cLevel: AddGroup: param <anim> invalid\n"},
        {"-1 1 0 x 1", false, {}, "warning cLevel: AddGroup: param <anim> invalid\n"},
        {"0 -1 0 x 1", false, {}, "warning cLevel: AddGroup: param <time> invalid\n"},
        // A moving group without a period would never move on.
        {"1 0 0 0,0,0 4,0,0 1", false, {}, "warning cLevel: AddGroup: param <time> invalid\n"},
        {"2 fast 0 1,1,0 1", false, {}, "warning cLevel: AddGroup: param <time> invalid\n"},
        {"1 2 0 0,0,0 4,0,0", false, {}, "warning cLevel: AddGroup: parameter <indices> invalid\n"},
        {"0 0 0 x -2 -3", false, {}, "warning cLevel: AddGroup: parameter <indices> invalid\n"},
        {"3 1 0 2 1", false, {}, "warning cLevel: AddGroup: parameter <points> invalid\n"},
        {"3 1 0 -1 1", false, {}, "warning cLevel: AddGroup: parameter <points> invalid\n"},
        {"3 1 0 1 1",
         false,
         {},
         "warning cLevel: AddGroup: parameter <points> invalid - spline is not correct\n"},
    };
    for (const Case& c : cases)
    {
        m_pLevel->Clear();
        m_Bricks.clear();
        AddBricks();
        m_Log.entries.clear();
        const int groups = m_pLevel->CountObjects(cObject::e_Group);
        const int id = m_pLevel->AddGroup(c.line, splines);
        EXPECT_EQ(id != 0, c.made) << c.line;
        EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Group), groups + (c.made ? 1 : 0)) << c.line;
        EXPECT_EQ(m_Log.All(), c.warning) << c.line;
        for (int i = 0; i < 5; ++i)
        {
            const bool member = std::find(c.members.begin(), c.members.end(), i) != c.members.end();
            EXPECT_EQ(GroupOf(i), member ? id : 0) << c.line << " brick " << i;
        }
    }
}

TEST_F(LevelBuildTest, GroupsGetTheirCurveTimeAndFlags)
{
    AddBricks();
    const int id = m_pLevel->AddGroup("3 6.5 2 0 0 1", {"0,0,0 5,5,0 10,0,0"});
    const cGroup* group = static_cast<const cGroup*>(m_pLevel->GetObject(static_cast<unsigned>(id)));
    ASSERT_EQ(group->GetType(), cObject::e_Group);
    EXPECT_EQ(group->GetKind(), cGroup::e_Spline);
    EXPECT_FLOAT_EQ(group->GetPeriod(), 6.5f);
    // A still group may have no period.
    const int still = m_pLevel->AddGroup("0 0 0 x 2", {});
    EXPECT_NE(still, 0);
    EXPECT_EQ(GroupOf(2), still);
}

// Which class each code makes: BrickKindsTest.
TEST_F(LevelBuildTest, EveryKindCodeMakesABrickWithoutAWord)
{
    for (int code = -1; code <= 14; ++code)
    {
        m_Log.entries.clear();
        const int id = m_pLevel->AddBrick("1,2,0,brick,red,0,0,1," + std::to_string(code) + ",{3}");
        ASSERT_NE(id, 0) << code;
        EXPECT_TRUE(m_pLevel->GetObject(static_cast<unsigned>(id))->IsKindOf(cObject::e_Brick)) << code;
        EXPECT_EQ(LevelLog(), "") << code;
    }
    EXPECT_STREQ(GetBrickKindClass(8), "cGate");
    EXPECT_STREQ(GetBrickKindClass(12), "cFlak");
    EXPECT_STREQ(GetBrickKindClass(99), "cBrick");
    EXPECT_STREQ(GetBrickKindClass(-1), "cBrick");
    EXPECT_EQ(m_pLevel->AddBrick("1,2,0,brick,red,0,0,1"), 0) << "eight fields";
}

TEST_F(LevelBuildTest, BossIdsAreKnownOrSilentlyRefused)
{
    EXPECT_EQ(GetBossIds().size(), 11u);
    EXPECT_STREQ(GetBossClass("021"), "cBoss021");
    m_Log.entries.clear();
    for (const char* id : {"06", "1", "", "01 "})
    {
        EXPECT_EQ(GetBossClass(id), nullptr) << id;
        EXPECT_EQ(m_pLevel->AddBoss(id), 0) << id;
    }
    EXPECT_EQ(m_Log.All(), "") << "unknown ids are refused without a word";
    EXPECT_EQ(m_pLevel->m_BossCount, 0);
    EXPECT_FALSE(m_pLevel->IsBossLevel());

    // Each known id makes its boss, counted with its strength.
    float strength = 0.0f;
    for (const orv::string& id : GetBossIds())
    {
        const int boss = m_pLevel->AddBoss(id);
        ASSERT_NE(boss, 0) << id;
        cObject* o = m_pLevel->GetObject(static_cast<unsigned>(boss));
        ASSERT_NE(dynamic_cast<cBoss*>(o), nullptr) << id;
        strength += static_cast<cBoss*>(o)->GetStrength();
    }
    EXPECT_EQ(m_pLevel->m_BossCount, 11);
    EXPECT_GT(strength, 0.0f);
    EXPECT_FLOAT_EQ(m_pLevel->m_BossStrength, strength);
    EXPECT_TRUE(m_pLevel->IsBossLevel());
}

TEST_F(LevelBuildTest, BossesStandInARowBetweenTheOutlinesSides)
{
    // The arena's sides are at x = -40 and 40; objects without a mesh reach nothing beyond their
    // centres, whatever their bounds.
    std::vector<cObject*> bosses;
    for (int i = 0; i < 3; ++i)
        bosses.push_back(AddStandIn(cObject::e_Boss, vec3(0, -20, 0), 2.0f));
    m_pLevel->PlaceBosses();
    EXPECT_FLOAT_EQ(bosses[0]->GetPos().y, -20.0f) << "not a boss level";

    m_pLevel->m_BossStrength = 30.0f;
    m_pLevel->PlaceBosses();
    const float xs[] = {-40.0f, 0.0f, 40.0f};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(bosses[static_cast<size_t>(i)]->GetPos().x, xs[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(bosses[static_cast<size_t>(i)]->GetPos().y, 15.0f) << i;
    }
    // One boss stands in the middle between the sides.
    m_pLevel->RemoveObject(static_cast<int>(bosses[0]->GetId()));
    m_pLevel->RemoveObject(static_cast<int>(bosses[2]->GetId()));
    m_pLevel->FlushRemoved();
    bosses[1]->SetPosXYZ(9, 9, 9);
    m_pLevel->PlaceBosses();
    EXPECT_NEAR(bosses[1]->GetPos().x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(bosses[1]->GetPos().y, 15.0f);
}

TEST_F(LevelBuildTest, BossesKeepTheirMeshesBoundingSphereFromTheSides)
{
    // The first boss's mesh reaches 6 from its centre, the last one's 3; their bodies' first bounds
    // are far wider, which must not count.
    orv_test::cTestAssetPack assets(m_Log);
    assets.AddMesh("boss01", {"body"})->m_fRadius = 6.0f;
    assets.AddMesh("boss02", {"body"})->m_fRadius = 3.0f;
    assets.AddBoxBody("boss01", vec3(30, 30, 30));
    assets.AddBoxBody("boss02", vec3(30, 30, 30));
    const int first = m_pLevel->AddBoss("01");
    const int middle = m_pLevel->AddBoss("011");
    const int last = m_pLevel->AddBoss("02");
    ASSERT_TRUE(first && middle && last);
    m_pLevel->PlaceBosses();
    const float xs[] = {-34.0f, 1.5f, 37.0f};
    const int ids[] = {first, middle, last};
    for (int i = 0; i < 3; ++i)
    {
        const cObject* boss = m_pLevel->GetObject(static_cast<unsigned>(ids[i]));
        EXPECT_NEAR(boss->GetPos().x, xs[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(boss->GetPos().y, 15.0f) << i;
    }
}

TEST_F(LevelBuildTest, BossesStayWhereTheyAreWithoutAnOutline)
{
    m_pLevel->Clear();
    m_pLevel->m_BossStrength = 10.0f;
    cObject* boss = AddStandIn(cObject::e_Boss, vec3(3, 4, 0), 2.0f);
    m_pLevel->PlaceBosses();
    EXPECT_FLOAT_EQ(boss->GetPos().x, 3.0f);
    EXPECT_FLOAT_EQ(boss->GetPos().y, 4.0f);
}

// A level that looks at its bat while Clear ends the bonuses, as the bonus handler does.
class cBonusEndLevel : public cLevel
{
public:
    cBonusEndLevel() : cLevel("impact") {}
    bool OnBonusEnd(int kind) override
    {
        ++ends;
        batReachable = IsObject(static_cast<unsigned>(m_BatId)) &&
                       GetObject(static_cast<unsigned>(m_BatId))->GetType() == cObject::e_Bat;
        objects = CountObjects(0);
        return cLevel::OnBonusEnd(kind);
    }
    int ends = 0;
    bool batReachable = true;
    int objects = -1;
};

TEST_F(LevelBuildTest, ClearEndsTheBonusesWithNoBatToReach)
{
    cBonusEndLevel level;
    level.AddWall(c_szOutline);
    level.AddBat("bat01");
    level.AddBrick("0,0,0,brick,red,0,0,1,0");
    ASSERT_NE(level.m_BatId, 0);
    level.Clear();
    EXPECT_EQ(level.ends, 1);
    EXPECT_FALSE(level.batReachable) << "the bat is deleted before the bonuses end";
    EXPECT_EQ(level.objects, 0);
    EXPECT_EQ(level.m_BatId, 0);
    EXPECT_EQ(level.CountObjects(0), 0);
}

} // namespace
