// The normal level played twice from the same start with the game's own objects, once through the
// grid pass and once trying every pair: who met whom, pass by pass and in order, must be the same.
// What an object answers for CollideChangesOnlyParties decides how much the grid measures again
// after a contact, so a kind that claims too much shows here as a contact missed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/scalar.h"
#include "fixtures/impact_level.h"
#include "fixtures/scripted_objects.h"
#include "fixtures/seeded_random.h"
#include "level/collision_pass.h"
#include "objects/ball.h"
#include "objects/bat.h"
#include "objects/bonus.h"

namespace
{

using orv::cInput;
using orv_test::cJournal;

// The normal level that journals its contacts. A contact is told from the pair tests the pass runs:
// for each mover the first test that meets nearer than every earlier one wins, as in the pass.
class cJournalImpact : public orv_test::cRecordingImpact
{
public:
    explicit cJournalImpact(bool everyPair) : m_bEveryPair(everyPair) {}

    void Collide() override
    {
        if (m_bEveryPair)
            cCollisionPass::RunEveryPair(*this);
        else
            cRecordingImpact::Collide();
        Flush();
        ++m_nPass;
    }
    bool TestCollision(float* distance, int* boundA, int* boundB, cObject* a, cObject* b) override
    {
        float own = 0.0f;
        if (!distance) distance = &own;
        const bool met = cRecordingImpact::TestCollision(distance, boundA, boundB, a, b);
        // A pair of movers is tried both ways round: the pass's mover is the earlier of the two.
        const bool reverse = Place(a) > Place(b);
        cObject* mover = reverse ? b : a;
        cObject* candidate = reverse ? a : b;
        if (mover->GetId() != m_Mover)
        {
            Flush();
            m_Mover = mover->GetId();
            m_MoverType = mover->GetType();
            m_fNearest = g_fMaxFloat;
            m_Hit = 0;
        }
        if (met && *distance < m_fNearest)
        {
            m_fNearest = *distance;
            m_Hit = candidate->GetId();
            m_HitType = candidate->GetType();
        }
        return met;
    }

    cJournal journal;
    std::set<unsigned> types; // of every party met

private:
    // The index in the moving list; past every mover for a static object.
    size_t Place(cObject* object) const
    {
        for (size_t i = 0; i < m_Moving.size(); ++i)
            if (m_Moving[i] == object->GetId()) return i;
        return m_Moving.size();
    }
    void Flush()
    {
        if (m_Mover != 0 && m_Hit != 0)
        {
            journal.push_back("pass " + std::to_string(m_nPass) + ": " + std::to_string(m_Mover) + " (" +
                              std::to_string(m_MoverType) + ") meets " + std::to_string(m_Hit) + " (" +
                              std::to_string(m_HitType) + ")");
            types.insert(m_MoverType);
            types.insert(m_HitType);
        }
        m_Mover = 0;
        m_Hit = 0;
    }

    bool m_bEveryPair;
    int m_nPass = 0;
    unsigned m_Mover = 0, m_MoverType = 0, m_Hit = 0, m_HitType = 0;
    float m_fNearest = g_fMaxFloat;
};

// x, y, brick kind, bonus, strength, and what follows the common fields: a link, a gate's periods.
struct cBrickPlace
{
    int x, y, kind, bonus;
    float strength;
    const char* tail;
};

std::vector<orv::string> Bricks()
{
    // Every brick kind but the flak: a key and locks, explosive and bomb bricks, a one-way brick, a ball
    // brick and a factory, a magnet, a transmitter and its receiver, and two gates that send out each
    // kind of robot every few seconds.
    std::vector<cBrickPlace> places = {
        {-32, 30, 2, 0, 1, ""},
        {32, 30, 1, 0, 1, ""},
        {-23, 30, 1, 0, 1, ""},
        {0, 26, 3, 0, 1, ""},
        {-18, 22, 3, 0, 1, ""},
        {18, 22, 4, 0, 1, ""},
        {9, 14, 5, 0, 0, ""},
        {-9, 18, 6, 0, 1, ""},
        {0, 34, 7, 0, 6, ""},
        {-30, 12, 9, 0, 0, ""},
        {30, 12, 10, 0, 0, ",{1}"},
        {-30, 34, 11, 0, 0, ",{1}"},
        {20, 37, 8, 0, 2, ",{5,6,5,7}"},
        {-14, 37, 8, 0, 2, ",{7,5,6,5}"},
    };
    // Plain bricks around them, many with capsules: bigger and smaller balls, three balls, the gun,
    // the laser, a reflector, explosive and defence balls, the magnet, jumping bricks.
    const int bonuses[] = {9, 0, 3, 22, 5, 0, 7, 9, 16, 0, 22, 8, 2, 36, 3, 0, 10, 0};
    int n = 0;
    for (int y = 6; y <= 34; y += 4)
        for (int x = -32; x <= 32; x += 9)
        {
            bool taken = false;
            for (const cBrickPlace& p : places)
                taken = taken || (std::abs(p.x - x) < 8 && std::abs(p.y - y) < 3);
            if (taken) continue;
            places.push_back(
                {x, y, 0, bonuses[n % (sizeof(bonuses) / sizeof(bonuses[0]))], 2.0f + n % 3, ""});
            ++n;
        }
    std::vector<orv::string> lines;
    for (const cBrickPlace& p : places)
    {
        orv::string line = std::to_string(p.x) + "," + std::to_string(p.y) + ",0,brick,stone,16711680," +
                           std::to_string(p.bonus) + "," + std::to_string(p.strength) + "," +
                           std::to_string(p.kind) + p.tail;
        lines.push_back(line);
    }
    return lines;
}

class CollisionPlayTest : public orv_test::cImpactTest
{
protected:
    // A fresh level whose passes run through the grid or try every pair.
    cJournalImpact* Fresh(bool everyPair)
    {
        cImpact::ResetRunClocks();
        m_pLevel.reset();
        cJournalImpact* level = new cJournalImpact(everyPair);
        m_pLevel.reset(level);
        m_Services.lives = 1000;
        m_Services.score = 0;
        m_Services.endedLevels.clear();
        return level;
    }
    // A played level from one start, through the grid or every pair: its journal of contacts.
    cJournal PlayedJournal(bool everyPair, int steps)
    {
        const orv_test::cSeededRandom seeded(20261227u);
        cJournalImpact* level = Fresh(everyPair);
        Feed(Record(Bricks()));
        for (int step = 0; step < steps && m_Services.endedLevels.empty(); ++step)
        {
            Events(step);
            PlayStep(step);
        }
        m_Types = level->types;
        return level->journal;
    }
    // Balls and weapons at fixed steps, besides those the capsules and bricks bring.
    void Events(int step)
    {
        if (m_pLevel->GetState() != e_lvlPlaying) return;
        switch (step % 300)
        {
        case 40:
            m_pLevel->OnBonus(3);
            break;
        case 80:
            m_pLevel->OnBonus(5);
            break;
        case 160:
            m_pLevel->OnBonus(7);
            break;
        case 240:
            m_pLevel->OnBonus(9);
            break;
        default:
            break;
        }
    }
    // A player who keeps the bat under the lowest ball, off-centre by an amount that changes, catches
    // capsules when no ball is lower, and keeps firing in bursts.
    void PlayStep(int step)
    {
        cObject* ball = nullptr;
        for (cObject* b = m_pLevel->FindFirst(cObject::e_Ball); b != m_pLevel->GetNullObject();
             b = m_pLevel->FindNext())
            if (!ball || b->GetPos().y < ball->GetPos().y) ball = b;
        cObject* capsule = m_pLevel->FindFirst(cObject::e_Bonus);
        if (capsule == m_pLevel->GetNullObject()) capsule = nullptr;
        if (step % 20 == 0) m_pLevel->OnInput(cInput::e_MouseButtonDown, 0);
        if (step % 20 == 8) m_pLevel->OnInput(cInput::e_MouseButtonUp, 0);
        float x = 0.0f;
        if (ball && (!capsule || ball->GetPos().y < capsule->GetPos().y))
            x = ball->GetPos().x + 3.0f * std::sin(static_cast<float>(step) * 0.013f);
        else if (capsule)
            x = capsule->GetPos().x;
        if (cBat* bat = Bat())
        {
            const int dx =
                static_cast<int>(std::lround((x - bat->GetPos().x) / GetGameSettings().fMouseSpeed));
            const int motion = std::max(-30000, std::min(30000, dx));
            if (motion != 0)
                m_pLevel->OnInput(cInput::e_MouseMove,
                                  static_cast<int>(static_cast<unsigned>(motion) & 0xFFFFu));
        }
        Step();
    }

    std::set<unsigned> m_Types;
};

TEST_F(CollisionPlayTest, TheGridMeetsWhatEveryPairMeetsInAPlayedLevel)
{
    constexpr int c_nSteps = 30 * 60;
    const cJournal everyPair = PlayedJournal(true, c_nSteps);
    const std::set<unsigned> met = m_Types;
    const cJournal grid = PlayedJournal(false, c_nSteps);
    for (size_t i = 0; i < std::min(grid.size(), everyPair.size()); ++i)
        ASSERT_EQ(everyPair[i], grid[i]) << "contact " << i;
    ASSERT_EQ(everyPair.size(), grid.size());
    // The play must have brought the kinds together whose answers the grid relies on.
    EXPECT_GT(grid.size(), 500u);
    for (unsigned type :
         {cObject::e_Ball, cObject::e_Bat, cObject::e_Wall, cObject::e_Bonus, cObject::e_Bullets,
          cObject::e_Brick, cObject::e_Gate, cObject::e_ExplBrick, cObject::e_BombBrick, cObject::e_BallBrick,
          cObject::e_BallFactory, cObject::e_OneWayBrick, cObject::e_Magnetto, cObject::e_Transmitter,
          cObject::e_Receiver, cObject::e_LockBrick, cObject::e_KeyBrick})
        EXPECT_TRUE(met.count(type)) << "no contact of type " << std::hex << type;
    EXPECT_TRUE(std::any_of(met.begin(), met.end(),
                            [](unsigned type) { return (type & cObject::e_Robot) == cObject::e_Robot; }))
        << "no robot met";
}

TEST_F(CollisionPlayTest, BallsGrownByACaughtCapsuleMeetWithTheirNewSizeInTheSamePass)
{
    // The capsule comes before the second ball in the pass; caught, it doubles every ball, and the
    // ball, too small before to reach the brick above it, now touches it.
    auto pass = [this](bool everyPair)
    {
        cJournalImpact* level = Fresh(everyPair);
        Play({"0,20,0,brick,stone,16711680,0,1,0"});
        cBonus* capsule = new cBonus(level, 9);
        capsule->SetState(cObject::e_Life);
        capsule->SetPos(Bat()->GetPos());
        cObject* ball = level->GetObject(static_cast<unsigned>(level->AddBall("")));
        ball->SetPos(vec3(0.0f, 18.0f, 0.0f));
        level->journal.clear();
        level->Collide();
        EXPECT_GT(Balls().front()->GetBound(0)->GetSize().x, 2.0f) << "the capsule was caught";
        return level->journal;
    };
    const cJournal everyPair = pass(true);
    ASSERT_EQ(everyPair.size(), 2u) << "the capsule meets the bat, the grown ball the brick";
    EXPECT_EQ(pass(false), everyPair);
}

} // namespace
