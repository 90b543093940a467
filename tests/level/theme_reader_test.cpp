/*
 * Pins down what the theme reader makes of a text: which blocks and keys it knows, how it turns
 * mesh, skin and scene indices into names, and what it drops. Small texts go straight to
 * ReadThemeText, while ReadTheme is given real files and an archive entry, adding the theme's name
 * and a result code. The budget tests capture the log, because a list past its cap is cut with a
 * warning while a theme past its size or line budget is refused whole. The signal test leaves a
 * close request pending and has to clear it before anything else can be read.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>

#include "core/file_test_util.h"
#include "core/filename.h"
#include "level/theme.h"
#include "platform/window.h"

namespace
{

// The mesh and texture lists most cases index.
const char* const c_Lists =
    "meshes{\nbrick\nstone\n}\ntextures{\nskin0\nskin1\n}\nscenes{\nscene0\nscene1\n}\n";

// Starts from a new theme each time and drops the reader's answer, so it suits texts whose outcome
// shows in the theme itself.
cTheme Read(const std::string& text)
{
    cTheme theme;
    ReadThemeText(theme, text);
    return theme;
}

// Each case gives the number of levels and the name of the last one, which is enough to show
// whether a block opened and which level a key went to.
TEST(ThemeReader, BlocksAndKeysFollowTheGrammar)
{
    struct Case
    {
        const char* what;
        std::string text;
        size_t levels;
        std::string name; // of the last level
    };
    const Case cases[] = {
        {"a level block between a blank and a tab", "  level{\t\nname=a\n}\n", 1, "a"},
        {"a level block between a tab and blanks", "\tlevel{  \nname=a\n}\n", 1, "a"},
        {"a blank between level and { opens nothing", "level {\nname=a\n}\n", 0, ""},
        {"comments only", "; one\n;two\n", 0, ""},
        {"two levels, keys go to the last", "level{\nname=a\n}\nlevel{\nname=b\n}\n", 2, "b"},
        {"lines ending in CR LF", "level{\r\nname=a\r\n}\r\nlevel{ \r\nname=b\r\n}\r\n", 2, "b"},
        {"a last line ending in a lone CR", "level{\r\nname=a\r", 1, "a"},
        {"a CR inside a line stays", "level{\nname=a\rb\n}\n", 1, "a\rb"},
        {"a block left open keeps what was read", "level{\nname=a\n", 1, "a"},
        {"blanks around = make the key unknown", "level{\nname = a\n}\n", 1, ""},
    };
    for (const Case& c : cases)
    {
        const cTheme theme = Read(c.text);
        ASSERT_EQ(theme.levels.size(), c.levels) << c.what;
        // With no levels there is no last one to look at, and back() on an empty vector is
        // undefined.
        if (c.levels)
        {
            EXPECT_EQ(theme.levels.back().name, c.name) << c.what;
        }
    }
}

TEST(ThemeReader, SystemValuesNeedTheKeyWithoutBlanks)
{
    const cTheme taken = Read("system{\nversion=1.5\ndelta=7\n}\n");
    EXPECT_FLOAT_EQ(taken.version, 1.5f);
    EXPECT_EQ(taken.delta, 7);
    // One key has blanks on both sides of the equals sign and the other only before it. Both are
    // ignored, so the values stay at 0.
    const cTheme ignored = Read("system{\nversion = 1.5\ndelta =7\n}\n");
    EXPECT_FLOAT_EQ(ignored.version, 0.0f);
    EXPECT_EQ(ignored.delta, 0);
}

TEST(ThemeReader, BrickLinesTakeTheirMeshAndSkinNames)
{
    // Fields 3 and 4 are indices into the mesh and texture lists, which therefore come first in
    // the text. With two textures the valid skin indices are 0 and 1, so 2 is refused.
    const cTheme theme = Read(std::string(c_Lists) + "level{\nbricks{\n"
                                                     "1,2,0,0,1,3,4,5,6\n"  // first mesh, second skin
                                                     "1,2,0,1,2,3,4,5,6\n"  // skin index = texture count
                                                     "1,2,0,-1,0,3,4,5,6\n" // negative mesh index
                                                     "1,2,0,1\n"            // four fields
                                                     "1,,2,0,1,0,3\n"       // an empty field vanishes
                                                     "}\n}\n");
    ASSERT_EQ(theme.levels.size(), 1u);
    // Two of the five lines remain. In the last one the empty field goes first, leaving
    // "1,2,0,1,0,3", so mesh 1 is stone and skin 0 is skin0; six fields are enough for the reader.
    const std::vector<std::string> expected = {"1,2,0,brick,skin1,3,4,5,6", "1,2,0,stone,skin0,3"};
    EXPECT_EQ(theme.levels[0].bricks, expected);
}

TEST(ThemeReader, LevelKeys)
{
    // The first level stands before the lists on purpose: a scene index is looked up when its line
    // is read, so a list that comes later does not help it.
    const cTheme theme = Read(std::string("level{\nscene=0\n}\n") + c_Lists +
                              "level{\nname=Two\ntype=scroller\nbottom=-12.5\nboss=b1 b2\nscene=1\n"
                              "wall=0,0 10,0\ntip=first\\nsecond\n}\n"
                              "level{\nscene=5\ntype=normal\n}\n");
    ASSERT_EQ(theme.levels.size(), 3u);
    EXPECT_EQ(theme.levels[0].scene, "") << "a scene key before the scene list changes nothing";
    const cThemeLevel& two = theme.levels[1];
    EXPECT_EQ(two.name, "Two");
    EXPECT_TRUE(two.scroller);
    EXPECT_FLOAT_EQ(two.bottom, -12.5f);
    EXPECT_EQ(two.bosses, (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(two.scene, "scene1");
    EXPECT_EQ(two.wall, "0,0 10,0");
    EXPECT_EQ(two.tip, "first\nsecond");
    EXPECT_EQ(theme.levels[2].scene, "") << "an index past the scene names changes nothing";
    EXPECT_FALSE(theme.levels[2].scroller);
    EXPECT_FLOAT_EQ(theme.levels[2].bottom, -30.0f) << "the level's own default";
}

// The first group gives its keys backwards and has an unknown one, yet comes out as anim, time,
// reserved, points and indices, each followed by a blank, which explains the blank at the end. The
// second has no indices and leaves nothing behind.
TEST(ThemeReader, GroupsTakeTheirFiveKeysInOrderOrAreDropped)
{
    const cTheme theme =
        Read("level{\nsplines{\n1 2 3\n}\n"
             "group{\nindices=4 5\npoints=0 0 1 1\nreserved=0\ntime=2.5\nanim=3\nother=9\n}\n"
             "group{\nanim=1\ntime=1\nreserved=0\npoints=0 0\n}\n}\n");
    ASSERT_EQ(theme.levels.size(), 1u);
    EXPECT_EQ(theme.levels[0].groups, (std::vector<std::string>{"3 2.5 0 0 0 1 1 4 5 "}));
    EXPECT_EQ(theme.levels[0].splines, (std::vector<std::string>{"1 2 3"}));
}

// The result is 0 for a theme that was read, 2 for a file that cannot be opened and 3 for an empty
// one. The name is taken from the file name without its extension, even when there is no file.
TEST(ThemeReader, FileNameAndUnreadableFiles)
{
    const std::string path = testing::TempDir() + "grass_land.lvs";
    {
        // Binary mode, so the CR LF pairs are written just as given.
        std::ofstream out(path, std::ios::binary);
        out << "level{\r\nname=one\r\n}\r\n";
    }
    cTheme theme;
    EXPECT_EQ(ReadTheme(theme, orv::filename(path)), 0);
    EXPECT_EQ(theme.name, "grass_land");
    ASSERT_EQ(theme.levels.size(), 1u);
    EXPECT_EQ(theme.levels[0].name, "one");

    cTheme missing;
    EXPECT_EQ(ReadTheme(missing, orv::filename(testing::TempDir() + "none.lvs")), 2);
    EXPECT_EQ(missing.name, "none");
    EXPECT_TRUE(missing.levels.empty());
    {
        // Opening the stream creates the file, and the end of the block closes it before it is
        // read.
        std::ofstream out(testing::TempDir() + "empty.lvs", std::ios::binary);
    }
    cTheme empty;
    EXPECT_EQ(ReadTheme(empty, orv::filename(testing::TempDir() + "empty.lvs")), 3);
}

// Damaged and huge themes: what a budget refuses is logged, the levels within it stay as written.
class ThemeBudgetTest : public testing::Test
{
protected:
    // The previous sink is kept and put back in TearDown, so the global log never points at m_Log
    // once the fixture is gone.
    void SetUp() override { m_pPrevious = orv::SetLogSink(&m_Log); }
    void TearDown() override { orv::SetLogSink(m_pPrevious); }

    static std::string Repeat(const std::string& line, size_t count)
    {
        std::string text;
        text.reserve(line.size() * count);
        for (size_t i = 0; i < count; ++i)
            text += line;
        return text;
    }

    orv_test::cCaptureSink m_Log;
    orv::cLogSink* m_pPrevious = nullptr;
};

// Each case goes a little past one cap. The list must hold exactly the cap, the warning must name
// it, and the reader must still answer true, since a cut list is no refusal.
TEST_F(ThemeBudgetTest, CountsPastTheirCapsKeepTheFirstEntriesAndSaySo)
{
    const std::string brick = "1,2,0,0,1,3,4,5,6\n";
    struct cCase
    {
        const char* what;
        std::string text;
        // Picks the list that the case is about, so one loop can check them all. The long line
        // case measures the level's name instead: the line is dropped whole, so the name is empty
        // and not cut short.
        std::function<size_t(const cTheme&)> count;
        size_t expected;
        const char* logged;
    };
    const cCase cases[] = {
        {"bricks of a level", std::string(c_Lists) + "level{\nbricks{\n" + Repeat(brick, kLevelMaxBricks + 7) + "}\n}\n",
         [](const cTheme& t) { return t.levels.at(0).bricks.size(); }, kLevelMaxBricks, "level 0: more than 2000 bricks"},
        {"levels of a theme", Repeat("level{\nname=x\n}\n", kThemeMaxLevels + 3),
         [](const cTheme& t) { return t.levels.size(); }, kThemeMaxLevels, "more than 1000 levels"},
        {"meshes", "meshes{\n" + Repeat("m\n", kThemeMaxNames + 1) + "}\n",
         [](const cTheme& t) { return t.meshes.size(); }, kThemeMaxNames, "more than 1000 meshes"},
        {"splines of a level", "level{\nsplines{\n" + Repeat("1 2\n", kLevelMaxSplines + 1) + "}\n}\n",
         [](const cTheme& t) { return t.levels.at(0).splines.size(); }, kLevelMaxSplines, "splines"},
        {"groups of a level",
         "level{\n" + Repeat("group{\nanim=1\ntime=1\nreserved=0\npoints=0\nindices=0\n}\n", kLevelMaxGroups + 2) +
             "}\n",
         [](const cTheme& t) { return t.levels.at(0).groups.size(); }, kLevelMaxGroups, "groups"},
        {"bosses of a level", "level{\nboss=" + Repeat("b ", kLevelMaxBosses + 9) + "\n}\n",
         [](const cTheme& t) { return t.levels.at(0).bosses.size(); }, kLevelMaxBosses, "bosses"},
        {"a line longer than any of the grammar", "level{\nname=" + std::string(kThemeMaxLineLength, 'x') + "\n}\n",
         [](const cTheme& t) { return t.levels.at(0).name.size(); }, 0, "longer than"},
    };
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Emptied for each case, because the number of entries is checked below.
        m_Log.entries.clear();
        cTheme theme;
        theme.name = "big";
        // A further level is added behind the oversized part, to show that reading goes on after
        // the cut.
        EXPECT_TRUE(ReadThemeText(theme, c.text + "level{\nname=after\n}\n"));
        EXPECT_EQ(c.count(theme), c.expected);
        // One warning even when several entries are over, as with the seven extra bricks.
        EXPECT_EQ(m_Log.entries.size(), 1u) << "one warning a list: " << m_Log.All();
        EXPECT_NE(m_Log.All().find(c.logged), std::string::npos) << m_Log.All();
        // In this case the added level is itself past the cap, so it cannot be the last one.
        if (c.what != std::string("levels of a theme"))
        {
            EXPECT_EQ(theme.levels.back().name, "after") << "what follows is read";
        }
    }
}

TEST_F(ThemeBudgetTest, AThemeBeyondItsSizeOrLineBudgetIsRefusedWhole)
{
    cTheme lines;
    lines.name = "lines";
    // Comment lines give the theme nothing but still count towards the line budget.
    EXPECT_FALSE(ReadThemeText(lines, Repeat("; a comment\n", kThemeMaxLines + 1)));
    EXPECT_NE(m_Log.All().find("Theme 'lines' has more than 250000 lines"), std::string::npos) << m_Log.All();

    // A file of brick lines just past the size budget: refused before it is read.
    const std::string path = testing::TempDir() + "huge.lvs";
    {
        std::ofstream out(path, std::ios::binary);
        out << c_Lists << "level{\nbricks{\n";
        // Each line is 18 bytes, so a chunk is 73728. The loop stops with the first chunk that
        // takes the bricks past the budget, and the end of the block closes the file so that its
        // full size is on disk.
        const std::string chunk = Repeat("1,2,0,0,1,3,4,5,6\n", 4096);
        for (long written = 0; written <= kThemeMaxBytes; written += static_cast<long>(chunk.size()))
            out << chunk;
    }
    // The refusal above is removed, so the search below can only find the message about the size.
    m_Log.entries.clear();
    cTheme huge;
    // The same code as for a file that cannot be opened; the log tells the two apart.
    EXPECT_EQ(ReadTheme(huge, orv::filename(path)), 2);
    EXPECT_TRUE(huge.levels.empty());
    EXPECT_NE(m_Log.All().find("huge.lvs is larger than 8388608 bytes"), std::string::npos) << m_Log.All();
    std::remove(path.c_str());

    // A reloaded theme refused past its line budget keeps none of the levels read before the refusal.
    const std::string longPath = testing::TempDir() + "long.lvs";
    // The unnamed stream is closed at the end of this statement, before the file is read. Three
    // lines of a level and then a full budget of comments put the text three lines over.
    std::ofstream(longPath, std::ios::binary) << "level{\nname=a\n}\n" << Repeat(";\n", kThemeMaxLines);
    cTheme reloaded;
    // Stands for a theme that already held levels, which must be gone after the refusal as well.
    reloaded.levels.resize(3);
    EXPECT_EQ(ReadTheme(reloaded, orv::filename(longPath)), 2);
    EXPECT_EQ(reloaded.name, "long");
    EXPECT_TRUE(reloaded.levels.empty());
    std::remove(longPath.c_str());
}

TEST_F(ThemeBudgetTest, ACloseSignalStopsTheReading)
{
    // The handlers must be in place before the signal is raised, or its default action would end
    // the test program.
    wnd::InstallCloseSignals();
    std::raise(SIGTERM);
    cTheme theme;
    theme.name = "long";
    // The request is already pending when reading begins. The reader may take in some levels
    // before it notices, so the count below is only required to be less than 5000.
    EXPECT_FALSE(ReadThemeText(theme, Repeat("level{\n}\n", 5000)));
    EXPECT_LT(theme.levels.size(), 5000u);
    EXPECT_NE(m_Log.All().find("Theme 'long': reading stopped"), std::string::npos) << m_Log.All();
    // Withdraws the close request. Until then a reading would stop again, as the next line shows
    // by succeeding, and later tests in this program would be affected.
    wnd::ResetMessageQueue();
    EXPECT_TRUE(ReadThemeText(theme, "level{\n}\n"));
}

// The 4000 pairs of backslash and n each become one line break, so the 12000 characters they stand
// in shrink to 8000. A backslash before another letter is kept, so the tip ends in a break, a
// backslash and an x.
TEST_F(ThemeBudgetTest, ATipOfManyLineBreaksBecomesItsLines)
{
    cTheme theme;
    ASSERT_TRUE(ReadThemeText(theme, "level{\ntip=" + Repeat("a\\n", 4000) + "\\n\\x\n}\n"));
    EXPECT_EQ(theme.levels.at(0).tip, Repeat("a\n", 4000) + "\n\\x");
}

// Adds nothing of its own; the base supplies At(), which gives the paths the archive is written to
// and read from.
class ThemeArchiveTest : public orv_test::cTempHomeTest
{
};

TEST_F(ThemeArchiveTest, AThemeInAnArchiveKeepsNoCarriageReturns)
{
    // Archive entries are read as they are stored, so their CR LF line ends reach the reader.
    const std::string text = std::string(c_Lists) +
                             "level{\r\nname=Packed\r\nscene=1\r\nbricks{\r\n1,2,0,1,0,3,4,5,6\r\n}\r\n"
                             "group{\r\nanim=0\r\ntime=0\r\nreserved=0\r\npoints=0\r\nindices=0\r\n}\r\n}\r\n"
                             "level{\r\nname=Last\r\ntip=a\\nb\r\n}\r";
    // The archive is then addressed like a directory, with the entry behind its name, and the
    // theme is named after the entry and not the archive. The text ends in a lone CR after the
    // last brace, which must not disturb the level before it.
    orv_test::MakeZip(At("themes.zip"), {{"packed.lvs", text}});
    cTheme theme;
    ASSERT_EQ(ReadTheme(theme, orv::filename(At("themes.zip/packed.lvs"))), 0);
    EXPECT_EQ(theme.name, "packed");
    ASSERT_EQ(theme.levels.size(), 2u);
    EXPECT_EQ(theme.levels[0].name, "Packed");
    EXPECT_EQ(theme.levels[0].scene, "scene1");
    // A carriage return left on a line would show at the end of these strings, so they are
    // compared whole.
    EXPECT_EQ(theme.levels[0].bricks, (std::vector<std::string>{"1,2,0,stone,skin0,3,4,5,6"}));
    EXPECT_EQ(theme.levels[0].groups, (std::vector<std::string>{"0 0 0 0 0 "}));
    EXPECT_EQ(theme.levels[1].tip, "a\nb");
    EXPECT_EQ(theme.meshes, (std::vector<std::string>{"brick", "stone"}));
}

} // namespace
