#pragma once
// Scalar helpers and the float limits shared by the math code.

// Near-zero threshold of every length and denominator test (single-precision machine epsilon).
inline constexpr float g_fEpsilon = 1.1920929e-7f;
inline constexpr float g_fMaxFloat = 3.4028235e38f;

template <typename T> constexpr T Max(T a, T b)
{
    return a > b ? a : b;
}
template <typename T> constexpr T Min(T a, T b)
{
    return a < b ? a : b;
}

// When high < low the result is high; symmetric in its first two arguments, so Clamp(low, value, high)
// gives the same result.
template <typename T> constexpr T Clamp(T value, T low, T high)
{
    return Min(high, Max(value, low));
}

// Zero counts as positive.
constexpr float Sign(float x)
{
    return x < 0.0f ? -1.0f : 1.0f;
}
