// The level's particle system with every pool full (10,533 records), on a device that draws nothing:
// the cost of one update and of one draw, per particle, and the heap allocations per frame, which must
// stay 0 once the pools are full.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tests/fixtures/alloc_counter.h"
#include "bench_util.h"
#include "effects/particle_creators.h"
#include "effects/particle_system.h"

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

} // namespace
