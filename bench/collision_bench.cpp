// One collision pass of a level with 500 objects: balls and bonuses moving over a wall of bricks, as
// the level runs it every frame. Reported per pass; most pairs miss, a few touch.
#include <benchmark/benchmark.h>

#include "bench_util.h"
#include "graphics/body.h"
#include "graphics/bound.h"
#include "level/level.h"
#include "objects/object.h"

namespace
{

// A sphere or a box at its origin; moves by its velocity each step and turns back at the edges.
class cBenchObject : public cObject
{
public:
    cBenchObject(cLevel* level, bool box, float size, int listKind) : cObject(level)
    {
        if (box)
            new cBox(&m_Body, "box", vec3(size, size * 0.5f, size));
        else
            new cSphere(&m_Body, "sphere", size);
        SetListKind(listKind);
    }
    int GetBoundCount() const override { return static_cast<int>(m_Body.GetBoundCount()); }
    cBound* GetBound(int index) override { return m_Body.GetBound(static_cast<unsigned>(index)); }
    void Collide(cObject*) override { ++contacts; }
    void Step()
    {
        const vec3 p = GetPos();
        if (p.x + velocity.x > 60.0f || p.x + velocity.x < -60.0f) velocity.x = -velocity.x;
        if (p.y + velocity.y > 60.0f || p.y + velocity.y < -40.0f) velocity.y = -velocity.y;
        Move(velocity);
    }

    cBody m_Body;
    vec3 velocity;
    int contacts = 0;
};

void CollisionPass(benchmark::State& state)
{
    orv_bench::cSilentSink sink;
    orv::SetLogSink(&sink);
    const int moving = static_cast<int>(state.range(0));
    const int total = 500;
    {
        cLevel level("bench");
        std::vector<cBenchObject*> movers;
        // The bricks: a grid of boxes 6 apart.
        for (int i = 0; i < total - moving; ++i)
        {
            cBenchObject* brick = new cBenchObject(&level, true, 5.0f, cObject::e_ListStatic);
            brick->SetPosXYZ(-57.0f + 6.0f * static_cast<float>(i % 20), 60.0f - 4.0f * static_cast<float>(i / 20), 0.0f);
        }
        for (int i = 0; i < moving; ++i)
        {
            cBenchObject* ball = new cBenchObject(&level, false, 1.0f, cObject::e_ListMoving);
            ball->SetPosXYZ(-50.0f + static_cast<float>(i % 50) * 2.0f, -30.0f + static_cast<float>(i / 50) * 3.0f, 0.0f);
            ball->velocity = vec3(0.7f + 0.01f * static_cast<float>(i % 7), 1.3f - 0.02f * static_cast<float>(i % 5), 0.0f);
            movers.push_back(ball);
        }
        for (auto _ : state)
        {
            for (cBenchObject* ball : movers)
                ball->Step();
            level.Collide();
        }
        long contacts = 0;
        for (cBenchObject* ball : movers)
            contacts += ball->contacts;
        state.counters["contacts per pass"] =
            benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations()));
    }
    orv::SetLogSink(nullptr);
}

} // namespace

// 50, 100 and 200 of the 500 objects moving.
BENCHMARK(CollisionPass)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
