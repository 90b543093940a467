/*
 * Puts a real cKelvaro on top of the game fixture and swaps the level widgets and message box for
 * recording subclasses. A test builds its data with AddPlayer and AddTheme, installs the doubles
 * with AddScreens and MakeLevels, and then drives the application. What the application did is
 * read back from the call lists, the counters, the shown strings and the window and focus queries.
 * The doubles answer with results the test sets beforehand, so a level or a dialog can end in a
 * chosen way without being played or clicked.
 */
#pragma once
// The game application on a game object without a window, with level widgets and a message box that
// record what the level flow does to them.
#include <string>
#include <unistd.h>
#include <vector>

#include "app/kelvaro.h"
#include "app/kelvaro_lua.h"
#include "app/screens/message_box_wf.h"
#include "core/game_test_util.h"
#include "gui/gui.h"
#include "gui/window_function.h"
#include "level/level.h"

namespace orv_test
{

using orv::string;

// A level widget that writes down what it is fed.
class cRecordingLevel : public cLevel
{
public:
    // The kind is fixed at construction and returned unchanged by GetLevelKind.
    explicit cRecordingLevel(const string& name, int kind) : cLevel(name), m_Kind(kind) {}
    int GetLevelKind() const override { return m_Kind; }
    // Clear, SetState and OnDeactivate also run the cLevel version, so the base keeps its own
    // state in step. The other recorded calls stop here and load nothing.
    void Clear() override
    {
        calls.push_back("Clear");
        cLevel::Clear();
    }
    void SetBottom(float bottom) override
    {
        // The cast drops the fraction, so -20.0f is logged as "SetBottom -20" and -20.7f would be
        // logged the same way.
        calls.push_back("SetBottom " + std::to_string(static_cast<int>(bottom)));
    }
    int SetScene(const string& name) override { return Note("SetScene " + name); }
    int SetBackground(const string& name) override { return Note("SetBackground " + name); }
    int SetTip(const string& text) override { return Note("SetTip " + text); }
    int AddWall(const string& points) override { return Note("AddWall " + points); }
    int AddBat(const string& name) override { return Note("AddBat " + name); }
    int AddBrick(const string& line) override { return Note("AddBrick " + line); }
    int AddGroup(const string& line, const std::vector<string>& splines) override
    {
        // Only the number of splines is logged, not their names. The group from AddTheme gives
        // "AddGroup 3 1 0 0 0 1 /1", with the line's trailing space kept before the slash.
        return Note("AddGroup " + line + "/" + std::to_string(splines.size()));
    }
    int AddBoss(const string& id) override { return Note("AddBoss " + id); }
    void PlaceBosses() override { calls.push_back("PlaceBosses"); }
    void SetMusic(const string& name) override { calls.push_back("SetMusic " + name); }
    // Note returns 1, so a bonus is always reported as taken.
    bool OnBonus(int kind) override { return Note("OnBonus " + std::to_string(kind)) != 0; }
    void SetState(int state) override
    {
        calls.push_back("SetState " + std::to_string(state));
        cLevel::SetState(state);
    }
    bool IsBossLevel() const override { return boss; }
    int GetResult() const override { return result; }
    // Activation is counted apart from calls, so it leaves no entry in the recorded order.
    void OnActivate() override { ++activations; }
    void OnDeactivate() override
    {
        ++deactivations;
        cLevel::OnDeactivate();
    }

    // Appends the call and returns 1, which the int methods pass on as their own result.
    int Note(const string& call)
    {
        calls.push_back(call);
        return 1;
    }
    // Entries stay in call order and Clear does not empty the list, so a test that looks at one
    // step has to clear it first.
    std::vector<string> calls;
    int activations = 0, deactivations = 0;
    bool boss = false;
    int result = e_resNone;

private:
    int m_Kind;
};

// A message box that keeps what it was asked to show.
class cRecordingBox : public cMessageBoxWF
{
public:
    int SetImages(const string& image, const string& icon) override
    {
        shownImage = image;
        return cMessageBoxWF::SetImages(image, icon);
    }
    // Only the cancel label is kept; the ok label just goes on to the base.
    int SetButtons(const string& ok, const string& cancel) override
    {
        shownCancel = cancel;
        return cMessageBoxWF::SetButtons(ok, cancel);
    }
    int GetResult() const override { return result; }
    string shownImage, shownCancel;
    // The box answers cancel until a test sets another result.
    int result = e_resCancel;
};

class KelvaroTest : public cGameTest
{
protected:
    void SetUp() override
    {
        cGameTest::SetUp();
        MakeDirs(At("work/data/theme"));
        // The application is created after the change of directory, so relative paths it opens
        // resolve under work. If the change fails, the assertion leaves SetUp early and m_pGameApp
        // stays null.
        ASSERT_EQ(chdir(At("work").c_str()), 0);
        m_pGameApp = new cKelvaro;
        RegisterKelvaroLua(m_pGameApp);
    }
    void TearDown() override
    {
        // The application goes before the base fixture tears down the game it was built on.
        // Deleting null is harmless if SetUp stopped early.
        delete m_pGameApp;
        // The working directory belongs to the whole process, so it is moved out of work before
        // the next test.
        EXPECT_EQ(chdir("/"), 0);
        cGameTest::TearDown();
    }

    orv::cGUI& GUI() { return *m_pGame->m_pGUI; }
    // The screens the flow opens, and a message box that records.
    void AddScreens()
    {
        for (const char* name :
             {"main", "statistics", "rpg", "highscores", "profile_select", "impact", "scroller"})
            m_pGameApp->AddWindow(name, orv::filename("none.lua"), new orv::cWindowFunction);
        m_pBox = new cRecordingBox;
        m_pGameApp->m_pMessageBox = m_pBox;
        m_pGameApp->AddWindow("messagebox", orv::filename("none.lua"), m_pBox);
    }
    cPlayer* AddPlayer(const string& name)
    {
        cPlayer* player = m_pGameApp->CreatePlayer(name);
        player->strName = name;
        m_pGameApp->AddPlayer(player);
        // Only the first player added becomes the current one; later calls leave the selection
        // alone.
        if (!m_pGameApp->m_pPlayer) m_pGameApp->m_pPlayer = player;
        return player;
    }
    // A theme of `levels` levels, each with one brick, a tip and a group.
    void AddTheme(const string& name, int levels, bool scroller = false)
    {
        cTheme theme;
        theme.name = name;
        for (int i = 0; i < levels; ++i)
        {
            cThemeLevel level;
            level.name = name + std::to_string(i);
            level.scroller = scroller;
            level.bottom = -20.0f;
            level.scene = "scene";
            level.wall = "0,0 1,1";
            level.bricks = {"1,2,0,brick,skin,0,0,1,0"};
            level.groups = {"3 1 0 0 0 1 "};
            level.splines = {"s"};
            level.tip = "tip";
            theme.levels.push_back(level);
        }
        m_pGameApp->m_Themes.push_back(theme);
    }
    // m_pImpact and m_pScroller are null before this call. The application's pointers are set to
    // the same objects, so what it does to its levels shows up in their calls.
    void MakeLevels()
    {
        m_pImpact = new cRecordingLevel("impact", 1);
        m_pScroller = new cRecordingLevel("scroller", 2);
        new cRecordingLevel("menu", 0);
        m_pGameApp->m_pImpact = m_pImpact;
        m_pGameApp->m_pScroller = m_pScroller;
    }
    // Gives an empty string when no widget has the focus.
    string Focus() const { return m_pGame->m_pFocusWidget ? m_pGame->m_pFocusWidget->GetName() : string(); }
    bool Shown(const char* name) { return GUI().IsWindowShown(name); }

    cKelvaro* m_pGameApp = nullptr;
    cRecordingBox* m_pBox = nullptr;
    cRecordingLevel* m_pImpact = nullptr;
    cRecordingLevel* m_pScroller = nullptr;
};

} // namespace orv_test
