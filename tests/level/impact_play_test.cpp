// The normal level played end to end by a script: fed from a level record, ticked at the fixed step,
// with the player's mouse and buttons given through OnInput. One run is won, one loses every ball,
// one is left through the escape path while bonuses run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/input.h"
#include "effects/beam_effects.h"
#include "effects/particle_holder.h"
#include "effects/particle_system.h"
#include "effects/sprite_buffer.h"
#include "effects/text_effect.h"
#include "fixtures/impact_level.h"
#include "fixtures/shipped_themes.h"
#include "level/game_services.h"
#include "objects/ball.h"
#include "objects/bat.h"

namespace
{

using orv::cInput;

// This makes 18000 ticks at thirty a second. The play loops stop at this cap, so a level that
// never ends fails an assertion instead of hanging the run.
constexpr int c_nMaxTicks = 30 * 60 * 10; // ten game minutes

// Emitters still alive after a level's end: only bursts, which fade on their own, may be left.
template <class TPool> int LiveEmitters(const TPool& pool)
{
    // The mask test yields a bool that adds 0 or 1, so an emitter with either flag set adds
    // nothing.
    int live = 0;
    for (size_t i = 0; i < pool.GetEmitterCount(); ++i)
        live += (pool.GetEmitter(i)->m_nFlags & (cEmitterCore::e_Dead | cEmitterCore::e_Burst)) == 0;
    return live;
}

int LiveEmitters(cParticleSystem& s)
{
    return LiveEmitters(s.GetSmoke()) + LiveEmitters(s.GetShine()) + LiveEmitters(s.GetFireTail()) +
           LiveEmitters(s.GetSpark()) + LiveEmitters(s.GetExplosion()) + LiveEmitters(s.GetStar()) +
           LiveEmitters(s.GetTail());
}

int UsedSlots(const orv::cSpriteBuffer* buffer)
{
    // The loop tests the pointer before it asks for the capacity, so a null buffer counts as 0
    // used slots.
    int used = 0;
    for (unsigned slot = 0; buffer && slot < buffer->GetCapacity(); ++slot)
        used += buffer->IsUsed(slot);
    return used;
}

int Motion(int dx)
{
    // A motion of -5 becomes 0xFFFB, or 65531, with the upper half zero. The cast to unsigned
    // comes first so that the mask works on a defined bit pattern when the motion is negative.
    return static_cast<int>(static_cast<unsigned>(dx) & 0xFFFFu);
}

class ImpactPlayTest : public orv_test::cImpactTest
{
protected:
    // The bat moved toward x by mouse motion, as the player would.
    void SteerTo(float x)
    {
        cBat* bat = Bat();
        if (!bat) return;
        // Dividing by the mouse speed turns a distance into mouse counts: at speed 0.5, a bat 10
        // units left of x is sent 20.
        const float speed = GetGameSettings().fMouseSpeed;
        const int dx = static_cast<int>(std::lround((x - bat->GetPos().x) / speed));
        // The clamp keeps the motion inside the signed 16-bit range before it is packed. Without
        // it 40000 would be read back from the low word as -25536 and push the bat the wrong way.
        if (dx != 0) m_pLevel->OnInput(cInput::e_MouseMove, Motion(std::max(-30000, std::min(30000, dx))));
    }
    void Launch()
    {
        m_pLevel->OnInput(cInput::e_MouseButtonDown, 0);
        m_pLevel->OnInput(cInput::e_MouseButtonUp, 0);
    }
    // The lowest ball in play, null for none.
    cObject* LowestBall()
    {
        cObject* lowest = nullptr;
        // The search ends at the level's null object, not at a null pointer. FindNext takes no
        // argument, so the level keeps the place, and another search must not start inside this
        // loop.
        for (cObject* b = m_pLevel->FindFirst(cObject::e_Ball); b != m_pLevel->GetNullObject();
             b = m_pLevel->FindNext())
            if (!lowest || b->GetPos().y < lowest->GetPos().y) lowest = b;
        return lowest;
    }
    cObject* Capsule()
    {
        cObject* c = m_pLevel->FindFirst(cObject::e_Bonus);
        return c == m_pLevel->GetNullObject() ? nullptr : c;
    }
    // One tick of a player who keeps the bat under the lowest ball, meeting it off-centre by an amount
    // that changes at every bounce, and who catches capsules when no ball is near.
    void PlayTick(int tick)
    {
        // The order of the tests sets the priority: a held ball is launched, then whichever of
        // ball and capsule is lower gets the bat. With the ball at y 10 and a capsule at -5 the
        // bat goes for the capsule. The aim swings up to 3 units either side of the ball, over
        // about 483 ticks, so bounces do not repeat one path.
        cObject* ball = LowestBall();
        cObject* capsule = Capsule();
        if (ball && ball->GetState() == cBall::e_Held)
            Launch();
        else if (ball && (!capsule || ball->GetPos().y < capsule->GetPos().y))
            SteerTo(ball->GetPos().x + 3.0f * std::sin(static_cast<float>(tick) * 0.013f));
        else if (capsule)
            SteerTo(capsule->GetPos().x);
        Step();
    }
};

TEST_F(ImpactPlayTest, ALevelPlayedToTheLastBrickEndsOnceCompleted)
{
    // Eight bricks of two rows, the last one releasing a score capsule.
    std::vector<orv::string> bricks;
    // The columns stand at x -28, -10, 8 and 26 and the rows at y 10 and 18. The seventh field is
    // the bonus kind, so brick 7 reads "26,18,0,brick,stone,16711680,10,1,0".
    for (int i = 0; i < 8; ++i)
        bricks.push_back(std::to_string(-28 + (i % 4) * 18) + "," + std::to_string(10 + (i / 4) * 8) +
                         ",0,brick,stone,16711680," + (i == 7 ? "10" : "0") + ",1,0");
    Feed(Record(bricks));
    ASSERT_EQ(m_pLevel->m_TargetBricks, 8);
    ASSERT_EQ(m_pLevel->GetState(), e_lvlStart);
    ASSERT_EQ(m_pLevel->m_Balls, 1) << "the start put a ball on the bat";
    const int score = m_Services.score;
    m_Services.sounds.clear();

    int tick = 0;
    for (; tick < c_nMaxTicks && m_Services.endedLevels.empty(); ++tick)
        PlayTick(tick);
    ASSERT_LT(tick, c_nMaxTicks) << m_pLevel->m_TargetBricks << " target bricks left";

    ASSERT_EQ(m_Services.endedLevels.size(), 1u);
    EXPECT_EQ(m_pLevel->GetResult(), e_resComplete);
    EXPECT_EQ(m_pLevel->GetState(), e_lvlNone);
    // Lost lives put Lost life and Start in between; a won level passes through them in order.
    std::vector<int> states = m_pLevel->states;
    // With one life lost the list Start, Playing, Lost life, Start, Playing, Finish, None shrinks
    // to Start, Playing, Start, Playing, Finish, None. Its first and last three entries are the
    // same however many lives went.
    states.erase(std::remove_if(states.begin(), states.end(), [](int s) { return s == e_lvlLostLife; }),
                 states.end());
    states.erase(std::unique(states.begin(), states.end()), states.end());
    std::vector<int> firstAndLast = {states.front()};
    firstAndLast.insert(firstAndLast.end(), states.end() - 3, states.end());
    EXPECT_EQ(firstAndLast, (std::vector<int>{e_lvlStart, e_lvlPlaying, e_lvlFinish, e_lvlNone}));
    EXPECT_EQ(std::count(m_Services.sounds.begin(), m_Services.sounds.end(), 55), 1) << "level success, once";
    EXPECT_EQ(m_Services.statistics.m_BricksDestroyed, 8);
    // The script may miss the capsule, so the expected score is built from the catches the level
    // recorded, not from a fixed one.
    const int caught = static_cast<int>(std::count(m_pLevel->bonuses.begin(), m_pLevel->bonuses.end(), 10));
    EXPECT_EQ(m_Services.score - score, 8 * gb().nScoreBrick + caught * gb().nScoreBonus);

    EXPECT_EQ(m_pLevel->CountObjects(0), 0) << "only the null object is left";
    EXPECT_EQ(m_pLevel->m_Balls, 0);
    EXPECT_EQ(m_pLevel->m_TargetBricks, 0);
    // Slot counts cannot be negative, so one sum of 0 proves that all four buffers are empty.
    EXPECT_EQ(UsedSlots(m_pLevel->GetPointerEffect()) + UsedSlots(m_pLevel->GetLightningEffect()) +
                  UsedSlots(m_pLevel->GetTextEffect()) + UsedSlots(m_pLevel->GetYoyoEffect()),
              0)
        << "no live quad slot";
    ASSERT_NE(m_pLevel->GetParticles(), nullptr);
    EXPECT_EQ(LiveEmitters(*m_pLevel->GetParticles()->m_pSystem), 0);
}

TEST_F(ImpactPlayTest, TheFirstLevelOfAShippedThemeIsPlayedToItsEnd)
{
    const std::vector<cTheme> themes = orv_test::ReadShippedThemes();
    ASSERT_FALSE(themes.empty());
    const cTheme& theme = themes.front();
    const auto normal = std::find_if(theme.levels.begin(), theme.levels.end(),
                                     [](const cThemeLevel& l) { return !l.scroller; });
    ASSERT_NE(normal, theme.levels.end());
    // Stand-in models of the theme's names, of the generated bricks' size.
    for (const std::string& mesh : theme.meshes)
        if (!GetMeshes()->Find(mesh))
        {
            // Names that already have a model keep it. The missing ones must be added before Feed,
            // which builds the bricks from them.
            m_Assets.AddMesh(mesh, {"a"});
            m_Assets.AddBoxBody(mesh, vec3(4.0f, 2.0f, 1.6f));
        }
    for (const std::string& skin : theme.textures)
        if (!GetMaterials()->Find(skin)) m_Assets.AddMaterial(skin);
    m_Assets.FillBrickResources(m_Services.bricks);
    // This many lives keeps missed balls from ending the run as game over, so the level can still
    // be completed.
    m_Services.lives = 1000;
    Feed(*normal);
    const int targets = m_pLevel->m_TargetBricks;
    // A level without target bricks completes by itself at once, and the run would then prove
    // nothing about play.
    ASSERT_GT(targets, 0);
    int tick = 0;
    for (; tick < c_nMaxTicks * 2 && m_Services.endedLevels.empty(); ++tick)
        PlayTick(tick);
    ASSERT_LT(tick, c_nMaxTicks * 2) << theme.name << " / " << normal->name << ": "
                                     << m_pLevel->m_TargetBricks << " target bricks left";
    ASSERT_EQ(m_Services.endedLevels.size(), 1u);
    EXPECT_EQ(m_pLevel->GetResult(), e_resComplete);
    EXPECT_EQ(std::count(m_Services.sounds.begin(), m_Services.sounds.end(), 55), 1);
    EXPECT_EQ(m_pLevel->CountObjects(0), 0);
}

TEST_F(ImpactPlayTest, EveryBallLostCostsALifeUntilTheGameIsOver)
{
    Feed(Record({"0,20,0,brick,stone,16711680,0,1,0"}));
    m_Services.lives = 2;
    int ticks = 0;
    int lostLives = 0;
    float glideFrom = 0.0f;
    for (; ticks < c_nMaxTicks && m_Services.endedLevels.empty(); ++ticks)
    {
        // The state is read before the step and compared after it, so each branch below sees one
        // transition, or one tick spent within Lost life.
        const int before = m_pLevel->GetState();
        cObject* ball = LowestBall();
        if (ball && ball->GetState() == cBall::e_Held)
            Launch();
        else if (ball)
            SteerTo(ball->GetPos().x > 0.0f ? -30.0f : 30.0f); // the player misses every ball
        Step();
        if (before != e_lvlLostLife && m_pLevel->GetState() == e_lvlLostLife)
        {
            ++lostLives;
            // The distance is taken without its sign, so the glide check holds whichever side the
            // bat was on when the ball fell.
            glideFrom = std::fabs(Bat()->GetPos().x);
            EXPECT_EQ(m_pLevel->m_Balls, 0);
        }
        if (before == e_lvlLostLife && m_pLevel->GetState() == e_lvlLostLife && Bat())
        {
            const float x = std::fabs(Bat()->GetPos().x);
            EXPECT_LE(x, glideFrom) << "the bat glides toward the centre";
            glideFrom = x;
        }
        if (before == e_lvlLostLife && m_pLevel->GetState() == e_lvlStart)
        {
            EXPECT_EQ(m_pLevel->m_Balls, 1) << "a new ball on the bat";
            EXPECT_LT(std::fabs(Bat()->GetPos().x), 1.0f);
        }
    }
    ASSERT_LT(ticks, c_nMaxTicks);
    EXPECT_EQ(lostLives, 2) << "the second loss takes the last life";
    EXPECT_EQ(m_Services.lives, 0);
    ASSERT_EQ(m_Services.endedLevels.size(), 1u);
    EXPECT_EQ(m_pLevel->GetResult(), e_resGameOver);
    EXPECT_EQ(std::count(m_Services.sounds.begin(), m_Services.sounds.end(), 56), 1) << "level failed, once";
    EXPECT_EQ(m_pLevel->CountObjects(0), 0);
}

TEST_F(ImpactPlayTest, LeftThroughTheEscapePathWhileBonusesRun)
{
    std::vector<orv::string> bricks;
    // Six bricks at x -25, -15, -5, 5, 15 and 25 leave targets standing, so the level cannot
    // complete before it is aborted.
    for (int i = 0; i < 6; ++i)
        bricks.push_back(std::to_string(-25 + i * 10) + ",15,0,brick,stone,16711680,0,1,0");
    Feed(Record(bricks));
    for (int tick = 0; tick < 10; ++tick)
        PlayTick(tick);
    ASSERT_EQ(m_pLevel->GetState(), e_lvlPlaying);
    EXPECT_TRUE(m_pLevel->OnBonus(14));
    EXPECT_TRUE(m_pLevel->OnBonus(5));
    EXPECT_TRUE(m_pLevel->OnBonus(3));
    for (int tick = 0; tick < 25; ++tick)
        PlayTick(tick);
    EXPECT_NE(m_pLevel->m_pBonusBrickShine, nullptr) << "a bonus brick shines";
    EXPECT_GT(m_pLevel->GetBatShots(5), 0.0f);

    // The escape screen's "leave" button.
    m_pLevel->SetResult(e_resAbort);
    // The result is set before the state. One step is then enough to end an aborted level, as the
    // next assertion requires.
    m_pLevel->SetState(e_lvlFinish);
    Step();
    ASSERT_EQ(m_Services.endedLevels.size(), 1u);
    EXPECT_EQ(m_pLevel->GetState(), e_lvlNone);
    EXPECT_EQ(m_pLevel->CountObjects(0), 0);
    EXPECT_EQ(m_pLevel->m_pBonusBrickShine, nullptr);
    EXPECT_EQ(m_pLevel->m_BonusBricks, 0);
    // Two more seconds of ticks after the end assert nothing themselves. They would expose a tick
    // that still reaches for an object the end removed.
    for (int tick = 0; tick < 60; ++tick)
        Step();
}

} // namespace
