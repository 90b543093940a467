// The loading widget's view on the GUI: the window "loading" with the progress bar and label it
// finds by name and class.
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/label_ctrl.h"
#include "gui/loading_view.h"
#include "gui/progress_bar_ctrl.h"
#include "gui_test_util.h"

namespace
{

using orv::cGUI;
using orv::cWindow;
using orv::string;
using orv_test::cGUITest;

TEST_F(cGUITest, LoadingViewWritesIntoTheProgressBarAndLabelItFinds)
{
    cWindow* w = MakeWindow("loading");
    auto* progress = new orv::cProgressBarSysCtrl(w, "progress");
    auto* label = new orv::cLabelSysCtrl(w, "label");
    progress->SetValue(0.75f);
    orv::cGUILoadingView view(&gui);
    EXPECT_FALSE(view.HasLabel());
    view.Open();
    EXPECT_TRUE(view.HasLabel());
    EXPECT_TRUE(view.HasProgress());
    EXPECT_EQ(progress->GetValue(), 0.0f);
    EXPECT_EQ(Shown(), (std::vector<unsigned>{1}));
    view.SetLabel("texture/gui.png");
    view.SetProgress(0.5f);
    EXPECT_EQ(label->GetText(), "texture/gui.png");
    view.SetLabel("data\\sound\\level_fail.wav");
    EXPECT_EQ(label->GetText(), "data/sound/level_fail.wav") << "the platform's separators";
    EXPECT_EQ(progress->GetValue(), 0.5f);
    view.Close();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "loading: 11 0 0"), journal.end());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(cGUITest, LoadingViewLeavesOutWhatIsMissingOrOfAnotherClass)
{
    // A label called "progress" and a progress bar called "label": neither is used.
    cWindow* w = MakeWindow("loading");
    new orv::cLabelCtrl(w, "progress");
    auto* bar = new orv::cProgressBarSysCtrl(w, "label");
    orv::cGUILoadingView view(&gui);
    view.Open();
    EXPECT_FALSE(view.HasLabel());
    EXPECT_FALSE(view.HasProgress());
    view.SetLabel("x");
    view.SetProgress(1.0f);
    EXPECT_EQ(bar->GetValue(), 0.0f);
    EXPECT_EQ(Shown(), (std::vector<unsigned>{1}));

    // No window: the GUI's warning, nothing found, nothing shown; no GUI at all: nothing happens.
    cGUI other(800.0f, 600.0f);
    orv::cGUILoadingView lost(&other);
    m_Log.entries.clear();
    lost.Open();
    EXPECT_FALSE(lost.HasLabel());
    EXPECT_FALSE(lost.HasProgress());
    EXPECT_NE(m_Log.All().find("Window with name 'loading' not found!"), string::npos) << m_Log.All();
    orv::cGUILoadingView none(nullptr);
    none.Open();
    none.SetProgress(0.5f);
    none.Close();
    EXPECT_FALSE(none.HasProgress());
}

} // namespace
