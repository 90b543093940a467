// The gate on a level that makes robots by kind: its line, its timers, the spawn schedule, opening and
// closing around its robots, destruction and repair, and the kinds no level knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fixtures/robot_level.h"
#include "fixtures/seeded_random.h"
#include "objects/ball.h"
#include "objects/gate.h"
#include "objects/robot_kinds.h"

namespace
{

using orv_test::cRobotLevelTest;

class GateTest : public cRobotLevelTest
{
protected:
    void SetUp() override
    {
        cRobotLevelTest::SetUp();
        cBalance& balance = m_Services.balance[m_Services.difficulty];
        balance.nGuardMax = 10;
        balance.nProviderMax = 10;
    }
    // Six target bricks and kept lines, so that providers may come.
    void PrepareProviders()
    {
        for (int i = 0; i < 6; ++i)
            AddBrick(vec3(-25.0f + 10.0f * i, 30, 0));
        for (int i = 0; i < 4; ++i)
            m_pLevel->m_DestroyedBricks.push_back("-30,-10,0,brick,stone,16777215,0,2,0");
    }
    // Frames at which robots of the type appeared, over `frames` frames.
    std::vector<std::vector<int>> SpawnFrames(int frames, std::vector<unsigned> types)
    {
        std::vector<std::vector<int>> result(types.size());
        std::vector<int> counts(types.size(), 0);
        for (int f = 0; f < frames; ++f)
        {
            Step();
            for (size_t k = 0; k < types.size(); ++k)
            {
                const int n = m_pLevel->CountObjects(types[k]);
                if (n > counts[k]) result[k].push_back(f);
                counts[k] = n;
            }
        }
        return result;
    }
};

TEST_F(GateTest, TheLineReadsAndWritesTheFourPeriods)
{
    struct
    {
        const char* tail;
        bool read;
        std::vector<float> periods;
        const char* written;
    } const cases[] = {
        {",{20,0,15,0}", true, {20, 0, 15, 0}, ",{20.0,0.0,15.0,0.0}"},
        {",{1.5,2,3,4,5,6}", true, {1.5f, 2, 3, 4, 5, 6}, ",{1.5,2.0,3.0,4.0,5.0,6.0}"},
        // One piece with both braces keeps its closing one, which the number reading stops at.
        {",{7}", true, {7}, ",{7.0}"},
        {"", false, {}, ",{}"},
    };
    for (const auto& c : cases)
    {
        cGate* gate = new cGate(m_pLevel.get());
        const orv::string brick = "0,20,0,gate,stone,16777215,0,2,8";
        EXPECT_EQ(gate->SetParams(brick + c.tail), c.read) << c.tail;
        EXPECT_EQ(gate->GetPeriods(), c.periods) << c.tail;
        EXPECT_EQ(gate->GetTimers(), c.periods) << c.tail;
        const orv::string line = gate->GetParams();
        ASSERT_GT(line.size(), 9u);
        EXPECT_EQ(line.substr(line.rfind(",{")), c.written) << c.tail;
        // What it writes reads back the same.
        cGate* again = new cGate(m_pLevel.get());
        again->SetParams(line);
        if (c.read)
        {
            EXPECT_EQ(again->GetPeriods(), c.periods) << c.tail;
        }
    }
}

TEST_F(GateTest, RobotTimersAreOnlyEverLengthened)
{
    cGate* gate = AddGate(vec3(0, 20, 0), "{20,0,15,0}");
    gate->Update(10.0f);
    EXPECT_EQ(gate->GetTimers(), (std::vector<float>{10, 0, 5, 0}));
    gate->SetRobotTimer(5.0f, cObject::e_Robot);
    EXPECT_EQ(gate->GetTimers(), (std::vector<float>{15, 5, 10, 5}));
    // 0 raises only that kind to its full period, never shortens.
    gate->SetRobotTimer(0.0f, cObject::e_Guard);
    EXPECT_EQ(gate->GetTimers(), (std::vector<float>{15, 5, 15, 5}));
    gate->SetRobotTimer(0.0f, cObject::e_Provider);
    gate->SetRobotTimer(-4.0f, cObject::e_Guard);
    gate->SetRobotTimer(3.0f, cObject::e_Bat);
    EXPECT_EQ(gate->GetTimers(), (std::vector<float>{20, 5, 15, 5}));
}

TEST_F(GateTest, KindNamesIndicesAndTypes)
{
    const struct
    {
        unsigned type;
        int index;
        const char* name;
    } kinds[] = {{cObject::e_Provider, 0, "provider"}, {cObject::e_Repairer, 1, "repairer"},
                 {cObject::e_Guard, 2, "guard"}, {cObject::e_Kamikaze, 3, "kamikaze"}};
    for (const auto& k : kinds)
    {
        EXPECT_EQ(cGate::GetRobotIndex(k.type), k.index);
        EXPECT_EQ(cGate::GetRobotName(k.type), k.name);
        EXPECT_EQ(cGate::GetRobotType(k.index), k.type);
    }
    EXPECT_EQ(cGate::GetRobotIndex(cObject::e_Boss), -1);
    EXPECT_EQ(cGate::GetRobotName(cObject::e_Robot), "");
    EXPECT_EQ(cGate::GetRobotType(4), cObject::e_Robot);
    EXPECT_EQ(cGate::GetRobotType(-1), cObject::e_Robot);
}

TEST_F(GateTest, PeriodsTwentyZeroFifteenZeroBringGuardsAndProvidersOnTheirSchedule)
{
    orv_test::cSeededRandom seed(7);
    PrepareProviders();
    AddGate(vec3(0, 20, 0), "{20,0,15,0}");
    const auto frames = SpawnFrames(1560, {cObject::e_Guard, cObject::e_Provider, cObject::e_Repairer,
                                           cObject::e_Kamikaze});
    // 15 s, then 18 s apart; 20 s, then 23 s apart.
    ASSERT_EQ(frames[0].size(), 3u);
    EXPECT_NEAR(frames[0][0], 450, 2);
    EXPECT_NEAR(frames[0][1], 990, 2);
    EXPECT_NEAR(frames[0][2], 1530, 2);
    ASSERT_EQ(frames[1].size(), 2u);
    EXPECT_NEAR(frames[1][0], 600, 2);
    EXPECT_NEAR(frames[1][1], 1290, 2);
    EXPECT_TRUE(frames[2].empty());
    EXPECT_TRUE(frames[3].empty());
    for (const orv::string& name : m_pLevel->asked)
        EXPECT_TRUE(name == "guard" || name == "provider") << name;
}

TEST_F(GateTest, OfTwoKindsDueTogetherTheSecondWaitsUntilTheGateHasClosedAgain)
{
    orv_test::cSeededRandom seed(7);
    PrepareProviders();
    cGate* gate = AddGate(vec3(0, 20, 0), "{15,0,15,0}");
    std::vector<int> states;
    int provider = -1, guard = -1;
    for (int f = 0; f < 700 && guard < 0; ++f)
    {
        Step();
        if (provider < 0 && m_pLevel->CountObjects(cObject::e_Provider) == 1) provider = f;
        if (provider >= 0) states.push_back(gate->GetState());
        if (m_pLevel->CountObjects(cObject::e_Guard) == 1) guard = f;
    }
    ASSERT_GE(provider, 0);
    ASSERT_GT(guard, provider + 30); // the provider rose 10 units at 6.5 a second first
    // Opening, open while the provider rose, closing, and closed again before the guard came.
    EXPECT_NE(std::find(states.begin(), states.end(), cGate::e_Open), states.end());
    EXPECT_NE(std::find(states.begin(), states.end(), cGate::e_Closing), states.end());
    EXPECT_EQ(states[states.size() - 2], cObject::e_Life);
    EXPECT_EQ(gate->GetRobotsInside(), 1);
}

TEST_F(GateTest, ADestroyedGateSparksSoundsLikeAWallAndComesBackWhenRepaired)
{
    cGate* gate = AddGate(vec3(0, 20, 0), "{0,0,1,0}");
    Step();
    cBall* ball = new cBall(m_pLevel.get());
    ball->SetPos(vec3(0, 10, 0));
    gate->Collide(ball);
    EXPECT_EQ(gate->GetStrike(), 1.0f);
    EXPECT_EQ(m_Services.sounds, std::vector<int>{7});
    gate->Collide(ball);
    EXPECT_EQ(gate->GetState(), cGate::e_Destroyed);
    EXPECT_FALSE(gate->IsWorking());
    EXPECT_TRUE(m_pLevel->IsObject(gate->GetId()));
    // None of a brick's death: no score, no break, no death sound.
    EXPECT_EQ(m_Services.score, 0);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_MeshBreak), 0);
    m_Services.sounds.clear();
    gate->Collide(ball);
    EXPECT_EQ(gate->GetStrike(), 2.0f);
    EXPECT_EQ(m_Services.sounds, std::vector<int>{1});
    // A destroyed gate sends nothing, and its timers stand.
    const std::vector<float> timers = gate->GetTimers();
    m_pLevel->RemoveObject(static_cast<int>(ball->GetId()));
    Step(60);
    EXPECT_EQ(gate->GetTimers(), timers);
    EXPECT_TRUE(m_pLevel->asked.empty());

    gate->Repair(1.0f);
    EXPECT_EQ(gate->GetState(), cObject::e_Life);
    Step(60);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Guard), 1);
}

TEST_F(GateTest, DestroyingAGateKillsItsRobotsStillRisingButNotOthers)
{
    cGate* gate = AddGate(vec3(0, 20, 0), "{0,0,1,0}");
    cGate* other = AddGate(vec3(20, 20, 0), "{0,0,1,0}");
    Step(32);
    cObject* mine = m_pLevel->FindFirst(cObject::e_Guard);
    cObject* theirs = m_pLevel->FindNext();
    ASSERT_NE(theirs, m_pLevel->GetNullObject());
    ASSERT_EQ(mine->GetState(), cObject::e_Birth);
    ASSERT_EQ(static_cast<cGuard*>(mine)->GetGate(), gate->GetId());
    gate->SetState(cObject::e_Death);
    EXPECT_EQ(mine->GetState(), cObject::e_Death);
    EXPECT_EQ(theirs->GetState(), cObject::e_Birth);
    EXPECT_TRUE(other->IsWorking());
}

TEST_F(GateTest, KindsNoLevelKnowsAreNeverAskedForAndARefusedNameIsWarnedOnce)
{
    // Periods past the four kinds are kept for the line but never asked for.
    cGate* gate = AddGate(vec3(0, 20, 0), "{0,0,0,0,1,1}");
    Step(90);
    EXPECT_TRUE(m_pLevel->asked.empty());
    EXPECT_EQ(CountLog("param unknown"), 0);
    const orv::string line = gate->GetParams();
    EXPECT_EQ(line.substr(line.rfind(",{")), ",{0.0,0.0,0.0,0.0,1.0,1.0}");

    // A scrolling level knows guards only: it refuses the provider every tick and says so once.
    m_pLevel->scrolling = true;
    AddGate(vec3(20, 20, 0), "{1,0,0,0}");
    Step(90);
    EXPECT_GT(m_pLevel->asked.size(), 50u);
    EXPECT_EQ(CountLog("AddRobot: param unknown: provider"), 1);
    // The next level built tells it again.
    m_pLevel->Clear();
    m_pLevel->SetState(e_lvlPlaying);
    AddGate(vec3(20, 20, 0), "{1,0,0,0}");
    Step(60);
    EXPECT_EQ(CountLog("AddRobot: param unknown: provider"), 2);
}

} // namespace
