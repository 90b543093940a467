// Matrix products and the ray tests run per object per tick in the collision pass.
#include "core/intersect.h"
#include "core/mat4.h"
#include <benchmark/benchmark.h>

namespace
{

// Times a matrix product, an inversion and four geometric tests, each in its own loop over inputs
// built before the timing starts. The 3D cases take their matrices from one helper, which combines
// a rotation about the unit axis (0, 0.6, 0.8) with a translation. Results go through
// DoNotOptimize so that the compiler can't drop the calls, and the ray and point cases flip the
// sign of one component per pass so that successive calls differ.
mat4 Placement(float angle, float x)
{
    mat4 r, t;
    r.SetRotationAxisXYZ(angle, 0.0f, 0.6f, 0.8f);
    t.SetTranslationXYZ(x, 1.0f, -2.0f);
    return r * t;
}

void BM_MatrixMultiply(benchmark::State& state)
{
    const mat4 a = Placement(0.3f, 1.0f), b = Placement(1.1f, -4.0f);
    mat4 out;
    for (auto _ : state)
    {
        MatrixMultiply(out, a, b);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MatrixMultiply);

void BM_Invert(benchmark::State& state)
{
    const mat4 a = Placement(0.7f, 3.0f);
    for (auto _ : state)
    {
        // Each pass starts from a fresh copy, so it inverts the same matrix whatever the last call
        // left behind; the copy is part of the measured time.
        mat4 m = a;
        benchmark::DoNotOptimize(m.Invert());
    }
}
BENCHMARK(BM_Invert);

void BM_IntersectRayBox(benchmark::State& state)
{
    const mat4 box = Placement(0.5f, 10.0f);
    const vec3 size(2, 4, 6), origin(0, 1, -2);
    vec3 dir(1, 0.05f, 0);
    float t0, t1;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(IntersectRayBox(box, size, origin, dir, t0, t1));
        benchmark::DoNotOptimize(t0);
        dir.y = -dir.y; // alternate between paths the compiler cannot fold
    }
}
BENCHMARK(BM_IntersectRayBox);

void BM_IntersectRaySphere(benchmark::State& state)
{
    // At angle zero only the translation (5, 1, -2) is left, so the ray passes about 0.5 from that
    // point with either sign of dir.y.
    const mat4 sphere = Placement(0.0f, 5.0f);
    const vec3 origin(0, 1, -2);
    vec3 dir(1, 0.1f, 0);
    float t0, t1;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(IntersectRaySphere(origin, dir, sphere, 1.0f, t0, t1));
        dir.y = -dir.y;
    }
}
BENCHMARK(BM_IntersectRaySphere);

void BM_IntersectSegment2D(benchmark::State& state)
{
    const vec2 a(-1, 2), b(1, 2.5f), origin(0, 0);
    vec2 dir(0.1f, 1);
    float t;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(IntersectSegment2D(origin, dir, a, b, t));
        benchmark::DoNotOptimize(t);
        dir.x = -dir.x;
    }
}
BENCHMARK(BM_IntersectSegment2D);

void BM_IsPointBelowSegment(benchmark::State& state)
{
    const vec2 a(-1, 2), b(1, 2.5f);
    vec2 p(0.2f, 1);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(IsPointBelowSegment(a, b, p));
        p.x = -p.x;
    }
}
BENCHMARK(BM_IsPointBelowSegment);

} // namespace
