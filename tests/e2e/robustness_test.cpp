// The real program where scripts, memory, signals and start-up go wrong: it ends in order (a complete
// log, the exit code it should have) or goes on with its defaults, and it says why.
#include <png.h>

#include <cstring>
#include <dirent.h>
#include <sys/file.h>

#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

const char* const c_LogEnd = "</p></body>\n</html>\n";

class cRobustnessTest : public cProgramTest
{
protected:
    void WriteData(const std::string& file, const std::string& text)
    {
        const std::string path = m_Root + "/work/data/" + file;
        std::system(("mkdir -p '" + path.substr(0, path.find_last_of('/')) + "'").c_str());
        std::ofstream(path) << text;
    }

    // Ends the running program with the signal once `ready` is in its log; the program must end
    // with 0 within a few seconds, its log complete.
    void EndWithSignal(pid_t pid, int signal, const std::string& ready)
    {
        ASSERT_TRUE(WaitForLog(ready)) << Output() << Log();
        ASSERT_TRUE(IsRunning(pid)) << Output() << Log();
        kill(pid, signal);
        EXPECT_EQ(Wait(pid, std::chrono::seconds(20)), 0) << Output();
        const std::string log = Log();
        EXPECT_NE(log.find("DestroyScript: </span><span class='text'>Ok"), std::string::npos) << log;
        EXPECT_EQ(log.size() - std::min(log.size(), std::strlen(c_LogEnd)), log.rfind(c_LogEnd)) << log;
    }

    // Allocations the program may make: a checker's limit on each block in the sanitizer build (it
    // cannot run under an address-space limit), the address space otherwise.
    void LimitMemory()
    {
#if ORV_PROGRAM_SANITIZED
        const char* asan = std::getenv("ASAN_OPTIONS");
        m_Env["ASAN_OPTIONS"] =
            std::string(asan ? asan : "") + ":allocator_may_return_null=1:max_allocation_size_mb=64";
#else
        m_nAddressSpace = rlim_t(3) << 30;
#endif
    }

    // The data folder assembled next to the program.
    static std::string BundledData()
    {
        const std::string program = ORV_PROGRAM;
        return program.substr(0, program.find_last_of('/')) + "/data";
    }
};

// A picture of width x height black RGB pixels, small on disk however large decoded.
bool WriteBlackPng(const std::string& path, unsigned width, unsigned height)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<size_t>(width) * 3, 0);
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok)
    {
        png_init_io(png, f);
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (unsigned y = 0; y < height; ++y)
            png_write_row(png, row.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 && ok;
}

TEST_F(cRobustnessTest, AScriptThatGuardsItsGlobalsDoesNotStopTheProgram)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    // Both guards: assignments raise; lookups of a missing global raise.
    const struct
    {
        const char* guard;
        const char* gui;
        const char* expected;
    } cases[] = {
        {"__newindex = function(_, k) error('new global ' .. k) end",
         "rawset(_G, 'FillWindow', function(w) rawset(_G, 'filled', 1) end)\n", "Loading complete"},
        {"__index = function(_, k) error('no global ' .. k) end", "local x = 1\n",
         "has no function FillWindow"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.guard);
        WriteSystemLua(std::string("setmetatable(_G, {") + c.guard + "})\n");
        WriteData("gui/game_loading.lua", c.gui);
        WriteData("conf/autoexec.lua", "theEngine:Exit(7)\n");
        EXPECT_EQ(Wait(Start()), 7) << Output();
        ExpectInOrder(Log(), {c.expected, "DestroyScript: </span><span class='text'>Ok", c_LogEnd});
    }
}

TEST_F(cRobustnessTest, AnEndlessScriptIsEndedByTheCloseSignalWhereverItRuns)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    // Each script says in the log that it is entering its loop: a signal before it would find no
    // script to end, as start-up stops at a close (the full-screen switch alone can take seconds).
    const char* files[] = {"conf/system.lua", "conf/loading.lua", "gui/game_loading.lua", "conf/autoexec.lua"};
    for (const char* file : files)
    {
        SCOPED_TRACE(file);
        // The last run's log goes too, or its lines would pass for this run's.
        std::system(("rm -rf '" + m_Root + "/work/data' '" + LogPath() + "' && mkdir -p '" + m_Root +
                     "/work/data/conf'")
                        .c_str());
        WriteData(file, "print('entering the endless loop')\nlocal n = 0\nwhile true do n = n + 1 end\n");
        const pid_t pid = Start();
        EndWithSignal(pid, SIGTERM, "entering the endless loop");
        EXPECT_NE(Log().find("interrupted"), std::string::npos) << Log();
    }
}

TEST_F(cRobustnessTest, AHugeThemeIsRefusedAndTheCloseSignalWhileThemesLoadEndsTheProgramInOrder)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    UseBundledData("");
    const std::string head = "meshes{\nm\n}\ntextures{\nt\n}\nlevel{\nname=wall\nbricks{\n";
    std::string bricks;
    for (int i = 0; i < 65536; ++i)
        bricks += "1,2,0,0,0,3,4,5,6\n";
    {
        // 100 MB of brick lines: far past what a theme may be.
        std::ofstream out(m_Root + "/work/data/theme/huge.lvs", std::ios::binary);
        out << head;
        for (size_t written = 0; written < (size_t(100) << 20); written += bricks.size())
            out << bricks;
        out << "}\n}\n";
    }
    // Within the size budget, its one level far past the bricks a level may have.
    std::ofstream(m_Root + "/work/data/theme/dense.lvs", std::ios::binary) << head << bricks << "}\n}\n";
    const pid_t pid = Start();
    ASSERT_TRUE(WaitForLog("Loading themes...")) << Output() << Log();
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid, std::chrono::seconds(20)), 0) << Output();
    const std::string log = Log();
    EXPECT_NE(log.find("huge.lvs is larger than 8388608 bytes"), std::string::npos) << log;
    EXPECT_EQ(log.size() - std::min(log.size(), std::strlen(c_LogEnd)), log.rfind(c_LogEnd)) << log;
    // Nothing was left half-written in the profile.
    EXPECT_NE(std::system(("find '" + AppPath() + "' -name '*.tmp' | grep -q .").c_str()), 0);

    // Left to run, the program opens its menu with the dense theme's level cut to the cap.
    std::system(("rm -f '" + LogPath() + "'").c_str());
    std::ofstream(m_Root + "/work/data/conf/autoexec.lua") << "theEngine:Exit(0)\n";
    EXPECT_EQ(Wait(Start()), 0) << Output();
    // The log writes quotes as &#39;.
    ExpectInOrder(Log(), {"dense&#39;, level 0: more than 2000 bricks", "dense&#39; successfuly added",
                          "Loading complete", c_LogEnd});
    EXPECT_NE(Log().find("read theme &#39;huge&#39;"), std::string::npos) << Log();
}

TEST_F(cRobustnessTest, AClosedTerminalEndsTheProgramInOrder)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    WriteData("conf/autoexec.lua", "-- nothing: the program waits\n");
    const pid_t pid = Start();
    EndWithSignal(pid, SIGHUP, "Loading complete");
    ExpectInOrder(Log(), {"Loading complete", "DestroyWindow... Ok", "Restore display settings", c_LogEnd});
}

TEST_F(cRobustnessTest, ExitCodesTheSystemCannotKeepEndWithOne)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    for (const char* code : {"256", "-1", "0/0", "2^31", "1e300"})
    {
        SCOPED_TRACE(code);
        WriteSystemLua(std::string("theEngine:Exit(") + code + ")\n");
        EXPECT_EQ(Wait(Start()), 1) << Output();
        ExpectInOrder(Log(), {"is outside 0..255, the program ends with 1", c_LogEnd});
    }
}

TEST_F(cRobustnessTest, RunningOutOfMemoryInAScriptOrAPictureLetsLoadingComplete)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    LimitMemory();
    ASSERT_TRUE(WriteBlackPng(m_Root + "/work/data/big.png", 8192, 8192));
    // The script's string doubles until no block is given; the picture needs 192 MB to decode.
    WriteSystemLua("local s = 'x'\nwhile true do s = s .. s end\n");
    WriteData("conf/loading.lua", "cLoadTexture('{StaticPath}/big.png')\n");
    WriteData("conf/autoexec.lua", "dump_orv15('texture')\ntheEngine:Exit(0)\n");
    EXPECT_EQ(Wait(Start()), 0) << Output();
    const std::string log = Log();
    ExpectInOrder(log, {"not enough memory", "LoadFile: error in file", "Loading complete", c_LogEnd});
#if ORV_PROGRAM_SANITIZED
    EXPECT_NE(log.find("big.png (Out of memory)"), std::string::npos) << log;
#endif
}

TEST_F(cRobustnessTest, StartedFromAnotherFolderItFindsTheDataBesideItself)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    // The working folder has no data, as when started as ./build/kelvaro2 or from a launcher.
    std::system(("rm -rf '" + m_Root + "/work/data'").c_str());
    const pid_t pid = Start();
    EndWithSignal(pid, SIGTERM, "Loading complete");
    const std::string log = Log();
    ExpectInOrder(log, {"{StaticPath} = " + BundledData(), "Loading complete"});
    // So are the splash's and the logo button's pictures in the folder "fsdata" beside it.
    for (const char* picture : {"splash1.jpg", "splash2.jpg", "logo_na.png", "logo_a.png"})
        EXPECT_EQ(log.find(std::string(picture) + " not found"), std::string::npos) << picture << "\n" << log;
}

TEST_F(cRobustnessTest, WithoutAnyDataFolderItSaysSoAndEndsWithOne)
{
    // A program of its own with nothing beside it (a link where the file system allows one).
    std::system(("rm -rf '" + m_Root + "/work/data'").c_str());
    ASSERT_EQ(mkdir((m_Root + "/bin").c_str(), 0700), 0);
    m_Program = m_Root + "/bin/kelvaro2";
    if (link(ORV_PROGRAM, m_Program.c_str()) != 0)
    {
        ASSERT_EQ(std::system(("cp '" ORV_PROGRAM "' '" + m_Program + "'").c_str()), 0);
    }
    EXPECT_EQ(Wait(Start()), 1) << Output();
    const std::string said =
        "no data folder: neither " + m_Root + "/work/data nor " + m_Root + "/bin/data exists";
    EXPECT_NE(Output().find(said), std::string::npos) << Output();
    ExpectInOrder(Log(), {"No data folder: neither", c_LogEnd});
    EXPECT_EQ(Log().find("CreateWindow Started"), std::string::npos);
}

TEST_F(cRobustnessTest, WithoutADisplayTheReasonIsOnTheTerminal)
{
    // No display at all, and a display whose server is not there.
    for (bool dead : {false, true})
    {
        SCOPED_TRACE(dead ? "dead server" : "no display");
        m_Env.clear();
        if (dead) m_Env["DISPLAY"] = ":9876";
        EXPECT_EQ(Wait(Start(dead)), 1) << Output();
        const std::string out = Output();
        EXPECT_NE(out.find("Kelvaro 2: the window cannot be created: "), std::string::npos) << out;
        // With SDL's reason after it.
        EXPECT_EQ(out.find("cannot be created: \n"), std::string::npos) << out;
        ExpectInOrder(Log(), {"CreateWindowEx failed!", "Reason: ", c_LogEnd});
    }
}

TEST_F(cRobustnessTest, OneProfileRunsOnceWhateverItsRuntimeFolder)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    WriteData("conf/autoexec.lua", "-- nothing: the program waits\n");
    const pid_t first = Start();
    ASSERT_TRUE(WaitForLog("Loading complete")) << Output() << Log();
    ASSERT_EQ(mkdir((m_Root + "/run2").c_str(), 0700), 0);
    m_Env["XDG_RUNTIME_DIR"] = m_Root + "/run2";
    const pid_t second = Start(true, "second");
    EXPECT_EQ(Wait(second, std::chrono::seconds(30)), 0) << Output("second");
    // The first one's log is whole and its own.
    EXPECT_NE(Log().find("Loading complete"), std::string::npos) << Log();
    EXPECT_TRUE(IsRunning(first));
    kill(first, SIGTERM);
    EXPECT_EQ(Wait(first), 0) << Output();
}

TEST_F(cRobustnessTest, ALockHeldOutsideTheProfileDoesNotStopTheGame)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    // Held in the runtime folder, where another user or program could make it.
    const std::string planted = m_Root + "/run/Kelvaro2Mutex.lock";
    const int fd = open(planted.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    WriteData("conf/autoexec.lua", "theEngine:Exit(3)\n");
    EXPECT_EQ(Wait(Start()), 3) << Output();
    ExpectInOrder(Log(), {"Loading complete", c_LogEnd});
    close(fd);
}

TEST_F(cRobustnessTest, ADamagedModelCacheIsRebuilt)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    ASSERT_EQ(mkdir((m_Root + "/work/data/model").c_str(), 0700), 0);
    ASSERT_EQ(
        std::system(("cp '" + BundledData() + "/model/ball.3ds' '" + m_Root + "/work/data/model/'").c_str()),
        0);
    WriteData("conf/loading.lua", "cLoadMesh('{StaticPath}/model/ball.3ds')\n");
    WriteData("conf/autoexec.lua", "theEngine:Exit(0)\n");
    ASSERT_EQ(Wait(Start()), 0) << Output();
    const std::string folder = m_Root + "/share/vantor/Kelvaro2/cache/model";
    std::string cache;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* e = readdir(dir))
            if (std::string(e->d_name).rfind("ball.3ds.", 0) == 0) cache = folder + "/" + e->d_name;
        closedir(dir);
    }
    ASSERT_FALSE(cache.empty()) << Log();
    const std::string good = ReadFile(cache);
    ASSERT_FALSE(good.empty());
    // Same size, other contents.
    std::ofstream(cache, std::ios::binary) << std::string(good.size(), '\x7f');

    ASSERT_EQ(Wait(Start()), 0) << Output();
    EXPECT_NE(Log().find("ReadModel. Damaged cache rebuilt: "), std::string::npos) << Log();
    EXPECT_EQ(ReadFile(cache), good);
}

} // namespace
