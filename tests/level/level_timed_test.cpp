// The brick lightning's chain and strikes, the bombing from the outline and the meteor shower from
// the camera's plane, over stand-in bricks and a real bat.
#include <gtest/gtest.h>

#include "core/random.h"
#include "effects/beam_effects.h"
#include "fixtures/bonus_level.h"
#include "fixtures/seeded_random.h"
#include "graphics/camera.h"
#include "graphics/scene.h"

namespace
{

using orv_test::cBonusLevel;
using orv_test::cStandIn;

class LevelTimedTest : public orv_test::cBonusLevelTest
{
protected:
    unsigned Beams() const
    {
        const cLightningEffect* effect = m_pLevel->GetLightningEffect();
        unsigned n = 0;
        for (unsigned i = 0; i < effect->GetCapacity(); ++i)
            n += effect->IsUsed(i);
        return n;
    }
    std::vector<std::pair<int, int>> Plan() const
    {
        std::vector<std::pair<int, int>> out;
        for (const cLightningEntry& e : m_pLevel->m_Lightnings)
            out.push_back({e.m_Source, e.m_Target});
        return out;
    }
    int Id(const cObject* o) const { return static_cast<int>(o->GetId()); }
    int Strikes() const
    {
        int n = 0;
        for (int s : m_Services.sounds)
            n += s == 51;
        return n;
    }
};

// Bat at (0, -30). A column climbs from the brick nearest the bat; a brick beside that one in the
// bottom row, a brick out of reach and one reached only thanks to the mesh spheres.
TEST_F(LevelTimedTest, LightningClimbsAColumnStrikesAfterItsDelayAndHitsAfterTheBeam)
{
    const orv_test::cSeededRandom seed(12345);
    AddBat(0.0f);
    cStandIn* a = AddTarget(vec3(0, -20, 0), 1.5f);
    cStandIn* side = AddTarget(vec3(3, -20, 0), 1.5f);  // not 4 units above anything
    cStandIn* b = AddTarget(vec3(2, -14, 0), 1.5f);     // 6.3 from a
    cStandIn* far = AddTarget(vec3(30, -14, 0), 1.5f);  // out of reach
    cStandIn* d = AddTarget(vec3(2, -2, 0), 1.5f);      // 12 from b, 9 between the spheres
    (void)side, (void)far;
    EXPECT_TRUE(m_pLevel->OnBonus(31));
    EXPECT_EQ(Plan(), (std::vector<std::pair<int, int>>{
                          {m_pLevel->m_BatId, Id(a)}, {Id(a), Id(b)}, {Id(b), Id(d)}}));
    ASSERT_EQ(m_pLevel->m_Lightnings.size(), 3u);
    EXPECT_FLOAT_EQ(m_pLevel->m_Lightnings[0].m_Delay, 0.1f);
    EXPECT_FLOAT_EQ(m_pLevel->m_Lightnings[1].m_Delay, 0.1f);
    EXPECT_FLOAT_EQ(m_pLevel->m_Lightnings[2].m_Delay, 0.2f);
    EXPECT_TRUE(m_pLevel->IsLightningTarget(a));
    EXPECT_FALSE(m_pLevel->IsLightningTarget(far));
    m_pLevel->OnBonus(31);
    EXPECT_EQ(m_pLevel->m_Lightnings.size(), 3u) << "one lightning at a time";

    m_pLevel->UpdateLightning(0.09f);
    EXPECT_EQ(Beams(), 0u);
    m_pLevel->UpdateLightning(0.02f); // the first step strikes: two beams
    EXPECT_EQ(Beams(), 2u);
    EXPECT_EQ(Strikes(), 2);
    EXPECT_TRUE(m_pLevel->struck.empty()) << "the blow waits for the beam's 0.4 s";
    m_pLevel->UpdateLightning(0.1f);
    EXPECT_EQ(Beams(), 3u);
    m_pLevel->UpdateLightning(0.31f);
    EXPECT_EQ(m_pLevel->struck, (std::vector<unsigned>{a->GetId(), b->GetId()}));
    EXPECT_EQ(Beams(), 1u);
    m_pLevel->UpdateLightning(0.1f);
    EXPECT_EQ(m_pLevel->struck, (std::vector<unsigned>{a->GetId(), b->GetId(), d->GetId()}));
    EXPECT_EQ(Beams(), 0u);
    EXPECT_EQ(m_pLevel->m_Lightnings.size(), 3u) << "the last blows fall in an update that counts them";
    m_pLevel->UpdateLightning(0.1f);
    EXPECT_TRUE(m_pLevel->m_Lightnings.empty());
    EXPECT_EQ(Strikes(), 3);
}

TEST_F(LevelTimedTest, LightningBranchesToDistinctDrawnCandidatesDepthFirst)
{
    AddBat(0.0f);
    cStandIn* a = AddTarget(vec3(0, -20, 0));
    std::vector<int> above;
    for (int i = 0; i < 5; ++i)
        above.push_back(Id(AddTarget(vec3(-4.0f + 2.0f * static_cast<float>(i), -15, 0))));
    for (uint32_t s : {1u, 7u, 99u, 4242u})
    {
        SCOPED_TRACE(s);
        m_pLevel->ClearLightnings();
        // The draws the chain makes from the one sequence, in its order.
        uint32_t mirror = s;
        std::vector<int> expected;
        for (int draw = 0; draw < 3; ++draw)
        {
            mirror = mirror * 69069u + 1u;
            const int target = above[static_cast<size_t>((mirror & 0x7FFFu) % above.size())];
            if (std::find(expected.begin(), expected.end(), target) == expected.end()) expected.push_back(target);
        }
        const orv_test::cSeededRandom seed(s);
        m_pLevel->StartLightning();
        std::vector<std::pair<int, int>> plan{{m_pLevel->m_BatId, Id(a)}};
        for (int t : expected)
            plan.push_back({Id(a), t});
        EXPECT_EQ(Plan(), plan);
        EXPECT_EQ(g_RandomSeed, mirror) << "the upper bricks reach nothing further: no more draws";
    }
}

TEST_F(LevelTimedTest, LightningWithoutTargetsOrBatAndWithDestroyedBricks)
{
    AddTarget(vec3(0, -20, 0));
    EXPECT_TRUE(m_pLevel->OnBonus(31)) << "counted and captioned all the same";
    EXPECT_TRUE(m_pLevel->m_Lightnings.empty()) << "no bat";
    m_pLevel->targets.clear();
    AddBat();
    m_pLevel->OnBonus(31);
    EXPECT_TRUE(m_pLevel->m_Lightnings.empty()) << "no target brick";

    cStandIn* a = AddTarget(vec3(0, -20, 0));
    cStandIn* b = AddTarget(vec3(0, -14, 0));
    m_pLevel->OnBonus(31);
    ASSERT_EQ(m_pLevel->m_Lightnings.size(), 2u);
    // The source goes before its strike: that strike never starts. Then the first one's target goes
    // while its beam shows: the entry ends silently and the beam goes with it.
    m_pLevel->UpdateLightning(0.05f);
    a->Remove();
    m_pLevel->FlushRemoved();
    m_pLevel->UpdateLightning(0.06f);
    EXPECT_EQ(Strikes(), 0) << "the bat's strike at a brick gone and the one from it";
    EXPECT_EQ(Beams(), 0u);
    m_pLevel->UpdateLightning(0.5f);
    m_pLevel->UpdateLightning(0.5f);
    EXPECT_TRUE(m_pLevel->struck.empty());
    EXPECT_TRUE(m_pLevel->m_Lightnings.empty());
    (void)b;

    // A beam still showing when the level is cleared gives its quad back.
    cStandIn* c = AddTarget(vec3(0, -20, 0));
    (void)c;
    AddBat();
    m_pLevel->OnBonus(31);
    m_pLevel->UpdateLightning(0.2f);
    EXPECT_EQ(Beams(), 2u) << "from the bat and on to the brick above";
    m_pLevel->Clear();
    EXPECT_EQ(Beams(), 0u);
    EXPECT_TRUE(m_pLevel->m_Lightnings.empty());
}

TEST_F(LevelTimedTest, BombsFallFromTheOutlineAboveTheBatLineWhileTheBombingRuns)
{
    const orv_test::cSeededRandom seed(77);
    const cBalance& b = m_Services.balance[m_Services.difficulty];
    m_pLevel->OnBonus(24);
    m_pLevel->UpdateBombing(0.01f);
    EXPECT_TRUE(m_pLevel->bombs.empty()) << "no outline: the ray meets nothing";

    ASSERT_NE(m_pLevel->AddWall("-40,-40 -40,40 40,40 40,-40"), 0);
    m_pLevel->m_BatMinX = -20.0f;
    m_pLevel->m_BatMaxX = 20.0f;
    m_pLevel->UpdateBombing(b.fTimeBombingDelta * 0.5f);
    EXPECT_TRUE(m_pLevel->bombs.empty()) << "the clock restarted at the last try";
    m_pLevel->UpdateBombing(b.fTimeBombingDelta * 0.6f);
    ASSERT_EQ(m_pLevel->bombs.size(), 1u);
    const vec3 bomb = m_pLevel->bombs[0];
    EXPECT_GE(bomb.x, -20.0f);
    EXPECT_LT(bomb.x, 20.0f);
    EXPECT_FLOAT_EQ(bomb.y, 40.0f);
    EXPECT_EQ(bomb.z, 0.0f);

    // The bombing ends with its timer: no more bombs.
    m_pLevel->UpdateBombing(m_pLevel->m_TimeBombing);
    EXPECT_EQ(m_pLevel->m_TimeBombing, 0.0f);
    m_pLevel->UpdateBombing(b.fTimeBombingDelta * 2.0f);
    EXPECT_EQ(m_pLevel->bombs.size(), 1u);
}

TEST_F(LevelTimedTest, AnOutlineOpenAboveTheBatDropsNothingThere)
{
    ASSERT_NE(m_pLevel->AddWall("-40,-40 -40,40 0,40"), 0);
    m_pLevel->m_BatMinX = 10.0f;
    m_pLevel->m_BatMaxX = 30.0f;
    m_pLevel->OnBonus(24);
    // Every try draws its x within the bat's range, under the open part.
    for (int i = 0; i < 5; ++i)
        m_pLevel->UpdateBombing(m_Services.balance[m_Services.difficulty].fTimeBombingDelta * 1.01f);
    EXPECT_GT(m_pLevel->m_TimeBombing, 0.0f);
    EXPECT_TRUE(m_pLevel->bombs.empty());
}

class LevelMeteorTest : public LevelTimedTest
{
protected:
    void SetUp() override
    {
        LevelTimedTest::SetUp();
        m_bOwnScenes = GetScenes() == nullptr;
        if (m_bOwnScenes) CreateSceneManager();
        m_pLevel->m_SceneIndex = 0;
        cCamera* camera = m_pLevel->GetCurrentCamera();
        ASSERT_NE(camera, nullptr);
        m_Saved = *camera;
        camera->LookAt(vec3(5, -60, 80), vec3(0, 0, 0), vec3(0, 0, 1));
        ASSERT_NE(m_pLevel->AddWall("-40,-40 -40,40 40,40 40,-40"), 0);
    }
    void TearDown() override
    {
        if (cCamera* camera = m_pLevel->GetCurrentCamera()) *camera = m_Saved;
        LevelTimedTest::TearDown();
        if (m_bOwnScenes) DestroySceneManager();
    }
    // One launch try: the clock just past its period.
    void Launch()
    {
        const cBalance& b = m_Services.balance[m_Services.difficulty];
        m_pLevel->m_MeteorClock = b.fTimeMeteorDelta;
        m_pLevel->UpdateMeteors(b.fTimeMeteorDelta * 0.01f);
    }
    // The meteor starts in the camera's plane and flies along its view onto `target`.
    void ExpectAimedAt(const cBonusLevel::cLaunch& launch, const vec3& target)
    {
        const cCamera& camera = *m_pLevel->GetCurrentCamera();
        EXPECT_EQ(launch.velocity, camera.m_vDirection);
        EXPECT_NEAR(Dot(launch.pos - camera.m_vPosition, camera.m_vDirection), 0.0f, 1e-3f);
        const vec3 miss = Cross(target - launch.pos, camera.m_vDirection);
        EXPECT_NEAR(Dot(miss, miss), 0.0f, 1e-3f);
    }

    bool m_bOwnScenes = false;
    cCamera m_Saved;
};

TEST_F(LevelMeteorTest, FewBricksAimAtTheOutlinesBoxManyAtMidpointsOfTwo)
{
    const orv_test::cSeededRandom seed(2024);
    m_pLevel->OnBonus(32);
    Launch();
    ASSERT_EQ(m_pLevel->meteors.size(), 1u);
    // Back from the camera plane along the view to z = 0: a point in the outline's box.
    const cCamera& camera = *m_pLevel->GetCurrentCamera();
    const vec3 start = m_pLevel->meteors[0].pos;
    const float t = -start.z / camera.m_vDirection.z;
    const vec3 aim = start + camera.m_vDirection * t;
    EXPECT_GE(aim.x, -40.0f);
    EXPECT_LE(aim.x, 40.0f);
    EXPECT_GE(aim.y, -40.0f);
    EXPECT_LE(aim.y, 40.0f);
    ExpectAimedAt(m_pLevel->meteors[0], aim);

    // Ten candidates, beside a dying brick, a flak, a gate and a brick in no list, which never count.
    std::vector<cStandIn*> bricks;
    for (int i = 0; i < 10; ++i)
        bricks.push_back(AddStandIn(cObject::e_Brick, vec3(static_cast<float>(i * 4), 10, 0)));
    AddStandIn(cObject::e_Flak, vec3(100, 0, 0));
    AddStandIn(cObject::e_Gate, vec3(100, 0, 0));
    AddStandIn(cObject::e_Brick, vec3(100, 0, 0), cObject::e_ListNone);
    cStandIn* dying = AddStandIn(cObject::e_ExplBrick, vec3(100, 0, 0));
    dying->SetState(cObject::e_Death);
    uint32_t mirror = g_RandomSeed;
    auto draw = [&mirror] { return (mirror = mirror * 69069u + 1u) & 0x7FFFu; };
    const vec3 expected = (bricks[draw() % 10]->GetPos() + bricks[draw() % 10]->GetPos()) * 0.5f;
    Launch();
    ASSERT_EQ(m_pLevel->meteors.size(), 2u);
    ExpectAimedAt(m_pLevel->meteors[1], expected);
}

TEST_F(LevelMeteorTest, NoMeteorWithoutAnOutlineOrWhenTheViewRunsAlongTheCameraPlane)
{
    m_pLevel->OnBonus(32);
    // A camera whose right and up vectors span its view direction: no plane to start from.
    cCamera* camera = m_pLevel->GetCurrentCamera();
    camera->m_vRight = vec3(1, 0, 0);
    camera->m_vUp = vec3(0, 0, 1);
    camera->m_vDirection = vec3(0, 0, -1);
    Launch();
    EXPECT_TRUE(m_pLevel->meteors.empty());
    m_pLevel->m_TimeMeteor = 0.0f;
    EXPECT_EQ(m_pLevel->m_TimeMeteor, 0.0f);

    cBonusLevel bare; // no outline
    bare.OnBonus(32);
    bare.UpdateMeteors(1.0f);
    EXPECT_TRUE(bare.meteors.empty());
}

} // namespace
