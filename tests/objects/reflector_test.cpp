/*
 * Checks a strip built between two end points: where it lies, how its texture layers scroll, how a
 * ball ends it, and what it draws. The logic tests read the object directly on an empty level. The
 * render tests compare recorded device calls, so Clear must come just before the drawing under
 * test. A hit only changes the state; the id stays registered until a later tick and the level's
 * flush have run.
 */
#include "objects/reflector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/level_fixtures.h"

namespace
{

using orv_test::cEmptyLevelTest;
using orv_test::cRecordLevelTest;
using orv_test::cStandIn;

constexpr float c_fPi = 3.14159265f;

class ReflectorTest : public cEmptyLevelTest
{
};

TEST_F(ReflectorTest, TheStripLiesAlongItsSegmentCentredOnTheMiddle)
{
    struct
    {
        vec3 a, b;
        // The angle is in radians from the x axis towards b. Swapping the ends therefore turns the
        // strip by pi but keeps its centre.
        float length, angle;
        vec3 centre;
    } cases[] = {
        {vec3(-20, -35, 0), vec3(20, -35, 0), 40.0f, 0.0f, vec3(0, -35, 0)},
        {vec3(0, 0, 0), vec3(0, 10, 0), 10.0f, c_fPi / 2, vec3(0, 5, 0)},
        {vec3(20, -35, 0), vec3(-20, -35, 0), 40.0f, c_fPi, vec3(0, -35, 0)},
    };
    for (const auto& c : cases)
    {
        cReflector* reflector = new cReflector(m_pLevel, c.a, c.b);
        EXPECT_EQ(reflector->GetBox().GetSize(), vec3(c.length, 1, 1));
        const mat4& world = reflector->GetWorld();
        EXPECT_NEAR(world.m[0], std::cos(c.angle), 1e-5f);
        EXPECT_NEAR(world.m[1], std::sin(c.angle), 1e-5f);
        EXPECT_NEAR((world.GetTranslation() - c.centre).Length(), 0.0f, 1e-5f);
        // Both matrices agree after construction, so the first step has nothing to sweep.
        EXPECT_EQ(reflector->GetPrevious(), world);
        // Vertices are in the strip's own space, centred on zero along x: a length of 40 runs from
        // -20 to 20. Position and turn are in the world matrix alone.
        const cMesh::cVertex* v = reflector->GetVertices();
        EXPECT_FLOAT_EQ(v[0].vPosition.x, -c.length / 2);
        EXPECT_FLOAT_EQ(v[11].vPosition.x, c.length / 2);
        EXPECT_FLOAT_EQ(v[5].vPosition.y, 1.0f);
        EXPECT_FLOAT_EQ(v[6].vPosition.y, -1.0f);
        EXPECT_EQ(v[3].vNormal, vec3(0, 0, 1));
        // Its one bound from the start, and balls only.
        EXPECT_EQ(reflector->GetBoundCount(), 1);
        // An index past the only bound gives the same bound as index 0.
        EXPECT_EQ(reflector->GetBound(5), reflector->GetBound(0));
        cStandIn ball(m_pLevel, cObject::e_Ball), bonus(m_pLevel, cObject::e_Bonus);
        EXPECT_TRUE(reflector->CanCollide(&ball));
        EXPECT_FALSE(reflector->CanCollide(&bonus));
    }
}

TEST_F(ReflectorTest, TheTwoLayersScrollAgainstEachOtherAndAHitEndsItAtTheNextTick)
{
    cReflector* reflector = new cReflector(m_pLevel, vec3(-20, -35, 0), vec3(20, -35, 0));
    const unsigned id = reflector->GetId();
    for (int i = 0; i < 50; ++i)
        reflector->Tick();
    // One vertex is read from each layer; different values after the same fifty ticks show that
    // the layers do not scroll together.
    EXPECT_NEAR(reflector->GetVertices()[1].u, 5.0f, 1e-4f);
    EXPECT_NEAR(reflector->GetVertices()[7].u, 4.5f, 1e-4f);
    // Never born: it waits for a ball in e_None.
    EXPECT_EQ(reflector->GetState(), cObject::e_None);
    cStandIn ball(m_pLevel, cObject::e_Ball);
    // The hit leads straight from e_None to e_Death, without Birth or Life in between.
    reflector->Collide(&ball);
    EXPECT_EQ(reflector->GetState(), cObject::e_Death);
    EXPECT_TRUE(m_pLevel->IsObject(id));
    reflector->Tick();
    m_pLevel->FlushRemoved();
    EXPECT_FALSE(m_pLevel->IsObject(id));
}

class ReflectorRenderTest : public cRecordLevelTest
{
};

TEST_F(ReflectorRenderTest, TheStripIsDrawnAdditivelyInOneCallAndBlendingComesBack)
{
    cReflector* reflector = new cReflector(Level(), vec3(-20, -35, 0), vec3(20, -35, 0));
    Clear();
    reflector->Render();
    // The ordinary pass must leave the strip out, or it would be drawn twice.
    EXPECT_EQ(Calls().Count("DrawPrimitiveUP"), 0u);
    reflector->RenderEffects();
    // Four triangles of three vertices each make up the twelve vertices, so both layers go out in
    // this one call.
    EXPECT_EQ(Calls().Count("DrawPrimitiveUP(4, 4,"), 1u) << Calls().Dump();
    // If the additive mode were left on, whatever is drawn next would be blended additively too.
    EXPECT_EQ(RenderState(d3d8gl::D3DRS_SRCBLEND), static_cast<d3d8gl::DWORD>(d3d8gl::D3DBLEND_SRCALPHA));
    EXPECT_EQ(RenderState(d3d8gl::D3DRS_DESTBLEND), static_cast<d3d8gl::DWORD>(d3d8gl::D3DBLEND_INVSRCALPHA));
}

TEST_F(ReflectorRenderTest, EachReflectorsDebugBoxHasItsOwnSize)
{
    cReflector* shorter = new cReflector(Level(), vec3(-20, -35, 0), vec3(20, -35, 0));
    cReflector* longer = new cReflector(Level(), vec3(-40, -36, 0), vec3(40, -36, 0));
    Clear();
    shorter->RenderDebug();
    longer->RenderDebug();
    // The unit wire box is scaled to half of each box's sizes.
    EXPECT_EQ(Calls().Count("SetTransform(256, [20 0 0 0 0 0.5 0 0 0 0 0.5 0 0 -35 0 1]"), 1u)
        << Calls().Dump();
    // This strip is 80 long, so its x scale is 40, against 20 for the strip of 40. Drawing both in
    // a row would reveal a box size shared between reflectors.
    EXPECT_EQ(Calls().Count("SetTransform(256, [40 0 0 0 0 0.5 0 0 0 0 0.5 0 0 -36 0 1]"), 1u);
}

} // namespace
