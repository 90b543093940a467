// The real program on a profile whose files are damaged: it starts, takes what is whole, and at its
// end every damaged file is kept beside the one written over it, with the intact records written back.
#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

// Four bytes, lowest first, whatever the host's byte order: Int(0x80000000u) gives 00 00 00 80.
std::string Int(uint32_t n)
{
    return std::string{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                       static_cast<char>(n >> 24)};
}

// A two-byte length, low byte first, then the characters with no terminator, so Str("P5") is 02 00
// 50 35. Only sizes up to 65535 fit.
std::string Str(const std::string& s)
{
    return std::string{static_cast<char>(s.size()), static_cast<char>(s.size() >> 8)} + s;
}

// The number goes into both name and score, so no row's bytes occur inside another's and a plain
// search can tell them apart. Rows 0 to 9 take 23 bytes, later ones 24.
std::string Row(int i)
{
    return Str("P" + std::to_string(i)) + Int(static_cast<uint32_t>(9000 - 10 * i)) + Int(1) + Str("azure") + Int(2);
}

// Nine integers and an empty string: 38 bytes a record, whatever the arguments.
std::string Level(uint32_t score, uint32_t upgrade)
{
    return Int(0) + Int(score) + Int(4) + Int(0) + Str("") + Int(4) + Int(upgrade) + Int(0) + Int(0) + Int(0);
}

class cDamagedProfileTest : public cProgramTest
{
protected:
    void SetUp() override
    {
        cProgramTest::SetUp();
        WithoutLeakCheck();
    }
    std::string App(const std::string& rest) const { return AppPath() + "/" + rest; }
    void Write(const std::string& rest, const std::string& bytes)
    {
        // A file stream creates no folders, so they are made first. The temporary stream closes at
        // the end of its statement, which puts the bytes on disk before the program starts.
        const std::string path = App(rest);
        std::system(("mkdir -p '" + path.substr(0, path.find_last_of('/')) + "'").c_str());
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

TEST_F(cDamagedProfileTest, TheIntactRecordsAreWrittenBackAndTheDamagedFilesKept)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    UseBundledData("theEngine:Exit(0)\n");

    std::string table;
    for (int i = 0; i < 15; ++i)
        table += Row(i);
    // Row 5 starts after five rows of 23 bytes, at offset 115.
    const size_t fifth = [] {
        size_t at = 0;
        for (int i = 0; i < 5; ++i)
            at += Row(i).size();
        return at;
    }();
    // The low length byte goes from 2 to 66, so the name claims to reach into the rows behind it.
    // Those must still be found.
    table[fifth] ^= 0x40; // row 5's name length
    Write("conf/highscore.dat", table);
    // The third field has only its top bit set, which is negative when read as signed.
    const std::string profile =
        Str("Ann") + Int(1) + Int(0x80000000u) + Int(0) + Str("") + Str("azure") + Int(1);
    Write("profile/plr000/player.dat", profile);
    // Two whole records, the second with extreme values, then 20 of the third's 38 bytes, so it
    // ends inside a field.
    const std::string progress = Level(100, 1) + Level(0x7fffffffu, 0x7fffffffu) + Level(300, 1).substr(0, 20);
    Write("profile/plr000/azure.dat", progress);
    // The second function lacks its closing parenthesis and the last "end" is cut short, so Lua
    // cannot compile the file as a whole.
    const std::string settings = "function LoadHardwareSettings()\n"
                                 "  display(true, 800, 600, 0)\n"
                                 "  sound(0.25, 0.5)\n"
                                 "end\n"
                                 "function LoadSettings(\n"
                                 "  theGame:SetPlayerCounter(1)\n"
                                 "  local settings = theGame.m_Settings\n"
                                 "  settings.fMouseSpeed = 0.55\n"
                                 "  settings.strLinkHiscores = \"http://scores.example/\"\n"
                                 "en";
    Write("conf/settings.lua", settings);
    Write("conf/highscore.dat.4242-0.tmp", "left by a killed save");

    ASSERT_EQ(Wait(Start()), 0) << Output() << Log();
    const std::string log = Log();

    EXPECT_EQ(ReadFile(App("conf/highscore.dat.damaged")), table);
    const std::string saved = ReadFile(App("conf/highscore.dat"));
    // Row(5) is built undamaged here, so it must be absent while the other 14 are present.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(saved.find(Row(i)) != std::string::npos, i != 5) << "row " << i;
    EXPECT_NE(log.find("Highscores loaded. 14 row(s) found"), std::string::npos) << log;

    EXPECT_EQ(ReadFile(App("profile/plr000/player.dat.damaged")), profile);
    const std::string player = ReadFile(App("profile/plr000/player.dat"));
    ASSERT_GE(player.size(), 13u);
    // Thirteen bytes are the name (5) and two integers (4 each); the second integer was the
    // negative one.
    EXPECT_EQ(player.substr(0, 13), Str("Ann") + Int(1) + Int(0)) << "lives clamped to 0";

    EXPECT_EQ(ReadFile(App("profile/plr000/azure.dat.damaged")), progress);
    // Only the first 76 bytes, two records, are compared. The large score stays as it was while
    // the upgrade drops to 4.
    EXPECT_EQ(ReadFile(App("profile/plr000/azure.dat")).substr(0, 2 * Level(0, 0).size()),
              Level(100, 1) + Level(0x7fffffffu, 4))
        << "the whole records, the upgrade clamped";

    EXPECT_EQ(ReadFile(App("conf/settings.lua.damaged")), settings);
    const std::string rewritten = ReadFile(App("conf/settings.lua"));
    for (const char* kept : {"display(true, 800, 600, 0)", "sound(0.25, 0.5)", "fMouseSpeed = 0.55",
                             "strLinkHiscores = \"http://scores.example/\""})
        EXPECT_NE(rewritten.find(kept), std::string::npos) << kept << "\n" << rewritten;

    EXPECT_NE(access(App("conf/highscore.dat.4242-0.tmp").c_str(), F_OK), 0) << "cleared at start";
    // Paths in the log are this platform's.
    EXPECT_NE(log.find("/profile/plr000/player.dat is damaged"), std::string::npos) << log;
    EXPECT_EQ(log.find("\\profile\\"), std::string::npos) << log;
}

} // namespace
