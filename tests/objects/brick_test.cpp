// Bricks: the parameter line both ways, damage stages and death with its break, bonus, score and
// sounds, the blink and the jump, and the resources a brick takes by name.
#include "objects/brick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/particle_holder.h"
#include "fixtures/level_fixtures.h"
#include "fixtures/seeded_random.h"
#include "fixtures/test_assets.h"
#include "graphics/animation.h"
#include "graphics/mesh_manager.h"
#include "objects/ball.h"
#include "objects/bonus.h"
#include "objects/group.h"
#include "objects/mesh_break.h"

namespace
{

using orv_test::cEmptyLevelTest;
using orv_test::cStandIn;

// A level that says it scrolls.
class cScrollingLevel : public cLevel
{
public:
    cScrollingLevel() : cLevel("scroller") {}
    // A brick that dies in a level of kind 2 has its hit direction turned to (0, -1, 0), which
    // TheBonusLeavesAlongTheHitDirection checks.
    int GetLevelKind() const override { return 2; }
};

// Gives the tests an empty level and a known set of resources: four mesh stages, three skin
// stages, one mesh that exists only as an effect, and boxes for the bounds. The counts differ on
// purpose, because the expected strengths and materials below follow from them.
class BrickTest : public cEmptyLevelTest
{
protected:
    void SetUp() override
    {
        cEmptyLevelTest::SetUp();
        // The turn of the death sounds is static and shared by all bricks. Without the reset, a
        // test that expects sound 2 first would depend on the tests run before it.
        cBrick::ResetDeathSoundForTests();
        // Stage 0 carries the plain name and stage n the suffix _n. Four stages give a default
        // strength of 3, one hit point for each step from stage 0 to stage 3.
        for (const char* name : {"brick", "brick_1", "brick_2", "brick_3"})
            m_Stages.push_back(m_Assets.AddMesh(name, {"a"}));
        // The gem has no mesh without the suffix, so a brick based on it gets an effect mesh and
        // no stages.
        m_Assets.AddMesh("gem_e", {"a"});
        m_Assets.AddMesh("break00", {"a", "b"});
        for (const char* name : {"stone", "stone_1", "stone_2"})
            m_Skins.push_back(m_Assets.AddMaterial(name));
        m_Assets.AddBoxBody("brick", vec3(4, 2, 2));
        m_Assets.AddBoxBody("gem", vec3(2, 2, 2));
        // This comes after the meshes, materials and bodies are added. A test that adds more of
        // them later has to call it again, as the effect material test does.
        m_Assets.FillBrickResources(m_Services.bricks);
        m_Log.entries.clear();
    }
    void TearDown() override { cBrick::ResetDeathSoundForTests(); }

    // A brick of the four-stage mesh and the three-stage skin at (x, 0).
    cBrick* MakeBrick(float x = 0.0f, int bonus = 0, cLevel* level = nullptr)
    {
        // Passing the level to the constructor is enough to put the brick in it, so its ticks and
        // updates reach the brick and the tests delete nothing.
        cBrick* brick = new cBrick(level ? level : m_pLevel);
        // EXPECT is used since a fatal ASSERT cannot stand in a function that returns a value. A
        // bonus of 7 at x = 3 gives "3.000000,0,0,brick,stone,16777215,7,3,0".
        EXPECT_TRUE(brick->SetParams(std::to_string(x) + ",0,0,brick,stone,16777215," +
                                     std::to_string(bonus) + ",3,0"));
        return brick;
    }
    static size_t SparkBursts() { return g_pParticles->m_pSystem->GetSpark().GetEmitterCount(); }
    // Counts the particles with time left. The pool is walked to its full capacity, as free slots
    // may lie between live ones.
    static size_t LiveSparks()
    {
        const cSparkPool& pool = g_pParticles->m_pSystem->GetSpark();
        size_t live = 0;
        for (unsigned i = 0; i < pool.GetCapacity(); ++i)
            live += pool.GetParticle(i).fTimeLeft > 0.0f;
        return live;
    }

    orv_test::cTestAssetPack m_Assets{m_Log};
    std::vector<cMesh*> m_Stages;
    std::vector<cMaterial*> m_Skins;
};

// Reads a line, writes it back and reads that result into a second brick. The written form must
// come out unchanged the second time, otherwise saving a level again would alter it.
TEST_F(BrickTest, ParameterLineRoundTrip)
{
    struct
    {
        const char* line;
        const char* written; // what the brick writes back
        // Compared exactly, so the values are ones that a float holds without rounding.
        float strength;
    } cases[] = {
        {"10,20,0,brick,stone,16711680,5,3,0", "10.000,20.000,0.000,brick,stone,16711680,5,3.000,0", 3.0f},
        {"-5.5,7.25,-45,brick,stone,65280,0,2,0", "-5.500,7.250,-45.000,brick,stone,65280,0,2.000,0", 2.0f},
        {"0,0,135,brick,stone,255,36,1.5,0", "0.000,0.000,135.000,brick,stone,255,36,1.500,0", 1.5f},
        {"0,0,-170,brick,stone,0,0,0,0", "0.000,0.000,-170.000,brick,stone,0,0,0.000,0", 0.0f},
        // Alpha is dropped; the word reads the same whether written unsigned or as its signed value.
        {"1,1,0,brick,stone,4278190080,0,3,0", "1.000,1.000,0.000,brick,stone,0,0,3.000,0", 3.0f},
        {"1,1,0,brick,stone,-16777216,0,3,0", "1.000,1.000,0.000,brick,stone,0,0,3.000,0", 3.0f},
        {"1,1,0,brick,stone,4294967295,0,3,0", "1.000,1.000,0.000,brick,stone,16777215,0,3.000,0", 3.0f},
        // A kind code and extra fields are not the plain brick's to keep.
        {"2,3,0,brick,stone,0,0,3,7,{4}", "2.000,3.000,0.000,brick,stone,0,0,3.000,0", 3.0f},
        // A billion is a strength like any other; forty digits are no number: the stages' strength stays.
        {"0,0,0,brick,stone,0,0,1000000000,0", "0.000,0.000,0.000,brick,stone,0,0,1000000000.000,0", 1e9f},
        {"0,0,0,brick,stone,0,0,1234567890123456789012345678901234567890,0",
         "0.000,0.000,0.000,brick,stone,0,0,3.000,0", 3.0f},
    };
    for (const auto& c : cases)
    {
        cBrick* brick = new cBrick(m_pLevel);
        ASSERT_TRUE(brick->SetParams(c.line)) << c.line;
        EXPECT_EQ(brick->GetStrength(), c.strength) << c.line;
        EXPECT_EQ(brick->GetParams(), c.written) << c.line;
        // The second brick starts from the normalised text, and its mesh, material and colour are
        // compared as well, since the text alone would not show a failed lookup.
        cBrick* again = new cBrick(m_pLevel);
        ASSERT_TRUE(again->SetParams(brick->GetParams())) << c.line;
        EXPECT_EQ(again->GetParams(), c.written) << "read back: " << c.line;
        EXPECT_EQ(again->GetMesh(), brick->GetMesh()) << c.line;
        EXPECT_EQ(again->GetMaterial(), brick->GetMaterial()) << c.line;
        EXPECT_EQ(again->GetColour(), brick->GetColour()) << c.line;
    }
    // Only the forty digits were refused, with a word.
    ASSERT_EQ(m_Log.entries.size(), 1u);
    // One entry for two readings: the first brick kept strength 3 and wrote 3.000, so the second
    // brick had nothing to refuse.
    EXPECT_NE(m_Log.entries[0].find("SetStrength"), std::string::npos) << m_Log.entries[0];
}

// Nine filled fields are needed. The first line has eight, the second has nine places but leaves
// the angle empty, and the last two hold nothing.
TEST_F(BrickTest, LinesTooShortChangeNothing)
{
    for (const char* line : {"1,2,3,brick,stone,0,0,3", "1,2,,brick,stone,0,0,3,0", "", ",,,,,,,,,"})
    {
        cBrick* brick = new cBrick(m_pLevel);
        EXPECT_FALSE(brick->SetParams(line)) << line;
        // The position comes first in the line, yet it is still at the origin: the fields are
        // counted before any of them is applied.
        EXPECT_EQ(brick->GetPos(), vec3()) << line;
        EXPECT_EQ(brick->GetStrength(), 0.0f) << line;
        EXPECT_EQ(brick->GetMesh(), GetMeshes()->Default()) << line;
        // AddBrick answers a refused line with 0, so callers can take 0 as "no brick".
        EXPECT_EQ(m_pLevel->AddBrick(line), 0) << line;
    }
    // A brick whose meshes were never found writes an empty field 3, which reads as a short line.
    cBrick* lost = new cBrick(m_pLevel);
    lost->SetParams("0,0,0,nothing,stone,0,0,0,0");
    EXPECT_EQ(lost->GetParams(), "0.000,0.000,0.000,,stone,0,0,0.000,0");
    EXPECT_EQ(m_pLevel->AddBrick(lost->GetParams()), 0);
}

TEST_F(BrickTest, AddBrickMakesPlainBricksAndHandsThemTheLine)
{
    const int id = m_pLevel->AddBrick("4,5,90,brick,stone,16711680,3,2,0");
    ASSERT_NE(id, 0);
    cObject* object = m_pLevel->GetObject(static_cast<unsigned>(id));
    ASSERT_EQ(object->GetType(), cObject::e_Brick);
    // The list matters for more than order: a brick taken out of its list cannot die, see
    // ABrickInNoListCannotDie.
    EXPECT_EQ(object->GetListKind(), cObject::e_ListStatic);
    EXPECT_EQ(object->GetParams(), "4.000,5.000,90.000,brick,stone,16711680,3,2.000,0");
    // A kind code that names no kind, or no number at all, makes a plain brick too.
    for (const char* line : {"0,0,0,brick,stone,0,0,1,99", "0,0,0,brick,stone,0,0,1,x"})
        EXPECT_EQ(m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->AddBrick(line)))->GetType(),
                  cObject::e_Brick)
            << line;
    // An unknown base still makes the brick: it just has nothing to show.
    EXPECT_NE(m_pLevel->AddBrick("0,0,0,nothing,nowhere,0,0,1,0"), 0);
}

// The strike is the damage taken so far. It is held between 0 and the strength, and its whole part
// picks the stage, so 2.9 still shows stage 2 while 7 is cut to 3 and shows stage 3.
TEST_F(BrickTest, StagesFollowTheStrike)
{
    cBrick* brick = MakeBrick();
    EXPECT_EQ(brick->GetStrength(), 3.0f);
    struct
    {
        float strike;
        float held;
        int stage;
        int skin; // the skin has three stages: none for stage 3, which then is not drawn
    } cases[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2.9f, 2.9f, 2, 2}, {3, 3, 3, -1}, {7, 3, 3, -1}, {-2, 0, 0, 0}};
    for (const auto& c : cases)
    {
        brick->SetStrike(c.strike);
        EXPECT_EQ(brick->GetStrike(), c.held) << c.strike;
        EXPECT_EQ(brick->GetMesh(), m_Stages[c.stage]) << c.strike;
        EXPECT_EQ(brick->GetMaterial(), c.skin < 0 ? GetMaterials()->Default() : m_Skins[c.skin]) << c.strike;
    }
    brick->SetStrike(2);
    // 2 - 5 would be -3, which is held at 0.
    brick->Repair(5);
    EXPECT_EQ(brick->GetStrike(), 0.0f) << "repairing more than the strike gives 0";

    // A lower strength cuts the lists: stage 2 is gone for good, even when the strength comes back.
    brick->SetStrength(1);
    // With strength 1 the lists keep two entries, stages 0 and 1.
    brick->SetStrike(1);
    EXPECT_EQ(brick->GetMesh(), m_Stages[1]);
    brick->SetStrength(3);
    // Growing the strength back to 3 fills stages 2 and 3 with copies of stage 1, for the mesh and
    // the skin alike. Getting the lost stages back takes another SetBase or SetSkin.
    brick->SetStrike(3);
    EXPECT_EQ(brick->GetMesh(), m_Stages[1]) << "new stages repeat the last one";
    EXPECT_EQ(brick->GetMaterial(), m_Skins[1]);
    // Refused strengths.
    brick->SetStrength(-1);
    EXPECT_EQ(brick->GetStrength(), 3.0f);
    // NAN compares false with everything, so a plain test for less than zero would let it through.
    brick->SetStrength(NAN);
    EXPECT_EQ(brick->GetStrength(), 3.0f);
}

TEST_F(BrickTest, StageAnimationsFollowTheStageMesh)
{
    // The shared name ties the animation set to the mesh of stage 1. Stages 0 and 2 have no set of
    // their own name.
    cAnimations* set = new cAnimations("brick_1", false);
    set->Create("base", 4);
    cBrick* brick = MakeBrick();
    // Stage 0 falls back to the default set, recognised here by its name.
    EXPECT_EQ(brick->GetStageAnimations().m_strName, GetAnimations()->Default()->m_strName);
    brick->SetStrike(1);
    EXPECT_EQ(brick->GetStageAnimations().m_strName, "brick_1");
    // Nothing in the test starts the animation; reaching the stage does.
    EXPECT_TRUE(brick->GetStageAnimations().IsPlaying("base"));
    brick->SetStrike(2);
    EXPECT_NE(brick->GetStageAnimations().m_strName, "brick_1");
}

TEST_F(BrickTest, HitsUntilDeathWithSparksSoundsAndScore)
{
    // A fixed seed makes the size of each spark burst predictable.
    orv_test::cSeededRandom random(99);
    cBrick* brick = MakeBrick(6.0f);
    brick->Tick();
    EXPECT_EQ(brick->GetState(), cObject::e_Life);
    // The particle system is global and may already hold emitters, so the bursts are counted from
    // here.
    const size_t bursts = SparkBursts();
    for (int hit = 1; hit <= 2; ++hit)
    {
        // Works out the random number that Hit will draw, before Hit moves the seed on. Its low 15
        // bits modulo 11, plus 10, give 10 to 20 sparks a second: a remainder of 4 means an
        // interval of 1/14. An extra draw placed earlier in Hit would break this check.
        const uint32_t next = g_RandomSeed * 69069u + 1u;
        brick->Hit(1.0f);
        EXPECT_EQ(brick->GetState(), cObject::e_Life) << hit;
        EXPECT_EQ(brick->GetMesh(), m_Stages[hit]) << hit;
        ASSERT_EQ(SparkBursts(), bursts + hit) << hit;
        // Two bursts before and a first hit now make the newest emitter number 2, counted from
        // zero.
        const cEmitter* sparks = g_pParticles->m_pSystem->GetSpark().GetEmitter(bursts + hit - 1);
        EXPECT_FLOAT_EQ(sparks->m_fInterval, 1.0f / (10 + (next & 0x7FFFu) % 11)) << hit;
        EXPECT_EQ(sparks->m_fSizeMin, 0.25f);
        EXPECT_EQ(sparks->m_fSizeMax, 0.3f);
        EXPECT_EQ(sparks->m_vPos, vec3(6, 0, 0));
    }
    EXPECT_TRUE(m_Services.sounds.empty()) << "Hit itself plays nothing; the collision does";
    const int score = m_Services.score;
    // The third point brings the strike to the full strength of 3. Score, sound, fragments and the
    // loss of the bounds all follow inside this call, before another tick.
    brick->Hit(1.0f);
    EXPECT_EQ(brick->GetState(), cObject::e_Death);
    EXPECT_EQ(SparkBursts(), bursts + 2) << "no sparks at death";
    EXPECT_EQ(m_Services.score, score + gb().nScoreBrick);
    EXPECT_EQ(m_Services.sounds, std::vector<int>{2});
    EXPECT_EQ(brick->GetBoundCount(), 0);
    // The brick stays in the level until its next tick. Refusing collisions meanwhile keeps it
    // from being hit again.
    EXPECT_FALSE(brick->CanCollide(m_pLevel->GetNullObject()));

    cObject* fragments = m_pLevel->FindFirst(cObject::e_MeshBreak);
    ASSERT_EQ(fragments->GetType(), cObject::e_MeshBreak);
    EXPECT_EQ(fragments->GetPos(), vec3(6, 0, -0.5f));
    EXPECT_EQ(static_cast<cMeshBreak*>(fragments)->GetBreak().GetPartCount(), 2u) << "the mesh break00";
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Bonus), 0) << "no bonus held";

    // The id is taken while the brick still exists, because the pointer must not be used after
    // FlushRemoved.
    const unsigned id = brick->GetId();
    // The tick asks for the removal and FlushRemoved carries it out.
    brick->Tick();
    m_pLevel->FlushRemoved();
    EXPECT_FALSE(m_pLevel->IsObject(id));
    EXPECT_EQ(m_Services.statistics.m_BricksDestroyed, 1);
}

// Five sounds, 2 to 6, go round. Twelve deaths make two full rounds and then play 2 and 3, which
// leaves 4 as the next.
TEST_F(BrickTest, DeathSoundsTakeTurnsAcrossBricks)
{
    std::vector<int> expected = {2, 3, 4, 5, 6, 2, 3, 4, 5, 6, 2, 3};
    cStandIn* blast = AddStandIn(cObject::e_Explosion, vec3(), 0.0f);
    for (size_t i = 0; i < expected.size(); ++i)
        MakeBrick()->Collide(blast);
    EXPECT_EQ(m_Services.sounds, expected);
    EXPECT_EQ(cBrick::GetNextDeathSound(), 4);
}

TEST_F(BrickTest, WhatOtherObjectsDo)
{
    // Explosions and shells destroy whatever the strength; other kinds only make the brick ring.
    for (unsigned type : {unsigned(cObject::e_Explosion), unsigned(cObject::e_Shell)})
    {
        cBrick* brick = MakeBrick();
        // Strength 0 withstands ordinary balls, as StrengthZeroAgainstNormalAndDefenceBalls shows,
        // so these deaths do not come from counting damage.
        brick->SetStrength(0);
        brick->Collide(AddStandIn(type, vec3(), 0.0f));
        EXPECT_EQ(brick->GetState(), cObject::e_Death) << type;
    }
    // Drops the two death sounds, leaving the three rings to be counted.
    m_Services.sounds.clear();
    for (unsigned type : {unsigned(cObject::e_Bomb), unsigned(cObject::e_Bat), unsigned(cObject::e_Wall)})
    {
        cBrick* brick = MakeBrick();
        brick->Collide(AddStandIn(type, vec3(), 0.0f));
        EXPECT_EQ(brick->GetStrike(), 0.0f) << type;
        // These bricks have had no tick and need not have reached e_Life, so the test asks that
        // they are not dying.
        EXPECT_NE(brick->GetState(), cObject::e_Death) << type;
    }
    EXPECT_EQ(m_Services.sounds, (std::vector<int>{7, 7, 7}));
    // Robots pass through; nothing touches a dying brick.
    cBrick* brick = MakeBrick();
    EXPECT_FALSE(brick->CanCollide(AddStandIn(cObject::e_Guard, vec3(), 0.0f)));
    EXPECT_TRUE(brick->CanCollide(AddStandIn(cObject::e_Ball, vec3(), 0.0f)));
    // Setting the state directly skips the score and the fragments, so any sound after this could
    // come only from Collide.
    brick->SetState(cObject::e_Death);
    m_Services.sounds.clear();
    brick->Collide(AddStandIn(cObject::e_Explosion, vec3(), 0.0f));
    EXPECT_TRUE(m_Services.sounds.empty());
}

TEST_F(BrickTest, ABrickInNoListCannotDie)
{
    // The brick holds a bonus so that a death would show itself in the count below.
    cBrick* brick = MakeBrick(0.0f, 5);
    brick->Tick();
    brick->SetListKind(cObject::e_ListNone);
    brick->Collide(AddStandIn(cObject::e_Explosion, vec3(), 0.0f));
    brick->Hit(10.0f);
    EXPECT_EQ(brick->GetState(), cObject::e_Life);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_MeshBreak), 0);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Bonus), 0);
    EXPECT_EQ(m_Services.score, 0);
    // Back in a list it dies at once.
    brick->SetListKind(cObject::e_ListStatic);
    // One point would not kill an unharmed brick of strength 3. The earlier blows were therefore
    // kept in the strike, and only the death was held back.
    brick->Hit(1.0f);
    EXPECT_EQ(brick->GetState(), cObject::e_Death);
}

TEST_F(BrickTest, TheBonusLeavesAlongTheHitDirection)
{
    cBrick* brick = MakeBrick(3.0f, 7);
    // Three points at once use up the whole strength.
    brick->Hit(3.0f);
    cObject* found = m_pLevel->FindFirst(cObject::e_Bonus);
    ASSERT_EQ(found->GetType(), cObject::e_Bonus);
    const cBonus* bonus = static_cast<const cBonus*>(found);
    EXPECT_EQ(bonus->GetKind(), 7);
    EXPECT_EQ(bonus->GetPos(), vec3(3, 0, 0));
    // The default hit direction is straight up; the capsule keeps its least sideways part.
    EXPECT_NEAR(bonus->GetDirection().x, 0.28734788f, 1e-6f);
    // Straight up with a sideways part of 0.3 has the length sqrt(1.09), about 1.0440. Divided by
    // it, x becomes 0.2873 and y 0.9578.
    EXPECT_NEAR(bonus->GetDirection().y, 0.95782629f, 1e-6f);
    // The sideways part goes to the capsule alone; the brick keeps its own direction.
    EXPECT_EQ(brick->GetHitDirection(), vec3(0, 1, 0));

    // In a scrolling level the capsule is thrown downwards whatever hit the brick.
    cScrollingLevel scroller;
    cBrick* scrolled = MakeBrick(0.0f, 9, &scroller);
    scrolled->Hit(3.0f);
    const cBonus* thrown = static_cast<const cBonus*>(scroller.FindFirst(cObject::e_Bonus));
    ASSERT_EQ(thrown->GetType(), cObject::e_Bonus);
    // The same sideways part of 0.3 as above, now with y pointing down.
    const vec3 expected = vec3(0.3f, -1.0f, 0).Normalize();
    EXPECT_NEAR(thrown->GetDirection().x, expected.x, 1e-6f);
    EXPECT_NEAR(thrown->GetDirection().y, expected.y, 1e-6f);
    EXPECT_EQ(scrolled->GetHitDirection(), vec3(0, -1, 0)) << "the stored direction changed too";
}

TEST_F(BrickTest, AnEffectMeshAloneGivesAHugeStrengthThatStillBreaks)
{
    cBrick* gem = new cBrick(m_pLevel);
    gem->SetBase("gem", "gem");
    // This equals zero stages minus one in 32-bit unsigned arithmetic, just as four stages give 3.
    // As a float it is rounded to 4294967296, one past the largest 32-bit number, so a strike this
    // high must be limited before it becomes a stage index.
    EXPECT_EQ(gem->GetStrength(), 4294967295.0f);
    EXPECT_EQ(gem->GetMesh(), GetMeshes()->Default());
    EXPECT_NE(gem->GetEffectMesh(), nullptr);
    // What a defence ball deals: the whole strength. The stage lookup must not overflow.
    gem->Hit(gem->GetStrength() - gem->GetStrike());
    EXPECT_EQ(gem->GetStrike(), 4294967295.0f);
    EXPECT_EQ(gem->GetMesh(), GetMeshes()->Default());
    EXPECT_EQ(gem->GetState(), cObject::e_Death);

    // A huge strength keeps no list of its stages.
    cBrick* brick = MakeBrick();
    // Raising the strength to 3 earlier repeats the last stage in the list; doing that here would
    // need a billion entries. The lookup uses the last real stage, 3, for whatever lies beyond it.
    brick->SetStrength(1e9f);
    brick->SetStrike(5e8f);
    EXPECT_EQ(brick->GetMesh(), m_Stages[3]);
    // Close to the largest float and far beyond any 64-bit integer, so the comparison with the
    // stage count has to be made in floating point.
    brick->SetStrength(3e38f);
    brick->SetStrike(3e38f);
    EXPECT_EQ(brick->GetMesh(), m_Stages[3]);
}

TEST_F(BrickTest, ResourcesByName)
{
    cBrick* brick = MakeBrick();
    EXPECT_EQ(brick->GetBody().GetBoundCount(), 1u);
    EXPECT_EQ(brick->GetBoundCount(), 1);
    m_Log.entries.clear();

    // Unknown names warn and change nothing.
    brick->SetBase("nothing", "brick");
    brick->SetSkin("nowhere");
    ASSERT_EQ(m_Log.entries.size(), 2u);
    EXPECT_EQ(m_Log.entries[0], "warning cBrick: SetBase: meshes by name nothing not found\n");
    EXPECT_EQ(m_Log.entries[1], "warning cBrick: SetSkin: materials by name nowhere not found\n");
    EXPECT_EQ(brick->GetStrength(), 3.0f);
    EXPECT_EQ(brick->GetMesh(), m_Stages[0]);
    EXPECT_EQ(brick->GetMaterial(), m_Skins[0]);

    // Without a body of that name the brick has no bounds and no strength.
    brick->SetBase("brick", "no_body");
    EXPECT_EQ(brick->GetBoundCount(), 0);
    EXPECT_EQ(brick->GetStrength(), 0.0f);
    EXPECT_EQ(brick->GetMesh(), m_Stages[0]);
}

TEST_F(BrickTest, EffectMaterialsAndTheirFrames)
{
    cTextureInfo* atlas = new cTextureInfo("glow", false);
    // A grid of 2 by 2 gives the four frames expected below, shown at 30 per second.
    atlas->AddNode("all", rectf(0, 0, 1, 1), 2, 2, 30.0f);
    cMaterial* glow = m_Assets.AddMaterial("shine_e");
    glow->m_pTextureInfo = atlas;
    // The services were filled in SetUp before this material existed, so they are filled again.
    m_Assets.FillBrickResources(m_Services.bricks);

    cBrick* brick = MakeBrick();
    EXPECT_EQ(brick->GetEffectMaterial(), nullptr);
    brick->SetSkin("shine");
    EXPECT_EQ(brick->GetEffectMaterial(), glow);
    EXPECT_EQ(brick->GetMaterial(), GetMaterials()->Default()) << "the effect alone leaves no stages";
    EXPECT_EQ(brick->GetEffectFrames().m_nMode, cFrameCounter::e_fcLoop);
    EXPECT_EQ(brick->GetEffectFrames().m_nFrameCount, 4);
    // Ticks run at 30 per second, so each moves on one frame: 0, 1, 2, 3, then 0 and 1 again.
    for (int tick = 0; tick < 5; ++tick)
        brick->Tick();
    EXPECT_EQ(brick->GetEffectFrames().m_nFrame, 1) << "four frames at 30 per second, looping";
    // A skin without an effect variant keeps the effect material the brick had.
    brick->SetSkin("stone");
    EXPECT_EQ(brick->GetMaterial(), m_Skins[0]);
    // Changing the skin is thus not a way to switch an effect off.
    EXPECT_EQ(brick->GetEffectMaterial(), glow);
}

// SetVisible changes the wanted visibility at once, and the brick then flickers before it settles.
// IsVisible tells the wanted state and IsShown what is drawn at the moment.
TEST_F(BrickTest, BlinkingTowardsTheNewVisibility)
{
    cBrick* brick = MakeBrick();
    brick->SetVisible(false);
    EXPECT_FALSE(brick->IsVisible());
    EXPECT_FALSE(brick->IsShown());
    std::vector<bool> shown;
    for (int tick = 0; tick < 24; ++tick)
    {
        brick->Tick();
        shown.push_back(brick->IsShown());
        // A second request for the same visibility does not start the blinking again.
        if (tick == 4) brick->SetVisible(false);
    }
    // Every second tick a step: nine flips, then the tenth step settles on hidden, and nothing more.
    for (size_t i = 0; i < shown.size(); ++i)
    {
        // Ticks 2 and 3 are both step 1, which is odd, so the brick is shown. Tick 18 is step 9,
        // shown for the last time, and tick 20 is step 10, hidden for good. The loop runs to tick
        // 24 to see that it stays so.
        const size_t step = (i + 1) / 2;
        const bool expected = step >= 10 ? false : step % 2 == 1;
        EXPECT_EQ(shown[i], expected) << "tick " << i + 1;
    }
    EXPECT_FALSE(brick->IsShown());
    EXPECT_EQ(brick->GetBlinkSteps(), 0);
    brick->SetVisible(true);
    EXPECT_TRUE(brick->IsShown());
    // A change of the wanted visibility starts a full set of ten steps.
    EXPECT_EQ(brick->GetBlinkSteps(), 10);
}

TEST_F(BrickTest, JumpUpAndBackASecondJumpIgnored)
{
    cBrick* brick = MakeBrick();
    // The height is 2 and the speed 10, so the way up takes 0.2 s.
    brick->Jump(2.0f, 10.0f);
    EXPECT_EQ(m_Services.sounds, std::vector<int>{26});
    EXPECT_TRUE(brick->IsJumping());
    float top = 0.0f;
    int frames = 0;
    // The limit of 100 ends the loop if the brick never lands.
    for (; frames < 100 && brick->IsJumping(); ++frames)
    {
        brick->Update(0.06f);
        top = std::max(top, brick->GetPos().z);
        // After the second update 0.12 s have passed, so the brick is still on its way up.
        if (frames == 1)
        {
            brick->Jump(5.0f, 1.0f);
            EXPECT_EQ(m_Services.sounds.size(), 1u) << "a second jump in the air is ignored";
        }
    }
    EXPECT_FLOAT_EQ(top, 2.0f);
    EXPECT_EQ(brick->GetPos().z, 0.0f);
    // Frames of 0.06 s do not divide 0.2 s: three reach 0.18 s and the fourth is cut off at the
    // top. The rest of that frame is not carried into the fall; otherwise the whole jump of 0.4 s
    // would end after seven.
    EXPECT_EQ(frames, 8) << "0.2 s up and 0.2 s down, four frames each";
    brick->Jump(1.0f, 10.0f);
    EXPECT_EQ(m_Services.sounds.size(), 2u) << "back at rest it jumps again";
}

TEST_F(BrickTest, GroupsAttachOnce)
{
    cBrick* brick = MakeBrick();
    brick->AttachToGroup(77);
    // Zero stands for no group.
    EXPECT_EQ(brick->GetGroup(), 0);
    EXPECT_NE(m_Log.entries.back().find("AttachToGroup: group not found"), std::string::npos);
    cStandIn* first = AddStandIn(cObject::e_Group, vec3(), 0.0f);
    cStandIn* second = AddStandIn(cObject::e_Group, vec3(), 0.0f);
    brick->AttachToGroup(static_cast<int>(first->GetId()));
    brick->AttachToGroup(static_cast<int>(second->GetId()));
    // The first group stays; the second request is logged and dropped.
    EXPECT_EQ(brick->GetGroup(), static_cast<int>(first->GetId()));
    EXPECT_NE(m_Log.entries.back().find("AttachToGroup: brick is already in group"), std::string::npos);
}

TEST_F(BrickTest, RotationAndAngle)
{
    // The angles stop short of 180 degrees, where plus and minus are the same rotation and the
    // sign could not be read back.
    for (float degrees : {0.0f, 30.0f, 90.0f, 179.0f, -30.0f, -90.0f, -179.0f})
    {
        cBrick* brick = new cBrick(m_pLevel);
        brick->SetPosXYZ(5, 6, 0);
        brick->Rotate(degrees * 0.017453292f);
        EXPECT_NEAR(brick->GetAngle() * 57.29578f, degrees, 1e-3f) << degrees;
        EXPECT_EQ(brick->GetPos(), vec3(5, 6, 0)) << "about its own origin";
    }
}

} // namespace

// Adds balls and the frame loop, so the hits come from real collisions and not from direct calls
// to Hit or Collide.
class BrickBallTest : public BrickTest
{
protected:
    void SetUp() override
    {
        BrickTest::SetUp();
        m_Assets.AddSphereBody("ball", 0.5f);
        m_pLevel->SetState(e_lvlPlaying);
    }
    // A living ball at `from` flying straight up.
    cBall* Launch(const vec3& from, bool defence = false)
    {
        cBall* ball = new cBall(m_pLevel);
        ball->SetPos(from);
        ball->SetDirectionXYZ(0, 1, 0);
        ball->SetDefence(defence);
        // The tick makes the new ball live before the first frame moves it.
        ball->Tick();
        return ball;
    }
    // Frames of the level at 60 per second until the brick was hit (or a second has passed).
    void PlayUntilHit(cBrick* brick)
    {
        // A hit shows as a changed strike or as death. A brick of strength 0 struck by an ordinary
        // ball shows neither and would use up the full second.
        const float strike = brick->GetStrike();
        for (int frame = 0;
             frame < 60 && brick->GetStrike() == strike && brick->GetState() != cObject::e_Death; ++frame)
        {
            // Two updates to one tick, which is 30 ticks per second. The loop ends right after the
            // update that kills the brick, before the tick that would remove it, so callers can
            // still read its state.
            if (frame % 2 == 0) m_pLevel->Tick();
            m_pLevel->Update(1.0f / 60.0f);
        }
    }
};

TEST_F(BrickBallTest, AStrengthThreeBrickUnderThreeBalls)
{
    orv_test::cSeededRandom random(2024);
    cBrick* brick = MakeBrick(0.0f, 2);
    brick->SetPosXYZ(0, 10, 0);
    m_pLevel->Tick();
    for (int hit = 1; hit <= 3; ++hit)
    {
        // Cleared before each ball, so the counts below belong to one hit.
        m_Services.sounds.clear();
        const size_t sparks = LiveSparks();
        Launch(vec3(0, 6, 0));
        PlayUntilHit(brick);
        if (hit < 3)
        {
            EXPECT_EQ(brick->GetStrike(), static_cast<float>(hit));
            EXPECT_EQ(brick->GetMesh(), m_Stages[hit]) << hit;
            EXPECT_EQ(m_Services.Played(7), 1) << hit;
            EXPECT_GT(LiveSparks(), sparks) << hit;
        }
    }
    EXPECT_EQ(brick->GetState(), cObject::e_Death);
    // The killing hit plays a death sound in place of the ring, sound 7.
    EXPECT_EQ(m_Services.Played(7), 0);
    EXPECT_EQ(m_Services.Played(2), 1) << "the first death sound";
    EXPECT_EQ(m_Services.score, gb().nScoreBrick);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_MeshBreak), 1);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Bonus), 1);
    // The removal waits for the tick, which is why the brick could still be asked for its state
    // above.
    m_pLevel->Tick();
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Brick), 0);
}

TEST_F(BrickBallTest, StrengthZeroAgainstNormalAndDefenceBalls)
{
    cBrick* brick = MakeBrick();
    brick->SetStrength(0);
    brick->SetPosXYZ(0, 10, 0);
    m_pLevel->Tick();
    cBall* ball = Launch(vec3(0, 6, 0));
    // A fixed half second is used because PlayUntilHit has nothing to wait for: the strike stays
    // at 0.
    for (int frame = 0; frame < 30; ++frame)
        m_pLevel->Update(1.0f / 60.0f);
    // Shows that the ball did reach the brick; the silence checked below would mean nothing
    // without it.
    EXPECT_LT(ball->GetDirection().y, 0.0f) << "the ball bounced";
    EXPECT_EQ(brick->GetState(), cObject::e_Life);
    EXPECT_EQ(m_Services.Played(7), 0) << "not even a sound from the brick";
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_MeshBreak), 0);

    m_Services.sounds.clear();
    Launch(vec3(0, 6, 0), true);
    // The strike cannot rise above a strength of 0, so the loop ends on the death.
    PlayUntilHit(brick);
    EXPECT_EQ(brick->GetState(), cObject::e_Death);
    EXPECT_EQ(m_Services.Played(2), 1) << "the first death sound";
    // And a defence ball takes any strength at once.
    cBrick* strong = MakeBrick(20.0f);
    // Twenty units to the side, out of the way of the first two balls.
    strong->SetPosXYZ(20, 10, 0);
    Launch(vec3(20, 6, 0), true);
    PlayUntilHit(strong);
    EXPECT_EQ(strong->GetState(), cObject::e_Death);
}

TEST_F(BrickTest, AGroupCarriesItsBricks)
{
    cGroup* group = new cGroup(m_pLevel);
    // The path is 10 long and takes 2 s, so 0.5 s is a quarter of it.
    group->Init(cGroup::e_Line, {vec3(0, 0, 0), vec3(10, 0, 0)}, 2.0f, 0);
    cBrick* brick = MakeBrick(3.0f);
    cBrick* alone = MakeBrick(-3.0f);
    brick->AttachToGroup(static_cast<int>(group->GetId()));
    // The group moves first, and the brick takes up that movement in its own update.
    group->Update(0.5f);
    brick->Update(0.5f);
    alone->Update(0.5f);
    EXPECT_NEAR(brick->GetPos().x, 3.0f + 2.5f, 1e-4f) << "a quarter of the way: 2.5 along";
    EXPECT_EQ(alone->GetPos(), vec3(-3, 0, 0));
    // A group that is gone moves nothing.
    m_pLevel->RemoveObject(static_cast<int>(group->GetId()));
    // The removal takes effect here. The brick keeps the id of its group, so the next update has
    // to cope with an id that leads to no object.
    m_pLevel->FlushRemoved();
    const vec3 at = brick->GetPos();
    brick->Update(0.5f);
    EXPECT_EQ(brick->GetPos(), at);
}

// Records the device calls, so drawing can be checked by counting and reading them.
class BrickRenderTest : public orv_test::cRecordLevelTest
{
};

TEST_F(BrickRenderTest, TintedStagesThenWhiteAndNothingWhileHidden)
{
    orv_test::cTestAssetPack assets(m_Log);
    assets.AddMesh("brick", {"a"});
    // Two surfaces here against one in stage 0, so the number of draw calls tells which stage was
    // drawn.
    assets.AddMesh("brick_1", {"a", "b"});
    assets.AddMesh("brick_e", {"glow"});
    assets.AddMaterial("stone");
    assets.AddMaterial("stone_1");
    assets.AddMaterial("stone_e");
    assets.AddBoxBody("brick", vec3(4, 2, 2));
    assets.FillBrickResources(m_pHarness->m_Services.bricks);
    cBrick* brick = new cBrick(Level());
    // 16744448 is FF8000 in hex: red 255, green 128, blue 0. Green becomes 128 / 255 = 0.501961,
    // the number looked for in the recorded call.
    ASSERT_TRUE(brick->SetParams("0,5,0,brick,stone,16744448,0,1,0")); // (1, 0.5, 0)
    // Both kinds of draw call are added up, so the test does not depend on which one the mesh
    // uses.
    auto draws = [this] { return Calls().Count("DrawIndexedPrimitive") + Calls().Count("DrawPrimitive"); };

    Clear();
    brick->Render();
    EXPECT_EQ(draws(), 1u);
    const std::vector<std::string>& calls = Calls().Calls();
    bool tinted = false;
    // rfind with position 0 tests whether the call begins with SetMaterial; the second search
    // finds the tint in its emissive part.
    for (const std::string& call : calls)
        tinted = tinted ||
                 (call.rfind("SetMaterial", 0) == 0 && call.find("e 1 0.501961 0 1}") != std::string::npos);
    EXPECT_TRUE(tinted);
    // The material is device state and would otherwise tint whatever is drawn next.
    EXPECT_EQ(Material().Emissive.g, 1.0f) << "white again after the brick";
    brick->SetStrike(1);
    Clear();
    brick->Render();
    EXPECT_EQ(draws(), 2u) << "stage 1 has two surfaces";
    Clear();
    brick->RenderEffects();
    // The effect mesh has one surface, and the stage mesh with its two is not drawn again in this
    // pass.
    EXPECT_EQ(draws(), 1u);

    // Hidden, or without a stage mesh of its own, it draws nothing in either pass.
    brick->SetVisible(false);
    Clear();
    brick->Render();
    brick->RenderEffects();
    EXPECT_EQ(draws(), 0u);
    cBrick* bare = new cBrick(Level());
    // No mesh goes by this name, so the brick exists with no stage to draw.
    bare->SetParams("0,0,0,brick_e_only,stone,0,0,1,0");
    Clear();
    bare->Render();
    EXPECT_EQ(draws(), 0u);
}
