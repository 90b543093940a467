// Handlers that show and hide windows, or add controls, while the GUI walks its lists: screens open
// the next screen from a key press, from their hide message and from paint.
#include <algorithm>
#include <set>

#include "gui/gui_test_util.h"

namespace orv_test
{
namespace
{

class ReentrancyTest : public cGUITest
{
protected:
    // As the application opens a screen: every shown window is asked to hide, then the new one shows.
    void OpenScreen(const orv::string& name)
    {
        const std::vector<unsigned> shown = gui.m_Shown;
        for (unsigned index : shown)
            gui.SendMessage(index, cGUI::e_wndHide, 0, 0);
        gui.ShowWindow(name);
    }
    // No index twice, each one a window, and the count matching the active shown windows.
    void ExpectConsistent()
    {
        std::set<unsigned> seen;
        int active = 0;
        for (unsigned index : gui.m_Shown)
        {
            ASSERT_LT(index, gui.GetWindowCount());
            EXPECT_TRUE(seen.insert(index).second) << "window " << index << " listed twice";
            active += gui.m_Windows[index]->IsActive() ? 1 : 0;
        }
        EXPECT_EQ(gui.m_nShownActive, active);
    }
    std::vector<orv::string> ShownNames() const
    {
        std::vector<orv::string> names;
        for (unsigned index : gui.m_Shown)
            names.push_back(gui.m_Windows[index]->GetName());
        return names;
    }
};

TEST_F(ReentrancyTest, EnterOnAScreenOpensTheNextOneDuringTheKeyDispatch)
{
    MakeWindow("below");
    cWindow* main = MakeWindow("main");
    MakeWindow("next", true, true);
    MakeWindow("other");
    for (const char* name : {"below", "main", "next", "other"})
        WF(gui.GetWindowByName(name))->Only({cGUI::e_wndKeyDown});
    WF(main)->hooks[cGUI::e_wndKeyDown] = [&](cWindow*, unsigned key, unsigned)
    {
        if (key == 28) OpenScreen("next");
    };
    for (const char* name : {"other", "below", "main"})
        gui.ShowWindow(name);
    for (int round = 0; round < 3; ++round)
    {
        journal.clear();
        EXPECT_FALSE(gui.OnKeyDown(28)) << round;
        // The windows hidden meanwhile are not offered the key, the one shown meanwhile is not either.
        EXPECT_EQ(journal, cJournal({"main: 3 28 0"}));
        EXPECT_EQ(ShownNames(), std::vector<orv::string>({"next"}));
        ExpectConsistent();
        OpenScreen("other");
        gui.ShowWindow("below");
        gui.HideWindow("below");
        gui.ShowWindow("below");
        gui.ShowWindow("main");
        EXPECT_EQ(ShownNames(), std::vector<orv::string>({"other", "below", "main"}));
        ExpectConsistent();
    }
}

TEST_F(ReentrancyTest, AScreenThatOpensTheNextOneFromItsHideMessageIsRemovedOnce)
{
    MakeWindow("hud");
    cWindow* screen = MakeWindow("screen");
    MakeWindow("next");
    bool opening = false;
    WF(screen)->hooks[cGUI::e_wndHideImmediately] = [&](cWindow*, unsigned, unsigned)
    {
        if (opening) return;
        opening = true;
        OpenScreen("next");
        opening = false;
    };
    gui.ShowWindow("hud");
    gui.ShowWindow("screen");
    EXPECT_EQ(gui.HideWindow("screen"), 0);
    EXPECT_EQ(ShownNames(), std::vector<orv::string>({"next"}));
    ExpectConsistent();
    EXPECT_EQ(gui.m_nShownActive, 1);

    // The same from inside a key dispatch, with a modal screen that gives the input back below.
    screen->SetModal(true);
    WF(screen)->hooks[cGUI::e_wndKeyDown] = [&](cWindow*, unsigned, unsigned) { gui.HideWindow("screen"); };
    gui.ShowWindow("hud");
    gui.ShowWindow("screen");
    EXPECT_TRUE(gui.OnKeyDown(1)); // the modal screen ends the offer
    EXPECT_EQ(ShownNames(), std::vector<orv::string>({"next"}));
    ExpectConsistent();
}

TEST_F(ReentrancyTest, AModalWindowShownAgainFromItsOwnDeactivationWalkIsListedOnce)
{
    cWindow* base = MakeWindow("base");
    MakeWindow("box", true, true);
    gui.ShowWindow("base");
    bool once = false;
    WF(base)->hooks[cGUI::e_wndDeactivate] = [&](cWindow*, unsigned, unsigned)
    {
        if (!once)
        {
            once = true;
            gui.ShowWindow("box");
        }
    };
    gui.ShowWindow("box");
    EXPECT_EQ(ShownNames(), std::vector<orv::string>({"base", "box"}));
    ExpectConsistent();
}

TEST_F(ReentrancyTest, PaintHandlersThatShowAndHideWindowsDrawOnlyWhatIsStillShown)
{
    cWindow* a = MakeWindow("a");
    MakeWindow("b");
    MakeWindow("c");
    MakeCtrl(gui.GetWindowByName("b"), "inB", rectf())->texture = 2;
    MakeCtrl(gui.GetWindowByName("c"), "inC", rectf())->texture = 3;
    MakeCtrl(a, "inA", rectf())->texture = 1;
    WF(a)->hooks[cGUI::e_wndPaint] = [&](cWindow*, unsigned, unsigned)
    {
        if (gui.IsWindowShown("b"))
        {
            gui.HideWindow("b");
            gui.ShowWindow("c");
        }
        else
        {
            gui.HideWindow("c");
            gui.ShowWindow("b");
        }
    };
    gui.ShowWindow("a");
    gui.ShowWindow("b");
    for (int frame = 0; frame < 6; ++frame)
    {
        batch.quads.clear();
        gui.Render();
        std::vector<unsigned> textures;
        for (const cQuad& q : batch.quads)
            textures.push_back(q.texture);
        // The window just hidden is skipped; the one just shown waits for the next frame.
        EXPECT_EQ(textures, std::vector<unsigned>({1, orv::kBatchDefaultTexture})) << frame; // a's control, then the cursor
        ExpectConsistent();
    }
}

TEST_F(ReentrancyTest, ControlsAddedWhileTheWindowLoopsOverItsControlsAreSafe)
{
    cWindow* w = MakeWindow("w");
    struct cGrowingCtrl : cProbeCtrl
    {
        using cProbeCtrl::cProbeCtrl;
        int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override
        {
            if (msg == cGUI::e_wndTimer || msg == cGUI::e_wndMouseEnter)
                for (int i = 0; i < 20; ++i)
                    new cCtrl(GetParent(), "grown");
            return cProbeCtrl::OnMessage(msg, wparam, lparam);
        }
        void Draw() override
        {
            for (int i = 0; i < 20; ++i)
                new cCtrl(GetParent(), "drawn");
            cProbeCtrl::Draw();
        }
    };
    new cGrowingCtrl(w, "grower", rectf(0, 0, 800, 600), nullptr);
    gui.ShowWindow("w");
    gui.OnMouseMove(400, 300);
    gui.Update(1.0f / 30.0f);
    gui.Update(1.0f / 30.0f);
    gui.Render();
    gui.SendMessage(w->GetID(), cGUI::e_wndDeactivate, 0, 0);
    EXPECT_EQ(w->GetControlCount(), 62u);
    EXPECT_EQ(w->FindControl("grower"), 1u);
}

} // namespace
} // namespace orv_test
