#pragma once
// The application object with the game's resource managers, run in a temporary work folder whose
// "data" is {StaticPath}; a recording loading host and view, and a loader that records its runs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <png.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/game_test_util.h"
#include "core/script.h"
#include "graphics/animation.h"
#include "graphics/body_manager.h"
#include "graphics/loader.h"
#include "graphics/loading_host.h"
#include "graphics/loading_widget.h"
#include "graphics/material.h"
#include "graphics/mesh_manager.h"
#include "graphics/scene.h"
#include "graphics/texture_info.h"

namespace orv_test
{

class cRecordingHost : public orv::cLoadingHost
{
public:
    void OnLoadingComplete() override { ++completions; }
    void GetBackgroundColor(float& r, float& g, float& b) const override
    {
        r = 0.25f;
        g = 0.5f;
        b = 0.75f;
    }
    int completions = 0;
};

// What the widget shows; the view itself belongs to the widget, these records to the test.
struct cViewRecord
{
    int opens = 0, closes = 0;
    std::vector<std::string> labels;
    std::vector<float> progress;
};

class cRecordingView : public orv::cLoadingView
{
public:
    cRecordingView(cViewRecord& record, bool label, bool progress)
        : m_Record(record), m_bLabel(label), m_bProgress(progress)
    {
    }
    void Open() override
    {
        ++m_Record.opens;
        if (m_bProgress) m_Record.progress.push_back(0.0f);
    }
    void Close() override { ++m_Record.closes; }
    bool HasLabel() const override { return m_bLabel; }
    bool HasProgress() const override { return m_bProgress; }
    void SetLabel(const orv::string& text) override { m_Record.labels.push_back(text); }
    void SetProgress(float value) override { m_Record.progress.push_back(value); }

private:
    cViewRecord& m_Record;
    bool m_bLabel, m_bProgress;
};

// Appends its file's base name to `runs` when read; counts its deletions.
class cRecordingLoader : public cLoadData
{
public:
    cRecordingLoader(const std::string& file, std::vector<std::string>& runs, int& deleted)
        : cLoadData(file), m_Runs(runs), m_nDeleted(deleted)
    {
    }
    ~cRecordingLoader() override { ++m_nDeleted; }
    void Read() override { m_Runs.push_back(GetKey()); }

private:
    std::vector<std::string>& m_Runs;
    int& m_nDeleted;
};

class cLoaderTest : public cGameTest
{
protected:
    void SetUp() override
    {
        cGameTest::SetUp();
        CreateTextureInfos();
        CreateMaterialManager();
        CreateSceneManager();
        CreateMeshManager();
        CreateBodyManager();
        CreateAnimationManager();
        MakeDirs(Data("conf"));
        WriteFile(Data("conf/loading.lua"), "-- the tests queue their loaders themselves\n");
        ASSERT_EQ(chdir(At("work").c_str()), 0);
        BindLoaderLua(orv::g_pScript->GetState());
        m_Log.entries.clear();
    }
    void TearDown() override
    {
        // Widgets (and the loaders they hold) go with the application object, after the managers.
        DestroyAnimationManager();
        DestroyBodyManager();
        DestroyMeshManager();
        DestroySceneManager();
        DestroyMaterialManager();
        DestroyTextureInfos();
        g_BrickMeshes.clear();
        g_BrickMaterials.clear();
        DeleteUnqueuedLoaders();
        EXPECT_EQ(chdir("/"), 0);
        cGameTest::TearDown();
        EXPECT_EQ(g_pLoadingWidget, nullptr);
        EXPECT_EQ(g_pCurrentLoader, nullptr);
    }

    // A path under the work folder's data folder, {StaticPath}.
    std::string Data(const std::string& relative) const { return At("work/data/" + relative); }
    // A 4 x 4 PNG under the data folder, grey or RGB; `rows` holds its four rows one after another.
    void WritePng(const std::string& relative, bool colour, const std::vector<unsigned char>& rows)
    {
        const std::string path = Data(relative);
        MakeDirs(path.substr(0, path.find_last_of('/')));
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, f);
        png_set_IHDR(png, info, 4, 4, 8, colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        const size_t rowBytes = colour ? 12 : 4;
        for (size_t y = 0; y < 4; ++y)
            png_write_row(png, const_cast<png_bytep>(rows.data() + y * rowBytes));
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
    }

    // A widget with a recording view, focused (which runs the loading script).
    cLoadingWidget* MakeWidget(bool label, bool progress, bool focus = true)
    {
        auto* widget = new cLoadingWidget(&m_Host, std::make_unique<cRecordingView>(m_View, label, progress));
        if (focus) m_pGame->SetFocusWidget("loading");
        return widget;
    }
    // Out of the application object's list and deleted, as at shut-down; null does nothing.
    void DeleteWidget(cLoadingWidget* widget)
    {
        if (!widget) return;
        auto& widgets = m_pGame->m_Widgets;
        widgets.erase(std::find(widgets.begin(), widgets.end(), widget));
        if (m_pGame->m_pFocusWidget == widget) m_pGame->m_pFocusWidget = nullptr;
        delete widget;
    }
    // Updates the focused widget as the frame routine does.
    void Update(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            m_pGame->m_pFocusWidget->Update(1.0f / 30.0f);
    }

    cRecordingHost m_Host;
    cViewRecord m_View;
    std::vector<std::string> m_Runs;
    int m_nDeleted = 0;
};

} // namespace orv_test
