#pragma once
// Parametric curves through key points, each with a parameter value (its knot): a step curve, a spline
// with end modes, and a Catmull-Rom spline. Instantiated for vec3; brick groups, shells and camera
// tracks follow them.
#include "core/vec.h"
#include <cmath>
#include <vector>

// What lies before the first and after the last point of a spline.
enum eCurveEndMode
{
    e_crExtrapolate = 0,
    e_crClamp = 1,
    e_crWrap = 2,
};

namespace curve_detail
{
inline float Length(float v)
{
    return std::fabs(v);
}
inline float Length(const vec3& v)
{
    return v.Length();
}

inline void CatmullRomWeights(double u, double w[4])
{
    const double u2 = u * u, u3 = u2 * u;
    w[0] = 0.5 * (-u + 2 * u2 - u3);
    w[1] = 0.5 * (2 - 5 * u2 + 3 * u3);
    w[2] = 0.5 * (u + 4 * u2 - 3 * u3);
    w[3] = 0.5 * (u3 - u2);
}
inline void CatmullRomWeightsD1(double u, double w[4])
{
    const double u2 = u * u;
    w[0] = -0.5 + 2 * u - 1.5 * u2;
    w[1] = -5 * u + 4.5 * u2;
    w[2] = 0.5 + 4 * u - 4.5 * u2;
    w[3] = 1.5 * u2 - u;
}
inline void CatmullRomWeightsD2(double u, double w[4])
{
    w[0] = 2 - 3 * u;
    w[1] = 9 * u - 5;
    w[2] = 4 - 9 * u;
    w[3] = 3 * u - 1;
}
} // namespace curve_detail

// Step curve: holds P[i] on (k[i-1], k[i]].
template <typename T> class curve
{
public:
    curve() = default;
    virtual ~curve() = default;

    // Inserts before the first knot not below the new one, keeping the knots ascending.
    virtual int AddPoint(const T& point, float knot)
    {
        const int i = FindSegment(knot);
        m_Knots.insert(m_Knots.begin() + i, knot);
        m_Points.insert(m_Points.begin() + i, point);
        return i;
    }
    virtual void RemovePoint(int index)
    {
        if (index < 0 || index >= GetCount()) return;
        m_Knots.erase(m_Knots.begin() + index);
        m_Points.erase(m_Points.begin() + index);
    }
    virtual void Clear()
    {
        m_Knots.clear();
        m_Points.clear();
        m_nSegment = -1;
    }
    virtual T GetValue(float t) const
    {
        const int n = GetCount();
        if (n == 0) return T();
        const int i = FindSegment(t);
        return m_Points[i < n ? i : n - 1];
    }
    virtual T GetDerivative(float) const { return T(); }
    virtual T GetSecondDerivative(float) const { return T(); }
    virtual bool IsEnd(float t) const { return !m_Knots.empty() && t >= m_Knots.back(); }

    int GetCount() const { return static_cast<int>(m_Knots.size()); }
    const std::vector<float>& GetKnots() const { return m_Knots; }
    const std::vector<T>& GetPoints() const { return m_Points; }

    // The i in 0..n with k[i-1] < t <= k[i] (k[-1] = -inf, k[n] = +inf). The last answer is cached, so
    // slowly increasing parameters cost one or two comparisons.
    int FindSegment(float t) const
    {
        const int n = GetCount();
        if (n == 0) return 0;
        const int c = m_nSegment;
        const float* k = m_Knots.data();
        if (c == 0 && t <= k[0]) return 0;
        if (c == n && t > k[n - 1]) return n;
        if (c > 0 && c < n)
        {
            if (k[c - 1] < t && t <= k[c]) return c;
            if (t > k[c] && (c + 1 == n || t <= k[c + 1])) return m_nSegment = c + 1;
        }
        int start = 0, width = n;
        while (width > 0)
        {
            const int half = width / 2, mid = start + half;
            if (k[mid] == t) return mid;
            if (t > k[mid])
            {
                start = mid + 1;
                width -= half + 1;
            }
            else
                width = half;
        }
        return m_nSegment = start;
    }

    float GetSpeed(float t) const { return curve_detail::Length(GetDerivative(t)); }

    // Romberg integration of the speed over [t0, t1], five rows (17 evaluations).
    float GetArcLength(float t0, float t1) const
    {
        float prev[5], row[5];
        float h = t1 - t0;
        prev[0] = h / 2 * (GetSpeed(t0) + GetSpeed(t1));
        for (int j = 1; j <= 4; ++j)
        {
            const int m = 1 << (j - 1);
            float sum = 0.0f;
            for (int i = 1; i <= m; ++i)
                sum += GetSpeed(t0 + (i - 0.5f) * h);
            row[0] = (prev[0] + h * sum) / 2;
            float p4 = 1.0f;
            for (int q = 1; q <= j; ++q)
            {
                p4 *= 4.0f;
                row[q] = (p4 * row[q - 1] - prev[q - 1]) / (p4 - 1.0f);
            }
            h /= 2;
            for (int q = 0; q <= j; ++q)
                prev[q] = row[q];
        }
        return prev[4];
    }

    float GetSegmentsLength(int i0, int i1) const
    {
        float sum = 0.0f;
        for (int a = i0; a < i1; ++a)
            if (a >= 0 && a + 1 < GetCount()) sum += GetArcLength(m_Knots[a], m_Knots[a + 1]);
        return sum;
    }

    // Re-parameterises the knots by arc length over [0, total]. Coincident points (no length at all)
    // leave the knots as they are.
    void SetKnotsByLength(float total)
    {
        const int n = GetCount();
        if (n < 2) return;
        std::vector<float> lengths(n - 1);
        float sum = 0.0f;
        for (int i = 0; i + 1 < n; ++i)
            sum += lengths[i] = GetSegmentsLength(i, i + 1);
        if (!(sum > 0.0f) || !std::isfinite(sum)) return;
        const float scale = total / sum;
        m_Knots[0] = 0.0f;
        for (int i = 0; i + 2 < n; ++i)
            m_Knots[i + 1] = m_Knots[i] + lengths[i] * scale;
        m_Knots[n - 1] = total;
    }

protected:
    std::vector<float> m_Knots;
    std::vector<T> m_Points;
    mutable int m_nSegment = -1;
};

template <typename T> class curve_Spline : public curve<T>
{
public:
    using curve<T>::m_Knots;
    using curve<T>::m_Points;
    using curve<T>::GetCount;

    virtual void SetEndMode(int mode) { m_nEndMode = mode; }
    virtual int GetEndMode() const { return m_nEndMode; }
    // Parameter length of the segment from the last point back to the first, in e_crWrap.
    virtual void SetCloseSpan(float span) { m_fCloseSpan = span; }
    virtual float GetCloseSpan() const { return m_nEndMode == e_crWrap ? m_fCloseSpan : 0.0f; }

    bool IsEnd(float t) const override { return m_nEndMode != e_crWrap && curve<T>::IsEnd(t); }

    // Points and knots beyond the ends: wrapped in e_crWrap, else extended along the end segments.
    T GetPoint(int i) const
    {
        const int n = GetCount();
        if (n == 0) return T();
        if (i >= 0 && i < n) return m_Points[i];
        if (m_nEndMode == e_crWrap) return m_Points[Wrap(i, n)];
        if (n < 2) return m_Points[i < 0 ? 0 : n - 1];
        if (i < 0) return m_Points[0] + (m_Points[1] - m_Points[0]) * static_cast<float>(i);
        return m_Points[n - 1] + (m_Points[n - 1] - m_Points[n - 2]) * static_cast<float>(i - (n - 1));
    }
    float GetKnot(int i) const
    {
        const int n = GetCount();
        if (n == 0) return 0.0f;
        if (i >= 0 && i < n) return m_Knots[i];
        if (m_nEndMode == e_crWrap)
        {
            const int j = Wrap(i, n);
            const float periods = static_cast<float>((static_cast<long long>(i) - j) / n);
            return m_Knots[j] + periods * (m_Knots[n - 1] + m_fCloseSpan);
        }
        if (n < 2) return m_Knots[0];
        if (i < 0) return m_Knots[0] + static_cast<float>(i) * (m_Knots[1] - m_Knots[0]);
        return m_Knots[n - 1] + static_cast<float>(i - (n - 1)) * (m_Knots[n - 1] - m_Knots[n - 2]);
    }
    // Holds t within the knots in e_crClamp; never wraps.
    float ClampParameter(float t) const
    {
        if (m_nEndMode != e_crClamp || m_Knots.empty()) return t;
        if (t < m_Knots.front()) return m_Knots.front();
        if (t >= m_Knots.back()) return m_Knots.back();
        return t;
    }

protected:
    static int Wrap(int i, int n)
    {
        const int j = i % n;
        return j < 0 ? j + n : j;
    }

    int m_nEndMode = e_crExtrapolate;
    float m_fCloseSpan = 0.0f;
};

template <typename T> class curve_CatmullRomSpline : public curve_Spline<T>
{
public:
    T GetValue(float t) const override { return Evaluate(t, 0); }
    T GetDerivative(float t) const override { return Evaluate(t, 1); }
    T GetSecondDerivative(float t) const override { return Evaluate(t, 2); }

private:
    // order 0 value, 1 first and 2 second derivative.
    T Evaluate(float t, int order) const
    {
        const int n = this->GetCount();
        if (n == 0) return T();
        if (n == 1) return order == 0 ? this->m_Points[0] : T();
        const float tc = this->ClampParameter(t);
        const int b = this->FindSegment(tc);
        const float a = this->GetKnot(b - 1), c = this->GetKnot(b);
        const float span = c - a;
        // Equal knots (from data, or segments without length) leave no span to divide by: stay at the
        // point of the knot, which past the ends is the end point itself rather than an extrapolated one.
        if (!(std::fabs(span) >= g_fEpsilon) || !std::isfinite(span))
        {
            if (order != 0) return T();
            return this->GetPoint(this->m_nEndMode == e_crWrap ? b : (b < n ? b : n - 1));
        }
        const double u = (static_cast<double>(tc) - a) / (static_cast<double>(c) - a);
        double w[4];
        if (order == 0)
            curve_detail::CatmullRomWeights(u, w);
        else if (order == 1)
            curve_detail::CatmullRomWeightsD1(u, w);
        else
            curve_detail::CatmullRomWeightsD2(u, w);
        T sum = T();
        for (int i = 0; i < 4; ++i)
            sum = sum + this->GetPoint(b - 2 + i) * static_cast<float>(w[i]);
        if (order == 1)
            sum = sum / span;
        else if (order == 2)
            sum = sum / (span * span);
        return sum;
    }
};
