/*
 * Checks contact between two placed bounds, one of which may have moved during the step, and the
 * normal that follows from it. A table of cases describes the pairs as plain values. A
 * parameterized test turns each row into real bounds and passes them to Intersect for the contact
 * and its interval, then to IntersectBounds for the normal. Further tests cover the choice of a
 * box face, sweeps with either kind as the moving bound, and displacements that are not numbers.
 */
#include "graphics/bound_intersect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

#include "graphics/bound.h"

namespace
{

// A kind the tests cannot handle; it claims contact itself so that the normal lookup is reached.
class cForeignBound final : public cBound
{
public:
    cForeignBound() : cBound(nullptr, "segment") {}
    int GetType() const override { return e_btSegment; }
    // The interval is left untouched although contact is claimed. The test uses this to see that
    // such a bound gets no normal even after a positive answer.
    bool Intersect(float*, const mat4&, const vec3&, const cBound&, const mat4&) const override
    {
        return true;
    }
    // The clone is not attached to the owner, so it belongs to the caller.
    cBound* Clone(cBody* owner) const override
    {
        (void)owner;
        return new cForeignBound();
    }
};

// Describes a bound by value, so the static table can hold it without owning any objects.
struct cShape
{
    int type;
    vec3 size; // the radius in x for a sphere
};

// Puts the radius in x, where MakeBound reads it. The other two components are unused.
cShape Sphere(float r)
{
    return {cBound::e_btSphere, vec3(r, 0, 0)};
}
cShape Box(float x, float y, float z)
{
    return {cBound::e_btBox, vec3(x, y, z)};
}
cShape Foreign()
{
    return {cBound::e_btSegment, vec3()};
}

// Bounds are made without an owning body, so the returned pointer is what keeps them alive. A type
// other than sphere or box gives the foreign kind.
std::unique_ptr<cBound> MakeBound(const cShape& shape)
{
    switch (shape.type)
    {
    case cBound::e_btSphere:
        return std::make_unique<cSphere>(nullptr, "s", shape.size.x);
    case cBound::e_btBox:
        return std::make_unique<cBox>(nullptr, "b", shape.size);
    default:
        return std::make_unique<cForeignBound>();
    }
}

mat4 At(float x, float y, float z)
{
    return mat4().SetTranslationXYZ(x, y, z);
}
// The position is set after the turn, so the shape turns about its own centre and ends up exactly
// at the given point.
mat4 TurnedAt(float angle, float x, float y, float z)
{
    return mat4().SetRotationZ(angle).SetPosition(vec3(x, y, z));
}

// In radians this is pi / 2, which carries the x axis onto the y axis.
const float g_HalfTurn = 1.5707964f;

// One row gives a pair of bounds, the step of the first one and the results expected from both
// functions. The first bound is the one that moves, and the second stays at its placement.
struct cCase
{
    const char* name;
    cShape a;
    mat4 placementA; // at the end of the step
    // The step that led to placement A, so the sweep began at that placement minus this vector.
    // Zero, or a length too small to give a direction, means a test at rest.
    vec3 displacement;
    cShape b;
    mat4 placementB;
    bool contact;      // cBound::Intersect
    // Distances along the path, measured back from the end of the step. Ending at x = 10 against a
    // sphere at 5 with radii adding up to 2, the path meets it between 7 and 3, which gives 3 and
    // 7. An end at 5.5 is already inside, so the first value becomes 5.5 - 7 = -1.5. At rest and
    // without contact both are 0.
    float entry, exit; // the interval it leaves
    // Differs from contact in the last row, where the foreign bound reports contact but no normal
    // can be found.
    bool withNormal;   // IntersectBounds
    // Taken at the end of the step and not where the path first met the other bound. In the
    // grazing row it points from (5, 0) to (10, 2), which normalized is about (0.928, 0.371).
    vec3 normal;
};

// The first bound counts as a sphere and the second is enlarged by its radius. A box in first
// place uses its inscribed sphere: sizes 4, 1, 1 give 0.5, so with a sphere of radius 1 it misses
// at 2.5 and touches at 1.5. An enlarged box keeps its square corners: half size 1 plus radius 1
// reaches 2 on each axis, so (1.9, 1.9) is inside and (2.01, 2.01) is not. Exact touching counts
// as contact. A step must be long enough to reach the interval: from 10 back to 7 needs 3, so 2 is
// too short.
const cCase g_Cases[] = {
    // At rest.
    {"touching spheres", Sphere(1), At(0, 0, 0), vec3(), Sphere(1), At(2, 0, 0), true, 0, 0, true,
     vec3(-1, 0, 0)},
    {"spheres just apart", Sphere(1), At(0, 0, 0), vec3(), Sphere(1), At(2.001f, 0, 0), false, 0, 0, false,
     vec3()},
    {"enlarged box corner", Sphere(1), At(1.9f, 1.9f, 0), vec3(), Box(2, 2, 2), At(0, 0, 0), true, 0, 0, true,
     vec3(1, 0, 0)},
    {"beyond the enlarged corner", Sphere(1), At(2.01f, 2.01f, 0), vec3(), Box(2, 2, 2), At(0, 0, 0), false,
     0, 0, false, vec3()},
    {"sphere on a box face", Sphere(1), At(0, 2, 0), vec3(), Box(2, 2, 2), At(0, 0, 0), true, 0, 0, true,
     vec3(0, 1, 0)},
    {"sphere by a long box end", Sphere(1), At(2.5f, 0, 0), vec3(), Box(4, 1, 1), At(0, 0, 0), true, 0, 0,
     true, vec3(1, 0, 0)},
    {"tested box counts as its inscribed sphere", Box(4, 1, 1), At(0, 0, 0), vec3(), Sphere(1),
     At(2.5f, 0, 0), false, 0, 0, false, vec3()},
    {"box by a sphere within its inscribed sphere", Box(4, 1, 1), At(0, 0, 0), vec3(), Sphere(1),
     At(1.5f, 0, 0), true, 0, 0, true, vec3(-1, 0, 0)},
    {"turned box reaches the sphere", Sphere(0.5f), At(0, 2.2f, 0), vec3(), Box(4, 1, 1),
     TurnedAt(g_HalfTurn, 0, 0, 0), true, 0, 0, true, vec3(0, 1, 0)},
    {"unturned box misses it", Sphere(0.5f), At(0, 2.2f, 0), vec3(), Box(4, 1, 1), At(0, 0, 0), false, 0, 0,
     false, vec3()},
    {"boxes side by side", Box(2, 2, 2), At(0, 0, 0), vec3(), Box(2, 2, 2), At(2, 0, 0), true, 0, 0, true,
     vec3(-1, 0, 0)},
    {"boxes apart", Box(2, 2, 2), At(0, 0, 0), vec3(), Box(2, 2, 2), At(2.5f, 0, 0), false, 0, 0, false,
     vec3()},
    {"small box on a big one: the big one gives the face", Box(1, 1, 1), At(0, 1.2f, 0), vec3(), Box(4, 4, 4),
     At(0, 0, 0), true, 0, 0, true, vec3(0, 1, 0)},
    {"sphere above a sphere: flattened normal", Sphere(1), At(0, 0, 1.5f), vec3(), Sphere(1), At(0, 0, 0),
     true, 0, 0, true, vec3(0, 0, 0)},
    {"deep inside a flat box", Sphere(1), At(0.1f, 0, 0), vec3(), Box(3, 20, 20), At(0, 0, 0), true, 0, 0,
     true, vec3(1, 0, 0)},
    {"cube centre: +x turned into the world", Sphere(1), At(3, 3, 0), vec3(), Box(2, 2, 2),
     TurnedAt(g_HalfTurn, 3, 3, 0), true, 0, 0, true, vec3(0, 1, 0)},

    // Swept.
    {"swept interval", Sphere(1), At(10, 0, 0), vec3(10, 0, 0), Sphere(1), At(5, 0, 0), true, 3, 7, true,
     vec3(1, 0, 0)},
    {"step too short", Sphere(1), At(10, 0, 0), vec3(2, 0, 0), Sphere(1), At(5, 0, 0), false, 0, 0, false,
     vec3()},
    {"step just reaching", Sphere(1), At(10, 0, 0), vec3(3, 0, 0), Sphere(1), At(5, 0, 0), true, 3, 7, true,
     vec3(1, 0, 0)},
    {"end inside", Sphere(1), At(5.5f, 0, 0), vec3(3, 0, 0), Sphere(1), At(5, 0, 0), true, -1.5f, 2.5f, true,
     vec3(1, 0, 0)},
    {"passing beside", Sphere(1), At(10, 3, 0), vec3(10, 0, 0), Sphere(1), At(5, 0, 0), false, 0, 0, false,
     vec3()},
    {"grazing", Sphere(1), At(10, 2, 0), vec3(10, 0, 0), Sphere(1), At(5, 0, 0), true, 5, 5, true,
     vec3(0.9284767f, 0.3713907f, 0)},
    {"moving away", Sphere(1), At(-4, 0, 0), vec3(-1, 0, 0), Sphere(1), At(0, 0, 0), false, 0, 0, false,
     vec3()},
    {"stops short of a box", Sphere(1), At(0, 0, 0), vec3(1, 0, 0), Box(2, 2, 2), At(5, 0, 0), false, 0, 0,
     false, vec3()},
    {"ends inside the enlarged box", Sphere(1), At(4, 0, 0), vec3(4, 0, 0), Box(2, 2, 2), At(5, 0, 0), true,
     -3, 1, true, vec3(-1, 0, 0)},
    {"passes through a box within one step", Sphere(1), At(10, 0, 0), vec3(10, 0, 0), Box(2, 2, 2),
     At(5, 0, 0), true, 3, 7, true, vec3(1, 0, 0)},
    {"box onto a box", Box(2, 2, 2), At(0, 3, 0), vec3(0, 10, 0), Box(4, 1, 1), At(0, 0, 0), true, 1.5f, 4.5f,
     true, vec3(0, 1, 0)},
    {"box falls short of a box", Box(2, 2, 2), At(0, 3, 0), vec3(0, 1, 0), Box(4, 1, 1), At(0, 0, 0), false,
     0, 0, false, vec3()},
    {"box onto a sphere", Box(2, 2, 2), At(0, 5, 0), vec3(0, 10, 0), Sphere(1), At(0, 0, 0), true, 3, 7, true,
     vec3(0, 1, 0)},

    // Degenerate displacements run the test at rest.
    {"tiny step far from the sphere", Sphere(1), At(100, 0, 0), vec3(1e-8f, 0, 0), Sphere(1), At(0, 0, 0),
     false, 0, 0, false, vec3()},
    {"tiny step touching the sphere", Sphere(1), At(1.5f, 0, 0), vec3(0, 1e-8f, 0), Sphere(1), At(0, 0, 0),
     true, 0, 0, true, vec3(1, 0, 0)},
    {"tiny step far from the box", Box(2, 2, 2), At(50, 0, 0), vec3(0, 0, -1e-9f), Box(2, 2, 2), At(0, 0, 0),
     false, 0, 0, false, vec3()},

    // Kinds other than sphere and box.
    {"sphere against a foreign kind", Sphere(1), At(0, 0, 0), vec3(), Foreign(), At(0, 0, 0), false, 0, 0,
     false, vec3()},
    {"swept sphere against a foreign kind", Sphere(1), At(1, 0, 0), vec3(2, 0, 0), Foreign(), At(0, 0, 0),
     false, 0, 0, false, vec3()},
    {"swept box against a foreign kind", Box(1, 1, 1), At(1, 0, 0), vec3(2, 0, 0), Foreign(), At(0, 0, 0),
     false, 0, 0, false, vec3()},
    {"a foreign kind has no normal", Foreign(), At(0, 0, 0), vec3(), Sphere(1), At(0, 0, 0), true, 9, 9,
     false, vec3()},
};

// GoogleTest finds this overload through the type's namespace and prints the name of the case
// instead of its raw bytes.
void PrintTo(const cCase& c, std::ostream* os)
{
    *os << c.name;
}

class BoundIntersect : public testing::TestWithParam<cCase>
{
};

TEST_P(BoundIntersect, ContactIntervalAndNormal)
{
    const cCase& c = GetParam();
    const std::unique_ptr<cBound> a = MakeBound(c.a), b = MakeBound(c.b);

    // The foreign bound leaves the interval alone, so its row expects the marker.
    float interval[2] = {9, 9};
    // A miss has to write zeros over the marker values, because a row without contact expects 0
    // and 0.
    EXPECT_EQ(a->Intersect(interval, c.placementA, c.displacement, *b, c.placementB), c.contact);
    EXPECT_NEAR(interval[0], c.entry, 1e-4f);
    EXPECT_NEAR(interval[1], c.exit, 1e-4f);
    // The interval is optional, and leaving it out must not change the answer.
    EXPECT_EQ(a->Intersect(nullptr, c.placementA, c.displacement, *b, c.placementB), c.contact);

    // Starts with a value that no row expects, so a normal that was never written is noticed.
    vec3 normal(7, 7, 7);
    EXPECT_EQ(IntersectBounds(*a, c.placementA, c.displacement, *b, c.placementB, &normal), c.withNormal);
    // Without a normal the content of the vector is left unchecked, so callers should use it only
    // after a true result.
    if (c.withNormal)
    {
        EXPECT_NEAR(normal.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(normal.y, c.normal.y, 1e-5f);
        // Compared exactly, since the z part is set to zero and not merely small. With one sphere
        // straight above the other nothing else is left, and that row expects a zero vector.
        EXPECT_EQ(normal.z, 0.0f);
    }
    // The normal is optional as well, and the answer must stay the same without it.
    EXPECT_EQ(IntersectBounds(*a, c.placementA, c.displacement, *b, c.placementB, nullptr), c.withNormal);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoundIntersect, testing::ValuesIn(g_Cases),
                         [](const auto& info)
                         {
                             // Test names may hold just letters, digits and underscores, so "swept
                             // interval" becomes "swept_interval". Case names have to stay
                             // different after this replacement.
                             std::string name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can have.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The point and the expected normal are in world space, whereas the sizes are the full edge
// lengths in the box's own space.
struct cFaceCase
{
    const char* name;
    mat4 box;
    vec3 sizes;
    vec3 point;
    vec3 normal;
};

// The nearest face wins; ties go to x before y before z, and to the positive side.
TEST(BoxFaceNormal, NearestFaceInWorldSpace)
{
    // What counts is the distance from the point to each face. For sizes 4, 4, 4 and x = -1.5 the
    // face at -2 is 0.5 away and the one at +y 1.5, so -x wins. In the centre of a cube the six
    // faces are equally near and the box's own +x is taken, which a quarter turn shows as +y in
    // the world.
    const cFaceCase cases[] = {
        {"above", At(0, 0, 0), vec3(2, 2, 2), vec3(0, 5, 0), vec3(0, 1, 0)},
        {"inside near -x", At(0, 0, 0), vec3(4, 4, 4), vec3(-1.5f, 0.5f, 0.2f), vec3(-1, 0, 0)},
        {"below", At(0, 0, 0), vec3(4, 4, 4), vec3(0.2f, 0.1f, -1.9f), vec3(0, 0, -1)},
        {"edge: x before y", At(0, 0, 0), vec3(2, 2, 2), vec3(1, 1, 0), vec3(1, 0, 0)},
        {"corner outside: x before y and z", At(0, 0, 0), vec3(2, 2, 2), vec3(-3, -3, -3), vec3(-1, 0, 0)},
        {"centre", At(1, 2, 3), vec3(2, 2, 2), vec3(1, 2, 3), vec3(1, 0, 0)},
        {"centre of a turned cube", TurnedAt(g_HalfTurn, 1, 2, 3), vec3(2, 2, 2), vec3(1, 2, 3),
         vec3(0, 1, 0)},
        {"nearest face found despite rounding", At(0, 0, 0), vec3(3, 20, 20), vec3(0.1f, 0, 0),
         vec3(1, 0, 0)},
        {"turned box, long side", TurnedAt(g_HalfTurn, 0, 0, 0), vec3(6, 1, 1), vec3(-0.9f, 0.5f, 0),
         vec3(-1, 0, 0)},
    };
    for (const cFaceCase& c : cases)
    {
        // Names the case in failure messages, since the rows share one loop.
        SCOPED_TRACE(c.name);
        vec3 n;
        ASSERT_TRUE(BoxFaceNormal(c.box, c.sizes, c.point, &n));
        EXPECT_NEAR(n.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(n.y, c.normal.y, 1e-5f);
        EXPECT_NEAR(n.z, c.normal.z, 1e-5f);
        // The result can be left out here too, and the call still reports success.
        EXPECT_TRUE(BoxFaceNormal(c.box, c.sizes, c.point, nullptr));
    }
}

TEST(BoundIntersect, SweptOrderIsSymmetricInTheBoundsKinds)
{
    // The same pair swept either way round meets at the same distances: the tested side grows the other
    // by its own size.
    cSphere s(nullptr, "s", 1.5f);
    // Half of 3 equals the sphere's radius of 1.5, so both enlarge the big sphere by the same
    // amount.
    cBox box(nullptr, "b", vec3(3, 3, 3));
    cSphere big(nullptr, "big", 2);
    float viaSphere[2], viaBox[2];
    ASSERT_TRUE(s.Intersect(viaSphere, At(0, 10, 0), vec3(0, 10, 0), big, At(0, 0, 0)));
    ASSERT_TRUE(box.Intersect(viaBox, At(0, 10, 0), vec3(0, 10, 0), big, At(0, 0, 0)));
    // The radii add up to 2 + 1.5 = 3.5, and from the end at 10 back to that surface it is 6.5.
    EXPECT_FLOAT_EQ(viaSphere[0], 6.5f);
    EXPECT_FLOAT_EQ(viaBox[0], 6.5f);
    // Both leave at 10 + 3.5 = 13.5, which is more than the step of 10, so the second value is not
    // cut off at the length of the step.
    EXPECT_FLOAT_EQ(viaSphere[1], viaBox[1]);
}

TEST(BoundIntersect, NonFiniteDisplacementGivesNoSpuriousContact)
{
    cSphere a(nullptr, "a", 1), b(nullptr, "b", 1);
    // Comparisons with this value are false, so a check written as "reject if greater" would let
    // it through as a contact.
    const float nan = std::nanf("");
    float interval[2] = {9, 9};
    // The spheres are 100 apart and must not touch. The interval is reset to zeros as for an
    // ordinary miss, so no such value reaches the caller.
    EXPECT_FALSE(a.Intersect(interval, At(100, 0, 0), vec3(nan, 0, 0), b, At(0, 0, 0)));
    EXPECT_EQ(interval[0], 0.0f);
    EXPECT_EQ(interval[1], 0.0f);
    vec3 normal;
    // With all three components affected the normal lookup has to refuse as well.
    EXPECT_FALSE(IntersectBounds(a, At(100, 0, 0), vec3(nan, nan, nan), b, At(0, 0, 0), &normal));
}

} // namespace
