#include "core/color.h"
#include "core/intersect.h"
#include "core/mat4.h"
#include "core/random.h"
#include "core/rect.h"
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{

void ExpectMatNear(const mat4& a, const mat4& b, float tol = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
}

void ExpectVecNear(const vec3& a, const vec3& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Vec3, NormalizeLengthAndReflect)
{
    vec3 v(3, 0, 4);
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    EXPECT_EQ(v.Normalize(), vec3(0.6f, 0, 0.8f));
    EXPECT_EQ(vec3(0, 0, 0).Normalize(), vec3());
    EXPECT_EQ(vec3(1e-8f, 0, 0).Normalize(), vec3());
    EXPECT_FLOAT_EQ(vec3(3, 4, 12).LengthXY(), 5.0f);
    // Reflect mirrors about the normal: the tangential part flips, the normal part stays.
    EXPECT_EQ(Reflect(vec3(1, 1, 0), vec3(0, 1, 0)), vec3(-1, 1, 0));
    EXPECT_NE(vec3(1, 2, 3), vec3(1, 2, 3.0001f));
    EXPECT_EQ(vec3(), g_vZero);
    EXPECT_EQ(g_vOne * 2.0f - g_vOne, g_vOne);
}

TEST(Mat4, InvertTable)
{
    mat4 translate, rotScale, zeroRow;
    translate.SetTranslationXYZ(1, 2, 3);
    mat4 rot, scale;
    rot.SetRotationAxisXYZ(0.7f, 0.0f, 0.6f, 0.8f);
    scale.SetScaling(2, 0.5f, 4);
    rotScale = scale * rot * translate;
    zeroRow = mat4(1, 2, 3, 0, 0, 0, 0, 0, 4, 5, 6, 0, 7, 8, 9, 1);

    mat4 inv = translate;
    inv.Invert();
    mat4 expected;
    expected.SetTranslationXYZ(-1, -2, -3);
    ExpectMatNear(inv, expected);

    inv = rotScale;
    inv.Invert();
    ExpectMatNear(rotScale * inv, g_Identity);
    ExpectMatNear(inv * rotScale, g_Identity);

    // A singular matrix (zero row, all zero, or NaN) becomes the identity without complaint.
    for (mat4 singular : {zeroRow, mat4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                          mat4(std::nanf(""), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)})
        EXPECT_EQ(singular.Invert(), g_Identity);
}

TEST(Mat4, RowVectorConvention)
{
    mat4 rz, t;
    rz.SetRotationZ(1.5707964f);
    t.SetTranslationXYZ(10, 0, 0);
    // A * B applies A first: rotate (1,0,0) to (0,1,0), then move.
    ExpectVecNear(TransformCoord(vec3(1, 0, 0), rz * t), vec3(10, 1, 0));
    ExpectVecNear(TransformCoord(vec3(1, 0, 0), t * rz), vec3(0, 11, 0));
    // The axis form about z agrees with SetRotationZ; X and Y turn the right way.
    mat4 axis;
    axis.SetRotationAxis(vec3(0, 0, 1), 1.5707964f);
    ExpectMatNear(axis, rz);
    mat4 rx, ry;
    ExpectVecNear(TransformCoord(vec3(0, 1, 0), rx.SetRotationX(1.5707964f)), vec3(0, 0, 1));
    ExpectVecNear(TransformCoord(vec3(0, 0, 1), ry.SetRotationY(1.5707964f)), vec3(1, 0, 0));

    // The product operator may alias its operand; the result is the same as the separate form.
    mat4 a = rz;
    a = a * t;
    EXPECT_EQ(a, MatrixMultiply(rz, t));
    mat4 pos = rz;
    pos.SetPosition(vec3(1, 2, 3)).Translate(vec3(1, 1, 1));
    EXPECT_EQ(pos.GetTranslation(), vec3(2, 3, 4));
    EXPECT_EQ(pos.m[0], rz.m[0]);
    EXPECT_EQ(pos - pos, mat4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST(Mat4, Projections)
{
    mat4 o;
    o.SetOrtho(0, 800, 0, 600, -1, 1);
    ExpectVecNear(TransformCoord(vec3(800, 600, 0), o), vec3(1, 1, 0));
    ExpectVecNear(TransformCoord(vec3(0, 0, 0), o), vec3(-1, -1, 0));
    // View-space depth -near maps to -1 and -far to +1.
    o.SetOrtho(-1, 1, -1, 1, 2, 10);
    EXPECT_NEAR(TransformCoord(vec3(0, 0, -2), o).z, -1.0f, 1e-6f);
    EXPECT_NEAR(TransformCoord(vec3(0, 0, -10), o).z, 1.0f, 1e-6f);

    // Looking from (0, -10, 0) at the origin with z up: the target lies straight ahead (-z in view).
    mat4 view;
    view.SetLookAt(vec3(0, 0, 1), vec3(0, 0, 0), vec3(0, -10, 0));
    ExpectVecNear(TransformCoord(vec3(0, 0, 0), view), vec3(0, 0, -10));
    ExpectVecNear(TransformCoord(vec3(1, 0, 0), view), vec3(1, 0, -10));
    ExpectVecNear(TransformCoord(vec3(0, 0, 1), view), vec3(0, 1, -10));

    mat4 p;
    p.SetPerspective(1.5707964f, 2.0f, 1.0f, 500.0f);
    EXPECT_NEAR(p(0, 0), 0.5f, 1e-6f);
    EXPECT_NEAR(p(1, 1), 1.0f, 1e-6f);
    EXPECT_EQ(p(2, 3), -1.0f);
    EXPECT_EQ(p(3, 3), 0.0f);
}

TEST(Color, PackTable)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float r, g, b, a;
        uint32_t packed;
    } cases[] = {
        {1, 0.5f, 0, 1, 0xFFFF7F00u},  // 127.5 truncates
        {0, 0, 0, 0, 0x00000000u},     //
        {1.2f, 0, 0, 1, 0xFF320000u},  // 306 keeps its low byte, 50
        {-0.5f, 0, 0, 1, 0xFF810000u}, // -127 wraps to 0x81
        {0, 2.0f, 0, 0, 0x0000FE00u},  // 510 -> 254
        {0, 0, 1e30f, 1, 0xFF000000u}, // beyond any int: reduced first (1e30*255 is a multiple of 256)
        {std::nanf(""), inf, -inf, 1, 0xFF000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackColor(c.r, c.g, c.b, c.a), c.packed) << c.r << " " << c.g << " " << c.b << " " << c.a;
    EXPECT_EQ(PackColor(color4(0, 0, 1, 0.5f)), 0x7F0000FFu);

    const color4 u = UnpackColor(0x80FF0000u);
    EXPECT_EQ(u.r, 1.0f);
    EXPECT_EQ(u.g, 0.0f);
    EXPECT_EQ(u.b, 0.0f);
    EXPECT_FLOAT_EQ(u.a, 128.0f / 255.0f);
    EXPECT_EQ(PackColor(UnpackColor(0x12345678u)), 0x12345678u);
}

TEST(Scalar, ClampSignMax)
{
    EXPECT_EQ(Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Clamp(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Clamp(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(Clamp(0.5f, 2.0f, 1.0f), 1.0f);                    // high below low gives high
    EXPECT_EQ(Clamp(0.0f, 0.5f, 1.0f), Clamp(0.5f, 0.0f, 1.0f)); // either argument order
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-0.1f), -1.0f);
    EXPECT_EQ(Max(2.0f, 3.0f), 3.0f);
}

TEST(Rect, ContainsIsStrict)
{
    const recti r(10, 20, 30, 40);
    EXPECT_TRUE(r.Contains(11, 21));
    EXPECT_FALSE(r.Contains(10, 30));
    EXPECT_FALSE(r.Contains(40, 30));
    EXPECT_FALSE(r.Contains(20, 60));
    EXPECT_TRUE(rectf(0, 0, 1, 1).Contains(0.5f, 0.999f));
}

TEST(Intersect, RayPlane)
{
    const float plane[4] = {0, 0, 1, -2}; // z = 2
    vec3 p(7, 7, 7);
    EXPECT_TRUE(IntersectRayPlane(vec3(1, 1, 0), vec3(0, 0, 2), plane, p));
    EXPECT_EQ(p, vec3(1, 1, 2));
    // Behind the origin still counts.
    EXPECT_TRUE(IntersectRayPlane(vec3(0, 0, 5), vec3(0, 0, 1), plane, p));
    EXPECT_EQ(p, vec3(0, 0, 2));
    p = vec3(7, 7, 7);
    EXPECT_FALSE(IntersectRayPlane(vec3(0, 0, 0), vec3(1, 0, 0), plane, p));
    EXPECT_EQ(p, vec3(7, 7, 7));
}

TEST(Intersect, RaySphere)
{
    mat4 sphere;
    sphere.SetTranslationXYZ(5, 0, 0);
    struct Case
    {
        vec3 origin, dir;
        bool hit;
        float t0, t1;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, true, 4, 6},      // from outside
        {{0, 0, 0}, {2, 0, 0}, true, 2, 3},      // parameters in multiples of the direction
        {{5, 0, 0}, {1, 0, 0}, true, -1, 1},     // from inside: entry behind, exit ahead
        {{0, 0, 0}, {-1, 0, 0}, true, -6, -4},   // both behind
        {{0, 2, 0}, {1, 0, 0}, false, 0, 0},     // miss
        {{0, 1, 0}, {1, 0, 0}, true, 5, 5},      // tangent
        {{5, 0, 0}, {0, 0, 0}, false, 0, 0},     // no direction
        {{5, 0, 0}, {1e-9f, 0, 0}, false, 0, 0}, // a direction too short to be one
    };
    for (const Case& c : cases)
    {
        float t0 = 9, t1 = 9;
        EXPECT_EQ(IntersectRaySphere(c.origin, c.dir, sphere, 1.0f, t0, t1), c.hit);
        EXPECT_NEAR(t0, c.t0, 1e-4f);
        EXPECT_NEAR(t1, c.t1, 1e-4f);
    }
}

TEST(Intersect, ClipSlabRules)
{
    struct Case
    {
        float c, d;
        bool ok;
        float entry, exit;
    } cases[] = {
        {2, 1, true, 0.5f, 10},   // raises entry
        {2, -1, true, 0, 10},     // already satisfied
        {1, 10, true, 10, 10},    // d == c * exit: the strict test passes, entry meets exit
        {1, 11, false, 0, 10},    //
        {-1, -5, true, 0, 5},     // lowers exit
        {-1, 0, true, 0, 0},      // d == c * entry passes, exit meets entry
        {-1, 1, false, 0, 10},    //
        {0, 0, true, 0, 10},      // parallel, inside
        {0, 1e-9f, false, 0, 10}, // parallel, outside
    };
    for (const Case& c : cases)
    {
        float entry = 0, exit = 10;
        EXPECT_EQ(ClipSlab(entry, exit, c.c, c.d), c.ok) << c.c << " " << c.d;
        if (c.ok)
        {
            EXPECT_EQ(entry, c.entry);
            EXPECT_EQ(exit, c.exit);
        }
    }
}

TEST(Intersect, RayBox)
{
    // A box of sizes (2, 4, 6) turned a quarter about z and moved to (10, 0, 0): its local x runs along
    // world y, so along world x it is 4 wide.
    mat4 rz, t;
    rz.SetRotationZ(1.5707964f);
    t.SetTranslationXYZ(10, 0, 0);
    const mat4 box = rz * t;
    const vec3 size(2, 4, 6);
    struct Case
    {
        vec3 origin, dir;
        bool hit;
        float t0, t1;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, true, 8, 12},
        {{0, 0, 0}, {0.5f, 0, 0}, true, 16, 24},
        {{10, 0, 0}, {1, 0, 0}, true, -2, 2},   // inside: entry < 0 < exit
        {{10, 5, 0}, {0, -1, 0}, true, 4, 6},   // local x extent is 2
        {{0, 1.5f, 0}, {1, 0, 0}, false, 0, 0}, // parallel to a face, outside that slab
        {{0, 0, 4}, {1, 0, 0}, false, 0, 0},
        {{0, 0, 0}, {-1, 0, 0}, true, -12, -8}, // the whole line is clipped
    };
    for (const Case& c : cases)
    {
        float t0 = 9, t1 = 9;
        EXPECT_EQ(IntersectRayBox(box, size, c.origin, c.dir, t0, t1), c.hit);
        EXPECT_NEAR(t0, c.t0, 1e-4f);
        EXPECT_NEAR(t1, c.t1, 1e-4f);
    }
}

TEST(Intersect, PointBelowSegment)
{
    struct Case
    {
        vec2 a, b, p;
        bool below;
    } cases[] = {
        {{0, 0}, {2, 2}, {1, 0}, true},   {{2, 2}, {0, 0}, {1, 0}, true},   // end order does not matter
        {{0, 0}, {2, 2}, {1, 2}, false},  {{0, 0}, {2, 2}, {1, 1}, false},  // on the line is not below
        {{0, 0}, {2, 2}, {0, -1}, false},                                   // left end excluded
        {{0, 0}, {2, 2}, {2, 1}, true},                                     // right end included
        {{0, 0}, {2, 2}, {3, -5}, false}, {{1, 0}, {1, 2}, {1, -1}, false}, // vertical segment has no x range
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointBelowSegment(c.a, c.b, c.p), c.below) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(IsPointBelowSegment(vec3(0, 0, 5), vec3(2, 2, -5), vec3(1, 0, 100)));
}

TEST(Intersect, Segment2D)
{
    struct Case
    {
        vec2 origin, dir, a, b;
        bool hit, writesT;
        float t;
    } cases[] = {
        {{0, 1}, {1, 0}, {1, 0}, {1, 2}, true, true, 1},     // vertical segment
        {{0, 1}, {0, 1}, {1, 0}, {1, 2}, false, false, 0},   // parallel to it
        {{0, 3}, {2, 0}, {1, 0}, {1, 2}, false, true, 0.5f}, // misses above the end, t still written
        {{0, 0}, {0, 1}, {-1, 2}, {1, 2}, true, true, 2},    // horizontal segment
        {{0, 5}, {0, 1}, {-1, 2}, {1, 2}, true, true, -3},   // behind the origin: caller's test
        {{0, 0}, {1, 1}, {0, 2}, {2, 0}, true, true, 1},     // diagonal
        {{0, 0}, {0, 1}, {1, 2}, {2, 2}, false, true, 2},    // beyond the segment end
        {{0, 0}, {0, 1}, {-1, 2}, {0, 2}, true, true, 2},    // at an end: u = 1 counts
        {{0, 0}, {1, 0}, {-1, 2}, {1, 2}, false, false, 0},  // parallel
        {{0, 0}, {1, 0}, {1, 1}, {1, 1}, false, false, 0},   // a point, not a segment
    };
    for (const Case& c : cases)
    {
        float t = 99;
        EXPECT_EQ(IntersectSegment2D(c.origin, c.dir, c.a, c.b, t), c.hit);
        EXPECT_FLOAT_EQ(t, c.writesT ? c.t : 99.0f);
    }
    float t = 0;
    EXPECT_TRUE(IntersectSegment2D(vec3(0, 1, 9), vec3(1, 0, 9), vec3(1, 0, -3), vec3(1, 2, 4), t));
    EXPECT_EQ(t, 1.0f);
}

TEST(ParseVec3, MissingComponentsStayZero)
{
    EXPECT_EQ(ParseVec3("1.5,2"), vec3(1.5f, 2, 0));
    EXPECT_EQ(ParseVec3("1,-2.5,3e1"), vec3(1, -2.5f, 30));
    EXPECT_EQ(ParseVec3("abc"), vec3());
    EXPECT_EQ(ParseVec3(""), vec3());
    EXPECT_EQ(ParseVec3(orv::string(" 4, 5, 6")), vec3(4, 5, 6));
    EXPECT_EQ(ParseVec3(static_cast<const char*>(nullptr)), vec3());
}

class RandomTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Saved = g_RandomSeed; }
    void TearDown() override { g_RandomSeed = m_Saved; }
    uint32_t m_Saved = 0;
};

TEST_F(RandomTest, SeedSequenceFromZero)
{
    // seed * 69069 + 1 wrapping at 32 bits; draws are the low 15 bits.
    g_RandomSeed = 0;
    const uint32_t seeds[] = {1u, 69070u, 475628535u, 3277404108u, 772999773u};
    for (uint32_t s : seeds)
    {
        const int draw = RandomDraw();
        EXPECT_EQ(g_RandomSeed, s);
        EXPECT_EQ(draw, static_cast<int>(s & 0x7FFF));
    }
    g_RandomSeed = 0;
    EXPECT_FLOAT_EQ(RandomUnit(), 1.0f / 32768.0f);
    EXPECT_EQ(g_RandomSeed, 1u);
    g_RandomSeed = 0xFFFFFFFFu; // wraps: -1 * 69069 + 1
    RandomDraw();
    EXPECT_EQ(g_RandomSeed, static_cast<uint32_t>(-69068));
}

TEST_F(RandomTest, RandomIntTable)
{
    struct Case
    {
        uint32_t seed;
        int low, high;
        int result;
        uint32_t seedAfter;
    } cases[] = {
        {0, 5, 4, 5, 0},                       // empty range: no step
        {0, 5, 5, 5, 1},                       // one value: steps
        {1, 0, 9, 69070 % 0x8000 % 10, 69070}, // 69070 & 0x7fff = 3534 -> 4
        {1, -3, 3, -3 + 3534 % 7, 69070},
        {1, INT_MIN, INT_MAX, INT_MIN + 3534, 69070}, // whole int range without overflow
    };
    for (const Case& c : cases)
    {
        g_RandomSeed = c.seed;
        EXPECT_EQ(RandomInt(c.low, c.high), c.result) << c.low << ".." << c.high;
        EXPECT_EQ(g_RandomSeed, c.seedAfter);
    }
    g_RandomSeed = 12345;
    for (int i = 0; i < 1000; ++i)
    {
        const int v = RandomInt(-2, 2);
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 2);
        const float u = RandomUnit();
        EXPECT_GE(u, 0.0f);
        EXPECT_LT(u, 1.0f);
    }
}

TEST_F(RandomTest, RandomFloatStepsOnceWithinItsRange)
{
    g_RandomSeed = 1; // the next draw is 69070 & 0x7fff = 3534
    EXPECT_FLOAT_EQ(RandomFloat(2.0f, 6.0f), 2.0f + 4.0f * 3534.0f / 32768.0f);
    EXPECT_EQ(g_RandomSeed, 69070u);
    g_RandomSeed = 12790u; // the next draw is 0x7fff: the top of the range is never reached
    EXPECT_FLOAT_EQ(RandomFloat(-1.0f, 1.0f), -1.0f + 2.0f * 32767.0f / 32768.0f);
    EXPECT_FLOAT_EQ(RandomFloat(3.0f, 3.0f), 3.0f);
}

} // namespace
