#pragma once
// Screens under test: the engine object with its GUI drawing into a recording batch (the message
// box pauses through it), a host that journals what the screens tell the application, and helpers
// that drive the GUI by its fixed step.
#include <functional>

#include "app/screen_host.h"
#include "core/game.h"
#include "core/game_test_util.h"
#include "gui/gui.h"
#include "gui/gui_test_util.h"
#include "gui/window.h"

namespace orv_test
{

class cJournalHost final : public cScreenHost
{
public:
    void OnWindowClosed(const orv::string& window) override
    {
        calls.push_back("closed " + window);
        if (onClosed) onClosed(window);
    }
    void SetCursor(const orv::string& shape) override { calls.push_back("cursor " + shape); }
    void OnBrokenScreenLeft(const orv::string& window) override { calls.push_back("left " + window); }

    std::vector<orv::string> calls;
    std::function<void(const orv::string&)> onClosed;
};

class cScreenTest : public cGameTest
{
protected:
    void SetUp() override
    {
        cGameTest::SetUp();
        gui = m_pGame->m_pGUI;
        gui->SetBatch(&batch);
        gui->m_nViewportWidth = 800;
        gui->m_nViewportHeight = 600;
        gui->SetCursorReader(cInjectedCursor::Read);
        cInjectedCursor::valid = true;
        SetScreenHost(&host);
        m_Log.entries.clear();
    }
    void TearDown() override
    {
        SetScreenHost(nullptr);
        gui->SetBatch(nullptr);
        cGameTest::TearDown();
    }

    // A named, active window with the function, built as the application builds screens: the
    // function hears e_wndAfterCreate once the controls exist (`fill` makes them).
    orv::cWindow* MakeScreen(const orv::string& name, orv::cWindowFunction* function,
                             const std::function<void(orv::cWindow*)>& fill = {})
    {
        orv::cWindow* w = new orv::cWindow(function, gui);
        w->SetName(name);
        w->SetActive(true);
        if (fill) fill(w);
        gui->SendMessage(w->GetID(), cGUI::e_wndAfterCreate, 0, 0);
        return w;
    }
    // GUI steps of 1/30 s.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            gui->Update(1.0f / 30.0f);
    }
    // Steps for at most `seconds` until the condition holds; false when it never did.
    bool StepUntil(const std::function<bool()>& done, float seconds = 5.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds * 30.0f) + 1; ++i)
        {
            if (done()) return true;
            gui->Update(1.0f / 30.0f);
        }
        return done();
    }
    bool IsShown(const orv::string& name) const { return gui->IsWindowShown(name); }

    cGUI* gui = nullptr;
    cRecordingBatch batch;
    cJournalHost host;
};

} // namespace orv_test
