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
    // The data folder assembled next to the program, with a test autoexec.lua of its own.
    void UseBundledData(const std::string& autoexec)
    {
        const std::string program = ORV_PROGRAM;
        const std::string bundled = program.substr(0, program.find_last_of('/')) + "/data";
        ASSERT_EQ(std::system(("cp -r '" + bundled + "/.' '" + m_Root + "/work/data/'").c_str()), 0);
        std::ofstream(m_Root + "/work/data/conf/autoexec.lua") << autoexec;
    }

    // Every file under the model cache with what a rewrite would change: its inode (a cache file is
    // written beside and renamed over), size and modification time.
    std::map<std::string, std::string> CacheFiles() const
    {
        std::map<std::string, std::string> files;
        const std::string root = m_Root + "/share/vantor/Kelvaro2/cache";
        const std::string list = m_Root + "/cache_files.txt";
        std::system(
            ("cd '" + root + "' 2>/dev/null && find . -type f -printf '%p %i %s %T@\\n' > '" + list + "'")
                .c_str());
        std::ifstream in(list);
        for (std::string line; std::getline(in, line);)
            files[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
        return files;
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
};

const char* const c_DumpAndExit = "dump_orv15('texture sound music')\n"
                                  "luaDumpKV2('')\n"
                                  "GetBodies():Dump()\n"
                                  "theEngine:Exit(0)\n";

TEST_F(cBundledDataTest, EveryQueuedResourceLoadsAndTheDumpsShowThem)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    UseBundledData(c_DumpAndExit);
    EXPECT_EQ(Wait(Start()), 0) << Output();
    const std::string log = Log();
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("class='error'"), std::string::npos) << log;
    // Loading ran to its end before the dumps.
    ExpectInOrder(log, {"Set focus to widget with name &#39;loading&#39;.", "Loading complete",
                        "Engine Information", "Game Information", "Bounds."});
    // Each name in its own table: "ball" and "brick" are textures as well as meshes.
    const struct
    {
        const char* table;
        const char* next;
        std::vector<const char*> names;
    } tables[] = {
        // the system textures, a model's, the brick materials' and the fall-back
        {"Textures.",
         "Sound Buffers.",
         {"gui_console0", "gui_console1", "font_system", "gui_system", "ball", "box_", "brick01_",
          "brick02"}},
        {"Sound Buffers.", "Music Buffers.", {"ball_bat", "explosion0", "laser"}},
        // the five tunes of the one module
        {"Musics.", "Musics count", {"music000", "music004"}},
        // meshes by their rows' "name( count)"
        {"Meshes.", "Materials.", {"ball(", "box(", "brick("}},
        {"Scenes.", "Animations.", {"menu"}},
    };
    for (const auto& t : tables)
    {
        const size_t begin = log.find(t.table);
        ASSERT_NE(begin, std::string::npos) << t.table << "\n" << log;
        const size_t end = log.find(t.next, begin);
        ASSERT_NE(end, std::string::npos) << t.next << "\n" << log;
        const std::string table = log.substr(begin, end - begin);
        for (const char* name : t.names)
            EXPECT_NE(table.find(std::string("&nbsp;") + name), std::string::npos)
                << name << " in " << t.table << "\n"
                << table;
    }
    // Bodies from the bound files beside the models.
    const std::string bodies = log.substr(log.rfind("Bounds."));
    for (const char* name : {"ball", "box"})
        EXPECT_NE(bodies.find(name), std::string::npos) << name << "\n" << bodies;
}

TEST_F(cBundledDataTest, TimeToLoadingCompleteWithAColdAndAWarmModelCache)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    UseBundledData("theEngine:Exit(0)\n");
    const double cold = TimedRun();
    // The first run leaves a cache file per model; the second reads them and writes none.
    const auto first = CacheFiles();
    EXPECT_GE(first.size(), 3u) << "ball, box and brick";
    const double warm = TimedRun();
    EXPECT_EQ(CacheFiles(), first);
    std::printf("start to loading-complete and exit: cold cache %.3f s, warm cache %.3f s\n", cold, warm);
    RecordProperty("cold_seconds", std::to_string(cold));
    RecordProperty("warm_seconds", std::to_string(warm));
    EXPECT_NE(Log().find("Loading complete"), std::string::npos) << Log();
}

} // namespace
