/*
 * Checks what a level does apart from drawing: which state changes it accepts, what entering the
 * finish state does to its objects, how score, lives and robot count move, and when effects and
 * particles run. The fixture supplies a ready level and a set of fake services. Score and lives
 * sit in those services, so a second level built inside a test sees the same numbers, and played
 * sounds pile up there in order. Tests that must see the level's own callbacks build a subclass
 * that logs each call before passing it on.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/random.h"
#include "effects/particle_creators.h"
#include "effects/particle_holder.h"
#include "effects/text_effect.h"
#include "fixtures/scripted_objects.h"
#include "level/level.h"
#include "objects/object.h"

namespace
{

using orv_test::cJournal;
using orv_test::cScriptedObject;
using LevelStateTest = orv_test::cLevelTest;

// Counts the level's state questions and may refuse them.
class cAskingLevel : public cLevel
{
public:
    cAskingLevel() : cLevel("asking") {}
    // The question is logged before the answer, so refused changes show up too. With refuse set,
    // the short circuit skips the base handler and whatever it would do on the change.
    bool OnStateChange(int oldState, int newState) override
    {
        asked.push_back({oldState, newState});
        return !refuse && cLevel::OnStateChange(oldState, newState);
    }
    bool OnBonusEnd(int kind) override
    {
        ended.push_back(kind);
        return cLevel::OnBonusEnd(kind);
    }
    std::vector<std::pair<int, int>> asked;
    std::vector<int> ended;
    bool refuse = false;
};

// None is -1, Start 0 and Playing 1, so the expected log reads None to Start, then Start to
// Playing. The repeated Start adds no entry, and the refused Playing is logged although the state
// stays at Start.
TEST_F(LevelStateTest, StateRules)
{
    cAskingLevel level;
    EXPECT_EQ(level.GetState(), e_lvlNone);
    EXPECT_EQ(level.GetResult(), e_resNone);
    level.SetState(e_lvlNone);
    EXPECT_TRUE(level.asked.empty()) << "the same state is not even asked about";
    level.SetState(e_lvlStart);
    level.SetState(e_lvlStart);
    level.refuse = true;
    level.SetState(e_lvlPlaying);
    EXPECT_EQ(level.GetState(), e_lvlStart) << "a refused state is not stored";
    EXPECT_EQ((std::vector<std::pair<int, int>>{{-1, 0}, {0, 1}}), level.asked);
    level.SetResult(17);
    EXPECT_EQ(level.GetResult(), 17) << "results are not checked";
}

// Each case puts one object of seven types into the level, all alive, and then goes from Playing
// to Finish. Balls, shells and meteors die whatever the result, while bricks and bonuses live on.
// Guard and boss die in the won and lost cases and survive in the aborted one, which also expects
// no sound.
TEST_F(LevelStateTest, FinishKillsBallsAndShellsAndTurnsRobotsIntoScore)
{
    struct cCase
    {
        const char* what;
        float bossStrength;
        int result;
        bool robotsDie;
        std::vector<int> sounds;
    };
    for (const cCase& c : {cCase{"won", 0.0f, e_resComplete, true, {55}}, cCase{"lost", 0.0f, e_resGameOver, true, {56}},
                           cCase{"left in a boss level", 50.0f, e_resAbort, false, {}}})
    {
        m_pLevel->Clear();
        // The sounds are compared as a whole list, so what an earlier case played must go first.
        m_Services.sounds.clear();
        cScriptedObject* ball = Make(cObject::e_Ball, 1);
        cScriptedObject* shell = Make(cObject::e_Shell, 1);
        cScriptedObject* meteor = Make(cObject::e_Meteor, 1);
        cScriptedObject* brick = Make(cObject::e_Brick, 2);
        cScriptedObject* bonus = Make(cObject::e_Bonus, 1);
        cScriptedObject* guard = Make(cObject::e_Guard, 1);
        cScriptedObject* boss = Make(cObject::e_Boss, 1);
        for (cScriptedObject* o : {ball, shell, meteor, brick, bonus, guard, boss})
            o->SetState(cObject::e_Life);
        m_pLevel->m_BossStrength = c.bossStrength;
        // The result has to be in place before Finish is entered, because the sound expected there
        // differs with it: 55 for a win, 56 for a loss.
        m_pLevel->SetResult(c.result);
        m_pLevel->SetState(e_lvlPlaying);
        m_pLevel->SetState(e_lvlFinish);

        EXPECT_EQ(m_pLevel->GetState(), e_lvlFinish) << c.what;
        for (cScriptedObject* o : {ball, shell, meteor})
            EXPECT_EQ(o->GetState(), cObject::e_Death) << c.what << " " << o->GetType();
        for (cScriptedObject* o : {brick, bonus})
            EXPECT_EQ(o->GetState(), cObject::e_Life) << c.what << " " << o->GetType();
        for (cScriptedObject* o : {guard, boss})
            EXPECT_EQ(o->GetState(), c.robotsDie ? cObject::e_Death : cObject::e_Life) << c.what;
        EXPECT_EQ(m_Services.sounds, c.sounds) << c.what;
        m_pLevel->SetState(e_lvlNone);
    }
}

TEST_F(LevelStateTest, ScoreLivesAndRobotCounter)
{
    m_Services.score = 100;
    m_pLevel->AddScore(25);
    m_pLevel->AddScore(-5);
    EXPECT_EQ(m_pLevel->GetScore(), 120);
    m_pLevel->AddLives(2);
    EXPECT_EQ(m_pLevel->GetLives(), 5);
    m_pLevel->IncRobotCount();
    m_pLevel->IncRobotCount();
    m_pLevel->DecRobotCount();
    EXPECT_EQ(m_pLevel->GetRobotCount(), 1);

    // This level shares the services with the fixture's, so it starts from the 5 lives left above
    // and its first loss leaves 4.
    cAskingLevel level;
    level.LoseLife(1);
    EXPECT_EQ(m_Services.lives, 4);
    m_Services.settings.iCheatMode = 1;
    level.LoseLife(1);
    EXPECT_EQ(m_Services.lives, 4) << "cheat mode keeps the lives";
    // A lost life ends the bonuses through one call with kind 0, not one call per kind.
    EXPECT_EQ((std::vector<int>{0, 0}), level.ended) << "every bonus ends in both cases";
    EXPECT_EQ((std::vector<int>{45, 46, 46}), m_Services.sounds);
}

// 25 points on INT_MAX - 10 would overflow by 15, so the sum stops at INT_MAX. The following -5
// counts from that stored limit, not from the sum that was cut. Lives stop likewise at both ends.
TEST_F(LevelStateTest, ScoreAndLivesStopAtTheEndsOfInt)
{
    m_Services.score = INT_MAX - 10;
    m_pLevel->AddScore(25);
    EXPECT_EQ(m_pLevel->GetScore(), INT_MAX);
    m_pLevel->AddScore(-5);
    EXPECT_EQ(m_pLevel->GetScore(), INT_MAX - 5);
    m_Services.lives = INT_MAX;
    m_pLevel->AddLives(1);
    EXPECT_EQ(m_pLevel->GetLives(), INT_MAX);
    m_Services.lives = INT_MIN;
    cAskingLevel level;
    level.LoseLife(1);
    EXPECT_EQ(m_Services.lives, INT_MIN);
}

TEST_F(LevelStateTest, ConstructionDefaults)
{
    // The constructor draws from this global sequence, so the seed must be set right before it; a
    // draw in between would shift all four offsets.
    g_RandomSeed = 1234;
    cLevel level("scroller");
    uint32_t seed = 1234;
    float draws[4];
    for (float& d : draws)
    {
        // Repeats the generator's step, wrapping at 32 bits. The low 15 bits over 32768 give a
        // value from 0 up to but not including 1, and dividing by a power of two is exact, so the
        // offsets can be compared with ==.
        seed = seed * 69069u + 1u;
        d = static_cast<float>(seed & 0x7FFF) / 32768.0f;
    }
    EXPECT_EQ(level.m_BackOffset[3], draws[0]) << "the offsets are drawn from the last one back";
    EXPECT_EQ(level.m_BackOffset[2], draws[1]);
    EXPECT_EQ(level.m_BackOffset[1], draws[2]);
    EXPECT_EQ(level.m_BackOffset[0], draws[3]);
    EXPECT_EQ(level.GetName(), "scroller");
    EXPECT_EQ(level.GetWindowName(), "scroller");
    EXPECT_EQ(level.GetLevelKind(), 0);
    EXPECT_EQ(level.m_Music, "music000");
    EXPECT_EQ(level.GetBottom(), -30.0f);
    EXPECT_EQ(level.GetDeathLine(), -40.0f);
    // The death line follows the bottom at a distance of 10: -30 gives -40, and -20 gives -30.
    level.SetBottom(-20.0f);
    EXPECT_EQ(level.GetDeathLine(), -30.0f);
    EXPECT_FALSE(level.IsBossLevel());
    EXPECT_EQ(level.m_pBonusList, nullptr) << "no HUD window";
}

TEST_F(LevelStateTest, TheParticleSystemGoesWithTheLastLevel)
{
    cParticleHolder* holder = m_pLevel->GetParticles();
    ASSERT_NE(holder, nullptr);
    cLevel* second = new cLevel("scroller");
    EXPECT_EQ(second->GetParticles(), holder) << "one system for every level";
    delete second;
    EXPECT_EQ(m_pLevel->GetParticles(), holder) << "the other level still draws with it";
    ASSERT_NE(holder->m_pSystem, nullptr);
    const cParticlePool& smoke = holder->m_pSystem->GetSmoke();
    const std::unique_ptr<cEmitterHandle> emitter = CreateSmokeEmitter(holder, 100.0f);
    ASSERT_NE(emitter, nullptr);
    emitter->Start();
    m_pLevel->SetState(e_lvlPlaying);
    // One update emits, the next one moves and draws what was emitted.
    m_pLevel->Update(0.1f);
    m_pLevel->Update(0.1f);
    EXPECT_GT(smoke.GetQuadCount(), 0) << "the level's update runs the shared system";
    m_pLevel->Render();

    // Should it be gone all the same, the passes skip it: its particles stand still.
    const int quads = smoke.GetQuadCount();
    // Only the global pointer is cleared. The local holder keeps the system reachable, so its
    // quads can still be counted and the pointer put back afterwards.
    g_pParticles = nullptr;
    m_pLevel->Update(0.1f);
    m_pLevel->Render();
    EXPECT_EQ(smoke.GetQuadCount(), quads);
    g_pParticles = holder;
    m_pLevel->Update(0.1f);
    EXPECT_GT(smoke.GetQuadCount(), quads) << "and run again once it is back";
    emitter->Release();
    m_pLevel->Clear();
}

TEST_F(LevelStateTest, TheLevelDrivesItsEffectsAndParticles)
{
    ASSERT_NE(m_pLevel->GetTextEffect(), nullptr);
    ASSERT_NE(m_pLevel->GetPointerEffect(), nullptr);
    ASSERT_NE(m_pLevel->GetLightningEffect(), nullptr);
    ASSERT_NE(m_pLevel->GetYoyoEffect(), nullptr);
    m_pLevel->GetTextEffect()->Add("ab", 0.0f, 0.0f);
    m_pLevel->Tick(); // in every state, also None
    EXPECT_GT(m_pLevel->GetTextEffect()->GetAge(0), 0.0f);

    cParticleHolder* holder = m_pLevel->GetParticles();
    ASSERT_NE(holder->m_pSystem, nullptr);
    EmitSmoke(holder, 1.0f, 1.0f, 1.0f, vec3());
    EXPECT_EQ(holder->m_pSystem->GetSmoke().GetEmitterCount(), 1u);
    m_pLevel->Update(0.05f); // in every state, also None
    m_pLevel->Render();
    // A fresh emitter right before Clear makes sure there is something to remove; the first one
    // has already been through an update and may have run out.
    EmitSmoke(holder, 1.0f, 1.0f, 1.0f, vec3());
    m_pLevel->Clear();
    EXPECT_EQ(holder->m_pSystem->GetSmoke().GetEmitterCount(), 0u);
    EXPECT_FALSE(m_pLevel->GetTextEffect()->IsUsed(0));
}

} // namespace
