// The statistics, upgrade, options, help and high-score screens, each built from the bundled GUI
// file by the game application and driven through the GUI's messages and fixed steps; and every menu
// screen built from a damaged file, which must still show and let the player leave.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/controls/game_controls_lua.h"
#include "app/controls/level_list_ctrl.h"
#include "app/controls/table_ctrl.h"
#include "app/kelvaro.h"
#include "app/kelvaro_lua.h"
#include "app/net/coder.h"
#include "app/net/highscore_exchange.h"
#include "app/net/http_test_server.h"
#include "app/saves/highscore.h"
#include "app/saves/player.h"
#include "app/screens/game_screens_test_util.h"
#include "app/screens/help_wf.h"
#include "app/screens/options_wf.h"
#include "app/screens/statistics_wf.h"
#include "core/game_test_util.h"
#include "core/locale.h"
#include "core/script.h"
#include "core/sound.h"
#include "core/string.h"
#include "gui/check_box_ctrl.h"
#include "gui/gui.h"
#include "gui/gui_draw.h"
#include "gui/label_ctrl.h"
#include "gui/list_sys_ctrl.h"
#include "gui/progress_bar_ctrl.h"
#include "gui/slider_ctrl.h"
#include "gui/window.h"
#include "level/level.h"
#include "objects/object.h"
#include "platform/window.h"

namespace
{

using orv::cGUI;
using orv::string;
using orv_test::cHttpTestServer;


using GameScreensTest = orv_test::cGameScreensTest;

TEST_F(GameScreensTest, EveryScreenFindsItsControlsInItsFile)
{
    Start();
    for (const char* window : {"statistics", "rpg", "options", "help", "highscores"})
    {
        ASSERT_NE(Window(window), nullptr) << window;
        // The cast gives null for a window function of another class, so the assertion below
        // covers both a missing and a wrong one.
        auto* screen = dynamic_cast<cBaseWF*>(Window(window)->GetFunction());
        ASSERT_NE(screen, nullptr) << window;
        EXPECT_FALSE(screen->HasError()) << window;
    }
    // The sizes the display offers, in their order.
    auto* resolutions = Ctrl<orv::cListSysCtrl>("options", "lstResolution");
    // The expected list comes from the same function the application offers, so the test does not
    // depend on the display of the machine it runs on.
    const std::vector<cOfferedMode> offered = OfferedDisplayModes();
    ASSERT_EQ(resolutions->GetItemCount(), offered.size());
    for (unsigned i = 0; i < offered.size(); ++i)
        EXPECT_EQ(resolutions->GetItemText(i), offered[i].text) << i;
    // The highscore tests cast this list and its rows to the table classes, so a plain list under
    // the same name would not do.
    EXPECT_EQ(string(Window("highscores")->FindControlByName("lstName")->GetTypeName()), "cTableCtrl");
    // The gamma slider holds 4 - gamma: the neutral gamma 1 must be reachable.
    auto* gamma = Ctrl<orv::cSliderCtrl>("options", "slGamma");
    EXPECT_LE(gamma->GetMin(), 3.0f);
    EXPECT_GE(gamma->GetMax(), 3.0f);
    for (const char* slider : {"slSound", "slMusic"})
    {
        EXPECT_EQ(Ctrl<orv::cSliderCtrl>("options", slider)->GetMin(), 0.0f);
        EXPECT_EQ(Ctrl<orv::cSliderCtrl>("options", slider)->GetMax(), 1.0f);
    }
    // Help pages take no input, so the help window's buttons under them stay reachable.
    for (int i = 0; i < 10; ++i)
    {
        orv::cWindow* page = Window("game_help0" + std::to_string(i));
        ASSERT_NE(page, nullptr) << i;
        EXPECT_FALSE(page->IsModal()) << i;
        EXPECT_FALSE(page->IsActive()) << i;
    }
    // Start moves its own messages to m_StartLog and clears the log, so this covers what was
    // logged after the start.
    EXPECT_EQ(m_Log.All().find("warning"), string::npos) << m_Log.All();
}

// Fractions are cut, not rounded, so 65.9 gives 1:05; seconds are padded to two digits, minutes
// are not; a negative time counts as zero.
TEST(PlayingTimeTest, MinutesAndTwoDigitSeconds)
{
    const std::pair<float, const char*> cases[] = {
        {65.9f, "1:05"}, {75.0f, "1:15"}, {600.0f, "10:00"}, {0.0f, "0:00"}, {9.5f, "0:09"}, {-3.0f, "0:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPlayingTime(c.first), c.second) << c.first;
}

class StatisticsTest : public GameScreensTest
{
protected:
    // Sets up a level whose result can be worked out by hand: 5000 points plus 3 robots at 100 and
    // 4 bonuses at 50 make 5500. Start comes first because it creates the application and the
    // player used here.
    void SetUpLevel()
    {
        Start();
        Balance().nScoreForRobot = 100;
        Balance().nScoreForBonus = 50;
        // A final score of 5500 passes the first two thresholds, which gives 2 free points, and
        // lies 100 into the 94600 between 5400 and 100000.
        Balance().arrNextRPG = {2000, 5400, 100000};
        m_pPlayer->nScore = 5000;
        // Counting begins at 1000, below the first threshold, so the free points start at 0.
        m_pApp->m_StartScore = 1000;
        m_pApp->m_LevelNumber = 4;
        m_pApp->m_LevelTime = 65.9f;
        m_pApp->m_Statistics.m_RobotsDestroyed = 3;
        m_pApp->m_Statistics.m_BonusesCaught = 4;
        m_pApp->m_Statistics.m_BricksDestroyed = 30;
        GUI().ShowWindow("statistics");
        m_pScreen = dynamic_cast<cStatisticsWF*>(Window("statistics")->GetFunction());
        // Leaves this method alone, not the test that called it.
        ASSERT_NE(m_pScreen, nullptr);
    }
    // The level number is stored from 0 and shown from 1, so 4 reads as 5; the 65.9 seconds read
    // as 1:05.
    void ExpectFinalLabels()
    {
        EXPECT_EQ(Text("statistics", "lbLevel"), "5");
        EXPECT_EQ(Text("statistics", "lbTotalScore"), "5500");
        EXPECT_EQ(Text("statistics", "lbPlayingTime"), "1:05");
        EXPECT_EQ(Text("statistics", "lbRobotsDestroyed"), "3");
        EXPECT_EQ(Text("statistics", "lbBonusCatched"), "4");
        EXPECT_EQ(Text("statistics", "lbBricksDestroyed"), "30");
        EXPECT_EQ(Text("statistics", "lbUpgradePoints"), "2");
    }
    // Borrowed from the statistics window; the fixture never deletes it.
    cStatisticsWF* m_pScreen = nullptr;
};

TEST_F(StatisticsTest, TheStagesCountUpAndCrossingThresholdsRaisesTheFreePoints)
{
    SetUpLevel();
    std::vector<string> points;
    std::vector<string> totals;
    // StepUntil asks the condition before each update, so the labels are sampled from the first
    // state on, and not just at the end.
    ASSERT_TRUE(StepUntil([&] {
        const string p = Text("statistics", "lbUpgradePoints");
        // Stores a value when it differs from the last one, so the list shows each change once and
        // would also reveal a step back.
        if (points.empty() || points.back() != p) points.push_back(p);
        totals.push_back(Text("statistics", "lbTotalScore"));
        return m_pScreen->IsDone();
    }));
    Steps(1);
    ExpectFinalLabels();
    EXPECT_EQ(points, (std::vector<string>{"0", "1", "2"}));
    // The total counts through values between the start and the end.
    EXPECT_NE(std::find(totals.begin(), totals.end(), "5000"), totals.end());
    // A label that jumped straight to the end would give no sample in between. Empty texts are
    // left out because std::stoi throws on them.
    EXPECT_GT(std::count_if(totals.begin(), totals.end(),
                            [](const string& t) { return !t.empty() && std::stoi(t) > 1000 && std::stoi(t) < 5000; }),
              3);
    // 5500 lies in the interval from 5400 to 100000.
    EXPECT_NEAR(Ctrl<orv::cProgressBarSysCtrl>("statistics", "pbScore")->GetValue(), 100.0f / 94600.0f, 1e-5f);
    // 5000 + 300 + 200: the credit reaches the player once, not just the label.
    EXPECT_EQ(m_pPlayer->nScore, 5500);

    // Done: a key closes.
    Send("statistics", cGUI::e_wndKeyDown, 57, 0);
    EXPECT_TRUE(StepUntil([&] { return !Shown("statistics"); }));
}

TEST_F(StatisticsTest, AKeySkipsToTheEndAndTheNextCloses)
{
    SetUpLevel();
    // Two steps put the count under way without finishing it, so the press below has something to
    // skip.
    Steps(2);
    Send("statistics", cGUI::e_wndLButtonDown, 0, 0);
    // No update lies between the press and this check, so the message itself has to finish the
    // count.
    EXPECT_TRUE(m_pScreen->IsDone());
    Steps(1);
    ExpectFinalLabels();
    // The first press just finishes the count; closing at once would hide the result before it
    // could be read.
    EXPECT_TRUE(Shown("statistics"));
    Send("statistics", cGUI::e_wndKeyDown, 28, 0);
    EXPECT_TRUE(StepUntil([&] { return !Shown("statistics"); }));
    // Skipping and then closing must not credit the 500 points twice.
    EXPECT_EQ(m_pPlayer->nScore, 5500);
}

// One step is too short to count up to the robots and bonuses, so closing has to add the 500
// points still open.
TEST_F(StatisticsTest, ClosingEarlyStillCreditsRobotsAndBonuses)
{
    SetUpLevel();
    Steps(1);
    Click("statistics", "btOk");
    EXPECT_TRUE(StepUntil([&] { return !Shown("statistics"); }));
    EXPECT_EQ(m_pPlayer->nScore, 5500);
}

// Start and end score are equal and the statistics are zero, so no stage has anything to count and
// two steps must be enough.
TEST_F(StatisticsTest, AnEmptyLevelEndsAtOnceWithTheScore)
{
    Start();
    m_pPlayer->nScore = 700;
    m_pApp->m_StartScore = 700;
    m_pApp->m_LevelTime = 0.0f;
    m_pApp->m_Statistics = cLevelStatistics();
    GUI().ShowWindow("statistics");
    auto* screen = dynamic_cast<cStatisticsWF*>(Window("statistics")->GetFunction());
    Steps(2);
    EXPECT_TRUE(screen->IsDone());
    EXPECT_EQ(Text("statistics", "lbTotalScore"), "700");
    EXPECT_EQ(Text("statistics", "lbPlayingTime"), "0:00");
}

class RpgTest : public GameScreensTest
{
protected:
    // Opens the upgrade screen for a player with the given score, upgrade levels and cheat mode;
    // these are set before the window is shown.
    void Open(int score, std::vector<int> levels, int cheat = 0)
    {
        Start();
        m_pApp->m_Bats = {"bat0", "bat1", "bat2", "bat3", "bat4", "bat5"};
        // The bats are known once the resources are read, before the screens are made.
        Send("rpg", cGUI::e_wndAfterCreate, 0, 0);
        // Thresholds 100 apart make the earned points easy to read: the score divided by 100,
        // rounded down, so 750 gives 7. Sixteen of them match four upgrades of four levels.
        Balance().arrNextRPG = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600};
        m_pApp->m_Settings.iCheatMode = cheat;
        m_pPlayer->nScore = score;
        // The order the tests rely on is BatSize, Ammo, Power, Defence.
        m_pPlayer->arrRpg = levels;
        m_pPlayer->strBat = "bat1";
        GUI().ShowWindow("rpg");
        Steps(1);
    }
    string Points() { return Text("rpg", "lbPoints"); }
    // The bar is filled by level / 4, so level 3 reads 0.75.
    float Bar(const char* row) { return Ctrl<orv::cProgressBarSysCtrl>("rpg", string("pb") + row)->GetValue(); }
};

TEST_F(RpgTest, PlusAndMinusSpendAndGiveBackWithinTheLevels)
{
    Open(750, {0, 0, 0, 0});
    EXPECT_EQ(Points(), "7");
    // One click more than there are levels: the fifth must change neither the level nor the
    // points, so 7 - 4 leaves 3.
    for (int i = 0; i < 5; ++i)
        Click("rpg", "btBatSizePlus");
    EXPECT_EQ(m_pPlayer->arrRpg[0], 4) << "four levels at most";
    EXPECT_EQ(Points(), "3");
    EXPECT_FLOAT_EQ(Bar("BatSize"), 1.0f);
    Click("rpg", "btBatSizeMinus");
    EXPECT_EQ(m_pPlayer->arrRpg[0], 3);
    EXPECT_EQ(Points(), "4");
    EXPECT_FLOAT_EQ(Bar("BatSize"), 0.75f);
    Click("rpg", "btAmmoMinus");
    EXPECT_EQ(m_pPlayer->arrRpg[1], 0) << "nothing below level 0";
    // Four points are left and Defence has four levels, so the cap and the empty account are
    // reached together; clicks five and six do nothing.
    for (int i = 0; i < 6; ++i)
        Click("rpg", "btDefencePlus");
    EXPECT_EQ(m_pPlayer->arrRpg[3], 4);
    EXPECT_EQ(Points(), "0");
    // Power is still at 0, so a level would be free; the missing point alone stops this click.
    Click("rpg", "btPowerPlus");
    EXPECT_EQ(m_pPlayer->arrRpg[2], 0) << "no free point left";
}

TEST_F(RpgTest, MoreLevelsThanPointsNeverSpendsBelowZero)
{
    // 12 levels bought, 7 points earned (the thresholds were raised since).
    Open(750, {4, 4, 4, 0});
    // 7 - 12 would be -5; the label stops at 0, and the click below must not buy anything either.
    EXPECT_EQ(Points(), "0");
    Click("rpg", "btDefencePlus");
    EXPECT_EQ(m_pPlayer->arrRpg[3], 0);
    EXPECT_EQ(Points(), "0");
}

TEST_F(RpgTest, BatsUnlockWithThePointsEarnedAndTheChoiceIsStored)
{
    const struct
    {
        int score;
        int cheat;
        // The number of bats unlocked, counted from bat0: with 3, items 0 to 2 can be chosen and 3
        // to 5 are locked.
        unsigned enabled;
    } cases[] = {{750, 0, 3}, {250, 0, 1}, {0, 0, 1}, {250, 1, 6}};
    for (const auto& c : cases)
    {
        // Starts a new application in each round, so the end of the loop has to take down what
        // TearDown would otherwise remove once.
        Open(c.score, {0, 0, 0, 0}, c.cheat);
        auto* bats = Ctrl<cImageListCtrl>("rpg", "ctrlBats");
        ASSERT_EQ(bats->GetItemCount(), 6u);
        for (unsigned i = 0; i < 6; ++i)
            EXPECT_EQ(bats->IsItemDisabled(i), i >= c.enabled) << c.score << " " << i;
        // The player's bat is marked when it is still unlocked; a locked item takes no selection.
        EXPECT_EQ(bats->IsSelectedItem(1), 1 < c.enabled) << c.score;
        // The menu background turns the player's bat, held by the normal level; a new choice
        // replaces it.
        EXPECT_TRUE(m_pApp->m_bBatPreview);
        ASSERT_NE(m_pApp->m_pImpact, nullptr);
        // Exactly one: a second bat would mean that an earlier one was left in the preview level.
        EXPECT_EQ(m_pApp->m_pImpact->CountObjects(cObject::e_Bat), 1);
        bats->SelectItem(0, true, false);
        // The item is selected from code, so the test sends the change message itself to make the
        // screen take the choice over.
        Send("rpg", cGUI::e_lstSelChange, 0, bats->GetID());
        EXPECT_EQ(m_pPlayer->strBat, "bat0");
        EXPECT_EQ(m_pApp->m_pImpact->CountObjects(cObject::e_Bat), 1);
        Send("rpg", cGUI::e_wndKeyDown, 1, 0);
        EXPECT_TRUE(StepUntil([&] { return !Shown("rpg"); }));
        EXPECT_FALSE(m_pApp->m_bBatPreview) << "hiding ends the preview";
        EXPECT_EQ(m_pApp->m_pImpact->CountObjects(cObject::e_Bat), 0);
        delete m_pApp;
        // TearDown deletes this pointer again; null makes that harmless.
        m_pApp = nullptr;
        // Leaves the work folder before it is removed. It has to go because Start copies the GUI
        // files without overwriting, and copy_file fails on a file that is already there.
        EXPECT_EQ(chdir("/"), 0);
        std::filesystem::remove_all(At("work"));
    }
}

TEST_F(GameScreensTest, OptionsReturnWhereTheyCameFromAndApplyTheSliders)
{
    Start();
    // The second argument of OpenWindow decides where Escape leads: 1 back to the main menu, 2 to
    // the escape menu.
    for (const auto& c : {std::make_pair(1, "main"), std::make_pair(2, "escape")})
    {
        m_pApp->OpenWindow("options", c.first);
        Steps(20);
        Send("options", cGUI::e_wndKeyDown, 1, 0);
        // Waits for both conditions, since the next round opens the options again and needs them
        // to be gone.
        EXPECT_TRUE(StepUntil([&] { return Shown(c.second) && !Shown("options"); })) << c.second;
    }
    m_pApp->OpenWindow("options", 1);
    Steps(20);
    auto* mouse = Ctrl<orv::cSliderCtrl>("options", "slMouseSpeed");
    mouse->SetValue(0.8f);
    Send("options", cGUI::e_sldChange, 0, mouse->GetID());
    EXPECT_FLOAT_EQ(m_pApp->m_Settings.fMouseSpeed, 0.8f);
    // Without a sound manager there is no volume to compare, so this part is skipped.
    if (orv::g_pSoundManager)
    {
        auto* sound = Ctrl<orv::cSliderCtrl>("options", "slSound");
        sound->SetValue(0.25f);
        Send("options", cGUI::e_sldChange, 0, sound->GetID());
        EXPECT_FLOAT_EQ(orv::g_pSoundManager->GetVolume(orv::cSoundManager::e_Sound), 0.25f);
    }
}

TEST(OfferedDisplayModesTest, TheDisplaysSizesAndTheUsualOnesThatFitTheDesktopAscendingOnce)
{
    // The two display globals are shared by the whole test program. They are put back at the end,
    // which is reached after a failed comparison too, because the checks here are not fatal.
    const auto savedModes = orv::g_DisplayModes;
    const auto savedDesktop = orv::g_DesktopMode;
    // Asks for the modes anew at each call, so it reflects what the globals hold at that moment.
    auto texts = [] {
        string all;
        for (const cOfferedMode& m : OfferedDisplayModes())
            all += (all.empty() ? "" : " ") + m.text;
        return all;
    };
    // A 1024 x 768 desktop whose display also switches to 1920 x 1080 and lists 1024 x 768 twice.
    orv::g_DisplayModes = {{640, 480, 32, 60}, {1024, 768, 32, 60}, {1024, 768, 32, 75}, {1920, 1080, 32, 60}};
    orv::g_DesktopMode.width = 1024;
    orv::g_DesktopMode.height = 768;
    // 800x600 is added because it fits the desktop; 1152x720 and wider usual sizes do not fit
    // 1024. 1920x1080 stays although it is larger, since the display itself lists it, and the two
    // 1024x768 entries become one.
    EXPECT_EQ(texts(), "640x480 800x600 1024x768 1920x1080");
    const std::vector<cOfferedMode> modes = OfferedDisplayModes();
    EXPECT_EQ(modes[3].width, 1920);
    EXPECT_EQ(modes[3].height, 1080);
    // A display that was not enumerated: the usual sizes.
    orv::g_DisplayModes.clear();
    orv::g_DesktopMode.width = orv::g_DesktopMode.height = 0;
    // A desktop size of 0 sets no limit, so the usual sizes are offered in full, ordered by width
    // and then by height.
    EXPECT_EQ(texts(), "800x600 1024x768 1152x720 1280x720 1280x1024");
    orv::g_DisplayModes = savedModes;
    orv::g_DesktopMode = savedDesktop;
}

class HelpTest : public GameScreensTest
{
protected:
    // Joins the names of the pages on screen, so two pages shown at once give a text that no
    // expectation matches.
    string ShownPage()
    {
        string shown;
        for (const string& page : Help()->GetPages())
            if (Shown(page)) shown += (shown.empty() ? "" : " ") + page;
        return shown;
    }
    cHelpWF* Help() { return dynamic_cast<cHelpWF*>(Window("help")->GetFunction()); }
    // One second of GUI time, so that a page or window on its way in or out has finished before
    // the check.
    void Settle() { Steps(30); }
};

TEST_F(HelpTest, PagesAreTheFilesThatExistLeafedThroughWithinTheEnds)
{
    // Page 2 is left out on purpose: leafing must go from 01 to 03 and back without stopping at
    // the gap.
    Start({0, 1, 3});
    EXPECT_EQ(Help()->GetPages(), (std::vector<string>{"game_help00", "game_help01", "game_help03"}));
    m_pApp->OpenWindow("help", 1);
    Settle();
    EXPECT_EQ(ShownPage(), "game_help00");
    // Key 205 leafs forward like btNext, key 203 further down leafs back.
    Send("help", cGUI::e_wndKeyDown, 205, 0);
    Settle();
    EXPECT_EQ(ShownPage(), "game_help01");
    Click("help", "btNext");
    Settle();
    EXPECT_EQ(ShownPage(), "game_help03");
    Click("help", "btNext");
    Settle();
    EXPECT_EQ(ShownPage(), "game_help03") << "the last page stays";
    Send("help", cGUI::e_wndKeyDown, 203, 0);
    Settle();
    EXPECT_EQ(ShownPage(), "game_help01");
    // The page survives leaving and coming back.
    Click("help", "btBack");
    Settle();
    EXPECT_TRUE(Shown("main"));
    // The pages are windows of their own, so leaving help has to hide the current one as well.
    EXPECT_EQ(ShownPage(), "");
    m_pApp->OpenWindow("help", 1);
    Settle();
    EXPECT_EQ(ShownPage(), "game_help01");
}

// With an empty page list there is no current page, so neither direction may reach for one; the
// window just stays.
TEST_F(HelpTest, WithoutPagesTheButtonsDoNothing)
{
    Start({});
    EXPECT_TRUE(Help()->GetPages().empty());
    m_pApp->OpenWindow("help", 1);
    Settle();
    Click("help", "btNext");
    Click("help", "btPrev");
    Click("help", "btPrev");
    Settle();
    EXPECT_TRUE(Shown("help"));
}

class HighscoresTest : public GameScreensTest
{
protected:
    // The node is created here and handed to the application; the test does not delete it.
    void AddEntry(const string& name, int score)
    {
        auto* node = new cHighscoreNode;
        node->strName = name;
        node->nScore = score;
        node->strTheme = "sea";
        m_pApp->AddHighscore(node);
    }
    orv::cListSysCtrl* List() { return Ctrl<orv::cListSysCtrl>("highscores", "lstName"); }
    // The first cell of a table row: the name of a local entry, the theme of an online one.
    string FirstCell(unsigned row)
    {
        // A row of another class or without cells gives an empty text, so a wrong list fails in
        // the comparison instead of crashing.
        auto* item = dynamic_cast<cTableItemCtrl*>(List()->GetItem(row));
        return item && !item->GetCells().empty() ? item->GetCells()[0] : string();
    }
    orv::cLabelCtrl* Message() { return Ctrl<orv::cLabelCtrl>("highscores", "lbMessage"); }
    bool MessageShown() { return Message()->GetState(orv::cCtrl::e_Visibility) != 0; }
    // Sets the box and then sends the change message as a user's click would, since the screen
    // acts on the message.
    void ChooseOnline()
    {
        auto* online = Ctrl<orv::cCheckBoxSysCtrl>("highscores", "chOnline");
        online->SetCheck(true);
        Send("highscores", cGUI::e_cbChange, 1, online->GetID());
    }
    static cHttpTestServer::Reply Answer(const string& body)
    {
        // The body is captured by value, because the server calls this after Answer has returned.
        return [body](int fd, const string&) {
            orv_test::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
            return cHttpTestServer::e_Close;
        };
    }
};

TEST_F(HighscoresTest, WithoutALinkOnlyTheLocalTableShowsWithTheLastEntryMarked)
{
    Start();
    AddEntry("ann", 300);
    AddEntry("bob", 900);
    AddEntry("cid", 500);
    // Cleared before the window opens; without a link the two boxes that switch between the views
    // have no use and must be hidden.
    m_pApp->m_Settings.strLinkHiscores.clear();
    m_pApp->OpenWindow("highscores", 1);
    Steps(2);
    for (const char* box : {"chPersonal", "chOnline"})
        EXPECT_FALSE(Ctrl<orv::cCheckBoxSysCtrl>("highscores", box)->GetState(orv::cCtrl::e_Visibility)) << box;
    ASSERT_EQ(List()->GetItemCount(), 3u);
    EXPECT_EQ(FirstCell(0), "bob");
    // Sorted by score the rows are bob 900, cid 500, ann 300, so the entry added last is row 1.
    EXPECT_TRUE(List()->IsSelectedItem(1)) << "cid came last, second best";
    EXPECT_FALSE(MessageShown());
    EXPECT_TRUE(List()->GetState(orv::cCtrl::e_Disabled));
}

TEST_F(HighscoresTest, EachCellOfAnEntryHasItsColumnAndTheLongestNameFitsInIts)
{
    Start();
    // As long as the name field lets a name be.
    AddEntry("Christabella", 1234567);
    m_pApp->OpenWindow("highscores", 1);
    Steps(2);
    auto* table = dynamic_cast<cTableCtrl*>(List());
    ASSERT_NE(table, nullptr);
    auto* row = dynamic_cast<cTableItemCtrl*>(List()->GetItem(0));
    ASSERT_NE(row, nullptr);
    const std::vector<float>& cols = table->GetCols();
    const std::vector<string>& cells = row->GetCells();
    ASSERT_EQ(cols.size(), cells.size()) << "name, score and difficulty";
    for (size_t i = 0; i < cols.size(); ++i)
    {
        // A column ends where the next begins. The last has none, so the right edge of the row is
        // used, less the start of the text area, to put it on the scale of the column positions.
        const float end =
            i + 1 < cols.size() ? cols[i + 1] : row->GetRect().x + row->GetRect().w - row->GetTextRect().x;
        const float width = orv::MeasureText(row->GetFont(), cells[i], row->GetCharWidth(), row->GetCharHeight(),
                                             row->GetCharSpacing()).x;
        // Strictly less, so a text that just touches the next column fails as well.
        EXPECT_LT(cols[i] + width, end) << cells[i];
    }
}

TEST_F(HighscoresTest, TheOnlineViewRunsTheExchangeAndFallsBackToTheFailureText)
{
    string body = "sea\nP1\n900\n1\nsea\nP2\n800\n0\n";
    // The answer has to be encoded with the chain the application is given below, or it could not
    // read the two rows.
    ASSERT_TRUE(orv::cCoder(DefaultCoderChain()).Encode(body));
    cHttpTestServer server(Answer(body));
    Start();
    m_pApp->m_Settings.strLinkHiscores = server.Url();
    m_pApp->m_Settings.strCoderChain = DefaultCoderChain();

    // Nothing to send: the exchange cannot start, which says so instead of waiting for ever.
    m_pApp->OpenWindow("highscores", 1);
    Steps(2);
    EXPECT_TRUE(Ctrl<orv::cCheckBoxSysCtrl>("highscores", "chOnline")->GetState(orv::cCtrl::e_Visibility));
    ChooseOnline();
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(Message()->GetText(), orv::g_Locale.TransferFailed);

    AddEntry("ann", 300);
    ChooseOnline();
    // Checked without a step in between, so the waiting text has to appear as soon as the exchange
    // starts.
    EXPECT_EQ(Message()->GetText(), orv::g_Locale.TransferWait);
    // The transfer's worker needs real time: each GUI step waits a little for it.
    EXPECT_TRUE(StepUntil([&] {
        // 60 seconds of GUI time are 1800 steps, so the worker gets at least 18 seconds of real
        // time before the test gives up.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !MessageShown();
    }, 60.0f)) << Message()->GetText() << m_Log.All();
    ASSERT_EQ(List()->GetItemCount(), 2u);
    EXPECT_EQ(FirstCell(0), "P1");
    EXPECT_NE(server.Request().find("Data="), string::npos);

    // Reopened, the screen shows the view last chosen; leaving abandons a running exchange.
    Click("highscores", "btBack");
    Steps(20);
    m_pApp->OpenWindow("highscores", 1);
    Steps(1);
    EXPECT_TRUE(Ctrl<orv::cCheckBoxSysCtrl>("highscores", "chOnline")->IsChecked());
    // No box was touched after reopening, so showing the online view has to start the exchange on
    // its own. A single step keeps it from finishing first.
    EXPECT_TRUE(m_pApp->IsTransferStarted());
    Click("highscores", "btBack");
    Steps(1);
    EXPECT_FALSE(m_pApp->IsTransferStarted());

    // Back to the local view.
    m_pApp->OpenWindow("highscores", 1);
    Steps(20);
    auto* personal = Ctrl<orv::cCheckBoxSysCtrl>("highscores", "chPersonal");
    personal->SetCheck(true);
    Send("highscores", cGUI::e_cbChange, 1, personal->GetID());
    EXPECT_FALSE(Ctrl<orv::cCheckBoxSysCtrl>("highscores", "chOnline")->IsChecked());
    // The local table holds just ann; the two rows of the online answer have to be gone.
    EXPECT_EQ(List()->GetItemCount(), 1u);
    EXPECT_FALSE(MessageShown());
}

} // namespace

namespace
{

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty text.
string ReadAll(const string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const string& path, const string& text)
{
    // The temporary stream is closed at the end of the statement, so the new text is in the file
    // before the screens are built from it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The quit request the main menu posts, taken from the queue.
bool QuitPosted()
{
    wnd::cMessage msg;
    // Takes messages out of the queue as it looks, so a call whose result is ignored also serves
    // to empty it before the action under test.
    while (wnd::PeekMessage(&msg, true))
        if (msg.message == wnd::WM_QUIT) return true;
    return false;
}

struct cDamage
{
    const char* what;
    // A plain function pointer, so the table can be filled with lambdas as long as they capture
    // nothing.
    string (*spoil)(const string& text);
};

// The tests address this table by index and their names contain that index, so reordering it
// renames them.
const cDamage c_Damages[] = {
    {"cut in half", [](const string& t) { return t.substr(0, t.size() / 2); }},
    {"a syntax error", [](const string& t) { return "local = =\n" + t; }},
    {"no FillWindow",
     [](const string& t)
     {
         string s = t;
         const size_t at = s.find("function FillWindow");
         // 19 is the length of "function FillWindow". The function stays valid Lua under another
         // name, so the file loads but offers nothing to call. Without the check for npos, replace
         // would throw.
         if (at != string::npos) s.replace(at, 19, "function FillWindowX");
         return s;
     }},
    {"FillWindow failing at its end",
     [](const string& t)
     {
         string s = t;
         // The last "end" of the text; the error goes right before it, so the controls made
         // earlier exist when the function fails.
         const size_t at = s.rfind("end");
         if (at != string::npos) s.insert(at, "error('damaged')\n");
         return s;
     }},
};

} // namespace

// A GUI file of a screen (or of the message box) spoiled one way.
class DamagedGUIFileTest : public GameScreensTest,
                           public testing::WithParamInterface<std::tuple<const char*, size_t>>
{
protected:
    void StartDamaged()
    {
        const string file = "game_" + string(std::get<0>(GetParam())) + ".lua";
        const cDamage& damage = c_Damages[std::get<1>(GetParam())];
        // Refers to the locals above, which is enough because Start runs it before this method
        // returns, between copying the files and building the screens.
        m_Damage = [&](const string& folder) { WriteAll(folder + file, damage.spoil(ReadAll(folder + file))); };
        Start();
        // The file layer writes bundled names in lower case.
        string log = m_StartLog, name = file;
        orv::ToLower(log);
        orv::ToLower(name);
        // Looks into m_StartLog because Start has already cleared the running log. Both texts were
        // put in lower case, so the spelling of the file name does not matter.
        EXPECT_NE(log.find(name), string::npos) << "the failure is logged";
    }
};

// Separate classes, because a parameter set runs with each test of its class: the message box must
// not go through the screen test or the screens through the box test.
class DamagedScreenFileTest : public DamagedGUIFileTest
{
};
class DamagedMessageBoxFileTest : public DamagedGUIFileTest
{
};

TEST_P(DamagedScreenFileTest, TheScreenStillShowsAndEscapeLeavesIt)
{
    const string screen = std::get<0>(GetParam());
    StartDamaged();
    m_pApp->OpenWindow(screen, 1);
    Steps(20);
    ASSERT_TRUE(Shown(screen));
    orv::cWindow* w = Window(screen);
    unsigned visible = 0;
    // Starts at 1 because control 0 is the unnamed one that each window has from the beginning.
    for (unsigned i = 1; i < w->GetControlCount(); ++i)
        if (w->GetControl(i)->GetState(orv::cCtrl::e_Visibility)) ++visible;
    EXPECT_GE(visible, 3u) << "a panel, a title and a button at least";
    // Empties the queue, so that a quit request found below can come from this Escape alone.
    QuitPosted();
    Send(screen, cGUI::e_wndKeyDown, 1, 0);
    if (screen == "main")
    {
        EXPECT_TRUE(QuitPosted()) << "Escape ends the game from the main menu";
        // The main menu has no screen to go back to, so the wait for another window does not apply
        // to it.
        return;
    }
    EXPECT_TRUE(StepUntil(
        [&]
        {
            // The damaged screen must be gone first; another window showing behind it is not
            // enough.
            if (Shown(screen)) return false;
            for (const char* other : {"main", "profile_select"})
                if (Shown(other)) return true;
            return false;
        }))
        << "another screen takes over";
}

TEST_F(GameScreensTest, ADamagedScreenLeftDuringALevelGoesBackToTheEscapeMenu)
{
    // Replaces the whole file with a syntax error, so no control or function of the original is
    // left.
    m_Damage = [](const string& folder) { WriteAll(folder + "game_options.lua", "local = =\n"); };
    Start();
    ASSERT_NE(m_pApp->m_pImpact, nullptr);
    // The menu's background level stands in for a running one, so that the application takes the
    // player to be in a game.
    m_pApp->m_pLevel = m_pApp->m_pImpact;
    m_pGame->SetFocusWidget(m_pApp->m_pImpact->GetName());
    m_pApp->OpenWindow("options", 2);
    Steps(20);
    ASSERT_TRUE(Shown("options"));
    Send("options", cGUI::e_wndKeyDown, 1, 0);
    EXPECT_TRUE(StepUntil([&] { return Shown("escape") && !Shown("options"); }));
    EXPECT_FALSE(Shown("main"));
    // Undone before TearDown deletes the application, which would otherwise hold the same level
    // under two pointers.
    m_pApp->m_pLevel = nullptr;
}

TEST_P(DamagedMessageBoxFileTest, TheBoxStillShowsItsTextAndOk)
{
    StartDamaged();
    m_pApp->OpenWindow("main", 1);
    Steps(20);
    m_pApp->ShowMessage("first line\nsecond line", "Heading", 0x400, "note");
    Steps(20);
    ASSERT_TRUE(Shown("messagebox"));
    EXPECT_TRUE(Window("messagebox")->IsModal());
    EXPECT_EQ(Text("messagebox", "title"), "Heading");
    // The line break splits the message into one label per line, counted from 0.
    EXPECT_EQ(Text("messagebox", "line0"), "first line");
    EXPECT_EQ(Text("messagebox", "line1"), "second line");
    orv::cCtrl* ok = Window("messagebox")->FindControlByName("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->GetState(orv::cCtrl::e_Visibility));
    // The cancel button exists in this box as well; it is hidden, not missing.
    EXPECT_FALSE(Window("messagebox")->FindControlByName("cancel")->GetState(orv::cCtrl::e_Visibility));
    QuitPosted();
    Send("messagebox", cGUI::e_wndKeyDown, 1, 0);
    EXPECT_TRUE(StepUntil([&] { return !Shown("messagebox"); }));
    EXPECT_TRUE(Shown("main"));
    // Escape in the main menu posts a quit request, so a key passed through the modal box would
    // show up here.
    EXPECT_FALSE(QuitPosted()) << "Escape closed the box and nothing else";
}

namespace
{
// Test names may hold just letters, digits and underscores, so the index is used and not the
// description with its spaces: the help screen with a syntax error is help_damage1.
string DamageName(const testing::TestParamInfo<std::tuple<const char*, size_t>>& info)
{
    return std::get<0>(info.param) + std::string("_damage") + std::to_string(std::get<1>(info.param));
}
} // namespace

// Nine screens with four kinds of damage give 36 tests. A new entry in c_Damages is picked up here
// and below by std::size.
INSTANTIATE_TEST_SUITE_P(MenuScreens, DamagedScreenFileTest,
                         testing::Combine(testing::Values("main", "start1", "startN", "options", "highscores", "help",
                                                          "profile_select", "profile_add", "profile_rename"),
                                          testing::Range<size_t>(0, std::size(c_Damages))),
                         DamageName);
INSTANTIATE_TEST_SUITE_P(MessageBox, DamagedMessageBoxFileTest,
                         testing::Combine(testing::Values("messagebox"), testing::Range<size_t>(0, std::size(c_Damages))),
                         DamageName);
