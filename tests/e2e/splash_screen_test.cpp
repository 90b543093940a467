// The splash on the bundled pictures, read off the X screen: the title's backdrop read from fsdata/
// and its lettering from the data folder's splash folder, drawn where the splash script puts them,
// over the script's back colour.
#include "program_test_util.h"

#include <fstream>
#include <memory>

namespace
{

using namespace orv_e2e;

using cSplashScreenTest = cProgramTest;

TEST_F(cSplashScreenTest, TheBundledPicturesShowWhereTheScriptPutsThemOverItsBackColour)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    UseBundledData("print('autoexec ran')\n");
    // The bundled pictures, held long enough to be read, and blue around the backdrop.
    std::ofstream(m_Root + "/work/data/conf/splash.lua")
        << "function FillSplash(w)\n"
           "  w:SetBackColor(0, 0, 1)\n"
           "  local n = w:AddNode(60)\n"
           "  n:AddImage('splash2', 100, 100, 600, 400)\n"
           "  n:AddImage('splash_title', 0, 360, 800, 200)\n"
           "end\n";
    WriteWindowedSettings();
    const pid_t pid = Start();
    ASSERT_TRUE(WaitForLog("Show splash screen...")) << Output() << Log();
    auto blue = [](const cPixel& p) { return p.b > 240 && p.r < 15 && p.g < 15; };
    // The gold "2" of the title, on the right of its band.
    auto gold = [](const cPixel& p) { return p.r > 180 && p.g > 100 && p.b < 110 && p.r > p.b + 100; };
    const auto deadline = Clock::now() + c_Timeout;
    std::unique_ptr<cScreenShot> taken;
    while (!taken && Clock::now() < deadline)
    {
        auto shot = std::make_unique<cScreenShot>(WindowGeometry("Kelvaro 2"));
        // Faded in all the way: the corner is the full blue and the "2" is bright.
        if (shot->Valid() && blue(shot->At(40, 40)) && shot->Count(640, 440, 720, 520, gold) > 200)
            taken = std::move(shot);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid), 0) << Output();
    ASSERT_TRUE(taken) << "the title was never seen at full brightness\n" << Log();
    const cScreenShot& shot = *taken;
    // Blue all round the backdrop, the backdrop's night and floor inside.
    EXPECT_EQ(shot.Count(0, 0, 100, 100, blue), 100 * 100);
    EXPECT_EQ(shot.Count(700, 0, 800, 100, blue), 100 * 100);
    EXPECT_EQ(shot.Count(150, 150, 650, 350, blue), 0);
    const cPixel sky = shot.At(400, 330);
    EXPECT_GT(sky.b, sky.g) << sky.r << "," << sky.g << "," << sky.b;
    // The bat's glowing red ends, low in the backdrop.
    auto red = [](const cPixel& p) { return p.r > 200 && p.g < 160 && p.b < 140; };
    EXPECT_GT(shot.Count(260, 100, 540, 150, red), 20);
    // Every picture was found: no file or texture warning.
    const std::string log = Log();
    EXPECT_EQ(log.find("splash1.jpg not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("splash2.jpg not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("autoexec ran"), std::string::npos) << "loading waits for the splash";
}

} // namespace
