/*
 * Checks how a path text is turned into a normal form and its parts, how paths are joined and
 * rebuilt, and how the path variables get their defaults. The fixture puts known values into the
 * variables before each test and restores the old ones afterwards, because they are state shared
 * by the whole program. The parser reads them while a filename is built, so they must be set
 * first. Most tests then compare the results with literal texts; the last one replaces the
 * fixture's values with defaults taken from the environment.
 */
#include "core/filename.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/file_test_util.h"
#include "core/paths.h"

namespace
{

using orv::filename;
using orv::string;

// Sets the path variables for one test and puts the old values back.
class cPathVarsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // All old values are read before the first one is overwritten, so TearDown can give back
        // the complete set.
        for (int i = 0; i < orv::e_PathVarCount; ++i)
            m_Saved[i] = orv::GetPathVar(i);
        // The values cover different shapes of path: one with a drive and backslashes, one
        // relative, two absolute with forward slashes. Their capitals show that an inserted value
        // is lowered too, apart from the drive letter.
        orv::SetPathVar(orv::e_AppPath, "C:\\ProgramData\\vantor\\Kelvaro2");
        orv::SetPathVar(orv::e_StaticPath, "data");
        orv::SetPathVar(orv::e_UserPath, "/home/Alice");
        orv::SetPathVar(orv::e_ExePath, "/opt/Game");
    }
    void TearDown() override
    {
        for (int i = 0; i < orv::e_PathVarCount; ++i)
            orv::SetPathVar(i, m_Saved[i]);
    }
    string m_Saved[orv::e_PathVarCount];
};

// One source text and what each accessor must return for it. The parts hold no separators at their
// ends and no root, so a full path can only be rebuilt from them together with rooted.
struct cParseCase
{
    const char* source;
    const char* full;
    const char* drive;
    // Reaches from the start of the path, after any drive or root, to the last folder ending in
    // ".zip". It is empty when the zip is the final component, as in "data/pack.zip", which is
    // then an ordinary file.
    const char* archive;
    // Counted from inside the archive when there is one: "sub" for the first case, not the whole
    // folder path.
    const char* dir;
    const char* name;
    // The text after the last dot of the final component, so "archive.tar.gz" gives "gz" and
    // leaves "archive.tar" as the name. A dot in a folder, as in "dir.d/readme", does not count.
    const char* ext;
    bool rooted;
};

TEST_F(cPathVarsTest, ParsesIntoParts)
{
    // The first case runs through every step: {StaticPath} becomes "data", slashes become
    // backslashes, letters are lowered, then the text is cut after "pack.zip" into archive, folder
    // "sub", name "menu" and extension "lua". An unknown variable stays in the text as a plain
    // folder name.
    const cParseCase cases[] = {
        {"{StaticPath}/Gui/Pack.zip/Sub/Menu.Lua", "data\\gui\\pack.zip\\sub\\menu.lua", "",
         "data\\gui\\pack.zip", "sub", "menu", "lua", false},
        {"{AppPath}/conf/settings.lua", "C:\\programdata\\vantor\\kelvaro2\\conf\\settings.lua", "C", "",
         "programdata\\vantor\\kelvaro2\\conf", "settings", "lua", false},
        {"{Unknown}/a.txt", "{unknown}\\a.txt", "", "", "{unknown}", "a", "txt", false},
        {"\\\\?\\C:\\a\\b.png", "C:\\a\\b.png", "C", "", "a", "b", "png", false},
        {"archive.tar.gz", "archive.tar.gz", "", "", "", "archive.tar", "gz", false},
        {"Makefile", "makefile", "", "", "", "makefile", "", false},
        {"dir.d/readme", "dir.d\\readme", "", "", "dir.d", "readme", "", false},
        {"data/a.zip/b.zip/c.png", "data\\a.zip\\b.zip\\c.png", "", "data\\a.zip\\b.zip", "", "c", "png",
         false},
        {"data/pack.zip", "data\\pack.zip", "", "", "data", "pack", "zip", false},
        {"c:x.txt", "c:\\x.txt", "c", "", "", "x", "txt", false},
        // POSIX absolute paths keep their root.
        {"/home/Alice/Notes.TXT", "\\home\\alice\\notes.txt", "", "", "home\\alice", "notes", "txt", true},
        {"//x", "\\x", "", "", "", "x", "", true},
        {"/x.zip/y/z.png", "\\x.zip\\y\\z.png", "", "x.zip", "y", "z", "png", true},
        // Upper-case variable values: the key is lower case, the real name is found on disk.
        {"{UserPath}/Desktop/", "\\home\\alice\\desktop\\", "", "", "home\\alice\\desktop", "", "", true},
        {"{ExePath}", "\\opt\\game", "", "", "opt", "game", "", true},
        // A variable counts only right after its brace, and only the first brace is looked at.
        {"{x}{AppPath}/a", "{x}{apppath}\\a", "", "", "{x}{apppath}", "a", "", false},
        {"{StaticPath}/{AppPath}", "data\\{apppath}", "", "", "data", "{apppath}", "", false},
        // ".zip" starts an archive only where a folder name ends.
        {"data/maps.zipped/a.png", "data\\maps.zipped\\a.png", "", "", "data\\maps.zipped", "a", "png",
         false},
        {"data/a.zip/b.zipx/c", "data\\a.zip\\b.zipx\\c", "", "data\\a.zip", "b.zipx", "c", "", false},
        {"", "", "", "", "", "", "", false},
    };
    for (const cParseCase& c : cases)
    {
        // All cases share the same expectations, so the source text is needed to tell which one
        // failed.
        SCOPED_TRACE(c.source);
        const filename f(c.source);
        EXPECT_EQ(f.path(), c.full);
        EXPECT_EQ(f.drive(), c.drive);
        EXPECT_EQ(f.archive(), c.archive);
        EXPECT_EQ(f.folder(), c.dir);
        EXPECT_EQ(f.name(), c.name);
        EXPECT_EQ(f.ext(), c.ext);
        EXPECT_EQ(f.rooted(), c.rooted);
        // Parsing the full path again changes nothing.
        EXPECT_EQ(filename(f.path()).path(), f.path());
    }
}

TEST_F(cPathVarsTest, TwoSpellingsCompareEqual)
{
    EXPECT_EQ(filename("Data/Conf/System.lua"), filename("data\\conf\\system.lua"));
    EXPECT_EQ(filename("{StaticPath}/conf/x.lua").path(), "data\\conf\\x.lua");
    // The root takes part in the comparison: an absolute path never equals the relative one with
    // the same parts.
    EXPECT_NE(filename("/data/x"), filename("data/x"));
}

TEST_F(cPathVarsTest, CombineJoinsAndParsesAgain)
{
    const filename conf("data/conf");
    EXPECT_EQ(conf.combine("x.lua").path(), "data\\conf\\x.lua");
    // A component that starts with a dot and has no name is attached directly, without a
    // separator, so it lengthens the last component.
    EXPECT_EQ(conf.combine(".bak").path(), "data\\conf.bak");
    EXPECT_EQ((conf + "Sub/Y.Lua").path(), "data\\conf\\sub\\y.lua");
    // A base that already ends in its root gets no second separator.
    EXPECT_EQ(filename("c:\\").combine("x").path(), "c:\\x");
    EXPECT_EQ(filename("/").combine("etc").path(), "\\etc");
    // The component may bring an archive.
    const filename packed = filename("data") + "pack.zip/a.png";
    // The joined text is parsed as a whole, so the archive includes the base folder and not just
    // "pack.zip".
    EXPECT_EQ(packed.archive(), "data\\pack.zip");
    EXPECT_EQ(packed.entry_path(), "a.png");
    // An absolute path stays absolute through combine.
    const filename home("{UserPath}");
    EXPECT_EQ(home.combine("Desktop").path(), "\\home\\alice\\desktop");
    EXPECT_TRUE(home.combine("Desktop").rooted());
    // An empty base adds no separator; otherwise the result would become an absolute path.
    EXPECT_EQ(filename().combine("A.txt").path(), "a.txt");
}

TEST_F(cPathVarsTest, PartsAndRecomposition)
{
    const filename menu("{StaticPath}/Gui/Pack.zip/Sub/Menu.Lua");
    // Unlike folder(), dir() includes drive, root and archive and ends in a backslash, so that
    // dir() followed by file() gives the path again.
    EXPECT_EQ(menu.dir(), "data\\gui\\pack.zip\\sub\\");
    EXPECT_EQ(menu.file(), "menu.lua");
    EXPECT_EQ(menu.archive_path(), "data\\gui\\pack.zip");
    EXPECT_EQ(menu.entry_path(), "sub\\menu.lua");
    // Here the root is included, which archive() leaves out.
    EXPECT_EQ(filename("/srv/Pack.zip/A.png").archive_path(), "\\srv\\pack.zip");
    // Without a folder the result is empty, not a lone backslash, since that would mean the root.
    EXPECT_EQ(filename("x.txt").dir(), "");
    EXPECT_EQ(filename("C:\\x.txt").dir(), "C:\\");
    EXPECT_EQ(filename("/x.txt").dir(), "\\");
    EXPECT_EQ(filename("makefile").file(), "makefile");
    EXPECT_EQ(filename("data/x").archive_path(), "");

    filename wood("data/t/wood.png");
    // The extension is given without its dot. The dot is added when the name had no extension, as
    // with "readme" below.
    wood.replace_ext("dds");
    EXPECT_EQ(wood.path(), "data\\t\\wood.dds");
    filename bare("data/readme");
    bare.replace_ext("txt");
    EXPECT_EQ(bare.path(), "data\\readme.txt");
    EXPECT_TRUE(filename().empty());
    EXPECT_STREQ(filename("A").c_str(), "a");
}

// The path variables are put back by the fixture, the environment by its holders.
TEST_F(cPathVarsTest, LinuxDefaultsComeFromTheEnvironment)
{
    orv_test::cScopedEnv home("HOME", "/tmp/Someone"), xdg("XDG_DATA_HOME", "/tmp/Someone/Data");
    orv::SetDefaultPathVars("Kelvaro2");
    EXPECT_EQ(orv::GetPathVar(orv::e_AppPath), "/tmp/Someone/Data/vantor/Kelvaro2");
    EXPECT_EQ(orv::GetPathVar(orv::e_UserPath), "/tmp/Someone");
    EXPECT_EQ(orv::GetPathVar(orv::e_StaticPath), "data");
    // The program's folder differs between machines, so only its form is checked: absolute and
    // without a closing slash.
    const string exe = orv::GetPathVar(orv::e_ExePath);
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe[0], '/');
    EXPECT_NE(exe.back(), '/');

    // {StaticPath} is the working folder's data; without it (and none beside the program) it stays
    // "data", which start-up reports as missing.
    {
        // The working folder belongs to the whole process. It is remembered here and entered again
        // before the block ends, which is when the temporary folder goes.
        char old[4096];
        ASSERT_NE(getcwd(old, sizeof old), nullptr);
        const orv_test::cTempDir folder("orv_static");
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        orv::SetDefaultPathVars("Kelvaro2");
        EXPECT_EQ(orv::GetPathVar(orv::e_StaticPath), "data");
        // The variable reads "data" both before and after the folder is made, so only this call
        // tells the two states apart.
        EXPECT_FALSE(orv::StaticPathExists());
        ASSERT_EQ(mkdir("data", 0700), 0);
        orv::SetDefaultPathVars("Kelvaro2");
        EXPECT_EQ(orv::GetPathVar(orv::e_StaticPath), "data");
        EXPECT_TRUE(orv::StaticPathExists());
        ASSERT_EQ(chdir(old), 0);
    }

    // A relative XDG_DATA_HOME is not valid and falls back to ~/.local/share.
    xdg.Set("relative");
    orv::SetDefaultPathVars("Other");
    EXPECT_EQ(orv::GetPathVar(orv::e_AppPath), "/tmp/Someone/.local/share/vantor/Other");
    xdg.Set(nullptr);
    orv::SetDefaultPathVars("Other");
    EXPECT_EQ(orv::GetPathVar(orv::e_AppPath), "/tmp/Someone/.local/share/vantor/Other");
    EXPECT_EQ(orv::GetPathVar(7), "");
}

} // namespace
