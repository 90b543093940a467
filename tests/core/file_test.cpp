/*
 * Checks reading and writing through cFile and the whole-file helpers built around it, for plain
 * files and for entries inside ZIP archives, which are named as if the archive were a folder.
 * Results are integer codes and log warnings, and the tests pin both. Open and the helpers number
 * their codes differently: a missing file is 1 from Open but 2 from a loader. The later tests
 * cover saves that fail halfway, run in child processes, and archives damaged byte by byte.
 */
#include "core/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>

#include "core/bit_stream.h"
#include "core/file_system.h"
#include "file_test_util.h"

namespace
{

using orv::cBitStream;
using orv::cFile;
using orv::filename;
using orv::string;
using orv_test::cZipEntry;
using orv_test::MakeZip;

// Bytes that do not compress away, from a fixed seed.
string NoiseBytes(size_t n, unsigned seed, unsigned range = 256)
{
    string s(n, '\0');
    for (char& c : s)
    {
        // A linear congruential step; unsigned overflow wraps by definition, so a seed gives the
        // same bytes on every run.
        seed = seed * 69069u + 1u;
        // The low bits of such a generator repeat after few steps, so the bytes come from bit 16
        // upwards. A range of 16 limits them to 0 to 15, which leaves deflate something to gain.
        c = static_cast<char>((seed >> 16) % range);
    }
    return s;
}

// Fixture with a small tree of plain files, folders in mixed case and one archive, remade for each
// test.
class FileTest : public orv_test::cTempHomeTest
{
protected:
    void SetUp() override
    {
        cTempHomeTest::SetUp();
        WriteFile(At("plain.txt"), "hello");
        WriteFile(At("empty.txt"), "");
        // Two "\r\n" pairs and one "\r" without a "\n" after it, to tell the removal of pairs from
        // the removal of every "\r".
        WriteFile(At("crlf.txt"), "a\r\nb\r\n\rc");
        MakeDirs(At("folder"));
        MakeDirs(At("Real/Case"));
        WriteFile(At("Real/Case/File.TXT"), "mixed");
        // A folder with an archive's name, which must not be taken for an archive.
        MakeDirs(At("dir.zip"));
        // "both" and "order" each hold one name in two separator forms, stored in opposite orders,
        // so a test can tell whether the lookup or the order in the archive decides.
        MakeZip(At("pack.zip"), {{"A.PNG", "png bytes"},
                                 {"sub/deep/b.txt", "deep", 0},
                                 {"both\\x.txt", "backslash"},
                                 {"both/x.txt", "slash"},
                                 {"order/y.txt", "slash first"},
                                 {"order\\y.txt", "backslash second"},
                                 {"crlf.txt", "a\r\nb\r\n"},
                                 {"empty.txt", ""}});
    }

    // The engine's spelling of a path under the root, as the log shows it.
    string Key(const string& relative) const { return filename(At(relative)).path(); }

    // Reads to the end through cFile. When the open fails, the expectation reports it and the
    // first Read gives 0, so the result is empty.
    string ReadAll(const string& path, const char* mode)
    {
        cFile f;
        EXPECT_EQ(f.Open(filename(path), mode), 0) << path;
        string out;
        char buffer[3]; // small reads cross every boundary
        int n;
        while ((n = f.Read(buffer, 1, sizeof(buffer))) > 0)
            out.append(buffer, static_cast<size_t>(n));
        return out;
    }
};

TEST_F(FileTest, OpenResultCodes)
{
    struct cCase
    {
        string path;
        const char* mode;
        int code;
        string warning; // empty: nothing logged
    };
    // The codes here: 0 open, 1 file or entry not found, 2 archive not found, 3 mode refused. An
    // unknown or empty mode gives 3, and so does writing or appending to an archive entry. A
    // refused mode logs nothing.
    const cCase cases[] = {
        {"", "rb", 1, ""},
        {At("plain.txt"), "rb", 0, ""},
        // The log shows the path as this platform writes it.
        {At("missing.txt"), "rb", 1, "warning File: File " + At("missing.txt") + " not found on disk\n"},
        // A folder is not a file, although glibc would open it.
        {At("folder"), "rb", 1, "warning File: File " + At("folder") + " not found on disk\n"},
        {At("plain.txt"), "q", 3, ""},
        {At("plain.txt"), "", 3, ""},
        {At("pack.zip/a.png"), "wb", 3, ""},
        {At("pack.zip/a.png"), "a", 3, ""},
        {At("pack.zip/a.png"), "rb", 0, ""},
        {At("nothere.zip/a.png"), "rb", 2, "warning File: ZIP file " + Key("nothere.zip") + " not found\n"},
        {At("dir.zip/a.png"), "rb", 2, "warning File: ZIP file " + Key("dir.zip") + " not found\n"},
        {At("pack.zip/sub/none.png"), "rb", 1, "warning File: File sub\\none.png not found in ZIP file\n"},
        // The archive itself is also a plain file.
        {At("pack.zip"), "rb", 0, ""},
        // Names resolve on disk without regard to case.
        {At("real/case/file.txt"), "rt", 0, ""},
        {At("REAL/CASE/FILE.TXT"), "rt", 0, ""},
    };
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.path + " " + c.mode);
        m_Log.entries.clear();
        cFile f;
        EXPECT_EQ(f.Open(filename(c.path), c.mode), c.code);
        EXPECT_EQ(f.IsOpen(), c.code == 0);
        EXPECT_EQ(m_Log.All(), c.warning);
        // Close gives 0 for a file that never opened as well.
        EXPECT_EQ(f.Close(), 0);
        EXPECT_FALSE(f.IsOpen());
    }
}

TEST_F(FileTest, AFileThatCannotBeReadIsNotCalledMissing)
{
    // Permissions bind only a user without privileges: the check runs as "nobody" in a child.
    ASSERT_EQ(chmod(m_Root.c_str(), 0755), 0);
    WriteFile(At("locked.txt"), "secret");
    ASSERT_EQ(chmod(At("locked.txt").c_str(), 0), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        // Root reads files whatever their mode, so it has to give up its rights first. Status 3
        // keeps a failed switch apart from a failed check. A test already run by an ordinary user
        // goes on as it is.
        if (getuid() == 0 && setuid(65534) != 0) _exit(3);
        m_Log.entries.clear();
        cFile f;
        const int code = f.Open(filename(At("locked.txt")), "rb");
        const string want =
            "warning File: File " + At("locked.txt") + " exists but cannot be read (permission denied)\n";
        // A gtest failure in the child would not reach the parent, so the verdict travels as the
        // exit status. _exit also skips the exit handlers and buffer flushes that belong to the
        // parent.
        _exit(code == 1 && m_Log.All() == want ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    chmod(At("locked.txt").c_str(), 0600);
}

TEST_F(FileTest, SecondOpenLeavesTheOpenFileAlone)
{
    cFile f;
    ASSERT_EQ(f.Open(filename(At("plain.txt")), "rb"), 0);
    // 5 is the code for a cFile that is already open.
    EXPECT_EQ(f.Open(filename(At("pack.zip/a.png")), "rb"), 5);
    char buffer[8] = {};
    // Eight bytes are asked for and five exist. The buffer started zeroed, so the text is
    // terminated for the comparison below.
    EXPECT_EQ(f.Read(buffer, 1, 8), 5);
    EXPECT_STREQ(buffer, "hello");
}

TEST_F(FileTest, ArchiveEntriesAreFoundWithoutRegardToCaseOrSeparator)
{
    EXPECT_EQ(ReadAll(At("pack.zip/a.png"), "rb"), "png bytes");
    EXPECT_EQ(ReadAll(At("PACK.ZIP/A.png"), "rb"), "png bytes");
    // Archives made here store "/"; the "\" form is looked up first.
    EXPECT_EQ(ReadAll(At("pack.zip/Sub/Deep/B.txt"), "rb"), "deep");
    EXPECT_EQ(ReadAll(At("pack.zip/both/x.txt"), "rb"), "backslash");
    // The "/" form is stored first in this pair and still loses, so the order of lookup decides,
    // not the order in the archive.
    EXPECT_EQ(ReadAll(At("pack.zip/order/y.txt"), "rb"), "backslash second");
    // Names stored with "/" are found on the second lookup; the first miss must not leave a
    // warning.
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

TEST_F(FileTest, TextModeDropsCarriageReturnsOnDiskOnly)
{
    // Only a "\r" directly before "\n" is dropped; the last one, before "c", stays.
    EXPECT_EQ(ReadAll(At("crlf.txt"), "rt"), "a\nb\n\rc");
    EXPECT_EQ(ReadAll(At("crlf.txt"), "r"), "a\nb\n\rc");
    EXPECT_EQ(ReadAll(At("crlf.txt"), "rb"), "a\r\nb\r\n\rc");
    // Entries come out byte for byte, even in text mode.
    EXPECT_EQ(ReadAll(At("pack.zip/crlf.txt"), "rt"), "a\r\nb\r\n");

    string text;
    EXPECT_EQ(orv::LoadTextFile(&text, filename(At("crlf.txt"))), 0);
    EXPECT_EQ(text, "a\nb\n\rc");
    EXPECT_EQ(orv::LoadTextFile(&text, filename(At("pack.zip/crlf.txt"))), 0);
    EXPECT_EQ(text, "a\r\nb\r\n");
}

TEST_F(FileTest, LoadTextFileCodes)
{
    // The length is given because the constructor would otherwise stop at the zero byte: 6 + 1 + 5
    // = 12.
    WriteFile(At("nul.txt"), string("before\0after", 12));
    string text = "old";
    // The loader's codes: 4 no target, 2 not opened, 3 nothing in the file.
    EXPECT_EQ(orv::LoadTextFile(nullptr, filename(At("plain.txt"))), 4);
    EXPECT_EQ(orv::LoadTextFile(&text, filename(At("missing.txt"))), 2);
    EXPECT_EQ(orv::LoadTextFile(&text, filename(At("empty.txt"))), 3);
    EXPECT_EQ(orv::LoadTextFile(&text, filename(At("pack.zip/empty.txt"))), 3);
    EXPECT_EQ(orv::LoadTextFile(&text, filename(At("folder"))), 2);
    // None of the failed loads above has touched the caller's string.
    EXPECT_EQ(text, "old");
    EXPECT_EQ(orv::LoadTextFile(&text, filename(At("nul.txt"))), 0);
    // The text ends at the first zero byte, although the file goes on.
    EXPECT_EQ(text, "before");
    EXPECT_EQ(orv::LoadTextFile(&text, filename(At("real/case/file.txt"))), 0);
    EXPECT_EQ(text, "mixed");
}

TEST_F(FileTest, LoadBitStreamGivesTheBytesFromTheStart)
{
    WriteFile(At("ten.bin"), string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10));
    cBitStream s;
    // Old content, which the load has to replace and not append to.
    s.WriteByte(0xee);
    EXPECT_EQ(orv::LoadBitStream(&s, filename(At("ten.bin"))), 0);
    // Sizes are in bits: 10 bytes give 80, and the 4 bytes of "deep" below give 32.
    EXPECT_EQ(s.GetSize(), 80);
    EXPECT_EQ(s.GetReadPos(), 0);
    EXPECT_EQ(s.ReadByte(), 0);
    EXPECT_EQ(s.ReadByte(), 1);

    EXPECT_EQ(orv::LoadBitStream(&s, filename(At("pack.zip/sub/deep/b.txt"))), 0);
    EXPECT_EQ(s.GetSize(), 32);
    // The stream had been read two bytes in; loading again sets the read position back to the
    // start.
    EXPECT_EQ(s.ReadByte(), 'd');
    EXPECT_EQ(orv::LoadBitStream(nullptr, filename(At("ten.bin"))), 4);
    EXPECT_EQ(orv::LoadBitStream(&s, filename(At("missing.bin"))), 2);
    EXPECT_EQ(orv::LoadBitStream(&s, filename(At("empty.txt"))), 3);
}

TEST_F(FileTest, SizeReadAndWrite)
{
    cFile f;
    // On a file that is not open, the size, reads and writes all give 0.
    EXPECT_EQ(f.GetSize(), 0);
    char buffer[16] = {};
    EXPECT_EQ(f.Read(buffer, 1, 4), 0);
    EXPECT_EQ(f.Write("x", 1, 1), 0);

    ASSERT_EQ(f.Open(filename(At("plain.txt")), "rb"), 0);
    EXPECT_EQ(f.Read(buffer, 1, 2), 2);
    EXPECT_EQ(f.GetSize(), 5);
    EXPECT_EQ(f.Read(buffer, 1, 3), 3); // the size query kept the position
    EXPECT_EQ(string(buffer, 3), "llo");
    f.Close();

    // Whole items only: five bytes hold two items of two.
    ASSERT_EQ(f.Open(filename(At("plain.txt")), "rb"), 0);
    EXPECT_EQ(f.Read(buffer, 2, 4), 2);
    f.Close();

    ASSERT_EQ(f.Open(filename(At("pack.zip/a.png")), "rb"), 0);
    EXPECT_EQ(f.GetSize(), 9);
    // Archive entries can only be read; a write reports no items written.
    EXPECT_EQ(f.Write("x", 1, 1), 0);
    f.Close();

    ASSERT_EQ(f.Open(filename(At("Real/New.txt")), "wt"), 0);
    EXPECT_EQ(f.Write("abc", 1, 3), 3);
    // The size already counts what was written, before the file is closed.
    EXPECT_EQ(f.GetSize(), 3);
    f.Close();
    // A new file in an existing folder of other case lands in that folder, named in lower case.
    EXPECT_EQ(ReadFile(At("Real/new.txt")), "abc");
}

TEST_F(FileTest, SaveBitStreamReplacesTheFileWhole)
{
    cBitStream s;
    s.WriteString("abc");
    MakeDirs(At("Profile/Alice"));
    WriteFile(At("Profile/Alice/Player.DAT"), "an older and longer content");
    const filename target(At("profile/alice/player.dat"));
    EXPECT_EQ(orv::SaveBitStream(&s, target), 0);
    // The stream writes a string as a 16-bit length, low byte first, and then its characters: 3,
    // 0, a, b, c. The literal is split because "\x00abc" would be read as one long hex escape.
    EXPECT_EQ(ReadFile(At("Profile/Alice/Player.DAT")), string("\x03\x00"
                                                               "abc",
                                                               5));
    std::vector<string> names;
    orv::cFileSystem fs;
    for (filename e = fs.GetFirst(filename(At("Profile/Alice"))); !e.empty(); e = fs.GetNext())
        names.push_back(e.file());
    // Listings are in lower case, so a new file beside Player.DAT would show up as a second
    // "player.dat".
    EXPECT_EQ(names, std::vector<string>{"player.dat"}); // no temporary left, no second spelling

    cBitStream empty;
    EXPECT_EQ(orv::SaveBitStream(&empty, filename(At("zero.dat"))), 0);
    EXPECT_TRUE(PathExists(At("zero.dat")));
    EXPECT_EQ(ReadFile(At("zero.dat")), "");

    // 4 stands for no stream and 2 for a target that cannot be written: an archive entry, a path
    // through missing folders, or an existing folder.
    EXPECT_EQ(orv::SaveBitStream(nullptr, target), 4);
    EXPECT_EQ(orv::SaveBitStream(&s, filename(At("pack.zip/a.png"))), 2);
    EXPECT_EQ(orv::SaveBitStream(&s, filename(At("no/such/folder/x.dat"))), 2);
    EXPECT_EQ(orv::SaveBitStream(&s, filename(At("folder"))), 2);
    EXPECT_TRUE(orv::cFileSystem().IsFolder(filename(At("folder"))));
    EXPECT_NE(m_Log.All().find("cannot be written"), string::npos);
}

// Runs SaveBitStream of a large stream over a small old file in a child whose file-size limit
// stops the write halfway; returns the child's wait status.
int SaveInLimitedChild(const filename& target, bool ignoreSignal)
{
    // 65536 bytes, far over the 4096 that the child may write.
    cBitStream big;
    for (int i = 0; i < 64 * 1024; ++i)
        big.WriteByte(static_cast<unsigned char>(i));
    const pid_t pid = fork();
    if (pid == 0)
    {
        // Going over the limit raises SIGXFSZ. Ignored, it lets the write fail with an error that
        // the saver can handle; by default it kills the process in the middle of the write.
        std::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
        rlimit limit{4096, 4096};
        // Set after the fork, so the limit binds the child alone and the tests can go on writing
        // files.
        setrlimit(RLIMIT_FSIZE, &limit);
        // Passes the saver's code on as the exit status; it is not reached when the signal kills
        // the child.
        _exit(orv::SaveBitStream(&big, target));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST_F(FileTest, AFailedSaveLeavesTheOldFile)
{
    const string old = "highscores of yesterday";
    WriteFile(At("highscore.dat"), old);

    // The write fails: the saver reports it and cleans up.
    int status = SaveInLimitedChild(filename(At("highscore.dat")), true);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadFile(At("highscore.dat")), old);
    std::vector<string> names;
    orv::cFileSystem fs;
    for (filename e = fs.GetFirst(filename(m_Root)); !e.empty(); e = fs.GetNext())
        names.push_back(e.file());
    // The old file is listed once, with no copy in another spelling beside it.
    EXPECT_EQ(std::count(names.begin(), names.end(), "highscore.dat"), 1);
    for (const string& name : names)
        EXPECT_EQ(name.find(".tmp"), string::npos) << "a temporary file was left: " << name;

    // The process dies in the middle of the write.
    status = SaveInLimitedChild(filename(At("highscore.dat")), false);
    // No cleanup could run in this child, so leftovers are not checked, only that the target still
    // has its old bytes. That holds only if the new content is not written into the target
    // directly.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(ReadFile(At("highscore.dat")), old);
}

// Fixture that keeps an intact archive in memory, so that each damaged version is a copy with a
// few bytes changed at known offsets.
class BrokenZipTest : public FileTest
{
protected:
    // A valid archive with one deflated entry, as bytes, and the offset of its central record.
    void SetUp() override
    {
        FileTest::SetUp();
        m_Content = NoiseBytes(10000, 7, 16);
        MakeZip(At("good.zip"), {{"data.bin", m_Content}});
        m_Good = ReadFile(At("good.zip"));
        // Signature of the record that ends a ZIP file. It is searched for from the back, as
        // compressed data may hold the same bytes by chance. The start of the central directory is
        // stored 16 bytes into the record.
        const size_t eocd = m_Good.rfind(string("PK\x05\x06", 4));
        ASSERT_NE(eocd, string::npos);
        m_Central = Get32(m_Good, eocd + 16);
        // The archive has one entry, so the directory must begin with that entry's record; the
        // edits in the test count from here.
        ASSERT_EQ(m_Good.compare(m_Central, 4, string("PK\x01\x02", 4)), 0);
    }
    // Reads a 32-bit little-endian number, as ZIP stores them, from the highest byte down. The
    // cast keeps bytes above 127 from turning negative.
    static size_t Get32(const string& s, size_t at)
    {
        size_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v * 256 + static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
        return v;
    }
    // The inverse of Get32: low byte first, exactly four bytes, so the string keeps its length.
    static void Put32(string& s, size_t at, size_t v)
    {
        for (int i = 0; i < 4; ++i, v >>= 8)
            s[at + static_cast<size_t>(i)] = static_cast<char>(v & 0xff);
    }
    string m_Content;
    string m_Good;
    size_t m_Central = 0;
};

TEST_F(BrokenZipTest, MalformedArchivesGiveCodesAndWarnings)
{
    struct cCase
    {
        const char* name;
        string bytes;
        int openCode;
        int loadCode;
    };
    string hugeSize = m_Good, smallSize = m_Good, largerSize = m_Good, badOffset = m_Good, badMethod = m_Good,
           corrupt = m_Good;
    // Offset 24 in the central record is the uncompressed size. Only this record is changed, and
    // the open already fails, before any content is read.
    Put32(hugeSize, m_Central + 24, 0x40000000);
    // Both records claim the wrong size, so the entry opens and the reading finds out.
    for (size_t at : {m_Central + 24, size_t(22)})
    {
        Put32(smallSize, at, 10);
        Put32(largerSize, at, 20000);
    }
    // Offset 42 in the central record says where the local header starts; this value lies far
    // beyond the end of the file.
    Put32(badOffset, m_Central + 42, 0x7fff0000);
    // The low byte of the compression method.
    badMethod[m_Central + 10] = 99;
    // Flips 60 bytes inside the compressed data, behind the local header and the entry's name, so
    // the records themselves stay valid.
    for (size_t i = 200; i < 260; ++i)
        corrupt[i] = static_cast<char>(~corrupt[i]);
    // Open gives 2 when the file is not usable as an archive, 4 when the entry cannot be opened,
    // and 0 when the damage shows only on reading. The loaders turn all three into 2.
    const cCase cases[] = {
        {"random", NoiseBytes(3000, 11), 2, 2},
        {"empty", "", 2, 2},
        {"truncated", m_Good.substr(0, m_Good.size() / 2), 2, 2},
        {"cut in the directory", m_Good.substr(0, m_Good.size() - 10), 4, 2},
        {"claims a gigabyte", hugeSize, 4, 2},
        {"claims fewer bytes", smallSize, 0, 2},
        {"claims more bytes", largerSize, 0, 2},
        {"bad local offset", badOffset, 4, 2},
        {"unknown method", badMethod, 4, 2},
        {"corrupt data", corrupt, 0, 2},
    };
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(At("broken.zip"), c.bytes);
        const filename entry(At("broken.zip/data.bin"));
        m_Log.entries.clear();
        cFile f;
        EXPECT_EQ(f.Open(entry, "rb"), c.openCode);
        f.Close();
        // Open logs exactly when it fails; damage found later is reported by the load below.
        EXPECT_EQ(m_Log.entries.empty(), c.openCode == 0) << m_Log.All();

        m_Log.entries.clear();
        cBitStream s;
        EXPECT_EQ(orv::LoadBitStream(&s, entry), c.loadCode);
        EXPECT_FALSE(m_Log.entries.empty());
        // Every warning, whichever step found the damage, carries the same prefix.
        for (const string& e : m_Log.entries)
            EXPECT_EQ(e.rfind("warning File: ", 0), 0u) << e;
        string text;
        EXPECT_EQ(orv::LoadTextFile(&text, entry), c.loadCode);
    }
    // The untouched archive loads.
    cBitStream s;
    // Shows that the archive is sound before the edits, so the failures above come from the
    // changed bytes.
    EXPECT_EQ(orv::LoadBitStream(&s, filename(At("good.zip/data.bin"))), 0);
    EXPECT_EQ(string(s.GetData().begin(), s.GetData().end()), m_Content);
}

} // namespace
