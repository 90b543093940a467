// The loading screen on the bundled data, read off the X screen: the window "loading" built from
// gui/game_loading.lua shows its picture, the progress bar and the file being loaded.
#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

class cLoadingScreenTest : public cProgramTest
{
protected:
    void UseBundledData(const std::string& autoexec)
    {
        const std::string program = ORV_PROGRAM;
        const std::string bundled = program.substr(0, program.find_last_of('/')) + "/data";
        ASSERT_EQ(std::system(("cp -r '" + bundled + "/.' '" + m_Root + "/work/data/'").c_str()), 0);
        std::ofstream(m_Root + "/work/data/conf/autoexec.lua") << autoexec;
    }
};

TEST_F(cLoadingScreenTest, ShowsThePictureTheProgressBarAndTheFile)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    // Loading ends with the widget still focused: the screen keeps the last file and its progress.
    UseBundledData("print('autoexec ran')\n");
    const pid_t pid = Start();
    ASSERT_TRUE(WaitForLog("autoexec ran")) << Output() << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const cScreenShot shot(WindowGeometry("Kelvaro 2"));
    ASSERT_TRUE(shot.Valid());
    kill(pid, SIGTERM);
    Wait(pid);

    // The picture: dark blue night over the whole screen, no black left by the clear.
    const cPixel sky = shot.At(20, 580);
    EXPECT_GT(sky.b, sky.r) << sky.r << "," << sky.g << "," << sky.b;
    EXPECT_GT(sky.b, 20);
    // The bar fills its trough from the left nearly to the end (the last loader's progress): the
    // bright blue of its picture.
    auto bar = [](const cPixel& p) { return p.b > 120 && p.g > 80 && p.b > 3 * p.r; };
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
