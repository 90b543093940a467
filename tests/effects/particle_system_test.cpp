// Particle pools, emitters and handles without a renderer: emission counts, spawning in turn, motion,
// quads and colours, and what clearing and releasing leave behind.
#include "effects/particle_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "effects/particle_creators.h"

namespace
{

// The spawn generator as the particles see it: state x 69069 + 1, low 15 bits / 32768.
struct cSequence
{
    uint32_t state = 0;
    float Next()
    {
        state = state * 69069u + 1u;
        return static_cast<float>(state & 0x7FFFu) / 32768.0f;
    }
};

class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetParticleRandom();
        ASSERT_TRUE(CreateParticleSystem(&m_Holder));
    }
    void TearDown() override { DestroyParticleSystem(&m_Holder); }

    cParticleSystem& System() { return *m_Holder.m_pSystem; }
    template <class TPool> static unsigned Alive(const TPool& pool)
    {
        unsigned n = 0;
        for (unsigned i = 0; i < pool.GetCapacity(); ++i)
            n += Record(pool, i).fTimeLeft > 0.0f;
        return n;
    }
    static const cParticle& Record(const cParticlePool& pool, unsigned i) { return pool.GetParticle(i); }
    static const cSparkle& Record(const cShinePool& pool, unsigned i) { return pool.GetSparkle(i); }

    cParticleHolder m_Holder;
};

TEST_F(ParticleSystemTest, BurstsPlaceTheCountTheirIntervalGivesOnceAndGo)
{
    // 1 / count as a float, read back in double precision and truncated.
    struct Case
    {
        int count;
        unsigned placed;
    };
    const Case cases[] = {{1, 1},   {2, 2},   {3, 2},   {4, 4},   {5, 4},   {8, 8},    {10, 9},
                          {16, 16}, {25, 25}, {30, 29}, {32, 32}, {50, 50}, {400, 400}};
    for (const Case& c : cases)
    {
        System().Clear();
        EmitSparks(vec3(1, 2, 3), &m_Holder, c.count, 0.0f, 0.25f, 0.3f);
        EmitExplosion(&m_Holder, c.count, 0.0f, 3.0f, 3.0f, vec3());
        System().Update(0.01f);
        EXPECT_EQ(Alive(System().GetSpark()), c.placed) << c.count;
        EXPECT_EQ(Alive(System().GetExplosion()), c.placed) << c.count;
        // Spawned records are neither moved nor drawn in that update.
        EXPECT_EQ(System().GetSpark().GetQuadCount(), 0);
        // Marked dead by its last spawn, deleted by the next update.
        ASSERT_EQ(System().GetSpark().GetEmitterCount(), 1u);
        EXPECT_TRUE(System().GetSpark().GetEmitter(0)->m_nFlags & cEmitterCore::e_Dead);
        System().Update(0.01f);
        EXPECT_EQ(System().GetSpark().GetEmitterCount(), 0u) << c.count;
        EXPECT_EQ(Alive(System().GetSpark()), c.placed) << c.count;
        EXPECT_EQ(System().GetSpark().GetQuadCount(), static_cast<int>(c.placed));
    }

    // Smoke is always four; a count below 1 makes no record at all (it would never emit nor go).
    System().Clear();
    EmitSmoke(&m_Holder, 0.3f, 1.0f, 1.5f, vec3());
    EmitExplosion(&m_Holder, 0, 0.0f, 1.0f, 1.0f, vec3());
    EmitSparks(vec3(), &m_Holder, -3, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(System().GetExplosion().GetEmitterCount(), 0u);
    EXPECT_EQ(System().GetSpark().GetEmitterCount(), 0u);
    System().Update(0.01f);
    EXPECT_EQ(Alive(System().GetSmoke()), 4u);
    // Without a system nothing happens.
    EmitSmoke(nullptr, 0, 1, 1, vec3());
    cParticleHolder empty;
    EmitSparks(vec3(), &empty, 5, 0, 1, 1);
}

TEST_F(ParticleSystemTest, ContinuousEmissionKeepsTheRemainder)
{
    std::unique_ptr<cEmitterHandle> smoke = CreateSmokeEmitter(&m_Holder, 4.0f); // every 0.25 s
    smoke->SetLife(10.0f, 10.0f);
    const cEmitter* record = smoke->GetRecord();
    struct Step
    {
        float dt;
        unsigned alive;
        float kept;
    };
    const Step steps[] = {{0.625f, 2, 0.125f}, {0.125f, 3, 0.0f}, {0.1f, 3, 0.1f}, {0.2f, 4, 0.05f}};
    for (const Step& s : steps)
    {
        System().Update(s.dt);
        EXPECT_EQ(Alive(System().GetSmoke()), s.alive) << s.dt;
        EXPECT_NEAR(record->m_fTime, s.kept, 1e-6f) << s.dt;
    }

    // Stopped: nothing new however long, and the start brings no burst of the time in between.
    smoke->Stop();
    EXPECT_FALSE(smoke->IsActive());
    System().Update(0.2f); // particles of at least 1 s are still out
    System().Update(0.2f);
    EXPECT_EQ(Alive(System().GetSmoke()), 4u);
    smoke->Start();
    EXPECT_TRUE(smoke->IsActive());
    EXPECT_EQ(record->m_fInterval, 0.25f);
    System().Update(0.25f);
    EXPECT_EQ(Alive(System().GetSmoke()), 5u);

    // Rate 0: never active, Start keeps it so.
    std::unique_ptr<cEmitterHandle> idle = CreateSmokeEmitter(&m_Holder, 0.0f);
    EXPECT_FALSE(idle->IsActive());
    idle->Start();
    EXPECT_FALSE(idle->IsActive());
}

TEST_F(ParticleSystemTest, PendingEmittersTakeFreeRecordsInTurn)
{
    std::unique_ptr<cEmitterHandle> a = CreateSmokeEmitter(&m_Holder, 4.0f);
    std::unique_ptr<cEmitterHandle> b = CreateSmokeEmitter(&m_Holder, 8.0f);
    a->SetPos(vec3(1, 0, 0));
    b->SetPos(vec3(2, 0, 0));
    System().Update(0.5f); // a wants 2, b wants 4
    const float want[] = {1, 2, 1, 2, 2, 2};
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(System().GetSmoke().GetParticle(i).vPos.x, want[i]) << i;
    EXPECT_EQ(Alive(System().GetSmoke()), 6u);
    EXPECT_EQ(System().GetSmoke().GetHighWater(), 5u);
}

TEST_F(ParticleSystemTest, SpawnsDrawInTheirOrderAndSparksFallDamped)
{
    std::unique_ptr<cEmitterHandle> fire = CreateFireTailEmitter(&m_Holder, 1.0f);
    fire->SetSize(2.0f, 2.5f);
    fire->SetVelocity(vec3(-1, -2, -3), vec3(1, 2, 3));
    fire->SetRadius(0.5f);
    fire->SetPos(vec3(10, 20, 30));
    System().Update(1.0f);
    // Life, size, the cube (z, y, x from three draws), then velocity z, y, x.
    cSequence r;
    const float life = 1.28f + 0.0f * r.Next();
    const float size = 2.0f + 0.5f * r.Next();
    const float r1 = r.Next(), r2 = r.Next(), r3 = r.Next();
    const vec3 pos =
        vec3(10, 20, 30) + vec3((r3 - 0.5f) * 2.0f, (r2 - 0.5f) * 2.0f, (r1 - 0.5f) * 2.0f) * 0.5f;
    vec3 velocity;
    velocity.z = -3.0f + 6.0f * r.Next();
    velocity.y = -2.0f + 4.0f * r.Next();
    velocity.x = -1.0f + 2.0f * r.Next();
    const cParticle& p = System().GetFireTail().GetParticle(0);
    EXPECT_EQ(p.fLife, life);
    EXPECT_EQ(p.fSize, size);
    EXPECT_EQ(p.vPos, pos);
    EXPECT_EQ(p.vVelocity, velocity);

    // The next spawn continues the same sequence (sparks share it), without a radius five draws.
    EmitSparks(vec3(), &m_Holder, 1, 0.0f, 0.25f, 0.3f);
    fire->Stop();
    System().Update(0.0f);
    r.Next();
    r.Next();
    vec3 spark;
    spark.z = 0.0f + 60.0f * r.Next();
    spark.y = -30.0f + 60.0f * r.Next();
    spark.x = -30.0f + 60.0f * r.Next();
    const cParticle& s = System().GetSpark().GetParticle(0);
    EXPECT_EQ(s.vVelocity, spark);

    // Per update: move, then damp by (1 - dt) x 0.98 and pull down by 60 dt.
    System().Update(0.1f);
    EXPECT_NEAR(s.vPos.x, spark.x * 0.1f, 1e-4f);
    EXPECT_NEAR(s.vVelocity.x, spark.x * 0.9f * 0.98f, 1e-4f);
    EXPECT_NEAR(s.vVelocity.z, spark.z * 0.9f * 0.98f - 6.0f, 1e-4f);
    // Atlas frames at 25 per second of age: 0.1 s in, frame 2 of 8 x 4.
    const orv::cParticleVertex* q = System().GetSpark().GetVertices();
    EXPECT_EQ(q[0].u, 0.25f);
    EXPECT_EQ(q[0].v, 0.75f);
    EXPECT_EQ(q[5].u, 0.375f);
    EXPECT_EQ(q[5].v, 1.0f);
    EXPECT_EQ(q[0].color, 0xFFFFFFFFu);
    // No draw has stored camera axes yet: the quad has no area.
    EXPECT_EQ(q[0].x, q[5].x);
    EXPECT_EQ(q[0].z, q[5].z);
    EXPECT_EQ(q[0].x, s.vPos.x);
}

TEST_F(ParticleSystemTest, ColoursFadeOrFollowTheirGradient)
{
    struct Case
    {
        const char* what;
        bool gradient;
        uint32_t start, middle, end;
        float elapsed; // of a life of 1 s
        uint32_t color;
    };
    const Case cases[] = {
        {"white fading, 0.5 s left", false, 0, 0, 0, 0.5f, 0x7FFFFFFFu},
        {"white fading, more than 1 s left counts as 1", false, 0, 0, 0, 0.0f, 0xFFFFFFFFu},
        {"half life is the middle", true, 0xFF0000FFu, 0x80402010u, 0x00000000u, 0.5f, 0x80402010u},
        {"a quarter left of white to black", true, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x00000000u, 0.75f, 0x7F7F7F7Fu},
        {"early: start and middle mixed", true, 0xFF000000u, 0x00FF0000u, 0x00000000u, 0.25f, 0x7F7F0000u},
        {"each half truncated on its own", true, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.25f, 0xFEFEFEFEu},
    };
    for (const Case& c : cases)
    {
        System().Clear();
        std::unique_ptr<cEmitterHandle> h = CreateSmokeEmitter(&m_Holder, 1.0f);
        h->SetLife(c.elapsed == 0.0f ? 2.0f : 1.0f, c.elapsed == 0.0f ? 2.0f : 1.0f);
        if (c.gradient)
        {
            h->UseColors();
            h->SetColors(c.start, c.middle, c.end);
        }
        System().Update(1.0f); // one spawn
        h->Stop();
        System().Update(c.elapsed);
        ASSERT_EQ(System().GetSmoke().GetQuadCount(), 1) << c.what;
        EXPECT_EQ(System().GetSmoke().GetVertices()[0].color, c.color) << c.what;
        h->Release();
    }

    // A tail stays (nearly) opaque white over its first half and fades to transparent black.
    System().Clear();
    std::unique_ptr<cEmitterHandle> tail = CreateTailEmitter(&m_Holder, 1.0f);
    tail->SetLife(1.0f, 1.0f);
    System().Update(1.0f);
    tail->Stop();
    const uint32_t fade[] = {0xFEFEFEFEu, 0xFFFFFFFFu, 0x7F7F7F7Fu};
    for (uint32_t want : fade)
    {
        System().Update(0.25f);
        EXPECT_EQ(System().GetTail().GetVertices()[0].color, want);
    }
}

TEST_F(ParticleSystemTest, ARecordThatEndsGetsAQuadOfNoSize)
{
    std::unique_ptr<cEmitterHandle> h = CreateSmokeEmitter(&m_Holder, 1.0f);
    h->SetLife(1.0f, 1.0f);
    h->SetSize(3.0f, 3.0f);
    h->SetPos(vec3(5, 5, 5));
    System().Update(1.0f);
    h->Stop();
    // Camera axes as a draw stores them: the billboard spans x and y.
    System().GetSmoke().m_vRight = vec3(1, 0, 0);
    System().GetSmoke().m_vUp = vec3(0, 1, 0);
    System().Update(0.5f);
    const orv::cParticleVertex* q = System().GetSmoke().GetVertices();
    EXPECT_EQ(q[0].x, 2.0f);
    EXPECT_EQ(q[0].y, 2.0f);
    EXPECT_EQ(q[5].x, 8.0f);
    EXPECT_EQ(q[5].y, 8.0f);
    EXPECT_EQ(q[2].x, 2.0f);
    EXPECT_EQ(q[2].y, 8.0f);
    System().Update(0.5f); // exactly 0 left
    ASSERT_EQ(System().GetSmoke().GetQuadCount(), 1);
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ(q[k].x, 5.0f);
        EXPECT_EQ(q[k].y, 5.0f);
    }
    System().Update(0.5f);
    EXPECT_EQ(System().GetSmoke().GetQuadCount(), 0);
}

TEST_F(ParticleSystemTest, AFullPoolDropsTheRest)
{
    std::unique_ptr<cEmitterHandle> h = CreateSmokeEmitter(&m_Holder, 2500.0f);
    h->SetLife(5.0f, 5.0f);
    System().Update(1.0f);
    EXPECT_EQ(Alive(System().GetSmoke()), cParticleSystem::e_SmokeCapacity);
    System().Update(0.1f);
    EXPECT_EQ(Alive(System().GetSmoke()), cParticleSystem::e_SmokeCapacity);
    EXPECT_EQ(System().GetSmoke().GetQuadCount(), static_cast<int>(cParticleSystem::e_SmokeCapacity));
    // A rate too great for an int of particles per update is still only a full pool.
    std::unique_ptr<cEmitterHandle> flood = CreateSmokeEmitter(&m_Holder, 3e38f);
    System().Update(1e10f);
    EXPECT_EQ(System().GetSmoke().GetQuadCount(), static_cast<int>(cParticleSystem::e_SmokeCapacity));
}

TEST_F(ParticleSystemTest, SparklesTurnAboutTheirEmitterAndWrapAtFullCircle)
{
    std::unique_ptr<cShineHandle> shine = CreateShineEmitter(&m_Holder, 1000.0f);
    shine->SetRadius(4.0f);
    shine->SetPos(vec3(1, 2, 3));
    const cShinePool& pool = System().GetShine();
    System().Update(1.0f);
    const unsigned born = Alive(pool);
    ASSERT_GT(born, 990u);
    for (unsigned i = 0; i < born; ++i)
    {
        const cSparkle& s = pool.GetSparkle(i);
        EXPECT_GE(s.fTimeLeft, 0.5f);
        EXPECT_LT(s.fTimeLeft, 1.5f);
        EXPECT_GE(s.fLength, 2.0f);
        EXPECT_LE(s.fLength, 4.0f);
        EXPECT_GE(s.fSpinSpeed, -30.0f);
        EXPECT_LT(s.fSpinSpeed, 30.0f);
    }
    EXPECT_EQ(shine->GetRecord()->m_nEmitted, static_cast<int>(born));

    // Released with its sparkles alive: no new ones, and they follow its last position.
    shine->Release();
    shine->SetPos(vec3(7, 8, 9));
    int up = 0, down = 0;
    for (int step = 0; step < 40 && Alive(pool) > 0; ++step)
    {
        std::vector<float> expect(born, -1.0f);
        for (unsigned i = 0; i < born; ++i)
        {
            const cSparkle& s = pool.GetSparkle(i);
            if (s.fTimeLeft <= 0.05f) continue; // ends in this update
            const float a = s.fAngle + s.fSpinSpeed * 0.05f;
            expect[i] = a >= 360.0f ? 0.0f : a <= 0.0f ? 360.0f : a;
            up += a >= 360.0f;
            down += a <= 0.0f;
        }
        System().Update(0.05f);
        for (unsigned i = 0; i < born; ++i)
            if (expect[i] >= 0.0f)
            {
                EXPECT_EQ(pool.GetSparkle(i).fAngle, expect[i]) << i;
                EXPECT_EQ(pool.GetSparkle(i).vPos, vec3(7, 8, 9));
            }
        ASSERT_LE(Alive(pool), born);
    }
    EXPECT_GT(up, 0);
    EXPECT_GT(down, 0);
    // The record stayed while sparkles lived, and goes with the update after the last one.
    EXPECT_EQ(Alive(pool), 0u);
    EXPECT_EQ(pool.GetEmitterCount(), 1u);
    EXPECT_TRUE(shine->IsAttached());
    System().Update(0.05f);
    EXPECT_EQ(pool.GetEmitterCount(), 0u);
    EXPECT_FALSE(shine->IsAttached());
}

TEST_F(ParticleSystemTest, StreaksAreGreyAndRunOutwardsAtTheirAngle)
{
    EXPECT_EQ(SineTable(1), 0.0175f);
    EXPECT_EQ(SineTable(90), 1.0f);
    EXPECT_EQ(CosineTable(1), 0.9998f);
    EXPECT_EQ(SineTable(361), 0.0175f);

    std::unique_ptr<cShineHandle> shine = CreateShineEmitter(&m_Holder, 1.0f);
    System().GetShine().m_vRight = vec3(1, 0, 0);
    System().GetShine().m_vUp = vec3(0, 1, 0);
    System().Update(1.0f);
    shine->Release();
    System().Update(0.0f);
    const cSparkle& s = System().GetShine().GetSparkle(0);
    const unsigned a = static_cast<unsigned>(s.fAngle);
    const float sn = SineTable(a), cs = CosineTable(a);
    const orv::cParticleVertex* q = System().GetShine().GetVertices();
    // From the position along the angle: the far end is length away, the near edge size to the side.
    EXPECT_NEAR(q[0].x, 0.2f * sn, 1e-5f);
    EXPECT_NEAR(q[0].y, -0.2f * cs, 1e-5f);
    EXPECT_NEAR(q[5].x, -0.2f * sn + s.fLength * cs, 1e-5f);
    EXPECT_NEAR(q[5].y, 0.2f * cs + s.fLength * sn, 1e-5f);
    const uint32_t grey =
        static_cast<uint32_t>((s.fTimeLeft * 4.0f > 1.0f ? 1.0f : s.fTimeLeft * 4.0f) * 255.0f);
    EXPECT_EQ(q[0].color, 0xFF000000u | grey * 0x010101u);
}

TEST_F(ParticleSystemTest, ClearAndDeletionLeaveHandlesDetached)
{
    std::unique_ptr<cEmitterHandle> smoke = CreateSmokeEmitter(&m_Holder, 30.0f);
    std::unique_ptr<cEmitterHandle> tail = CreateTailEmitter(&m_Holder, 30.0f);
    std::unique_ptr<cShineHandle> shine = CreateShineEmitter(&m_Holder, 30.0f);
    EmitSparks(vec3(), &m_Holder, 20, 0.0f, 0.25f, 0.3f);
    System().Update(0.5f);
    System().Update(0.1f);
    ASSERT_GT(System().GetSmoke().GetQuadCount(), 0);

    System().Clear();
    EXPECT_FALSE(smoke->IsAttached());
    EXPECT_FALSE(shine->IsAttached());
    EXPECT_EQ(System().GetSmoke().GetQuadCount(), 0); // nothing stale is drawn
    // Every call on a detached handle is harmless: the records are gone.
    smoke->SetPos(vec3(1, 1, 1));
    smoke->SetLife(1, 2);
    smoke->Start();
    EXPECT_FALSE(smoke->IsActive());
    smoke->Release();
    shine->SetRadius(3.0f);
    shine->Release();
    // The next update finds nothing.
    System().Update(0.1f);
    for (const cQuadArray* pool : std::initializer_list<const cQuadArray*>{
             &System().GetSmoke(), &System().GetShine(), &System().GetFireTail(), &System().GetSpark(),
             &System().GetExplosion(), &System().GetStar(), &System().GetTail()})
        EXPECT_EQ(pool->GetQuadCount(), 0);
    EXPECT_EQ(System().GetSmoke().GetEmitterCount(), 0u);

    // Handles made after the clear work, and outlive the system harmlessly.
    std::unique_ptr<cEmitterHandle> late = CreateSmokeEmitter(&m_Holder, 10.0f);
    EXPECT_TRUE(late->IsAttached());
    DestroyParticleSystem(&m_Holder);
    EXPECT_FALSE(late->IsAttached());
    late->Release();
    tail.reset();
    late.reset();
    // Without a system creators hand out detached handles.
    std::unique_ptr<cEmitterHandle> none = CreateSmokeEmitter(&m_Holder, 10.0f);
    EXPECT_FALSE(none->IsAttached());
    none->SetPos(vec3());
    EXPECT_FALSE(none->IsActive());
    EXPECT_FALSE(CreateShineEmitter(nullptr, 1.0f)->IsAttached());
    ASSERT_TRUE(CreateParticleSystem(&m_Holder));
}

TEST_F(ParticleSystemTest, DeletingAHandleReleasesItsEmitter)
{
    std::unique_ptr<cEmitterHandle> smoke = CreateSmokeEmitter(&m_Holder, 30.0f);
    smoke.reset();
    System().Update(0.0f);
    EXPECT_EQ(System().GetSmoke().GetEmitterCount(), 0u);
    // The shine is released by its destructor too, and stays for its sparkles.
    std::unique_ptr<cShineHandle> shine = CreateShineEmitter(&m_Holder, 30.0f);
    System().Update(0.5f);
    shine.reset();
    System().Update(0.0f);
    EXPECT_EQ(System().GetShine().GetEmitterCount(), 1u);
    System().Update(2.0f);
    System().Update(0.0f);
    EXPECT_EQ(System().GetShine().GetEmitterCount(), 0u);
}

TEST_F(ParticleSystemTest, TheStarPoolStaysEmptyAndASecondSystemIsRefused)
{
    EmitSparks(vec3(), &m_Holder, 10, 0.0f, 1.0f, 1.0f);
    System().Update(0.1f);
    System().Update(0.1f);
    EXPECT_EQ(System().GetStar().GetQuadCount(), 0);
    EXPECT_EQ(System().GetStar().GetEmitterCount(), 0u);
    cParticleSystem* first = m_Holder.m_pSystem;
    EXPECT_FALSE(CreateParticleSystem(&m_Holder));
    EXPECT_EQ(m_Holder.m_pSystem, first);
}

} // namespace

TEST_F(ParticleSystemTest, FinishedRecordsAreHandedOutAgainAsNew)
{
    cParticlePool& smoke = System().GetSmoke();
    // The pool starts with records made ahead; the first emitter takes one of them.
    const size_t ahead = cParticlePool::c_nRecordsMadeAhead;
    EXPECT_EQ(smoke.GetSpareCount(), ahead);
    std::unique_ptr<cEmitterHandle> first = CreateSmokeEmitter(&m_Holder, 30.0f);
    const cEmitter* record = first->GetRecord();
    first->SetLife(5.0f, 6.0f);
    first->SetPos(vec3(1, 2, 3));
    first->UseColors();
    first->Release(); // the handle lives on, detached once the pool lets the record go
    System().Update(0.1f);
    EXPECT_EQ(smoke.GetEmitterCount(), 0u);
    EXPECT_EQ(smoke.GetSpareCount(), ahead);
    EXPECT_FALSE(first->IsAttached());

    std::unique_ptr<cEmitterHandle> second = CreateSmokeEmitter(&m_Holder, 10.0f);
    ASSERT_EQ(second->GetRecord(), record) << "the finished record is taken again";
    EXPECT_EQ(smoke.GetSpareCount(), ahead - 1);
    // Nothing of the old emitter is left in it, and the old handle cannot reach it.
    const cEmitter fresh;
    EXPECT_EQ(record->m_fLifeMin, fresh.m_fLifeMin);
    EXPECT_EQ(record->m_fLifeMax, fresh.m_fLifeMax);
    EXPECT_EQ(record->m_bFade, fresh.m_bFade);
    EXPECT_EQ(record->m_nFlags, 0);
    EXPECT_EQ(record->m_fInterval, 0.1f);
    first->SetPos(vec3(9, 9, 9));
    EXPECT_EQ(record->m_vPos.x, 0.0f);

    // Bursts come and go every frame on the same records; a clear keeps them too.
    cParticlePool& sparks = System().GetSpark();
    EmitSparks(vec3(), &m_Holder, 5, 0.0f, 0.25f, 0.3f);
    System().Update(0.1f);
    System().Update(0.1f);
    const size_t spare = sparks.GetSpareCount();
    ASSERT_GE(spare, 1u);
    for (int frame = 0; frame < 20; ++frame)
    {
        EmitSparks(vec3(), &m_Holder, 5, 0.0f, 0.25f, 0.3f);
        System().Update(0.1f);
        System().Update(0.1f);
        EXPECT_EQ(sparks.GetSpareCount(), spare) << frame;
    }
    System().Clear();
    EXPECT_FALSE(second->IsAttached());
    EXPECT_EQ(smoke.GetSpareCount(), ahead);
}
