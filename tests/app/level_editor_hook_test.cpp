// The level editor's request: a theme name on the clipboard and the registered message with the
// level index start that level in cheat mode, unless the game is not in a state to take it.
#include <algorithm>

#include "app/kelvaro_test_util.h"
#include "app/level_editor_hook.h"
#include "platform/clipboard.h"

namespace
{

using orv::string;

class LevelEditorHookTest : public orv_test::KelvaroTest
{
protected:
    void SetUp() override
    {
        KelvaroTest::SetUp();
        MakeLevels();
        AddScreens();
        WriteFile(At("work/data/theme/edit.lvs"), "level{\nname=first\n}\nlevel{\nname=second\n}\n");
        ASSERT_TRUE(InstallLevelEditorHook());
        m_Message = wnd::RegisterWindowMessage(c_LevelEditorMessage);
    }
    // The editor's side: the name on the clipboard, then the message through the window procedure.
    void Request(const string& clipboard, wnd::LPARAM index)
    {
        ASSERT_TRUE(wnd::SetClipboardText(clipboard)) << wnd::GetClipboardError();
        m_Log.entries.clear();
        EXPECT_EQ(orv::WndProc(nullptr, m_Message, 0, index), 0);
    }
    bool Logged(const string& entry) const
    {
        return std::find(m_Log.entries.begin(), m_Log.entries.end(), entry) != m_Log.entries.end();
    }
    bool Started() const { return m_Log.All().find("Start level") != string::npos; }

    unsigned m_Message = 0;
};

TEST_F(LevelEditorHookTest, TheClipboardsThemeIsReadAndItsLevelStartedInCheatMode)
{
    AddPlayer("ann");
    // A shell's echo ends the name with a line break.
    Request("edit\n", 1);
    EXPECT_TRUE(Logged("text cKV:   Theme 'edit' successfuly added. Levels count: 2\n")) << m_Log.All();
    EXPECT_TRUE(Logged("text cKV: Start level 'second'(1) from theme 'edit'\n")) << m_Log.All();
    EXPECT_EQ(m_pGameApp->m_Settings.iCheatMode, 1);
    EXPECT_EQ(Focus(), "impact");
    EXPECT_EQ(m_pGameApp->GetTheme(), "edit");

    // The file is read again on the next request: the editor's changes take effect.
    WriteFile(At("work/data/theme/edit.lvs"), "level{\nname=changed\n}\n");
    Request("edit", 0);
    EXPECT_TRUE(Logged("text cKV:   Theme 'edit' successfuly changed. Levels count: 1\n")) << m_Log.All();
    EXPECT_TRUE(Logged("text cKV: Start level 'changed'(0) from theme 'edit'\n")) << m_Log.All();
}

TEST_F(LevelEditorHookTest, ALevelTheThemeDoesNotHaveStartsNothing)
{
    AddPlayer("ann");
    for (wnd::LPARAM index : {wnd::LPARAM(2), wnd::LPARAM(-1), wnd::LPARAM(1) << 40})
    {
        Request("edit", index);
        EXPECT_TRUE(Logged("text cKV:   Theme 'edit' successfuly changed. Levels count: 2\n") ||
                    Logged("text cKV:   Theme 'edit' successfuly added. Levels count: 2\n"))
            << m_Log.All();
        EXPECT_TRUE(Logged("warning OnStartLevel: Level " + std::to_string(index) + " of theme 'edit' not started\n"))
            << m_Log.All();
        EXPECT_FALSE(Started()) << index;
        EXPECT_EQ(Focus(), "");
    }
}

TEST_F(LevelEditorHookTest, ClipboardTextsThatNameNoTheme)
{
    AddPlayer("ann");
    Request("", 0);
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning OnStartLevel: IsClipboardFormatAvailable failed\n"}));
    EXPECT_EQ(m_pGameApp->m_Settings.iCheatMode, 0);

    // At most 510 characters are taken, and a name no theme file can have is refused before any file
    // is looked for.
    Request(string(600, 'a'), 0);
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning OnStartLevel: Theme name refused: " + string(510, 'a') + "\n",
                                                  "warning OnStartLevel: Level 0 of theme '" + string(510, 'a') +
                                                      "' not started\n"}));
    Request("../edit", 0);
    EXPECT_FALSE(Started());
    EXPECT_EQ(m_pGameApp->m_Settings.iCheatMode, 0);
}

// Before loading there is no player; a box or the escape menu pauses the game, and the level under
// them would never be activated; closing the screens after a level would start the next level over
// the requested one.
TEST_F(LevelEditorHookTest, IgnoredUntilLoadedAndWhileTheGameCannotTakeALevel)
{
    struct cCase
    {
        const char* what;
        bool player;
        int pause;
        const char* screen;
        std::vector<string> log;
    };
    const cCase cases[] = {
        {"before loading", false, 0, nullptr, {}},
        {"paused", true, 1, nullptr, {"warning OnStartLevel: Ignored while the game is paused\n"}},
        {"statistics", true, 0, "statistics", {"warning OnStartLevel: Ignored while 'statistics' is shown\n"}},
        {"rpg", true, 0, "rpg", {"warning OnStartLevel: Ignored while 'rpg' is shown\n"}},
    };
    for (const cCase& c : cases)
    {
        if (c.player && !m_pGameApp->m_pPlayer) AddPlayer("ann");
        m_pGame->m_nPause = c.pause;
        if (c.screen) m_pGameApp->OpenWindow(c.screen, 2);
        Request("edit", 0);
        EXPECT_EQ(m_Log.entries, c.log) << c.what;
        EXPECT_EQ(m_pGameApp->m_Settings.iCheatMode, 0) << c.what;
        EXPECT_EQ(m_pGameApp->GetThemeCount(), 0u) << c.what << ": the theme is not even read";
        m_pGame->m_nPause = 0;
        for (const char* screen : {"statistics", "rpg"})
            GUI().HideWindowImmediately(GUI().FindWindow(screen));
    }
}

// Inside a level of the same kind the widget keeps the focus: it is activated again, as a focus
// change would do, so the new level gets its HUD, tip and music.
TEST_F(LevelEditorHookTest, InsideALevelOfTheSameKindTheLevelIsActivatedAgain)
{
    AddPlayer("ann");
    WriteFile(At("work/data/theme/other.lvs"), "level{\nname=one\n}\n");
    m_pGameApp->LoadTheme("other");
    ASSERT_EQ(m_pGameApp->StartLevel("other", 0), 0);
    ASSERT_EQ(Focus(), "impact");
    ASSERT_EQ(m_pImpact->activations, 1);

    Request("edit", 1);
    EXPECT_TRUE(Logged("text cKV: Start level 'second'(1) from theme 'edit'\n")) << m_Log.All();
    EXPECT_EQ(m_pImpact->deactivations, 1);
    EXPECT_EQ(m_pImpact->activations, 2);
    EXPECT_EQ(m_Log.All().find("focused already"), string::npos) << m_Log.All();
    EXPECT_EQ(m_pGame->m_nPause, 0);
}

} // namespace
