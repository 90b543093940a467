#pragma once
// Axis-aligned rectangle: the corner (x, y) from which the width w and height h extend.

template <typename T> struct rect
{
    T x = T(), y = T(), w = T(), h = T();

    constexpr rect() = default;
    constexpr rect(T x_, T y_, T w_, T h_) : x(x_), y(y_), w(w_), h(h_) {}

    constexpr bool operator==(const rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    constexpr bool operator!=(const rect& o) const { return !(*this == o); }

    // Strictly inside: a point on an edge is outside.
    constexpr bool Contains(T px, T py) const { return px > x && px < x + w && py > y && py < y + h; }
};

using recti = rect<int>;
using rectf = rect<float>;
