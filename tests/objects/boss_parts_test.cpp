// The boss's part bookkeeping: names, the damage share, the random break and the bound removal that
// keeps the view body and the part indices in step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixtures/seeded_random.h"
#include "graphics/body.h"
#include "graphics/bound.h"
#include "objects/boss_parts.h"

namespace
{

// Every part attached: surface index = part index.
std::vector<int> AllParts()
{
    std::vector<int> parts(e_bpCount);
    for (int i = 0; i < e_bpCount; ++i)
        parts[i] = i;
    return parts;
}

std::vector<int> OnlyParts(std::initializer_list<int> attached)
{
    std::vector<int> parts(e_bpCount, -1);
    for (int part : attached)
        parts[part] = part;
    return parts;
}

TEST(BossParts, NamesByIndex)
{
    const char* expected[e_bpCount] = {"base",    "l_hand",  "r_hand",  "gun00",   "gun01",
                                       "gun02",   "laser00", "laser01", "laser02", "shell00",
                                       "shell01", "shell02", "shell03"};
    for (int i = 0; i < e_bpCount; ++i)
        EXPECT_STREQ(GetBossPartName(i), expected[i]) << i;
    EXPECT_STREQ(GetBossPartName(-1), "");
    EXPECT_STREQ(GetBossPartName(e_bpCount), "");
}

TEST(BossParts, DamageShareOverTheBreakableParts)
{
    EXPECT_EQ(CountBossBreakableParts(AllParts()), 12);
    EXPECT_FLOAT_EQ(GetBossDamagePerPart(20.0f, CountBossBreakableParts(AllParts())), 20.0f / 12.0f);
    // Only the hands besides the base: the strength over two.
    EXPECT_FLOAT_EQ(GetBossDamagePerPart(20.0f, CountBossBreakableParts(OnlyParts({0, 1, 2}))), 10.0f);
    // No breakable part: no damage is ever enough, and no division by zero happens.
    const float none = GetBossDamagePerPart(20.0f, CountBossBreakableParts(OnlyParts({0})));
    EXPECT_TRUE(std::isinf(none) && none > 0.0f);
    EXPECT_TRUE(std::isinf(GetBossDamagePerPart(0.0f, 0)));
}

// The draw that RandomInt(0, n - 1) gives from a seed, without keeping the step.
int DrawFrom(uint32_t seed, int n)
{
    orv_test::cSeededRandom random(seed);
    return RandomInt(0, n - 1);
}

TEST(BossParts, RandomBreakFollowsTheDrawOverWeaponParts)
{
    // With both hands and one weapon part, three breakable parts: only the draw at position 0 finds
    // the weapon; draws 1 and 2 fall beyond the attached weapons and break nothing.
    const std::vector<int> parts = OnlyParts({0, 1, 2, 7});
    int weapon = 0, nothing = 0;
    for (uint32_t seed = 1; seed < 61; ++seed)
    {
        const int draw = DrawFrom(seed, 3);
        orv_test::cSeededRandom random(seed);
        const int broken = PickBossRandomBreak(parts);
        EXPECT_EQ(broken, draw == 0 ? 7 : -1) << "seed " << seed;
        (broken == 7 ? weapon : nothing) += 1;
    }
    EXPECT_GT(weapon, 0);
    EXPECT_GT(nothing, 0);

    // Everything attached: the draw is the position among the ten weapon parts from gun00 on, and
    // the last two positions (twelve breakable parts) break nothing.
    for (uint32_t seed = 1; seed < 40; ++seed)
    {
        const int draw = DrawFrom(seed, 12);
        orv_test::cSeededRandom random(seed);
        EXPECT_EQ(PickBossRandomBreak(AllParts()), draw < 10 ? e_bpGunFirst + draw : -1) << "seed " << seed;
    }

    // Gaps are skipped in ascending order.
    const std::vector<int> gaps = OnlyParts({0, 4, 9, 12});
    for (uint32_t seed = 1; seed < 40; ++seed)
    {
        const int draw = DrawFrom(seed, 3);
        orv_test::cSeededRandom random(seed);
        const int expected[3] = {4, 9, 12};
        EXPECT_EQ(PickBossRandomBreak(gaps), expected[draw]) << "seed " << seed;
    }
}

TEST(BossParts, RandomBreakWithoutWeaponsBreaksNothing)
{
    orv_test::cSeededRandom random(77);
    // Base and hands only: a draw happens and breaks nothing.
    EXPECT_EQ(PickBossRandomBreak(OnlyParts({0, 1, 2})), -1);
    EXPECT_NE(g_RandomSeed, 77u);
    // Nothing breakable: not even a draw.
    const uint32_t before = g_RandomSeed;
    EXPECT_EQ(PickBossRandomBreak(OnlyParts({0})), -1);
    EXPECT_EQ(g_RandomSeed, before);
}

// A body of bounds named like the parts, one sphere each with the part index as its radius, in
// the order base, gun00, laser00, shell00, l_hand.
class BossPartBounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const int order[] = {e_bpBase, e_bpGunFirst, e_bpLaserFirst, e_bpShellFirst, e_bpLeftHand};
        for (int part : order)
            new cSphere(&m_Own, GetBossPartName(part), static_cast<float>(part) + 1.0f);
        m_View = m_Own;
        m_PartBounds.assign(e_bpCount, -1);
        for (int i = 0; i < e_bpCount; ++i)
            m_PartBounds[i] = m_Own.FindBound(GetBossPartName(i));
    }

    // Every part still attached names the bound of its own name, in both bodies, and the two
    // bodies hold the same bounds in the same order.
    void ExpectInStep() const
    {
        ASSERT_EQ(m_View.GetBoundCount(), m_Own.GetBoundCount());
        for (unsigned b = 0; b < m_Own.GetBoundCount(); ++b)
        {
            EXPECT_EQ(m_View.GetBound(b)->m_strName, m_Own.GetBound(b)->m_strName) << b;
            EXPECT_FLOAT_EQ(static_cast<const cSphere*>(m_View.GetBound(b))->m_Radius,
                            static_cast<const cSphere*>(m_Own.GetBound(b))->m_Radius);
        }
        for (int i = 0; i < e_bpCount; ++i)
        {
            if (m_PartBounds[i] == -1) continue;
            EXPECT_EQ(m_Own.GetBound(static_cast<unsigned>(m_PartBounds[i]))->m_strName, GetBossPartName(i))
                << i;
            EXPECT_EQ(m_View.GetBound(static_cast<unsigned>(m_PartBounds[i]))->m_strName, GetBossPartName(i))
                << i;
        }
    }

    cBody m_Own;
    cBody m_View;
    std::vector<int> m_PartBounds;
};

TEST_F(BossPartBounds, MiddlePartLeavesBothBodiesAndLaterIndicesFollow)
{
    RemoveBossPartBound(m_PartBounds, e_bpGunFirst, m_Own, &m_View);
    EXPECT_EQ(m_PartBounds[e_bpGunFirst], -1);
    EXPECT_EQ(m_Own.GetBoundCount(), 4u);
    EXPECT_EQ(m_Own.FindBound("gun00"), -1);
    EXPECT_EQ(m_View.FindBound("gun00"), -1);
    // The laser's bound was at 2 and is at 1 now, in both bodies.
    EXPECT_EQ(m_PartBounds[e_bpLaserFirst], 1);
    ExpectInStep();

    // A weapon broken off before another keeps the other's bound hit-testable under its own index.
    RemoveBossPartBound(m_PartBounds, e_bpLaserFirst, m_Own, &m_View);
    EXPECT_EQ(m_PartBounds[e_bpShellFirst], 1);
    EXPECT_EQ(m_PartBounds[e_bpLeftHand], 2);
    EXPECT_EQ(m_PartBounds[e_bpBase], 0);
    ExpectInStep();
}

TEST_F(BossPartBounds, PartsWithoutBoundAndBadIndicesChangeNothing)
{
    const std::vector<int> before = m_PartBounds;
    RemoveBossPartBound(m_PartBounds, e_bpRightHand, m_Own, &m_View); // no bound of that name
    RemoveBossPartBound(m_PartBounds, -1, m_Own, &m_View);
    RemoveBossPartBound(m_PartBounds, e_bpCount, m_Own, &m_View);
    EXPECT_EQ(m_PartBounds, before);
    EXPECT_EQ(m_Own.GetBoundCount(), 5u);
    ExpectInStep();

    // Broken off twice: the second time finds no bound.
    RemoveBossPartBound(m_PartBounds, e_bpLeftHand, m_Own, &m_View);
    RemoveBossPartBound(m_PartBounds, e_bpLeftHand, m_Own, &m_View);
    EXPECT_EQ(m_Own.GetBoundCount(), 4u);
    ExpectInStep();

    // Without a view body only the own body changes.
    RemoveBossPartBound(m_PartBounds, e_bpBase, m_Own, nullptr);
    EXPECT_EQ(m_Own.GetBoundCount(), 3u);
    EXPECT_EQ(m_PartBounds[e_bpGunFirst], 0);
}

} // namespace
