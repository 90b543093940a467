#pragma once
// A script host with the engine's Lua API, a GUI of 800 x 600 drawing into a recording batch as the
// global "theGUI", and the font manager: what GUI files and scripts run against in the program.
#include <memory>

#include "core/engine_api.h"
#include "core/engine_managers.h"
#include "core/script_test_util.h"
#include "graphics/font.h"
#include "gui/gui_test_util.h"

namespace orv_test
{

class cGUILuaTest : public cScriptTest
{
protected:
    void SetUp() override
    {
        cScriptTest::SetUp();
        ASSERT_TRUE(orv::CreateFontManager());
        gui = std::make_unique<cGUI>(800.0f, 600.0f);
        gui->m_nViewportWidth = 800;
        gui->m_nViewportHeight = 600;
        gui->SetBatch(&batch);
        ASSERT_TRUE(orv::RegisterEngineAPI(orv::g_pScript));
        orv::g_pScript->RegisterVar("theGUI", gui.get());
        m_Log.entries.clear();
    }
    // As at shut-down: the script host goes first, then the fonts and the GUI with its windows.
    void TearDown() override
    {
        if (orv::g_pScript) orv::DestroyScript();
        orv::DestroyFontManager();
        gui.reset();
        cScriptTest::TearDown();
    }

    // A chunk that must fail with a Lua error that mentions `text`; the host goes on.
    void ExpectError(const string& chunk, const string& text)
    {
        m_Log.entries.clear();
        EXPECT_FALSE(Run(chunk)) << chunk;
        EXPECT_NE(m_Log.All().find(text), string::npos) << chunk << "\n" << m_Log.All();
    }
    // A named window with a journalling window function.
    cWindow* MakeWindow(const string& name)
    {
        cWindow* w = new cWindow(new cRecordingWF(&journal, name), gui.get());
        w->SetName(name);
        w->SetActive(true);
        return w;
    }
    // "type name id" of every control of the window, in list order.
    static std::vector<string> Controls(const cWindow& w)
    {
        std::vector<string> out;
        for (unsigned i = 0; i < w.GetControlCount(); ++i)
        {
            const cCtrl* c = w.GetControl(i);
            out.push_back(string(c->GetTypeName()) + " " + c->GetName() + " " + std::to_string(c->GetID()));
        }
        return out;
    }

    cRecordingBatch batch;
    cJournal journal;
    std::unique_ptr<cGUI> gui;
};

} // namespace orv_test
