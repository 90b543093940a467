// The base bonus handler: the timed kinds with their timers, durations, sounds and HUD entries, the
// immediate kinds, the bat's weapons and their bars, the ends of bonuses, and the captions.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/text_effect.h"
#include "fixtures/bonus_level.h"
#include "objects/brick.h"

namespace
{

using orv_test::cBonusLevel;
using LevelBonusTest = orv_test::cBonusLevelTest;

TEST_F(LevelBonusTest, TimedKindsStartTheirTimerOnceListedAndRestartWhenCaughtAgain)
{
    m_Services.rpg[3] = 4; // full defence upgrade: good bonuses x 1.3, bad ones / 1.3
    const cBalance& b = m_Services.balance[m_Services.difficulty];
    cBonusLevel& level = *m_pLevel;
    // Kinds 13 and 32 are multiplied by 1.3, kind 24 is not scaled and the other four are divided:
    // a base of 13 s would shrink to 10 s.
    const struct
    {
        int kind;
        // The address matters as well as the value, because the HUD entry must point at this very
        // timer to show it running down.
        float* timer;
        float duration;
        int sound; // -1: none
    } cases[] = {
        {13, &level.m_TimeRobotScore, b.fTimeRobotScore * 1.3f, 39},
        {21, &level.m_TimeEvilGuard, b.fTimeEvilGuard / 1.3f, 29},
        {24, &level.m_TimeBombing, b.fTimeBombing, -1},
        {26, &level.m_TimeInvisibleBricks, b.fTimeInvisibleBricks / 1.3f, 25},
        {30, &level.m_TimeFreezeRobots, b.fTimeFreezeRobots / 1.3f, 50},
        {32, &level.m_TimeMeteor, b.fTimeMeteor * 1.3f, 52},
        {36, &level.m_TimeJumpingBricks, b.fTimeJumpingBricks / 1.3f, 40},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Each kind starts with an empty list, so the size of 1 below speaks for this kind alone.
        m_Services.bonusList.added.clear();
        m_Services.sounds.clear();
        EXPECT_TRUE(level.OnBonus(c.kind));
        EXPECT_FLOAT_EQ(*c.timer, c.duration);
        ASSERT_EQ(m_Services.bonusList.added.size(), 1u);
        EXPECT_EQ(m_Services.bonusList.added[0].name, level.GetBonusName(c.kind));
        EXPECT_EQ(m_Services.bonusList.added[0].value, c.timer);
        EXPECT_EQ(m_Services.sounds, c.sound < 0 ? std::vector<int>{} : std::vector<int>{c.sound});

        // Caught again while running: the full time again, still one entry.
        *c.timer = 1.0f;
        // The timer stands at 1, so the bonus counts as running. The catch must replace the rest
        // instead of adding to it, which would give the duration plus 1, and must not list the
        // timer twice.
        EXPECT_TRUE(level.OnBonus(c.kind));
        EXPECT_FLOAT_EQ(*c.timer, c.duration);
        EXPECT_EQ(m_Services.bonusList.added.size(), 1u);
    }
    EXPECT_EQ(level.m_BombingClock, b.fTimeBombingDelta) << "the first bomb falls at the next update";
    EXPECT_EQ(level.m_MeteorClock, b.fTimeMeteorDelta);
    // Seven kinds caught twice each make 14.
    EXPECT_EQ(m_Services.statistics.m_BonusesCaught, 14);
}

TEST_F(LevelBonusTest, InvisibleBricksAndFrozenRobotsReachTheirKindsAndComeBackAtTheEnd)
{
    cObject* target = AddTarget(vec3(0, 10, 0));
    AddStandIn(cObject::e_Brick, vec3(5, 10, 0)); // not one that must fall
    cObject* guard = AddStandIn(cObject::e_Guard, vec3(0, 20, 0), cObject::e_ListMoving);
    cObject* boss = AddStandIn(cObject::e_Boss, vec3(0, 30, 0), cObject::e_ListMoving);
    // The ball moves like the robots but is not one, so its id must be absent from the frozen list
    // below.
    cObject* ball = AddStandIn(cObject::e_Ball, vec3(0, 0, 0), cObject::e_ListMoving);
    (void)ball;
    m_pLevel->OnBonus(26);
    m_pLevel->OnBonus(30);
    EXPECT_EQ(m_pLevel->hidden, std::vector<unsigned>{target->GetId()});
    EXPECT_EQ(m_pLevel->frozenIds, (std::vector<unsigned>{guard->GetId(), boss->GetId()}));

    // A timer that reaches exactly 0 ends its bonus in that same update.
    m_pLevel->SetState(e_lvlPlaying);
    // The update gets exactly the time left, so the subtraction gives 0 without a rounding rest,
    // and the end must not wait for a value below 0.
    m_pLevel->Update(m_pLevel->m_TimeInvisibleBricks);
    EXPECT_EQ(m_pLevel->m_TimeInvisibleBricks, 0.0f);
    EXPECT_EQ(m_pLevel->shown, std::vector<unsigned>{target->GetId()});
    EXPECT_GT(m_pLevel->m_TimeFreezeRobots, 0.0f) << "the longer one still runs";
    EXPECT_TRUE(m_pLevel->thawedIds.empty());

    EXPECT_TRUE(m_pLevel->OnBonusEnd(30));
    EXPECT_EQ(m_pLevel->m_TimeFreezeRobots, 0.0f);
    EXPECT_EQ(m_pLevel->thawedIds, (std::vector<unsigned>{guard->GetId(), boss->GetId()}));
}

TEST_F(LevelBonusTest, ScoreLifeAndUnknownKinds)
{
    const cBalance& b = m_Services.balance[m_Services.difficulty];
    EXPECT_TRUE(m_pLevel->OnBonus(10));
    EXPECT_EQ(m_Services.score, b.nScoreBonus);
    EXPECT_EQ(m_Services.sounds, std::vector<int>{44});
    const int lives = m_Services.lives;
    EXPECT_TRUE(m_pLevel->OnBonus(11));
    EXPECT_EQ(m_Services.lives, lives + 1);

    // Kinds of the normal level, values without a kind and kind 17 are not handled here, but each
    // catch is counted and captioned.
    const unsigned glyphsBefore = m_pLevel->GetTextEffect()->GetUsedRange();
    for (int kind : {0, 1, 2, 3, 12, 17, 28, 34, 35, 37, -5})
        EXPECT_FALSE(m_pLevel->OnBonus(kind)) << kind;
    // The two handled catches and the eleven refused ones make 13, so counting does not depend on
    // the result of OnBonus.
    EXPECT_EQ(m_Services.statistics.m_BonusesCaught, 13);
    EXPECT_GT(m_pLevel->GetTextEffect()->GetUsedRange(), glyphsBefore);
    EXPECT_TRUE(m_Services.bonusList.added.empty());
}

TEST_F(LevelBonusTest, WeaponsNeedTheBatAndTheirBarsFollowItsCountersUntilItIsGone)
{
    // The refusal must leave no trace: the list is later expected to hold just the three entries
    // added once the bat exists.
    for (int kind : {5, 7, 19})
        EXPECT_FALSE(m_pLevel->OnBonus(kind)) << "no bat: " << kind;
    EXPECT_TRUE(m_pLevel->OnBonus(4)) << "the enlargement needs no bat";

    cBat* bat = AddBat();
    for (int kind : {5, 7, 19})
        EXPECT_TRUE(m_pLevel->OnBonus(kind)) << kind;
    const cBalance& b = m_Services.balance[m_Services.difficulty];
    EXPECT_EQ(bat->GetGunShots(), static_cast<float>(b.nBulletsGun));
    EXPECT_EQ(bat->GetLaserShots(), static_cast<float>(b.nLaser));
    EXPECT_EQ(bat->GetCannonShots(), static_cast<float>(b.nCannons));
    auto& added = m_Services.bonusList.added;
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0].name, "bonus_gun");
    EXPECT_EQ(added[1].name, "bonus_laser");
    EXPECT_EQ(added[2].name, "bonus_cannon");
    // The entry reads the bat's counter when asked, so it follows the shots without being updated.
    EXPECT_EQ(added[0].Read(), static_cast<float>(b.nBulletsGun));

    // Caught again with shots left: refilled, no second entry.
    EXPECT_TRUE(m_pLevel->OnBonus(5));
    // An entry still on show is kept when shots are left, so a refill must not add another one for
    // the same counter.
    EXPECT_EQ(added.size(), 3u);

    // The bat goes while the entries still show: they read 0, not the freed bat.
    bat->Remove();
    // Remove alone does not finish the job; the flush carries out the removal. The entries are
    // read after it, when a stored pointer to the bat would no longer be valid.
    m_pLevel->FlushRemoved();
    for (const auto& entry : added)
        EXPECT_EQ(entry.Read(), 0.0f) << entry.name;
}

TEST_F(LevelBonusTest, EndingBonusesWithAndWithoutTheBat)
{
    // Everything at once with no bat at all: the sanitizer watches the bat calls.
    m_pLevel->OnBonus(13);
    m_pLevel->OnBonus(24);
    m_pLevel->OnBonus(32);
    EXPECT_TRUE(m_pLevel->OnBonusEnd(0));
    for (float t : {m_pLevel->m_TimeRobotScore, m_pLevel->m_TimeBombing, m_pLevel->m_TimeMeteor})
        EXPECT_EQ(t, 0.0f);
    // Ending a bat bonus without a bat still reports true: the kind is handled, there is just
    // nothing to take away.
    for (int kind : {4, 5, 7, 19})
        EXPECT_TRUE(m_pLevel->OnBonusEnd(kind)) << kind;

    cBat* bat = AddBat();
    m_pLevel->OnBonus(5);
    m_pLevel->OnBonus(19);
    // The magnet's timer is set by hand, and its value after the full end shows that this handler
    // leaves it alone.
    m_pLevel->m_TimeMagnet = 3.0f;
    EXPECT_TRUE(m_pLevel->OnBonusEnd(5));
    EXPECT_EQ(bat->GetGunShots(), 0.0f);
    EXPECT_GT(bat->GetCannonShots(), 0.0f) << "one kind ends only itself";
    EXPECT_TRUE(m_pLevel->OnBonusEnd(0));
    EXPECT_EQ(bat->GetCannonShots(), 0.0f);
    EXPECT_EQ(m_pLevel->m_TimeMagnet, 3.0f) << "the normal level ends the magnet";

    // Kind 31 can be caught, but like the others here it has no end to handle, so the answer is
    // false.
    for (int kind : {1, 2, 12, 18, 31, 37, -1})
        EXPECT_FALSE(m_pLevel->OnBonusEnd(kind)) << kind;
}

TEST_F(LevelBonusTest, CaptionsComeFromTheGameTexts)
{
    const cBalance& b = m_Services.balance[m_Services.difficulty];
    EXPECT_EQ(m_pLevel->GetBonusCaption(1), "SPEED DOWN");
    EXPECT_EQ(m_pLevel->GetBonusCaption(36), "JUMPING BRICKS");
    // The caption is put together from the balance, so a bonus worth 500 would read "500 POINTS".
    EXPECT_EQ(m_pLevel->GetBonusCaption(10), std::to_string(b.nScoreBonus) + " POINTS");
    for (int kind : {0, 12, 28, 34, 37})
        EXPECT_EQ(m_pLevel->GetBonusCaption(kind), "bonus_unknown") << kind;
    m_Services.bonusTexts.BonusMeteor = "METEORE";
    // The text is looked up at each call, so a change of language shows without rebuilding the
    // level.
    EXPECT_EQ(m_pLevel->GetBonusCaption(32), "METEORE");
}

TEST_F(LevelBonusTest, ACaptionStartsAboveTheBatSoItsDriftStaysOnTheScreen)
{
    AddBat(4.0f);
    const float batY = m_pLevel->GetBottom();
    cTextEffect* text = m_pLevel->GetTextEffect();
    // The used range before the catch marks where the new caption's quads begin, so the loop below
    // checks its glyphs and no older ones.
    const unsigned from = text->GetUsedRange();
    m_pLevel->OnBonus(10);
    ASSERT_GT(text->GetUsedRange(), from);
    for (unsigned slot = from; slot < text->GetUsedRange(); ++slot)
    {
        const orv::cSpriteVertex* q = text->GetQuad(slot);
        EXPECT_FLOAT_EQ(q[0].y, batY + 20.0f) << slot;
        // The caption is spread around the bat's x of 4, so glyphs must start between -8 and 16.
        EXPECT_LT(std::abs(q[0].x - 4.0f), 12.0f) << slot;
    }
}

} // namespace

namespace
{

// The real kinds behind the level's hooks: plain bricks and the bat.
class LevelBonusBricksTest : public ::testing::Test, public orv_test::cCapturedLog, public orv_test::cLevelHarness
{
protected:
    cBrick* AddBrick(const vec3& pos, float strength)
    {
        cBrick* brick = new cBrick(m_pLevel);
        brick->SetStrength(strength);
        brick->SetPos(pos);
        return brick;
    }
};

TEST_F(LevelBonusBricksTest, InvisibleBricksHideTargetBricksOnlyAndLightningDamagesThem)
{
    cBrick* target = AddBrick(vec3(0, -20, 0), 3.0f);
    cBrick* unbreakable = AddBrick(vec3(20, -20, 0), 0.0f); // never a target
    m_pLevel->OnBonus(26);
    EXPECT_FALSE(target->IsVisible());
    EXPECT_TRUE(unbreakable->IsVisible());
    m_pLevel->OnBonusEnd(0);
    EXPECT_TRUE(target->IsVisible());

    cBat* bat = new cBat(m_pLevel);
    bat->SetPosXYZ(0, -30, 0);
    // The level finds its bat through this id. Without it the lightning below would have no bat to
    // start from.
    m_pLevel->m_BatId = static_cast<int>(bat->GetId());
    m_pLevel->OnBonus(31);
    ASSERT_EQ(m_pLevel->m_Lightnings.size(), 1u);
    // Ten updates of 0.1 s give the lightning one second, enough to strike and leave the list. The
    // brick has strength 3, so a strike of 1 damages it without destroying it.
    for (int i = 0; i < 10; ++i)
        m_pLevel->UpdateLightning(0.1f);
    EXPECT_EQ(target->GetStrike(), 1.0f);
    EXPECT_TRUE(m_pLevel->m_Lightnings.empty());
}

} // namespace
