// The level's particle system with every pool full (10,533 records), on a device that draws nothing:
// the cost of one update and of one draw, per particle, and the heap allocations per frame, which must
// stay 0 once the pools are full. With the generated data folder (run from the build folder, or set
// ORV_DATA), the pools also run with the game's textures and emitters as in play, and report how much
// of the whole squares their quads still cover: the fragments the cut to the visible shape leaves.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../tests/fixtures/alloc_counter.h"
#include "bench_util.h"
#include "core/engine_managers.h"
#include "effects/particle_creators.h"
#include "effects/particle_system.h"
#include "graphics/data_manager.h"
#include "graphics/image.h"
#include "graphics/texture.h"

namespace
{

using orv_bench::g_nAllocations;

constexpr float c_Frame = 1.0f / 60.0f;

// A system whose pools are full, kept full: long-lived particles, and sparkles (which live at most
// 1.5 s) replaced as they die.
class cFullSystem
{
public:
    cFullSystem()
    {
        ResetParticleRandom();
        CreateParticleSystem(&m_Holder);
        cParticleSystem& s = *m_Holder.m_pSystem;
        Fill(CreateSmokeEmitter(&m_Holder, 1e5f));
        Fill(CreateFireTailEmitter(&m_Holder, 1e5f));
        Fill(CreateTailEmitter(&m_Holder, 1e5f));
        Fill(CreateEmitter(&s.GetStar(), 1e5f));
        Fill(CreateEmitter(&s.GetExplosion(), 1e5f));
        Fill(CreateEmitter(&s.GetSpark(), 1e5f));
        m_Shine = CreateShineEmitter(&m_Holder, 1e6f);
        m_Shine->SetRadius(4.0f);
        s.Update(1.0f);
        s.Update(c_Frame);
    }
    ~cFullSystem()
    {
        m_Handles.clear();
        m_Shine.reset();
        DestroyParticleSystem(&m_Holder);
    }
    cParticleSystem& System() { return *m_Holder.m_pSystem; }
    static constexpr int e_Records = cParticleSystem::e_SmokeCapacity + cParticleSystem::e_ShineCapacity +
                                     cParticleSystem::e_FireTailCapacity + cParticleSystem::e_SparkCapacity +
                                     cParticleSystem::e_ExplosionCapacity + cParticleSystem::e_StarCapacity +
                                     cParticleSystem::e_TailCapacity;

private:
    void Fill(std::unique_ptr<cEmitterHandle> h)
    {
        h->SetLife(1e6f, 1e6f);
        h->SetSize(0.5f, 1.5f);
        h->SetSizeSpeed(0.01f);
        h->SetRadius(10.0f);
        h->SetVelocity(vec3(-1, -1, -1), vec3(1, 1, 1));
        m_Handles.push_back(std::move(h));
    }

    cParticleHolder m_Holder;
    std::vector<std::unique_ptr<cEmitterHandle>> m_Handles;
    std::unique_ptr<cShineHandle> m_Shine;
};
static_assert(cFullSystem::e_Records == 10533, "every pool at capacity");

void Report(benchmark::State& state, long allocations, cParticleSystem& s)
{
    int quads = 0;
    for (const cQuadArray* pool : std::initializer_list<const cQuadArray*>{
             &s.GetSmoke(), &s.GetShine(), &s.GetFireTail(), &s.GetSpark(), &s.GetExplosion(), &s.GetStar(),
             &s.GetTail()})
        quads += pool->GetQuadCount();
    state.counters["quads"] = quads;
    state.counters["per_particle"] = benchmark::Counter(
        cFullSystem::e_Records, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() ? state.iterations() : 1);
}

void BM_UpdateFullPools(benchmark::State& state)
{
    orv_bench::cQuietRenderer renderer; // the stand-in texture manager is absent: no textures
    cFullSystem full;
    const long before = g_nAllocations;
    for (auto _ : state)
    {
        full.System().Update(c_Frame);
        benchmark::ClobberMemory();
    }
    Report(state, g_nAllocations - before, full.System());
}
BENCHMARK(BM_UpdateFullPools);

void BM_DrawFullPools(benchmark::State& state)
{
    orv_bench::cQuietRenderer renderer;
    cFullSystem full;
    orv::g_pRender->SetTransform(orv::cRender::e_View, mat4().SetRotationZ(0.3f));
    const long before = g_nAllocations;
    for (auto _ : state)
    {
        full.System().Render();
        benchmark::ClobberMemory();
    }
    Report(state, g_nAllocations - before, full.System());
}
BENCHMARK(BM_DrawFullPools);

// The seven particle pictures of the data folder as textures; false when one is missing.
bool LoadParticleTextures()
{
    const char* data = std::getenv("ORV_DATA");
    const std::string folder = std::string(data ? data : "data") + "/texture/effect/";
    for (const char* name : {"part_smoke", "part_shine", "part_firetail", "part_spark", "part_explosion",
                             "part_star", "part_tail"})
    {
        orv::cImage image;
        if (orv::cDataManager::ReadImage(folder + name + ".png", &image) != orv::cDataManager::e_Done)
            return false;
        new orv::cTexture(name, std::move(image));
    }
    return true;
}

const cParticle& Record(const cParticlePool& pool, unsigned i)
{
    return pool.GetParticle(i);
}
const cSparkle& Record(const cShinePool& pool, unsigned i)
{
    return pool.GetSparkle(i);
}

// The area of the quads the last update built, and of the whole squares (streaks) of the same records.
struct cAreas
{
    double cut = 0, whole = 0;
};
double TriangleArea(const orv::cParticleVertex& a, const orv::cParticleVertex& b,
                    const orv::cParticleVertex& c)
{
    const vec3 n = Cross(vec3(b.x - a.x, b.y - a.y, b.z - a.z), vec3(c.x - a.x, c.y - a.y, c.z - a.z));
    return 0.5 * std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
}
double QuadsArea(const cQuadArray& pool)
{
    double area = 0;
    const orv::cParticleVertex* v = pool.GetVertices();
    for (int q = 0; q < pool.GetQuadCount(); ++q, v += 6)
        area += TriangleArea(v[0], v[1], v[2]) + TriangleArea(v[3], v[4], v[5]);
    return area;
}
// The camera axes are orthonormal here, so a square of half-edge s covers 4 s^2 and a streak 2 w l.
double WholeArea(const cParticle& p)
{
    return 4.0 * p.fSize * p.fSize;
}
double WholeArea(const cSparkle& s)
{
    return 2.0 * s.fSize * s.fLength;
}
template <class TPool> cAreas Areas(const TPool& pool)
{
    cAreas a{QuadsArea(pool), 0};
    for (unsigned i = 0; i <= pool.GetHighWater() && i < pool.GetCapacity(); ++i)
    {
        const auto& record = Record(pool, i);
        if (record.fTimeLeft > 0.0f) a.whole += WholeArea(record);
    }
    return a;
}

// The pools with the game's textures and emitters as the bat, balls, bosses, bricks and reflectors
// make them, over a turned camera: the cost of an update and the share of the whole quads still drawn,
// per pool and in all.
void BM_UpdateInPlay(benchmark::State& state)
{
    orv_bench::cQuietRenderer renderer;
    orv::CreateTextureManager();
    if (!LoadParticleTextures())
    {
        orv::DestroyTextureManager();
        state.SkipWithError("no generated data folder (ORV_DATA)");
        return;
    }
    ResetParticleRandom();
    cParticleHolder holder;
    CreateParticleSystem(&holder);
    cParticleSystem& s = *holder.m_pSystem;
    std::vector<std::unique_ptr<cEmitterHandle>> handles;
    std::vector<std::unique_ptr<cShineHandle>> shines;
    for (int i = 0; i < 6; ++i)
    {
        const vec3 at(-40.0f + 16.0f * static_cast<float>(i), 0.0f, 0.0f);
        handles.push_back(CreateTailEmitter(&holder, 60.0f)); // a ball
        handles.back()->SetLife(0.3f, 0.3f);
        handles.back()->SetSize(1.0f, 1.0f);
        handles.back()->SetPos(at);
        handles.push_back(CreateFireTailEmitter(&holder, 25.0f)); // a boss or the bat
        handles.back()->SetSize(2.0f, 2.5f);
        handles.back()->SetSizeSpeed(-1.0f);
        handles.back()->SetVelocity(vec3(-2, -2, -8), vec3(2, 2, -4));
        handles.back()->SetPos(at + vec3(0, 10, 0));
        handles.push_back(CreateSmokeEmitter(&holder, 20.0f));
        handles.back()->SetLife(4.0f, 5.5f);
        handles.back()->SetSize(1.2f, 1.5f);
        handles.back()->SetSizeSpeed(0.7f);
        handles.back()->SetVelocity(vec3(-1, -1, 2), vec3(1, 1, 4));
        handles.back()->SetPos(at + vec3(0, 20, 0));
        shines.push_back(CreateShineEmitter(&holder, 20.0f)); // a reflector
        shines.back()->SetRadius(4.0f);
        shines.back()->SetPos(at + vec3(0, -10, 0));
    }
    orv::g_pRender->SetTransform(orv::cRender::e_View, mat4().SetRotationZ(0.3f) * mat4().SetRotationX(0.5f));
    int frame = 0;
    auto Frame = [&]
    {
        // Brick hits and explosions now and then, as in a busy level.
        if (frame % 4 == 0)
            EmitSparks(vec3(static_cast<float>(frame % 40), 30, 0), &holder, 15, 0.0f, 0.25f, 0.3f);
        if (frame % 30 == 0)
            EmitExplosion(&holder, 1, 0.0f, 3.0f, 3.0f, vec3(static_cast<float>(frame % 50), 25, 0));
        s.Update(c_Frame);
        s.Render();
        ++frame;
    };
    for (int i = 0; i < 300; ++i)
        Frame(); // a steady mix of ages
    constexpr int c_Pools = 6;
    cAreas pools[c_Pools], all;
    for (auto _ : state)
    {
        Frame();
        const cAreas now[c_Pools] = {Areas(s.GetSmoke()), Areas(s.GetShine()),     Areas(s.GetFireTail()),
                                     Areas(s.GetSpark()), Areas(s.GetExplosion()), Areas(s.GetTail())};
        for (int p = 0; p < c_Pools; ++p)
        {
            pools[p].cut += now[p].cut;
            pools[p].whole += now[p].whole;
        }
    }
    const char* names[c_Pools] = {"smoke", "shine", "fire_tail", "spark", "explosion", "tail"};
    for (int p = 0; p < c_Pools; ++p)
    {
        state.counters[std::string("cover_") + names[p]] =
            pools[p].whole > 0 ? pools[p].cut / pools[p].whole : 1.0;
        all.cut += pools[p].cut;
        all.whole += pools[p].whole;
    }
    state.counters["cover_all"] = all.whole > 0 ? all.cut / all.whole : 1.0;
    state.counters["quads"] = s.GetSmoke().GetQuadCount() + s.GetShine().GetQuadCount() +
                              s.GetFireTail().GetQuadCount() + s.GetSpark().GetQuadCount() +
                              s.GetExplosion().GetQuadCount() + s.GetTail().GetQuadCount();
    handles.clear();
    shines.clear();
    DestroyParticleSystem(&holder);
    orv::TextureManagerOnDeleteContext();
    orv::DestroyTextureManager();
}
BENCHMARK(BM_UpdateInPlay);

} // namespace
