// The game application on the bundled data: it starts, loads, builds its screens and opens the first
// one; its settings file carries over to the next start; an exit during loading leaves the saved
// high-score table alone.
#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

class cGameFlowTest : public cProgramTest
{
protected:
    void SetUp() override
    {
        cProgramTest::SetUp();
        WithoutLeakCheck();
    }
    std::string Conf() const { return m_Root + "/share/vantor/Kelvaro2/conf"; }

};

// Once the game is ready: the GUI's table of windows, then the end.
const char* const c_Report = "dump_orv15('gui')\ntheEngine:Exit(0)\n";

TEST_F(cGameFlowTest, FirstStartOpensTheRenameScreenAndTheNextReadsItsSettings)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    UseBundledData(c_Report);
    WriteWindowedSettings();
    // A first start has no settings file.
    std::remove((Conf() + "/settings.lua").c_str());
    ASSERT_EQ(Wait(Start()), 0) << Output() << Log();
    std::string log = Log();
    ExpectInOrder(log, {"Show splash screen...", "End splash screen", "Start loading...",
                        "Parse resources...", "Loading themes...", "Found 0 Player profiles",
                        "Game initialization complete. Run game...",
                        "Set focus to widget with name &#39;menu&#39;."});
    // Our own themes, every one read whole.
    for (const char* theme : {"azure' successfuly added. Levels count: 10", "ember' successfuly added. Levels count: 8",
                              "jungle' successfuly added. Levels count: 9"})
    {
        std::string line = std::string("Theme &#39;") + theme;
        line.replace(line.find('\''), 1, "&#39;");
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    EXPECT_TRUE(IsShownInDump(log, "profile_rename")) << log;
    EXPECT_FALSE(IsShownInDump(log, "main"));
    EXPECT_EQ(log.find("class='error'"), std::string::npos) << log;
    const std::string settings = ReadFile(Conf() + "/settings.lua");
    ASSERT_NE(settings.find("function LoadSettings()"), std::string::npos) << settings;
    EXPECT_NE(settings.find("function LoadHardwareSettings()"), std::string::npos) << settings;

    // The second start runs that file before and after loading, with no error, and finds the player.
    ASSERT_EQ(Wait(Start(true, "second")), 0) << Output("second") << Log();
    log = Log();
    ExpectInOrder(log, {"Show splash screen...", "Found 1 Player profiles", "Game initialization complete."});
    EXPECT_EQ(log.find("class='error'"), std::string::npos) << log;
    EXPECT_TRUE(IsShownInDump(log, "main")) << log;
    EXPECT_FALSE(IsShownInDump(log, "profile_rename"));
    // The same player and counter written again.
    // The check line at the end covers the whole file, the display part too: it is left out.
    auto settingsPart = [](const std::string& text)
    {
        const size_t start = text.find("function LoadSettings()");
        return text.substr(start, text.rfind("-- check ") - start);
    };
    EXPECT_EQ(settingsPart(ReadFile(Conf() + "/settings.lua")), settingsPart(settings));
}

TEST_F(cGameFlowTest, AnExitDuringLoadingLeavesTheHighScoresAlone)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    UseBundledData("print('autoexec ran')\n");
    WriteWindowedSettings();
    {
        std::ofstream(m_Root + "/work/data/conf/loading.lua", std::ios::app) << "theEngine:Exit(4)\n";
        std::ofstream(Conf() + "/highscore.dat", std::ios::binary) << "saved table";
    }
    EXPECT_EQ(Wait(Start()), 4) << Output() << Log();
    EXPECT_EQ(Output().find("autoexec ran"), std::string::npos) << "loading never completed";
    EXPECT_EQ(ReadFile(Conf() + "/highscore.dat"), "saved table");
    EXPECT_EQ(ReadFile(Conf() + "/settings.lua"),
              "function LoadHardwareSettings() end\nfunction LoadSettings() end\n")
        << "no player, no settings written";
}

} // namespace
