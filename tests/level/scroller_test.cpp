// The scrolling level headless over fake services: building from lines, groups coming down, the
// time limit, a brick at the death line, the end with bricks that refuse to die, and the preview.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/input.h"
#include "effects/flying_sprites.h"
#include "fixtures/level_fixtures.h"
#include "fixtures/seeded_random.h"
#include "fixtures/test_assets.h"
#include "level/scroller.h"
#include "objects/bat.h"
#include "objects/brick.h"
#include "objects/group.h"

namespace
{

constexpr float c_Tick = 0.033333335f;
// The corners of a square from -40 to 40 on both axes. The tests below count on 40 as its top.
const char* const c_Wall = "-40,-40 -40,40 40,40 40,-40";
const char* const c_Brick = "0,0,0,brick,stone,0,0,1,0";

// A brick that will not die, as gates, magnets, teleporters and endless factories do.
class cStubbornBrick : public cBrick
{
public:
    explicit cStubbornBrick(cLevel* level) : cBrick(level) {}
    // Refuses the change to e_Death before cBrick sees it, so nothing cBrick does on death happens
    // either. Other changes go through as for a plain brick.
    bool OnStateChange(int oldState, int newState) override
    {
        return newState != e_Death && cBrick::OnStateChange(oldState, newState);
    }
};

class ScrollerTest : public ::testing::Test, public orv_test::cCapturedLog
{
protected:
    void SetUp() override
    {
        orv_test::ResetRunCounters();
        cScroller::ResetRunClocksForTests();
        // The meshes, the material and the body are registered before FillBrickResources hands
        // them to the services, and the level is made after that.
        m_Assets.AddMesh("brick", {"a"});
        m_Assets.AddMesh("break00", {"a"});
        m_Assets.AddMaterial("stone");
        m_Assets.AddBoxBody("brick", vec3(4, 2, 2));
        m_Assets.FillBrickResources(m_Services.bricks);
        m_pLevel.reset(new cScroller);
        // AddWall returns 0 on failure. With the wall in place here, each test starts with a known
        // outline.
        ASSERT_NE(m_pLevel->AddWall(c_Wall), 0);
    }
    void TearDown() override
    {
        m_pLevel.reset();
        cScroller::ResetRunClocksForTests();
        orv_test::ResetRunCounters();
    }

    // A stage as the game starts one: the bat, the time, the state Start.
    void StartStage(float seconds)
    {
        // The bat and the time are set before the state, so the stage starts with both in place. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(m_pLevel->AddBat("bat"), 0);
        m_pLevel->SetTimeLeft(seconds);
        m_pLevel->SetState(e_lvlStart);
    }
    // One fixed step and one frame of the same length, as the game loop runs them.
    void Step()
    {
        m_pLevel->Tick();
        m_pLevel->Update(c_Tick);
    }
    // Steps until the level has ended (or the limit); the number of steps taken.
    int RunToEnd(int limit)
    {
        // A return value equal to the limit means the level did not end in time, which is why
        // callers expect less than the limit they passed.
        int steps = 0;
        while (m_Services.endedLevels.empty() && steps < limit)
        {
            Step();
            ++steps;
        }
        return steps;
    }
    // A brick exactly at y counts as below. The walk uses the level's own search, so this must not
    // be called from inside another FindFirst and FindNext loop.
    int BricksBelow(float y)
    {
        int count = 0;
        for (cObject* brick = m_pLevel->FindFirst(cObject::e_Brick); brick != m_pLevel->GetNullObject();
             brick = m_pLevel->FindNext())
            if (brick->GetPos().y <= y) ++count;
        return count;
    }

    orv_test::cFakeGameServices m_Services;
    orv_test::cTestAssetPack m_Assets{m_Log};
    orv_test::cSeededRandom m_Random{12345};
    std::unique_ptr<cScroller> m_pLevel;
};

TEST_F(ScrollerTest, BuildingStoresLinesAndGroupsAndMakesOnlyGates)
{
    EXPECT_EQ(m_pLevel->GetLevelKind(), 2);
    EXPECT_EQ(m_pLevel->m_WallMin, vec3(-40, -40, 0));
    EXPECT_EQ(m_pLevel->m_WallMax, vec3(40, 40, 0));

    // 0 means that no object was made, not that the line was refused: this line and the malformed
    // one below are both stored, as the count of three shows.
    EXPECT_EQ(m_pLevel->AddBrick(c_Brick), 0);
    EXPECT_NE(m_pLevel->AddBrick("5,5,0,brick,stone,0,0,1,8"), 0) << "a gate stands from the start";
    EXPECT_EQ(m_pLevel->AddBrick("1,2"), 0);
    EXPECT_EQ(m_pLevel->GetBrickLines().size(), 3u) << "every line is kept, the gate's too";
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Brick), 1);

    // The first three tokens of a group line are dropped and each one after them is read as an
    // index. In the second case 1, 10 and 0 go, 5 stays, "x7" and "-3" become 0, and "9x" is read
    // up to the letter as 9. A number too large for an int stops at 2147483647.
    const std::vector<orv::string> none;
    struct
    {
        const char* line;
        std::vector<int> indices; // empty: no group stored
    } cases[] = {
        {"0 10 0 100 1 2 ", {100, 1, 2}}, // the points token is read as an index too
        {"  1   10 0  5  x7 -3 9x ", {5, 0, 0, 9}}, {"0 10 0", {}}, {"", {}},
        {"0 10 0 99999999999999", {2147483647}},
    };
    // Only lines with indices are expected back, in the order added, so the comparison also shows
    // that the empty ones leave no gap.
    std::vector<std::vector<int>> expected;
    for (const auto& c : cases)
    {
        // The result is 0 whether or not a group is stored, so it cannot be used to tell the two
        // apart.
        EXPECT_EQ(m_pLevel->AddGroup(c.line, none), 0);
        if (!c.indices.empty()) expected.push_back(c.indices);
    }
    EXPECT_EQ(m_pLevel->GetGroups(), expected);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Group), 0) << "groups come only when they spawn";

    m_pLevel->SetTimeLeft(5.0f);
    m_pLevel->Clear();
    EXPECT_TRUE(m_pLevel->GetBrickLines().empty());
    EXPECT_TRUE(m_pLevel->GetGroups().empty());
    EXPECT_EQ(m_pLevel->GetTimeLeft(), 0.0f);
}

TEST_F(ScrollerTest, SpawnGroupCentresItsBricksOnTheTopOfTheOutline)
{
    const std::vector<orv::string> none;
    EXPECT_EQ(m_pLevel->SpawnGroup(), 0) << "no groups, nothing";
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Group), 0);

    m_pLevel->AddBrick("0,0,0,brick,stone,0,0,1,0");
    m_pLevel->AddBrick("10,4,0,brick,stone,0,0,1,0");
    m_pLevel->AddGroup("0 10 0 0 1 7", none); // index 7 names no line
    // SpawnGroup returns 0 here as well, although a group is made, so success is read from the
    // object counts. Indices 0 and 1 give two bricks and 7 is passed over.
    EXPECT_EQ(m_pLevel->SpawnGroup(), 0);
    ASSERT_EQ(m_pLevel->CountObjects(cObject::e_Group), 1);
    ASSERT_EQ(m_pLevel->CountObjects(cObject::e_Brick), 2);
    const cObject* group = m_pLevel->FindFirst(cObject::e_Group);
    // The bounds start inside out, so the first brick sets both of them.
    vec3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (cObject* brick = m_pLevel->FindFirst(cObject::e_Brick); brick != m_pLevel->GetNullObject();
         brick = m_pLevel->FindNext())
    {
        EXPECT_EQ(static_cast<cBrick*>(brick)->GetGroup(), static_cast<int>(group->GetId()));
        const vec3 p = brick->GetPos();
        lo = vec3(std::min(lo.x, p.x), std::min(lo.y, p.y), 0);
        hi = vec3(std::max(hi.x, p.x), std::max(hi.y, p.y), 0);
    }
    // The lines put the bricks at (0, 0) and (10, 4), so their middle is (5, 2). Moved to the top
    // of the outline, the bricks stand at y 38 and 42, whose middle is 40. Across, the middle may
    // land anywhere within the outline.
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 40.0f, 1e-4f) << "the path starts at the top of the outline";
    EXPECT_GE((lo.x + hi.x) * 0.5f, -40.0f);
    EXPECT_LE((lo.x + hi.x) * 0.5f, 40.0f);
    EXPECT_NEAR(hi.x - lo.x, 10.0f, 1e-4f) << "the cluster keeps its shape";
    EXPECT_GE(static_cast<const cGroup*>(group)->GetPeriod(), 10.0f);
    EXPECT_LT(static_cast<const cGroup*>(group)->GetPeriod(), 15.0f);
}

TEST_F(ScrollerTest, StageCompletesWhenItsTimeRunsOut)
{
    StartStage(80.0f);
    int steps = 0;
    // The limit of 4000 steps lies well above the 2400 expected, so a stage that never finishes
    // fails the test and does not hang it.
    while (m_pLevel->GetState() != e_lvlFinish && steps < 4000)
    {
        Step();
        ++steps;
        ASSERT_EQ(m_pLevel->CountObjects(cObject::e_Group), 0) << "a stage without groups spawns nothing";
    }
    EXPECT_NEAR(steps, 80 * 30, 5) << "80 s of fixed steps after the bat has come in";
    EXPECT_EQ(m_pLevel->GetResult(), e_resComplete);
    RunToEnd(2000);
    ASSERT_EQ(m_Services.endedLevels, std::vector<cLevel*>{m_pLevel.get()});
    EXPECT_EQ(m_pLevel->GetResult(), e_resComplete);
    EXPECT_EQ(m_pLevel->GetState(), e_lvlNone);
    // Type 0 counts objects of every type.
    EXPECT_EQ(m_pLevel->CountObjects(0), 0) << "the stage clears itself";
    EXPECT_NE(std::find(m_Services.sounds.begin(), m_Services.sounds.end(), 55), m_Services.sounds.end());
}

TEST_F(ScrollerTest, BrickAtTheDeathLineFailsTheStageWhichStillEndsAsCompleted)
{
    m_pLevel->AddBrick(c_Brick);
    m_pLevel->AddGroup("0 10 0 0", {});
    StartStage(80.0f);
    int steps = 0;
    // 2400 steps are the whole 80 s, so a finish within them has to come from the brick at the
    // death line and not from the clock.
    while (m_pLevel->GetState() != e_lvlFinish && steps < 2400)
    {
        Step();
        ++steps;
    }
    ASSERT_EQ(m_pLevel->GetState(), e_lvlFinish);
    EXPECT_EQ(m_pLevel->GetResult(), e_resGameOver);
    EXPECT_GT(m_pLevel->GetTimeLeft(), 0.0f) << "failed before its time ran out";
    EXPECT_NE(std::find(m_Services.sounds.begin(), m_Services.sounds.end(), 56), m_Services.sounds.end());
    // Taken at the finish and compared after the end, so a life lost in between would show.
    const int lives = m_Services.lives;

    EXPECT_LT(RunToEnd(3000), 3000);
    ASSERT_EQ(m_Services.endedLevels.size(), 1u);
    // The result was e_resGameOver at the finish and has changed to e_resComplete by the time the
    // level is reported as ended.
    EXPECT_EQ(m_pLevel->GetResult(), e_resComplete) << "the game goes on to the statistics";
    EXPECT_EQ(m_Services.lives, lives) << "no life is taken";
}

TEST_F(ScrollerTest, GroupOfBricksThatRefuseToDieStillCompletes)
{
    StartStage(0.5f);
    cGroup* group = new cGroup(m_pLevel.get());
    for (int i = 0; i < 3; ++i)
    {
        // Built by hand because AddBrick has no way to make this class, so the parameters and the
        // group are set here too.
        cBrick* brick = new cStubbornBrick(m_pLevel.get());
        brick->SetParams("0,10,0,brick,stone,0,0,1,0");
        brick->AttachToGroup(static_cast<int>(group->GetId()));
    }
    // The qualified call goes round cScroller's AddBrick, which would only store this line and
    // return 0. The base version makes the brick at once and returns its id.
    cBrick* plain =
        static_cast<cBrick*>(m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->cLevel::AddBrick(c_Brick))));
    plain->AttachToGroup(static_cast<int>(group->GetId()));

    EXPECT_LT(RunToEnd(3000), 3000) << "the end waits for nothing that cannot die";
    ASSERT_EQ(m_Services.endedLevels.size(), 1u);
    EXPECT_EQ(m_pLevel->GetResult(), e_resComplete);
}

TEST_F(ScrollerTest, PreviewKeepsItsTimeAndDropsBricksAtTheDeathLine)
{
    // The level counts as the preview through both values together: the flag is on and it is the
    // current level.
    m_Services.currentLevel = m_pLevel.get();
    m_Services.levelPreview = true;
    m_Services.score = 100;
    m_pLevel->AddBrick(c_Brick);
    m_pLevel->AddGroup("0 10 0 0", {});
    m_pLevel->SetTimeLeft(10.0f);
    m_pLevel->SetState(e_lvlPlaying);
    int spawned = 0;
    // 1500 steps are 50 s, five times the 10 s on the clock, and long enough for several groups to
    // come.
    for (int i = 0; i < 1500; ++i)
    {
        Step();
        // Checked after each step, so a brick has to be gone by the end of the step in which it
        // reaches the line.
        ASSERT_EQ(BricksBelow(m_pLevel->GetDeathLine()), 0);
        // Keeps the most groups seen at one time, so the check below wants two of them in the
        // level together.
        spawned = std::max(spawned, m_pLevel->CountObjects(cObject::e_Group));
    }
    EXPECT_GT(spawned, 1);
    EXPECT_EQ(m_pLevel->GetState(), e_lvlPlaying) << "a preview never ends by itself";
    EXPECT_EQ(m_pLevel->GetTimeLeft(), 10.0f);
    EXPECT_TRUE(m_Services.endedLevels.empty());

    // Bricks dying in the preview score nothing for the player.
    for (cObject* brick = m_pLevel->FindFirst(cObject::e_Brick); brick != m_pLevel->GetNullObject();
         brick = m_pLevel->FindNext())
        brick->SetState(cObject::e_Death);
    m_pLevel->AddLives(1);
    m_pLevel->IncRobotCount();
    EXPECT_EQ(m_Services.score, 100);
    EXPECT_EQ(m_Services.lives, 3);
    EXPECT_EQ(m_Services.robots, 0);

    // The same level played for real scores.
    m_Services.currentLevel = nullptr;
    // levelPreview is still true here. The score counts again because this level is no longer the
    // current one.
    m_pLevel->AddScore(5);
    EXPECT_EQ(m_Services.score, 105);
}

TEST_F(ScrollerTest, DeleteEndsTheTimeOnlyInCheatMode)
{
    for (int cheat : {0, 1})
    {
        m_Services.settings.iCheatMode = cheat;
        // Set anew on each turn, so the time does not depend on what the turn before left.
        m_pLevel->SetTimeLeft(30.0f);
        // Neither the release of key 211 nor the press of its neighbour 210 may touch the time,
        // whatever the cheat mode.
        m_pLevel->OnInput(orv::cInput::e_KeyUp, 211);
        m_pLevel->OnInput(orv::cInput::e_KeyDown, 210);
        EXPECT_EQ(m_pLevel->GetTimeLeft(), 30.0f);
        m_pLevel->OnInput(orv::cInput::e_KeyDown, 211);
        EXPECT_EQ(m_pLevel->GetTimeLeft(), cheat ? 0.0f : 30.0f) << "cheat mode " << cheat;
    }
}

TEST_F(ScrollerTest, RobotsCrossTheBackgroundWhileItPlays)
{
    m_pLevel->SetTimeLeft(80.0f);
    m_pLevel->SetState(e_lvlPlaying);
    m_Services.levelPreview = false;
    // 40 ticks are about 1.3 s: enough for the first robot, too few for a second. Update is not
    // called, so the progress checked below comes from Tick alone.
    for (int i = 0; i < 40; ++i)
        m_pLevel->Tick();
    const cRobotsEffect* robots = m_pLevel->GetRobotsEffect();
    ASSERT_EQ(robots->GetUsedRange(), 1u) << "the first after about a second";
    EXPECT_GT(robots->GetProgress(0), 0.0f);
}

TEST_F(ScrollerTest, GatesGetGuardsUpToTheLimitAndNoOtherKind)
{
    // The robot's mesh with its named parts and its body have to be there before the first guard
    // is added.
    m_Assets.AddMesh("rob01", {"base", "head", "l_hand", "r_hand", "l_leg", "r_leg"});
    m_Assets.AddSphereBody("rob01", 2.0f);
    // The limit is set in the balance entry of the difficulty in force, and nGuardMax is 2, so the
    // third guard is refused.
    m_Services.balance[m_Services.difficulty].nGuardMax = 2;
    StartStage(30.0f);
    // Drops whatever the set-up logged, so the entries counted below come from AddRobot.
    m_Log.entries.clear();
    for (int i = 0; i < 2; ++i)
    {
        const int id = m_pLevel->AddRobot("guard");
        ASSERT_TRUE(m_pLevel->IsObject(static_cast<unsigned>(id)));
        EXPECT_EQ(m_pLevel->GetObject(static_cast<unsigned>(id))->GetType(),
                  static_cast<unsigned>(cObject::e_Guard));
    }
    EXPECT_EQ(m_pLevel->AddRobot("guard"), 0) << "the limit holds";
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Guard), 2);
    EXPECT_TRUE(m_Log.entries.empty());

    const int objects = m_pLevel->CountObjects(0);
    // "kamikaze" comes twice on purpose: four calls give three log entries, since a repeated name
    // is not logged again.
    for (const char* name : {"kamikaze", "provider", "repairer", "kamikaze"})
        EXPECT_EQ(m_pLevel->AddRobot(name), 0) << name;
    EXPECT_EQ(m_pLevel->CountObjects(0), objects);
    ASSERT_EQ(m_Log.entries.size(), 3u) << "each unknown name once";
    EXPECT_NE(m_Log.entries[0].find("cLevel"), std::string::npos);
    EXPECT_NE(m_Log.entries[0].find("AddRobot: param unknown: kamikaze\n"), std::string::npos);
}

} // namespace
