// The real program under the X display: start-up, frames, exit codes, the close signal, the single
// instance and the log. Each test gives it a temporary home, run folder and data folder.
#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

// A script that focuses a widget clearing to the colour (channels 0..255, exact in 8 bits).
std::string ClearScript(int r, int g, int b)
{
    // Half a step up, as the colour is packed by truncating value x 255.
    auto unit = [](int c) { return std::to_string((c + 0.5) / 255.0); };
    return "local w = cClearWidget('clear')\n"
           "w:SetColor(" +
           unit(r) + ", " + unit(g) + ", " + unit(b) +
           ")\n"
           "theEngine:SetFocusWidget('clear')\n";
}

// Without a settings file start-up goes full screen after system.lua, which makes the window anew:
// the script's quit and its code outlive the window's own quit.
TEST_F(cProgramTest, ExitCodeComesFromTheScript)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    for (int code : {0, 37, 255})
    {
        WriteSystemLua("theEngine:Exit(" + std::to_string(code) + ")\n");
        EXPECT_EQ(Wait(Start()), code) << Output();
        const std::string log = Log();
        // The start-up and shut-down lines in their order, and a complete page.
        ExpectInOrder(log, {"User name: ",
                            "System paths:",
                            "{AppPath} = " + m_Root + "/share/vantor/Kelvaro2",
                            "Registering Class... Ok. Atom: 0x",
                            "CreateRender: </span><span class='text'>Ok",
                            "System Information",
                            "CPU:",
                            "Operating System:",
                            "Video:",
                            "CreateWindow Started...",
                            "CreateWindowEx... Ok",
                            "Resizing and Updating Window... Ok",
                            "Attempt #0 to create Direct3D device",
                            "Resizing GUI... Ok",
                            "Direct3D:",
                            "DestroyWindow... Ok",
                            "Clear message&#39;s queue... Ok",
                            "DestroyRender: </span><span class='text'>Ok",
                            "DestroyScript: </span><span class='text'>Ok",
                            "Restore display settings",
                            "</p></body>\n</html>\n"});
        // The adapter a player reports is the OpenGL renderer, not the window system's driver.
        const size_t adapter = log.find("Adapter: ");
        ASSERT_NE(adapter, std::string::npos);
        const std::string line = log.substr(adapter, log.find('<', adapter) - adapter);
        EXPECT_EQ(line.find("SDL video driver"), std::string::npos) << line;
        EXPECT_GT(line.size(), std::string("Adapter: ").size()) << line;
    }
}

TEST_F(cProgramTest, FramesShowTheWidgetsClearColourAndTheCloseSignalEndsWithZero)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    WriteSystemLua(ClearScript(64, 128, 192));
    WriteWindowedSettings();
    const pid_t pid = Start();
    std::string seen;
    EXPECT_TRUE(WaitForColour(64, 128, 192, &seen)) << "seen " << seen << "\n" << Output() << Log();
    // The window has the size the settings ask for (where it stands is the window manager's).
    const std::vector<int> window = WindowGeometry("Kelvaro 2");
    ASSERT_EQ(window.size(), 4u);
    EXPECT_EQ(window[2], 800);
    EXPECT_EQ(window[3], 600);
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid), 0) << Output();
    ExpectInOrder(Log(), {"Set focus to widget with name &#39;clear&#39;.", "DestroyWindow... Ok",
                          "</p></body>\n</html>\n"});
}

TEST_F(cProgramTest, SecondInstanceEndsAtOnce)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    WriteSystemLua(ClearScript(10, 20, 30));
    const pid_t first = Start();
    ASSERT_TRUE(WaitForLog("Resizing GUI... Ok")) << Output() << Log();
    const pid_t second = Start(true, "second");
    EXPECT_EQ(Wait(second, std::chrono::seconds(30)), 0) << Output("second");
    // It never got as far as its own log: the first one's is still there.
    EXPECT_NE(Log().find("Resizing GUI... Ok"), std::string::npos);
    kill(first, SIGINT);
    EXPECT_EQ(Wait(first), 0) << Output();
}

TEST_F(cProgramTest, AProfileFolderThatCannotBeMadeEndsWithOneAndSaysWhy)
{
    // A plain file where the profile's parent folder should be: neither lock nor saves can be made.
    std::ofstream(m_Root + "/blocked") << "not a folder";
    m_Env["XDG_DATA_HOME"] = m_Root + "/blocked/share";
    WriteSystemLua("theEngine:Exit(5)\n");
    EXPECT_EQ(Wait(Start(false)), 1) << Output();
    EXPECT_NE(Output().find("cannot take the instance lock"), std::string::npos) << Output();
}

TEST_F(cProgramTest, WithoutDisplayItEndsWithOneAndACompleteLog)
{
    WriteSystemLua("theEngine:Exit(5)\n");
    EXPECT_EQ(Wait(Start(false)), 1) << Output();
    const std::string log = Log();
    ExpectInOrder(log, {"Enum current display settings: ", "Failed!", "Registering Class... Failed",
                        "CreateWindowEx failed!", "Restore display settings", "</p></body>\n</html>\n"});
    EXPECT_EQ(log.find("System Information"), std::string::npos);
}

TEST_F(cProgramTest, DisplaySwitchRecreatesTheWindowWithoutEndingTheProgram)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    // Full screen under a virtual server: the mode switch is refused and the desktop's mode serves.
    WriteSystemLua(ClearScript(200, 40, 90) + "display(false, 800, 600, 32)\n");
    const pid_t pid = Start();
    std::string seen;
    EXPECT_TRUE(WaitForColour(200, 40, 90, &seen)) << "seen " << seen << "\n" << Output() << Log();
    // The quit that destroying the first window posted was dropped with it: a key that reaches the
    // new window after it is still taken (a screenshot), and the program goes on.
    ASSERT_TRUE(SendKey(XK_Print));
    EXPECT_TRUE(WaitForLog("Creating Screen Shot orv00.png... Ok")) << Output() << Log();
    EXPECT_TRUE(IsRunning(pid)) << Log();
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid), 0) << Output();
    ExpectInOrder(Log(), {"CreateWindowEx... Ok", "DestroyWindow... Ok", "Clear message&#39;s queue... Ok",
                          "CreateWindow Started...", "CreateWindowEx... Ok", "ChangeDisplaySettings(",
                          "Resizing GUI... Ok", "DestroyWindow... Ok"});
}

} // namespace
