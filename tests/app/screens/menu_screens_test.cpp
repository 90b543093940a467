// The main menu, the level chooser, the escape menu, the level HUD and the profile screens on the
// game application: which level starts or which screen opens, locked levels, the pause the escape
// menu holds, the boss bar, and players chosen, added and deleted as themselves.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/controls/level_list_ctrl.h"
#include "app/kelvaro.h"
#include "app/screens/hud_wf.h"
#include "app/screens/menu_wf.h"
#include "app/screens/message_box_wf.h"
#include "app/screens/profile_wf.h"
#include "core/file_test_util.h"
#include "core/game_test_util.h"
#include "gui/button_ctrl.h"
#include "gui/check_box_ctrl.h"
#include "gui/edit_ctrl.h"
#include "gui/gui.h"
#include "gui/label_ctrl.h"
#include "gui/list_sys_ctrl.h"
#include "gui/progress_bar_ctrl.h"
#include "gui/slider_ctrl.h"
#include "gui/window.h"
#include "level/level.h"
#include "level/level_widgets.h"

namespace
{

using orv::cGUI;
using orv::cWindow;
using orv::string;

// The fixture drives the application's own window functions through windows put together by hand.
// A test first sets the state with Player, Theme and Records, then builds the screen under test
// with Screen, acts through ShowWindow, Click or Key, and reads back the application, the pause
// count or the controls. The order matters: Records works on the current player, so Player must
// come before it.
class MenuScreensTest : public orv_test::cGameTest
{
protected:
    void SetUp() override
    {
        cGameTest::SetUp();
        MakeDirs(At("work/data"));
        // A failed assertion here leaves SetUp before app is created. TearDown still runs then,
        // and deleting the null app does nothing.
        ASSERT_EQ(chdir(At("work").c_str()), 0);
        app = new cKelvaro;
        app->m_pImpact = CreateImpactWidget();
        app->m_pScroller = CreateScrollerWidget();
        app->m_pMenu = CreateMenuWidget();
        box = new cMessageBoxWF;
        // The same object is kept in box, because the tests read its name and send it clicks
        // through the concrete type.
        app->m_pMessageBox = box;
        Screen("messagebox", box, [](cWindow* w) {
            new orv::cButtonSysCtrl(w, "ok");
            new orv::cButtonSysCtrl(w, "cancel");
            new orv::cLabelCtrl(w, "text");
        });
        // The screens the tested ones open, without behaviour of their own.
        for (const char* name : {"main", "start1", "startN", "profile_select", "profile_add", "options", "impact"})
            Screen(name, new orv::cWindowFunction);
    }
    void TearDown() override
    {
        // The application goes before the base fixture is torn down, and the process leaves the
        // work directory so that it does not stand inside it during that step.
        delete app;
        EXPECT_EQ(chdir("/"), 0);
        cGameTest::TearDown();
    }

    cGUI& gui() { return *m_pGame->m_pGUI; }
    // A window built as the application builds screens: controls first, then e_wndAfterCreate.
    cWindow* Screen(const string& name, orv::cWindowFunction* function,
                    const std::function<void(cWindow*)>& fill = {})
    {
        // The GUI keeps its windows: an earlier one of the name steps aside.
        if (cWindow* old = gui().GetWindowByName(name))
        {
            // Tests look windows up by name, so the name must lead to the newest one. When a test
            // builds "main", the plain window from SetUp is hidden and becomes "retired main".
            gui().HideWindowImmediately(old->GetID());
            old->SetName("retired " + name);
        }
        cWindow* w = new cWindow(function, &gui());
        w->SetName(name);
        w->SetActive(true);
        // Control 0 is never a button: a click that names no control carries id 0.
        new orv::cLabelCtrl(w, "background");
        // The default fill is an empty std::function, and calling one of those throws, hence the
        // test before the call.
        if (fill) fill(w);
        // The message goes out last, so the window function finds its controls in place. A control
        // added after this point would be missing when the function looks for it.
        gui().SendMessage(w->GetID(), cGUI::e_wndAfterCreate, 0, 0);
        return w;
    }
    static void Buttons(cWindow* w, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            new orv::cButtonSysCtrl(w, name);
    }
    // The player is created without a name and gets it before being added. This helper makes a
    // player current just when there is none, so a test that wants another one current sets
    // m_pPlayer itself.
    cPlayer* Player(const string& name)
    {
        cPlayer* player = app->CreatePlayer(string());
        player->strName = name;
        app->AddPlayer(player);
        if (!app->m_pPlayer) app->m_pPlayer = player;
        return player;
    }
    // Levels are named after the theme with a number from 0: Theme("alpha", 5) gives alpha0 to
    // alpha4. With bosses set, each level gets one boss.
    void Theme(const string& name, int levels, bool bosses = false)
    {
        cTheme theme;
        theme.name = name;
        for (int i = 0; i < levels; ++i)
        {
            cThemeLevel level;
            level.name = name + std::to_string(i);
            if (bosses) level.bosses = {"boss"};
            theme.levels.push_back(level);
        }
        app->m_Themes.push_back(theme);
    }
    // The call is made for its side effect, and the result is dropped: asking for the progress of
    // level count - 1 makes the records reach that far. Records("alpha", 3) asks for index 2,
    // which opens levels 0 to 2. A count of 0 is skipped, as it would ask for index -1.
    void Records(const string& theme, int count)
    {
        if (count > 0) app->m_pPlayer->GetLevelProgress(theme, count - 1);
    }
    bool Shown(const char* name) { return gui().IsWindowShown(name); }
    void Click(cWindow* w, const char* control) { ClickButton(w, control); }
    // The key goes straight to the window function, past the GUI's own dispatch, so the result
    // does not depend on which window has the focus.
    void Key(cWindow* w, unsigned key) { w->GetFunction()->Call(w, cGUI::e_wndKeyDown, key, 0); }
    // Gives theme and zero-based level as one string, such as "alpha/2". It reads whatever level
    // the application still holds, so tests clear m_pLevel before they expect a new start.
    string Started() const
    {
        return app->m_pLevel ? app->m_ThemeName + "/" + std::to_string(app->m_LevelIndex) : string("none");
    }

    cKelvaro* app = nullptr;
    cMessageBoxWF* box = nullptr;
};

TEST_F(MenuScreensTest, StartPlaysTheOnlyThemeAtOnceUntilItHasTwoRecordsElseOpensTheChooser)
{
    struct cCase
    {
        int themes, records;
        const char* started;
        const char* opened;
    };
    const cCase cases[] = {
        {0, 0, "none", ""},        {1, 0, "t0/0", ""},         {1, 1, "t0/0", ""},
        {1, 2, "none", "start1"},  {2, 0, "none", "startN"},
    };
    // With one theme, 0 or 1 records leave just level 0 to play, so it starts directly. At 2
    // records there is a choice and "start1" opens. Two themes are a choice in themselves and lead
    // to "startN", while no themes lead nowhere.
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.themes << " themes, " << c.records << " records");
        app->m_Themes.clear();
        app->m_Players.clear();
        // The players are owned by m_Players, so this pointer dangles once the list is cleared. It
        // must also be null for Player() to make the new Ann current.
        app->m_pPlayer = nullptr;
        app->m_pLevel = nullptr;
        Player("Ann");
        for (int t = 0; t < c.themes; ++t)
            Theme("t" + std::to_string(t), 3);
        if (c.themes > 0) Records("t0", c.records);
        // A chooser opened by the case before would still be shown: the fourth case opens
        // "start1", which the fifth expects to be hidden.
        for (const char* name : {"start1", "startN"})
            gui().HideWindowImmediately(gui().FindWindow(name));
        cWindow* w = Screen("main", new cMainKVWF,
                            [](cWindow* m) { new orv::cLabelCtrl(m, "lbProfile"); Buttons(m, {"btStart", "btProfile"}); });
        Key(w, e_keyEnter); // Enter is the start button
        EXPECT_EQ(Started(), string(c.started));
        // An empty opened matches neither name, so such a case requires both choosers to stay
        // hidden.
        for (const char* name : {"start1", "startN"})
            EXPECT_EQ(Shown(name), string(c.opened) == name) << name;
    }
}

TEST_F(MenuScreensTest, TheMainMenuFillsItsFormatWithTheTypedFormatterAndAsksForAPlayerWithoutOne)
{
    struct cCase
    {
        const char* format;
        const char* player;
        const char* shown;
    };
    // A format from data may ask for more than it gets: the missing arguments write nothing.
    const cCase cases[] = {
        {"Player: %s", "Ann", "Player: Ann"},
        {"%s %s %i %n", "Bo", "Bo   "},
    };
    Player("Ann");
    for (const cCase& c : cases)
    {
        app->m_pPlayer->strName = c.player;
        cWindow* w = Screen("main", new cMainKVWF, [&](cWindow* m) {
            new orv::cLabelCtrl(m, "lbProfile");
            // The label's own text is the format. It is set during fill, before e_wndAfterCreate,
            // so it is there when the window function first meets its controls.
            m->FindControlAs<orv::cLabelCtrl>("lbProfile")->SetText(c.format);
            Buttons(m, {"btStart", "btProfile"});
        });
        gui().ShowWindow("main");
        // In the second case the first %s takes "Bo" and the other three directives write nothing,
        // so the three spaces between them remain: "Bo" followed by three blanks.
        EXPECT_EQ(w->FindControlAs<orv::cLabelCtrl>("lbProfile")->GetText(), c.shown);
        EXPECT_FALSE(Shown("profile_select"));
    }
    // The player object stays current and just loses its name, which the menu treats like having
    // no player.
    app->m_pPlayer->strName.clear();
    // Hidden first, so that the next ShowWindow is a fresh opening and the check for a name runs
    // again.
    gui().HideWindowImmediately(gui().FindWindow("main"));
    gui().ShowWindow("main");
    EXPECT_TRUE(Shown("profile_select")) << "no name: the player is chosen first";
}

TEST_F(MenuScreensTest, TheChooserLocksLevelsPastThePlayersRecordsAndRightStopsAtThem)
{
    Player("Ann");
    Theme("alpha", 5);
    Theme("beta", 2, true);
    Records("alpha", 3);
    app->m_pPlayer->strTheme = "missing"; // no such theme: the first is chosen
    cStartWF* start = new cStartWF;
    cWindow* w = Screen("startN", start, [](cWindow* s) {
        new cImageListCtrl(s, "ctrlThemes");
        new cImageListCtrl(s, "ctrlLevels");
        Buttons(s, {"btBack", "btPlay", "btPrev", "btNext"});
    });
    // The lists are reached through pointers in start, so the test stops here if the screen did
    // not accept its controls.
    ASSERT_FALSE(start->HasError());
    gui().ShowWindow("startN");
    // One list control serves all themes and is refilled when the theme changes, so this reference
    // stays good for the second theme below.
    cImageListCtrl& levels = *start->m_pLevels;
    EXPECT_EQ(start->m_pThemes->GetItemCount(), 2u);
    EXPECT_EQ(start->m_pThemes->GetSelectedItem(0), 0u);
    ASSERT_EQ(levels.GetItemCount(), 5u);
    for (unsigned j = 0; j < 5; ++j)
        EXPECT_EQ(levels.IsItemDisabled(j), j >= 3) << j;
    // Four presses would take the selection from level 0 to level 4 if nothing were locked, so
    // ending at 2 shows the lock at work and not a lack of presses.
    for (int i = 0; i < 4; ++i)
        Key(w, e_keyRight);
    EXPECT_EQ(levels.GetSelectedItem(0), 2u) << "Right stops before the first locked level";
    // This bypasses the keys and selects in the list directly, so the refusal has to hold for a
    // choice made by other means than Right.
    levels.SelectItem(4, true, true);
    EXPECT_EQ(levels.GetSelectedItem(0), 2u) << "a locked level cannot be chosen";
    Key(w, e_keyEnter);
    EXPECT_EQ(Started(), "alpha/2");

    // The second theme has no records: only its first level is open; with cheat mode all are.
    app->m_pLevel = nullptr;
    Key(w, e_keyDown);
    ASSERT_EQ(start->m_pThemes->GetSelectedItem(0), 1u);
    EXPECT_FALSE(levels.IsItemDisabled(0));
    EXPECT_TRUE(levels.IsItemDisabled(1));
    app->m_Settings.iCheatMode = 1;
    // Going up and down again chooses the theme anew, which has the level list filled under the
    // changed setting.
    Key(w, e_keyUp);
    Key(w, e_keyDown);
    EXPECT_FALSE(levels.IsItemDisabled(1));
}

TEST_F(MenuScreensTest, ASavedLevelOutOfReachFallsBackToTheLastPlayableOne)
{
    Player("Ann");
    Theme("alpha", 5);
    app->m_pPlayer->strTheme = "alpha";
    struct cCase
    {
        const char* what;
        int records;
        int saved;
        unsigned chosen;
    };
    // Records only grow, so the cases go from few to many.
    const cCase cases[] = {
        {"past the progress", 2, 4, 1},
        {"past the theme and the progress", 2, 70, 1},
        {"past the theme", 5, 9, 4},
        {"within both", 5, 2, 2},
    };
    // The chosen level is the smallest of the saved one, the last with a record and the last in
    // the theme. Saved 4 with 2 records gives 1, saved 9 with 5 records in 5 levels gives 4, and
    // saved 2 with 5 records stays 2.
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Records("alpha", c.records);
        app->m_pPlayer->nLevel = c.saved;
        app->m_pLevel = nullptr;
        cStartWF* start = new cStartWF;
        cWindow* w = Screen("start1", start, [](cWindow* s) {
            new cImageListCtrl(s, "ctrlThemes");
            new cImageListCtrl(s, "ctrlLevels");
            Buttons(s, {"btBack", "btPlay"});
        });
        gui().ShowWindow("start1");
        EXPECT_EQ(start->m_pLevels->GetSelectedItem(0), c.chosen);
        Key(w, e_keyEnter);
        EXPECT_EQ(Started(), "alpha/" + std::to_string(c.chosen)) << "Play starts it";
    }
    // With nothing selected, Play still starts the last level open to the player.
    app->m_pLevel = nullptr;
    // The start of the loop is out of scope, so the function is fetched from the window now named
    // "start1", the one built by the last case.
    cStartWF* start = dynamic_cast<cStartWF*>(gui().GetWindowByName("start1")->GetFunction());
    start->m_pLevels->SelectItem(start->m_pLevels->GetSelectedItem(0), false, false);
    // A list with no selection reports its item count as the selected index, here 5, one past the
    // last level. Code that uses the value as an index must check for that.
    ASSERT_EQ(start->m_pLevels->GetSelectedItem(0), 5u);
    // The index 5 names no level, so Play falls back to the last open one. All five levels have
    // records by now, which makes it index 4.
    Click(gui().GetWindowByName("start1"), "btPlay");
    EXPECT_EQ(Started(), "alpha/4");
}

TEST_F(MenuScreensTest, EveryThemeOfTheChooserComesIntoViewAndItsBarAndNamesFollow)
{
    Player("Ann");
    for (const char* name : {"azure", "ember", "jungle", "moss"})
        Theme(name, 2);
    app->m_pPlayer->strTheme = "azure";
    cStartWF* start = new cStartWF;
    Screen("startN", start, [](cWindow* s) {
        // A column of two theme pictures, as the chooser's GUI file lays it out.
        auto* themes = new cImageListCtrl(s, "ctrlThemes");
        themes->SetPos(48, 188, 0);
        themes->SetSize(128, 320, 0);
        // The column is 320 high and a picture 128, so two whole pictures fit with 64 left over.
        // That is where the visible count of 2 comes from.
        themes->SetSize(128, 128, orv::cCtrl::e_lstItems);
        new cImageListCtrl(s, "ctrlLevels");
        auto* bar = new orv::cSliderSysCtrl(s, "slThemes");
        bar->SetVertical(true);
        bar->SetPos(184, 188, 0);
        bar->SetSize(16, 320, 0);
        new orv::cLabelCtrl(s, "lbChoice");
        Buttons(s, {"btBack", "btPlay"});
    });
    cWindow* w = gui().GetWindowByName("startN");
    gui().ShowWindow("startN");
    cImageListCtrl& themes = *start->m_pThemes;
    auto* bar = w->FindControlAs<orv::cSliderCtrl>("slThemes");
    auto* choice = w->FindControlAs<orv::cLabelCtrl>("lbChoice");
    ASSERT_EQ(themes.GetVisibleCount(), 2u);
    EXPECT_TRUE(bar->GetState(orv::cCtrl::e_Visibility)) << "more themes than the column shows";
    // The label joins the theme's name, the level's number counted from 1 and the level's name, so
    // index 0 reads "1. azure0".
    EXPECT_EQ(choice->GetText(), "azure - 1. azure0");

    // Down through every theme and Up back: the selected one is always in view, the bar follows.
    const unsigned path[] = {1, 2, 3, 2, 1, 0};
    for (unsigned expected : path)
    {
        // The key follows from the target: Down while it lies beyond the current selection, Up
        // otherwise. The path thus presses Down three times and then Up three times.
        Key(w, expected > themes.GetSelectedItem(0) ? e_keyDown : e_keyUp);
        // One frame of a thirtieth of a second passes, so that changes made during the GUI update
        // are in place before the checks.
        gui().Update(1.0f / 30.0f);
        ASSERT_EQ(themes.GetSelectedItem(0), expected);
        EXPECT_TRUE(themes.IsVisible(expected)) << expected;
        // The vertical bar counts from the bottom, so its value runs against the list: at the
        // maximum the first theme is on top, and lower values mean a later first theme.
        EXPECT_FLOAT_EQ(bar->GetMax() - bar->GetValue(), static_cast<float>(themes.GetFirstVisible())) << expected;
        EXPECT_EQ(choice->GetText(), app->GetThemeAt(expected).name + " - 1. " + app->GetThemeAt(expected).name + "0");
    }
    // The bar moves the column: its bottom shows the last themes.
    bar->SetValue(0.0f);
    // The test sends the change message itself, with the bar's id as the last argument, to tell
    // the screen of the new value. With 4 themes and 2 visible, the furthest first item is 4 - 2 =
    // 2.
    gui().SendMessage(w->GetID(), cGUI::e_sldChange, 0, bar->GetID());
    EXPECT_EQ(themes.GetFirstVisible(), 2u);
    EXPECT_TRUE(themes.IsVisible(3));
}

TEST_F(MenuScreensTest, EscapesEndAbortsTheLevelAndUnpausesAndWithoutALevelDoesNothing)
{
    Player("Ann");
    Theme("alpha", 1);
    cWindow* w = Screen("escape", new cEscapeKVWF, [](cWindow* e) { Buttons(e, {"btResume", "btOptions", "btEnd", "btExit"}); });

    // Shown by a script between levels: the game pauses, but there is nothing to resume or end.
    gui().ShowWindow("escape");
    EXPECT_EQ(m_pGame->m_nPause, 1);
    // With no level, both buttons must leave the pause at 1 and the menu open; lowering it would
    // unbalance the count that showing the menu raised.
    Click(w, "btEnd");
    Click(w, "btResume");
    EXPECT_EQ(m_pGame->m_nPause, 1);
    EXPECT_TRUE(Shown("escape"));

    ASSERT_EQ(app->StartLevel("alpha", 0), 0);
    // The pointer is taken before the click, so the result and state are read from the very level
    // that was ended.
    cLevel* level = app->m_pLevel;
    ASSERT_NE(level, nullptr);
    Click(w, "btEnd");
    EXPECT_EQ(m_pGame->m_nPause, 0);
    EXPECT_EQ(level->GetResult(), e_resAbort);
    EXPECT_EQ(level->GetState(), e_lvlFinish);

    // Resume lowers the pause and reopens the level's HUD; Escape is the resume button.
    m_pGame->m_nPause = 0;
    // The menu is closed and shown again because it is the showing that raises the pause. From the
    // 0 set above it goes to 1, and Escape must bring it back to 0.
    gui().HideWindowImmediately(w->GetID());
    gui().ShowWindow("escape");
    Key(w, e_keyEscape);
    EXPECT_EQ(m_pGame->m_nPause, 0);
    EXPECT_TRUE(Shown("impact"));
}

TEST_F(MenuScreensTest, TheBossBarShowsTheShareOfStrengthLostOnlyInABossLevel)
{
    Player("Ann");
    Theme("alpha", 1);
    cWindow* w = Screen("impact", new cImpactWF, [](cWindow* h) {
        new orv::cLabelCtrl(h, "lbScore");
        new orv::cLabelCtrl(h, "lbBoss");
        new orv::cProgressBarSysCtrl(h, "pbBoss");
        new orv::cLabelCtrl(h, "frmBoss");
    });
    auto* bar = w->FindControlAs<orv::cProgressBarSysCtrl>("pbBoss");
    app->m_pPlayer->nScore = 1234;

    // No level: the window still paints and shows no boss.
    gui().ShowWindow("impact");
    // The paint message is handed to the function directly, which fills in the score and the bar
    // without drawing a frame.
    w->GetFunction()->Call(w, cGUI::e_wndPaint, 0, 0);
    EXPECT_EQ(w->FindControlAs<orv::cLabelCtrl>("lbScore")->GetText(), "1234");
    EXPECT_FALSE(bar->GetState(orv::cCtrl::e_Visibility));

    ASSERT_EQ(app->StartLevel("alpha", 0), 0);
    cLevel& level = *app->m_pLevel;
    struct cCase
    {
        float strength, damage, value;
        bool shown;
    };
    const cCase cases[] = {{10.0f, 2.5f, 0.25f, true}, {10.0f, 30.0f, 1.0f, true}, {0.0f, 5.0f, 0.0f, false}};
    // The bar shows damage divided by strength, held to at most 1: 2.5 of 10 gives 0.25, and 30 of
    // 10 would give 3 but stops at 1. A strength of 0 means no boss, so nothing is divided and the
    // bar is hidden.
    for (const cCase& c : cases)
    {
        // Without this reset the third case would find the 1.0 left by the second, although a
        // hidden bar is expected to read 0.
        bar->SetValue(0.0f);
        level.m_BossStrength = c.strength;
        level.m_BossDamage = c.damage;
        gui().HideWindowImmediately(w->GetID());
        gui().ShowWindow("impact");
        w->GetFunction()->Call(w, cGUI::e_wndPaint, 0, 0);
        EXPECT_EQ(bar->GetState(orv::cCtrl::e_Visibility), c.shown) << c.strength;
        EXPECT_FLOAT_EQ(bar->GetValue(), c.value) << c.strength << " " << c.damage;
    }
}

TEST_F(MenuScreensTest, TheFrameRateShowsInTheHeadUpDisplayOnlyAlongWithTheDebugOverlay)
{
    Player("Ann");
    m_pGame->m_nFPS = 57;
    // The debug overlay is the window named "dump". It needs no behaviour, as what counts is
    // whether it is shown.
    Screen("dump", new orv::cWindowFunction);
    for (const char* name : {"impact", "scroller"})
    {
        SCOPED_TRACE(name);
        // The two branches have different pointer types, so one is cast to the common base to give
        // the conditional expression a single type.
        cBaseWF* hud = string(name) == "impact" ? static_cast<cBaseWF*>(new cImpactWF) : new cScrollerWF;
        cWindow* w = Screen(name, hud, [](cWindow* h) { new orv::cLabelCtrl(h, "lbFPS"); });
        auto* fps = w->FindControlAs<orv::cLabelCtrl>("lbFPS");
        gui().ShowWindow(name);
        // The sequence off, on, off runs on one open window, so the label must follow the overlay
        // both ways at each paint, without the display being reopened.
        for (bool overlay : {false, true, false})
        {
            if (overlay)
                gui().ShowWindow("dump");
            else
                gui().HideWindowImmediately(gui().FindWindow("dump"));
            w->GetFunction()->Call(w, cGUI::e_wndPaint, 0, 0);
            EXPECT_EQ(fps->GetState(orv::cCtrl::e_Visibility) != 0, overlay);
            if (overlay)
            {
                EXPECT_EQ(fps->GetText(), "57");
            }
        }
    }
}

// Adds the player list and its deletion dialogue to the menu fixture. Players are compared by
// pointer throughout, because names may be equal or differ just in letter case.
class ProfileScreensTest : public MenuScreensTest
{
protected:
    // Builds the screen and leaves ShowWindow to the test, which must add its players first, so
    // that the list is filled with them on opening.
    cWindow* Select()
    {
        select = new cProfileSelectWF;
        return Screen("profile_select", select, [](cWindow* s) {
            new orv::cListSysCtrl(s, "lstProfile");
            new orv::cSliderSysCtrl(s, "slProfile");
            Buttons(s, {"btAdd", "btDelete", "btOk"});
        });
    }
    orv::cListSysCtrl& List(cWindow* w) { return *w->FindControlAs<orv::cListSysCtrl>("lstProfile"); }
    // "btDelete" on list item `index`, answered "ok": the application tells the screen.
    void DeleteAt(cWindow* w, unsigned index)
    {
        // The screen asks about the selected item, so the selection has to be made before the
        // button is clicked.
        List(w).SelectItem(index, true, false);
        Click(w, "btDelete");
        // The index travels in the name of the message box, as in "delete=1". A failed assertion
        // leaves just this helper, and the calling test goes on.
        ASSERT_EQ(box->GetName(), "delete=" + std::to_string(index));
        // The click goes to the box's function with the id of its "ok" control, which records the
        // answer before the box counts as closed.
        box->Call(box->GetWindow(), cGUI::e_btnClick, 0, box->GetWindow()->FindControl("ok"));
        // The application reads the box's name and answer here and passes the deletion on to the
        // screen; without this call nobody would be deleted.
        app->OnWindowClosed("messagebox");
    }
    // These are plain pointers that own nothing. A copy taken before a deletion is fit for
    // comparing, but the deleted player's entry must not be followed.
    std::vector<cPlayer*> Players() const
    {
        std::vector<cPlayer*> out;
        for (const auto& p : app->m_Players)
            out.push_back(p.get());
        return out;
    }
    cProfileSelectWF* select = nullptr;
};

TEST_F(ProfileScreensTest, DeletingAPlayerMakesItsNeighbourCurrentAndActsOnTheChosenOneOnly)
{
    struct cCase
    {
        std::vector<string> names;
        unsigned current, deleted;
        unsigned expectCurrent; // index in the original list
    };
    // Names may repeat in letter case: "ann" at the end is not the "Ann" at the front.
    const cCase cases[] = {
        {{"Ann", "Bob", "Cid"}, 0, 0, 1},
        {{"Ann", "Bob", "Cid"}, 0, 2, 1},
        {{"Ann", "Bob", "ann"}, 0, 2, 1},
        {{"Sam", "Sam", "Sam"}, 2, 1, 0},
    };
    // The player before the deleted one becomes current, or the new first one when the front is
    // deleted: deleting 2 gives 1, deleting 1 gives 0, and deleting 0 gives the original 1. In
    // these cases this also holds when the deleted player was not the current one.
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.names[0] << c.names[1] << c.names[2] << " delete " << c.deleted);
        app->m_Players.clear();
        app->m_pPlayer = nullptr;
        for (const string& name : c.names)
            Player(name);
        std::vector<cPlayer*> before = Players();
        // Set by hand, since Player() has made the first one current and the last case starts from
        // index 2.
        app->m_pPlayer = before[c.current];
        cWindow* w = Select();
        // Hiding and showing makes the screen list the players of this case.
        gui().HideWindowImmediately(w->GetID());
        gui().ShowWindow("profile_select");
        DeleteAt(w, c.deleted);
        std::vector<cPlayer*> expected = before;
        // The expected list is cut by position. With three players called Sam, just the pointers
        // can tell whether the right one went.
        expected.erase(expected.begin() + c.deleted);
        EXPECT_EQ(Players(), expected);
        EXPECT_EQ(app->m_pPlayer, before[c.expectCurrent]);
        EXPECT_EQ(List(w).GetItemCount(), 2u);
    }
}

TEST_F(ProfileScreensTest, TheDeleteMessageIsGuardedAndTheLastPlayerStays)
{
    Player("Ann");
    cWindow* w = Select();
    gui().ShowWindow("profile_select");
    Click(w, "btDelete");
    // A pending question would carry a name starting with "delete=", so the empty name shows that
    // none was asked.
    EXPECT_EQ(box->GetName(), "") << "one player: the error box";
    // These messages come with no question pending: index 0 is the one player there is, while 1
    // and 99 lie past the end of the list.
    for (unsigned index : {0u, 1u, 99u})
        gui().SendMessage(w->GetID(), c_msgDeletePlayer, index, 0);
    EXPECT_EQ(app->m_Players.size(), 1u);

    Player("Bob");
    gui().HideWindowImmediately(w->GetID());
    gui().ShowWindow("profile_select");
    // A message for another index than the one asked about deletes nobody.
    List(w).SelectItem(1, true, false);
    Click(w, "btDelete");
    gui().SendMessage(w->GetID(), c_msgDeletePlayer, 0, 0);
    // This is the index that was asked about, yet it deletes nobody either: the mismatched message
    // before it has used up the question. An answer is good for one message.
    gui().SendMessage(w->GetID(), c_msgDeletePlayer, 1, 0);
    EXPECT_EQ(app->m_Players.size(), 2u);
}

TEST_F(ProfileScreensTest, OkChoosesTheListedPlayerItselfAndOpensTheMainMenu)
{
    Player("Ann");
    // The names differ just in letter case, so a search by name that ignores case would find the
    // first player. Comparing pointers catches that.
    Player("ann");
    cWindow* w = Select();
    gui().ShowWindow("profile_select");
    List(w).SelectItem(1, true, false);
    Key(w, e_keyEnter);
    EXPECT_EQ(app->m_pPlayer, app->m_Players[1].get());
    EXPECT_TRUE(Shown("main"));
}

TEST_F(ProfileScreensTest, ANewPlayerNeedsANameNoOtherHasInAnyLetterCase)
{
    Player("Ann");
    m_pGame->m_strUserName = "averyveryverylongname";
    cWindow* w = Screen("profile_add", new cProfileAddWF, [](cWindow* a) {
        new orv::cEditSysCtrl(a, "name");
        // The limit is set during fill, before the screen puts the user name in, so the 21 letters
        // are cut to the first 8, "averyver".
        a->FindControlAs<orv::cEditCtrl>("name")->SetMaxLength(8);
        for (const char* name : {"easy", "medium", "hard"})
            new orv::cCheckBoxSysCtrl(a, name);
        Buttons(a, {"ok", "escape"});
    });
    gui().ShowWindow("profile_add");
    auto* edit = w->FindControlAs<orv::cEditCtrl>("name");
    EXPECT_EQ(edit->GetText(), "averyver") << "the user name cut to the field";
    EXPECT_TRUE(w->FindControlAs<orv::cCheckBoxSysCtrl>("medium")->IsChecked());

    struct cCase
    {
        const char* typed;
        // Points at the application's own text, so the test checks which message appears and does
        // not depend on its wording.
        const string* error;
    };
    const cCase cases[] = {{"  ANN ", &app->m_Texts.ErrorPlayerExist}, {"   ", &app->m_Texts.ErrorEmptyPlayerName}};
    // Spaces at the ends are dropped before the checks: "  ANN " becomes "ANN", which equals Ann
    // when case is ignored, and a name of three blanks becomes empty.
    for (const cCase& c : cases)
    {
        edit->SetText(c.typed);
        // The text is emptied first, so a message left by the case before cannot pass for a new
        // one.
        box->SetText("", "");
        Key(w, e_keyEnter);
        EXPECT_EQ(box->GetWindow()->FindControlAs<orv::cLabelCtrl>("text")->GetText(), *c.error) << c.typed;
        EXPECT_EQ(app->m_Players.size(), 1u);
    }

    edit->SetText(" Bea ");
    // The test does not uncheck "medium", which was checked on opening, so the screen has to
    // settle on one difficulty.
    w->FindControlAs<orv::cCheckBoxSysCtrl>("hard")->SetCheck(true);
    Key(w, e_keyEnter);
    ASSERT_EQ(app->m_Players.size(), 2u);
    // The new player is current at once, and its name has lost the blanks typed around it.
    EXPECT_EQ(app->m_pPlayer, app->m_Players[1].get());
    EXPECT_EQ(app->m_pPlayer->strName, "Bea");
    EXPECT_EQ(app->m_pPlayer->nDifficulty, 2) << "hard wins over medium";
    EXPECT_TRUE(Shown("profile_select"));
}

} // namespace
