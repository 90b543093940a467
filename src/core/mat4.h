#pragma once
// 4 x 4 float matrix in the row-vector convention: a point is p * M, A * B applies A first, and the
// translation sits in row 3 (elements 12, 13, 14). Stored row by row: element (r, c) is m[4r + c].
#include "core/vec.h"

struct mat4
{
    float m[16];

    // Identity.
    constexpr mat4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    constexpr mat4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                   float m9, float m10, float m11, float m12, float m13, float m14, float m15)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15}
    {
    }

    float& operator[](int i) { return m[i]; }
    constexpr float operator[](int i) const { return m[i]; }
    float& operator()(int r, int c) { return m[4 * r + c]; }
    constexpr float operator()(int r, int c) const { return m[4 * r + c]; }

    bool operator==(const mat4& o) const
    {
        for (int i = 0; i < 16; ++i)
            if (m[i] != o.m[i]) return false;
        return true;
    }
    bool operator!=(const mat4& o) const { return !(*this == o); }

    // Product through a temporary, so the result may be one of the operands.
    mat4 operator*(const mat4& b) const;
    mat4& operator*=(const mat4& b) { return *this = *this * b; }
    mat4 operator-(const mat4& b) const;

    vec3 GetTranslation() const { return vec3(m[12], m[13], m[14]); }

    mat4& SetIdentity() { return *this = mat4(); }
    // The axis is taken as of unit length; it is not normalised here.
    mat4& SetRotationAxis(const vec3& axis, float angle);
    mat4& SetRotationAxisXYZ(float angle, float x, float y, float z);
    mat4& SetRotationX(float angle);
    mat4& SetRotationY(float angle);
    mat4& SetRotationZ(float angle);
    mat4& SetScaling(float sx, float sy, float sz);
    mat4& SetTranslation(const vec3& v) { return SetTranslationXYZ(v.x, v.y, v.z); }
    mat4& SetTranslationXYZ(float x, float y, float z);
    // Only the translation row changes.
    mat4& SetPosition(const vec3& v)
    {
        m[12] = v.x;
        m[13] = v.y;
        m[14] = v.z;
        return *this;
    }
    mat4& Translate(const vec3& v)
    {
        m[12] += v.x;
        m[13] += v.y;
        m[14] += v.z;
        return *this;
    }

    // Full cofactor inverse; a (near) singular matrix becomes the identity.
    mat4& Invert();
    // Right-handed projections with depth mapped to -1..1; a degenerate volume gives the identity.
    mat4& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    mat4& SetPerspective(float fov, float aspect, float zNear, float zFar);
    // View matrix looking from eye towards target.
    mat4& SetLookAt(const vec3& up, const vec3& target, const vec3& eye);
};

// The one identity matrix every part of the program shares.
inline constexpr mat4 g_Identity{};

// out = a * b; out must not be a or b.
void MatrixMultiply(mat4& out, const mat4& a, const mat4& b);
inline mat4 MatrixMultiply(const mat4& a, const mat4& b)
{
    mat4 out;
    MatrixMultiply(out, a, b);
    return out;
}
// out = a - b element-wise; out must not be a or b.
void MatrixSubtract(mat4& out, const mat4& a, const mat4& b);

inline mat4 mat4::operator*(const mat4& b) const
{
    return MatrixMultiply(*this, b);
}
inline mat4 mat4::operator-(const mat4& b) const
{
    mat4 out;
    MatrixSubtract(out, *this, b);
    return out;
}

// p * m as the row vector (x, y, z, 1), without the division by w.
inline void TransformCoord(vec3& out, const vec3& p, const mat4& m)
{
    const float x = p.x, y = p.y, z = p.z;
    out.x = m.m[0] * x + m.m[4] * y + m.m[8] * z + m.m[12];
    out.y = m.m[1] * x + m.m[5] * y + m.m[9] * z + m.m[13];
    out.z = m.m[2] * x + m.m[6] * y + m.m[10] * z + m.m[14];
}
inline vec3 TransformCoord(const vec3& p, const mat4& m)
{
    vec3 out;
    TransformCoord(out, p, m);
    return out;
}
