// Player profiles: construction and numbered ids, player.dat and the theme progress files, level
// records, and deleting a profile.
#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>

#include "app/saves/player.h"
#include "core/bit_stream.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/file_test_util.h"

namespace
{

using orv::string;

// Checks player profiles against an in-memory host and real files below a temporary home. A player
// takes its first values from the host, and Save and Load carry its main fields through
// player.dat. Level records are built up in arrThemes, and SaveProgress writes them to one file
// per theme and empties the list. LoadProgress goes the other way, guided by the host's theme
// names. The byte strings fix both file formats, so a change in field order or width fails here
// before it can make existing profiles unreadable.
class cFakeHost : public cPlayerHost
{
public:
    string GetUserName() const override { return strUser; }
    // The check is needed because front() on an empty vector is undefined; an empty name tells the
    // player that there is no bat.
    string GetFirstBat() const override { return bats.empty() ? string() : bats.front(); }
    unsigned GetPlayerCounter() const override { return nCounter; }
    // Uses the same wrapping rule that the counter test checks, so ids made through this host
    // follow it.
    void IncPlayerCounter() override { nCounter = NextPlayerCounter(nCounter); }
    // Ids the host knows as taken. They count in addition to the folders found on disk.
    bool IsProfileIdUsed(const string& id) const override
    {
        return std::find(used.begin(), used.end(), id) != used.end();
    }
    std::vector<string> GetThemeNames() const override { return themes; }
    const cDifficultyTexts* GetDifficultyTexts() const override { return pTexts; }

    string strUser = "annabelle";
    std::vector<string> bats{"bat01", "bat02"};
    unsigned nCounter = 1;
    std::vector<string> used;
    // LoadProgress looks for the files of these themes and no others.
    std::vector<string> themes{"forest", "sea"};
    // Null selects the built-in English difficulty words.
    const cDifficultyTexts* pTexts = nullptr;
};

class PlayerTest : public orv_test::cTempHomeTest
{
protected:
    // Without an argument this gives the profile root, including its trailing slash.
    string Profile(const string& rest = "") const { return orv::GetPathVar(orv::e_AppPath) + "/profile/" + rest; }
    static void MakeDirs(const string& path) { ASSERT_EQ(std::system(("mkdir -p '" + path + "'").c_str()), 0); }
    cFakeHost m_Host;
};

// Ann, hard, 3 lives, robot counter 4, bat01, forest level 5.
const string kAnnProfile("\x03\x00"
                         "Ann"
                         "\x02\x00\x00\x00"
                         "\x03\x00\x00\x00"
                         "\x04\x00\x00\x00"
                         "\x05\x00"
                         "bat01"
                         "\x06\x00"
                         "forest"
                         "\x05\x00\x00\x00",
                         36);

// A level record: show tip 0, score 1200, lives 4, robots 2, bat02, upgrades 1 2 3 4.
const string kLevelRecord("\x00\x00\x00\x00"
                          "\xb0\x04\x00\x00"
                          "\x04\x00\x00\x00"
                          "\x02\x00\x00\x00"
                          "\x05\x00"
                          "bat02"
                          "\x04\x00\x00\x00"
                          "\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00",
                          43);

TEST_F(PlayerTest, ConstructionSetsTheInitialValuesAndTouchesNoFile)
{
    // An empty id makes the player take its number from the counter, padded to three digits, and
    // move the counter on: 7 gives plr007 and leaves 8.
    m_Host.nCounter = 7;
    cPlayer p("", &m_Host);
    EXPECT_EQ(p.strId, "plr007");
    EXPECT_EQ(m_Host.nCounter, 8u);
    // The user name is cut to six characters, so "annabelle" becomes "annabe".
    EXPECT_EQ(p.strName, "annabe");
    EXPECT_EQ(p.nDifficulty, 1);
    EXPECT_EQ(p.nScore, 0);
    EXPECT_EQ(p.nLives, 5);
    EXPECT_EQ(p.nRobots, 0);
    EXPECT_EQ(p.strBat, "bat01");
    EXPECT_EQ(p.strTheme, "");
    EXPECT_EQ(p.nLevel, 0);
    EXPECT_EQ(p.arrRpg, std::vector<int>(4, 0));
    EXPECT_TRUE(p.arrThemes.empty());
    // A profile gets its folder when it is saved, not when it is constructed, so abandoned players
    // leave nothing on disk.
    EXPECT_FALSE(orv::cFileSystem().Exist(orv::filename("{AppPath}/profile/")));

    // A given id is kept as it is and uses up no number.
    cPlayer named("plr042", &m_Host);
    EXPECT_EQ(named.strId, "plr042");
    EXPECT_EQ(m_Host.nCounter, 8u);

    m_Host.bats.clear();
    // The log is emptied so that the comparison below proves exactly one warning.
    m_Log.entries.clear();
    cPlayer batless("x", &m_Host);
    EXPECT_EQ(batless.strBat, "");
    EXPECT_EQ(m_Log.entries, std::vector<string>{"warning cProfileAddWF: Insert player. Bats not found!\n"});
}

TEST_F(PlayerTest, TheCounterWrapsAndNewIdsSkipTakenOnes)
{
    EXPECT_EQ(NextPlayerCounter(1), 2u);
    // 999 is the last number and is followed by 0. A counter already beyond it, such as 5000, also
    // goes to 0.
    EXPECT_EQ(NextPlayerCounter(998), 999u);
    EXPECT_EQ(NextPlayerCounter(999), 0u);
    EXPECT_EQ(NextPlayerCounter(5000), 0u);
    EXPECT_EQ(FormatProfileId(0), "plr000");
    // Three digits are a minimum width; longer numbers are not cut.
    EXPECT_EQ(FormatProfileId(1234), "plr1234");

    // Two kinds of taken ids stand in the way: the host knows plr998, and plr999 exists as a
    // folder. Starting at 998, both are skipped, the counter wraps, and plr000 is used with 1 left
    // as the next number.
    MakeDirs(Profile("plr999"));
    m_Host.nCounter = 998;
    m_Host.used = {"plr998"};
    cPlayer p("", &m_Host);
    EXPECT_EQ(p.strId, "plr000");
    EXPECT_EQ(m_Host.nCounter, 1u);
}

TEST_F(PlayerTest, PlayerDatHoldsTheSevenFieldsInFileOrder)
{
    cPlayer ann("plr001", &m_Host);
    ann.strName = "Ann";
    ann.nDifficulty = 2;
    ann.nLives = 3;
    ann.nRobots = 4;
    ann.strBat = "bat01";
    ann.strTheme = "forest";
    ann.nLevel = 5;
    ann.nScore = 777; // not part of the file
    ann.Save();
    // Integers are four bytes, low byte first, and each string follows a two-byte length: 2+3 for
    // the name, three integers, 2+5 for the bat, 2+6 for the theme and the level make 36. Save
    // also had to create the folder, as nothing made it before.
    EXPECT_EQ(ReadFile(Profile("plr001/player.dat")), kAnnProfile);

    cPlayer back("plr001", &m_Host);
    back.Load();
    EXPECT_EQ(back.strName, "Ann");
    EXPECT_EQ(back.nDifficulty, 2);
    EXPECT_EQ(back.nLives, 3);
    EXPECT_EQ(back.nRobots, 4);
    EXPECT_EQ(back.strBat, "bat01");
    EXPECT_EQ(back.strTheme, "forest");
    EXPECT_EQ(back.nLevel, 5);
    // The score was 777 when saved but is not stored, so it keeps its constructed value.
    EXPECT_EQ(back.nScore, 0);

    // A missing or empty file leaves the constructed values.
    for (const char* content : {static_cast<const char*>(""), static_cast<const char*>(nullptr)})
    {
        if (content)
            WriteFile(Profile("plr001/player.dat"), content);
        else
            ::unlink(Profile("plr001/player.dat").c_str());
        cPlayer fresh("plr001", &m_Host);
        fresh.Load();
        EXPECT_EQ(fresh.strName, "annabe");
        EXPECT_EQ(fresh.nLives, 5);
    }
}

TEST_F(PlayerTest, FilesThatCannotBeReadAreNotOverwritten)
{
    MakeDirs(Profile("plr003"));
    WriteFile(Profile("plr003/player.dat"), "");
    // Grows the file to one byte over the load limit, so it exists but can't be loaded.
    ASSERT_EQ(::truncate(Profile("plr003/player.dat").c_str(), orv::kMaxLoadSize + 1), 0);
    WriteFile(Profile("plr003/forest.dat"), "");
    ASSERT_EQ(::truncate(Profile("plr003/forest.dat").c_str(), orv::kMaxLoadSize + 1), 0);
    cPlayer p("plr003", &m_Host);
    p.Load();
    p.LoadProgress();
    // Forest is refused and sea has no file, so neither leaves a theme behind.
    EXPECT_TRUE(p.arrThemes.empty());
    // Forest now has a fresh record in memory while its old file is still unread. Saving that
    // record would destroy the progress on disk. Sea has no such file and may be written.
    p.GetLevelProgress("forest", 0);
    p.GetLevelProgress("sea", 0);
    p.SaveProgress();
    p.Save();
    for (const char* file : {"plr003/player.dat", "plr003/forest.dat"})
    {
        struct stat st;
        ASSERT_EQ(::stat(Profile(file).c_str(), &st), 0);
        EXPECT_EQ(st.st_size, orv::kMaxLoadSize + 1) << file;
    }
    // What loaded, or was not there, is saved as usual.
    EXPECT_EQ(ReadFile(Profile("plr003/sea.dat")).size(), 43u);
}

TEST_F(PlayerTest, LevelRecordsAreMadeFromTheOneBefore)
{
    cPlayer p("plr001", &m_Host);
    // Asking for level 2 also creates levels 0 and 1, so the list has no gaps. The first record
    // takes the starting values and each later one follows the one before it.
    const cPlayer::cLevelProgress& third = p.GetLevelProgress("forest", 2);
    (void)third;
    const cPlayer::cThemeProgress& forest = p.GetThemeProgress("forest");
    ASSERT_EQ(forest.arrLevels.size(), 3u);
    for (const cPlayer::cLevelProgress& level : forest.arrLevels)
    {
        EXPECT_EQ(level.iShowTip, 1);
        EXPECT_EQ(level.nScore, 0);
        EXPECT_EQ(level.nLives, 5);
        EXPECT_EQ(level.nRobots, 0);
        EXPECT_EQ(level.strBat, "bat01");
        EXPECT_EQ(level.arrRpg, std::vector<int>(4, 0));
    }
    EXPECT_EQ(p.arrThemes.size(), 1u);
    p.GetThemeProgress("Forest");
    EXPECT_EQ(p.arrThemes.size(), 2u); // names count case

    p.nScore = 900;
    p.nLives = 2;
    p.nRobots = 6;
    p.strBat = "bat02";
    p.arrRpg = {1, 0, 2, 4};
    // Writes the player's current state into level 3. Note that the level comes first here, while
    // GetLevelProgress takes the theme first.
    p.StoreLevelState(3, "forest");
    // Levels 4 and 5 don't exist yet and inherit from level 3, including its score of 900. The
    // show tip is set to 1 for each new level rather than inherited.
    const cPlayer::cLevelProgress& next = p.GetLevelProgress("forest", 5);
    EXPECT_EQ(next.nScore, 900);
    EXPECT_EQ(next.strBat, "bat02");
    EXPECT_EQ(next.arrRpg, (std::vector<int>{1, 0, 2, 4}));
    EXPECT_EQ(next.iShowTip, 1);
    EXPECT_EQ(p.GetRpgTotal(), 7);

    cPlayer other("plr002", &m_Host);
    // The second player gets the records but still has its own starting values, so what it shows
    // afterwards must come from RestoreLevelState.
    other.arrThemes = p.arrThemes;
    other.RestoreLevelState(4, "forest");
    EXPECT_EQ(other.nScore, 900);
    EXPECT_EQ(other.nLives, 2);
    EXPECT_EQ(other.nRobots, 6);
    // Level 0 still has its starting values: storing level 3 left the earlier records untouched.
    other.RestoreLevelState(0, "forest");
    EXPECT_EQ(other.nScore, 0);
    EXPECT_EQ(other.strBat, "bat01");
    // The plain sum would overflow an int, so the total stops at INT_MAX.
    other.arrRpg = {INT_MAX, INT_MAX, 1, 0};
    EXPECT_EQ(other.GetRpgTotal(), INT_MAX);
}

TEST_F(PlayerTest, ProgressFilesRoundTripAndSavingEmptiesTheThemes)
{
    cPlayer p("plr001", &m_Host);
    // The reference is used up before the next level is requested, because that call adds to the
    // same list.
    cPlayer::cLevelProgress& level = p.GetLevelProgress("forest", 0);
    level.iShowTip = 0;
    level.nScore = 1200;
    level.nLives = 4;
    level.nRobots = 2;
    level.strBat = "bat02";
    level.arrRpg = {1, 2, 3, 4};
    p.GetLevelProgress("forest", 1);
    // A theme without levels still gets a file, which is empty.
    p.GetThemeProgress("unlisted");
    p.SaveProgress();
    EXPECT_TRUE(p.arrThemes.empty());
    const string forest = ReadFile(Profile("plr001/forest.dat"));
    ASSERT_EQ(forest.size(), 2 * kLevelRecord.size());
    EXPECT_EQ(forest.substr(0, kLevelRecord.size()), kLevelRecord);
    // Level 1 was copied from level 0, whose tip was already switched off, yet its own tip is on.
    EXPECT_EQ(forest.substr(kLevelRecord.size(), 4), string("\x01\x00\x00\x00", 4)); // show tip of level 1
    EXPECT_EQ(ReadFile(Profile("plr001/unlisted.dat")), "");

    // A second save writes nothing.
    ::unlink(Profile("plr001/forest.dat").c_str());
    p.SaveProgress();
    EXPECT_FALSE(orv::cFileSystem().Exist(orv::filename("{AppPath}/profile/plr001/forest.dat")));

    WriteFile(Profile("plr001/forest.dat"), kLevelRecord + kLevelRecord);
    cPlayer back("plr001", &m_Host);
    back.LoadProgress();
    // The file unlisted.dat is still on disk but the host doesn't name that theme, and sea has no
    // file, so forest alone is loaded.
    ASSERT_EQ(back.arrThemes.size(), 1u); // only listed themes with a file
    EXPECT_EQ(back.arrThemes[0].strTheme, "forest");
    ASSERT_EQ(back.arrThemes[0].arrLevels.size(), 2u);
    const cPlayer::cLevelProgress& first = back.arrThemes[0].arrLevels[0];
    EXPECT_EQ(first.iShowTip, 0);
    EXPECT_EQ(first.nScore, 1200);
    EXPECT_EQ(first.nLives, 4);
    EXPECT_EQ(first.nRobots, 2);
    EXPECT_EQ(first.strBat, "bat02");
    EXPECT_EQ(first.arrRpg, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(PlayerTest, LevelRecordsGetFourUpgradeLevelsAndOnlyWholeOnesAreTaken)
{
    // The four integers take 16 bytes and the bat 2+5, so the upgrade count starts at byte 23 and
    // each case can supply its own.
    const string head = kLevelRecord.substr(0, 23); // up to and with the bat
    // Writes the count low byte first, as the file has it: 2 becomes 02 00 00 00.
    auto count = [](uint32_t n) {
        return string{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                      static_cast<char>(n >> 24)};
    };
    const string ints = string("\x09\x00\x00\x00\x08\x00\x00\x00\x07\x00\x00\x00", 12);
    // The count says how many values follow, but four are kept: missing ones become 0 and extra
    // ones are read past. With count 2 the values 9 and 8 become 4, 4, 0, 0, and the next record
    // starts right behind them. A count larger than the remaining bytes ends the file at the last
    // whole record.
    struct
    {
        const char* what;
        string bytes;
        size_t records;
        std::vector<int> rpg;
    } cases[] = {
        {"count 0", head + count(0), 1, {0, 0, 0, 0}},
        // Upgrade levels beyond 4 are clamped to it.
        {"count 2", head + count(2) + ints.substr(0, 8), 1, {4, 4, 0, 0}},
        {"count 2 then a record", head + count(2) + ints.substr(0, 8) + kLevelRecord, 2, {4, 4, 0, 0}},
        {"count 6", head + count(6) + ints + ints, 1, {4, 4, 4, 4}},
        {"record then count 2^31", kLevelRecord + head + count(0x80000000u) + ints, 1, {1, 2, 3, 4}},
        // A record that is not whole is not taken, and nothing after it can be placed.
        {"count 2^31 - 1", head + count(0x7fffffffu) + ints, 0, {}},
        {"count -1", head + count(0xffffffffu) + ints, 0, {}},
        {"short record", kLevelRecord.substr(0, 10), 0, {}},
        {"bat length 0x8000", kLevelRecord.substr(0, 16) + string("\x00\x80", 2) + count(1) + ints.substr(0, 4), 0,
         {}},
    };
    for (const auto& c : cases)
    {
        cPlayer p("plr001", &m_Host);
        MakeDirs(Profile("plr001"));
        WriteFile(Profile("plr001/forest.dat"), c.bytes);
        p.LoadProgress();
        // A damaged file still yields its theme, possibly without levels, unlike one that is too
        // large to load.
        ASSERT_EQ(p.arrThemes.size(), 1u) << c.what;
        ASSERT_EQ(p.arrThemes[0].arrLevels.size(), c.records) << c.what;
        for (const auto& level : p.arrThemes[0].arrLevels)
            EXPECT_EQ(level.arrRpg.size(), 4u) << c.what;
        if (c.records)
        {
            EXPECT_EQ(p.arrThemes[0].arrLevels[0].arrRpg, c.rpg) << c.what;
        }
    }
}

TEST_F(PlayerTest, DisplayNamesUseTheDifficultyTexts)
{
    cPlayer p("plr001", &m_Host);
    p.strName = "Ann";
    const struct
    {
        int difficulty;
        const char* builtIn;
        const char* local;
    } cases[] = {{0, "Ann (Easy)", "Ann (Leicht)"}, {1, "Ann (Medium)", "Ann (Mittel)"},
                 {2, "Ann (Hard)", "Ann (Schwer)"}, {7, "Ann (7)", "Ann (7)"}, {-3, "Ann (-3)", "Ann (-3)"}};
    // Difficulties 0 to 2 have words; others show the bare number in both languages.
    const cDifficultyTexts words{"Leicht", "Mittel", "Schwer"};
    for (const auto& c : cases)
    {
        p.nDifficulty = c.difficulty;
        // The texts change while the player exists, so they must be looked up on each call and not
        // kept from construction.
        m_Host.pTexts = nullptr;
        EXPECT_EQ(p.GetDisplayName(), c.builtIn);
        m_Host.pTexts = &words;
        EXPECT_EQ(p.GetDisplayName(), c.local);
    }
    EXPECT_EQ(p.GetName(), "Ann");
}

TEST_F(PlayerTest, DeletingRemovesOnlyTheProfileFolder)
{
    MakeDirs(Profile("plr001/sub"));
    WriteFile(Profile("plr001/player.dat"), kAnnProfile);
    WriteFile(Profile("plr001/sub/x"), "x");
    MakeDirs(At("outside"));
    WriteFile(At("outside/keep"), "keep");
    // A link inside the profile points at a folder elsewhere. Deleting must remove the link itself
    // and not follow it, or "keep" would be lost.
    ASSERT_EQ(::symlink(At("outside").c_str(), Profile("plr001/link").c_str()), 0);
    MakeDirs(Profile("plr002"));

    cPlayer p("plr001", &m_Host);
    EXPECT_TRUE(p.DeleteProfile());
    EXPECT_FALSE(orv::cFileSystem().Exist(orv::filename("{AppPath}/profile/plr001")));
    EXPECT_EQ(ReadFile(At("outside/keep")), "keep");
    EXPECT_TRUE(orv::cFileSystem().Exist(orv::filename("{AppPath}/profile/plr002")));

    // Ids that are not one folder name below profile/ reach no path.
    for (const char* id : {"", ".", "..", "../plr002", "plr002/..", "{AppPath}"})
    {
        cPlayer bad(id, &m_Host);
        // Set again after construction, because the constructor replaces an empty id with a
        // numbered one.
        bad.strId = id;
        EXPECT_FALSE(bad.DeleteProfile()) << id;
        // An empty folder path is the signal that stops saving and deleting for such ids.
        // "../plr002", for example, would otherwise lead out of the profile folder.
        EXPECT_TRUE(bad.GetFolder().empty()) << id;
        bad.Save();
        bad.arrThemes.push_back({"forest", {}});
        bad.SaveProgress();
    }
    EXPECT_TRUE(orv::cFileSystem().Exist(orv::filename("{AppPath}/profile/plr002")));
    // An id that names the root itself would have put the file directly here.
    EXPECT_FALSE(orv::cFileSystem().Exist(orv::filename("{AppPath}/profile/player.dat")));
}

TEST_F(PlayerTest, ProfileIdsComeFromTheEntriesOfTheProfileFolder)
{
    // A profile folder that doesn't exist yet gives an empty list.
    EXPECT_TRUE(ListProfileIds().empty());
    MakeDirs(Profile("plr002"));
    MakeDirs(Profile("plr001"));
    WriteFile(Profile("plr001.bak"), "x");
    WriteFile(Profile("notes.txt"), "x");
    m_Log.entries.clear();
    // Ids are entry names without their extension, and plain files count as well as folders. The
    // plr001 folder and plr001.bak both give plr001, so it is listed once and the log names the
    // entry left out. The list comes back in name order, although plr002 was created first.
    EXPECT_EQ(ListProfileIds(), (std::vector<string>{"notes", "plr001", "plr002"}));
    ASSERT_EQ(m_Log.entries.size(), 1u);
    EXPECT_NE(m_Log.entries[0].find("plr001.bak"), string::npos) << m_Log.entries[0];
}

} // namespace
