// Windows built from GUI files: FillWindow fills the new window, whatever the file does the window
// function hears e_wndAfterCreate, and the bundled loading screen has what the loading widget needs.
#include <gtest/gtest.h>

#include <map>

#include "app/screens/add_window.h"
#include "core/filename.h"
#include "core/native_path.h"
#include "gui/gui_lua_test_util.h"
#include "gui/label_ctrl.h"
#include "gui/loading_view.h"
#include "gui/progress_bar_ctrl.h"

namespace
{

using orv::cGUI;
using orv::cWindow;
using orv::string;
using orv_test::cJournal;
using orv_test::cRecordingWF;

class AddWindowTest : public orv_test::cGUILuaTest
{
protected:
    // Writes the GUI file and builds the window `name` from it with a journalling function.
    cWindow* Build(const string& name, const string& file, const string& text)
    {
        WriteFile(At(file), text);
        return AddWindowFromFile(gui.get(), name, orv::filename(At(file)), new cRecordingWF(&journal, name));
    }
};

TEST_F(AddWindowTest, AGUIFileBuildsTheControlsItNamesInOrder)
{
    const cWindow* w =
        Build("options", "options.lua",
              "function FillWindow(wnd)\n"
              "  local title = cLabelSysCtrl(wnd, 'lbTitle') title:SetText('Options')\n"
              "  cImageCtrl(wnd, 'imBack') cFrameCtrl(wnd, 'frBox')\n"
              "  cButtonSysCtrl(wnd, 'btOk'):SetText('Ok') cCheckBoxSysCtrl(wnd, 'cbWindowed')\n"
              "  cSliderSysCtrl(wnd, 'slGamma') cEditSysCtrl(wnd, 'edName') cListSysCtrl(wnd, 'lstProfile')\n"
              "  cTextBoxSysCtrl(wnd, 'tbHelp') cProgressBarSysCtrl(wnd, 'pbLoad') cToolbarSysCtrl(wnd, "
              "'tbTools')\n"
              "  made = wnd:GetName() .. wnd:GetID()\n"
              "end\n");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetName(), "options");
    EXPECT_EQ(gui->GetWindow(1), w);
    EXPECT_EQ(Controls(*w),
              (std::vector<string>{
                  "cCtrl unnamed 0", "cLabelSysCtrl lbTitle 1", "cImageCtrl imBack 2", "cFrameCtrl frBox 3",
                  "cButtonSysCtrl btOk 4", "cCheckBoxSysCtrl cbWindowed 5", "cSliderSysCtrl slGamma 6",
                  "cEditSysCtrl edName 7", "cListSysCtrl lstProfile 8", "cTextBoxSysCtrl tbHelp 9",
                  "cProgressBarSysCtrl pbLoad 10", "cToolbarSysCtrl tbTools 11"}));
    // The file saw the window already named; the function heard its creation, then the file's end.
    EXPECT_EQ(Global("made"), "options1");
    EXPECT_EQ(journal, (cJournal{"options: 8 0 0", "options: 12 0 0"}));
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

TEST_F(AddWindowTest, AFileWithoutFillWindowLeavesItsWindowEmpty)
{
    Build("first", "first.lua", "function FillWindow(wnd) cCtrl(wnd, 'mine') end\n");
    m_Log.entries.clear();
    journal.clear();
    // The previous file's FillWindow is not run for this one.
    const cWindow* second = Build("second", "second.lua", "x = 1\n");
    EXPECT_EQ(Controls(*second), (std::vector<string>{"cCtrl unnamed 0"}));
    EXPECT_EQ(m_Log.entries,
              (std::vector<string>{"warning cMiddle: AddWindow: " + orv::ShownPath(orv::filename(At("second.lua"))) +
                                   " has no function FillWindow\n"}));
    EXPECT_EQ(journal, (cJournal{"second: 8 0 0", "second: 12 0 0"}));
    EXPECT_EQ(Controls(*gui->GetWindow(1)), (std::vector<string>{"cCtrl unnamed 0", "cCtrl mine 1"}));
}

TEST_F(AddWindowTest, GlobalsGuardedByAScriptAreClearedAndReadAsTheyAre)
{
    // A strict mode on _G raises for every new or missing global; the window is built all the same.
    ASSERT_TRUE(Run("setmetatable(_G, {__newindex = function(_, k) error('new global ' .. k) end,\n"
                    "                  __index = function(_, k) error('no global ' .. k) end})"));
    m_Log.entries.clear();
    const cWindow* w =
        Build("strict", "strict.lua", "rawset(_G, 'FillWindow', function(wnd) cCtrl(wnd, 'a') end)\n");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Controls(*w), (std::vector<string>{"cCtrl unnamed 0", "cCtrl a 1"}));
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
    // The next file finds FillWindow cleared, though the guard refuses every assignment.
    const cWindow* bare = Build("bare", "bare.lua", "local x = 1\n");
    EXPECT_EQ(Controls(*bare), (std::vector<string>{"cCtrl unnamed 0"}));
    EXPECT_NE(m_Log.All().find("has no function FillWindow"), string::npos) << m_Log.All();
}

TEST_F(AddWindowTest, BrokenAndMissingFilesStillGiveTheWindowAndItsAfterCreate)
{
    struct cCase
    {
        const char* what;
        const char* text; // null: no file
        std::vector<string> controls;
        const char* logged;
    };
    const cCase cases[] = {
        {"missing", nullptr, {"cCtrl unnamed 0"}, "not found on disk"},
        {"syntax",
         "function FillWindow(wnd) cCtrl(wnd, 'a') \n",
         {"cCtrl unnamed 0"},
         "LoadFile: error in file"},
        // FillWindow runs while the file's own code had failed: the file is not used.
        {"failing file",
         "function FillWindow(wnd) cCtrl(wnd, 'a') end\nerror('broken')\n",
         {"cCtrl unnamed 0"},
         "broken"},
        // The controls made before the error stay in the window.
        {"failing fill",
         "function FillWindow(wnd) cCtrl(wnd, 'a') cCtrl(nil, 'b') end\n",
         {"cCtrl unnamed 0", "cCtrl a 1"},
         "a control needs a window"},
    };
    for (const cCase& c : cases)
    {
        m_Log.entries.clear();
        journal.clear();
        const string file = string(c.what) + ".lua";
        cWindow* w = c.text ? Build(c.what, file, c.text)
                            : AddWindowFromFile(gui.get(), c.what, orv::filename(At(file)),
                                                new cRecordingWF(&journal, c.what));
        ASSERT_NE(w, nullptr) << c.what;
        EXPECT_EQ(w->GetName(), c.what);
        EXPECT_EQ(Controls(*w), c.controls) << c.what;
        EXPECT_EQ(journal, (cJournal{string(c.what) + ": 8 0 0", string(c.what) + ": 12 0 0"})) << c.what;
        EXPECT_NE(m_Log.All().find(c.logged), string::npos) << c.what << "\n" << m_Log.All();
        EXPECT_EQ(m_Log.All().find("has no function FillWindow"), string::npos) << c.what;
    }
    // The stack is left as it was found.
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(AddWindowTest, WithoutAGUINoWindowIsMade)
{
    EXPECT_EQ(
        AddWindowFromFile(nullptr, "nowhere", orv::filename(At("x.lua")), new cRecordingWF(&journal, "x")),
        nullptr);
    EXPECT_EQ(m_Log.All(), "warning cMiddle: AddWindow: no GUI for window 'nowhere'\n");
}

// Texture and font numbers as the bundled data would register them.
unsigned BundledTextures(const string& name)
{
    static const std::map<string, unsigned> textures = {
        {"gui_loading", 11}, {"gui_system", 12}, {"gui_loading_progress", 13}, {"font_system", 14}};
    const auto found = textures.find(name);
    return found == textures.end() ? 0 : found->second;
}

TEST_F(AddWindowTest, TheBundledLoadingScreenShowsTheFileAndTheProgress)
{
    const orv::TextureFinder old = orv::SetTextureFinder(&BundledTextures);
    new orv::cFont("font_system");
    const unsigned font = orv::g_pFontManager->Find("font_system");
    ASSERT_NE(font, 0u);
    cWindow* w = AddWindowFromFile(gui.get(), "loading",
                                   orv::filename(string(ORV_TEST_SOURCE_DIR) + "/data/gui/game_loading.lua"),
                                   new orv::cWindowFunction);
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
    ASSERT_NE(w->FindControlAs<orv::cProgressBarSysCtrl>("progress"), nullptr);
    ASSERT_NE(w->FindControlAs<orv::cLabelSysCtrl>("label"), nullptr);

    // The loading widget's view on it: progress 0 and the window shown at once.
    orv::cGUILoadingView view(gui.get());
    w->FindControlAs<orv::cProgressBarSysCtrl>("progress")->SetValue(0.5f);
    view.Open();
    EXPECT_TRUE(view.HasLabel());
    EXPECT_TRUE(view.HasProgress());
    EXPECT_EQ(w->FindControlAs<orv::cProgressBarSysCtrl>("progress")->GetValue(), 0.0f);
    EXPECT_TRUE(gui->IsWindowShown("loading"));
    view.SetLabel("data/texture/a.png");
    view.SetProgress(0.25f);

    batch.Clear();
    gui->Render();
    // The picture over the whole screen, the trough, the bar at a quarter of its width, the file.
    ASSERT_GE(batch.quads.size(), 2u);
    EXPECT_EQ(batch.quads[0].texture, 11u);
    EXPECT_EQ(batch.quads[0].r, rectf(0, 0, 800, 600));
    ASSERT_EQ(batch.frames.size(), 1u);
    EXPECT_EQ(batch.frames[0].texture, 12u);
    EXPECT_EQ(batch.quads[1].texture, 13u);
    EXPECT_EQ(batch.quads[1].r, rectf(150, 118, 125, 24));
    ASSERT_EQ(batch.texts.size(), 1u);
    EXPECT_EQ(batch.texts[0].text, "data/texture/a.png");
    EXPECT_EQ(batch.texts[0].texture, 14u);
    EXPECT_EQ(batch.texts[0].font, font);
    // Centred under the bar: 18 characters of 8 units.
    EXPECT_EQ(batch.texts[0].pos.x, 328.0f);

    view.Close();
    gui->Update(1.0f / 30.0f);
    EXPECT_FALSE(gui->IsWindowShown("loading"));
    orv::SetTextureFinder(old);
}

} // namespace
