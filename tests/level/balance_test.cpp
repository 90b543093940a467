/*
 * Pins the numbers and the layout of the balance record, and the way the rest of the game reads
 * it. One table of rows drives the field checks: each row carries a reader for the value and one
 * for the address, so a single loop compares the defaults and the three filled records and also
 * proves the order in memory. The threshold list is a vector and gets its own test. The last test
 * goes through gb() with fake services, where the difficulty picks the record and a counting log
 * sink watches for warnings.
 */
#include "level/balance.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/log.h"
#include "fixtures/fake_game_services.h"
#include "level/game_services.h"

namespace
{

// Hides the field's type behind two readers, so int, unsigned and float fields fit in one table. A
// double holds each 32-bit value exactly, which is why the test can compare with plain equality.
// The table must keep its f suffixes for this: 0.68f widens to the same double as the stored
// float, while 0.68 would not.
template <class T> std::pair<std::function<double(const cBalance&)>, std::function<const void*(const cBalance&)>>
Field(T cBalance::*member)
{
    return {[member](const cBalance& b) { return static_cast<double>(b.*member); },
            [member](const cBalance& b) { return static_cast<const void*>(&(b.*member)); }};
}
// The letter must match the field's declared type, since a pointer to a float member does not
// convert to a pointer to an int member and the row would not compile.
const auto I = Field<int>;
const auto U = Field<unsigned>;
const auto F = Field<float>;

struct cRowInit
{
    const char* name;
    // The first function reads the value, the second gives the field's address inside the record
    // passed in.
    std::pair<std::function<double(const cBalance&)>, std::function<const void*(const cBalance&)>> field;
    // The last three are compared with what FillBalance writes for difficulty 0, 1 and 2.
    double def, easy, medium, hard;
};

// Every scalar field in the record's order, with its default and its easy, medium and hard values.
const std::vector<cRowInit>& Rows()
{
    // Built at the first call and shared afterwards. A new field needs a row at its own place in
    // the struct, and both counts of 64 in the test below must grow with it.
    static const std::vector<cRowInit> rows = {
        {"nScoreForRobot", I(&cBalance::nScoreForRobot), 100, 100, 100, 100},
        {"nScoreForBonus", I(&cBalance::nScoreForBonus), 10, 10, 10, 10},
        {"nDeadRobots", U(&cBalance::nDeadRobots), 30, 25, 25, 25},
        {"fBatK0", F(&cBalance::fBatK0), 0.68f, 0.68f, 0.68f, 0.68f},
        {"fBatH0", F(&cBalance::fBatH0), 11.5f, 11.5f, 11.5f, 11.5f},
        {"fBatH1", F(&cBalance::fBatH1), 9.2f, 9.2f, 9.2f, 9.2f},
        {"fSpeedBall", F(&cBalance::fSpeedBall), 40.0f, 40.0f, 41.5f, 48.0f},
        {"fSpeedBallFactor", F(&cBalance::fSpeedBallFactor), 1.25f, 1.25f, 1.25f, 1.25f},
        {"nScoreBrick", I(&cBalance::nScoreBrick), 10, 10, 10, 10},
        {"fDistMagnetto", F(&cBalance::fDistMagnetto), 8.0f, 7.0f, 8.0f, 9.0f},
        {"fSpeedMagnettoForce", F(&cBalance::fSpeedMagnettoForce), 7.0f, 5.6f, 7.0f, 8.4f},
        {"fDistRobotBat", F(&cBalance::fDistRobotBat), 24.0f, 30.0f, 24.0f, 20.0f},
        {"fSpeedProvider", F(&cBalance::fSpeedProvider), 6.5f, 5.5f, 6.5f, 7.7f},
        {"nProviderMax", I(&cBalance::nProviderMax), 2, 1, 2, 2},
        {"fSpeedRepairer", F(&cBalance::fSpeedRepairer), 9.0f, 7.2f, 9.0f, 10.8f},
        {"fTimeRepairer", F(&cBalance::fTimeRepairer), 2.0f, 1.6f, 2.0f, 2.4f},
        {"nRepairerMax", I(&cBalance::nRepairerMax), 2, 1, 2, 2},
        {"fSpeedGuard", F(&cBalance::fSpeedGuard), 8.0f, 6.4f, 8.0f, 9.6f},
        {"nGuardMax", I(&cBalance::nGuardMax), 2, 2, 2, 3},
        {"fSpeedKamikaze", F(&cBalance::fSpeedKamikaze), 8.0f, 6.4f, 8.0f, 9.6f},
        {"nKamikazeMax", I(&cBalance::nKamikazeMax), 1, 1, 1, 1},
        {"fTimeKamikaze", F(&cBalance::fTimeKamikaze), 20.0f, 24.0f, 20.0f, 16.0f},
        {"fDistKamikazeBat", F(&cBalance::fDistKamikazeBat), 24.0f, 30.0f, 24.0f, 20.0f},
        {"fSpeedKamikazeFall", F(&cBalance::fSpeedKamikazeFall), 30.0f, 24.0f, 30.0f, 36.0f},
        {"fSpeedBoss", F(&cBalance::fSpeedBoss), 24.0f, 20.0f, 24.0f, 28.0f},
        {"fSpeedBossFast", F(&cBalance::fSpeedBossFast), 27.0f, 22.0f, 27.0f, 32.0f},
        {"fSpeedBossBrick", F(&cBalance::fSpeedBossBrick), 100.0f, 70.0f, 90.0f, 100.0f},
        {"fSpeedBossFall", F(&cBalance::fSpeedBossFall), 60.0f, 48.0f, 60.0f, 72.0f},
        {"fTimeGunDelta", F(&cBalance::fTimeGunDelta), 0.2f, 0.18f, 0.2f, 0.24f},
        {"fSpeedGunBullet", F(&cBalance::fSpeedGunBullet), 50.0f, 54.0f, 50.0f, 46.0f},
        {"fDeltaCannon", F(&cBalance::fDeltaCannon), 0.2f, 0.24f, 0.2f, 0.18f},
        {"fRadiusCannon", F(&cBalance::fRadiusCannon), 4.0f, 5.0f, 4.0f, 3.2f},
        {"fTimeBallDefence", F(&cBalance::fTimeBallDefence), 50.0f, 60.0f, 50.0f, 40.0f},
        {"nScoreBonus", I(&cBalance::nScoreBonus), 10, 10, 10, 10},
        {"fTimeDestroyRobots", F(&cBalance::fTimeDestroyRobots), 10.0f, 12.0f, 10.0f, 8.0f},
        {"fTimeBatMagnet", F(&cBalance::fTimeBatMagnet), 40.0f, 48.0f, 40.0f, 32.0f},
        {"fTimeBatAttraction", F(&cBalance::fTimeBatAttraction), 25.0f, 30.0f, 25.0f, 20.0f},
        {"fFactorBatAttraction", F(&cBalance::fFactorBatAttraction), 0.1f, 0.14f, 0.1f, 0.08f},
        {"fDistBatAttraction", F(&cBalance::fDistBatAttraction), 30.0f, 40.0f, 30.0f, 23.0f},
        {"nBonusBricks", I(&cBalance::nBonusBricks), 5, 6, 5, 4},
        {"fTimeBonusBricks", F(&cBalance::fTimeBonusBricks), 0.7f, 0.7f, 0.7f, 0.7f},
        {"fTimeBallExplosive", F(&cBalance::fTimeBallExplosive), 20.0f, 24.0f, 20.0f, 16.0f},
        {"fRadiusBallExplosive", F(&cBalance::fRadiusBallExplosive), 4.0f, 4.8f, 4.0f, 3.2f},
        {"fTimeRobotScore", F(&cBalance::fTimeRobotScore), 20.0f, 20.0f, 20.0f, 20.0f},
        {"fTimeRobotScoreDelta", F(&cBalance::fTimeRobotScoreDelta), 4.0f, 4.0f, 4.0f, 4.0f},
        {"nBulletsGun", I(&cBalance::nBulletsGun), 30, 36, 30, 24},
        {"nLaser", I(&cBalance::nLaser), 5, 6, 5, 4},
        {"nCannons", I(&cBalance::nCannons), 12, 14, 12, 10},
        {"fTimeEvilGuard", F(&cBalance::fTimeEvilGuard), 20.0f, 16.0f, 20.0f, 24.0f},
        {"fTimeEvilGuardDelta", F(&cBalance::fTimeEvilGuardDelta), 3.0f, 3.6f, 3.0f, 2.4f},
        {"fTimeBombing", F(&cBalance::fTimeBombing), 10.0f, 8.0f, 10.0f, 12.0f},
        {"fTimeBombingDelta", F(&cBalance::fTimeBombingDelta), 1.0f, 1.2f, 1.0f, 0.8f},
        {"fTimeCrazyBall", F(&cBalance::fTimeCrazyBall), 20.0f, 16.0f, 20.0f, 24.0f},
        {"fTimeInvisibleBricks", F(&cBalance::fTimeInvisibleBricks), 20.0f, 16.0f, 20.0f, 24.0f},
        {"fTimeBlinkBall", F(&cBalance::fTimeBlinkBall), 20.0f, 16.0f, 20.0f, 24.0f},
        {"fTimeBlinkBallDelta", F(&cBalance::fTimeBlinkBallDelta), 0.7f, 0.56f, 0.7f, 0.84f},
        {"fTimeDrunkBall", F(&cBalance::fTimeDrunkBall), 20.0f, 16.0f, 20.0f, 24.0f},
        {"fTimeFreezeRobots", F(&cBalance::fTimeFreezeRobots), 40.0f, 60.0f, 40.0f, 20.0f},
        {"fTimeMeteor", F(&cBalance::fTimeMeteor), 6.0f, 6.0f, 6.0f, 6.0f},
        {"fTimeMeteorDelta", F(&cBalance::fTimeMeteorDelta), 0.18f, 0.28f, 0.36f, 0.44f},
        {"fTimeHelp", F(&cBalance::fTimeHelp), 5.0f, 6.0f, 5.0f, 4.5f},
        {"fTimeHelpDelta", F(&cBalance::fTimeHelpDelta), 2.0f, 1.6f, 2.0f, 2.0f},
        {"fTimeFlaksOff", F(&cBalance::fTimeFlaksOff), 40.0f, 32.0f, 40.0f, 48.0f},
        {"fTimeJumpingBricks", F(&cBalance::fTimeJumpingBricks), 20.0f, 16.0f, 20.0f, 24.0f},
    };
    return rows;
}

TEST(Balance, DefaultsAndTheThreeDifficultiesFieldByFieldInOrder)
{
    const cBalance defaults;
    cBalance records[3];
    // A refused fill ends the test here, before the loop could compare a record that was never
    // filled.
    for (int d = 0; d < 3; ++d)
        ASSERT_TRUE(FillBalance(records[d], d));
    // The walk starts at the threshold list, so the first row has to lie behind it in memory.
    const void* previous = &defaults.arrNextRPG;
    for (const cRowInit& row : Rows())
    {
        EXPECT_EQ(row.field.first(defaults), row.def) << row.name;
        EXPECT_EQ(row.field.first(records[0]), row.easy) << row.name;
        EXPECT_EQ(row.field.first(records[1]), row.medium) << row.name;
        EXPECT_EQ(row.field.first(records[2]), row.hard) << row.name;
        const void* here = row.field.second(defaults);
        // Strictly rising addresses reject a field listed twice as well as two rows swapped. A row
        // left out still passes here and is caught by the counts after the loop.
        EXPECT_LT(previous, here) << row.name << " is out of order";
        previous = here;
    }
    EXPECT_EQ(Rows().size(), 64u);
    // Every scalar takes 4 bytes, so 64 of them add 256 to the vector's size. Where the vector is
    // aligned to 8 bytes, an odd number of fields would add 4 bytes of padding at the end, and
    // this sum would have to allow for it.
    EXPECT_EQ(sizeof(cBalance), sizeof(std::vector<int>) + 64 * 4) << "no field beyond the table";
}

TEST(Balance, Thresholds)
{
    const cBalance defaults;
    ASSERT_EQ(defaults.arrNextRPG.size(), 16u);
    // The defaults rise evenly, from 10000 at index 0 to 160000 at index 15.
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(defaults.arrNextRPG[i], static_cast<int>(10000 * (i + 1)));
    // All three difficulties share this list. It differs from the defaults at the first entry,
    // 4800 against 10000, so a fill that left the list alone would show.
    const std::vector<int> start = {4800,   16500,  30000,  45000,  63000,  79000,  96000,  113000,
                                    130000, 147000, 164000, 181000, 200000, 220000, 240000, 260000};
    for (int d = 0; d < 3; ++d)
    {
        // A new record for each difficulty, so that values from the previous fill cannot satisfy
        // the check.
        cBalance record;
        FillBalance(record, d);
        EXPECT_EQ(record.arrNextRPG, start) << d;
    }
    // A difficulty outside 0 to 2 is refused and the record stays as it was. The list is the
    // telling check, because 40.0 is both the default and the easy ball speed.
    cBalance untouched;
    EXPECT_FALSE(FillBalance(untouched, 3));
    EXPECT_FALSE(FillBalance(untouched, -1));
    EXPECT_EQ(untouched.arrNextRPG, defaults.arrNextRPG);
    EXPECT_EQ(untouched.fSpeedBall, 40.0f);
}

TEST(Settings, Defaults)
{
    const cSettings s;
    EXPECT_FLOAT_EQ(s.fMouseSpeed, 0.3f);
    EXPECT_TRUE(s.strLinkHiscores.empty());
    EXPECT_TRUE(s.strCoderChain.empty());
    EXPECT_EQ(s.iRenderInfo, 0);
    EXPECT_EQ(s.iCheatMode, 0);
}

class cCountingSink : public orv::cLogSink
{
public:
    void Message(const char*, const char*, const char* level, const char* sender, const orv::cFormatArg*,
                 const orv::cFormatArg*, const orv::cFormatArg*, const orv::cFormatArg*) override
    {
        // The wrapping in orv::string compares the text; two bare char pointers would compare
        // addresses.
        if (orv::string(level) == "warning" && orv::string(sender) == "gb") ++warnings;
    }
    void Print(const char*, const orv::cFormatArg* const[8]) override {}
    int warnings = 0;
};

TEST(Balance, TheCurrentRecordFollowsTheDifficultyAndADamagedOneReadsTheNearest)
{
    cCountingSink sink;
    // The sink lives on this test's stack, so the old one must be back before the function
    // returns. The checks in between are EXPECT, which carry on after a failure and still reach
    // the restore.
    orv::cLogSink* old = orv::SetLogSink(&sink);
    {
        EXPECT_FLOAT_EQ(gb().fSpeedBall, 40.0f) << "without services: the defaults";
        // Scoped to the inner block, so that its end can be observed: afterwards GetGameServices()
        // is null again.
        orv_test::cFakeGameServices services;
        struct cCase
        {
            int difficulty;
            float speed;
        };
        for (const cCase& c : {cCase{0, 40.0f}, cCase{1, 41.5f}, cCase{2, 48.0f}, cCase{7, 48.0f}, cCase{-4, 40.0f}})
        {
            services.difficulty = c.difficulty;
            // Comparing addresses shows that gb() refers to the services' own record. The speed
            // alone could not tell the easy record from the defaults. Difficulty 7 is clamped to
            // index 2 and -4 to index 0.
            EXPECT_EQ(&gb(), &services.balance[c.difficulty < 0 ? 0 : c.difficulty > 2 ? 2 : c.difficulty]);
            EXPECT_FLOAT_EQ(gb().fSpeedBall, c.speed) << c.difficulty;
        }
        // The cases 7 and -4 read gb() twice each, so four damaged reads share one warning.
        EXPECT_EQ(sink.warnings, 1) << "warned once, not at every read";
        services.settings.iCheatMode = 1;
        EXPECT_EQ(GetGameSettings().iCheatMode, 1);
    }
    EXPECT_EQ(GetGameServices(), nullptr);
    orv::SetLogSink(old);
}

} // namespace
