// Screenshots of the real program: keys sent to its window open the console and take a picture,
// which is saved under the next free number on the desktop and shows what the window shows.
#include <X11/keysym.h>
#include <png.h>

#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

constexpr int kRed = 40, kGreen = 90, kBlue = 160;


struct cPicture
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb; // top row first

    const unsigned char* At(int x, int y) const
    {
        return rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
    }
    bool IsBackground(int x, int y) const
    {
        const unsigned char* p = At(x, y);
        return p[0] == kRed && p[1] == kGreen && p[2] == kBlue;
    }
    bool IsYellowRow(int y) const
    {
        for (int x = 0; x < width - 2; ++x)
            if (At(x, y)[0] != 255 || At(x, y)[1] != 255 || At(x, y)[2] != 0) return false;
        return true;
    }
};

bool ReadPng(const std::string& path, cPicture* picture)
{
    return ReadPngPixels(path, PNG_FORMAT_RGB, &picture->width, &picture->height, &picture->rgb);
}

// The screen's pixels inside the rectangle.
bool Capture(const std::vector<int>& r, cPicture* picture)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XImage* image = XGetImage(display, DefaultRootWindow(display), r[0], r[1], static_cast<unsigned>(r[2]),
                              static_cast<unsigned>(r[3]), AllPlanes, ZPixmap);
    if (image)
    {
        picture->width = r[2];
        picture->height = r[3];
        picture->rgb.clear();
        for (int y = 0; y < r[3]; ++y)
            for (int x = 0; x < r[2]; ++x)
            {
                const unsigned long p = XGetPixel(image, x, y);
                picture->rgb.push_back(static_cast<unsigned char>((p & image->red_mask) >> 16));
                picture->rgb.push_back(static_cast<unsigned char>((p & image->green_mask) >> 8));
                picture->rgb.push_back(static_cast<unsigned char>(p & image->blue_mask));
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return image != nullptr;
}

TEST_F(cProgramTest, PrintScreenSavesTheNextFreeNumberWithTheWindowsPicture)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    const std::string desktop = m_Root + "/home/Desktop";
    ASSERT_EQ(mkdir(desktop.c_str(), 0700), 0);
    for (const char* taken : {"/orv00.png", "/orv01.png"})
        std::ofstream(desktop + taken) << "taken";
    auto unit = [](int c) { return std::to_string((c + 0.5) / 255.0); };
    WriteSystemLua("local w = cClearWidget('clear')\n"
                   "w:SetColor(" +
                   unit(kRed) + ", " + unit(kGreen) + ", " + unit(kBlue) +
                   ")\n"
                   "theEngine:SetFocusWidget('clear')\n"
                   "theEngine:EnableConsole(true)\n");
    WriteWindowedSettings();
    const pid_t pid = Start();
    std::string seen;
    ASSERT_TRUE(WaitForColour(kRed, kGreen, kBlue, &seen)) << "seen " << seen << "\n" << Output() << Log();
    const std::vector<int> window = WindowGeometry("Kelvaro 2");
    ASSERT_EQ(window.size(), 4u);

    // The grave key slides the console out over the upper half; then Print Screen.
    ASSERT_TRUE(SendKey(XK_grave));
    cPicture screen;
    const auto deadline = Clock::now() + c_Timeout;
    bool out = false;
    while (!out && Clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        out = Capture(window, &screen) && !screen.IsBackground(400, 10);
    }
    ASSERT_TRUE(out) << Log();
    // All the way out: the picture no longer changes between two looks.
    cPicture before = screen;
    bool steady = false;
    while (!steady && Clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        KeepFocus();
        steady = Capture(window, &screen) && screen.rgb == before.rgb;
        before = screen;
    }
    ASSERT_TRUE(steady) << Log();
    ASSERT_TRUE(SendKey(XK_Print));
    ASSERT_TRUE(WaitForLog("Creating Screen Shot orv02.png... Ok")) << Log();
    ASSERT_TRUE(Capture(window, &screen));
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid), 0) << Output();

    cPicture shot;
    ASSERT_TRUE(ReadPng(desktop + "/orv02.png", &shot));
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    // The lower half is the widget's colour, as on the screen; the console's yellow edge lies at
    // half height, with the console above it, the right way up.
    for (int y = 310; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            ASSERT_TRUE(shot.IsBackground(x, y)) << x << ", " << y;
            ASSERT_TRUE(std::equal(shot.At(x, y), shot.At(x, y) + 3, screen.At(x, y))) << x << ", " << y;
        }
    int yellow = 0;
    for (int y = 290; y < 310; ++y)
        yellow += shot.IsYellowRow(y);
    EXPECT_EQ(yellow, 1);
    int console = 0;
    for (int y = 0; y < 290; ++y)
        console += !shot.IsBackground(400, y);
    EXPECT_EQ(console, 290);
    EXPECT_EQ(ReadFile(desktop + "/orv00.png"), "taken");
    EXPECT_EQ(ReadFile(desktop + "/orv01.png"), "taken");
}

} // namespace
