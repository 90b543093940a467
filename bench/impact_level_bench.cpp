// A normal level in play on the OpenGL device at 1024 x 768: the generated data folder loaded, a level
// of 200 bricks over the backdrop and its overlay, fed with three balls in flight and sparks, smoke and
// shines about, ticked at the fixed
// step and drawn every frame. Reports frames per second, the heap allocations made per frame over
// the whole run after its warm-up (balls lost and added, bricks broken, bonuses, bursts of sparks
// included) and those of its steady frames, frames with no event of play (expected: 0), and the time
// of its collision pass. ORV_ALLOC_STACKS=1 prints the call stacks of the run's first allocations
// (addr2line -f -C -e names their addresses). Needs a display and build/data (run from the build
// folder, or set ORV_DATA). bench/impact_vs_briquolo.sh runs it beside another game's first level under
// gl-fps.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "../tests/fixtures/brick_resource_maps.h"
#include "../tests/fixtures/fake_game_services.h"
#include "../tests/fixtures/alloc_counter.h"
#include "bench_util.h"
#include "core/engine_managers.h"
#include "core/input.h"
#include "core/paths.h"
#include "core/script.h"
#include "effects/particle_creators.h"
#include "graphics/animation.h"
#include "graphics/body_manager.h"
#include "graphics/buffer_pool.h"
#include "graphics/camera_lua.h"
#include "graphics/loader.h"
#include "graphics/loading_host.h"
#include "graphics/loading_widget.h"
#include "graphics/material.h"
#include "graphics/mesh_manager.h"
#include "graphics/render.h"
#include "graphics/resource_lua.h"
#include "graphics/scene.h"
#include "graphics/texture.h"
#include "graphics/texture_info.h"
#include "level/impact.h"
#include "level/theme.h"
#include "level/theme_feed.h"
#include "objects/bat.h"
#include "objects/name_info.h"
#include "objects/object.h"
#include "platform/d3d8_gl.h"
#include "platform/window.h"

namespace
{

constexpr int c_nWidth = 1024, c_nHeight = 768;

class cHost : public orv::cLoadingHost
{
public:
    void OnLoadingComplete() override { done = true; }
    void GetBackgroundColor(float& r, float& g, float& b) const override { r = g = b = 0.0f; }
    bool done = false;
};

// The normal level timing its collision passes.
class cTimedImpact : public cImpact
{
public:
    void Collide() override
    {
        const auto start = std::chrono::steady_clock::now();
        cImpact::Collide();
        passSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++passes;
    }
    double passSeconds = 0.0;
    long passes = 0;
};

class cNoView : public orv::cLoadingView
{
public:
    void Open() override {}
    void Close() override {}
    bool HasLabel() const override { return false; }
    bool HasProgress() const override { return false; }
    void SetLabel(const orv::string&) override {}
    void SetProgress(float) override {}
};

void BM_ImpactLevel(benchmark::State& state)
{
    static const bool opened =
        std::getenv("DISPLAY") && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 &&
        orv_bench::OpenBenchWindow("ImpactBench", c_nWidth, c_nHeight);
    if (!opened)
    {
        state.SkipWithError("no display");
        return;
    }
    const char* data = std::getenv("ORV_DATA");
    orv::SetDefaultPathVars();
    orv::SetPathVar(orv::e_StaticPath, data ? data : "data");
    orv::CreateRender();
    if (orv::g_pRender->Init(orv::cRender::cSettings()) != 0)
    {
        state.SkipWithError("no renderer");
        return;
    }
    orv::g_pRender->m_Viewport = recti(0, 0, c_nWidth, c_nHeight);
    orv::CreateBufferManager();
    orv::CreateTextureManager();
    CreateTextureInfos();
    CreateMaterialManager();
    CreateMeshManager();
    CreateBodyManager();
    CreateAnimationManager();
    CreateSceneManager();
    orv::CreateScript();
    lua_State* L = orv::g_pScript->GetState();
    BindLoaderLua(L);
    BindTextureInfoLua(L);
    BindAnimationLua(L);
    BindBodyLua(L);
    BindCameraLua(L);
    {
        cHost host;
        cLoadingWidget loading(&host, std::make_unique<cNoView>());
        loading.OnActivate();
        for (int i = 0; i < 5000 && !host.done; ++i)
            loading.Update(1.0f / 30.0f);
        if (!host.done)
        {
            state.SkipWithError("the data folder did not load");
            return;
        }
    }
    orv_test::cFakeGameServices services;
    services.lives = 1000000;
    services.sounds.reserve(1 << 16); // the stand-in's own log of sounds, not the game's
    orv_test::FillBrickResourcesFromManagers(services.bricks);
    {
        cTimedImpact level;
        cThemeLevel record;
        record.scene = "level01";
        record.wall = "-40,-40 -40,40 40,40 40,-40";
        const char* kinds[] = {"brick01", "brick02", "brick03", "stone", "metal"};
        const char* skins[] = {"red", "blue", "green", "gold", "steel"};
        // 200 bricks, 20 rows of 10 that nearly fill the upper half. The balls break the lowest row
        // during the run (two hits each), and its bricks drop score bonuses.
        for (int i = 0; i < 200; ++i)
            record.bricks.push_back(std::to_string(-33.75f + 7.5f * static_cast<float>(i % 10)) + "," +
                                    std::to_string(-2.0f + 2.0f * static_cast<float>(i / 10)) + ",0," +
                                    kinds[i % 5] + "," + skins[(i / 5) % 5] +
                                    (i < 10 ? ",16777215,10,2,0" : ",16777215,0,1000,0"));
        cLevelFeed feed;
        // The backdrop and its overlay the game draws behind every level.
        feed.background = "back01";
        feed.bat = "bat01";
        feed.bats = {"bat01"};
        FeedLevel(level, record, feed);
        for (int tick = 0; tick < 3; ++tick)
            level.Tick();
        level.OnInput(orv::cInput::e_KeyDown, 57);
        level.OnBonus(3);
        // Particles about the level: shines over a few bricks and smoke trails.
        std::vector<std::unique_ptr<cShineHandle>> shines;
        for (int i = 0; i < 8; ++i)
        {
            shines.push_back(CreateShineEmitter(level.GetParticles(), 20.0f));
            shines.back()->SetRadius(8.0f);
            shines.back()->SetPos(vec3(-30.0f + 8.0f * static_cast<float>(i), 20.0f, 1.0f));
        }
        std::vector<std::unique_ptr<cEmitterHandle>> smoke;
        for (int i = 0; i < 4; ++i)
        {
            smoke.push_back(CreateSmokeEmitter(level.GetParticles(), 30.0f));
            smoke.back()->SetPos(vec3(-20.0f + 13.0f * static_cast<float>(i), -10.0f, 0.0f));
        }
        float clock = 0.0f;
        int frame = 0;
        bool event = false;
        auto Frame = [&]
        {
            // The ball never falls: the bat follows the lowest ball; the gun and particles keep going.
            cObject* lowest = nullptr;
            for (cObject* b = level.FindFirst(cObject::e_Ball); b != level.GetNullObject();
                 b = level.FindNext())
                if (!lowest || b->GetPos().y < lowest->GetPos().y) lowest = b;
            if (cBat* bat = level.GetBat())
                if (lowest) bat->SetPosXYZ(lowest->GetPos().x, level.GetBottom(), 0.0f);
            const int balls = level.m_Balls, bricks = level.m_TargetBricks;
            const size_t sounds = services.sounds.size();
            event = false;
            if (level.m_Balls < 3) level.OnBonus(3), event = true;
            if (frame % 60 == 0)
            {
                EmitSparks(vec3(0.0f, 10.0f, 0.0f), level.GetParticles(), 20, 1.0f, 0.5f, 1.0f);
                event = true;
            }
            const float dt = 1.0f / 60.0f;
            clock += dt;
            while (clock >= 1.0f / 30.0f)
            {
                level.Tick();
                clock -= 1.0f / 30.0f;
            }
            level.Update(dt);
            orv::g_pRender->Begin();
            level.Render();
            orv::g_pRender->End();
            orv::g_pRender->SwapBuffers();
            wnd::cMessage msg;
            while (wnd::PeekMessage(&msg, true))
            {
            }
            ++frame;
            // A ball lost on the way, new balls, a burst, or a hit that plays a sound (its sparks) are
            // events of play, not its steady state.
            event = event || level.m_Balls != balls || level.m_TargetBricks != bricks ||
                    services.sounds.size() != sounds;
        };
        for (int i = 0; i < 300; ++i)
            Frame(); // warm up: pools and lists reach their steady size
        const bool stacks = std::getenv("ORV_ALLOC_STACKS") != nullptr;
        if (stacks) orv_bench::StartRecording();
        level.passSeconds = 0.0;
        level.passes = 0;
        long frames = 0, steadyFrames = 0, steadyAllocations = 0, allAllocations = 0;
        double draws = 0, primitives = 0;
        for (auto _ : state)
        {
            const long before = orv_bench::g_nAllocations.load();
            Frame();
            ++frames;
            draws += orv::g_pRender->GetLastFrameStats().nCalls;
            primitives += orv::g_pRender->GetLastFrameStats().nPrimitives;
            const long made = orv_bench::g_nAllocations.load() - before;
            allAllocations += made;
            if (!event)
            {
                ++steadyFrames;
                steadyAllocations += made;
            }
        }
        if (stacks)
        {
            orv_bench::StopRecording();
            orv_bench::PrintRecordedStacks();
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
        // Every frame after the warm-up, events of play included, and the frames without any.
        state.counters["allocs_per_frame"] =
            static_cast<double>(allAllocations) / static_cast<double>(frames ? frames : 1);
        state.counters["allocs"] = static_cast<double>(allAllocations);
        state.counters["steady_allocs"] = static_cast<double>(steadyAllocations);
        state.counters["steady_frames"] = static_cast<double>(steadyFrames);
        state.counters["draws_per_frame"] = draws / static_cast<double>(frames ? frames : 1);
        state.counters["primitives_per_frame"] = primitives / static_cast<double>(frames ? frames : 1);
        state.counters["collision_us_per_pass"] =
            1e6 * level.passSeconds / static_cast<double>(level.passes ? level.passes : 1);
        state.counters["balls"] = level.m_Balls;
        state.counters["bricks"] = level.m_TargetBricks;
        level.Clear();
    }
    orv::DestroyScript();
    DestroySceneManager();
    DestroyAnimationManager();
    DestroyBodyManager();
    DestroyMeshManager();
    DestroyMaterialManager();
    DestroyTextureInfos();
    orv::DestroyTextureManager();
    orv::DestroyBufferManager();
    orv::g_pRender->Free();
    orv::DestroyRender();
}

} // namespace

// One run of a fixed length (about 20 s at the software renderer's rate), so gl-fps can measure the
// same frames from outside.
BENCHMARK(BM_ImpactLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1200);
