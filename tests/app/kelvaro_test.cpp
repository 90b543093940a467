// The game application on a game object without a window: themes, the level flow with a recording
// level, upgrades, players, the settings script's calls and the Lua interface.
#include <cmath>
#include <lua.hpp>
#include <sys/stat.h>

#include "app/controls/bonus_list_ctrl.h"
#include "app/controls/robots2life_ctrl.h"
#include "app/kelvaro_lua.h"
#include "app/kelvaro_test_util.h"
#include "app/saves/settings_file.h"
#include "core/file_system.h"
#include "core/native_path.h"
#include "core/script.h"
#include "gui/cursor.h"
#include "gui/window.h"
#include "level/menu_widget.h"
#include "level/theme_feed.h"

namespace
{

using orv::string;
using orv_test::KelvaroTest;
using orv_test::cRecordingBox;
using orv_test::cRecordingLevel;

// The three balance records hold the default construction's values until InitBalance writes the
// start-up columns into them.
TEST_F(KelvaroTest, BalanceRecordsHoldTheDefaultsUntilInitBalance)
{
    // A record built here, outside the application, shows what default construction gives without
    // any start-up code.
    const cBalance defaults;
    for (int d = 0; d < 3; ++d)
    {
        EXPECT_EQ(m_pGameApp->GetBalance(d).arrNextRPG, defaults.arrNextRPG) << d;
        EXPECT_EQ(m_pGameApp->GetBalance(d).fSpeedBall, defaults.fSpeedBall) << d;
    }
    m_pGameApp->InitBalance();
    for (int d = 0; d < 3; ++d)
    {
        cBalance start;
        // FillBalance fills a separate record with the start-up column of difficulty d, which
        // gives the expected values independently of what the application holds.
        ASSERT_TRUE(FillBalance(start, d));
        EXPECT_EQ(m_pGameApp->GetBalance(d).arrNextRPG, start.arrNextRPG) << d;
        EXPECT_EQ(m_pGameApp->GetBalance(d).fSpeedBall, start.fSpeedBall) << d;
        // If the start-up values equalled the defaults, the checks above would pass even when
        // InitBalance did nothing.
        EXPECT_NE(start.arrNextRPG, defaults.arrNextRPG) << d;
    }
}

TEST_F(KelvaroTest, ThemesAreSortedAddedAndChanged)
{
    // The file b is written before a, so the order found later comes from sorting and not from
    // creation. The other two must not count: c.txt has the wrong extension and d.lvs has no level
    // in it.
    WriteFile(At("work/data/theme/b.lvs"), "level{\nname=b0\n}\n");
    WriteFile(At("work/data/theme/a.lvs"), "level{\nname=a0\n}\nlevel{\nname=a1\n}\n");
    WriteFile(At("work/data/theme/c.txt"), "level{\nname=c0\n}\n");
    WriteFile(At("work/data/theme/d.lvs"), "");
    m_pGameApp->LoadThemes();
    ASSERT_EQ(m_pGameApp->GetThemeCount(), 2u) << m_Log.All();
    EXPECT_EQ(m_pGameApp->GetThemeAt(0).name, "a");
    EXPECT_EQ(m_pGameApp->GetThemeAt(1).name, "b");
    EXPECT_EQ(m_pGameApp->GetThemeAt(0).levels.size(), 2u);
    EXPECT_NE(m_Log.All().find("Theme 'a' successfuly added. Levels count: 2"), string::npos);
    EXPECT_NE(m_Log.All().find("Can't read theme 'd'! Wrong file format."), string::npos);

    // Loading a name that is already held replaces its record. The theme goes from two levels to
    // one and the count of themes stays at 2.
    WriteFile(At("work/data/theme/a.lvs"), "level{\nname=new\n}\n");
    EXPECT_EQ(m_pGameApp->LoadTheme("a"), 0);
    EXPECT_EQ(m_pGameApp->GetThemeCount(), 2u) << "held once";
    EXPECT_EQ(m_pGameApp->GetTheme("a").levels.size(), 1u);
    EXPECT_EQ(m_pGameApp->GetLevel("a", 0).name, "new");
    EXPECT_NE(m_Log.All().find("Theme 'a' successfuly changed. Levels count: 1"), string::npos);

    // Index 2 is one past the end. Lookups that fail by index or by name give a record called
    // "unnamed" with no levels, so callers can read the result without testing it first.
    const cTheme& past = m_pGameApp->GetThemeAt(2);
    EXPECT_EQ(past.name, "unnamed");
    EXPECT_TRUE(past.levels.empty());
    EXPECT_EQ(&past, &m_pGameApp->GetThemeAt(99)) << "one default record";
    EXPECT_EQ(m_pGameApp->GetTheme("zzz").name, "unnamed");
    EXPECT_NE(m_Log.All().find("GetTheme: zzz not found"), string::npos);
    // Index 1 was valid before the reload. It now lies past the single level and gets the default
    // level.
    EXPECT_EQ(m_pGameApp->GetLevel("a", 1).name, "unnamed");
}

TEST_F(KelvaroTest, MenuPreviewsALevelWithoutBatTipOrMusicUntilARealStart)
{
    // The recording levels write each call they get into a list of strings, so a test can compare
    // both the calls and their order.
    MakeLevels();
    AddScreens();
    AddPlayer("ann");
    AddTheme("t", 2);
    m_pGameApp->m_Backgrounds = {"back01", "back02"};
    cMenuWidget* menu = new cMenuWidget; // the application object deletes widgets
    m_pGameApp->m_pMenu = menu;

    menu->ShowLevel("t", 1);
    EXPECT_TRUE(m_pGameApp->IsLevelPreview());
    EXPECT_EQ(m_pGameApp->GetCurrentLevel(), m_pImpact);
    // Compared with a real start, the bottom, tip, bat and music calls are missing, and the last
    // call is SetState 1 instead of SetState 0. Level index 1 takes the second background, back02.
    const std::vector<string> expected = {"Clear",
                                          "SetScene scene",
                                          "SetBackground back02",
                                          "AddWall 0,0 1,1",
                                          "AddBrick 1,2,0,brick,skin,0,0,1,0",
                                          "AddGroup 3 1 0 0 0 1 /1",
                                          "PlaceBosses",
                                          "SetState 1"};
    EXPECT_EQ(m_pImpact->calls, expected);

    // A level the theme does not have ends the preview instead of reading past the levels.
    menu->ShowLevel("t", 2);
    EXPECT_FALSE(m_pGameApp->IsLevelPreview());
    EXPECT_EQ(m_pGameApp->GetCurrentLevel(), nullptr);

    // Started for real, the previewed level runs its clock and scores again.
    menu->ShowLevel("t", 0);
    // The same level object goes from preview to play, so StartLevel has to clear the preview mark
    // that ShowLevel set.
    ASSERT_EQ(m_pGameApp->StartLevel("t", 0), 0);
    EXPECT_FALSE(m_pGameApp->IsLevelPreview());
    EXPECT_EQ(m_pGameApp->GetCurrentLevel(), m_pImpact);
    // An empty theme name means that the chooser shows nothing. That ends a preview but must not
    // stop a level that was really started.
    menu->ShowLevel("", 0);
    EXPECT_EQ(m_pGameApp->GetCurrentLevel(), m_pImpact) << "hiding the chooser leaves the running level";
}

TEST_F(KelvaroTest, StartLevelFeedsTheLevelInOrderAndChecksTheIndexFirst)
{
    MakeLevels();
    AddScreens();
    cPlayer* player = AddPlayer("ann");
    // The player's own bat differs from the one in the level's progress record, which is empty.
    // The expected "AddBat " with nothing after it shows which of the two is fed.
    player->strBat = "bat2";
    AddTheme("t", 2);
    m_pGameApp->m_Backgrounds = {"back01", "back02"};

    // Unknown level or theme: nothing started and no progress record made.
    EXPECT_EQ(m_pGameApp->StartLevel("t", 2), 1);
    // Both calls return 1. The checks after them make sure that the index and the name are tested
    // before the progress record is made and before the level is cleared.
    EXPECT_EQ(m_pGameApp->StartLevel("../../x", 0), 1);
    EXPECT_TRUE(player->arrThemes.empty());
    EXPECT_TRUE(m_pImpact->calls.empty());

    player->nScore = 0;
    ASSERT_EQ(m_pGameApp->StartLevel("t", 1), 0);
    // The order matters here: the scene is cleared and set up first, then filled with walls, bat,
    // bricks and groups, and the state that starts play comes last, when everything is in place.
    const std::vector<string> expected = {"Clear",
                                          "SetBottom -20",
                                          "SetScene scene",
                                          "SetBackground back02",
                                          "SetTip tip",
                                          "AddWall 0,0 1,1",
                                          "AddBat ",
                                          "AddBrick 1,2,0,brick,skin,0,0,1,0",
                                          "AddGroup 3 1 0 0 0 1 /1",
                                          "PlaceBosses",
                                          "SetMusic music003",
                                          "SetState 0"};
    EXPECT_EQ(m_pImpact->calls, expected) << "the progress record's bat (none) is fed";
    EXPECT_EQ(Focus(), "impact");
    EXPECT_EQ(m_pGameApp->GetCurrentLevel(), m_pImpact);
    EXPECT_EQ(player->strTheme, "t");
    EXPECT_EQ(player->nLevel, 1);

    // A restart shows no tip; a boss level plays its own music.
    m_pImpact->calls.clear();
    m_pImpact->boss = true;
    ASSERT_EQ(m_pGameApp->StartLevel("t", 1), 0);
    EXPECT_EQ(std::count(m_pImpact->calls.begin(), m_pImpact->calls.end(), "SetTip tip"), 0);
    EXPECT_NE(std::find(m_pImpact->calls.begin(), m_pImpact->calls.end(), "SetMusic music001"),
              m_pImpact->calls.end());

    // The third argument makes this a theme for the scroller, so its calls are found in the other
    // recording level.
    AddTheme("s", 1, true);
    ASSERT_EQ(m_pGameApp->StartLevel("s", 0), 0);
    // Comparing the last three calls leaves the setup before them open. The scroller gets its
    // bonus after the music and before the state that starts play.
    const std::vector<string> tail(m_pScroller->calls.end() - 3, m_pScroller->calls.end());
    EXPECT_EQ(tail, (std::vector<string>{"SetMusic music004", "OnBonus 5", "SetState 0"}));
    EXPECT_EQ(Focus(), "scroller");
}

TEST_F(KelvaroTest, LevelMusicByKindAndIndex)
{
    // The arguments are scroller, boss and level index. Indexes 0 and 2 give music002 and index 1
    // gives music003, while a boss or a scroller level ignores the index.
    EXPECT_EQ(ChooseLevelMusic(false, false, 0), "music002");
    EXPECT_EQ(ChooseLevelMusic(false, false, 1), "music003");
    EXPECT_EQ(ChooseLevelMusic(false, false, 2), "music002");
    EXPECT_EQ(ChooseLevelMusic(false, true, 1), "music001");
    // With both flags set the scroller's music wins over the boss music.
    EXPECT_EQ(ChooseLevelMusic(true, true, 3), "music004");
}

TEST_F(KelvaroTest, TheHookTakesOnlyPlainThemeNames)
{
    struct Case
    {
        const char* name;
        bool ok;
    };
    // Lower case letters, digits, underscore and hyphen pass. An empty name, blanks, capitals,
    // dots and both kinds of slash are refused, so a name cannot lead out of the theme folder.
    const Case cases[] = {{"grass_land-2", true}, {"", false},    {"../etc", false}, {"a b", false},
                          {"Upper", false},       {"a/b", false}, {"x\\y", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsHookThemeName(c.name), c.ok) << c.name;
    // The longest accepted name has 64 characters.
    EXPECT_TRUE(IsHookThemeName(string(64, 'a')));
    EXPECT_FALSE(IsHookThemeName(string(65, 'a')));
    AddPlayer("ann");
    // A refused name returns 1 and leaves both the cheat setting and the player's progress as they
    // were.
    EXPECT_EQ(m_pGameApp->StartLevelFromHook("../../profile/ann/player", 0), 1);
    EXPECT_EQ(m_pGameApp->m_Settings.iCheatMode, 0);
    EXPECT_TRUE(m_pGameApp->m_pPlayer->arrThemes.empty());
}

TEST_F(KelvaroTest, TheChainAfterALevel)
{
    MakeLevels();
    AddScreens();
    cPlayer* player = AddPlayer("ann");
    AddTheme("t", 2);
    ASSERT_EQ(m_pGameApp->StartLevel("t", 0), 0);

    // Completed: statistics with parameter 2, the focus on the menu, the level stopped.
    m_pImpact->result = e_resComplete;
    m_pGameApp->EndLevel(m_pImpact);
    EXPECT_EQ(Focus(), "menu");
    EXPECT_TRUE(Shown("statistics"));
    EXPECT_EQ(m_pGameApp->GetWindowParam(), 2);
    EXPECT_EQ(m_pImpact->GetState(), e_lvlNone);
    EXPECT_EQ(m_pGameApp->GetCurrentLevel(), nullptr);

    // Points left: the upgrade screen first, the level stays.
    player->nScore = 25000;
    m_pGameApp->OnWindowClosed("statistics");
    EXPECT_TRUE(Shown("rpg"));
    EXPECT_EQ(Focus(), "menu");
    // Closing it starts the next level with the player's state stored as its start.
    m_pGameApp->OnWindowClosed("rpg");
    EXPECT_EQ(Focus(), "impact");
    EXPECT_EQ(m_pGameApp->m_LevelIndex, 1);
    // The score at the start of level 1 is stored in that level's progress record, so it shows
    // 25000, the score carried over from level 0.
    EXPECT_EQ(player->GetLevelProgress("t", 1).nScore, 25000);

    // The last level done: the congratulation box; its closing enters the score and opens the table.
    m_pImpact->result = e_resComplete;
    m_pGameApp->EndLevel(m_pImpact);
    // With all four upgrades at level 4 there is nothing left to buy. The same score no longer
    // opens the upgrade screen, and the chain goes to the congratulation box, since level 1 is the
    // last of two.
    player->arrRpg = {4, 4, 4, 4};
    m_pGameApp->OnWindowClosed("statistics");
    EXPECT_TRUE(Shown("messagebox"));
    // All boxes share the window "messagebox", so the name set on the box is what tells its
    // closing where to go next.
    EXPECT_EQ(m_pBox->GetName(), "congratulation");
    EXPECT_EQ(m_pBox->shownImage, "icon_kv2");
    m_pGameApp->OnWindowClosed("messagebox");
    EXPECT_TRUE(Shown("highscores"));
    EXPECT_EQ(m_pGameApp->GetHighscores().size(), 1u);

    // Game over with no score: no entry, "main".
    ASSERT_EQ(m_pGameApp->StartLevel("t", 0), 0);
    GUI().ShowWindow("impact"); // as a level's activation opens it
    player->nScore = 0;
    m_pImpact->result = e_resGameOver;
    m_pGameApp->EndLevel(m_pImpact);
    EXPECT_EQ(m_pBox->GetName(), "gameover");
    EXPECT_FALSE(Shown("impact")) << "the head-up display leaves with its level";
    m_pGameApp->OnWindowClosed("messagebox");
    EXPECT_TRUE(Shown("main"));
    // The table still has the one entry from the finished theme, because a score of zero is not
    // entered.
    EXPECT_EQ(m_pGameApp->GetHighscores().size(), 1u);
}

TEST_F(KelvaroTest, TheLevelsHudSinksReachTheControlsOfTheirWindow)
{
    // The window "scroller" gets a control with the right name but of the label class, for the
    // check further down that the class matters too.
    ASSERT_TRUE(
        orv::g_pScript->DoString("local w = cWindow(theGUI, nil) w:SetName('impact')\n"
                                 "cBonusListCtrl(w, 'lstBonuses') cRobots2LifeCtrl(w, 'effRobots2Life')\n"
                                 "local s = cWindow(theGUI, nil) s:SetName('scroller')\n"
                                 "cLabelCtrl(s, 'lstBonuses')\n"));
    // The level is given these interfaces and not the controls themselves. The test looks up the
    // controls separately to see whether calls through the interface arrive.
    cHudBonusList* list = m_pGameApp->GetBonusList("impact");
    cHudRobotsLife* effect = m_pGameApp->GetRobotsLifeEffect("impact");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(effect, nullptr);
    auto* control = GUI().FindControlAs<cBonusListCtrl>("impact", "lstBonuses");
    auto* flash = GUI().FindControlAs<cRobots2LifeCtrl>("impact", "effRobots2Life");
    ASSERT_NE(control, nullptr);
    const float timer = 5.0f;
    // The timer is passed by address, which is why it is a named variable.
    list->AddBonus("bonus_gun", &timer);
    EXPECT_EQ(control->GetItemCount(), 1u);
    list->DeleteAllItems();
    EXPECT_EQ(control->GetItemCount(), 0u);
    // A negative time means that the effect is not running. Restart brings it to zero or above.
    EXPECT_LT(flash->GetTime(), 0.0f);
    effect->Restart();
    EXPECT_GE(flash->GetTime(), 0.0f);
    // A control of another class, or none, gives no sink.
    EXPECT_EQ(m_pGameApp->GetBonusList("scroller"), nullptr);
    EXPECT_EQ(m_pGameApp->GetRobotsLifeEffect("scroller"), nullptr);
    EXPECT_EQ(m_pGameApp->GetBonusList("nowhere"), nullptr);

    // A level made now binds them; the application's end cuts them off before the widgets go.
    auto* level = new cRecordingLevel("impact", 1);
    m_pGameApp->m_pImpact = level;
    EXPECT_EQ(level->m_pBonusList, list);
    // The level outlives the application here, so the destructor must clear the pointers the level
    // holds into the widgets. Setting the fixture's pointer to null keeps it from being deleted a
    // second time.
    delete m_pGameApp;
    m_pGameApp = nullptr;
    EXPECT_EQ(level->m_pBonusList, nullptr);
    EXPECT_EQ(level->m_pRobotsLifeEffect, nullptr);
    EXPECT_EQ(GetGameServices(), nullptr);
}

TEST_F(KelvaroTest, OpeningAScreenHidesTheOthersButTheDebugOverlay)
{
    AddScreens();
    // The three windows are added with a plain window function, as showing and hiding is all that
    // is tested on them.
    for (const char* name : {"dump", "options", "profile_add"})
        m_pGameApp->AddWindow(name, orv::filename("none.lua"), new orv::cWindowFunction);
    for (const char* name : {"dump", "statistics", "rpg"})
        GUI().ShowWindow(name);
    // The second argument is kept as the window parameter. The statistics and upgrade windows are
    // hidden, while "dump" stays and the new window is shown.
    EXPECT_TRUE(m_pGameApp->OpenWindow("options", 7));
    EXPECT_EQ(m_pGameApp->GetWindowParam(), 7);
    EXPECT_TRUE(Shown("dump"));
    EXPECT_FALSE(Shown("statistics"));
    EXPECT_FALSE(Shown("rpg"));
    EXPECT_TRUE(Shown("options"));

    // The profile list replaces the add screen only.
    GUI().ShowWindow("profile_add");
    EXPECT_TRUE(m_pGameApp->OpenWindow("profile_select", 1));
    EXPECT_FALSE(Shown("profile_add"));
    EXPECT_TRUE(Shown("options"));
    EXPECT_TRUE(Shown("profile_select"));

    // An unknown name returns false, but the parameter is stored before that is known, so it
    // changes from 1 to 3.
    EXPECT_FALSE(m_pGameApp->OpenWindow("nothing", 3));
    EXPECT_EQ(m_pGameApp->GetWindowParam(), 3) << "stored all the same";
}

TEST_F(KelvaroTest, MessageBoxIconsAndButtons)
{
    AddScreens();
    struct Case
    {
        unsigned flags;
        const char* icon;
        bool cancel;
    };
    // The upper bits pick the icon and the lowest bit asks for the cancel button: 0x401 is the
    // info icon 0x400 together with 1. No flags at all means no icon.
    const Case cases[] = {{0x300, "icon_error", false},
                          {0x401, "icon_info", true},
                          {0x200, "icon_warning", false},
                          {0x800, "icon_kv2", false},
                          {0, "", false}};
    for (const Case& c : cases)
    {
        // One box serves all the cases, so each call must also take away what the last one set.
        // The warning after 0x401 has no cancel button, and the final case clears the image.
        m_pGameApp->ShowMessage("text", "head", c.flags, "box");
        EXPECT_EQ(m_pBox->shownImage, c.icon) << c.flags;
        EXPECT_EQ(m_pBox->shownCancel.empty(), !c.cancel) << c.flags;
        EXPECT_EQ(m_pBox->GetName(), "box");
    }
}

TEST_F(KelvaroTest, BothCursorsCycleThroughTheirSheetsTwoRowsOfFourSquareFrames)
{
    orv::cCursor* cursor = GUI().GetCursor();
    for (const char* name : {"pointer", "hand"})
    {
        m_pGameApp->SetCursor(name);
        EXPECT_EQ(cursor->m_nRows, 2) << name;
        EXPECT_EQ(cursor->m_nColumns, 4) << name;
        // A frame is a quarter of the sheet wide and half of it high. The first frame lies at v
        // 0.5, and the second row of the cycle is the one at v 0.
        EXPECT_EQ(cursor->GetUVRect(), rectf(0.0f, 0.5f, 0.25f, 0.5f)) << name;
        // At 30 frames a second this passes five frames. Frame 5 is column 1 of the second row, as
        // 5 = 4 + 1, which gives u 0.25 and v 0. The extra millisecond keeps rounding from landing
        // just short of it.
        cursor->Update(5.0f / 30.0f + 0.001f);
        EXPECT_EQ(cursor->GetUVRect(), rectf(0.25f, 0.0f, 0.25f, 0.5f)) << name;
        EXPECT_EQ(cursor->m_fWidth, 32.0f);
        EXPECT_EQ(cursor->m_nAlign, 9);
    }
}

TEST_F(KelvaroTest, AConfirmedDeleteBoxTellsTheProfileScreen)
{
    AddScreens();
    // The profile screen's window gets the delete message.
    struct cProfileSelect : orv::cWindowFunction
    {
        // The message 0x9001 carries the profile's number in wparam. Everything is still passed on
        // to the base class, so the window works as usual.
        int Call(orv::cWindow* w, unsigned msg, unsigned wparam, unsigned lparam) override
        {
            if (msg == 0x9001) deleted.push_back(static_cast<int>(wparam));
            return orv::cWindowFunction::Call(w, msg, wparam, lparam);
        }
        std::vector<int> deleted;
    };
    auto* profiles = new cProfileSelect;
    // AddScreens has already made a window called "profile_select", so this one is added under
    // another name and renamed afterwards.
    m_pGameApp->AddWindow("profile_select2", orv::filename("none.lua"), profiles);
    // Both windows bear the same name for a moment. The lookup in the next statement finds the
    // older one first and renames it, which leaves the name to this window, so the order of the
    // two statements matters.
    GUI().GetWindow(GUI().FindWindow("profile_select2"))->SetName("profile_select");
    // The first window of that name is the one the screens built; this one now answers the name.
    GUI().GetWindow(GUI().FindWindow("profile_select"))->SetName("old_profile_select");
    struct Case
    {
        const char* name;
        int result;
        std::vector<int> sent;
    };
    // The number after "=" is what is sent, and a plain "delete" sends 0. Cancelling sends
    // nothing. The name "deleted=2" also sends nothing, so a name that merely starts with "delete"
    // is not enough.
    const Case cases[] = {{"delete=3", cMessageBoxWF::e_resCancel, {}},
                          {"delete=3", cMessageBoxWF::e_resOk, {3}},
                          {"delete", cMessageBoxWF::e_resOk, {0}},
                          {"deleted=2", cMessageBoxWF::e_resOk, {}}};
    for (const Case& c : cases)
    {
        // The recorder is shared by the cases, and without this a message from one case would
        // count for the next.
        profiles->deleted.clear();
        m_pBox->SetName(c.name);
        m_pBox->result = c.result;
        m_pGameApp->OnWindowClosed("messagebox");
        EXPECT_EQ(profiles->deleted, c.sent) << c.name << " " << c.result;
    }
}

TEST_F(KelvaroTest, UpgradePointsAndFactors)
{
    AddPlayer("ann");
    // This is a reference into the application, so changing the table below changes what
    // GetRpgPoints reads for the current difficulty.
    cBalance& balance = m_pGameApp->GetBalance(m_pGameApp->GetDifficulty());
    balance.arrNextRPG = {100, 200,  300,  400,  500,  600,  700,  800,
                          900, 1000, 1100, 1200, 1300, 1400, 1500, 1600};
    struct Case
    {
        int score;
        int points;
    };
    // The points are the number of thresholds the score has reached. A score of 99 reaches none,
    // 100 reaches the first and 300 the third; a negative score gives 0.
    for (const Case& c : {Case{99, 0}, Case{100, 1}, Case{300, 3}, Case{1600, 16}, Case{-5, 0}})
        EXPECT_EQ(m_pGameApp->GetRpgPoints(c.score), c.points) << c.score;
    m_pGameApp->m_pPlayer->nScore = 250;
    // A score of -1 stands for the player's own score. With 250 the thresholds 100 and 200 are
    // reached, which makes 2.
    EXPECT_EQ(m_pGameApp->GetRpgPoints(-1), 2);
    m_pGameApp->m_pPlayer->arrRpg = {4, 4, 4, 4};
    // Four upgrades at level 4 make 16 points, and this total is given even for a score of 0.
    EXPECT_EQ(m_pGameApp->GetRpgPoints(0), 16) << "every upgrade taken";
    // GetRpgScore goes the other way: point n has the threshold at index n - 1, so 16 gives 1600.
    // Zero and 17 lie outside the table and give 0.
    EXPECT_EQ(m_pGameApp->GetRpgScore(0), 0);
    EXPECT_EQ(m_pGameApp->GetRpgScore(1), 100);
    EXPECT_EQ(m_pGameApp->GetRpgScore(16), 1600);
    EXPECT_EQ(m_pGameApp->GetRpgScore(17), 0);
    balance.arrNextRPG.clear();
    // An empty table gives no points, even though the player still has every upgrade taken.
    EXPECT_EQ(m_pGameApp->GetRpgPoints(5000), 0);

    m_pGameApp->m_pPlayer->arrRpg = {0, 2, 4, 0};
    EXPECT_FLOAT_EQ(m_pGameApp->GetRpgFactor(0, 1.3f), 1.0f);
    // The factor grows evenly over four levels from 1 to the given maximum. Level 2 of 4 with 1.3
    // gives 1 + 0.3 * 2 / 4 = 1.15, and level 4 gives the full 1.3.
    EXPECT_FLOAT_EQ(m_pGameApp->GetRpgFactor(1, 1.3f), 1.15f);
    EXPECT_FLOAT_EQ(m_pGameApp->GetRpgFactor(2, 1.3f), 1.3f);
    // A maximum below 1 does not reduce anything, so the factor stays at 1 even at level 4.
    EXPECT_FLOAT_EQ(m_pGameApp->GetRpgFactor(2, 0.8f), 1.0f);
    m_pGameApp->SetRpgLevel(5, 1);
    m_pGameApp->SetRpgLevel(1, 4);
    m_pGameApp->SetRpgLevel(3, 3);
    // The first two calls are refused and leave the levels as they were. The third sets the last
    // entry to 3.
    EXPECT_EQ(m_pGameApp->m_pPlayer->arrRpg, (std::vector<int>{0, 2, 4, 3}));
    // Reading outside the four upgrades gives level 0 instead of touching memory past the list.
    EXPECT_EQ(m_pGameApp->GetRpgLevel(4), 0);
    EXPECT_EQ(m_pGameApp->GetRpgLevel(-1), 0);
}

TEST_F(KelvaroTest, PlayersByNameAndTheirEnumeration)
{
    AddPlayer("Ann");
    AddPlayer("bob");
    // Names are matched without regard to case, but GetName returns the spelling the player was
    // added with.
    EXPECT_EQ(m_pGameApp->FindPlayer("ANN"), m_pGameApp->GetPlayerAt(0));
    EXPECT_EQ(m_pGameApp->FindPlayer("carl"), nullptr);
    EXPECT_EQ(m_pGameApp->GetPlayerAt(2), nullptr);
    EXPECT_EQ(m_pGameApp->GetFirstPlayer()->GetName(), "Ann");
    EXPECT_EQ(m_pGameApp->GetNextPlayer()->GetName(), "bob");
    // The enumeration keeps its place in the application. Past the last player it keeps returning
    // null until GetFirstPlayer starts it again.
    EXPECT_EQ(m_pGameApp->GetNextPlayer(), nullptr);
    EXPECT_EQ(m_pGameApp->GetNextPlayer(), nullptr);
    EXPECT_EQ(m_pGameApp->GetFirstPlayer()->GetName(), "Ann");

    // Ann is the current player at this point and so is not deleted. After the change to bob, the
    // same request further down succeeds.
    m_pGameApp->DeletePlayer("ann");
    EXPECT_EQ(m_pGameApp->GetPlayerCount(), 2) << "the current player stays";
    m_pGameApp->DeletePlayer("nobody");
    EXPECT_NE(m_Log.All().find("Can't find payer 'nobody'."), string::npos);
    m_pGameApp->ChangePlayer("BOB");
    EXPECT_EQ(m_pGameApp->GetPlayerName(), "bob");
    // An unknown name leaves the current player as it is, so there is still a player after a
    // failed change.
    m_pGameApp->ChangePlayer("nobody");
    EXPECT_EQ(m_pGameApp->GetPlayerName(), "bob");
    m_pGameApp->DeletePlayer("Ann");
    EXPECT_EQ(m_pGameApp->GetPlayerCount(), 1);

    // The ids run from 0 to 999. Counting on from 999 starts again at 0, and so does counting on
    // from a value already beyond the range, such as 1500.
    for (unsigned from : {999u, 5u, 1500u})
    {
        m_pGameApp->SetPlayerCounter(from);
        m_pGameApp->IncPlayerCounter();
        EXPECT_EQ(m_pGameApp->GetPlayerCounter(), from == 5 ? 6u : 0u) << from;
    }
    EXPECT_EQ(m_pGameApp->GetMessageText(3), "");
    EXPECT_EQ(m_pGameApp->GetMessageText(-1), "");
}

TEST_F(KelvaroTest, TheRandomGeneratorIsTheSharedSequence)
{
    g_RandomSeed = 1;
    // Equal bounds leave one possible result, but the generator must still advance. If it did not,
    // later draws would differ depending on the bounds used earlier.
    EXPECT_FLOAT_EQ(m_pGameApp->RandomFloat(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(g_RandomSeed, 69070u) << "advanced all the same";
    // The application's member shows the same value as the global seed, so a draw made through
    // either continues one sequence.
    EXPECT_EQ(m_pGameApp->m_StartTime, 69070u);
}

// Lua's view of the application.
TEST_F(KelvaroTest, RegisteredMembersAndNamingTests)
{
    // GetRegisteredMembers fills the table it is given and returns whether the class is known. The
    // names are joined into one string so that their order is checked as well.
    ASSERT_TRUE(orv::g_pScript->DoString(
        "names = {} ok = GetRegisteredMembers('cSettings', names) joined = table.concat(names, ',')\n"
        "bad = GetRegisteredMembers('cNothing', {})\n"
        "balance = {} GetRegisteredMembers('cBalance', balance) count = #balance\n"
        "none = {} GetRegisteredMembers('cKelvaro', none) kelvaro = table.concat(none, ',')\n"));
    lua_State* L = orv::g_pScript->GetState();
    // Reads a global as text, with booleans as "true" or "false". The string is copied before the
    // pop, since the pointer from lua_tostring belongs to the value on Lua's stack.
    auto global = [L](const char* name)
    {
        lua_getglobal(L, name);
        string s = lua_isstring(L, -1) ? lua_tostring(L, -1) : (lua_toboolean(L, -1) ? "true" : "false");
        lua_pop(L, 1);
        return s;
    };
    EXPECT_EQ(global("ok"), "true");
    EXPECT_EQ(global("joined"), "fMouseSpeed,iCheatMode,iRenderInfo,strLinkHiscores");
    EXPECT_EQ(global("bad"), "false");
    EXPECT_NE(m_Log.All().find("registry->find_class(...) cNothing"), string::npos);
    EXPECT_EQ(global("count"), "65");
    EXPECT_EQ(global("kelvaro"), "m_Settings") << "methods are not listed";

    struct Case
    {
        const char* name;
        bool isInt, isFloat, isString, isArray;
    };
    // The type is told by the prefix: "i", "n" or "ui" for integers, "f" for floats, "str" for
    // strings and "arr" for arrays. Unfinished prefixes such as "u" and "st", and the empty name,
    // match none.
    const Case cases[] = {{"iCheatMode", true, false, false, false}, {"nLaser", true, false, false, false},
                          {"uiCount", true, false, false, false},    {"u", false, false, false, false},
                          {"fSpeedBall", false, true, false, false}, {"", false, false, false, false},
                          {"st", false, false, false, false},        {"strName", false, false, true, false},
                          {"arrNextRPG", false, false, false, true}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsIntName(c.name), c.isInt) << c.name;
        EXPECT_EQ(IsFloatName(c.name), c.isFloat) << c.name;
        EXPECT_EQ(IsStringName(c.name), c.isString) << c.name;
        EXPECT_EQ(IsArrayName(c.name), c.isArray) << c.name;
    }
}

TEST_F(KelvaroTest, ScriptsReachTheRecords)
{
    AddPlayer("ann");
    // Each assignment goes through Lua into the real records, so the checks below read the C++
    // side. Lua counts from 1, so index 2 of {5, 6} is 6.
    ASSERT_TRUE(orv::g_pScript->DoString("theGame.m_Settings.fMouseSpeed = 0.75\n"
                                         "theGame:GetBalance(2).nLaser = 9\n"
                                         "theGame:GetBalance(7).nCannons = 3\n"
                                         "theGame:GetBalance(0).arrNextRPG = {5, 6}\n"
                                         "rpg = theGame:GetBalance(0).arrNextRPG[2]\n"
                                         "theGame:SetPlayerCounter(-1)\n"
                                         "theGame:SetPlayerCounter(41)\n"
                                         "name = theGame:GetPlayerName()\n"));
    EXPECT_FLOAT_EQ(m_pGameApp->m_Settings.fMouseSpeed, 0.75f);
    EXPECT_EQ(m_pGameApp->GetBalance(2).nLaser, 9);
    EXPECT_EQ(m_pGameApp->GetBalance(2).nCannons, 3) << "a difficulty past hard reads hard";
    EXPECT_EQ(m_pGameApp->GetBalance(0).arrNextRPG, (std::vector<int>{5, 6}));
    // The refused -1 comes before 41 in the script. It must neither raise an error that ends the
    // script nor change the counter.
    EXPECT_EQ(m_pGameApp->GetPlayerCounter(), 41u) << "-1 is no counter";
    lua_State* L = orv::g_pScript->GetState();
    lua_getglobal(L, "rpg");
    EXPECT_EQ(lua_tointeger(L, -1), 6);
    lua_pop(L, 1);
}

TEST_F(KelvaroTest, TheLevelReadsTheBonusCaptionsOfTheGameTexts)
{
    ASSERT_EQ(GetGameServices(), m_pGameApp);
    // The captions are shared by the whole program, so the old text is saved here and put back at
    // the end.
    const orv::string saved = g_LocaleKV.BonusMeteor;
    g_LocaleKV.BonusMeteor = "METEORE";
    EXPECT_EQ(GetGameBonusTexts().BonusMeteor, "METEORE");
    // Bonus 32 is the meteor. Its caption comes from the changed text, so the level sees the
    // current texts and not a copy made at start-up.
    EXPECT_EQ(*GetGameBonusTexts().GetBonusCaption(32), "METEORE");
    g_LocaleKV.BonusMeteor = saved;
}

TEST_F(KelvaroTest, GetSettingLeavesTheStackAsItWas)
{
    lua_State* L = orv::g_pScript->GetState();
    // Every way out of GetSetting must leave Lua's stack at this height: no function, a good
    // result, an error and a result of the wrong type.
    const int top = lua_gettop(L);
    EXPECT_EQ(m_pGameApp->GetSetting("a"), "") << "no GetSettingsConst";
    // One function covers three outcomes by key: an error for "bad", a number for "n" and a string
    // for anything else.
    ASSERT_TRUE(orv::g_pScript->DoString("function GetSettingsConst(key)\n"
                                         "  if key == 'bad' then error('no') end\n"
                                         "  if key == 'n' then return 5 end\n"
                                         "  return 'v_' .. key\n"
                                         "end\n"));
    // With this many calls, even one value left behind per call would build up and show in the
    // height checked afterwards.
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(m_pGameApp->GetSetting("k"), "v_k");
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(m_pGameApp->GetSetting("bad"), "");
    // lua_isstring also accepts numbers, so the result has to be tested for its actual type to be
    // refused here.
    EXPECT_EQ(m_pGameApp->GetSetting("n"), "") << "a number is no string";
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(CallWriteSettings("x"), 0) << "no WriteSettings";
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(KelvaroTest, SettingsFileIsReplacedOnlyByASuccessfulWrite)
{
    const string conf = orv::GetPathVar(orv::e_AppPath) + "/conf";
    MakeDirs(conf);
    const string file = conf + "/settings.lua";
    WriteFile(file, "-- old\n");
    const orv::filename settings("{AppPath}/conf/settings.lua");
    struct Case
    {
        const char* script;
        bool written;
    };
    // In turn, the writer fails at once, reports success but leaves an empty file, fails after
    // writing some bytes, and succeeds. A return of 1 is therefore not enough: the file must also
    // have content.
    const Case cases[] = {
        {"function WriteSettings(path) error('broken') end", false},
        {"function WriteSettings(path) local f = io.open(path, 'w') f:close() return 1 end", false},
        {"function WriteSettings(path) local f = io.open(path, 'w') f:write('x') f:close() error('late') end",
         false},
        {"function WriteSettings(path) local f = io.open(path, 'w') f:write('-- new\\n') f:close() return 1 "
         "end",
         true},
    };
    for (const Case& c : cases)
    {
        // The old content is put back each time, so a case cannot pass on what the case before it
        // left.
        WriteFile(file, "-- old\n");
        ASSERT_TRUE(orv::g_pScript->DoString(c.script));
        EXPECT_EQ(WriteSettingsFile(settings), c.written) << c.script;
        // On success the check line is computed over the script's own text and added after it. On
        // failure the old file stays byte for byte.
        EXPECT_EQ(ReadFile(file), c.written ? "-- new\n" + SettingsCheckLine("-- new\n") : "-- old\n") << c.script;
        std::vector<string> names;
        ASSERT_TRUE(orv::ListFolder(conf, names));
        // The new text is written under another name before it replaces the old file. That name
        // must be gone after a failure too.
        EXPECT_EQ(names, std::vector<string>{"settings.lua"}) << "no temporary left";
    }
}

TEST_F(KelvaroTest, TheBundledSettingsWriterReportsWhatItCouldNotWrite)
{
    const string conf = orv::GetPathVar(orv::e_AppPath) + "/conf";
    MakeDirs(conf);
    // This loads the real settings script, so the WriteSettings tested here is the one the game
    // uses.
    ASSERT_TRUE(orv::g_pScript->LoadFile(orv::filename(ORV_TEST_BINARY_DIR "/data/conf/system.lua")));
    AddPlayer("Ann");
    // A full disk: the writer's bytes never arrive, and the old settings stay.
    EXPECT_EQ(CallWriteSettings("/dev/full"), 0);
    WriteFile(conf + "/settings.lua", "-- old\n");

    // Numbers the next start cannot read are left out; the field keeps its default then.
    for (const float bad : {std::nanf(""), INFINITY, -INFINITY})
    {
        m_pGameApp->m_Settings.fMouseSpeed = bad;
        ASSERT_TRUE(WriteSettingsFile(orv::filename("{AppPath}/conf/settings.lua")));
        const string text = ReadFile(conf + "/settings.lua");
        EXPECT_EQ(text.find("nan"), string::npos) << text;
        EXPECT_EQ(text.find("inf"), string::npos) << text;
        EXPECT_EQ(text.find("fMouseSpeed"), string::npos) << text;
        m_pGameApp->m_Settings = cSettings();
        // A value other than the default serves as a mark. If it is still 0.7 after loading, the
        // file did not set the field.
        m_pGameApp->m_Settings.fMouseSpeed = 0.7f;
        // Loading the file just defines its functions, and the call to LoadSettings then applies
        // the values.
        ASSERT_TRUE(orv::g_pScript->LoadFile(orv::filename("{AppPath}/conf/settings.lua"))) << text;
        ASSERT_TRUE(orv::g_pScript->DoString("LoadSettings()")) << text;
        EXPECT_FLOAT_EQ(m_pGameApp->m_Settings.fMouseSpeed, 0.7f);
    }
}

TEST_F(KelvaroTest, ACounterOutsideTheIdsIsRefused)
{
    // A known value is set first, so that a refused call can be told from one that sets something
    // else.
    m_pGameApp->SetPlayerCounter(17);
    // These are one past the last id, a negative number, a very large one and 0/0, which is NaN in
    // Lua and fails every comparison. Each is passed over without a script error.
    for (const char* bad : {"1000", "-1", "1e9", "0/0"})
    {
        ASSERT_TRUE(orv::g_pScript->DoString(string("theGame:SetPlayerCounter(") + bad + ")"));
        EXPECT_EQ(m_pGameApp->GetPlayerCounter(), 17u) << bad;
    }
    // The last id, 999, is still accepted.
    ASSERT_TRUE(orv::g_pScript->DoString("theGame:SetPlayerCounter(999)"));
    EXPECT_EQ(m_pGameApp->GetPlayerCounter(), 999u);
}

TEST_F(KelvaroTest, ADamagedSettingsFileIsKeptBesideBeforeItIsRewritten)
{
    const string conf = orv::GetPathVar(orv::e_AppPath) + "/conf";
    MakeDirs(conf);
    const string file = conf + "/settings.lua";
    ASSERT_TRUE(orv::g_pScript->DoString("function WriteSettings(path) local f = io.open(path, 'w') "
                                         "f:write('-- new\\n') f:close() return 1 end"));
    // The text breaks off in the middle of a function head, so Lua cannot load it.
    WriteFile(file, "function LoadSettings(\n");
    // The second argument says that the present file is damaged. Its content is then kept under
    // the name with ".damaged" added, so settings can still be recovered from it by hand.
    ASSERT_TRUE(WriteSettingsFile(orv::filename("{AppPath}/conf/settings.lua"), true));
    EXPECT_EQ(ReadFile(file), "-- new\n" + SettingsCheckLine("-- new\n"));
    EXPECT_EQ(ReadFile(file + ".damaged"), "function LoadSettings(\n");
}

TEST_F(KelvaroTest, TheBundledSettingsScriptQuotesNamesAndReadsBack)
{
    const string conf = orv::GetPathVar(orv::e_AppPath) + "/conf";
    MakeDirs(conf);
    ASSERT_TRUE(orv::g_pScript->LoadFile(orv::filename(ORV_TEST_BINARY_DIR "/data/conf/system.lua")));
    // The name holds a quote, a closing bracket, a call and a line break. Written without escapes
    // it would end the string early, and loading the file would run os.exit(3) and end the test
    // program.
    cPlayer* player = AddPlayer("x\") os.exit(3) --\n");
    m_pGameApp->m_Settings.strLinkHiscores = "http://h/\"q\"";
    // The cheat mode is switched on to show that the writer leaves it out, so it does not carry
    // over to the next start.
    m_pGameApp->m_Settings.iCheatMode = 1;
    m_pGameApp->SetPlayerCounter(17);
    ASSERT_TRUE(WriteSettingsFile(orv::filename("{AppPath}/conf/settings.lua")));
    const string text = ReadFile(conf + "/settings.lua");
    EXPECT_EQ(text.find("iCheatMode"), string::npos) << "set for one run only";

    // Read back into fresh values: the name arrives as it was, and nothing else ran.
    m_pGameApp->m_Settings = cSettings();
    // The values are changed and another player made current, so the checks below can pass just by
    // what the file sets.
    m_pGameApp->SetPlayerCounter(1);
    AddPlayer("other");
    m_pGameApp->m_pPlayer = m_pGameApp->GetPlayerAt(1);
    ASSERT_TRUE(orv::g_pScript->LoadFile(orv::filename("{AppPath}/conf/settings.lua"))) << text;
    ASSERT_TRUE(orv::g_pScript->DoString("LoadSettings()")) << text;
    // The file selects the player by name, so finding the same object again shows that the name
    // came through the quoting unchanged.
    EXPECT_EQ(m_pGameApp->m_pPlayer, player);
    EXPECT_EQ(m_pGameApp->m_Settings.strLinkHiscores, "http://h/\"q\"");
    EXPECT_EQ(m_pGameApp->GetPlayerCounter(), 17u);
    EXPECT_EQ(m_pGameApp->GetSetting("settings_version"), "1");
    EXPECT_NE(text.find("function LoadHardwareSettings()"), string::npos);
}

TEST(SettingsFile, TheCheckLineTellsAChangedFile)
{
    const string text = "function LoadSettings()\n  theGame:SetPlayerCounter(12)\nend\n";
    // The check line is computed from the text in front of it, so it has to be added last.
    const string checked = text + SettingsCheckLine(text);
    EXPECT_FALSE(FailsSettingsCheck(checked));
    // Files without the line must pass, or settings written by hand would be taken for damaged.
    EXPECT_FALSE(FailsSettingsCheck(text)) << "a file without a check line passes";
    string flipped = checked;
    // This turns 12 into 72. The file keeps its length and is still valid Lua, so nothing but the
    // check line can tell that it changed.
    flipped[flipped.find("12")] = '7';
    EXPECT_TRUE(FailsSettingsCheck(flipped));
    EXPECT_TRUE(FailsSettingsCheck(checked.substr(0, checked.size() - 3))) << "cut in the check line";
    // The check line has to be the last one. Text added after it fails even though everything in
    // front still matches.
    EXPECT_TRUE(FailsSettingsCheck(checked + "  x = 1\n")) << "lines after the check line";
}

TEST(SettingsSalvage, TheWholeLinesOfTheWritersFormsAreTaken)
{
    // This has the forms the writer produces: the display, gamma and sound calls, the counter, the
    // player with escaped quotes, and the fields of the settings.
    const string written = "-- Written by the game when it ends; it is replaced at every exit.\n"
                           "function LoadHardwareSettings()\n"
                           "  display(true, 1024, 768, 0)\n"
                           "  theEngine:SetGamma(1.10000002)\n"
                           "  sound(0.25, 0.75)\n"
                           "end\n\n"
                           "function LoadSettings()\n"
                           "  theGame:SetPlayerCounter(12)\n"
                           "  theGame:ChangePlayer(\"Ann \\\"A\\\"\")\n"
                           "  local settings = theGame.m_Settings\n"
                           "  settings.fMouseSpeed = 0.55\n"
                           "  settings.strLinkHiscores = \"http://scores/\"\n"
                           "  settings.iRenderInfo = 1\n"
                           "end\n";
    // Each case lists texts that must be in the salvaged script, texts that must not be, and the
    // number of lines given up.
    struct
    {
        const char* what;
        string text;
        std::vector<const char*> taken, left;
        int dropped;
    } cases[] = {
        {"whole", written,
         {"display(true, 1024, 768, 0)", "sound(0.25, 0.75)", "SetGamma(1.10000002)", "SetPlayerCounter(12)",
          "ChangePlayer(\"Ann \\\"A\\\"\")", "fMouseSpeed = 0.55", "strLinkHiscores = \"http://scores/\""},
         {},
         0},
        // The last line of a cut file may be cut too: it is not taken.
        {"cut in the link", written.substr(0, written.find("scores/")),
         {"sound(0.25, 0.75)", "fMouseSpeed = 0.55"},
         {"strLinkHiscores", "iRenderInfo"},
         1},
        {"a broken display line and a call of another kind",
         [&] {
             string t = written;
             // Both texts are 12 characters long, so just this call is broken and the rest of its
             // line stays. With the os.execute line added at the end, two lines are dropped.
             t.replace(t.find("display(true"), 12, "display(tru)");
             return t + "  os.execute(\"x\")\n";
         }(),
         {"sound(0.25, 0.75)", "fMouseSpeed = 0.55"},
         {"os.execute", "display(tru)"},
         2},
    };
    for (const auto& c : cases)
    {
        const cSettingsSalvage s = SalvageSettings(c.text);
        for (const char* t : c.taken)
            EXPECT_NE(s.strScript.find(t), string::npos) << c.what << ": " << t << "\n" << s.strScript;
        // A dropped line must not get into the script in part either, since the script is meant to
        // be run afterwards.
        for (const char* l : c.left)
            EXPECT_EQ(s.strScript.find(l), string::npos) << c.what << ": " << l << "\n" << s.strScript;
        EXPECT_EQ(s.nDropped, c.dropped) << c.what;
        // The first-start display and volumes come first, so lines taken override them.
        EXPECT_LT(s.strScript.find("display(false, 1024, 768, 0)"), s.strScript.find("sound(0.25")) << c.what;
    }
}

TEST_F(KelvaroTest, HighScoresAreKeptWhenLoadingNeverReadThem)
{
    const string conf = orv::GetPathVar(orv::e_AppPath) + "/conf";
    MakeDirs(conf);
    WriteFile(conf + "/highscore.dat", "kept");
    // The fixture's application is deleted first, so that the one made next is the only one and
    // can be ended within the test.
    delete m_pGameApp;
    m_pGameApp = new cKelvaro;
    // A score is added although the table was not loaded, which gives the application something it
    // could save.
    m_pGameApp->AddHighscore(new cHighscoreNode);
    // The destructor must not write the table, because the new score alone would replace all the
    // entries in the file.
    delete m_pGameApp;
    // The fixture expects an application to delete when the test ends, so a new one takes the
    // place of the old.
    m_pGameApp = new cKelvaro;
    EXPECT_EQ(ReadFile(conf + "/highscore.dat"), "kept");
}

} // namespace
