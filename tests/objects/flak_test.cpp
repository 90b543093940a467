// Flak towers: the shared request queue and who takes what, aiming and firing two shells, the parts
// that turn and tilt, switching off and on with their sounds.
#include "objects/flak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixtures/seeded_random.h"
#include "objects/brick_kinds_fixture.h"
#include "objects/mesh_break.h"
#include "objects/shells.h"

namespace
{

using orv_test::cBrickKindsTest;

constexpr float c_fHalfPi = 1.5707964f;

void ExpectNear(const vec3& a, const vec3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class FlakTest : public cBrickKindsTest
{
protected:
    void SetUp() override
    {
        cBrickKindsTest::SetUp();
        // The gun: 2 long along x from the base's axis, 1 wide, at height 2.
        cMesh* flak = m_Assets.AddMesh("flak", {"base_wall", "base", "gun"});
        cMesh::cSurface& gun = flak->m_Surfaces[2];
        gun.m_vMin = vec3(0, -0.5f, 1.5f);
        gun.m_vMax = vec3(2, 0.5f, 2.5f);
        gun.m_vCentre = vec3(1, 0, 2);
        flak->m_Surfaces[1].m_vCentre = vec3(0, 0, 1);
        m_Assets.AddMesh("wall", {"base_wall", "base"});
        m_Assets.AddBoxBody("flak", vec3(2, 2, 2));
        m_Assets.AddBoxBody("wall", vec3(2, 2, 2));
        m_Assets.FillBrickResources(m_Services.bricks);
        m_Log.entries.clear();
    }
    // A living flak at (x, y); "wall" makes one without a gun.
    cFlak* MakeFlak(float x, float y, const char* mesh = "flak", float degrees = 0.0f)
    {
        const std::string line = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(degrees) +
                                 "," + mesh + ",stone,16777215,0,0,12";
        cFlak* flak =
            static_cast<cFlak*>(m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->AddBrick(line))));
        flak->Tick();
        flak->Tick();
        return flak;
    }
    static std::deque<cFlakRequest>& Queue() { return GetFlakRequests(); }
    int Shells() { return m_pLevel->CountObjects(cObject::e_Shell); }
};

TEST_F(FlakTest, TheQueueHoldsAtMost501Requests)
{
    for (int i = 0; i < 600; ++i)
        cFlak::PostRequest(i + 1, 0);
    ASSERT_EQ(Queue().size(), 501u);
    EXPECT_EQ(Queue().front().targetId, 1);
    EXPECT_EQ(Queue().back().targetId, 501);
    EXPECT_EQ(Queue().front().kind, 2);
    EXPECT_EQ(Queue().front().bonusKind, 0);
    cFlak::ClearRequests();
    EXPECT_TRUE(Queue().empty());
    // The level's clearing empties it too.
    m_pLevel->FlakAttack(7, false);
    m_pLevel->Clear();
    EXPECT_TRUE(Queue().empty());
}

TEST_F(FlakTest, WhoTakesARequest)
{
    cFlak* taker = MakeFlak(0, 0);
    cFlak* active = MakeFlak(10, 0);
    cFlak* off = MakeFlak(20, 0);
    off->SetActive(false);
    cFlak* gunless = MakeFlak(30, 0, "wall");
    const int own = static_cast<int>(taker->GetId());
    const struct
    {
        const char* what;
        int flakId;
        bool taken;
    } cases[] = {
        {"any flak", 0, true},
        {"this flak", own, true},
        {"an id of no object", 999, true},
        {"a switched-off flak", static_cast<int>(off->GetId()), true},
        {"a flak without a gun", static_cast<int>(gunless->GetId()), true},
        {"another active flak", static_cast<int>(active->GetId()), false},
    };
    for (const auto& c : cases)
    {
        cFlak::ClearRequests();
        cFlak::PostRequest(42, c.flakId);
        EXPECT_EQ(taker->TakeRequest(), c.taken) << c.what;
        EXPECT_EQ(Queue().size(), c.taken ? 0u : 1u) << c.what;
        if (c.taken)
        {
            EXPECT_EQ(taker->GetRequest().targetId, 42) << c.what;
        }
    }
    // The oldest it may take, leaving the others' in their place.
    cFlak::ClearRequests();
    cFlak::PostRequest(1, static_cast<int>(active->GetId()));
    cFlak::PostRequest(2, 0);
    cFlak::PostRequest(3, 0);
    ASSERT_TRUE(taker->TakeRequest());
    EXPECT_EQ(taker->GetRequest().targetId, 2);
    ASSERT_EQ(Queue().size(), 2u);
    EXPECT_EQ(Queue().front().targetId, 1);

    // A flak without a gun takes nothing, not even what is addressed to it.
    cFlak::ClearRequests();
    cFlak::PostRequest(5, 0);
    cFlak::PostRequest(6, static_cast<int>(gunless->GetId()));
    EXPECT_FALSE(gunless->TakeRequest());
    EXPECT_EQ(Queue().size(), 2u);
    // Parts follow the stage: given a gun again it takes requests again.
    EXPECT_FALSE(gunless->HasGun());
    ASSERT_NE(m_Log.entries.size(), 0u);
    EXPECT_EQ(m_Log.entries[0],
              "warning cFlak: SetStrike: surface with name 'gun' not found in mesh 'wall'.\n");
}

TEST_F(FlakTest, AServedRequestFiresTwoShellsThreeTicksApart)
{
    orv_test::cSeededRandom random(7);
    cFlak* flak = MakeFlak(0, 0);
    cObject* target = AddStandIn(cObject::e_Guard, vec3(0, 30, 0));
    m_pLevel->FlakAttack(static_cast<int>(target->GetId()), true);
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue().front().flakId, static_cast<int>(flak->GetId())) << "the only flak picked";

    flak->Tick();
    ASSERT_EQ(flak->GetState(), cFlak::e_Firing);
    EXPECT_TRUE(Queue().empty());
    EXPECT_TRUE(flak->IsTurning());
    std::vector<int> shotTicks;
    for (int tick = 1; tick <= 300 && flak->GetState() == cFlak::e_Firing; ++tick)
    {
        const int before = Shells();
        flak->Tick();
        if (Shells() > before) shotTicks.push_back(tick);
    }
    ASSERT_EQ(shotTicks.size(), 2u);
    EXPECT_EQ(shotTicks[1] - shotTicks[0], 3);
    EXPECT_EQ(flak->GetState(), cObject::e_Life);
    EXPECT_NEAR(flak->GetTurn(), c_fHalfPi, 1e-4f) << "turned to the target above";
    EXPECT_LE(flak->GetElevation(), 0.7853982f);
    cObject* none = m_pLevel->GetNullObject();
    for (cObject* o = m_pLevel->FindFirst(cObject::e_Shell); o != none; o = m_pLevel->FindNext())
        EXPECT_EQ(static_cast<cShell*>(o)->GetTarget(), static_cast<int>(target->GetId()));
    // Back to idle speeds.
    flak->Tick();
    EXPECT_NE(flak->GetState(), cFlak::e_Firing);
}

TEST_F(FlakTest, ATargetGoneBeforeTheShotFiresNothing)
{
    cFlak* flak = MakeFlak(0, 0);
    cObject* target = AddStandIn(cObject::e_Guard, vec3(0, 30, 0));
    cFlak::PostRequest(static_cast<int>(target->GetId()), 0);
    flak->Tick();
    ASSERT_EQ(flak->GetState(), cFlak::e_Firing);
    m_pLevel->RemoveObject(static_cast<int>(target->GetId()));
    m_pLevel->FlushRemoved();
    for (int tick = 0; tick < 100 && flak->GetState() == cFlak::e_Firing; ++tick)
        flak->Tick();
    EXPECT_EQ(flak->GetState(), cObject::e_Life);
    EXPECT_EQ(Shells(), 0);
    // A request whose target is gone when it is taken is used up at once.
    cFlak::PostRequest(999, 0);
    flak->Tick();
    EXPECT_EQ(flak->GetState(), cObject::e_Life);
    EXPECT_TRUE(Queue().empty());
}

TEST_F(FlakTest, AfterClearingNoFlakFires)
{
    cFlak* flak = MakeFlak(0, 0);
    cObject* target = AddStandIn(cObject::e_Guard, vec3(0, 30, 0));
    cFlak::PostRequest(static_cast<int>(target->GetId()), 0);
    cFlak::ClearRequests();
    for (int tick = 0; tick < 200; ++tick)
        flak->Tick();
    EXPECT_EQ(Shells(), 0);
    EXPECT_EQ(flak->GetState(), cObject::e_Life);
}

TEST_F(FlakTest, SwitchedOffItBreaksAndIsRepairedWithAlternatingSounds)
{
    cFlak* first = MakeFlak(0, 0);
    cFlak* second = MakeFlak(10, 0);
    first->SetActive(false);
    EXPECT_EQ(first->GetState(), cFlak::e_Off);
    cObject* wreck = m_pLevel->FindFirst(cObject::e_MeshBreak);
    ASSERT_EQ(wreck->GetType(), cObject::e_MeshBreak);
    EXPECT_EQ(wreck->GetPos(), vec3(0, 0, 5));
    EXPECT_EQ(static_cast<cMeshBreak*>(wreck)->GetTrailCount(), 2u);
    // Off, it takes no request and does not move.
    cFlak::PostRequest(0, 0);
    const float turn = first->GetTurn();
    for (int tick = 0; tick < 10; ++tick)
        first->Tick();
    EXPECT_EQ(Queue().size(), 1u);
    EXPECT_EQ(first->GetTurn(), turn);
    first->SetActive(true);
    second->SetActive(false);
    second->SetActive(true);
    first->SetActive(false);
    first->SetActive(true);
    EXPECT_EQ(m_Services.sounds, (std::vector<int>{41, 53, 41, 54, 41, 53}));
    // It never dies.
    first->Collide(AddStandIn(cObject::e_Explosion, vec3(), 0.0f));
    EXPECT_EQ(first->GetState(), cObject::e_Life);
}

TEST_F(FlakTest, PartsTurnAndTiltAndTheMuzzlesFollow)
{
    // Placed at 90 degrees, the body stays and the gun has turned there after its first ticks.
    cFlak* flak = MakeFlak(10, 20, "flak", 90.0f);
    EXPECT_EQ(flak->GetAngle(), 0.0f) << "the body is not rotated";
    EXPECT_NEAR(flak->GetTurn(), c_fHalfPi, 1e-4f);
    ExpectNear(flak->GetAimDirection(), vec3(0, 1, 0), "aim");

    // The parts follow the faders on the tick they move or arrive.
    auto settle = [flak](float turn, float elevation)
    {
        flak->SetTurn(turn - 0.001f, true);
        flak->SetElevation(elevation - 0.001f, true);
        flak->SetTurn(turn, false);
        flak->SetElevation(elevation, false);
        orv_test::cSeededRandom random(3);
        flak->Tick(); // arrives; the idle sweep that follows only starts its next move
    };
    const struct
    {
        float turn, elevation;
        vec3 first, second;
    } cases[] = {
        // Straight along x, the barrels' ends lie 0.25 either side, just inside the gun's front.
        {0.0f, 0.0f, vec3(11.8f, 20.25f, 2), vec3(11.8f, 19.75f, 2)},
        // A quarter turn about the base's vertical axis.
        {c_fHalfPi, 0.0f, vec3(9.75f, 21.8f, 2), vec3(10.25f, 21.8f, 2)},
        // Tilted up a quarter turn about the gun's own height: the front points up.
        {0.0f, c_fHalfPi, vec3(10, 20.25f, 3.8f), vec3(10, 19.75f, 3.8f)},
    };
    for (const auto& c : cases)
    {
        settle(c.turn, c.elevation);
        vec3 a, b;
        ASSERT_TRUE(flak->GetMuzzles(&a, &b));
        ExpectNear(a, c.first, "first barrel");
        ExpectNear(b, c.second, "second barrel");
        vec3 only;
        ASSERT_TRUE(flak->GetMuzzles(nullptr, &only));
        ExpectNear(only, c.second, "the second alone");
    }
    vec3 a, b;
    EXPECT_FALSE(flak->GetMuzzles(nullptr, nullptr));
    // Without a gun part there are no muzzles.
    EXPECT_FALSE(MakeFlak(0, 0, "wall")->GetMuzzles(&a, &b));
}

} // namespace
