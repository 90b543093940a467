// The boss table: every id has its row, the rows carry their model, band, strength and attacks per
// difficulty, and the defaults fill what a row leaves out.
#include <gtest/gtest.h>

#include <set>

#include "fixtures/fake_game_services.h"
#include "objects/boss_variants.h"

namespace
{

// Pins down the set of ids and the exact-match lookup. The other tests reach rows through the same
// lookup or by index, so a missing or doubled row shows here first.
TEST(BossVariants, ElevenIdsEachWithItsOwnRow)
{
    const char* ids[] = {"01", "011", "012", "02", "021", "022", "03", "031", "032", "04", "05"};
    ASSERT_EQ(GetBossVariantCount(), 11);
    // Collects row addresses. Two ids answered by one shared row would leave fewer than 11
    // entries, which the size check after the loop catches.
    std::set<const cBossVariant*> rows;
    for (const char* id : ids)
    {
        const cBossVariant* variant = FindBossVariant(id);
        // Stops the test on a null row, because the checks below dereference the pointer.
        ASSERT_NE(variant, nullptr) << id;
        EXPECT_STREQ(variant->id, id);
        // The model is the boss family's: "boss" and the id's first two characters.
        EXPECT_EQ(orv::string(variant->model), "boss" + orv::string(id).substr(0, 2)) << id;
        // The comparison is strict, so a band of zero height fails too.
        EXPECT_LT(variant->fLowY, variant->fHighY) << id;
        EXPECT_GT(variant->fStrength, 0.0f) << id;
        rows.insert(variant);
    }
    EXPECT_EQ(rows.size(), 11u);
    // Near misses for the lookup: an empty id, one cut short, numbers without a row, a model name
    // and an id with a trailing space. Each has to give null, so a match on a prefix, or one that
    // trims its input, would fail.
    const char* unknown[] = {"", "1", "06", "013", "boss01", "01 "};
    for (const char* id : unknown)
        EXPECT_EQ(FindBossVariant(id), nullptr) << "'" << id << "'";
}

// One row of expectations: the periods of brick throw, dive, guns, lasers, shells and bomb, the burst
// and the beam.
struct cExpected
{
    const char* id;
    int difficulty;
    // Indexed by phase in the order named above. A period of 0 stands for an attack the row does
    // not have at that difficulty, as the phase count in EveryRowHasAnAttackAtEveryDifficulty
    // treats it.
    float periods[e_bossPhaseCount];
    float gunInterval;
    int gunBurst;
    float laserPower;
    float laserThickness;
};

// Every row at every difficulty, as the boss table gives it; what a row leaves out is the default
// burst of 0.3 s x 5 and the default beam of power 1.5, thickness 0.5.
TEST(BossVariants, AttacksOfEveryRowAtEveryDifficulty)
{
    // To read a line, take "012" at difficulty 1: it dives with period 7.4 and fires lasers with
    // period 10.8. It has no guns, so the burst stays at the default 0.3 x 5, while the beam is
    // its own, power 1.0 and thickness 1.0.
    const cExpected cases[] = {
        {"01", 0, {0, 6.3f, 0, 0, 0, 0}, 0.3f, 5, 1.5f, 0.5f},
        {"01", 1, {0, 4.2f, 0, 0, 0, 0}, 0.3f, 5, 1.5f, 0.5f},
        {"01", 2, {0, 2.1f, 8.7f, 0, 0, 0}, 0.2f, 4, 1.5f, 0.5f},
        {"011", 0, {0, 5.5f, 15.0f, 0, 0, 0}, 0.2f, 3, 1.5f, 0.5f},
        {"011", 1, {0, 4.4f, 5.4f, 0, 0, 0}, 0.2f, 3, 1.5f, 0.5f},
        {"011", 2, {0, 2.7f, 4.5f, 0, 0, 0}, 0.2f, 5, 1.5f, 0.5f},
        {"012", 0, {0, 7.5f, 9.8f, 0, 0, 0}, 0.2f, 3, 1.5f, 0.5f},
        {"012", 1, {0, 7.4f, 0, 10.8f, 0, 0}, 0.3f, 5, 1.0f, 1.0f},
        {"012", 2, {0, 7.2f, 0, 5.8f, 0, 0}, 0.3f, 5, 1.0f, 1.5f},
        {"02", 0, {0, 0, 0, 0, 0, 5.0f}, 0.3f, 5, 1.5f, 0.5f},
        {"02", 1, {0, 0, 0, 0, 0, 3.0f}, 0.3f, 5, 1.5f, 0.5f},
        {"02", 2, {0, 0, 6.0f, 0, 0, 2.6f}, 0.2f, 4, 1.5f, 0.5f},
        {"021", 0, {0, 0, 8.0f, 0, 0, 5.0f}, 0.2f, 3, 1.5f, 0.5f},
        {"021", 1, {0, 0, 5.8f, 0, 0, 3.5f}, 0.2f, 3, 1.5f, 0.5f},
        {"021", 2, {0, 0, 3.3f, 0, 0, 2.7f}, 0.2f, 5, 1.5f, 0.5f},
        {"022", 0, {0, 0, 8.3f, 0, 0, 5.1f}, 0.2f, 3, 1.5f, 0.5f},
        {"022", 1, {0, 0, 0, 7.8f, 0, 4.7f}, 0.3f, 5, 1.0f, 1.0f},
        {"022", 2, {0, 0, 0, 3.9f, 0, 2.7f}, 0.3f, 5, 1.0f, 1.5f},
        {"03", 0, {0, 7.0f, 0, 0, 5.0f, 0}, 0.3f, 5, 1.5f, 0.5f},
        {"03", 1, {0, 0, 0, 0, 3.0f, 0}, 0.3f, 5, 1.5f, 0.5f},
        {"03", 2, {0, 0, 3.2f, 0, 1.9f, 0}, 0.2f, 5, 1.5f, 0.5f},
        {"031", 0, {0, 0, 12.2f, 0, 7.1f, 0}, 0.2f, 3, 1.5f, 0.5f},
        {"031", 1, {0, 0, 3.6f, 0, 4.8f, 0}, 0.2f, 3, 1.5f, 0.5f},
        {"031", 2, {0, 0, 4.7f, 0, 2.8f, 0}, 0.2f, 5, 1.5f, 0.5f},
        {"032", 0, {0, 0, 4.2f, 0, 6.1f, 0}, 0.18f, 3, 1.5f, 0.5f},
        {"032", 1, {0, 0, 3.7f, 6.8f, 4.6f, 0}, 0.18f, 3, 1.0f, 1.0f},
        {"032", 2, {0, 0, 5.4f, 3.5f, 2.6f, 0}, 0.18f, 4, 1.0f, 1.5f},
        {"04", 0, {3.5f, 0, 0, 0, 0, 0}, 0.3f, 5, 1.5f, 0.5f},
        {"04", 1, {1.9f, 2.5f, 0, 0, 0, 0}, 0.3f, 5, 1.5f, 0.5f},
        {"04", 2, {1.0f, 1.3f, 0, 0, 0, 0}, 0.3f, 5, 1.5f, 0.5f},
        {"05", 0, {0, 0, 2.6f, 0, 4.1f, 0}, 0.17f, 4, 1.5f, 0.5f},
        {"05", 1, {0, 0, 1.4f, 3.3f, 2.2f, 0}, 0.18f, 4, 1.0f, 1.0f},
        {"05", 2, {0, 0, 1.4f, 2.1f, 2.4f, 0}, 0.2f, 5, 1.0f, 1.5f},
    };
    // Eleven rows at three difficulties need 33 lines. If the table grows, this stops the test
    // until the new row's three lines are added.
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), static_cast<size_t>(GetBossVariantCount()) * 3);
    for (const cExpected& c : cases)
    {
        const cBossVariant* variant = FindBossVariant(c.id);
        ASSERT_NE(variant, nullptr) << c.id;
        const cBossDifficulty& d = GetBossDifficulty(*variant, c.difficulty);
        // The message prints the index plus 4, so a wrong brick throw (index 0) is reported as
        // phase 4 and a wrong bomb (index 5) as phase 9.
        for (int i = 0; i < e_bossPhaseCount; ++i)
            EXPECT_FLOAT_EQ(d.periods[i], c.periods[i])
                << c.id << " difficulty " << c.difficulty << " phase " << i + 4;
        EXPECT_FLOAT_EQ(d.fGunInterval, c.gunInterval) << c.id << " " << c.difficulty;
        EXPECT_EQ(d.nGunBurst, c.gunBurst) << c.id << " " << c.difficulty;
        EXPECT_FLOAT_EQ(d.fLaserPower, c.laserPower) << c.id << " " << c.difficulty;
        EXPECT_FLOAT_EQ(d.fLaserThickness, c.laserThickness) << c.id << " " << c.difficulty;
    }
}

TEST(BossVariants, BandsAndStrengths)
{
    // Band and strength are read from the row itself and not from its difficulty entries, so one
    // line per id is enough. The fLowY and fHighY of "03", for example, are 35 and 60 at all three
    // difficulties.
    struct
    {
        const char* id;
        float low, high, strength;
    } cases[] = {
        {"01", 30, 100, 20}, {"011", 30, 100, 25}, {"012", 30, 100, 25}, {"02", 35, 100, 30},
        {"021", 35, 100, 40}, {"022", 35, 100, 55}, {"03", 35, 60, 70},  {"031", 35, 60, 55},
        {"032", 35, 60, 65},  {"04", 25, 100, 90},  {"05", 40, 100, 140},
    };
    for (const auto& c : cases)
    {
        const cBossVariant* variant = FindBossVariant(c.id);
        ASSERT_NE(variant, nullptr);
        EXPECT_FLOAT_EQ(variant->fLowY, c.low) << c.id;
        EXPECT_FLOAT_EQ(variant->fHighY, c.high) << c.id;
        EXPECT_FLOAT_EQ(variant->fStrength, c.strength) << c.id;
    }
}

// Walks the table by index instead of by id, so a row that no id list in these tests mentions is
// still checked.
TEST(BossVariants, EveryRowHasAnAttackAtEveryDifficulty)
{
    for (int i = 0; i < GetBossVariantCount(); ++i)
        for (int difficulty = 0; difficulty < 3; ++difficulty)
        {
            const cBossDifficulty& d = GetBossDifficulty(GetBossVariant(i), difficulty);
            int phases = 0;
            for (float period : d.periods)
            {
                // A negative period is an error in its own right; without this check it would just
                // be passed over as an attack the row lacks.
                EXPECT_GE(period, 0.0f);
                if (period > 0.0f) ++phases;
            }
            EXPECT_GT(phases, 0) << GetBossVariant(i).id << " " << difficulty;
            // Interval and burst have to be positive even where the guns are unused: "01" at
            // difficulty 0 has a gun period of 0 and still carries the default 0.3 and 5.
            EXPECT_GT(d.fGunInterval, 0.0f);
            EXPECT_GT(d.nGunBurst, 0);
        }
}

// The two lookups treat a bad index differently. A difficulty is clamped to the nearest end, so -3
// reads entry 0 and 7 reads entry 2, while a row index past either end falls back to the first
// row, so 11 gives row 0 and not the last one. Addresses are compared, so an equal copy would not
// pass.
TEST(BossVariants, DifficultyOutsideTheRangeReadsTheNearest)
{
    const cBossVariant& variant = *FindBossVariant("011");
    EXPECT_EQ(&GetBossDifficulty(variant, -3), &variant.difficulty[0]);
    EXPECT_EQ(&GetBossDifficulty(variant, 1), &variant.difficulty[1]);
    EXPECT_EQ(&GetBossDifficulty(variant, 7), &variant.difficulty[2]);
    EXPECT_EQ(&GetBossVariant(-1), &GetBossVariant(0));
    EXPECT_EQ(&GetBossVariant(11), &GetBossVariant(0));
}

TEST(BossVariants, DifficultyComesFromTheCurrentPlayer)
{
    {
        // The inner scope limits the fake's life. While it exists the level read is its 2; after
        // the closing brace there are no fake services left and the level has to come back as 0.
        orv_test::cFakeGameServices services;
        services.difficulty = 2;
        EXPECT_EQ(GetBossDifficultyLevel(), 2);
    }
    EXPECT_EQ(GetBossDifficultyLevel(), 0);
}

} // namespace
