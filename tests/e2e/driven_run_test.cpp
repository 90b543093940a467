// A whole run played by the scripted input: the first start's name screen, the main menu, the only
// theme's first level with its head-up display, the escape menu and back, the level ended from the
// escape menu, its message box, and the main menu again; screenshots along the way, and the
// player's files written at the end.
#include <sys/stat.h>

#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

class cDrivenRunTest : public cProgramTest
{
protected:
    void SetUp() override
    {
        cProgramTest::SetUp();
        WithoutLeakCheck();
    }
    static bool Exists(const std::string& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0 && st.st_size > 0;
    }
};

// The console for the lines that have no key, and a click by window and control name.
const char* const c_Autoexec = "theEngine:EnableConsole(true)\n"
                               "e2e = {}\n"
                               "function e2e.click(w, c)\n"
                               "  theGUI:SendMessage(theGUI:FindWindow(w), 48, 0, theGUI:GetWindow(w):FindControl(c))\n"
                               "end\n";

// Steps of 1/30 s from the end of loading; each screen has had its half second of fade by its shot.
const char* const c_Script = "20 key 183\n"   // the name screen
                             "30 key 28\n"    // its ok: the user's name
                             "60 key 183\n"   // the main menu
                             "70 key 28\n"    // start: one theme without records plays its first level
                             "130 key 183\n"  // the level with its head-up display
                             "140 key 1\n"    // the escape menu
                             "170 key 183\n"
                             "180 key 1\n"    // Escape resumes
                             "210 key 1\n"    // and opens it again
                             "240 console e2e.click('escape', 'btEnd')\n"
                             "300 key 183\n"  // the abort message
                             "320 key 28\n"   // its ok: the main menu
                             "360 key 183\n"
                             "370 quit\n";

TEST_F(cDrivenRunTest, AScriptedPlayerWalksFromTheNameScreenThroughALevelBackToTheMainMenu)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    UseBundledData(c_Autoexec);
    WriteWindowedSettings();
    // The demo theme alone, so Start plays its first level at once.
    std::system(("rm -rf '" + m_Root + "/work/data/theme'").c_str());
    mkdir((m_Root + "/work/data/theme").c_str(), 0700);
    std::ofstream(m_Root + "/work/data/theme/demo.lvs") << "level{\nname=d0\n}\nlevel{\nname=d1\n}\n";
    std::ofstream(m_Root + "/work/drive.txt") << c_Script;
    m_Env["KELVARO_INPUT_SCRIPT"] = m_Root + "/work/drive.txt";

    ASSERT_EQ(Wait(Start()), 0) << Output() << Log();
    const std::string log = Log();
    ExpectInOrder(log, {"17 input records from", "Creating Screen Shot orv00.png... Ok",
                        "Creating Screen Shot orv01.png... Ok", "Start level &#39;d0&#39;(0) from theme &#39;demo&#39;",
                        "Set focus to widget with name &#39;impact&#39;", "Creating Screen Shot orv02.png... Ok",
                        "Creating Screen Shot orv03.png... Ok", "Set focus to widget with name &#39;menu&#39;",
                        "Creating Screen Shot orv04.png... Ok", "Creating Screen Shot orv05.png... Ok"});
    EXPECT_EQ(log.find("not understood"), std::string::npos);
    const std::string profile = m_Root + "/share/vantor/Kelvaro2/profile/";
    EXPECT_TRUE(Exists(profile + "plr001/player.dat")) << log;
    EXPECT_TRUE(Exists(profile + "plr001/demo.dat")) << "the theme's progress";
}

} // namespace
