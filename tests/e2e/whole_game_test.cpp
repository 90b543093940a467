// The whole game as a player goes through it, on the bundled data with a theme of two levels of
// its own: the name screen, a normal level and a scrolling level won, the statistics and upgrade
// screens between them, the closing box, the high-score table with the new entry, the options,
// help and high-score screens from the main menu, and the exit. A second start on the same home
// then finds the player, the progress, the table and the settings the first one wrote.
#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

// Two levels of the bundled models and skins: a wall of bricks, then bricks falling in groups.
const char* const c_Theme = "; Trial: one level of each kind\n"
                            "system{\n"
                            "version=1.0\n"
                            "delta=0\n"
                            "}\n"
                            "meshes{\n"
                            "brick01\n"
                            "brick02\n"
                            "}\n"
                            "textures{\n"
                            "red\n"
                            "blue\n"
                            "}\n"
                            "scenes{\n"
                            "level01\n"
                            "level03\n"
                            "}\n"
                            "level{\n"
                            "name=Trial Wall\n"
                            "type=normal\n"
                            "scene=0\n"
                            "wall=-30,-40 -30,34 30,34 30,-40\n"
                            "tip=Break every brick.\\nThen the sky.\n"
                            "bricks{\n"
                            "\t-8.4,24,0,0,0,16777215,0,1,0\n"
                            "\t-4.2,24,0,0,1,16777215,0,1,0\n"
                            "\t0,24,0,0,0,16777215,0,1,0\n"
                            "\t4.2,24,0,0,1,16777215,0,1,0\n"
                            "\t8.4,24,0,0,0,16777215,0,1,0\n"
                            "\t-8.4,21.6,0,1,1,16777215,0,1,0\n"
                            "\t-4.2,21.6,0,1,0,16777215,0,1,0\n"
                            "\t0,21.6,0,1,1,16777215,0,1,0\n"
                            "\t4.2,21.6,0,1,0,16777215,0,1,0\n"
                            "\t8.4,21.6,0,1,1,16777215,0,1,0\n"
                            "}\n"
                            "}\n"
                            "\n"
                            "level{\n"
                            "name=Trial Sky\n"
                            "type=scroller\n"
                            "scene=1\n"
                            "wall=-30,-40 -30,34 30,34 30,-40\n"
                            "bricks{\n"
                            "\t0,0,0,0,0,16777215,0,1,0\n"
                            "\t4.2,0,0,0,1,16777215,0,1,0\n"
                            "\t-4.2,0,0,1,0,16777215,0,1,0\n"
                            "\t0,2.4,0,1,1,16777215,0,1,0\n"
                            "}\n"
                            "group{\n"
                            "\tanim=0\n"
                            "\ttime=0\n"
                            "\treserved=0\n"
                            "\tpoints=0\n"
                            "\tindices=1 2\n"
                            "}\n"
                            "group{\n"
                            "\tanim=0\n"
                            "\ttime=0\n"
                            "\treserved=0\n"
                            "\tpoints=2\n"
                            "\tindices=3\n"
                            "}\n"
                            "}\n";


// Steps of 1/30 s from the end of loading, each line given by its distance to the one before; an
// await holds the count until its screen is open, so the steps after it count from there. A console
// line runs 5 steps after its own step, and the count holds again from 10 steps after it until the
// console has slid in.
std::string Script()
{
    const std::pair<unsigned, std::string> lines[] = {
        {1, "await profile_rename"},
        // The field holds the system's user name: rub it out, type the player's own.
        {19, "text " + std::string(16, '\b') + "Tester"},
        {10, "key 28"},
        {1, "await main"},
        {19, "key 28"}, // start: the one theme's first level
        {1, "await impact"},
        {1, "await messagebox"}, // its tip, the first time
        {19, "key 28"},
        {30, "key 211"}, // every brick breaks
        {1, "await statistics"},
        {19, "key 28"}, // the count at once
        {10, "key 28"}, // and away
        {1, "await rpg"},
        {19, "console e2e.click('rpg', 'btBatSizePlus')"},
        {30, "key 28"}, // done: the next level
        {1, "await scroller"},
        {29, "key 211"}, // the time runs out
        {1, "await statistics"},
        {19, "key 28"},
        {10, "key 28"},
        {1, "await messagebox"}, // the theme is done
        {29, "key 28"},
        {1, "await highscores"}, // the score made the table
        {29, "key 1"},
        {1, "await main"},
        {19, "console e2e.click('main', 'btOptions')"},
        {6, "await options"},
        {24, "key 1"},
        {1, "await main"},
        {19, "console e2e.click('main', 'btHelp')"},
        {6, "await help"},
        {14, "key 205"}, // the next page
        {5, "console dump_orv15('gui')"},
        {25, "key 1"},
        {1, "await main"},
        {19, "console e2e.click('main', 'btHighscores')"},
        {6, "await highscores"},
        {24, "key 1"},
        {1, "await main"},
        {19, "key 1"}, // Escape on the main menu ends the game
    };
    std::string script;
    unsigned step = 0;
    for (const auto& line : lines)
        script += std::to_string(step += line.first) + " " + line.second + "\n";
    return script;
}

// The game's own files: ints of 4 bytes and strings with a 2-byte length, least significant first.
class cByteReader
{
public:
    explicit cByteReader(std::string bytes) : m_Bytes(std::move(bytes)) {}
    bool AtEnd() const { return m_At >= m_Bytes.size(); }
    int Int()
    {
        unsigned v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<unsigned>(Byte()) << (8 * i);
        return static_cast<int>(v);
    }
    std::string String()
    {
        const unsigned n = Byte() | (Byte() << 8);
        std::string text;
        for (unsigned i = 0; i < n; ++i)
            text += static_cast<char>(Byte());
        return text;
    }

private:
    unsigned Byte() { return m_At < m_Bytes.size() ? static_cast<unsigned char>(m_Bytes[m_At++]) : 0u; }
    std::string m_Bytes;
    size_t m_At = 0;
};

struct cLevelRecord
{
    int showTip, score, lives, robots;
    std::string bat;
    std::vector<int> rpg;
};

std::vector<cLevelRecord> ReadProgress(const std::string& bytes)
{
    std::vector<cLevelRecord> records;
    for (cByteReader in(bytes); !in.AtEnd();)
    {
        cLevelRecord r;
        r.showTip = in.Int();
        r.score = in.Int();
        r.lives = in.Int();
        r.robots = in.Int();
        r.bat = in.String();
        for (int n = in.Int(); n > 0 && !in.AtEnd(); --n)
            r.rpg.push_back(in.Int());
        records.push_back(r);
    }
    return records;
}

class cWholeGameTest : public cProgramTest
{
protected:
    void SetUp() override
    {
        cProgramTest::SetUp();
        WithoutLeakCheck();
    }
    void UseTrialTheme()
    {
        std::system(("rm -rf '" + m_Root + "/work/data/theme'").c_str());
        mkdir((m_Root + "/work/data/theme").c_str(), 0700);
        std::ofstream(m_Root + "/work/data/theme/trial.lvs") << c_Theme;
    }
    std::string Profile() const { return AppPath() + "/profile/plr001/"; }
};

TEST_F(cWholeGameTest, APlayerGoesThroughATwoLevelThemeAndTheNextStartFindsItAllSaved)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    UseBundledData(c_DrivenAutoexec);
    UseTrialTheme();
    WriteWindowedSettings();
    std::ofstream(m_Root + "/work/drive.txt") << Script();
    m_Env["KELVARO_INPUT_SCRIPT"] = m_Root + "/work/drive.txt";

    ASSERT_EQ(Wait(Start()), 0) << Output() << Log();
    std::string log = Log();
    EXPECT_EQ(log.find("gave up waiting"), std::string::npos) << log;
    EXPECT_EQ(log.find("not understood"), std::string::npos);
    ExpectInOrder(log, {"Theme " + Quoted("trial") + " successfuly added. Levels count: 2",
                        "Highscores not found", "Found 0 Player profiles",
                        "window " + Quoted("profile_rename") + " shown", "window " + Quoted("main") + " shown",
                        "Start level " + Quoted("Trial Wall") + "(0) from theme " + Quoted("trial"),
                        "Set focus to widget with name " + Quoted("impact"), "window " + Quoted("messagebox") + " shown",
                        "window " + Quoted("statistics") + " shown",
                        "window " + Quoted("rpg") + " shown",
                        "Start level " + Quoted("Trial Sky") + "(1) from theme " + Quoted("trial"),
                        "Set focus to widget with name " + Quoted("scroller"),
                        "window " + Quoted("statistics") + " shown", "window " + Quoted("messagebox") + " shown",
                        "window " + Quoted("highscores") + " shown", "window " + Quoted("options") + " shown",
                        "window " + Quoted("help") + " shown", "window " + Quoted("highscores") + " shown"});
    EXPECT_TRUE(IsShownInDump(log, "game_help01")) << "the help's second page\n" << log;
    EXPECT_EQ(log.find("class='error'"), std::string::npos) << log;
    // The profile: the name and difficulty chosen, the theme and the level played last.
    cByteReader player(ReadFile(Profile() + "player.dat"));
    EXPECT_EQ(player.String(), "Tester");
    EXPECT_EQ(player.Int(), 1) << "medium, as the name screen offers";
    player.Int();
    player.Int();
    EXPECT_FALSE(player.String().empty()) << "a bat";
    EXPECT_EQ(player.String(), "trial");
    EXPECT_EQ(player.Int(), 1);
    EXPECT_TRUE(player.AtEnd());
    // The progress: each level's starting state; the second starts with the first one's bricks
    // scored and the upgrade bought; the state after the last is kept as well.
    const std::vector<cLevelRecord> progress = ReadProgress(ReadFile(Profile() + "trial.dat"));
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_EQ(progress[0].score, 0);
    EXPECT_EQ(progress[1].score, 100) << "ten bricks of 10 points";
    EXPECT_EQ(progress[1].rpg, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(progress[2].rpg, (std::vector<int>{1, 0, 0, 0})) << "no second point to spend";
    EXPECT_GE(progress[2].score, progress[1].score);
    for (const cLevelRecord& r : progress)
        EXPECT_EQ(r.showTip, &r == &progress[2] ? 1 : 0) << "the levels played have shown their tips";
    // The table: one entry, the player's final score on the theme's last level.
    cByteReader table(ReadFile(AppPath() + "/conf/highscore.dat"));
    EXPECT_EQ(table.String(), "Tester");
    EXPECT_EQ(table.Int(), progress[2].score);
    EXPECT_EQ(table.Int(), 1);
    EXPECT_EQ(table.String(), "trial");
    EXPECT_EQ(table.Int(), 1);
    EXPECT_TRUE(table.AtEnd());
    const std::string settings = ReadFile(AppPath() + "/conf/settings.lua");
    EXPECT_NE(settings.find("theGame:ChangePlayer(\"Tester\")"), std::string::npos) << settings;

    // The second start reads what the first wrote, each file whole: the main menu for the player
    // found, and its start button opens the level chooser at the level played last, as the
    // progress holds more than one level.
    std::ofstream(m_Root + "/work/data/conf/autoexec.lua")
        << "dump_orv15('gui')\n"
           "print('player ' .. theGame:GetPlayerName() .. ', difficulty ' .. theGame:GetDifficulty() .. '\\n')\n";
    std::ofstream(m_Root + "/work/drive.txt") << "1 await main\n"
                                                 "20 key 28\n"
                                                 "21 await start1\n"
                                                 "40 key 28\n"
                                                 "41 await scroller\n"
                                                 "50 quit\n";
    ASSERT_EQ(Wait(Start(true, "second")), 0) << Output("second") << Log();
    log = Log();
    ExpectInOrder(log, {"Show splash screen...", "Highscores loaded. 1 row(s) found", "Found 1 Player profiles",
                        "Game initialization complete. Run game...", "window " + Quoted("start1") + " shown",
                        "Start level " + Quoted("Trial Sky") + "(1) from theme " + Quoted("trial"),
                        "window " + Quoted("scroller") + " shown"});
    EXPECT_EQ(log.find("gave up waiting"), std::string::npos) << log;
    EXPECT_TRUE(IsShownInDump(log, "main")) << log;
    EXPECT_FALSE(IsShownInDump(log, "profile_rename"));
    EXPECT_NE(log.find("player Tester, difficulty 1<br />"), std::string::npos) << log;
    EXPECT_EQ(log.find("class='error'"), std::string::npos) << log;
    for (const char* damaged : {"Can't read", "kept as it is", "skipped", "Lua function"})
        EXPECT_EQ(log.find(damaged), std::string::npos) << damaged << "\n" << log;
}

} // namespace
