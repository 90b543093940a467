/*
 * Tests the step curve and the Catmull-Rom spline built on it, both with points sorted by their
 * knots. AddPoint fills a curve; FindSegment then maps a parameter to a segment, from which
 * values, derivatives and lengths follow. The end mode decides what lies outside the knots:
 * extrapolation, clamping or wrapping round over a closing span. The later tests turn to
 * degenerate curves, where an empty span must not lead to a division by zero.
 */
#include "core/curve.h"
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace
{

using Spline = curve_CatmullRomSpline<vec3>;

void ExpectVecNear(const vec3& a, const vec3& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Needs all three components, as a NaN in one of them is enough to spoil a vector.
bool IsFinite(const vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct Key
{
    vec3 point;
    float knot;
};

// Keys may be given in any order of knots. Where knots are equal, the key given later comes first
// in the curve.
Spline Make(std::initializer_list<Key> keys, int mode = e_crExtrapolate)
{
    Spline s;
    for (const Key& k : keys)
        s.AddPoint(k.point, k.knot);
    s.SetEndMode(mode);
    return s;
}

Spline Line(int mode = e_crExtrapolate)
{
    return Make({{{0, 0, 0}, 0}, {{2, 0, 0}, 1}}, mode);
}

// A segment's number is the index of the first knot that is not below the parameter. With knots 0,
// 1 and 2, 0.5 and 1 both give 1; anything up to 0 gives 0, and 5 gives 3, the number of points.
TEST(Curve, FindSegmentAndAddPoint)
{
    curve<vec3> c;
    EXPECT_EQ(c.FindSegment(3.0f), 0);
    // Added out of order, so the sorted knots below are the work of AddPoint.
    for (float k : {0.0f, 2.0f, 1.0f})
        c.AddPoint(vec3(k, 0, 0), k);
    EXPECT_EQ(c.GetKnots(), (std::vector<float>{0, 1, 2}));
    const struct
    {
        float t;
        int segment;
    } cases[] = {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 1}, {1.5f, 2}, {2, 2}, {5, 3}};
    // Twice: the second pass meets a cache left by the first.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c2 : cases)
            EXPECT_EQ(c.FindSegment(c2.t), c2.segment) << c2.t;
    // Slowly increasing parameters walk the cache forward.
    for (float t = -0.5f; t < 3.0f; t += 0.125f)
        EXPECT_EQ(c.FindSegment(t), t <= 0 ? 0 : t <= 1 ? 1 : t <= 2 ? 2 : 3) << t;

    EXPECT_EQ(c.AddPoint(vec3(9, 0, 0), 1.5f), 2);
    EXPECT_EQ(c.GetKnots(), (std::vector<float>{0, 1, 1.5f, 2}));
    EXPECT_EQ(c.GetPoints()[2], vec3(9, 0, 0));
    // An equal knot goes before the existing one.
    EXPECT_EQ(c.AddPoint(vec3(7, 0, 0), 1.0f), 1);
    EXPECT_EQ(c.GetPoints()[1], vec3(7, 0, 0));
    c.RemovePoint(1);
    // An index out of range is ignored: three points and two insertions less one removal leave 4.
    c.RemovePoint(99);
    EXPECT_EQ(c.GetCount(), 4);
    // The earlier searches have left a cached segment, which must not be used once the points are
    // gone.
    c.Clear();
    EXPECT_EQ(c.FindSegment(1.0f), 0);
    EXPECT_EQ(c.GetValue(1.0f), vec3());
    EXPECT_FALSE(c.IsEnd(1.0f));
}

// The value is the point of the segment found, so the second point already holds just after knot
// 0. Beyond the last knot the last point stays.
TEST(Curve, StepCurveHoldsPointsUpToTheirKnots)
{
    curve<vec3> c;
    c.AddPoint(vec3(1, 0, 0), 0.0f);
    c.AddPoint(vec3(2, 0, 0), 1.0f);
    EXPECT_EQ(c.GetValue(-5.0f), vec3(1, 0, 0));
    EXPECT_EQ(c.GetValue(0.5f), vec3(2, 0, 0));
    EXPECT_EQ(c.GetValue(1.0f), vec3(2, 0, 0));
    EXPECT_EQ(c.GetValue(7.0f), vec3(2, 0, 0));
    EXPECT_EQ(c.GetDerivative(0.5f), vec3());
    EXPECT_FALSE(c.IsEnd(0.99f));
    EXPECT_TRUE(c.IsEnd(1.0f));
}

// Two points give a straight line with an even speed of 2, which continues past both ends when
// extrapolated: -1 gives -2 and 3 gives 6.
TEST(Curve, CatmullRomThroughTwoPoints)
{
    const Spline s = Line();
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        ExpectVecNear(s.GetValue(t), vec3(2 * t, 0, 0));
        ExpectVecNear(s.GetDerivative(t), vec3(2, 0, 0));
        ExpectVecNear(s.GetSecondDerivative(t), vec3());
    }
    ExpectVecNear(s.GetValue(-1.0f), vec3(-2, 0, 0));
    ExpectVecNear(s.GetValue(3.0f), vec3(6, 0, 0));
    EXPECT_NEAR(s.GetArcLength(0.0f, 1.0f), 2.0f, 1e-5f);
    // The length carries a sign: going backwards gives a negative value.
    EXPECT_NEAR(s.GetArcLength(1.0f, 0.0f), -2.0f, 1e-5f);
    EXPECT_NEAR(s.GetSpeed(0.3f), 2.0f, 1e-5f);

    const Spline clamped = Line(e_crClamp);
    ExpectVecNear(clamped.GetValue(-1.0f), vec3(0, 0, 0));
    ExpectVecNear(clamped.GetValue(5.0f), vec3(2, 0, 0));

    // Called through the base, the spline's evaluation is used.
    const curve<vec3>& base = s;
    ExpectVecNear(base.GetValue(0.5f), vec3(1, 0, 0));
}

TEST(Curve, PassesThroughItsPointsAtTheirKnots)
{
    Spline s;
    const vec3 pts[] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, -2}};
    // Uneven spans of 0.5, 1.5 and 0.5, so that a spline which ignored the knot distances in its
    // tangents would still have to meet its points.
    const float knots[] = {0, 0.5f, 2, 2.5f};
    for (int i = 0; i < 4; ++i)
        s.AddPoint(pts[i], knots[i]);
    for (int mode : {e_crExtrapolate, e_crClamp, e_crWrap})
    {
        s.SetEndMode(mode);
        s.SetCloseSpan(1.0f);
        for (int i = 0; i < 4; ++i)
            ExpectVecNear(s.GetValue(knots[i]), pts[i]);
    }
    // Curved, so the second derivative is not zero and the arc is longer than the chord.
    s.SetEndMode(e_crExtrapolate);
    EXPECT_GT(s.GetSecondDerivative(1.0f).Length(), 0.1f);
    EXPECT_GT(s.GetArcLength(0.5f, 2.0f), (pts[2] - pts[1]).Length());
}

// Indices outside the points are legal and are answered according to the end mode.
TEST(Curve, EndModesKnotsAndPoints)
{
    Spline s;
    for (int i = 0; i < 3; ++i)
        s.AddPoint(vec3(float(i), float(i * i), 0), float(i));
    EXPECT_FALSE(s.IsEnd(1.9f));
    EXPECT_TRUE(s.IsEnd(2.0f));
    // Extrapolation repeats the end spans, here of length 1, so index -2 is 0 - 2 = -2. Points are
    // continued in the same way: the one after (2,4) is (2,4) + (1,3) = (3,7).
    EXPECT_EQ(s.GetKnot(-2), -2.0f);
    EXPECT_EQ(s.GetKnot(4), 4.0f);
    EXPECT_EQ(s.GetPoint(-1), vec3(-1, -1, 0));
    EXPECT_EQ(s.GetPoint(3), vec3(3, 7, 0));
    EXPECT_EQ(s.GetCloseSpan(), 0.0f);

    s.SetEndMode(e_crWrap);
    // Knots 0 to 2 and a closing span of 1 make a period of 3.
    s.SetCloseSpan(1.0f);
    EXPECT_EQ(s.GetCloseSpan(), 1.0f);
    EXPECT_FALSE(s.IsEnd(100.0f));
    // An index wraps round to a point, and its knot is shifted by whole periods. Index -4 is point
    // 2 two rounds back, with knot 2 - 6 = -4; index 7 is point 1 two rounds on, with knot 1 + 6 =
    // 7.
    const struct
    {
        int index;
        float knot;
        int point;
    } wrap[] = {{3, 3, 0}, {-1, -1, 2}, {-3, -3, 0}, {4, 4, 1}, {-4, -4, 2}, {7, 7, 1}};
    for (const auto& w : wrap)
    {
        EXPECT_EQ(s.GetKnot(w.index), w.knot) << w.index;
        EXPECT_EQ(s.GetPoint(w.index), s.GetPoints()[w.point]) << w.index;
    }
    // The closing segment runs from the last point back to the first.
    ExpectVecNear(s.GetValue(3.0f), vec3(0, 0, 0));
    EXPECT_EQ(s.GetEndMode(), e_crWrap);
    s.SetEndMode(e_crClamp);
    // Outside wrap mode the closing span reads as 0.
    EXPECT_EQ(s.GetCloseSpan(), 0.0f);
    EXPECT_EQ(s.ClampParameter(-1.0f), 0.0f);
    EXPECT_EQ(s.ClampParameter(2.5f), 2.0f);
    EXPECT_EQ(s.ClampParameter(1.5f), 1.5f);
}

// One point has no span to divide by, so the curve is constant in every end mode. Without points,
// the results are zero values and IsEnd stays false.
TEST(Curve, SinglePointAndEmpty)
{
    Spline one;
    one.AddPoint(vec3(1, 2, 3), 5.0f);
    for (int mode : {e_crExtrapolate, e_crClamp, e_crWrap})
    {
        one.SetEndMode(mode);
        for (float t : {-100.0f, 5.0f, 6.0f})
        {
            EXPECT_EQ(one.GetValue(t), vec3(1, 2, 3));
            EXPECT_EQ(one.GetDerivative(t), vec3());
        }
        EXPECT_EQ(one.GetPoint(-3), vec3(1, 2, 3));
    }
    // There is no length to share out, so the knot keeps its value of 5 instead of moving to 0 or
    // 10.
    one.SetKnotsByLength(10.0f);
    EXPECT_EQ(one.GetKnots(), (std::vector<float>{5.0f}));

    Spline none;
    EXPECT_EQ(none.GetValue(1.0f), vec3());
    EXPECT_EQ(none.GetDerivative(1.0f), vec3());
    EXPECT_FALSE(none.IsEnd(1.0f));
    EXPECT_EQ(none.GetArcLength(0.0f, 1.0f), 0.0f);
    none.SetEndMode(e_crWrap);
    EXPECT_EQ(none.GetPoint(-1), vec3());
    EXPECT_EQ(none.GetKnot(-1), 0.0f);
}

// The knots are spread in proportion to the measured segment lengths. Lengths 1 and 3 of a total
// of 4 put the middle knot at 10 * 1 / 4 = 2.5, and the last one is exactly the requested 10.
TEST(Curve, KnotsByLength)
{
    Spline s = Make({{{0, 0, 0}, 0}, {{1, 0, 0}, 1}, {{4, 0, 0}, 2}});
    EXPECT_NEAR(s.GetSegmentsLength(0, 1), 1.0f, 1e-5f);
    EXPECT_NEAR(s.GetSegmentsLength(1, 2), 3.0f, 1e-5f);
    EXPECT_NEAR(s.GetSegmentsLength(0, 2), 4.0f, 1e-5f);
    s.SetKnotsByLength(10.0f);
    ASSERT_EQ(s.GetCount(), 3);
    EXPECT_EQ(s.GetKnots()[0], 0.0f);
    EXPECT_NEAR(s.GetKnots()[1], 2.5f, 1e-4f);
    EXPECT_EQ(s.GetKnots()[2], 10.0f);
    // Now the parameter runs proportionally to the distance.
    ExpectVecNear(s.GetValue(2.5f), vec3(1, 0, 0), 1e-4f);
    // 4 units of distance over 10 of parameter give 0.4; the tolerance is wider because the speed
    // is not quite even within a segment.
    EXPECT_NEAR(s.GetSpeed(5.0f), 0.4f, 1e-2f);

    // All points coincident: nothing to measure, the knots stay.
    Spline still;
    for (float k : {0.0f, 1.0f, 3.0f})
        still.AddPoint(vec3(2, 2, 2), k);
    still.SetKnotsByLength(10.0f);
    EXPECT_EQ(still.GetKnots(), (std::vector<float>{0, 1, 3}));
}

TEST(Curve, CoincidentPointsAndKnotsGiveNoNaN)
{
    // Equal knots from data, a zero-length segment re-parameterised, equal first or last knots under
    // extrapolation, and wrap mode with no closing span.
    Spline fromData = Make({{{0, 0, 0}, 0}, {{1, 0, 0}, 1}, {{2, 0, 0}, 1}, {{3, 1, 0}, 2}});

    // The first and last segments lie between equal points with equal neighbours: no length at all.
    Spline byLength;
    // Three points at 0 and three at 3. The segments next to the jump have equal ends too, but a
    // neighbour further away bends them, so just the outermost ones are free of length.
    for (int i = 0; i < 6; ++i)
        byLength.AddPoint(vec3(i < 3 ? 0.0f : 3.0f, 0, 0), float(i));
    byLength.SetKnotsByLength(6.0f);
    EXPECT_EQ(byLength.GetKnots()[0], byLength.GetKnots()[1]);
    // The inner knot is a sum of measured lengths and may be slightly off, while the last knot is
    // exact.
    EXPECT_NEAR(byLength.GetKnots()[4], byLength.GetKnots()[5], 1e-5f);
    EXPECT_EQ(byLength.GetKnots()[5], 6.0f);

    // Later keys go before equal ones, so the stored order is (1,1), (0,0), (3,3), (2,0), and the
    // checks below compare with the stored points.
    Spline ends = Make({{{0, 0, 0}, 0}, {{1, 1, 0}, 0}, {{2, 0, 0}, 1}, {{3, 3, 0}, 1}});
    Spline closed = Make({{{0, 0, 0}, 0}, {{1, 0, 0}, 1}, {{1, 1, 0}, 2}}, e_crWrap);

    // Where a span is empty the value is the point at its knot, with no motion. (An equal knot was
    // inserted before the existing one.)
    EXPECT_EQ(fromData.GetValue(1.0f), fromData.GetPoints()[2]);
    EXPECT_EQ(fromData.GetDerivative(1.0f), vec3());
    EXPECT_EQ(ends.GetValue(-0.5f), ends.GetPoints()[0]);
    EXPECT_EQ(ends.GetDerivative(-0.5f), vec3());
    EXPECT_EQ(ends.GetValue(1.5f), ends.GetPoints()[3]);
    // With a closing span of 0, the parameter 2.5 falls into a closing segment without length, and
    // the result is the point it leads to, the first.
    EXPECT_EQ(closed.GetValue(2.5f), vec3(0, 0, 0));
    EXPECT_EQ(closed.GetSecondDerivative(2.5f), vec3());
    // The range reaches beyond the knots on both sides, and the step is exact in binary, so
    // whole-numbered knots are hit exactly.
    for (Spline* s : {&fromData, &byLength, &ends, &closed})
        for (float t = -2.0f; t <= 8.0f; t += 0.0625f)
        {
            EXPECT_TRUE(IsFinite(s->GetValue(t))) << t;
            EXPECT_TRUE(IsFinite(s->GetDerivative(t))) << t;
            EXPECT_TRUE(IsFinite(s->GetSecondDerivative(t))) << t;
        }
    for (Spline* s : {&fromData, &byLength, &ends, &closed})
    {
        // Measured before SetKnotsByLength replaces the knots, so the original spans are still in
        // place.
        EXPECT_TRUE(std::isfinite(s->GetArcLength(-1.0f, 7.0f)));
        s->SetKnotsByLength(5.0f);
        for (float k : s->GetKnots())
            EXPECT_TRUE(std::isfinite(k));
    }
}

// Deleting through the base pointer relies on a virtual destructor. Halfway between knots 0 and 2
// the value is (0,2,0), with a speed of 4 / 2 = 2.
TEST(Curve, OwnedThroughBasePointer)
{
    std::unique_ptr<curve<vec3>> c = std::make_unique<Spline>();
    c->AddPoint(vec3(0, 0, 0), 0.0f);
    c->AddPoint(vec3(0, 4, 0), 2.0f);
    ExpectVecNear(c->GetValue(1.0f), vec3(0, 2, 0));
    ExpectVecNear(c->GetDerivative(1.0f), vec3(0, 2, 0));
}

} // namespace
