// The level editor's request from another process: orv_start_level puts a theme name on the X11
// clipboard under the editor's format and sends the game's window the editor's message; at the main
// menu the game starts that level in cheat mode, and it refuses while a box pauses the game, while
// the screens after a level are shown and before loading is complete.
#include <X11/keysym.h>
#include <sys/wait.h>

#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

// A player named on the first start's name screen; after that the script only logs the screens as
// they come, and the test drives the game. The upgrade point after the first level brings the
// upgrade screen.
const char* const c_Autoexec = "for d = 0, 2 do theGame:GetBalance(d).arrNextRPG = {50, 1000000} end\n";
const char* const c_Script = "1 await profile_rename\n"
                             "20 text \b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\bEditor\n"
                             "30 key 28\n"
                             "31 await main\n"
                             "32 await messagebox\n"
                             "33 await statistics\n"
                             "34 await rpg\n";

class cLevelEditorTest : public cProgramTest
{
protected:
    void SetUp() override
    {
        cProgramTest::SetUp();
        WithoutLeakCheck();
    }
    // The sender's exit code for a request to the game of this process.
    int Send(const std::string& theme, int level, pid_t game, int waitSeconds)
    {
        const std::string command = std::string("'") + ORV_START_LEVEL + "' '" + theme + "' " + std::to_string(level) +
                                    " --pid " + std::to_string(game) + " --wait " + std::to_string(waitSeconds) +
                                    " >> '" + m_Root + "/sender.txt' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static bool Press(KeySym key) { return SendKeyToWindow("Kelvaro 2", key); }
    // The sender is refused: the game never asks for the name, and says why.
    void ExpectRefused(pid_t game, const std::string& warning)
    {
        const size_t before = Log().size();
        EXPECT_EQ(Send("azure", 1, game, 2), 3) << ReadFile(m_Root + "/sender.txt");
        ASSERT_TRUE(WaitForLog(warning)) << Log();
        EXPECT_EQ(Log().find("Start level", before), std::string::npos) << Log().substr(before);
    }
};

TEST_F(cLevelEditorTest, TheSenderStartsTheLevelAtTheMainMenuAndIsRefusedWhereALevelCannotStart)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    UseBundledData(c_Autoexec);
    WriteWindowedSettings();
    std::ofstream(m_Root + "/work/drive.txt") << c_Script;
    m_Env["KELVARO_INPUT_SCRIPT"] = m_Root + "/work/drive.txt";
    const pid_t game = Start();
    ASSERT_GT(game, 0);

    // During the splash there is no player yet: the request is dropped without a word.
    ASSERT_TRUE(WaitForLog("Show splash screen...")) << Output() << Log();
    const auto deadline = Clock::now() + c_Timeout;
    while (WindowGeometry("Kelvaro 2").empty() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Send("azure", 1, game, 1), 3) << ReadFile(m_Root + "/sender.txt");
    ASSERT_EQ(Log().find("Game initialization complete"), std::string::npos) << "the splash ended too soon";

    ASSERT_TRUE(WaitForLog("window " + Quoted("main") + " shown")) << Output() << Log();
    EXPECT_EQ(Log().find("Start level"), std::string::npos) << "the early request stays dropped\n" << Log();
    EXPECT_EQ(Send("azure", 0, game, 10), 0) << ReadFile(m_Root + "/sender.txt");
    ASSERT_TRUE(WaitForLog("Start level " + Quoted("First Light") + "(0) from theme " + Quoted("azure"))) << Log();
    ASSERT_TRUE(WaitForLog("Set focus to widget with name " + Quoted("impact"))) << Log();

    // The level's tip is a box: the game is paused under it.
    ASSERT_TRUE(WaitForLog("window " + Quoted("messagebox") + " shown")) << Log();
    ExpectRefused(game, "Ignored while the game is paused");
    ASSERT_TRUE(Press(XK_Return));

    // Delete wins the level only in cheat mode, which the request switched on.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(Press(XK_Delete));
    ASSERT_TRUE(WaitForLog("window " + Quoted("statistics") + " shown")) << Log();
    ExpectRefused(game, "Ignored while " + Quoted("statistics") + " is shown");

    // The count at once, then away: the upgrade screen.
    ASSERT_TRUE(Press(XK_Return));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(Press(XK_Return));
    ASSERT_TRUE(WaitForLog("window " + Quoted("rpg") + " shown")) << Log();
    ExpectRefused(game, "Ignored while " + Quoted("rpg") + " is shown");
    EXPECT_EQ(Log().find("class='error'"), std::string::npos) << Log();
}

} // namespace
