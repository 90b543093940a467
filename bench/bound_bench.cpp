// Step tests of a ball against a field of bricks or balls, as the level's collision pass runs them: most
// pairs miss, a few touch. Reported as tests per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "graphics/bound.h"
#include "graphics/bound_intersect.h"

namespace
{

// An 8 x 8 grid 6 apart, each column turned a little further, as bricks of moving groups are.
std::vector<mat4> Field()
{
    std::vector<mat4> field;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            field.push_back(
                mat4()
                    .SetRotationZ(0.1f * static_cast<float>(col))
                    .SetPosition(vec3(6.0f * static_cast<float>(col), 6.0f * static_cast<float>(row), 0.0f)));
    return field;
}

// Ball end positions sweeping across the field, one step of (1.5, 1, 0) each.
std::vector<mat4> Path()
{
    std::vector<mat4> path;
    for (int i = 0; i < 32; ++i)
        path.push_back(
            mat4().SetTranslationXYZ(1.5f * static_cast<float>(i), 1.0f * static_cast<float>(i), 0.0f));
    return path;
}

void RunSteps(benchmark::State& state, const cBound& other, bool withNormal)
{
    const cSphere ball(nullptr, "ball", 1.0f);
    const std::vector<mat4> field = Field(), path = Path();
    const vec3 step(1.5f, 1.0f, 0.0f);
    size_t p = 0;
    int contacts = 0;
    for (auto _ : state)
    {
        const mat4& end = path[p];
        p = (p + 1) % path.size();
        for (const mat4& placement : field)
        {
            vec3 normal;
            const bool hit = withNormal ? IntersectBounds(ball, end, step, other, placement, &normal)
                                        : ball.Intersect(nullptr, end, step, other, placement);
            contacts += hit;
            benchmark::DoNotOptimize(normal);
        }
    }
    benchmark::DoNotOptimize(contacts);
    state.counters["tests/s"] = benchmark::Counter(static_cast<double>(state.iterations() * field.size()),
                                                   benchmark::Counter::kIsRate);
}

void SphereBoxStep(benchmark::State& state)
{
    RunSteps(state, cBox(nullptr, "brick", vec3(4, 2, 2)), false);
}
void SphereBoxContact(benchmark::State& state)
{
    RunSteps(state, cBox(nullptr, "brick", vec3(4, 2, 2)), true);
}
void SphereSphereStep(benchmark::State& state)
{
    RunSteps(state, cSphere(nullptr, "ball", 1.0f), false);
}
void SphereSphereContact(benchmark::State& state)
{
    RunSteps(state, cSphere(nullptr, "ball", 1.0f), true);
}

BENCHMARK(SphereBoxStep);
BENCHMARK(SphereBoxContact);
BENCHMARK(SphereSphereStep);
BENCHMARK(SphereSphereContact);

} // namespace
