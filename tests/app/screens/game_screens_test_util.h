#pragma once
// The game application over a copy of the bundled GUI files, every screen built as after loading,
// with a current player; helpers reach windows and controls by name and drive the GUI by its
// fixed step.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "app/controls/game_controls_lua.h"
#include "app/kelvaro.h"
#include "app/saves/player.h"
#include "core/game_test_util.h"
#include "core/script.h"
#include "gui/gui.h"
#include "gui/label_ctrl.h"
#include "gui/window.h"

namespace orv_test
{

using orv::cGUI;
using orv::string;

inline const int c_AllPages[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

class cGameScreensTest : public cGameTest
{
protected:
    void TearDown() override
    {
        delete m_pApp;
        EXPECT_EQ(chdir("/"), 0);
        cGameTest::TearDown();
    }
    // The application over a copy of the bundled GUI files with only the help pages given.
    void Start(const std::vector<int>& pages = std::vector<int>(std::begin(c_AllPages), std::end(c_AllPages)))
    {
        namespace fs = std::filesystem;
        MakeDirs(At("work/data/theme"));
        MakeDirs(At("work/data/gui"));
        for (const auto& entry : fs::directory_iterator(ORV_TEST_SOURCE_DIR "/data/gui"))
        {
            const string name = entry.path().filename().string();
            if (name.rfind("game_help0", 0) == 0) continue;
            fs::copy_file(entry.path(), At("work/data/gui/" + name));
        }
        for (int page : pages)
        {
            const string name = "game_help0" + std::to_string(page) + ".lua";
            fs::copy_file(ORV_TEST_SOURCE_DIR "/data/gui/" + name, At("work/data/gui/" + name));
        }
        if (m_Damage) m_Damage(At("work/data/gui/"));
        ASSERT_EQ(chdir(At("work").c_str()), 0);
        // The script state lives as long as the game object: its classes are registered once.
        if (!m_bControlsRegistered) RegisterGameControlsLua(orv::g_pScript->GetState());
        m_bControlsRegistered = true;
        m_pApp = new cKelvaro;
        m_pApp->OnLoadingComplete();
        m_pPlayer = m_pApp->CreatePlayer("ann");
        m_pPlayer->strName = "ann";
        m_pApp->AddPlayer(m_pPlayer);
        m_pApp->m_pPlayer = m_pPlayer;
        Steps(20);
        m_StartLog = m_Log.All();
        m_Log.entries.clear();
    }
    orv::cGUI& GUI() { return *m_pGame->m_pGUI; }
    orv::cWindow* Window(const string& name) { return GUI().GetWindowByName(name); }
    template <class T> T* Ctrl(const string& window, const string& name)
    {
        orv::cWindow* w = Window(window);
        T* ctrl = w ? w->FindControlAs<T>(name) : nullptr;
        EXPECT_NE(ctrl, nullptr) << window << " " << name;
        return ctrl;
    }
    string Text(const string& window, const string& label)
    {
        auto* ctrl = Ctrl<orv::cLabelCtrl>(window, label);
        return ctrl ? ctrl->GetText() : "<missing>";
    }
    void Send(const string& window, unsigned msg, unsigned wparam, unsigned lparam)
    {
        GUI().SendMessage(Window(window)->GetID(), msg, wparam, lparam);
    }
    void Click(const string& window, const string& control)
    {
        Send(window, cGUI::e_btnClick, 0, Window(window)->FindControl(control));
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            GUI().Update(1.0f / 30.0f);
    }
    bool StepUntil(const std::function<bool()>& done, float seconds = 10.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds * 30.0f); ++i)
        {
            if (done()) return true;
            GUI().Update(1.0f / 30.0f);
        }
        return done();
    }
    bool Shown(const string& name) { return GUI().IsWindowShown(name); }
    cBalance& Balance() { return m_pApp->GetBalance(m_pApp->GetDifficulty()); }

    cKelvaro* m_pApp = nullptr;
    cPlayer* m_pPlayer = nullptr;
    bool m_bControlsRegistered = false;
    // Spoils files of the copied GUI folder (given with its trailing slash) before the screens are built.
    std::function<void(const string&)> m_Damage;
    // What the start logged.
    string m_StartLog;
};

} // namespace orv_test
