// A tour of the bundled data as a new player sees it, full screen at 1024 x 768, with a screenshot of
// each stop for a look: the main menu, the level chooser, the first level, its statistics, the
// upgrade screen, then in two more starts a boss level (whose gates later send robots) and a
// scrolling level, each with the chooser showing it. The pictures
// go to the folder ORV_TOUR_PICTURES names, when it is set; the test checks that every stop was
// reached and pictured. The
// generated pictures themselves are checked in tests/tools.
#include <png.h>

#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

// The input script: lines a number of steps after the one before.
class cTour
{
public:
    void At(unsigned after, const std::string& line) { m_Script += std::to_string(m_Step += after) + " " + line + "\n"; }
    void Shot(unsigned after)
    {
        At(after, "key 183");
        ++m_Shots;
    }
    // From the level chooser: the theme and the level by the arrow keys, a picture of the chooser
    // with the level's preview, then play it.
    void Choose(int theme, int level)
    {
        for (int i = 0; i < 3; ++i)
            At(3, "key 200");
        for (int i = 0; i < theme; ++i)
            At(3, "key 208");
        for (int i = 0; i < 10; ++i)
            At(3, "key 203");
        for (int i = 0; i < level; ++i)
            At(3, "key 205");
        Shot(30);
        At(10, "key 28");
    }
    const std::string& Script() const { return m_Script; }
    int Shots() const { return m_Shots; }

private:
    std::string m_Script;
    unsigned m_Step = 0;
    int m_Shots = 0;
};

// The first start: the name screen, the main menu, the chooser, the first level, its statistics and
// the upgrade screen.
cTour FirstLevel()
{
    cTour t;
    t.At(1, "await profile_rename");
    t.At(19, "text Tester");
    t.At(10, "key 28");
    t.At(1, "await main");
    t.Shot(40); // the main menu over the menu backdrop
    t.At(10, "key 28");
    t.At(1, "await startN");
    t.Shot(40); // the chooser, the first level in its preview
    t.At(10, "key 28");
    t.At(1, "await impact");
    t.At(1, "await messagebox");
    t.At(30, "key 28");
    t.Shot(40); // the first level
    t.At(10, "key 211");
    t.At(1, "await statistics");
    t.At(19, "key 28");
    t.Shot(30); // its statistics, counted up
    t.At(10, "key 28");
    t.At(1, "await rpg");
    t.Shot(40); // the upgrade screen with the bats
    t.At(10, "quit");
    return t;
}

// A later start: from the main menu into a level of the first theme through the chooser, a picture
// `after` steps after its tip and, when `later` is not 0, another that many steps after that.
cTour Level(int index, const char* widget, unsigned after, unsigned later)
{
    cTour t;
    t.At(1, "await main");
    t.At(20, "key 28");
    t.At(1, "await startN");
    t.Choose(0, index);
    t.At(1, std::string("await ") + widget);
    t.At(1, "await messagebox");
    t.At(30, "key 28");
    t.Shot(after);
    if (later) t.Shot(later);
    t.At(10, "quit");
    return t;
}

bool PngSize(const std::string& path, unsigned* width, unsigned* height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    *width = image.width;
    *height = image.height;
    png_image_free(&image);
    return true;
}

std::string Quoted(const std::string& name)
{
    return "&#39;" + name + "&#39;";
}

TEST_F(cProgramTest, ATourOfTheBundledDataIsPicturedFullScreen)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    WithoutLeakCheck();
    UseBundledData(c_DrivenAutoexec);
    const std::string desktop = m_Root + "/home/Desktop";
    ASSERT_EQ(mkdir(desktop.c_str(), 0700), 0);
    // The boss level's gates send robots after ten seconds.
    const cTour tours[] = {FirstLevel(), Level(9, "impact", 40, 420), Level(8, "scroller", 90, 0)};
    const char* const levels[] = {"First Light", "Sky Keeper", "Azure Run"};
    int shots = 0;
    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE(levels[run]);
        std::ofstream(m_Root + "/work/drive.txt") << tours[run].Script();
        m_Env["KELVARO_INPUT_SCRIPT"] = m_Root + "/work/drive.txt";
        ASSERT_EQ(Wait(Start(), std::chrono::seconds(150)), 0) << Output() << Log();
        const std::string log = Log();
        EXPECT_EQ(log.find("gave up waiting"), std::string::npos) << log;
        EXPECT_EQ(log.find("class='error'"), std::string::npos) << log;
        EXPECT_NE(log.find("Start level " + Quoted(levels[run]) + "("), std::string::npos) << log;
        shots += tours[run].Shots();
    }
    // Every stop pictured at the full screen's size.
    for (int i = 0; i < shots; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/orv%02d.png", i % 100);
        unsigned width = 0, height = 0;
        ASSERT_TRUE(PngSize(desktop + name, &width, &height)) << name;
        EXPECT_EQ(width, 1024u) << name;
        EXPECT_EQ(height, 768u) << name;
    }
    // ORV_TOUR_PICTURES names a folder to keep the pictures in for a look.
    if (const char* keep = std::getenv("ORV_TOUR_PICTURES"))
    {
        const std::string copy = "mkdir -p '" + std::string(keep) + "' && cp '" + desktop + "'/orv*.png '" + keep + "'";
        EXPECT_EQ(std::system(copy.c_str()), 0);
    }
}

} // namespace
