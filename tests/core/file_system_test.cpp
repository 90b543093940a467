/*
 * Checks folder listing, existence tests, creation and deletion of folders, and the mapping of
 * engine paths to disk paths, all on real files in a temporary home. The engine spells paths in
 * lower case with backslashes while the disk here keeps case, so most tests create mixed-case
 * names and then ask for them in another spelling. A listing is a walk held in the cFileSystem
 * object: GetFirst starts it, GetNext continues it, and an empty filename ends it.
 */
#include "core/file_system.h"

#include <gtest/gtest.h>

#include "core/native_path.h"
#include "file_test_util.h"

namespace
{

using orv::cFileSystem;
using orv::filename;
using orv::string;

class FileSystemTest : public orv_test::cTempHomeTest
{
protected:
    // Collects a whole listing in the order it is given. It walks with m_Fs, so it replaces any
    // listing that a test has started there.
    std::vector<string> List(const string& folder)
    {
        std::vector<string> out;
        for (filename e = m_Fs.GetFirst(filename(folder)); !e.empty(); e = m_Fs.GetNext())
            out.push_back(e.path());
        return out;
    }
    // The engine's spelling of a path under the root, which is what listings return.
    string Key(const string& relative) const { return filename(At(relative)).path(); }

    cFileSystem m_Fs;
};

TEST_F(FileSystemTest, ListingsAreSortedAndJoinedWithASeparator)
{
    MakeDirs(At("empty"));
    EXPECT_TRUE(m_Fs.GetFirst(filename(At("empty"))).empty());
    EXPECT_TRUE(m_Fs.GetNext().empty());
    EXPECT_TRUE(m_Fs.GetFirst(filename(At("missing"))).empty());
    EXPECT_TRUE(cFileSystem().GetNext().empty()); // no listing started

    MakeDirs(At("one"));
    WriteFile(At("one/Only.TXT"), "x");
    // On disk the file is Only.TXT; the listing gives the lower-case form.
    EXPECT_EQ(List(At("one")), std::vector<string>{Key("one") + "\\only.txt"});

    MakeDirs(At("many/Sub"));
    for (const char* name : {"b.lua", "A.lua", "c", ".hidden", "_x"})
        WriteFile(At(string("many/") + name), "x");
    const string many = Key("many");
    // The order is that of the lower-case names: '_' sorts before 'a' but after 'A', so sorting
    // the disk names would put A.lua ahead of _x. Hidden files and folders are listed too.
    EXPECT_EQ(List(At("many")), (std::vector<string>{many + "\\.hidden", many + "\\_x", many + "\\a.lua",
                                                     many + "\\b.lua", many + "\\c", many + "\\sub"}));
    // The folder may be named with a trailing separator and in any case.
    EXPECT_EQ(List(At("MANY/")).size(), 6u);

    // A new listing replaces the running one.
    m_Fs.GetFirst(filename(At("many")));
    // The first call above had left five names of "many" unread; none of them may follow only.txt.
    EXPECT_EQ(m_Fs.GetFirst(filename(At("one"))).file(), "only.txt");
    EXPECT_TRUE(m_Fs.GetNext().empty());
}

TEST_F(FileSystemTest, ExistAndIsFolder)
{
    MakeDirs(At("Data/Conf"));
    WriteFile(At("Data/Conf/System.lua"), "x");
    EXPECT_TRUE(m_Fs.Exist(filename(At("data/conf/system.lua"))));
    EXPECT_FALSE(m_Fs.IsFolder(filename(At("data/conf/system.lua"))));
    EXPECT_TRUE(m_Fs.Exist(filename(At("data/conf/"))));
    EXPECT_TRUE(m_Fs.IsFolder(filename(At("data/conf"))));
    EXPECT_FALSE(m_Fs.Exist(filename(At("data/conf/other.lua"))));
    EXPECT_FALSE(m_Fs.IsFolder(filename(At("data/missing"))));
    EXPECT_FALSE(m_Fs.Exist(filename()));
    EXPECT_TRUE(m_Fs.FullAccess(filename(At("data"))));
}

TEST_F(FileSystemTest, CreateFolderMakesTheMissingLevels)
{
    MakeDirs(At("a"));
    // The result tells whether a folder was made, so one that already exists gives false.
    EXPECT_FALSE(m_Fs.CreateFolder(filename(At("a"))));
    // Only "a" exists, so both "b" and "c" have to be made.
    EXPECT_TRUE(m_Fs.CreateFolder(filename(At("a/b/c"))));
    EXPECT_TRUE(m_Fs.IsFolder(filename(At("a/b/c"))));
    EXPECT_FALSE(m_Fs.CreateFolder(filename(At("a/b/c/"))));
    EXPECT_FALSE(m_Fs.CreateFolder(filename()));

    // An existing prefix in another case is used, not doubled by a lower-case twin.
    MakeDirs(At("Home/Alice"));
    EXPECT_TRUE(m_Fs.CreateFolder(filename(At("Home/Alice/Desktop"))));
    EXPECT_TRUE(PathExists(At("Home/Alice/desktop")));
    EXPECT_FALSE(PathExists(At("home")));

    // The {AppPath} the program makes at start, from the environment of this test.
    EXPECT_TRUE(m_Fs.CreateFolder(filename("{AppPath}/conf")));
    // The placeholder expands to a folder below this test's root, so nothing outside it is
    // touched.
    EXPECT_TRUE(PathExists(At("Share/vantor/Kelvaro2/conf")));
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

TEST_F(FileSystemTest, DeleteFolderRemovesTheTreeButNotWhatLinksPointAt)
{
    MakeDirs(At("Tree/Sub/Deeper"));
    WriteFile(At("Tree/One.txt"), "1");
    WriteFile(At("Tree/Sub/Two.txt"), "2");
    WriteFile(At("Tree/Sub/Deeper/.hidden"), "3");
    MakeDirs(At("outside"));
    WriteFile(At("outside/keep.txt"), "keep");
    // Three links of different kinds inside the tree: to a folder, to a file and to nothing.
    // Deletion has to remove the links themselves; following the first would empty "outside".
    ASSERT_EQ(symlink(At("outside").c_str(), At("Tree/Sub/link").c_str()), 0);
    ASSERT_EQ(symlink(At("outside/keep.txt").c_str(), At("Tree/filelink").c_str()), 0);
    ASSERT_EQ(symlink(At("nowhere").c_str(), At("Tree/dangling").c_str()), 0);

    EXPECT_TRUE(m_Fs.DeleteFolder(filename(At("tree"))));
    // The root can go only once it is empty, so this also proves that the hidden file and the
    // dangling link were removed.
    EXPECT_FALSE(PathExists(At("Tree")));
    EXPECT_EQ(ReadFile(At("outside/keep.txt")), "keep");
    EXPECT_FALSE(m_Fs.DeleteFolder(filename(At("tree"))));

    // A link to a folder is not deleted through.
    ASSERT_EQ(symlink(At("outside").c_str(), At("alias").c_str()), 0);
    EXPECT_FALSE(m_Fs.DeleteFolder(filename(At("alias"))));
    EXPECT_EQ(ReadFile(At("outside/keep.txt")), "keep");
    // A plain file is not a folder.
    EXPECT_FALSE(m_Fs.DeleteFolder(filename(At("outside/keep.txt"))));
    EXPECT_TRUE(PathExists(At("outside/keep.txt")));
}

TEST_F(FileSystemTest, DeleteFolderRefusesDotComponents)
{
    // A profile named ".." would otherwise take {AppPath} with it.
    MakeDirs(At("app/profile/alice"));
    for (const char* bad : {"app/profile/..", "app/profile/../", "app/./profile", "app/profile/alice/.."})
    {
        SCOPED_TRACE(bad);
        // Cleared for each path, so that the count below is one warning per refusal.
        m_Log.entries.clear();
        EXPECT_FALSE(m_Fs.DeleteFolder(filename(At(bad))));
        ASSERT_EQ(m_Log.entries.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(m_Log.entries[0].rfind("warning cFileSystem: Folder ", 0), 0u);
    }
    EXPECT_TRUE(PathExists(At("app/profile/alice")));
    // The same folder named without dots is deleted, so it was the dots that were refused.
    EXPECT_TRUE(m_Fs.DeleteFolder(filename(At("app/profile/alice"))));
    EXPECT_FALSE(PathExists(At("app/profile/alice")));
}

TEST_F(FileSystemTest, ResolvePathMatchesEachComponentWithoutCase)
{
    MakeDirs(At("Mixed/Case"));
    WriteFile(At("Mixed/Case/Name.Txt"), "a");
    const string real = At("Mixed/Case/Name.Txt");
    EXPECT_EQ(orv::ResolvePath(filename(real)), real);
    // Missing components keep the engine's spelling; found ones take the real one.
    EXPECT_EQ(orv::ResolvePath(filename(At("mixed/case/new/x.txt"))), At("Mixed/Case/new/x.txt"));
    // The exact spelling wins over a twin in another case.
    MakeDirs(At("twin"));
    MakeDirs(At("Twin"));
    WriteFile(At("Twin/only_here"), "x");
    EXPECT_EQ(orv::ResolvePath(At("twin")), At("twin"));
    // TWIN matches neither folder exactly and both without case; the answer is the one that holds
    // the file.
    EXPECT_EQ(orv::ResolvePath(At("TWIN/only_here")), At("Twin/only_here"));
    // For names not on disk only the separators change, and the trailing one is kept.
    EXPECT_EQ(orv::ResolvePath(string("a\\b\\")), "a/b/");
}

} // namespace
