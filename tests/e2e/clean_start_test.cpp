// The very first start on a machine: an empty home, no XDG data folder, no settings file. The game
// goes full screen at 1024 x 768 (under a server that keeps its own mode, the desktop's full screen)
// and asks the new player's name.
#include <png.h>

#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

class cCleanStartTest : public cProgramTest
{
protected:
    void SetUp() override
    {
        cProgramTest::SetUp();
        // Nothing but the home folder tells the program where its profile lives.
        m_Unset = {"XDG_DATA_HOME", "XDG_CONFIG_HOME"};
        WithoutLeakCheck();
    }
};

// The X screen's size.
std::vector<int> ScreenSize()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {};
    const int screen = DefaultScreen(display);
    std::vector<int> size{DisplayWidth(display, screen), DisplayHeight(display, screen)};
    XCloseDisplay(display);
    return size;
}

// Width and height of a PNG file; empty when it cannot be read.
std::vector<int> PngSize(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    std::vector<int> size{static_cast<int>(image.width), static_cast<int>(image.height)};
    png_image_free(&image);
    return size;
}

TEST_F(cCleanStartTest, GoesFullScreenAt1024x768AndAsksForTheNewPlayersName)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    // The GUI table once the first screen is open; a screenshot; then the program waits to be closed.
    UseBundledData("dump_orv15('gui')\n");
    std::ofstream(m_Root + "/work/drive.txt") << "10 key 183\n";
    m_Env["KELVARO_INPUT_SCRIPT"] = m_Root + "/work/drive.txt";

    const pid_t pid = Start();
    ASSERT_TRUE(WaitForLog("Creating Screen Shot orv00.png... Ok")) << Output() << Log();
    const std::vector<int> window = WindowGeometry("Kelvaro 2");
    kill(pid, SIGTERM);
    ASSERT_EQ(Wait(pid), 0) << Output() << Log();

    const std::string log = Log();
    ExpectInOrder(log, {"Show splash screen...", "Highscores not found", "Found 0 Player profiles",
                        "Game initialization complete. Run game..."});
    // Windowed at 800 x 600 as the program starts; then, with no settings file, full screen.
    ExpectInOrder(log, {"CreateWindow Started...", "Restore display settings", "CreateWindow Started...",
                        "ChangeDisplaySettings(1024, 768,", "Resizing GUI... Ok", "Show splash screen..."});
    EXPECT_TRUE(IsShownInDump(log, "profile_rename")) << log;
    EXPECT_FALSE(IsShownInDump(log, "main"));
    EXPECT_EQ(log.find("class='error'"), std::string::npos) << log;

    // The window covers the whole screen: 1024 x 768, or the desktop when the server kept its mode.
    const std::vector<int> screen = ScreenSize();
    ASSERT_EQ(screen.size(), 2u);
    const bool keptMode = log.find("ChangeDisplaySettings failed, using the desktop mode") != std::string::npos;
    if (!keptMode)
    {
        EXPECT_EQ(screen, (std::vector<int>{1024, 768}));
    }
    EXPECT_EQ(window, (std::vector<int>{0, 0, screen[0], screen[1]})) << log;
    // The picture is drawn at the window's size, not in an 800 x 600 corner of it.
    EXPECT_EQ(PngSize(m_Root + "/home/Desktop/orv00.png"), (std::vector<int>{screen[0], screen[1]}));

    // The profile is made under the home folder, and the settings written at the end.
    EXPECT_NE(ReadFile(AppPath() + "/conf/settings.lua").find("function LoadSettings()"), std::string::npos);
}

} // namespace
