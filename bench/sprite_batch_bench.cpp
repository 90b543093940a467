// One frame of the 2D layer as a full GUI screen fills it: 5,000 sprites over a few skin textures and
// 2,000 characters of coloured text, flushed to a device that draws nothing. Reported as time per
// sprite (characters count as sprites) and as heap allocations per frame, which must stay 0.
#include <benchmark/benchmark.h>

#include "../tests/fixtures/alloc_counter.h"
#include "bench_util.h"
#include "graphics/sprite_batch.h"

namespace
{

using orv_bench::cQuietRenderer;
using orv_bench::g_nAllocations;

constexpr int c_Sprites = 5000;
constexpr int c_Texts = 40;
constexpr int c_TextLength = 50; // 40 x 50 = 2,000 characters
constexpr int c_PerSkin = 250;   // sprites drawn in a row with one texture

// Lines of 50 bytes, one colour code each (which draws as empty quads).
const orv::string& TextLine(int i)
{
    static orv::string lines[4];
    if (lines[0].empty())
        for (int k = 0; k < 4; ++k)
        {
            lines[k] = "^FFC080FF";
            while (lines[k].size() < c_TextLength)
                lines[k] += static_cast<char>('a' + (k * 7 + lines[k].size()) % 26);
        }
    return lines[i % 4];
}

void Fill(orv::cSpriteBatch& batch)
{
    batch.Reset();
    for (int i = 0; i < c_Sprites; ++i)
    {
        const float x = static_cast<float>(i % 100) * 8.0f, y = static_cast<float>(i / 100) * 12.0f;
        batch.AddQuad(1 + static_cast<unsigned>(i / c_PerSkin) % 4, rectf(x, y, 8, 8), 0xFFFFFFFFu,
                      rectf(0, 0, 0.25f, 0.25f));
    }
    std::uint32_t colour = 0xFFFFFFFFu;
    for (int i = 0; i < c_Texts; ++i)
        batch.AddText(0, vec2(0, 15.0f * static_cast<float>(i)), 3, TextLine(i), 12, 12, -4, &colour);
}

void Report(benchmark::State& state, long allocations)
{
    state.counters["per_sprite"] =
        benchmark::Counter(c_Sprites + c_Texts * c_TextLength,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() ? state.iterations() : 1);
}

void BM_FillFrame(benchmark::State& state)
{
    orv::cSpriteBatch batch;
    Fill(batch); // the text lines are made once, outside the count
    const long before = g_nAllocations;
    for (auto _ : state)
    {
        Fill(batch);
        benchmark::DoNotOptimize(batch.GetVertices());
        benchmark::ClobberMemory();
    }
    Report(state, g_nAllocations - before);
}
BENCHMARK(BM_FillFrame);

void BM_FillAndFlushFrame(benchmark::State& state)
{
    cQuietRenderer renderer;
    orv::cSpriteBatch batch;
    batch.Begin(800, 600);
    Fill(batch);
    batch.Flush();
    const long before = g_nAllocations;
    for (auto _ : state)
    {
        Fill(batch);
        batch.Flush();
        benchmark::ClobberMemory();
    }
    Report(state, g_nAllocations - before);
    batch.End();
}
BENCHMARK(BM_FillAndFlushFrame);

} // namespace
