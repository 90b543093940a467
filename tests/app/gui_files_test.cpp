// The bundled GUI files of the message box, the debug overlay and the texture viewer, built as the
// application builds them: every control the window functions look up is there with its class.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/add_window.h"
#include "app/dump_wf.h"
#include "app/game_controls_lua.h"
#include "app/message_box_wf.h"
#include "core/filename.h"
#include "gui/button_ctrl.h"
#include "gui/gui_lua_test_util.h"
#include "gui/image_ctrl.h"
#include "gui/label_ctrl.h"

namespace
{

using orv::string;

class GUIFilesTest : public orv_test::cGUILuaTest
{
protected:
    void SetUp() override
    {
        cGUILuaTest::SetUp();
        RegisterGameControlsLua(orv::g_pScript->GetState());
    }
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
    EXPECT_EQ(box->GetWindow(), w);
    EXPECT_TRUE(w->IsModal());
    EXPECT_TRUE(w->IsActive());
    for (const char* name : {"ok", "cancel"})
        EXPECT_NE(w->FindControlAs<orv::cButtonSysCtrl>(name), nullptr) << name;
    for (const char* name : {"image", "icon"})
        EXPECT_NE(w->FindControlAs<orv::cImageCtrl>(name), nullptr) << name;
    EXPECT_EQ(w->FindControlByName("line6"), nullptr);
    EXPECT_EQ(w->FindControlByName("text"), nullptr) << "the text goes over the lines";

    ASSERT_EQ(box->SetText("a\nb\nc\nd\ne\nf", "Title"), 0);
    for (int i = 0; i < 6; ++i)
    {
        const auto* line = w->FindControlAs<orv::cLabelCtrl>("line" + std::to_string(i));
        ASSERT_NE(line, nullptr) << i;
        EXPECT_EQ(line->GetText(), string(1, static_cast<char>('a' + i)));
    }
    EXPECT_EQ(w->FindControlAs<orv::cLabelCtrl>("title")->GetText(), "Title");
    box->SetButtons("Ok", "");
    EXPECT_FALSE(w->FindControlByName("cancel")->GetState(orv::cCtrl::e_Visibility));
}

TEST_F(GUIFilesTest, TheDebugOverlayShowsItsThreeFiguresAtEveryPaint)
{
    orv::cWindow* w = Build("dump", "sys_dump.lua", new cDumpWF);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsActive()) << "the overlay takes no input";
    gui->ShowWindow("dump");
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
    EXPECT_EQ(w->GetControl(2), w->FindControlByName("texture")) << "the index the file's comment gives";
}

TEST(GUIPicturesTest, NoScreenPictureIsTakenForALevelBackground)
{
    // Textures whose names begin with "back" are the levels' backgrounds to the resource parser.
    size_t pictures = 0;
    for (const char* folder : {ORV_TEST_BINARY_DIR "/data/texture/gui", ORV_TEST_BINARY_DIR "/fsdata"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            const string name = entry.path().filename().string();
            EXPECT_NE(name.rfind("back", 0), 0u) << name;
            ++pictures;
        }
    EXPECT_GE(pictures, 16u) << "the GUI's pictures and the logo's were generated";
}

} // namespace
