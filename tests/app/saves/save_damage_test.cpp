// The game's own files under damage: what a reader takes from a damaged highscore.dat, player.dat or
// progress file, and what is on disk after the save that follows (the intact records written back,
// the damaged file kept beside it, files that cannot be read left alone).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "app/saves/highscore_table.h"
#include "app/saves/player.h"
#include "core/bit_stream.h"
#include "core/file_test_util.h"
#include "core/saved_file.h"

namespace
{

using orv::string;

// Four bytes, lowest first, so the test files come out the same on any host: Int(1200) is b0 04 00
// 00.
string Int(uint32_t n)
{
    // The braces build the string from single characters, so zero bytes stay in it; text taken
    // from a plain char pointer would end at the first zero.
    return string{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16), static_cast<char>(n >> 24)};
}

// A two-byte length, low byte first, then the text without a terminator: "forest" takes 8 bytes
// and starts with 06 00.
string Str(const string& s)
{
    return string{static_cast<char>(s.size()), static_cast<char>(s.size() >> 8)} + s;
}

// One highscore record. With a two-letter name it takes 4 + 4 + 4 + 8 + 4 = 24 bytes, which the
// offsets in the damage cases build on. Negative values keep their bit pattern in the cast, so -5
// is stored as fb ff ff ff.
string Row(const string& name, int score, int difficulty = 1, const string& theme = "forest", int level = 2)
{
    return Str(name) + Int(static_cast<uint32_t>(score)) + Int(static_cast<uint32_t>(difficulty)) + Str(theme) +
           Int(static_cast<uint32_t>(level));
}

// Rows P0, P1, ... best first, as a table is saved.
std::vector<string> Rows(size_t count = 15)
{
    std::vector<string> rows;
    // Scores fall by 10 a row, so file order and best-first order agree: P0 has 100000, P14 has
    // 99860. Even 1005 rows stay well above zero.
    for (size_t i = 0; i < count; ++i)
        rows.push_back(Row("P" + std::to_string(i), static_cast<int>(100000 - 10 * i), static_cast<int>(i % 3)));
    return rows;
}

// Records follow each other without separators, so the size of the first n joined records is also
// the byte offset of record n.
string Join(const std::vector<string>& parts)
{
    string all;
    for (const string& p : parts)
        all += p;
    return all;
}

// Fixed answers for the players under test. The theme list is public so that a test can change it
// before it builds a player.
class cFakeHost : public cPlayerHost
{
public:
    string GetUserName() const override { return "tester"; }
    string GetFirstBat() const override { return "bat01"; }
    unsigned GetPlayerCounter() const override { return 1; }
    void IncPlayerCounter() override {}
    bool IsProfileIdUsed(const string&) const override { return false; }
    std::vector<string> GetThemeNames() const override { return themes; }
    std::vector<string> themes{"forest"};
};

class SaveDamageTest : public orv_test::cTempHomeTest
{
protected:
    void SetUp() override
    {
        cTempHomeTest::SetUp();
        MakeDirs(App("conf"));
        MakeDirs(App("profile/plr001"));
    }
    // Fatal assertions need a function returning void and leave just this function, not the test
    // that called it. With -p an existing folder is no error.
    static void MakeDirs(const string& path) { ASSERT_EQ(std::system(("mkdir -p '" + path + "'").c_str()), 0); }
    static string App(const string& rest) { return orv::GetPathVar(orv::e_AppPath) + "/" + rest; }
    // After a save over the file: a damaged one is kept whole beside it, an intact one left no copy.
    static void ExpectKeptBeside(const string& disk, const string& bytes, bool damaged, const char* what)
    {
        // Compared in both directions, so a copy made of an intact file fails too. Callers looping
        // over cases must unlink the copy of the case before, or it would be counted here.
        EXPECT_EQ(PathExists(disk + ".damaged"), damaged) << what;
        if (damaged)
        {
            EXPECT_EQ(ReadFile(disk + ".damaged"), bytes) << what << ": the damaged file is kept whole";
        }
    }
    // Players get a pointer to this host, so it lives in the fixture and outlasts the players a
    // test makes on its stack.
    cFakeHost m_Host;
};

// "name" of every entry in table order.
string Names(const cHighscoreTable& table)
{
    string s;
    for (size_t i = 0; i < table.GetCount(); ++i)
        s += (i ? " " : "") + table.GetAt(i).strName;
    return s;
}

// The names keep their original numbers, so a gap stays visible: NamesExcept(4, {1}) gives "P0 P2
// P3".
string NamesExcept(size_t count, std::vector<size_t> skip)
{
    string s;
    // The separator depends on what was already written, not on i; with row 0 skipped, a test on i
    // would put a space in front of P1.
    for (size_t i = 0; i < count; ++i)
        if (std::find(skip.begin(), skip.end(), i) == skip.end()) s += (s.empty() ? "" : " ") + ("P" + std::to_string(i));
    return s;
}

// Each case goes through load, save and a second load. A broken row must cost just itself: the
// rows behind it are found again, even when its length field is what broke.
TEST_F(SaveDamageTest, HighscoreRowsThatAreWholeSurviveDamageAndTheDamagedFileIsKept)
{
    const std::vector<string> rows = Rows();
    // Works on a copy of the rows, so each case starts from the intact table and differs from it
    // in one record.
    auto with = [&rows](size_t index, const string& row) {
        std::vector<string> changed = rows;
        changed[index] = row;
        return Join(changed);
    };
    string longName = Join(rows);
    // Rows 0 to 4 take 24 bytes each, so this is byte 120. The length 2 becomes 66, which still
    // ends inside the 365 bytes of the file, so an end-of-file check alone would not notice it.
    longName[Join(std::vector<string>(rows.begin(), rows.begin() + 5)).size()] ^= 0x40; // row 5's length + 64
    string hugeName = Join(rows);
    // Byte 73 is the high half of row 3's name length; 0x7e02 is 32258, far past the end of the
    // file.
    hugeName[Join(std::vector<string>(rows.begin(), rows.begin() + 3)).size() + 1] = 0x7e; // row 3: 32 KB name
    const std::vector<string> many = Rows(cHighscoreTable::kMaxLoadedRows + 5);
    struct
    {
        const char* what;
        string bytes;
        string names; // what loads, in file order
        // Also true when rows are merely left out for being too many: the save writes fewer rows
        // than the file held, so the original has to be kept.
        bool damaged;
    } cases[] = {
        {"intact", Join(rows), NamesExcept(15, {}), false},
        {"name length flipped", longName, NamesExcept(15, {5}), true},
        {"name length past the end", hugeName, NamesExcept(15, {3}), true},
        {"unknown difficulty", with(4, Row("P4", 8960, 7)), NamesExcept(15, {4}), true},
        {"negative score", with(9, Row("P9", -5)), NamesExcept(15, {9}), true},
        {"negative level", with(0, Row("P0", 9000, 0, "forest", -1)), NamesExcept(15, {0}), true},
        {"cut in the last row", Join(rows).substr(0, Join(rows).size() - 3), NamesExcept(14, {}), true},
        {"garbage after the rows", Join(rows) + "\x01\x02\x03", NamesExcept(15, {}), true},
        {"more rows than are read", Join(many), NamesExcept(cHighscoreTable::kMaxLoadedRows, {}), true},
    };
    const orv::filename file = cHighscoreTable::DefaultFile();
    const string disk = App("conf/highscore.dat");
    for (const auto& c : cases)
    {
        ::unlink((disk + ".damaged").c_str());
        WriteFile(disk, c.bytes);
        cHighscoreTable table;
        table.Load(file, nullptr);
        EXPECT_EQ(Names(table), c.names) << c.what;
        EXPECT_EQ(table.IsDamaged(), c.damaged) << c.what;
        // A failed save would leave the damaged file in place and make the second load below
        // meaningless, so the test stops here.
        ASSERT_TRUE(table.Save(file)) << c.what;

        // A fresh table, so that what it holds can come from nowhere but the saved file.
        cHighscoreTable again;
        again.Load(file, nullptr);
        EXPECT_EQ(Names(again), c.names) << c.what << ": the intact rows are written back";
        EXPECT_FALSE(again.IsDamaged()) << c.what;
        ExpectKeptBeside(disk, c.bytes, c.damaged, c.what);
    }
    // The loop does not clear the log, so one look after it covers all cases; the row limit is
    // reached by the last one.
    EXPECT_NE(m_Log.All().find("Highscores: only the first 1000 rows are read"), string::npos) << m_Log.All();
    EXPECT_NE(m_Log.All().find("hold no whole row were dropped"), string::npos);
}

// With .damaged already taken, the copy must go to the next free name, .damaged2, and the older
// copy must keep its bytes.
TEST_F(SaveDamageTest, EarlierDamagedCopiesAreNeverReplaced)
{
    const string disk = App("conf/highscore.dat");
    WriteFile(disk + ".damaged", "older");
    WriteFile(disk, Row("Ann", 5) + "\x01");
    cHighscoreTable table;
    table.Load(cHighscoreTable::DefaultFile(), nullptr);
    ASSERT_TRUE(table.Save(cHighscoreTable::DefaultFile()));
    EXPECT_EQ(ReadFile(disk + ".damaged"), "older");
    EXPECT_EQ(ReadFile(disk + ".damaged2"), Row("Ann", 5) + "\x01");
    // A second save of the mended table copies nothing more.
    ASSERT_TRUE(table.Save(cHighscoreTable::DefaultFile()));
    EXPECT_FALSE(PathExists(disk + ".damaged3"));
}

// Ann, hard, 3 lives, robot counter 4, bat01, forest level 5.
string Profile(int difficulty = 2, uint32_t lives = 3, const string& bat = Str("bat01"))
{
    // The bat arrives already encoded, so a case can pass a length that does not match its text.
    // The default profile has 5 + 12 + 7 + 8 + 4 = 36 bytes.
    return Str("Ann") + Int(static_cast<uint32_t>(difficulty)) + Int(lives) + Int(4) + bat + Str("forest") + Int(5);
}

// Values out of range are pulled to the nearest limit: lives to 0 or 9999, difficulty 7 to 2,
// level -1 to 0. The cut at 7 bytes leaves the name and half of the difficulty, so the fields from
// there on show what a new player starts with.
TEST_F(SaveDamageTest, PlayerFilesTakeWhatIsWholeAndClampValuesIntoTheirRange)
{
    struct
    {
        const char* what;
        string bytes;
        string name;
        int difficulty, lives, robots;
        string bat;
        int level;
        // True for a clamped value as well, though the file had the right length: the save changes
        // that value, so the original is kept.
        bool damaged;
    } cases[] = {
        {"intact", Profile(), "Ann", 2, 3, 4, "bat01", 5, false},
        {"lives -2^31", Profile(2, 0x80000000u), "Ann", 2, 0, 4, "bat01", 5, true},
        {"lives 2^31 - 1", Profile(2, 0x7fffffffu), "Ann", 2, 9999, 4, "bat01", 5, true},
        {"difficulty 7", Profile(7), "Ann", 2, 3, 4, "bat01", 5, true},
        // The fields after a length that runs past the end keep the constructed values.
        {"bat length past the end", Profile(2, 3, string("\x05\x7f", 2) + "bat01"), "Ann", 2, 3, 4, "bat01", 0, true},
        {"cut after the name", Profile().substr(0, 7), "Ann", 1, 5, 0, "bat01", 0, true},
        {"level -1", Profile().substr(0, Profile().size() - 4) + Int(0xffffffffu), "Ann", 2, 3, 4, "bat01", 0, true},
    };
    const string disk = App("profile/plr001/player.dat");
    for (const auto& c : cases)
    {
        ::unlink((disk + ".damaged").c_str());
        WriteFile(disk, c.bytes);
        cPlayer p("plr001", &m_Host);
        p.Load();
        EXPECT_EQ(p.strName, c.name) << c.what;
        EXPECT_EQ(p.nDifficulty, c.difficulty) << c.what;
        EXPECT_EQ(p.nLives, c.lives) << c.what;
        EXPECT_EQ(p.nRobots, c.robots) << c.what;
        EXPECT_EQ(p.strBat, c.bat) << c.what;
        EXPECT_EQ(p.nLevel, c.level) << c.what;
        p.Save();
        ExpectKeptBeside(disk, c.bytes, c.damaged, c.what);
        cPlayer again("plr001", &m_Host);
        again.Load();
        // Lives of 0x80000000 load as 0 and must come back as 0, not as the number first found in
        // the file.
        EXPECT_EQ(again.nLives, c.lives) << c.what << ": written back as read";
    }
}

// A level record: show tip 0, score, lives 4, robots 2, bat02, the upgrades.
string Level(uint32_t score = 1200, uint32_t lives = 4, std::vector<uint32_t> rpg = {1, 2, 3, 4},
             const string& bat = Str("bat02"))
{
    // The default record has 16 + 7 + 4 + 16 = 43 bytes, with the upgrade count at offset 23. The
    // count is taken from the list, so a record with two upgrades is consistent in itself and
    // differs just in having fewer than four.
    string r = Int(0) + Int(score) + Int(lives) + Int(2) + bat + Int(static_cast<uint32_t>(rpg.size()));
    for (const uint32_t v : rpg)
        r += Int(v);
    return r;
}

// Unlike the highscore rows, levels behind a broken record are not searched for: after the bad bat
// length the whole Level(5000) is given up too. The cut at 60 bytes ends 17 bytes into the second
// record, within its bat length. Missing upgrades are filled with 0.
TEST_F(SaveDamageTest, ProgressFilesKeepTheLevelsBeforeTheDamageAndClampValues)
{
    struct
    {
        const char* what;
        string bytes;
        size_t levels;
        int score, lives; // of the last level taken
        std::vector<int> rpg;
        bool damaged;
    } cases[] = {
        {"intact", Level() + Level(3000), 2, 3000, 4, {1, 2, 3, 4}, false},
        {"score 2^31 - 1", Level() + Level(0x7fffffffu), 2, INT_MAX, 4, {1, 2, 3, 4}, false},
        {"score -1", Level() + Level(0xffffffffu), 2, 0, 4, {1, 2, 3, 4}, true},
        {"lives -2^31", Level() + Level(3000, 0x80000000u), 2, 3000, 0, {1, 2, 3, 4}, true},
        {"upgrade 2^31 - 1", Level() + Level(3000, 4, {0x7fffffffu, 0, 0, 0}), 2, 3000, 4, {4, 0, 0, 0}, true},
        {"upgrade count 2^31", Level() + Level(3000, 4, {}).substr(0, 23) + Int(0x80000000u), 1, 1200, 4, {1, 2, 3, 4},
         true},
        {"bat length past the end", Level() + Level(3000, 4, {1, 2, 3, 4}, string("\xff\x7f", 2)) + Level(5000), 1,
         1200, 4, {1, 2, 3, 4}, true},
        {"cut in the second record", (Level() + Level(3000)).substr(0, 60), 1, 1200, 4, {1, 2, 3, 4}, true},
        {"two upgrade levels", Level() + Level(3000, 4, {2, 3}), 2, 3000, 4, {2, 3, 0, 0}, true},
    };
    const string disk = App("profile/plr001/forest.dat");
    for (const auto& c : cases)
    {
        ::unlink((disk + ".damaged").c_str());
        WriteFile(disk, c.bytes);
        cPlayer p("plr001", &m_Host);
        p.LoadProgress();
        // Fatal, because the next line indexes the first theme.
        ASSERT_EQ(p.arrThemes.size(), 1u) << c.what;
        const auto& levels = p.arrThemes[0].arrLevels;
        ASSERT_EQ(levels.size(), c.levels) << c.what;
        EXPECT_EQ(levels.back().nScore, c.score) << c.what;
        EXPECT_EQ(levels.back().nLives, c.lives) << c.what;
        EXPECT_EQ(levels.back().arrRpg, c.rpg) << c.what;
        p.SaveProgress();
        ExpectKeptBeside(disk, c.bytes, c.damaged, c.what);
        cPlayer again("plr001", &m_Host);
        again.LoadProgress();
        ASSERT_EQ(again.arrThemes.size(), 1u) << c.what;
        EXPECT_EQ(again.arrThemes[0].arrLevels.size(), c.levels) << c.what << ": the whole levels are written back";
    }
}

// Opening a FIFO without a writer blocks and /dev/zero never ends, so a reader that does not look
// at the file type and size first would hang here.
TEST_F(SaveDamageTest, FilesThatAreNoRegularFilesOrTooLargeAreNeitherReadNorReplaced)
{
    const string progress = App("profile/plr001/forest.dat");
    struct
    {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(progress.c_str(), 0644), 0); }},
        {"a link to an endless device", [&] { ASSERT_EQ(::symlink("/dev/zero", progress.c_str()), 0); }},
        {"larger than a progress file can be",
         [&] {
             WriteFile(progress, "");
             // Extends the empty file to one byte over the limit without writing the data.
             ASSERT_EQ(::truncate(progress.c_str(), cPlayer::kMaxProgressBytes + 1), 0);
         }},
    };
    for (const auto& c : cases)
    {
        ::unlink(progress.c_str());
        c.make();
        struct stat before;
        // lstat looks at the link itself; stat would follow it and describe /dev/zero.
        ASSERT_EQ(::lstat(progress.c_str(), &before), 0) << c.what;
        cPlayer p("plr001", &m_Host);
        p.LoadProgress();
        EXPECT_TRUE(p.arrThemes.empty()) << c.what;
        // Gives the save a level to write, so that an untouched file cannot be explained by having
        // had nothing to save.
        p.GetLevelProgress("forest", 1);
        p.SaveProgress();
        struct stat after;
        ASSERT_EQ(::lstat(progress.c_str(), &after), 0) << c.what;
        // A file replaced by renaming a new one over it would show another inode number.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what << ": left as it was";
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
    }
}

// "Player" and player.dat differ in case alone, so the progress of this theme must not land on the
// profile. The forest level shows that the save still goes on with the other themes.
TEST_F(SaveDamageTest, AThemeNamedLikeTheProfileFileGetsNoProgressFile)
{
    const string disk = App("profile/plr001/player.dat");
    m_Host.themes = {"Player", "forest"};
    cPlayer p("plr001", &m_Host);
    p.strName = "Ann";
    p.Save();
    // Taken after the profile save and before any progress is written; the bytes must be the same
    // at the end.
    const string profile = ReadFile(disk);
    p.LoadProgress();
    p.GetLevelProgress("Player", 3).nScore = 1919251781;
    p.GetLevelProgress("forest", 0);
    p.SaveProgress();
    EXPECT_EQ(ReadFile(disk), profile);
    EXPECT_TRUE(PathExists(App("profile/plr001/forest.dat")));
    EXPECT_NE(m_Log.All().find("Theme 'Player' has no progress file"), string::npos) << m_Log.All();
}

// What goes is a name ending in a number, a dash, a number and .tmp. The kept names each miss one
// part: no numbers, a letter for the second number, no .tmp, or more text behind it.
TEST_F(SaveDamageTest, TemporariesOfInterruptedSavesAreClearedAndNothingElse)
{
    const string conf = App("conf/");
    for (const char* name : {"highscore.dat.123-0.tmp", "settings.lua.77-3.tmp", "keep.tmp", "keep.1-x.tmp",
                             "highscore.dat", "notes.123-0.tmp.txt"})
        WriteFile(conf + name, "x");
    orv::RemoveInterruptedSaves(orv::filename("{AppPath}/conf/"));
    for (const char* gone : {"highscore.dat.123-0.tmp", "settings.lua.77-3.tmp"})
        EXPECT_FALSE(PathExists(conf + gone)) << gone;
    for (const char* kept : {"keep.tmp", "keep.1-x.tmp", "highscore.dat", "notes.123-0.tmp.txt"})
        EXPECT_TRUE(PathExists(conf + kept)) << kept;
}

} // namespace
