// The program on the bundled data folder: the loading script queues every bundled resource, each
// one loads, and the autoexec script run at loading-complete dumps the managers' tables and ends the
// program. The time from start to loading-complete is reported with a cold and a warm model cache.
#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

class cBundledDataTest : public cProgramTest
{
protected:
    // Drawing pictures leaves two small blocks held by Mesa's software driver, which is unloaded when
    // the window goes: the leak check at exit then sees them with no module to suppress them by. The
    // loaders' own memory is checked by the unit tests; here the program runs without the leak check.
    void SetUp() override
    {
        cProgramTest::SetUp();
        const char* old = std::getenv("LSAN_OPTIONS");
        m_strOldLsan = old ? old : "";
        m_bHadLsan = old != nullptr;
        setenv("LSAN_OPTIONS", "suppressions=" ORV_TEST_SOURCE_DIR "/tests/lsan.supp:detect_leaks=0", 1);
    }
    void TearDown() override
    {
        if (m_bHadLsan)
            setenv("LSAN_OPTIONS", m_strOldLsan.c_str(), 1);
        else
            unsetenv("LSAN_OPTIONS");
        cProgramTest::TearDown();
    }


    // Seconds from the start to the end of a run that exits at loading-complete; -1 when it failed.
    double TimedRun()
    {
        const auto start = Clock::now();
        const int code = Wait(Start());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_EQ(code, 0) << Output() << Log();
        return code == 0 ? seconds : -1.0;
    }

    std::string m_strOldLsan;
    bool m_bHadLsan = false;
};

const char* const c_DumpAndExit = "dump_orv15('texture sound music')\n"
                                  "luaDumpKV2('')\n"
                                  "GetBodies():Dump()\n"
                                  "theEngine:Exit(0)\n";

TEST_F(cBundledDataTest, EveryQueuedResourceLoadsAndTheDumpsShowThem)
{
    if (!HasDisplay()) GTEST_SKIP() << "no X display";
    UseBundledData(c_DumpAndExit);
    EXPECT_EQ(Wait(Start()), 0) << Output();
    const std::string log = Log();
    // A first start has no high-score table yet, and the data queues no bat meshes yet, which the
    // new player is told; everything else is there.
    std::string checked = WithoutMissingScreens(log);
    for (const char* expected : {"Highscores not found", "Insert player. Bats not found!"})
    {
        const size_t at = checked.find(expected);
        if (at != std::string::npos) checked.erase(at, std::string(expected).size());
    }
    EXPECT_EQ(checked.find("not found"), std::string::npos) << checked;
    EXPECT_EQ(log.find("class='error'"), std::string::npos) << log;
    // Loading ran to its end before the dumps.
    ExpectInOrder(log, {"Set focus to widget with name &#39;loading&#39;.", "Loading complete",
                        "Engine Information", "Game Information", "Bounds."});
    const size_t dumps = log.find("Engine Information");
    ASSERT_NE(dumps, std::string::npos) << log;
    const std::string tables = log.substr(dumps);
    for (const char* name :
         {// textures: the system ones, a model's, the brick materials' and the fall-back
          "gui_console0", "gui_console1", "font_system", "gui_system", "ball", "box_", "brick01_", "brick02",
          // sounds and the five tunes of the one module
          "ball_bat", "explosion0", "laser", "music000", "music004",
          // meshes, scenes
          "brick", "menu"})
        EXPECT_NE(tables.find(name), std::string::npos) << name << "\n" << tables;
    // Bodies from the bound files beside the models.
    const std::string bodies = log.substr(log.rfind("Bounds."));
    for (const char* name : {"ball", "box"})
        EXPECT_NE(bodies.find(name), std::string::npos) << name << "\n" << bodies;
}

TEST_F(cBundledDataTest, TimeToLoadingCompleteWithAColdAndAWarmModelCache)
{
    if (!HasDisplay()) GTEST_SKIP() << "no X display";
    UseBundledData("theEngine:Exit(0)\n");
    const double cold = TimedRun();
    const double warm = TimedRun();
    std::printf("start to loading-complete and exit: cold cache %.3f s, warm cache %.3f s\n", cold, warm);
    RecordProperty("cold_seconds", std::to_string(cold));
    RecordProperty("warm_seconds", std::to_string(warm));
    // The program's own measure of the second run, as the log shows it.
    EXPECT_NE(Log().find("Loading complete"), std::string::npos) << Log();
}

} // namespace
