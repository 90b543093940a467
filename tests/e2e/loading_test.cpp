// The program on the bundled data folder: the loading script queues every bundled resource, each
// one loads, and the autoexec script run at loading-complete dumps the managers' tables and ends the
// program; every entry of the generators' checklist shows in those tables. The time from start to
// loading-complete is reported with a cold and a warm model cache.
#include <map>
#include <set>
#include <sstream>

#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

class cBundledDataTest : public cProgramTest
{
protected:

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

// The managers' tables read back from the log's dumps: per table the names it lists, and for meshes,
// bodies and animation sets the surfaces, bounds and tracks under each name.
class cDumpTables
{
public:
    explicit cDumpTables(const std::string& html)
    {
        std::string text;
        for (size_t i = 0; i < html.size(); ++i)
        {
            if (html[i] == '<')
            {
                const size_t end = html.find('>', i);
                if (end == std::string::npos) break;
                if (html.compare(i, 6, "<br />") == 0) text += '\n';
                i = end;
            }
            else if (html.compare(i, 6, "&nbsp;") == 0)
                text += ' ', i += 5;
            else if (html.compare(i, 4, "&gt;") == 0)
                text += '>', i += 3;
            else
                text += html[i];
        }
        std::istringstream lines(text);
        std::string line, table, owner;
        while (std::getline(lines, line))
        {
            for (const char* title : {"Textures.", "Sound Buffers.", "Music Buffers.", "Musics.", "Meshes.", "Materials.", "Scenes.",
                                      "Animations.", "Bounds."})
                if (line.rfind(title, 0) == 0) table = title, owner.clear();
            const std::vector<std::string> cells = Cells(line);
            if (table.empty() || cells.size() < 2) continue;
            const bool numbered = !cells[0].empty() && std::isdigit(static_cast<unsigned char>(cells[0][0]));
            if (table == "Meshes.")
            {
                if (numbered) owner = cells[1].substr(0, cells[1].find('(')), m_Names[table].insert(owner);
                const size_t dot = cells[1].find(". ");
                if (!numbered && dot != std::string::npos && !owner.empty())
                    m_Parts[table][owner].insert(Trim(cells[1].substr(dot + 1)));
            }
            else if (table == "Animations." || table == "Bounds.")
            {
                if (cells.size() < 3) continue;
                if (!cells[1].empty() && (numbered || cells[0].empty())) owner = cells[1], m_Names[table].insert(owner);
                if (!owner.empty() && !cells[2].empty()) m_Parts[table][owner].insert(cells[2]);
            }
            else if (numbered)
                m_Names[table].insert(cells[1]);
        }
    }
    const std::set<std::string>& Names(const std::string& table) { return m_Names[table]; }
    const std::set<std::string>& Parts(const std::string& table, const std::string& owner)
    {
        return m_Parts[table][owner];
    }

private:
    static std::string Trim(const std::string& s)
    {
        const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    }
    // The cells of a table row "| a | b |"; none for a rule or a title.
    static std::vector<std::string> Cells(const std::string& line)
    {
        std::vector<std::string> cells;
        const size_t first = line.find('|');
        if (first == std::string::npos) return cells;
        for (size_t at = first + 1, next; (next = line.find('|', at)) != std::string::npos; at = next + 1)
            cells.push_back(Trim(line.substr(at, next - at)));
        return cells;
    }
    std::map<std::string, std::set<std::string>> m_Names;
    std::map<std::string, std::map<std::string, std::set<std::string>>> m_Parts;
};

// One line of the generators' checklist: kind, name and the parts after it.
struct cEntry
{
    std::string strKind, strName;
    std::vector<std::string> Parts;
};

std::vector<cEntry> ReadChecklist()
{
    std::ifstream in(ORV_TEST_SOURCE_DIR "/tools/checklist.txt");
    std::vector<cEntry> entries;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        cEntry e;
        std::string parts;
        words >> e.strKind >> e.strName >> parts;
        std::istringstream list(parts);
        for (std::string part; std::getline(list, part, ',');)
            e.Parts.push_back(part);
        entries.push_back(e);
    }
    return entries;
}

TEST_F(cBundledDataTest, EveryQueuedResourceLoadsAndTheDumpsShowThem)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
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
    cDumpTables tables(log.substr(dumps));
    const std::vector<cEntry> checklist = ReadChecklist();
    ASSERT_GT(checklist.size(), 100u) << "the checklist beside the generators is missing";
    // Where each kind shows, and what its parts are listed as.
    const std::map<std::string, std::string> table = {
        {"texture", "Textures."}, {"sound", "Sound Buffers."}, {"music", "Musics."}, {"mesh", "Meshes."},
        {"material", "Materials."}, {"scene", "Scenes."},     {"anim", "Animations."}, {"body", "Bounds."}};
    std::set<std::string> sounds;
    for (const cEntry& e : checklist)
    {
        if (e.strKind == "sound") sounds.insert(e.strName);
        const auto t = table.find(e.strKind);
        if (t == table.end()) continue; // files, frames and cameras: the in-process checklist test
        EXPECT_EQ(tables.Names(t->second).count(e.strName), 1u) << e.strKind << " " << e.strName;
        if (e.strKind == "texture" || e.strKind == "scene") continue;
        const std::set<std::string>& parts = tables.Parts(t->second, e.strName);
        for (const std::string& part : e.Parts)
            EXPECT_EQ(parts.count(part), 1u) << e.strKind << " " << e.strName << " lacks " << part;
    }
    // The sound names are exactly the game's table and the GUI's two.
    EXPECT_EQ(sounds.size(), 61u);
    EXPECT_EQ(tables.Names("Sound Buffers."), sounds);
    // No mesh but the bats begins with "bat", no texture but the backgrounds with "back".
    for (const std::string& mesh : tables.Names("Meshes."))
    {
        const bool bat = mesh.rfind("bat", 0) == 0 && mesh.back() != '_';
        EXPECT_TRUE(!bat || mesh == "bat01" || mesh == "bat02") << mesh;
    }
    for (const std::string& texture : tables.Names("Textures."))
    {
        const bool numbered = texture.size() == 6 && std::isdigit(static_cast<unsigned char>(texture[4])) &&
                              std::isdigit(static_cast<unsigned char>(texture[5]));
        EXPECT_TRUE(texture.rfind("back", 0) != 0 || numbered) << texture;
    }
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
