// Bonus capsules: their direction rule, the fall, the wall bounce, the catch by the bat and the three
// ways a capsule is lost.
#include "objects/bonus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixtures/level_fixtures.h"
#include "fixtures/seeded_random.h"
#include "fixtures/test_assets.h"
#include "graphics/animation.h"
#include "graphics/image.h"
#include "graphics/texture.h"

namespace
{

using orv_test::cStandIn;

// The plain level counting the bonuses it is asked to apply.
class cCountingLevel : public cLevel
{
public:
    explicit cCountingLevel(int kind = 0) : cLevel("impact"), m_Kind(kind) {}
    int GetLevelKind() const override { return m_Kind; }
    bool OnBonus(int kind) override
    {
        bonuses.push_back(kind);
        return cLevel::OnBonus(kind);
    }
    std::vector<int> bonuses;

private:
    int m_Kind;
};

class BonusTest : public ::testing::Test, public orv_test::cCapturedLog
{
protected:
    void SetUp() override
    {
        orv_test::ResetRunCounters();
        m_Assets.AddMaterial("bonus");
        m_Assets.AddSphereBody("bonus", 1.0f);
        m_pLevel->SetState(e_lvlPlaying);
        m_Log.entries.clear();
    }
    void TearDown() override { orv_test::ResetRunCounters(); }

    // A living capsule at `pos`.
    cBonus* Drop(const vec3& pos, int kind = 5)
    {
        cBonus* bonus = new cBonus(m_pLevel.get(), kind);
        bonus->SetPos(pos);
        bonus->Tick();
        EXPECT_EQ(bonus->GetState(), cObject::e_Life);
        return bonus;
    }
    // Frames of the level at 60 per second, one tick every second frame.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (i % 2 == 0) m_pLevel->Tick();
            m_pLevel->Update(1.0f / 60.0f);
        }
    }

    orv_test::cFakeGameServices m_Services;
    orv_test::cTestAssetPack m_Assets{m_Log};
    std::unique_ptr<cCountingLevel> m_pLevel{new cCountingLevel};
};

TEST_F(BonusTest, DirectionKeepsASidewaysPart)
{
    struct
    {
        vec3 given;
        vec3 expected;
    } cases[] = {
        {vec3(0, 1, 0), vec3(0.28734788f, 0.95782629f, 0)},
        {vec3(-0.1f, -0.6f, 0), vec3(-0.4472136f, -0.8944272f, 0)},
        {vec3(-0.0f, -1, 0), vec3(0.28734788f, -0.95782629f, 0)},
        {vec3(0.29f, 0, 0), vec3(1, 0, 0)},
        {vec3(0.6f, -0.8f, 0), vec3(0.6f, -0.8f, 0)},
        {vec3(-3, 4, 0), vec3(-0.6f, 0.8f, 0)},
        {vec3(0, 0, 0), vec3(1, 0, 0)},
    };
    cBonus* bonus = new cBonus(m_pLevel.get(), 1);
    EXPECT_EQ(bonus->GetDirection(), vec3()) << "no direction until one is set";
    for (const auto& c : cases)
    {
        bonus->SetDirection(c.given);
        EXPECT_NEAR(bonus->GetDirection().x, c.expected.x, 1e-6f) << c.given.x << "," << c.given.y;
        EXPECT_NEAR(bonus->GetDirection().y, c.expected.y, 1e-6f) << c.given.x << "," << c.given.y;
        EXPECT_EQ(bonus->GetDirection().z, 0.0f);
    }
}

TEST_F(BonusTest, ConstructionFromTheSharedModel)
{
    orv_test::cSeededRandom random(4321);
    const uint32_t next = 4321u * 69069u + 1u;
    cBonus* bonus = new cBonus(m_pLevel.get(), 7);
    EXPECT_EQ(bonus->GetType(), cObject::e_Bonus);
    EXPECT_EQ(bonus->GetListKind(), cObject::e_ListMoving);
    EXPECT_EQ(bonus->GetKind(), 7);
    EXPECT_EQ(bonus->GetSpeed(), 15.0f);
    EXPECT_FLOAT_EQ(bonus->GetFallFactor(), 0.7f + 0.7f * static_cast<float>(next & 0x7FFFu) / 32768.0f);
    // Born on the first tick and alive in the same one: only then it has bounds.
    EXPECT_EQ(bonus->GetBoundCount(), 0);
    bonus->Tick();
    EXPECT_EQ(bonus->GetBoundCount(), 1);

    // Scrolling levels pull harder.
    cCountingLevel scroller(2);
    for (int i = 0; i < 50; ++i)
    {
        const float factor = cBonus(&scroller, 1).GetFallFactor();
        EXPECT_GE(factor, 1.05f);
        EXPECT_LT(factor, 2.1f);
    }
}

TEST_F(BonusTest, MissingSurfacesAreNamed)
{
    new cBonus(m_pLevel.get(), 3);
    EXPECT_TRUE(m_Log.entries.empty()) << "without the capsule model nothing is looked for: " << m_Log.All();
    m_Assets.AddMesh("bonus", {"border", "base_2"});
    new cBonus(m_pLevel.get(), 3);
    ASSERT_EQ(m_Log.entries.size(), 1u) << m_Log.All();
    EXPECT_EQ(m_Log.entries[0], "warning cBonus: Constructor: surface with name 'base' not found\n");
}

TEST_F(BonusTest, FallsFasterAndFaster)
{
    cBonus* bonus = Drop(vec3(0, 0, 0));
    float lastY = 0.0f;
    float lastStep = 0.0f;
    for (int frame = 0; frame < 30; ++frame)
    {
        bonus->Update(0.1f);
        bonus->CommitMove();
        const float step = lastY - bonus->GetPos().y;
        EXPECT_GT(step, lastStep) << frame;
        lastStep = step;
        lastY = bonus->GetPos().y;
    }
    EXPECT_EQ(bonus->GetPos().x, 0.0f) << "without a direction it falls straight down";
    EXPECT_NEAR(bonus->GetSpeed(), 10.0f * bonus->GetFallFactor() * 3.0f, 1e-3f);
}

TEST_F(BonusTest, GlancesOffTheWallDownwards)
{
    const unsigned wall = static_cast<unsigned>(m_pLevel->AddWall("-40,-40 -40,40 40,40 40,-40"));
    ASSERT_NE(wall, 0u);
    struct
    {
        vec3 start;
        vec3 direction;
    } cases[] = {
        {vec3(38.5f, 0, 0), vec3(0.6f, -0.8f, 0)},
        // Already leaving the wall it touches: only the turn downwards.
        {vec3(39.5f, 0, 0), vec3(-0.6f, -0.8f, 0)},
    };
    for (const auto& c : cases)
    {
        cBonus* bonus = Drop(c.start);
        bonus->SetDirection(c.direction);
        bonus->SetSpeed(20.0f);
        bonus->Move(c.direction * 1.5f);
        bonus->Collide(m_pLevel->GetObject(wall));
        EXPECT_NEAR(bonus->GetDirection().x, -0.3939193f, 1e-5f) << c.start.x;
        EXPECT_NEAR(bonus->GetDirection().y, -0.9191450f, 1e-5f) << c.start.x;
        EXPECT_EQ(bonus->GetSpeed(), 20.0f);
        EXPECT_LT(bonus->GetPos().x, 40.0f);
    }

    // In play: the level's pass finds the wall and the capsule comes away from it.
    cBonus* bonus = Drop(vec3(37, 10, 0));
    bonus->SetDirectionXYZ(1, 0, 0);
    bonus->SetSpeed(30.0f);
    Run(30);
    EXPECT_LT(bonus->GetDirection().x, 0.0f);
    EXPECT_LT(bonus->GetPos().x, 40.0f);
}

TEST_F(BonusTest, TheBatCatchesItOnce)
{
    cStandIn* bat = new cStandIn(m_pLevel.get(), cObject::e_Bat, 3.0f, cObject::e_ListStatic);
    bat->SetPos(vec3(0, -30, 0));
    cBonus* bonus = Drop(vec3(0, -24, 0), 11);
    const unsigned id = bonus->GetId();
    Run(60);
    EXPECT_EQ(m_pLevel->bonuses, std::vector<int>{11});
    EXPECT_FALSE(m_pLevel->IsObject(id));
    // The bat side answers for itself; the capsule was handed over once.
    EXPECT_EQ(bat->hits.size(), 1u);
}

TEST_F(BonusTest, BelowTheDeathLineItIsLost)
{
    cBonus* bonus = Drop(vec3(0, m_pLevel->GetDeathLine() - 0.5f, 0), 4);
    const unsigned id = bonus->GetId();
    bonus->Tick();
    EXPECT_EQ(bonus->GetState(), cObject::e_Death);
    EXPECT_EQ(bonus->GetBoundCount(), 0) << "a lost capsule cannot be caught any more";
    bonus->Tick();
    m_pLevel->FlushRemoved();
    EXPECT_FALSE(m_pLevel->IsObject(id));
    EXPECT_TRUE(m_pLevel->bonuses.empty());
    // Just above the line it lives on.
    cBonus* above = Drop(vec3(0, m_pLevel->GetDeathLine() + 0.5f, 0), 4);
    above->Tick();
    EXPECT_EQ(above->GetState(), cObject::e_Life);
}

TEST_F(BonusTest, OutsideTheOutlineItGoesAtTheNextCheck)
{
    m_pLevel->AddWall("-40,-40 -40,40 40,40 40,-40");
    cBonus* outside = Drop(vec3(100, 0, 0));
    cBonus* inside = Drop(vec3(0, 0, 0));
    int ticks = 0;
    while (outside->GetState() == cObject::e_Life && ticks < 400)
    {
        outside->Tick();
        inside->Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 151) << "0.033333335 added per tick reaches 5 at the 151st";
    EXPECT_EQ(inside->GetState(), cObject::e_Life);
    // Pushed outside right after a check it passed, it lives until the next check comes round.
    inside->SetPos(vec3(-100, 0, 0));
    ticks = 0;
    while (inside->GetState() == cObject::e_Life && ticks < 400)
    {
        inside->Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 151) << "the clock starts again after each check";
}

class BonusRenderTest : public orv_test::cRecordLevelTest
{
};

TEST_F(BonusRenderTest, BothSurfacesAndTheEffectOnlyWhileAlive)
{
    orv_test::cTestAssetPack assets(m_Log);
    assets.AddMesh("bonus", {"base", "border"});
    assets.AddMesh("bonus_", {"glow"});
    cBonus* bonus = new cBonus(Level(), 2);
    bonus->SetPos(vec3(1, 2, 3));
    auto draws = [this] { return Calls().Count("DrawIndexedPrimitive") + Calls().Count("DrawPrimitive"); };
    Clear();
    bonus->Update(0.0f);
    bonus->Render();
    bonus->RenderEffects();
    EXPECT_EQ(draws(), 0u) << "not alive yet";
    bonus->Tick();
    bonus->SetDepth(7.0f);
    bonus->Update(0.0f);
    bonus->Render();
    EXPECT_EQ(draws(), 2u);
    // The last surface drew at the spin, then the depth along z, then the placement.
    const mat4 world = Render().GetTransform(orv::cRender::e_World);
    EXPECT_NEAR(world.m[12], 1.0f, 1e-5f);
    EXPECT_NEAR(world.m[13], 2.0f, 1e-5f);
    EXPECT_NEAR(world.m[14], 10.0f, 1e-5f);
    bonus->RenderEffects();
    EXPECT_EQ(draws(), 3u);
}

// Capsules taken from the level's spares, after others lived their lives in them, against capsules made
// new: the same object in every respect a test can see.
class BonusSpareTest : public orv_test::cRecordLevelTest
{
protected:
    void SetUp() override
    {
        cRecordLevelTest::SetUp();
        ASSERT_NE(orv::g_pTextureManager, nullptr);
        // The kinds' pictures differ, so that a capsule drawn with another kind's material shows.
        for (const char* name : {"bonus_gun", "bonus_laser", "bonus_score", "bonus_reflection", "glow"})
            new orv::cTexture(name, orv::cImage(orv::cImage::e_RGBA, 4, 4, 1));
        m_Assets.AddMesh("bonus", {"base", "border"});
        m_Assets.AddMesh("bonus_", {"glow"});
        m_Assets.AddMaterial("bonus");
        m_Assets.AddMaterial("bonus_");
        m_Assets.AddSphereBody("bonus", 1.0f);
        Level()->SetState(e_lvlPlaying);
    }
    // What a capsule of `kind` made now shows over some ticks, from a generator seeded the same:
    // where it stands among the level's objects, its fields and states, its bounds and its draws.
    std::vector<std::string> Life(bool spare, int kind)
    {
        orv_test::cSeededRandom random(99);
        std::vector<std::string> seen;
        const size_t spares = Level()->m_SpareBonuses.size();
        const unsigned next = Level()->m_Objects.GetNextId();
        cBonus* bonus = spare ? cBonus::Make(Level(), kind) : new cBonus(Level(), kind);
        EXPECT_EQ(Level()->m_SpareBonuses.size(), spare ? spares - 1 : spares);
        EXPECT_EQ(bonus->GetId(), next) << "the next id, as a new object gets it";
        EXPECT_EQ(*std::prev(Level()->End()), bonus) << "registered last";
        EXPECT_TRUE(Level()->m_Moving.Contains(bonus->GetId()));
        bonus->SetPos(vec3(3.0f, 20.0f, 0.0f));
        bonus->SetDirection(vec3(0.5f, 1.0f, 0.0f));
        for (int tick = 0; tick < 6; ++tick)
        {
            const vec3 pos = bonus->GetPos(), direction = bonus->GetDirection();
            char line[256];
            std::snprintf(line, sizeof(line), "%u %u %d %d %d %.6f %.6f %.6f %.6f %.6f %.6f %.6f %d", bonus->GetType(),
                          static_cast<unsigned>(bonus->GetKind()), bonus->GetState(), bonus->GetListKind(),
                          bonus->GetBoundCount(), pos.x, pos.y, pos.z, direction.x, direction.y,
                          bonus->GetSpeed(), bonus->GetFallFactor(), bonus->GetBound(0)->GetType());
            seen.push_back(line);
            Clear();
            bonus->Update(1.0f / 30.0f);
            bonus->Render();
            bonus->RenderEffects();
            // What is drawn where with what; the states sent depend on what the device held before.
            for (const std::string& call : Calls().Calls())
                if (call.rfind("SetTexture(", 0) == 0 || call.rfind("SetTransform(", 0) == 0 ||
                    call.rfind("SetMaterial(", 0) == 0 || call.rfind("Draw", 0) == 0)
                    seen.push_back(call);
            bonus->Tick();
        }
        bonus->Remove();
        Level()->FlushRemoved();
        return seen;
    }

    orv_test::cTestAssetPack m_Assets{m_Log};
};

TEST_F(BonusSpareTest, ACapsuleFromTheSparesStartsAsANewOne)
{
    cBonus::PrepareSpares(Level(), 3);
    ASSERT_EQ(Level()->m_SpareBonuses.size(), 3u);
    // Capsules of other kinds live in the spares first, in every state: falling, caught by a spin,
    // dying, and retired again when the level removes them.
    for (int round = 0; round < 2; ++round)
    {
        std::vector<cBonus*> made;
        for (int kind : {7, 10, 5})
        {
            made.push_back(cBonus::Make(Level(), kind));
            made.back()->SetPos(vec3(static_cast<float>(kind), -5.0f, 2.0f));
            made.back()->SetDepth(4.0f);
        }
        ASSERT_TRUE(Level()->m_SpareBonuses.empty());
        for (int tick = 0; tick < 40; ++tick)
        {
            Level()->Tick();
            Level()->Update(1.0f / 30.0f);
        }
        made[0]->SetState(cObject::e_Death);
        for (cBonus* bonus : made)
            bonus->Remove();
        Level()->FlushRemoved();
        ASSERT_EQ(Level()->m_SpareBonuses.size(), 3u) << "back to the spares";
    }
    for (int kind : {5, 7, 10})
    {
        const std::vector<std::string> reused = Life(true, kind);
        const std::vector<std::string> fresh = Life(false, kind);
        EXPECT_EQ(reused, fresh) << "kind " << kind;
    }
}

TEST_F(BonusSpareTest, SparesRunOutAndOverflowWithoutLoss)
{
    // With no spare left a capsule is made new; one more than the spares can hold is deleted.
    cBonus::PrepareSpares(Level(), 1);
    cBonus* first = cBonus::Make(Level(), 5);
    cBonus* second = cBonus::Make(Level(), 7);
    EXPECT_NE(first, second);
    EXPECT_EQ(Level()->CountObjects(cObject::e_Bonus), 2);
    first->Remove();
    second->Remove();
    Level()->FlushRemoved();
    EXPECT_EQ(Level()->m_SpareBonuses.size(), 1u);
    EXPECT_EQ(Level()->CountObjects(cObject::e_Bonus), 0);
    cBonus* again = cBonus::Make(Level(), 10);
    EXPECT_EQ(again, first) << "the spare is the first capsule retired";
    EXPECT_TRUE(Level()->m_SpareBonuses.empty());
}

} // namespace
