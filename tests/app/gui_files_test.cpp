// The bundled GUI files of the message box, the debug overlay and the texture viewer, built as the
// application builds them: every control the window functions look up is there with its class.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/controls/game_controls_lua.h"
#include "app/screens/add_window.h"
#include "app/screens/dump_wf.h"
#include "app/screens/hud_wf.h"
#include "app/screens/menu_wf.h"
#include "app/screens/message_box_wf.h"
#include "app/screens/profile_wf.h"
#include "core/filename.h"
#include "core/paths.h"
#include "gui/button_ctrl.h"
#include "gui/edit_ctrl.h"
#include "gui/gui_lua_test_util.h"
#include "gui/image_ctrl.h"
#include "gui/label_ctrl.h"

namespace
{

using orv::string;

// Builds windows from the real GUI files in the source tree and checks them against the window
// functions that use them, so a control renamed or removed in a file fails here and not at run
// time. Build loads one file into the shared GUI, binds it to a window function and treats any log
// entry as a failure. The tests then look controls up by name and class, and some fill or paint
// the window to check its layout. SetUp needs the base fixture's script state before it can
// register the game's own controls, and the path variable before any file is loaded.
class GUIFilesTest : public orv_test::cGUILuaTest
{
protected:
    void SetUp() override
    {
        cGUILuaTest::SetUp();
        RegisterGameControlsLua(orv::g_pScript->GetState());
        // The screen files load the shared parts from {StaticPath}/gui.
        orv::SetPathVar(orv::e_StaticPath, ORV_TEST_SOURCE_DIR "/data");
    }
    // Clears the log first, so that only messages from this file count, and fails the test on any
    // entry, even a warning. It still returns the window, which may be null; callers check it
    // before using it.
    orv::cWindow* Build(const string& name, const string& file, orv::cWindowFunction* function)
    {
        m_Log.entries.clear();
        orv::cWindow* w = AddWindowFromFile(gui.get(), name, orv::filename(ORV_TEST_SOURCE_DIR "/data/gui/" + file),
                                            function);
        EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
        return w;
    }
};

TEST_F(GUIFilesTest, TheMessageBoxFileHasEveryControlTheBoxFills)
{
    cMessageBoxWF* box = new cMessageBoxWF;
    orv::cWindow* w = Build("messagebox", "game_messagebox.lua", box);
    ASSERT_NE(w, nullptr);
    // Loading the file has to bind the function to the window, since SetText and SetButtons work
    // on the controls of that window.
    EXPECT_EQ(box->GetWindow(), w);
    EXPECT_TRUE(w->IsModal());
    EXPECT_TRUE(w->IsActive());
    for (const char* name : {"ok", "cancel"})
        EXPECT_NE(w->FindControlAs<orv::cButtonSysCtrl>(name), nullptr) << name;
    for (const char* name : {"image", "icon"})
        EXPECT_NE(w->FindControlAs<orv::cImageCtrl>(name), nullptr) << name;
    // Marks the end of the labels line0 to line5: the box has room for six lines, and the text set
    // below fills exactly those.
    EXPECT_EQ(w->FindControlByName("line6"), nullptr);
    EXPECT_EQ(w->FindControlByName("text"), nullptr) << "the text goes over the lines";

    ASSERT_EQ(box->SetText("a\nb\nc\nd\ne\nf", "Title"), 0);
    for (int i = 0; i < 6; ++i)
    {
        const auto* line = w->FindControlAs<orv::cLabelCtrl>("line" + std::to_string(i));
        ASSERT_NE(line, nullptr) << i;
        // Line i gets the i-th letter, so lines that are swapped or shifted by one are noticed
        // too.
        EXPECT_EQ(line->GetText(), string(1, static_cast<char>('a' + i)));
    }
    EXPECT_EQ(w->FindControlAs<orv::cLabelCtrl>("title")->GetText(), "Title");
    // An empty caption hides the button but leaves the control in the window, so it can still be
    // found by name.
    box->SetButtons("Ok", "");
    EXPECT_FALSE(w->FindControlByName("cancel")->GetState(orv::cCtrl::e_Visibility));
    // The panel spans 130 to 670: a lone "ok" stands in its middle, and goes back beside "cancel".
    const orv::cCtrl* ok = w->FindControlByName("ok");
    // The middle of 130 to 670 is 400, the middle of a screen 800 wide.
    EXPECT_FLOAT_EQ(ok->GetRect().x + ok->GetRect().w * 0.5f, 400.0f);
    box->SetButtons("Yes", "No");
    // Setting two captions must undo the centring of the lone button; otherwise "ok" would stay in
    // the middle, where it crowds "cancel".
    EXPECT_FLOAT_EQ(ok->GetRect().x, 250.0f);
    EXPECT_LT(ok->GetRect().x + ok->GetRect().w, w->FindControlByName("cancel")->GetRect().x);
}

TEST_F(GUIFilesTest, TheMessageBoxPanelFitsItsLinesAboutTheMiddle)
{
    cMessageBoxWF* box = new cMessageBoxWF;
    orv::cWindow* w = Build("messagebox", "game_messagebox.lua", box);
    ASSERT_NE(w, nullptr);
    // Looks the control up and reads its rectangle at each call, because setting the text and the
    // buttons moves the controls in every case.
    auto rect = [&](const char* name) { return w->FindControlByName(name)->GetRect(); };
    // Touching edges count as inside.
    auto inside = [](const rectf& inner, const rectf& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
               inner.y + inner.h <= outer.y + outer.h;
    };
    struct cCase
    {
        const char* text;
        const char* cancel;
        float width; // of the panel; glyphs are 10 wide here
        float height;
    };
    // The third text shows the width rule: its longest line has 51 glyphs, so 51 * 10 + 126 + 26 =
    // 662. Its five lines make the panel 276 high, 24 more than the 252 for four, and six lines
    // give 300. The last text would need 730 + 152 = 882 and is held at 800 - 2 * 26 = 748.
    const cCase cases[] = {
        // Short texts: the narrowest box, four rows high for the picture beside them.
        {"Saved.", "", 360, 252},
        {"Delete the player?", "No", 360, 252},
        // Picture and margins (126 left, 26 right) about the longest line; a row more per line.
        {"The robots are beaten and the bricks lie in pieces.\nb\nc\nd\ne", "", 662, 276},
        {"a\nb\nc\nd\ne\nf", "Cancel", 360, 300},
        // No wider than the screen, 26 from its edges.
        {"An uncommonly long line that does not fit beside the picture at all, none", "", 748, 252},
    };
    for (const cCase& c : cases)
    {
        // One box goes through all cases, so a size left over from a wider or higher text would
        // show up in the next case.
        ASSERT_EQ(box->SetText(c.text, "Information"), 0);
        box->SetButtons("Ok", c.cancel);
        const rectf panel = rect("panel");
        EXPECT_FLOAT_EQ(panel.w, c.width) << c.text;
        EXPECT_FLOAT_EQ(panel.h, c.height) << c.text;
        EXPECT_FLOAT_EQ(panel.x + panel.w * 0.5f, 400.0f) << c.text;
        // The button row stays where the file put it: the end-to-end tests click a lone Ok at
        // (360, 190).
        EXPECT_FLOAT_EQ(panel.y, 150.0f) << c.text;
        const rectf ok = rect("ok");
        EXPECT_TRUE(inside(ok, panel)) << c.text;
        // An empty cancel caption means the button is hidden, and its place is not checked; the
        // lone "ok" is checked against the clicked point instead.
        if (*c.cancel)
            EXPECT_TRUE(inside(rect("cancel"), panel)) << c.text;
        else
            EXPECT_TRUE(ok.Contains(360, 190)) << c.text;
        for (const char* name : {"title", "icon", "image"})
            EXPECT_TRUE(inside(rect(name), panel)) << name << ": " << c.text;
        // Every filled line lies in the panel right of the picture, the first a row below the title.
        const rectf image = rect("image");
        // Starts above any real position, so the first filled line replaces it.
        float lowest = 1e9f;
        for (int i = 0; i < 6; ++i)
        {
            const auto* line = w->FindControlAs<orv::cLabelCtrl>("line" + std::to_string(i));
            // Labels without text are skipped, since a hidden or unused line need not lie inside a
            // panel made smaller for fewer lines.
            if (line->GetText().empty()) continue;
            const rectf text = line->GetTextRect();
            // The widest panel is exempt because its text is longer than the panel can hold and
            // runs over the right edge.
            EXPECT_TRUE(inside(text, panel) || panel.w == 748.0f) << i << ": " << c.text;
            EXPECT_GT(text.x, image.x + image.w) << i << ": " << c.text;
            // y points up, so a line below the title ends at a smaller y than the title starts.
            EXPECT_LT(text.y + text.h, rect("title").y) << i << ": " << c.text;
            lowest = std::min(lowest, text.y);
        }
        // Together with the title check this keeps the text between the buttons and the title,
        // whatever the number of lines.
        EXPECT_GT(lowest, ok.y + ok.h) << c.text;
    }
}

TEST_F(GUIFilesTest, TheDebugOverlayShowsItsThreeFiguresAtEveryPaint)
{
    orv::cWindow* w = Build("dump", "sys_dump.lua", new cDumpWF);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsActive()) << "the overlay takes no input";
    gui->ShowWindow("dump");
    // The labels get their figures while the window is painted, so they are read only after a
    // render of the shown window.
    gui->Render();
    // No engine object here: every figure is 0.
    EXPECT_EQ(w->FindControlAs<orv::cLabelCtrl>("fps")->GetText(), "0");
    EXPECT_EQ(w->FindControlAs<orv::cLabelCtrl>("poly")->GetText(), "0:0");
    EXPECT_EQ(w->FindControlAs<orv::cLabelCtrl>("timer")->GetText(), "0.0000:0.0000");
}

TEST_F(GUIFilesTest, TheTextureViewerShowsAPictureAndItsName)
{
    orv::cWindow* w = Build("texture", "sys_texture.lua", new orv::cWindowFunction);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsActive());
    EXPECT_NE(w->FindControlAs<orv::cImageCtrl>("texture"), nullptr);
    EXPECT_NE(w->FindControlAs<orv::cLabelCtrl>("name"), nullptr);
    // The position in the file matters here, not only the name: code may address the picture by
    // index 2, so a control inserted before it would break that.
    EXPECT_EQ(w->GetControl(2), w->FindControlByName("texture")) << "the index the file's comment gives";
}

TEST_F(GUIFilesTest, EveryScreenFileBuildsTheControlsItsScreenNeeds)
{
    struct cCase
    {
        const char* window;
        const char* file;
        // A plain function pointer. The lambdas below name cBaseWF* as their return type because
        // one returning a pointer to the derived class would not convert to it.
        cBaseWF* (*make)();
        bool active;
        // Looked up by name with the class the screen or the level takes it as.
        std::vector<std::pair<const char*, const char*>> controls;
    };
    const auto button = "cButtonHighlightCtrl";
    // One row per screen. The two HUD windows, impact and scroller, are the ones expected to be
    // inactive, so that they take no input during play. A control that a screen starts to look up
    // should be added to its row.
    const cCase cases[] = {
        {"main", "game_main.lua", [] () -> cBaseWF* { return new cMainKVWF; }, true,
         {{"lbProfile", "cLabelSysCtrl"}, {"btStart", button}, {"btProfile", button}, {"btOptions", button},
          {"btHighscores", button}, {"btHelp", button}, {"btExit", button}, {"logo", "cButtonLogoCtrl"}}},
        {"start1", "game_start1.lua", [] () -> cBaseWF* { return new cStartWF; }, true,
         {{"ctrlThemes", "cImageListCtrl"}, {"ctrlLevels", "cImageListCtrl"}, {"btBack", button},
          {"btPlay", button}, {"btPrev", button}, {"btNext", button}, {"preview", "cImageCtrl"},
          {"slThemes", "cSliderHighlightCtrl"}, {"lbChoice", "cLabelSysCtrl"}}},
        {"startN", "game_startN.lua", [] () -> cBaseWF* { return new cStartWF; }, true,
         {{"ctrlThemes", "cImageListCtrl"}, {"ctrlLevels", "cImageListCtrl"}, {"btBack", button},
          {"btPlay", button}, {"btPrev", button}, {"btNext", button}, {"preview", "cImageCtrl"},
          {"slThemes", "cSliderHighlightCtrl"}, {"lbChoice", "cLabelSysCtrl"}}},
        {"escape", "game_escape.lua", [] () -> cBaseWF* { return new cEscapeKVWF; }, true,
         {{"btResume", button}, {"btOptions", button}, {"btEnd", button}, {"btExit", button}}},
        {"impact", "game_impact.lua", [] () -> cBaseWF* { return new cImpactWF; }, false,
         {{"lbPlayer", "cLabelSysCtrl"}, {"lbScore", "cLabelSysCtrl"}, {"lbLives", "cLabelSysCtrl"},
          {"lbRobots", "cLabelSysCtrl"}, {"lbFPS", "cLabelSysCtrl"}, {"lbBoss", "cLabelSysCtrl"},
          {"pbBoss", "cProgressBarSysCtrl"}, {"frmBoss", "cFrameCtrl"}, {"lstBonuses", "cBonusListCtrl"},
          {"effRobots2Life", "cRobots2LifeCtrl"}}},
        {"scroller", "game_scroller.lua", [] () -> cBaseWF* { return new cScrollerWF; }, false,
         {{"lbPlayer", "cLabelSysCtrl"}, {"lbScore", "cLabelSysCtrl"}, {"lbLives", "cLabelSysCtrl"},
          {"lbRobots", "cLabelSysCtrl"}, {"lbFPS", "cLabelSysCtrl"}, {"pbTime", "cProgressBarSysCtrl"},
          {"lstBonuses", "cBonusListCtrl"}, {"effRobots2Life", "cRobots2LifeCtrl"}}},
        {"profile_select", "game_profile_select.lua", [] () -> cBaseWF* { return new cProfileSelectWF; }, true,
         {{"lstProfile", "cListSysCtrl"}, {"slProfile", "cSliderHighlightCtrl"}, {"btAdd", button},
          {"btDelete", button}, {"btOk", button}}},
        {"profile_add", "game_profile_add.lua", [] () -> cBaseWF* { return new cProfileAddWF; }, true,
         {{"name", "cEditSysCtrl"}, {"easy", "cCheckBoxHighlightCtrl"}, {"medium", "cCheckBoxHighlightCtrl"},
          {"hard", "cCheckBoxHighlightCtrl"}, {"ok", button}, {"escape", button}}},
        {"profile_rename", "game_profile_rename.lua", [] () -> cBaseWF* { return new cProfileRenameWF; }, true,
         {{"name", "cEditSysCtrl"}, {"easy", "cCheckBoxHighlightCtrl"}, {"medium", "cCheckBoxHighlightCtrl"},
          {"hard", "cCheckBoxHighlightCtrl"}, {"ok", button}, {"escape", button}}},
    };
    for (const cCase& c : cases)
    {
        // Adds the file name to any failure in this pass, including those raised inside Build.
        SCOPED_TRACE(c.file);
        // A new function object for each window, passed on to Build; the pointer is kept here only
        // to ask it for errors.
        cBaseWF* function = c.make();
        orv::cWindow* w = Build(c.window, c.file, function);
        ASSERT_NE(w, nullptr);
        // The function does its own lookups when it is bound to the window; the table below names
        // the controls one by one, so a failure tells which is wrong.
        EXPECT_FALSE(function->HasError()) << "the screen found what it needs";
        EXPECT_EQ(w->IsActive(), c.active);
        for (const auto& [name, type] : c.controls)
        {
            const orv::cCtrl* ctrl = w->FindControlByName(name);
            ASSERT_NE(ctrl, nullptr) << name;
            // Compares the exact class name, so a base class or another class under the same name
            // fails as well.
            EXPECT_STREQ(ctrl->GetTypeName(), type) << name;
        }
        // A click that names no control comes with id 0: no button may sit there.
        const string first = w->GetControl(0)->GetName();
        // rfind with position 0 can match only at the start, so this tests for the prefix "bt".
        // The name "ok" is tested separately because some forms use it for a button without that
        // prefix.
        EXPECT_NE(first.rfind("bt", 0), 0u) << first;
        EXPECT_NE(first, "ok");
    }
}

TEST_F(GUIFilesTest, TheNameFieldsTextKeepsAMarginFromTheFieldsEdge)
{
    for (const char* file : {"game_profile_add.lua", "game_profile_rename.lua"})
    {
        SCOPED_TRACE(file);
        // The window name contains the file name, so the two forms do not share a name in the one
        // GUI.
        orv::cWindow* w = Build(string("form ") + file, file, new cProfileAddWF);
        auto* edit = w->FindControlAs<orv::cEditSysCtrl>("name");
        ASSERT_NE(edit, nullptr);
        const orv::cLabelCtrl& text = edit->GetLabel();
        // At least half a glyph between the left edge of the field and its text; the checks below
        // make sure that the margin is not won by pushing the text out at the bottom or squeezing
        // it.
        EXPECT_GE(text.GetRect().x - edit->GetRect().x, text.GetCharWidth() * 0.5f);
        EXPECT_GE(text.GetRect().y, edit->GetRect().y);
        EXPECT_GE(text.GetRect().h, text.GetCharHeight()) << "the text keeps its height";
    }
}

TEST(GUIPicturesTest, NoScreenPictureIsTakenForALevelBackground)
{
    // Textures whose names begin with "back" are the levels' backgrounds to the resource parser.
    size_t pictures = 0;
    // These folders belong to the build tree. A missing one makes directory_iterator throw, which
    // fails the test.
    for (const char* folder : {ORV_TEST_BINARY_DIR "/data/texture/gui", ORV_TEST_BINARY_DIR "/data/texture/splash",
                               ORV_TEST_BINARY_DIR "/fsdata"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            const string name = entry.path().filename().string();
            // The same prefix test as for the buttons above: only a name that begins with "back"
            // is refused, not one that contains it.
            EXPECT_NE(name.rfind("back", 0), 0u) << name;
            ++pictures;
        }
    // Without a lower limit, empty folders would pass, as the loop would have nothing to check.
    EXPECT_GE(pictures, 19u) << "the GUI's, the logo's and the splash's pictures were generated";
}

} // namespace
