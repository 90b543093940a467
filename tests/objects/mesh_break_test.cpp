/*
 * Exercises an object that lets the surfaces of a mesh fly apart for thirty ticks, along with the
 * level's choice of the physics that moves them. The object is built from a mesh, a material and a
 * colour; Start adds one trail per surface, and Tick then moves fragments and trails together
 * until the break ends and the object queues itself for removal. Trails are handles on emitter
 * records kept in a shared particle pool, so several tests check that handles and records go in
 * the right order. The drawing test runs on a recording level and reads the calls and the matrix
 * left behind.
 */
#include "objects/mesh_break.h"

#include <gtest/gtest.h>

#include <memory>

#include "effects/break_physics.h"
#include "effects/particle_creators.h"
#include "effects/particle_holder.h"
#include "fixtures/level_fixtures.h"
#include "fixtures/seeded_random.h"
#include "fixtures/test_assets.h"
#include "graphics/mesh.h"

namespace
{

using orv_test::cEmptyLevelTest;

class MeshBreakTest : public cEmptyLevelTest
{
protected:
    // A mesh of three surfaces whose frames place them apart.
    cMesh* ThreeParts()
    {
        // The frames stand at x = 0, 10 and 20, so a mixed-up index shows as a wrong position.
        cMesh* mesh = m_Assets.AddMesh("brick_2", {"a", "b", "c"});
        for (unsigned i = 0; i < mesh->GetSurfaceCount(); ++i)
            mesh->m_Surfaces[i].m_Frames[0].SetPosition(vec3(10.0f * i, 0, 0));
        return mesh;
    }
    static const cAtlasPool& Trails() { return g_pParticles->m_pSystem->GetFireTail(); }
    static size_t LiveTrails()
    {
        // The pool's count includes records already flagged dead, so these are skipped to get the
        // trails still in use.
        size_t live = 0;
        for (size_t i = 0; i < Trails().GetEmitterCount(); ++i)
            if (!(Trails().GetEmitter(i)->m_nFlags & cEmitterCore::e_Dead)) ++live;
        return live;
    }

    orv_test::cTestAssetPack m_Assets{m_Log};
};

TEST_F(MeshBreakTest, BreakRunsOneSecondThenTheObjectGoes)
{
    // A fixed seed makes the random draws the same in every run.
    orv_test::cSeededRandom random(1234);
    cMeshBreak* fragments = new cMeshBreak(m_pLevel, ThreeParts(), nullptr, vec3(1, 0.5f, 0));
    const unsigned id = fragments->GetId();
    EXPECT_EQ(fragments->GetType(), 9u);
    EXPECT_EQ(fragments->GetState(), cObject::e_Life) << "alive from the start, without a birth";
    EXPECT_EQ(fragments->GetBoundCount(), 0);
    EXPECT_EQ(fragments->GetListKind(), cObject::e_ListNone);
    const orv::cBreak& parts = fragments->GetBreak();
    ASSERT_EQ(parts.GetPartCount(), 3u);
    ASSERT_NE(parts.GetPhysics(), nullptr);
    EXPECT_TRUE(parts.IsActive(-1));
    EXPECT_EQ(parts.GetPart(2)->GetTranslation(), vec3(20, 0, 0)) << "a copy of the surface's frame";

    // Twenty-nine ticks must leave the object alive; the next one ends it, which fixes the
    // duration at thirty ticks and not merely about that.
    for (int tick = 1; tick < 30; ++tick)
    {
        fragments->Tick();
        ASSERT_EQ(fragments->GetState(), cObject::e_Life) << "tick " << tick;
    }
    fragments->Tick();
    EXPECT_EQ(fragments->GetState(), cObject::e_Death) << "the thirtieth tick ends the break";
    // The object is only queued for removal at this point, so the reference to its break may still
    // be read. After FlushRemoved only the id may be used.
    EXPECT_FALSE(parts.IsActive(0));
    EXPECT_EQ(parts.GetPart(0), nullptr);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_MeshBreak), 0) << "queued for removal";
    m_pLevel->FlushRemoved(); // the break alone deletes its physics: the sanitizer build sees no second free
    EXPECT_FALSE(m_pLevel->IsObject(id));
}

TEST_F(MeshBreakTest, TrailsFollowTheirFragments)
{
    cMeshBreak* fragments = new cMeshBreak(m_pLevel, ThreeParts(), nullptr, vec3(1, 1, 1));
    // The trails come from Start and not from the constructor, one for each surface of the mesh.
    fragments->Start();
    ASSERT_EQ(fragments->GetTrailCount(), 3u);
    EXPECT_EQ(LiveTrails(), 3u);
    const cEmitter* trail = fragments->GetTrail(1)->GetRecord();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->m_fSizeMin, 0.8f);
    EXPECT_EQ(trail->m_fSizeMax, 1.0f);
    EXPECT_EQ(trail->m_fSizeSpeed, 0.1f);
    EXPECT_EQ(trail->m_vVelocityMin, vec3(-1, -1, -1));
    EXPECT_EQ(trail->m_vVelocityMax, vec3(1, 1, 1));

    // Placed after Start, each trail stands at its fragment plus the object's position.
    fragments->SetPos(vec3(0, 100, 0));
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(fragments->GetTrail(i)->GetRecord()->m_vPos, vec3(10.0f * i, 100, 0)) << i;

    // Every tick moves them with the fragments, which the physics moves.
    for (int tick = 0; tick < 10; ++tick)
    {
        fragments->Tick();
        for (unsigned i = 0; i < 3; ++i)
        {
            // The expected place is read after the tick. A trail moved before the physics ran
            // would lag one tick behind its fragment and fail here.
            const vec3 expected = fragments->GetBreak().GetPart(i)->GetTranslation() + vec3(0, 100, 0);
            EXPECT_EQ(fragments->GetTrail(i)->GetRecord()->m_vPos, expected) << "tick " << tick << " trail " << i;
        }
    }
    // Without this check the loop above would also pass with fragments that never move.
    EXPECT_NE(fragments->GetTrail(0)->GetRecord()->m_vPos, vec3(0, 100, 0)) << "the fragments have moved";

    // Gone with the object: the trails are released and their records leave the pool.
    m_pLevel->RemoveObject(fragments->GetId());
    m_pLevel->FlushRemoved();
    EXPECT_EQ(LiveTrails(), 0u);
}

TEST_F(MeshBreakTest, ClearingTheLevelReleasesTheTrailsBeforeThePools)
{
    cMeshBreak* fragments = new cMeshBreak(m_pLevel, ThreeParts(), nullptr, vec3(1, 1, 1));
    fragments->Start();
    fragments->Tick();
    m_pLevel->Clear(); // the objects go first, then the particles: no handle is left on a freed record
    // Here the whole pool is counted, dead records included, because clearing the level must empty
    // it.
    EXPECT_EQ(Trails().GetEmitterCount(), 0u);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_MeshBreak), 0);
    // And one with trails left for the level's end.
    (new cMeshBreak(m_pLevel, ThreeParts(), nullptr, vec3(1, 1, 1)))->Start();
}

TEST_F(MeshBreakTest, WithoutStartThereAreNoTrails)
{
    cMeshBreak* fragments = new cMeshBreak(m_pLevel, ThreeParts(), nullptr, vec3(1, 1, 1));
    fragments->SetPos(vec3(5, 5, 5));
    // Goes ten ticks past the end of the break, so ticking an object that is already finished is
    // covered as well.
    for (int tick = 0; tick < 40; ++tick)
        fragments->Tick();
    EXPECT_EQ(fragments->GetTrailCount(), 0u);
    EXPECT_EQ(Trails().GetEmitterCount(), 0u);
}

TEST_F(MeshBreakTest, MeshWithoutSurfacesStillRunsItsSecond)
{
    // The casts give both entries one type, which the braced list needs for its element type to be
    // deduced.
    for (const cMesh* mesh : {static_cast<const cMesh*>(m_Assets.AddMesh("empty", {})), static_cast<const cMesh*>(nullptr)})
    {
        cMeshBreak* fragments = new cMeshBreak(m_pLevel, mesh, nullptr, vec3(1, 1, 1));
        fragments->Start();
        EXPECT_EQ(fragments->GetTrailCount(), 0u);
        EXPECT_EQ(fragments->GetBreak().GetPartCount(), 0u);
        // With no parts there is nothing to draw, and the call has to cope with that for an empty
        // mesh and for a null one.
        fragments->Render();
        for (int tick = 1; tick < 30; ++tick)
            fragments->Tick();
        EXPECT_EQ(fragments->GetState(), cObject::e_Life);
        fragments->Tick();
        EXPECT_EQ(fragments->GetState(), cObject::e_Death);
    }
}

TEST_F(MeshBreakTest, BreakPhysicsByKind)
{
    // Kinds 0 to 2 each have a physics of their own; the values outside that range, 7 and -5, fall
    // back to the fountain.
    struct
    {
        int kind;
        const char* physics;
    } cases[] = {{0, "radial"}, {1, "fountain"}, {2, "collapse"}, {7, "fountain"}, {-5, "fountain"}};
    // Tells the concrete class by dynamic_cast, so a mismatch is reported as readable text. A null
    // pointer fails each cast and gives "none".
    auto name = [](const orv::cBreak::cPhysics* p) {
        if (dynamic_cast<const cRadialPhysics*>(p)) return "radial";
        if (dynamic_cast<const cCollapsPhysics*>(p)) return "collapse";
        if (dynamic_cast<const cFountainPhysics*>(p)) return "fountain";
        return "none";
    };
    for (const auto& c : cases)
    {
        // The caller owns the physics it gets, hence the unique_ptr; in a real break the break
        // itself deletes it.
        std::unique_ptr<orv::cBreak::cPhysics> physics(m_pLevel->CreateBreakPhysics(c.kind));
        EXPECT_STREQ(name(physics.get()), c.physics) << c.kind;
        EXPECT_EQ(physics->m_fTimeLeft, 0.0f);
    }
    // -1 draws once: the kind is the draw modulo 3.
    for (uint32_t seed : {0u, 1u, 2u, 77u, 4000000000u})
    {
        orv_test::cSeededRandom random(seed);
        // Repeats the generator's step by hand, wrapping at 32 bits; the draw is the low 15 bits.
        // Seed 0 gives 1, so the fountain; seed 1 gives 69070, whose low bits are 3534, a multiple
        // of 3, so radial; seed 2 gives 7067, remainder 2, so collapse.
        const uint32_t next = seed * 69069u + 1u;
        const char* expected[] = {"radial", "fountain", "collapse"};
        std::unique_ptr<orv::cBreak::cPhysics> physics(m_pLevel->CreateBreakPhysics(-1));
        EXPECT_STREQ(name(physics.get()), expected[(next & 0x7FFFu) % 3]) << seed;
        // The seed has advanced by exactly one step, so a second draw would be noticed.
        EXPECT_EQ(g_RandomSeed, next);
    }
}

class MeshBreakRenderTest : public orv_test::cRecordLevelTest
{
};

TEST_F(MeshBreakRenderTest, EachFragmentDrawsAtItsPartThenTheColourIsWhiteAgain)
{
    orv_test::cTestAssetPack assets(m_Log);
    cMesh* mesh = assets.AddMesh("brick_1", {"a", "b"});
    mesh->m_Surfaces[1].m_Frames[0].SetPosition(vec3(4, 0, 0));
    cMeshBreak* fragments = new cMeshBreak(Level(), mesh, assets.AddMaterial("stone"), vec3(0.5f, 0.25f, 1));
    fragments->SetPos(vec3(0, 10, 0));
    fragments->Tick();
    Clear();
    fragments->Render();
    EXPECT_EQ(Calls().Count("DrawIndexedPrimitive") + Calls().Count("DrawPrimitive"), 2u);
    const std::vector<std::string>& calls = Calls().Calls();
    // The size of the list stands for "not found" and also keeps the loop going until the first
    // match.
    size_t firstMaterial = calls.size();
    for (size_t i = 0; i < calls.size() && firstMaterial == calls.size(); ++i)
        if (calls[i].rfind("SetMaterial", 0) == 0) firstMaterial = i;
    ASSERT_LT(firstMaterial, calls.size());
    // The text ends with the emissive colour: the three components given to the constructor, then
    // an alpha of 1.
    EXPECT_NE(calls[firstMaterial].find("e 0.5 0.25 1 1}"), std::string::npos) << calls[firstMaterial];
    // Read after Render, this is the last material set. If the colour stayed, whatever is drawn
    // next could be tinted.
    const d3d8gl::D3DMATERIAL8 white = Material();
    EXPECT_EQ(white.Emissive.r, 1.0f);
    EXPECT_EQ(white.Emissive.g, 1.0f);
    EXPECT_EQ(white.Emissive.b, 1.0f);
    // The last world drawn with is the second part followed by the object's placement.
    const mat4 expected = MatrixMultiply(*fragments->GetBreak().GetPart(1), fragments->GetWorld());
    const mat4 world = Render().GetTransform(orv::cRender::e_World);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(world.m[i], expected.m[i], 1e-5f) << i;
}

} // namespace
