// The brick kinds: the link field, lock and key with the count of bricks to destroy, the explosive and
// bomb bricks, the ball brick and the ball factory, the one-way gate, the magnet, and the transmitter
// and receiver pair.
#include "objects/brick_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/string.h"
#include "effects/particle_holder.h"
#include "objects/brick_kinds_fixture.h"
#include "objects/explosion.h"
#include "objects/flak.h"
#include "objects/mesh_break.h"
#include "objects/shells.h"

namespace
{

using orv_test::cBrickKindsTest;
using orv_test::cStandIn;

constexpr float c_fPi = 3.14159265f;

// A level that counts the bricks it is told became targets, as the normal level does.
class cCountingLevel : public cLevel
{
public:
    cCountingLevel() : cLevel("impact") {}
    // Keeps the ids in the order of the calls, so a test can check which bricks were reported, how
    // often and in what order.
    void OnTargetBrickAdded(cObject* brick) override { added.push_back(brick->GetId()); }
    std::vector<unsigned> added;
};

// Compares by component with a small tolerance, since normalised directions and summed moves carry
// float rounding that an exact comparison would reject.
void ExpectNear(const vec3& a, const vec3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own beside OneWayTest
// and TeleportTest.
class BrickKindsTest : public cBrickKindsTest
{
};

TEST_F(BrickKindsTest, KindCodesChooseTheClass)
{
    // Codes 0 to 12 select a class; codes outside that range, such as 13 and -1, fall back to the
    // plain brick. The lines carry no link field, so the linked kinds 1, 2, 10 and 11 must also be
    // accepted without one.
    const struct
    {
        int code;
        unsigned type;
    } cases[] = {
        {0, cObject::e_Brick},     {1, cObject::e_LockBrick},    {2, cObject::e_KeyBrick},
        {3, cObject::e_ExplBrick}, {4, cObject::e_BombBrick},    {5, cObject::e_OneWayBrick},
        {6, cObject::e_BallBrick}, {7, cObject::e_BallFactory},  {8, cObject::e_Gate},
        {9, cObject::e_Magnetto},  {10, cObject::e_Transmitter}, {11, cObject::e_Receiver},
        {12, cObject::e_Flak},     {13, cObject::e_Brick},       {-1, cObject::e_Brick},
    };
    for (const auto& c : cases)
    {
        const std::string line = "0,0,0,brick,stone,0,0,1," + std::to_string(c.code);
        const int id = m_pLevel->AddBrick(line);
        ASSERT_NE(id, 0) << line;
        cObject* brick = m_pLevel->GetObject(static_cast<unsigned>(id));
        EXPECT_EQ(brick->GetType(), c.type) << line;
        EXPECT_EQ(brick->GetListKind(), cObject::e_ListStatic) << line;
    }
}

TEST_F(BrickKindsTest, TheLinkFieldOfTheLinkedKinds)
{
    // The field counts as read when it is the last one, has both braces and holds at least one
    // character. The number then ends at the first character that is not a digit, so {12x} gives
    // 12 and {x} gives 0 while still being read. When the field is refused, the link is 0.
    const struct
    {
        const char* extra; // after the kind code
        bool read;
        int link;
    } cases[] = {
        {",{5}", true, 5},
        {",{-3}", true, -3},
        {",{12x}", true, 12},
        {",{x}", true, 0},
        {"", false, 0},
        {",{}", false, 0},
        {",5", false, 0},
        {",{5", false, 0},
        {",{5},{6}", false, 0},
        // Beyond the int range the number is read as the level reads every integer, without overflow.
        {",{99999999999999}", true, orv::StrToInt("99999999999999")},

    };
    for (int kind : {1, 2, 10, 11})
        for (const auto& c : cases)
        {
            const std::string line = "3,4,0,brick,stone,0,0,1," + std::to_string(kind) + c.extra;
            // AddBrick returns an object even for a line whose link field is bad, so SetParams is
            // called again on it to get the verdict as a bool.
            cBrick* brick =
                static_cast<cBrick*>(m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->AddBrick(line))));
            EXPECT_EQ(brick->SetParams(line), c.read) << line;
            // The nine plain fields hold either way.
            EXPECT_EQ(brick->GetPos(), vec3(3, 4, 0)) << line;
            // The part after the last comma is the link field, which is written even if none was
            // read. With no field in the line the result ends in ",{0}", and that text is a valid
            // line again.
            const std::string written = brick->GetParams();
            const std::string plain = written.substr(0, written.rfind(','));
            EXPECT_EQ(written, plain + ",{" + std::to_string(c.link) + "}") << line;
            // What is written reads back the same, on a brick of the same kind.
            cBrick* again =
                static_cast<cBrick*>(m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->AddBrick(line))));
            EXPECT_EQ(again->SetParams(written), true) << written;
            EXPECT_EQ(again->GetParams(), written) << line;
        }
}

TEST_F(BrickKindsTest, LockBricksOpenWhenAKeyDiesAndThenCount)
{
    cCountingLevel level;
    // The lock's strength of 2 comes into force when it opens; until then GetStrength gives 0 and
    // the level does not regard the brick as a target.
    cLockBrick* lock = MakeKind<cLockBrick>(1, 0, 10, 2, ",{1}", &level);
    cLockBrick* other = MakeKind<cLockBrick>(1, 10, 10, 1, ",{7}", &level);
    cLockBrick* outside = MakeKind<cLockBrick>(1, 20, 10, 1, ",{1}", &level);
    // Taken out of the lists before the key dies: it must still open, but must not be reported to
    // the level as a target.
    outside->SetListKind(cObject::e_ListNone);
    cBrick* key = MakeKind(2, 0, 0, 1, ",{9}", &level);
    EXPECT_TRUE(lock->IsLocked());
    EXPECT_EQ(lock->GetStrength(), 0.0f);
    EXPECT_FALSE(level.IsTargetBrick(lock)) << "the level does not count it when it is added";

    // A normal ball does nothing to it, not even a sound.
    lock->Collide(MakeBall(vec3(0, 8, 0), vec3(0, 1, 0), false, &level));
    EXPECT_EQ(lock->GetStrike(), 0.0f);
    EXPECT_TRUE(m_Services.sounds.empty());

    // The key's death opens every lock, whatever the link; each lock that is now a target is told once.
    key->Collide(MakeBall(vec3(0, -2, 0), vec3(0, 1, 0), false, &level));
    // The key has strength 1, so a single normal ball kills it, and the locks are already open
    // when Collide returns, without a tick in between.
    EXPECT_EQ(key->GetState(), cObject::e_Death);
    EXPECT_FALSE(lock->IsLocked());
    EXPECT_FALSE(other->IsLocked());
    EXPECT_FALSE(outside->IsLocked());
    EXPECT_EQ(lock->GetStrength(), 2.0f);
    // Compares the order as well: the locks are reported in the order they were added.
    EXPECT_EQ(level.added, (std::vector<unsigned>{lock->GetId(), other->GetId()}))
        << "not the one outside play";
    // Unlocking twice must not report the brick again, or the level would wait for one more target
    // than there is.
    lock->Unlock();
    EXPECT_EQ(level.added.size(), 2u) << "an open lock is not counted again";

    // Now balls break it.
    lock->Collide(MakeBall(vec3(0, 8, 0), vec3(0, 1, 0), false, &level));
    // With its strength of 2 back, the first ball brings the strike to 1 and the second to 2,
    // which breaks the lock.
    EXPECT_EQ(lock->GetStrike(), 1.0f);
    lock->Collide(MakeBall(vec3(0, 8, 0), vec3(0, 1, 0), false, &level));
    EXPECT_EQ(lock->GetState(), cObject::e_Death);
    EXPECT_TRUE(level.IsTargetBrick(lock)) << "its death is a target's death, and it was counted";
}

TEST_F(BrickKindsTest, ADefenceBallBreaksALockedBrick)
{
    cLockBrick* lock = MakeKind<cLockBrick>(1, 0, 10, 3, ",{1}");
    // One defence ball is enough in spite of the strength of 3, and the lock dies still locked: it
    // is destroyed without being opened first.
    lock->Collide(MakeBall(vec3(0, 8, 0), vec3(0, 1, 0), true));
    EXPECT_TRUE(lock->IsLocked());
    EXPECT_EQ(lock->GetState(), cObject::e_Death);
}

TEST_F(BrickKindsTest, TheExplosiveBrickVanishesAndExplodesOnItsSeventhTick)
{
    cExplBrick* brick = MakeKind<cExplBrick>(3, 5, 6, 1);
    EXPECT_FLOAT_EQ(brick->GetBlastRadius(), 4.0f) << "2 + half the box's 4 across";
    const cAtlasPool& bursts = g_pParticles->m_pSystem->GetExplosion();
    // The emitter count before the hit doubles as the index of the emitter the death adds.
    const size_t before = bursts.GetEmitterCount();

    brick->Collide(MakeBall(vec3(5, 4, 0), vec3(0, 1, 0)));
    ASSERT_EQ(brick->GetState(), cObject::e_Death);
    // The dying brick stays in the level for several more ticks; without bounds, nothing can
    // collide with it in that time.
    EXPECT_EQ(brick->GetBoundCount(), 0);
    ASSERT_EQ(bursts.GetEmitterCount(), before + 1);
    EXPECT_EQ(bursts.GetEmitter(before)->m_fSizeMin, 4.0f);
    EXPECT_EQ(bursts.GetEmitter(before)->m_fSizeMax, 4.0f);
    EXPECT_EQ(bursts.GetEmitter(before)->m_vPos, vec3(5, 6, 0));
    // The fiery break, then the plain brick's own; score and death sound as for any brick.
    std::vector<cMeshBreak*> breaks;
    // Searches end at the level's null object and not at nullptr. FindNext takes no argument, so
    // the level itself keeps the place of the walk; do not start another search inside such a
    // loop.
    cObject* none = m_pLevel->GetNullObject();
    for (cObject* o = m_pLevel->FindFirst(cObject::e_MeshBreak); o != none; o = m_pLevel->FindNext())
        breaks.push_back(static_cast<cMeshBreak*>(o));
    ASSERT_EQ(breaks.size(), 2u);
    // The breaks are found in the order they were made: first the fiery one with its two trails,
    // then the plain one without any.
    EXPECT_EQ(breaks[0]->GetTrailCount(), 2u);
    EXPECT_EQ(breaks[1]->GetTrailCount(), 0u);
    EXPECT_EQ(breaks[0]->GetPos(), vec3(5, 6, -0.5f));
    EXPECT_EQ(m_Services.score, gb().nScoreBrick);
    EXPECT_EQ(m_Services.Played(2), 1);

    // The id is saved now because the brick is gone after FlushRemoved, when its pointer must no
    // longer be used.
    const unsigned id = brick->GetId();
    for (int tick = 1; tick <= 6; ++tick)
    {
        brick->Tick();
        EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Explosion), 0) << "tick " << tick;
    }
    brick->Tick();
    cObject* explosion = m_pLevel->FindFirst(cObject::e_Explosion);
    ASSERT_EQ(explosion->GetType(), cObject::e_Explosion) << "the seventh tick";
    EXPECT_EQ(explosion->GetPos(), vec3(5, 6, 0));
    EXPECT_EQ(explosion->GetBound(0)->GetSize().x, 8.0f) << "the blast radius";
    // A brick that is done is only queued for removal; this call carries it out, so IsObject can
    // then be asked about the id.
    m_pLevel->FlushRemoved();
    EXPECT_FALSE(m_pLevel->IsObject(id));
    EXPECT_EQ(m_Services.statistics.m_BricksDestroyed, 1);

    // Out of every list it cannot die: no burst, no break.
    cExplBrick* outside = MakeKind<cExplBrick>(3, 0, 0, 1);
    // A hit that would use up the whole strength leaves this brick alive, because death requires
    // it to be in a list. The emitter count must still be the one from the first brick.
    outside->SetListKind(cObject::e_ListNone);
    outside->Hit(1.0f);
    EXPECT_EQ(outside->GetState(), cObject::e_Life);
    EXPECT_EQ(bursts.GetEmitterCount(), before + 1);
}

TEST_F(BrickKindsTest, TheBombBrickLeavesABombWhereItDied)
{
    cBrick* brick = MakeKind(4, -3, 7, 1);
    brick->Hit(1.0f);
    ASSERT_EQ(brick->GetState(), cObject::e_Death);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_MeshBreak), 1) << "the plain death came first";
    // The death and the bomb are separate steps: Hit runs the plain death, and the next tick puts
    // the bomb in the level and retires the brick.
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Bomb), 0);
    brick->Tick();
    cObject* bomb = m_pLevel->FindFirst(cObject::e_Bomb);
    ASSERT_EQ(bomb->GetType(), cObject::e_Bomb);
    EXPECT_EQ(bomb->GetPos(), vec3(-3, 7, 0));
    EXPECT_EQ(static_cast<cBomb*>(bomb)->GetOwner(), 0);
    // FlushRemoved has not been called, so this also shows that CountObjects leaves out objects
    // waiting for removal.
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_BombBrick), 0) << "queued for removal";
}

TEST_F(BrickKindsTest, TheBallBrickLaunchesABallTheWayItWasHit)
{
    cBallBrick* brick = MakeKind<cBallBrick>(6, 2, 10, 1);
    // Straight up is the direction before any hit. A brick that dies without being hit by a ball
    // would have this one to launch with.
    EXPECT_EQ(brick->GetLaunchDirection(), vec3(0, 1, 0));
    brick->Collide(MakeBall(vec3(0, 8, 0), vec3(1, 1, 0)));
    ASSERT_EQ(brick->GetState(), cObject::e_Death);
    ExpectNear(brick->GetLaunchDirection(), vec3(1, 1, 0).Normalize(), "the hitting ball's direction");
    // One ball so far, the one that hit; the brick's own ball comes with the next tick.
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Ball), 1);
    brick->Tick();
    ASSERT_EQ(m_pLevel->CountObjects(cObject::e_Ball), 2);
    cObject* none = m_pLevel->GetNullObject();
    cBall* launched = nullptr;
    // The walk goes in the order of adding, so the last ball found is the newest one, the launched
    // ball.
    for (cObject* o = m_pLevel->FindFirst(cObject::e_Ball); o != none; o = m_pLevel->FindNext())
        launched = static_cast<cBall*>(o);
    // The ball starts at the brick's own position, not at the place from which the hitting ball
    // came.
    EXPECT_EQ(launched->GetPos(), vec3(2, 10, 0));
    ExpectNear(launched->GetDirection(), vec3(1, 1, 0).Normalize(), "launched");
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_BallBrick), 0);
}

TEST_F(BrickKindsTest, TheBallFactoryLaunchesOneBallPerHitAndNoneWhileItsColumnSinks)
{
    cBrick* factory = MakeKind(7, 0, 10, 3);
    // The count includes the balls the test makes itself. A hit that launches adds two, the test's
    // ball and the new one, and an ignored hit adds one, which gives the run 2, 3, 5, 7.
    auto balls = [this] { return m_pLevel->CountObjects(cObject::e_Ball); };
    const vec3 up(0, 1, 0);

    factory->Collide(MakeBall(vec3(0, 8, 0), up));
    EXPECT_EQ(factory->GetStrike(), 1.0f);
    ASSERT_EQ(balls(), 2);
    cObject* none = m_pLevel->GetNullObject();
    cObject* launched = none;
    for (cObject* o = m_pLevel->FindFirst(cObject::e_Ball); o != none; o = m_pLevel->FindNext())
        launched = o;
    // From the factory at y = 10: half of the box's largest side, 4 / 2 = 2, plus the ball's
    // radius 0.5 gives 12.5, so the new ball starts clear of the brick.
    EXPECT_EQ(launched->GetPos(), vec3(0, 12.5f, 0)) << "half the largest box size plus the ball's radius";

    // While the column sinks (1 unit at 2 a second) hits do nothing, not even a sound.
    m_Services.sounds.clear();
    // A quarter second sinks the column by 0.5 of its 1 unit, so the hit below falls in the pause.
    // The second quarter finishes the move, and the next hit counts again.
    factory->Update(0.25f);
    factory->Collide(MakeBall(vec3(0, 8, 0), up));
    EXPECT_EQ(factory->GetStrike(), 1.0f);
    EXPECT_EQ(balls(), 3) << "only the new test ball";
    EXPECT_TRUE(m_Services.sounds.empty());
    factory->Update(0.25f);

    factory->Collide(MakeBall(vec3(0, 8, 0), up));
    EXPECT_EQ(factory->GetStrike(), 2.0f);
    EXPECT_EQ(balls(), 5);
    // A single step of half a second also finishes the sinking, 0.5 x 2 = 1, so the third hit is
    // accepted.
    factory->Update(0.5f);
    factory->Collide(MakeBall(vec3(0, 8, 0), up));
    EXPECT_EQ(factory->GetState(), cObject::e_Death) << "the third hit breaks it";
    EXPECT_EQ(balls(), 7) << "and still launches its third ball";

    // Anything but balls and bullets launches nothing.
    cBrick* other = MakeKind(7, 20, 10, 3);
    other->Collide(AddStandIn(cObject::e_Wall, vec3(), 0.0f));
    EXPECT_EQ(balls(), 7);
}

TEST_F(BrickKindsTest, AnEndlessBallFactoryCannotBeDestroyed)
{
    // Strength 0 makes the factory endless. Neither a defence ball, which kills a locked brick at
    // once, nor an explosion may destroy it, though the ball still makes it launch.
    cBrick* factory = MakeKind(7, 0, 10, 0);
    factory->Collide(MakeBall(vec3(0, 8, 0), vec3(0, 1, 0), true));
    EXPECT_EQ(factory->GetState(), cObject::e_Life);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Ball), 2) << "it launched";
    factory->Collide(AddStandIn(cObject::e_Explosion, vec3(), 0.0f));
    EXPECT_EQ(factory->GetState(), cObject::e_Life);
}

class OneWayTest : public cBrickKindsTest
{
protected:
    // Runs after the base SetUp, which creates the mesh changed here. The extent gives the length
    // of the way through: 2 units at 20 a second take 0.1 s, the time the tests step through.
    void SetUp() override
    {
        cBrickKindsTest::SetUp();
        // The gate is 2 deep along y: a held ball passes at 20 units a second.
        cMesh* mesh = GetMeshes()->Get(GetMeshes()->Find("brick"));
        mesh->m_vMin = vec3(-2, -1, -1);
        mesh->m_vMax = vec3(2, 1, 1);
    }
};

TEST_F(OneWayTest, FromBelowTheBallPassesFromAboveItBounces)
{
    // The ball flies from its place towards the gate's centre, so place and direction change
    // together. At angle 0 the gate takes balls from below: (2, -3) still comes mostly along the
    // way and is taken, while (3, -2) comes mostly from the side and bounces. Turning the gate
    // turns the side it takes: at 90 degrees that is the right, at 180 the top.
    const struct
    {
        float angle; // degrees
        vec3 from;   // where the ball comes from, relative to the gate
        bool taken;
    } cases[] = {
        {0, vec3(0, -3, 0), true},  {0, vec3(2, -3, 0), true}, {0, vec3(3, -2, 0), false},
        {0, vec3(0, 3, 0), false},  {90, vec3(3, 0, 0), true}, {90, vec3(0, -3, 0), false},
        {180, vec3(0, 3, 0), true},
    };
    for (const auto& c : cases)
    {
        const std::string line = "0,20," + std::to_string(c.angle) + ",brick,stone,0,0,0,5";
        cOneWayBrick* gate =
            static_cast<cOneWayBrick*>(m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->AddBrick(line))));
        gate->Tick();
        gate->Tick();
        cBall* ball = MakeBall(vec3(0, 20, 0) + c.from, -c.from);
        m_Services.sounds.clear();
        gate->Collide(ball);
        // A held ball is known by its id, and 0 means that none is held.
        EXPECT_EQ(gate->GetHeldBall() != 0, c.taken) << c.angle << " " << c.from.x << "," << c.from.y;
        EXPECT_EQ(ball->GetState(), c.taken ? int(cBall::e_Held) : int(cObject::e_Life));
        EXPECT_EQ(gate->GetState(), c.taken ? int(cOneWayBrick::e_Opening) : int(cObject::e_Life));
        EXPECT_EQ(m_Services.sounds, c.taken ? std::vector<int>{33} : std::vector<int>{});
        if (!c.taken) continue;

        // Without an "open" animation the gate is open at the next tick and sends the ball through.
        gate->Tick();
        ASSERT_EQ(gate->GetState(), cOneWayBrick::e_Passing);
        // The way through is straight up turned by the gate's angle, hence the added 90 degrees: 0
        // gives (0, 1), 90 gives (-1, 0) and 180 gives (0, -1).
        const vec3 way =
            vec3(std::cos((c.angle + 90) * c_fPi / 180), std::sin((c.angle + 90) * c_fPi / 180), 0);
        ExpectNear(ball->GetDirection(), way, "the pass direction");
        const vec3 start = ball->GetPos();
        gate->Collide(ball); // the held ball itself is no hit
        // Half of the pass, 0.05 x 20 = 1 of 2 units, so the gate must still be passing; the
        // second step completes the way and starts the closing.
        gate->Update(0.05f);
        EXPECT_EQ(gate->GetState(), cOneWayBrick::e_Passing);
        gate->Update(0.05f);
        EXPECT_EQ(gate->GetState(), cOneWayBrick::e_Closing);
        EXPECT_EQ(ball->GetState(), cObject::e_Life);
        // The gate's move of the ball is pending until it is committed, so the position is read
        // only after this call.
        ball->CommitMove();
        ExpectNear(ball->GetPos() - start, way * 2.0f, "0.1 s at 20 a second");
        EXPECT_EQ(gate->GetHeldBall(), 0u);
        // With no animation to wait for, closing ends at the next tick, just as opening did.
        gate->Tick();
        EXPECT_EQ(gate->GetState(), cObject::e_Life);
        EXPECT_EQ(m_Services.Played(33), 2) << "open and close";
    }
}

TEST_F(OneWayTest, TheGateOpensAndClosesWithItsAnimation)
{
    // Ten frames at 30 a second, advanced by every tick and four times as fast by every update.
    (new cAnimations("brick", false))->Create("open", 10);
    cOneWayBrick* gate = MakeKind<cOneWayBrick>(5, 0, 20, 0);
    cBall* ball = MakeBall(vec3(0, 17, 0), vec3(0, 1, 0));
    gate->Collide(ball);
    ASSERT_EQ(gate->GetState(), cOneWayBrick::e_Opening);
    EXPECT_TRUE(gate->GetStageAnimations().IsPlaying("open"));
    int frames = 0;
    // The limit of 30 ends the loop if the gate never opens, so a failure shows as a wrong state
    // and not as a hang.
    for (; frames < 30 && gate->GetState() == cOneWayBrick::e_Opening; ++frames)
    {
        gate->Tick();
        gate->Update(1.0f / 30.0f);
    }
    EXPECT_EQ(gate->GetState(), cOneWayBrick::e_Passing);
    EXPECT_EQ(frames, 3) << "its 9 steps take two frames of 5, and the next tick sees it done";
    EXPECT_EQ(ball->GetState(), cBall::e_Held) << "held until it has passed";
    // One step of 0.1 s covers the whole 2 units, so the gate goes straight on to closing.
    gate->Update(0.1f);
    ASSERT_EQ(gate->GetState(), cOneWayBrick::e_Closing);
    EXPECT_TRUE(gate->GetStageAnimations().IsPlaying("open")) << "played backwards";
    // One tick moves the backward animation a single step, which is not enough to end it, so the
    // gate stays in the closing state.
    gate->Tick();
    EXPECT_EQ(gate->GetState(), cOneWayBrick::e_Closing);
    // This is 0.2 x 30 x 4 = 24 steps, more than the animation has left; the tick after it finds
    // the animation finished and puts the gate back to life.
    gate->Update(0.2f);
    gate->Tick();
    EXPECT_EQ(gate->GetState(), cObject::e_Life);
}

TEST_F(OneWayTest, AGateWhoseMeshHasNoExtentPassesTheBallByItsBound)
{
    cMesh* mesh = GetMeshes()->Get(GetMeshes()->Find("brick"));
    // Without an extent in the mesh the length of the way comes from the body's box, 2 along y.
    // The ball then ends at 17 + 2 = 19; with a length of 0 it would not be carried through at
    // all.
    mesh->m_vMin = mesh->m_vMax = vec3();
    cOneWayBrick* gate = MakeKind<cOneWayBrick>(5, 0, 20, 0);
    cBall* ball = MakeBall(vec3(0, 17, 0), vec3(0, 1, 0));
    gate->Collide(ball);
    gate->Tick();
    ASSERT_EQ(gate->GetState(), cOneWayBrick::e_Passing);
    gate->Update(0.05f);
    gate->Update(0.05f);
    ball->CommitMove();
    ExpectNear(ball->GetPos(), vec3(0, 19, 0), "the box's 2 deep in 0.1 s");
}

TEST_F(OneWayTest, AGateThatDiesLetsItsBallGo)
{
    // The line asks for strength 3, but a gate reports 0: ordinary damage does not apply to it.
    cOneWayBrick* gate = MakeKind<cOneWayBrick>(5, 0, 20, 3);
    EXPECT_EQ(gate->GetStrength(), 0.0f);
    cBall* ball = MakeBall(vec3(0, 17, 0), vec3(0, 1, 0));
    gate->Collide(ball);
    ASSERT_EQ(ball->GetState(), cBall::e_Held);
    // Nothing damages it; a defence ball or a blast destroys it and frees the ball.
    gate->Collide(AddStandIn(cObject::e_Explosion, vec3(), 0.0f));
    // The dying gate must hand back the ball it holds, otherwise the ball would stay held with
    // nothing left to free it.
    EXPECT_EQ(gate->GetState(), cObject::e_Death);
    EXPECT_EQ(ball->GetState(), cObject::e_Life);
    // A held ball whose gate is gone before it passes does not stop the gate: it closes.
    cOneWayBrick* second = MakeKind<cOneWayBrick>(5, 20, 20, 0);
    cBall* lost = MakeBall(vec3(20, 17, 0), vec3(0, 1, 0));
    second->Collide(lost);
    second->Tick();
    // The ball leaves the level while the gate is passing it. The gate keeps an id, which now
    // finds no ball, and it has to go on to closing instead of waiting for the pass to end.
    m_pLevel->RemoveObject(static_cast<int>(lost->GetId()));
    m_pLevel->FlushRemoved();
    second->Update(0.01f);
    EXPECT_EQ(second->GetState(), cOneWayBrick::e_Closing);
}

TEST_F(OneWayTest, AGateThatTurnsTakesItsBallAndItsWayAlong)
{
    cOneWayBrick* gate = MakeKind<cOneWayBrick>(5, 0, 20, 0);
    cBall* ball = MakeBall(vec3(0, 17, 0), vec3(0, 1, 0));
    gate->Collide(ball);
    ASSERT_EQ(gate->GetState(), cOneWayBrick::e_Opening);
    // A group turns the gate a quarter about its own origin while it opens.
    gate->Rotate(c_fPi / 2);
    // No time passes in this update, so the ball's change of place comes from the turn alone: its
    // offset (0, -3) from the gate becomes (3, 0), which puts it at (3, 20).
    gate->Update(0.0f);
    ExpectNear(ball->GetPos(), vec3(3, 20, 0), "the ball turned with the gate");
    gate->Tick();
    ASSERT_EQ(gate->GetState(), cOneWayBrick::e_Passing);
    ExpectNear(ball->GetDirection(), vec3(-1, 0, 0), "the way through turned too");
}

TEST_F(BrickKindsTest, AMovingTransmitterTakesItsBallAlong)
{
    cTransmitter* transmitter = MakeKind<cTransmitter>(10, 0, 0, 0, ",{5}");
    cBall* ball = MakeBall(vec3(0, -3, 0), vec3(0, 1, 0));
    transmitter->Collide(ball);
    // The held ball is shifted by the same (4, 1) that the transmitter moved, from (0, -3) to (4,
    // -2), once the update has run and the move is committed.
    transmitter->SetPosXYZ(4, 1, 0);
    transmitter->Update(0.01f);
    ball->CommitMove();
    ExpectNear(ball->GetPos(), vec3(4, -2, 0), "moved by the transmitter's move");
}

TEST_F(BrickKindsTest, TheMagnetTurnsBallsWithinReachAndCannotBeDestroyed)
{
    // The magnet reads reach and force from the balance of the current difficulty. The reference
    // lets the cases below change the force for a magnet that already exists.
    cBalance& balance = m_Services.balance[m_Services.difficulty];
    balance.fDistMagnetto = 10.0f;
    cBrick* magnet = MakeKind(9, 0, 0, 5);
    EXPECT_EQ(magnet->GetStrength(), 0.0f);
    const struct
    {
        float force;
        vec3 pos;
        // One tick adds a thirtieth of the force along the line from magnet to ball, and the
        // result is normalised: 30 / 30 = 1 along x turns (0, 1, 0) into (1, 1, 0) / sqrt(2). The
        // ball at distance 12 is outside the reach of 10 and keeps its direction.
        vec3 expected; // direction after one tick, from (0, 1, 0)
    } cases[] = {
        {30.0f, vec3(5, 0, 0), vec3(1, 1, 0).Normalize()},   // pushed away: +x by 30/30
        {-30.0f, vec3(5, 0, 0), vec3(-1, 1, 0).Normalize()}, // pulled in
        {30.0f, vec3(0, 12, 0), vec3(0, 1, 0)},              // out of reach
        {0.0f, vec3(3, 0, 0), vec3(0, 1, 0)},                // no force: only the sound
    };
    for (const auto& c : cases)
    {
        balance.fSpeedMagnettoForce = c.force;
        cBall* ball = MakeBall(c.pos, vec3(0, 1, 0));
        magnet->Tick();
        ExpectNear(ball->GetDirection(), c.expected, "direction");
        // Clears the ball away, so the next case's tick has just its own ball to act on.
        m_pLevel->RemoveObject(static_cast<int>(ball->GetId()));
        m_pLevel->FlushRemoved();
    }
    magnet->Collide(MakeBall(vec3(0, -3, 0), vec3(0, 1, 0), true));
    magnet->Collide(AddStandIn(cObject::e_Explosion, vec3(), 0.0f));
    EXPECT_EQ(magnet->GetState(), cObject::e_Life);
}

class TeleportTest : public cBrickKindsTest
{
protected:
    // Ticks of 1/30 s until the timer exceeds the time, counted in float as the bricks do.
    static int TicksOver(float seconds)
    {
        // Adds up in float on purpose. Nine ticks come to about 0.3 s, and rounding decides
        // whether a tenth is needed, so a count worked out by division could be one off from the
        // bricks' own.
        int ticks = 0;
        for (float t = 0.0f; !(t > seconds); t += 1.0f / 30.0f)
            ++ticks;
        return ticks;
    }
    // Ticks of both until the brick is no longer busy; how many it took.
    static int TickUntilFree(cBrick* brick, int limit = 60)
    {
        // The limit of 60 ticks, two seconds, is longer than either busy time and ends the loop
        // for a brick that stays busy.
        int ticks = 0;
        while (brick->GetState() == cBrick::e_Busy && ticks < limit)
        {
            brick->Tick();
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(TeleportTest, TheTransmitterSendsToTheFirstReceiverOfItsLink)
{
    // The receiver with the wrong link is added first, so picking simply the first receiver would
    // fail; of the two with link 5, the one added earlier must win.
    cReceiver* wrongLink = MakeKind<cReceiver>(11, -20, 30, 0, ",{6}");
    cReceiver* first = MakeKind<cReceiver>(11, 20, 30, 0, ",{5}");
    cReceiver* second = MakeKind<cReceiver>(11, 30, 30, 0, ",{5}");
    cTransmitter* transmitter = MakeKind<cTransmitter>(10, 0, 0, 0, ",{5}");
    EXPECT_EQ(transmitter->FindReceiver(), static_cast<int>(first->GetId()));

    cBall* ball = MakeBall(vec3(0, -3, 0), vec3(0, 1, 0));
    transmitter->Collide(ball);
    EXPECT_EQ(ball->GetState(), cBall::e_Held);
    // The transmitter adds 0.1 to x and to y of the direction (0, 1), which gives (0.1, 1.1)
    // before normalising.
    ExpectNear(ball->GetDirection(), vec3(0.1f, 1.1f, 0).Normalize(), "nudged");
    EXPECT_EQ(transmitter->GetState(), cBrick::e_Busy);
    EXPECT_EQ(transmitter->GetStrike(), 0.0f);
    EXPECT_EQ(m_Services.sounds, std::vector<int>{28});

    // The transmitter keeps the ball for a little over one second. When it becomes free the
    // handover is already done: the receiver holds the same ball, at its own position, and has
    // become busy itself.
    EXPECT_EQ(TickUntilFree(transmitter), TicksOver(1.0f));
    EXPECT_EQ(transmitter->GetHeldBall(), 0u);
    EXPECT_EQ(first->GetHeldBall(), ball->GetId());
    EXPECT_EQ(first->GetState(), cBrick::e_Busy);
    EXPECT_EQ(ball->GetPos(), vec3(20, 30, 0));
    EXPECT_EQ(ball->GetState(), cBall::e_Held);
    EXPECT_EQ(second->GetHeldBall(), 0u);
    EXPECT_EQ(wrongLink->GetHeldBall(), 0u);

    EXPECT_EQ(TickUntilFree(first), TicksOver(0.3f));
    EXPECT_EQ(ball->GetState(), cObject::e_Life);
    ExpectNear(ball->GetDirection(), vec3(0.1f, 1.1f, 0).Normalize(), "flies on the way it had");
    EXPECT_EQ(first->GetHeldBall(), 0u);

    // Nothing destroys either.
    for (cBrick* brick : {static_cast<cBrick*>(transmitter), static_cast<cBrick*>(first)})
    {
        // The explosion is tried after both are free again, so it meets them in their normal
        // state.
        brick->Collide(AddStandIn(cObject::e_Explosion, vec3(), 0.0f));
        EXPECT_EQ(brick->GetState(), cObject::e_Life);
    }
}

TEST_F(TeleportTest, WithoutAReceiverTheBallIsFreedWhereItIs)
{
    cTransmitter* transmitter = MakeKind<cTransmitter>(10, 0, 0, 0, ",{5}");
    MakeKind<cReceiver>(11, 20, 30, 0, ",{4}");
    cBall* ball = MakeBall(vec3(0, -3, 0), vec3(0, 1, 0));
    transmitter->Collide(ball);
    // Link 5 finds no receiver, as the one in the level has link 4. The transmitter still waits
    // out its time, then releases the ball below itself instead of keeping it for good.
    TickUntilFree(transmitter);
    EXPECT_EQ(ball->GetState(), cObject::e_Life);
    EXPECT_EQ(ball->GetPos(), vec3(0, -3, 0));
}

TEST_F(TeleportTest, TwoTransmittersIntoOneBusyReceiverLeaveNoBallHeld)
{
    cReceiver* receiver = MakeKind<cReceiver>(11, 20, 30, 0, ",{5}");
    cTransmitter* a = MakeKind<cTransmitter>(10, 0, 0, 0, ",{5}");
    cTransmitter* b = MakeKind<cTransmitter>(10, 10, 0, 0, ",{5}");
    cBall* first = MakeBall(vec3(0, -3, 0), vec3(0, 1, 0));
    cBall* second = MakeBall(vec3(10, -3, 0), vec3(0, 1, 0));
    a->Collide(first);
    // Gives the first transmitter a lead of five ticks, so its ball arrives well before the second
    // one's.
    for (int tick = 0; tick < 5; ++tick)
        a->Tick();
    b->Collide(second);
    TickUntilFree(a);
    ASSERT_EQ(receiver->GetHeldBall(), first->GetId());
    // Five ticks are a sixth of a second, less than the 0.3 s the receiver stays busy. After that
    // only the second transmitter is ticked, so the receiver is still holding the first ball when
    // the second arrives.
    for (int tick = 0; tick < 5; ++tick)
        receiver->Tick();
    ASSERT_EQ(receiver->GetState(), cBrick::e_Busy);
    TickUntilFree(b);
    // The first ball goes at once; the busy time starts again for the second.
    EXPECT_EQ(first->GetState(), cObject::e_Life);
    EXPECT_EQ(receiver->GetHeldBall(), second->GetId());
    // A full 0.3 s is needed again, which shows that the timer was reset; had it run on from the
    // first ball's five ticks, this count would come out smaller.
    EXPECT_EQ(TickUntilFree(receiver), TicksOver(0.3f));
    EXPECT_EQ(second->GetState(), cObject::e_Life);
    EXPECT_EQ(receiver->GetHeldBall(), 0u);
}

} // namespace
