// Escape and Enter on every screen that opens over another, through the frame's input path as the
// keyboard reaches it: the screen on top acts on the key and nothing beneath it does, so a key
// never closes two screens, runs on into the next or ends the program. And the focus a message box
// took comes back to the field that had it.
#include <set>

#include "app/screens/base_wf.h"
#include "app/screens/game_screens_test_util.h"
#include "gui/edit_ctrl.h"
#include "platform/window.h"

namespace
{

using orv::string;

class ScreenKeysTest : public orv_test::cGameScreensTest
{
protected:
    // A press and a release in the next frame, as the keyboard gives them.
    void Key(int code)
    {
        m_Input.queued.push_back({orv::cInput::e_KeyDown, code});
        m_Input.queued.push_back({orv::cInput::e_KeyUp, code});
        RunFrame(1.0 / 30.0);
    }
    // Every fade over.
    void Settle() { Steps(30); }
    std::set<string> ShownScreens()
    {
        std::set<string> shown;
        for (unsigned i = 1; i < GUI().GetWindowCount(); ++i)
        {
            const string& name = GUI().GetWindow(i)->GetName();
            if (name != "dump" && name.rfind("game_help0", 0) != 0 && Shown(name)) shown.insert(name);
        }
        return shown;
    }
    // Whether the program was asked to end; the queue is emptied.
    static bool QuitAsked()
    {
        bool quit = false;
        wnd::cMessage msg;
        while (wnd::PeekMessage(&msg, true))
            if (msg.message == wnd::WM_QUIT) quit = true;
        return quit;
    }
};

TEST_F(ScreenKeysTest, EscapeAndEnterActOnTheScreenOnTopOnly)
{
    struct cCase
    {
        std::vector<const char*> opened; // in order, each settled before the next
        int key;
        std::set<string> shown;
    };
    const int esc = e_keyEscape, enter = e_keyEnter;
    const cCase cases[] = {
        // The players' list: Escape and Enter both take the chosen player back to the main menu.
        {{"main", "profile_select"}, esc, {"main"}},
        {{"main", "profile_select"}, enter, {"main"}},
        // A new player: Escape goes back to the list; Enter with the user's name adds the player
        // and goes back to the list, not on through it.
        {{"main", "profile_select", "profile_add"}, esc, {"main", "profile_select"}},
        {{"main", "profile_select", "profile_add"}, enter, {"main", "profile_select"}},
        // The name of the first start: both lead to the main menu.
        {{"profile_rename"}, esc, {"main"}},
        {{"profile_rename"}, enter, {"main"}},
        // The full-screen menus over the main menu's fade-out.
        {{"main", "options"}, esc, {"main"}},
        {{"main", "highscores"}, esc, {"main"}},
        {{"main", "highscores"}, enter, {"main"}},
        {{"main", "help"}, esc, {"main"}},
        {{"main", "help"}, enter, {"main"}},
        {{"main", "startN"}, esc, {"main"}},
    };
    Start();
    for (const cCase& c : cases)
    {
        string trace;
        for (const char* name : c.opened)
            trace += string(name) + " ";
        SCOPED_TRACE(trace + "key " + std::to_string(c.key));
        for (const string& name : ShownScreens())
            GUI().HideWindow(name);
        Settle();
        ASSERT_TRUE(ShownScreens().empty());
        m_pApp->m_pPlayer = m_pPlayer;
        m_pGame->m_strUserName = "bea" + std::to_string(m_pApp->GetPlayerCount());
        for (const char* name : c.opened)
        {
            m_pApp->OpenWindow(name, 1);
            Settle();
        }
        QuitAsked();
        Key(c.key);
        // A key that reached the screen beneath too would show there once the fades are over.
        Settle();
        EXPECT_EQ(ShownScreens(), c.shown);
        EXPECT_FALSE(QuitAsked()) << "the program still runs";
        EXPECT_EQ(m_pApp->m_pLevel, nullptr) << "no level started";
    }
}

TEST_F(ScreenKeysTest, TheNameFieldHasTheFocusAgainWhenTheMessageBoxAboutItCloses)
{
    Start();
    m_pGame->m_strUserName.clear();
    for (const char* name : {"main", "profile_select", "profile_add"})
    {
        m_pApp->OpenWindow(name, 1);
        Settle();
    }
    orv::cWindow* form = Window("profile_add");
    auto* field = Ctrl<orv::cEditCtrl>("profile_add", "name");
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(form->m_pActiveCtrl, field);
    ASSERT_EQ(field->GetText(), "");

    // No name: the box says so and takes the keys while it shows.
    Key(e_keyEnter);
    Settle();
    ASSERT_TRUE(Shown("messagebox"));
    EXPECT_EQ(form->m_pActiveCtrl, nullptr);
    Key(e_keyEnter);
    Settle();
    ASSERT_FALSE(Shown("messagebox"));

    EXPECT_EQ(form->m_pActiveCtrl, field) << "the field has the focus back";
    for (char c : string("bea"))
        GUI().OnChar(c);
    EXPECT_EQ(field->GetText(), "bea");
    Key(e_keyEnter);
    Settle();
    EXPECT_FALSE(Shown("messagebox"));
    EXPECT_EQ(m_pApp->m_pPlayer->strName, "bea");
    EXPECT_EQ(ShownScreens(), (std::set<string>{"main", "profile_select"}));
}

} // namespace
