// The loading widget: the loader queue worked off one step per update, the progress and the file
// shown for each loader, the label and no-label update patterns, the loading-complete call, and who
// deletes loaders that never ran.
#include <gtest/gtest.h>

#include "graphics/loader_test_util.h"
#include "graphics/render.h"
#include "platform/d3d8_record.h"

namespace
{

using orv_test::cLoaderTest;
using orv_test::cRecordingLoader;

TEST_F(cLoaderTest, FourLoadersShowTheirFilesAndProgressInQuartersThenCompleteOnce)
{
    MakeWidget(true, true);
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        new cRecordingLoader(std::string("{StaticPath}/texture/") + name, m_Runs, m_nDeleted);
    ASSERT_EQ(g_pLoadingWidget->GetQueueLength(), 4u);
    Update(4 * 7);
    EXPECT_EQ(m_Runs, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(m_nDeleted, 4);
    // The 0 set on opening, then one value as each loader is shown; never 1.
    EXPECT_EQ(m_View.progress, (std::vector<float>{0.0f, 0.0f, 0.25f, 0.5f, 0.75f}));
    ASSERT_EQ(m_View.labels.size(), 4u);
    EXPECT_EQ(m_View.labels[0], orv::filename("{StaticPath}/texture/a.png").path());
    EXPECT_EQ(m_View.labels[3], orv::filename("{StaticPath}/texture/d.png").path());
    EXPECT_EQ(m_Host.completions, 0);
    Update();
    EXPECT_EQ(m_Host.completions, 1);
    Update(10);
    EXPECT_EQ(m_Host.completions, 1);
    EXPECT_FALSE(g_pLoadingWidget->IsCompletionPending());
}

TEST_F(cLoaderTest, ALoaderTakesSevenUpdatesWithALabelAndTwoWithout)
{
    struct cCase
    {
        bool label;
        std::vector<int> reads; // the update (from 1) on which each of three loaders runs
        int completion;
    };
    for (const cCase& c : {cCase{true, {7, 14, 21}, 22}, cCase{false, {2, 4, 6}, 7}})
    {
        SCOPED_TRACE(c.label ? "label" : "no label");
        DeleteWidget(g_pLoadingWidget);
        MakeWidget(c.label, false);
        m_Runs.clear();
        for (const char* name : {"a", "b", "c"})
            new cRecordingLoader(name, m_Runs, m_nDeleted);
        std::vector<int> reads;
        int completion = 0;
        for (int update = 1; update <= 30 && !completion; ++update)
        {
            const size_t before = m_Runs.size();
            Update();
            if (m_Runs.size() != before) reads.push_back(update);
            if (m_Host.completions) completion = update;
        }
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(completion, c.completion);
        EXPECT_TRUE(m_View.progress.empty()) << "no progress bar, no values";
        EXPECT_EQ(m_View.labels.size(), c.label ? 3u : 0u);
        m_Host.completions = 0;
        m_View = orv_test::cViewRecord();
    }
}

TEST_F(cLoaderTest, ANewFileIsDrawnOnceATenthOfASecondPassedSinceTheLastFrame)
{
    cLoadingWidget* widget = MakeWidget(true, true);
    for (const char* name : {"a", "b"})
        new cRecordingLoader(name, m_Runs, m_nDeleted);
    EXPECT_FALSE(widget->IsPictureUnchanged()) << "opened: drawn at once";
    widget->Render();
    EXPECT_TRUE(widget->IsPictureUnchanged());
    // Updates 40 ms apart, each frame drawn only when the picture asks for it, as the frame loop does.
    // "a" is shown on update 1 and drawn on update 3; "b" is shown on update 8, 0.2 s after that frame.
    std::vector<int> drawn;
    for (int update = 1; update <= 30; ++update)
    {
        widget->Update(0.04f);
        if (widget->IsPictureUnchanged()) continue;
        drawn.push_back(update);
        widget->Render();
    }
    EXPECT_EQ(drawn, (std::vector<int>{3, 8}));
    EXPECT_EQ(m_Runs, (std::vector<std::string>{"a", "b"}));
    // Shown again later: drawn again at once.
    widget->OnDeactivate();
    EXPECT_FALSE(widget->IsPictureUnchanged());
}

TEST_F(cLoaderTest, AnEmptyLoadingScriptCompletesOnTheFirstUpdate)
{
    WriteFile(Data("conf/loading.lua"), "-- nothing to load\n");
    MakeWidget(true, true);
    EXPECT_EQ(m_View.opens, 1);
    EXPECT_EQ(m_Host.completions, 0);
    Update();
    EXPECT_EQ(m_Host.completions, 1);
    Update(5);
    EXPECT_EQ(m_Host.completions, 1);
    // Focus elsewhere hides the window; coming back runs the script and completes once more.
    new orv_test::cRecordingWidget("other");
    m_pGame->SetFocusWidget("other");
    EXPECT_EQ(m_View.closes, 1);
    m_pGame->SetFocusWidget("loading");
    Update(3);
    EXPECT_EQ(m_Host.completions, 2);
}

TEST_F(cLoaderTest, LoadersMadeByTheScriptSurviveCollectionAndTakeParametersSetLater)
{
    // Textures of the same file: the second finds the first and reads nothing.
    WriteFile(Data("conf/loading.lua"), "cLoadTexture('{StaticPath}/a.bmp')\n"
                                        "local t = cLoadTexture('{StaticPath}/a.bmp')\n"
                                        "t:SetParameters(5)\n"
                                        "local s = cLoadSound('{StaticPath}/s.wav', false)\n"
                                        "s:SetParameters(3)\n"
                                        "cLoadMesh('{StaticPath}/m.3ds'):SetParameters(7)\n"
                                        "cLoadBrickMesh('{StaticPath}/b.3ds'):SetParameters(3)\n"
                                        "cLoadMusic('music000', '{StaticPath}/m.mod', 2, 2, false)\n"
                                        "cLoadMusic('{StaticPath}/n.mod', true)\n"
                                        "cLoadScene('{StaticPath}/s.3ds')\n"
                                        "cLoadBrickMaterial('{StaticPath}/brick')\n"
                                        "t = nil s = nil collectgarbage() collectgarbage()\n");
    MakeWidget(false, true);
    ASSERT_EQ(g_pLoadingWidget->GetQueueLength(), 9u) << m_Log.All();
    Update(2 * 9 + 1);
    EXPECT_EQ(m_Host.completions, 1) << m_Log.All();
    EXPECT_EQ(g_pLoadingWidget->GetQueueLength(), 0u);
    EXPECT_EQ(g_BrickMeshes, (std::vector<orv::string>{"b"}));
    // Flags set after construction took effect: neither model was there, yet with "no mesh" the
    // loaders made no empty meshes either.
    EXPECT_EQ(GetMeshes()->Find("m"), 0u);
    EXPECT_EQ(GetMeshes()->Find("b"), 0u);
    EXPECT_EQ(g_BrickMaterials, (std::vector<orv::string>{"brick"}));
}

TEST_F(cLoaderTest, TheDestructorDeletesQueuedAndTakenLoadersAndForgetsTheWidget)
{
    for (int taken : {0, 1})
    {
        SCOPED_TRACE(taken);
        m_nDeleted = 0;
        cLoadingWidget* widget = MakeWidget(true, false);
        for (const char* name : {"a", "b", "c"})
            new cRecordingLoader(name, m_Runs, m_nDeleted);
        if (taken) Update(); // "a" is shown, not yet run
        EXPECT_EQ(g_pCurrentLoader != nullptr, taken == 1);
        m_Log.entries.clear();
        DeleteWidget(widget);
        EXPECT_EQ(m_nDeleted, 3);
        EXPECT_TRUE(m_Runs.empty());
        EXPECT_EQ(g_pCurrentLoader, nullptr);
        EXPECT_EQ(g_pLoadingWidget, nullptr);
        EXPECT_NE(m_Log.All().find("warning cLoadingWidget: ~cLoadingWidget: not all data was loaded.\n"),
                  std::string::npos)
            << m_Log.All();
    }
}

TEST_F(cLoaderTest, WithoutAWidgetALoaderIsWarnedAboutAndNeverRuns)
{
    new cRecordingLoader("a", m_Runs, m_nDeleted);
    EXPECT_NE(m_Log.All().find("warning cLoadData: cLoadingWidget is unavailable. Memory leak!\n"),
              std::string::npos)
        << m_Log.All();
    MakeWidget(false, false);
    Update(4);
    EXPECT_TRUE(m_Runs.empty());
    EXPECT_EQ(m_Host.completions, 1);
    DeleteUnqueuedLoaders();
    EXPECT_EQ(m_nDeleted, 1);
}

TEST_F(cLoaderTest, RenderClearsOnlyTheColourToTheHostsBackground)
{
    cLoadingWidget* widget = MakeWidget(false, false);
    // A renderer over the recording device in place of the application object's.
    orv::DestroyRender();
    d3d8gl::ResetRecording();
    const d3d8gl::Direct3DFactory old = d3d8gl::SetDirect3DFactory(&d3d8gl::RecordDirect3DCreate8);
    orv::CreateRender();
    ASSERT_EQ(orv::g_pRender->Init(orv::cRender::cSettings()), 0) << m_Log.All();
    d3d8gl::RecordLog().Clear();
    widget->Render();
    // (0.25, 0.5, 0.75) packed by truncating value x 255; the target only, depth 1.
    EXPECT_EQ(d3d8gl::RecordLog().Matching("Clear("),
              (std::vector<std::string>{"Clear(0, 1, " + std::to_string(0xFF3F7FBFu) + ", 1, 0)"}));
    EXPECT_EQ(d3d8gl::RecordLog().Count("SetMaterial("), 1u);
    orv::g_pRender->Free();
    orv::DestroyRender();
    d3d8gl::SetDirect3DFactory(old);
    orv::CreateRender();
}

} // namespace
