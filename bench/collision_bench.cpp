// One collision pass of a level, as the level runs it every frame after stepping its objects, with
// the grid and, for comparison, trying every pair. Reported per pass, with the responses of movers a
// pass makes; most pairs miss, a few touch, and a mover that touches turns back.
//   - "balls over a wall": 500 objects, 50, 100 or 200 of them balls moving over a wall of bricks.
//   - "balls through a wall": the same counts, everything meeting everything and nothing turning:
//     balls side by side touch their neighbours and pass through the bricks, many contacts a pass.
//   - "mixed": 500 or 1,000 objects of one tick: bricks, balls, bullets (small and fast) and robots
//     (boxes walking slowly), 60 % of them bricks.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/fixtures/alloc_counter.h"
#include "bench_util.h"
#include "graphics/body.h"
#include "graphics/bound.h"
#include "level/collision_pass.h"
#include "level/level.h"
#include "objects/object.h"

namespace
{

// A sphere or a box at its origin; moves by its velocity each step and turns back at the edges.
class cBenchObject : public cObject
{
public:
    // Who meets whom, as in the game: balls never meet balls, bullets meet only bricks and robots,
    // bricks never meet robots.
    enum eKind
    {
        e_BenchBrick,
        e_BenchBall,
        e_BenchBullet,
        e_BenchRobot,
    };

    cBenchObject(cLevel* level, eKind kind, vec3 size, int listKind, bool plain = false)
        : cObject(level), m_Kind(kind), m_bPlain(plain)
    {
        const bool box = kind == e_BenchBrick || kind == e_BenchRobot;
        if (box)
            new cBox(&m_Body, "box", size);
        else
            new cSphere(&m_Body, "sphere", size.x);
        SetListKind(listKind);
    }
    int GetBoundCount() const override { return static_cast<int>(m_Body.GetBoundCount()); }
    bool CanCollide(cObject* other) override
    {
        if (m_bPlain) return true;
        const eKind them = static_cast<cBenchObject*>(other)->m_Kind;
        switch (m_Kind)
        {
        case e_BenchBall: return them != e_BenchBall;
        case e_BenchBullet: return them == e_BenchBrick || them == e_BenchRobot;
        case e_BenchRobot: return them == e_BenchBall || them == e_BenchBullet;
        default: return them != e_BenchRobot;
        }
    }
    cBound* GetBound(int index) override { return m_Body.GetBound(static_cast<unsigned>(index)); }
    // A response moves only the mover that makes it.
    bool CollideChangesOnlyParties() const override { return true; }
    // A mover steps back to where the step began and turns round, as a ball leaves what it met.
    void Collide(cObject*) override
    {
        if (GetListKind() != e_ListMoving) return;
        ++contacts;
        if (m_bPlain) return;
        Move(-velocity);
        velocity = -velocity;
    }
    void Step()
    {
        const vec3 p = GetPos();
        if (p.x + velocity.x > 60.0f || p.x + velocity.x < -60.0f) velocity.x = -velocity.x;
        if (p.y + velocity.y > 60.0f || p.y + velocity.y < -40.0f) velocity.y = -velocity.y;
        Move(velocity);
    }

    eKind m_Kind;
    bool m_bPlain; // meets everything, and a contact changes nothing
    cBody m_Body;
    vec3 velocity;
    int contacts = 0;
};

struct cField
{
    cLevel level{"bench"};
    std::vector<cBenchObject*> movers;

    cBenchObject* AddMover(cBenchObject::eKind kind, vec3 size, vec3 pos, vec3 velocity, bool plain = false)
    {
        cBenchObject* mover = new cBenchObject(&level, kind, size, cObject::e_ListMoving, plain);
        mover->SetPosXYZ(pos.x, pos.y, pos.z);
        mover->velocity = velocity;
        movers.push_back(mover);
        return mover;
    }
};

// 500 objects: a grid of bricks 6 apart from the top, the rest balls in rows below it (rows 3 apart
// when nothing turns, as the balls were first laid out).
void BuildWall(cField& field, int moving, bool plain)
{
    const int total = 500;
    for (int i = 0; i < total - moving; ++i)
    {
        cBenchObject* brick =
            new cBenchObject(&field.level, cBenchObject::e_BenchBrick, vec3(5.0f, 2.5f, 5.0f), cObject::e_ListStatic, plain);
        brick->SetPosXYZ(-57.0f + 6.0f * static_cast<float>(i % 20), 60.0f - 4.0f * static_cast<float>(i / 20), 0.0f);
    }
    const float firstRow = plain ? -30.0f : -39.0f;
    const float rowStep = plain ? 3.0f : 2.5f;
    for (int i = 0; i < moving; ++i)
        field.AddMover(cBenchObject::e_BenchBall, vec3(1.0f, 0.0f, 0.0f),
                       vec3(-50.0f + static_cast<float>(i % 50) * 2.0f, firstRow + static_cast<float>(i / 50) * rowStep, 0.0f),
                       vec3(0.7f + 0.01f * static_cast<float>(i % 7), 1.3f - 0.02f * static_cast<float>(i % 5), 0.0f), plain);
}

// 60 % bricks in rows of 30 from the top, 20 % balls, 15 % bullets, 5 % robots.
void BuildMixed(cField& field, int total)
{
    const int bricks = total * 60 / 100;
    const int balls = total * 20 / 100;
    const int bullets = total * 15 / 100;
    const int robots = total - bricks - balls - bullets;
    for (int i = 0; i < bricks; ++i)
    {
        cBenchObject* brick = new cBenchObject(&field.level, cBenchObject::e_BenchBrick, vec3(3.6f, 1.8f, 2.0f), cObject::e_ListStatic);
        brick->SetPosXYZ(-58.0f + 4.0f * static_cast<float>(i % 30), 58.0f - 2.5f * static_cast<float>(i / 30), 0.0f);
    }
    for (int i = 0; i < balls; ++i)
        field.AddMover(cBenchObject::e_BenchBall, vec3(1.0f, 0.0f, 0.0f),
                       vec3(-55.0f + static_cast<float>(i % 50) * 2.2f, -35.0f + static_cast<float>(i / 50) * 2.0f, 0.0f),
                       vec3(0.7f + 0.01f * static_cast<float>(i % 7), 1.3f - 0.02f * static_cast<float>(i % 5), 0.0f));
    for (int i = 0; i < bullets; ++i)
        field.AddMover(cBenchObject::e_BenchBullet, vec3(0.25f, 0.0f, 0.0f),
                       vec3(-50.0f + static_cast<float>(i % 40) * 2.5f, -38.0f + static_cast<float>(i / 40) * 1.5f, 0.0f),
                       vec3(0.1f * static_cast<float>(i % 3) - 0.1f, 3.0f, 0.0f));
    for (int i = 0; i < robots; ++i)
        field.AddMover(cBenchObject::e_BenchRobot, vec3(3.0f, 3.0f, 3.0f),
                       vec3(-50.0f + static_cast<float>(i % 20) * 5.0f, -10.0f + static_cast<float>(i / 20) * 6.0f, 0.0f),
                       vec3(0.3f - 0.05f * static_cast<float>(i % 13), 0.2f - 0.03f * static_cast<float>(i % 11), 0.0f));
}

template <bool kEveryPair>
void RunPasses(benchmark::State& state, cField& field)
{
    // The first pass sizes the pass's buffers; later ones should reuse them.
    field.level.Collide();
    for (cBenchObject* mover : field.movers)
        mover->contacts = 0;
    const long before = orv_bench::g_nAllocations.load();
    for (auto _ : state)
    {
        for (cBenchObject* mover : field.movers)
            mover->Step();
        if (kEveryPair)
            cCollisionPass::RunEveryPair(field.level);
        else
            field.level.Collide();
    }
    long contacts = 0;
    for (cBenchObject* mover : field.movers)
        contacts += mover->contacts;
    const double passes = static_cast<double>(state.iterations());
    state.counters["contacts per pass"] = benchmark::Counter(static_cast<double>(contacts) / passes);
    state.counters["allocations per pass"] =
        benchmark::Counter(static_cast<double>(orv_bench::g_nAllocations.load() - before) / passes);
}

template <bool kEveryPair, bool kPlain>
void BallsOverAWall(benchmark::State& state)
{
    orv_bench::cSilentSink sink;
    orv::SetLogSink(&sink);
    {
        cField field;
        BuildWall(field, static_cast<int>(state.range(0)), kPlain);
        RunPasses<kEveryPair>(state, field);
    }
    orv::SetLogSink(nullptr);
}

template <bool kEveryPair>
void Mixed(benchmark::State& state)
{
    orv_bench::cSilentSink sink;
    orv::SetLogSink(&sink);
    {
        cField field;
        BuildMixed(field, static_cast<int>(state.range(0)));
        RunPasses<kEveryPair>(state, field);
    }
    orv::SetLogSink(nullptr);
}

void CollisionPass(benchmark::State& state) { BallsOverAWall<false, false>(state); }
void CollisionPassEveryPair(benchmark::State& state) { BallsOverAWall<true, false>(state); }
void CollisionPassThrough(benchmark::State& state) { BallsOverAWall<false, true>(state); }
void CollisionPassThroughEveryPair(benchmark::State& state) { BallsOverAWall<true, true>(state); }
void CollisionPassMixed(benchmark::State& state) { Mixed<false>(state); }
void CollisionPassMixedEveryPair(benchmark::State& state) { Mixed<true>(state); }

} // namespace

// Balls moving: 50, 100 and 200 of the 500 objects.
BENCHMARK(CollisionPass)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(CollisionPassEveryPair)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(CollisionPassThrough)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(CollisionPassThroughEveryPair)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
// All objects: 500 and 1,000.
BENCHMARK(CollisionPassMixed)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CollisionPassMixedEveryPair)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
