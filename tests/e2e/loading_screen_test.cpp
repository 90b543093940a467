// The loading screen on the bundled data, read off the X screen: the window "loading" built from
// gui/game_loading.lua shows its picture, the progress bar and the file being loaded, while loading
// runs.
#include "program_test_util.h"

#include <memory>

namespace
{

using namespace orv_e2e;

using cLoadingScreenTest = cProgramTest;

TEST_F(cLoadingScreenTest, ShowsThePictureTheProgressBarAndTheFile)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    // The menu follows loading, so the screen is read while loading runs: a long tail of loaders
    // keeps the bar between three quarters and its end for a while.
    UseBundledData("print('autoexec ran')\n");
    {
        std::ofstream tail(m_Root + "/work/data/conf/loading.lua", std::ios::app);
        tail << "for i = 1, 20000 do cLoadTexture('{StaticPath}/texture/system/gui_loading.jpg') end\n";
    }
    WriteWindowedSettings();
    const pid_t pid = Start();
    ASSERT_TRUE(WaitForLog("Start loading...")) << Output() << Log();
    auto bar = [](const cPixel& p) { return p.b > 120 && p.g > 80 && p.b > 3 * p.r; };
    const auto deadline = Clock::now() + c_Timeout;
    std::unique_ptr<cScreenShot> taken;
    while (!taken && Clock::now() < deadline && Log().find("autoexec ran") == std::string::npos)
    {
        auto shot = std::make_unique<cScreenShot>(WindowGeometry("Kelvaro 2"));
        if (shot->Valid() && shot->Count(500, 126, 508, 138, bar) > 60)
            taken = std::move(shot);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGTERM);
    Wait(pid);
    ASSERT_TRUE(taken) << "loading was never seen with three quarters done\n" << Log();
    const cScreenShot& shot = *taken;

    // The picture: dark blue night over the whole screen, no black left by the clear.
    const cPixel sky = shot.At(20, 580);
    EXPECT_GT(sky.b, sky.r) << sky.r << "," << sky.g << "," << sky.b;
    EXPECT_GT(sky.b, 20);
    // The bar fills its trough from the left beyond three quarters: the bright blue of its picture.
    EXPECT_GT(shot.Count(152, 126, 160, 138, bar), 60);
    EXPECT_GT(shot.Count(500, 126, 508, 138, bar), 60);
    // Beyond the bar's end only the trough.
    EXPECT_EQ(shot.Count(652, 126, 660, 138, bar), 0);
    // The file name in light blue letters under the bar, left and right of the centre.
    auto letter = [](const cPixel& p) { return p.r > 110 && p.g > 130 && p.b > 160; };
    EXPECT_GT(shot.Count(200, 70, 400, 94, letter), 20);
    EXPECT_GT(shot.Count(400, 70, 600, 94, letter), 20);
    EXPECT_EQ(shot.Count(0, 300, 800, 302, letter), 0);
}

} // namespace
