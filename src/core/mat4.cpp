/*
 * Builds and combines 4 x 4 transforms for row vectors. The setters replace the whole matrix
 * instead of adding to it and return *this for chaining; to combine transforms, multiply them,
 * with the one to apply first on the left. Angles are in radians. Invert and the two projections
 * fall back to the identity where they would divide by zero, so a caller gets no error signal.
 */
#include "core/mat4.h"

void MatrixMultiply(mat4& out, const mat4& a, const mat4& b)
{
    // Row r of the result needs row r of a and all of b. Were out the same object as a, writing
    // element 0 would spoil the value that elements 1 to 3 of that row still read.
    for (int r = 0; r < 4; ++r)
    {
        const float* ar = a.m + 4 * r;
        for (int c = 0; c < 4; ++c)
            out.m[4 * r + c] = ar[0] * b.m[c] + ar[1] * b.m[4 + c] + ar[2] * b.m[8 + c] + ar[3] * b.m[12 + c];
    }
}

void MatrixSubtract(mat4& out, const mat4& a, const mat4& b)
{
    for (int i = 0; i < 16; ++i)
        out.m[i] = a.m[i] - b.m[i];
}

mat4& mat4::SetRotationAxis(const vec3& axis, float angle)
{
    return SetRotationAxisXYZ(angle, axis.x, axis.y, axis.z);
}

mat4& mat4::SetRotationAxisXYZ(float angle, float x, float y, float z)
{
    // With the axis (0, 0, 1) this gives the matrix of SetRotationZ. A longer axis also scales:
    // (0, 0, 2) at a quarter turn puts 4 instead of 1 in element 10.
    const float s = std::sin(angle), c = std::cos(angle), t = 1.0f - c;
    *this = mat4(c + t * x * x, t * x * y + s * z, t * x * z - s * y, 0, //
                 t * x * y - s * z, c + t * y * y, t * y * z + s * x, 0, //
                 t * x * z + s * y, t * y * z - s * x, c + t * z * z, 0, //
                 0, 0, 0, 1);
    return *this;
}

mat4& mat4::SetRotationX(float angle)
{
    // A positive quarter turn takes +y to +z.
    const float s = std::sin(angle), c = std::cos(angle);
    *this = mat4(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return *this;
}

mat4& mat4::SetRotationY(float angle)
{
    // A positive quarter turn takes +z to +x, hence the minus sign in row 0 and not in row 2.
    const float s = std::sin(angle), c = std::cos(angle);
    *this = mat4(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return *this;
}

mat4& mat4::SetRotationZ(float angle)
{
    // A positive quarter turn takes +x to +y.
    const float s = std::sin(angle), c = std::cos(angle);
    *this = mat4(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return *this;
}

mat4& mat4::SetScaling(float sx, float sy, float sz)
{
    *this = mat4(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return *this;
}

mat4& mat4::SetTranslationXYZ(float x, float y, float z)
{
    *this = mat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return *this;
}

mat4& mat4::Invert()
{
    const float* a = m;
    // Cofactors of the first column's 2 x 2 minors, shared between the adjugate entries.
    const float s0 = a[0] * a[5] - a[4] * a[1];
    const float s1 = a[0] * a[6] - a[4] * a[2];
    const float s2 = a[0] * a[7] - a[4] * a[3];
    const float s3 = a[1] * a[6] - a[5] * a[2];
    const float s4 = a[1] * a[7] - a[5] * a[3];
    const float s5 = a[2] * a[7] - a[6] * a[3];
    // s0 to s5 come from rows 0 and 1, c0 to c5 from rows 2 and 3. Each s pairs in the determinant
    // with the c of the two other columns: s0 uses columns 0 and 1, c5 columns 2 and 3.
    const float c5 = a[10] * a[15] - a[14] * a[11];
    const float c4 = a[9] * a[15] - a[13] * a[11];
    const float c3 = a[9] * a[14] - a[13] * a[10];
    const float c2 = a[8] * a[15] - a[12] * a[11];
    const float c1 = a[8] * a[14] - a[12] * a[10];
    const float c0 = a[8] * a[13] - a[12] * a[9];

    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Written as a negated comparison so that a NaN determinant also ends here.
    if (!(std::fabs(det) >= g_fEpsilon)) return SetIdentity();

    const float inv = 1.0f / det;
    // Filled apart from m, because a still points at the elements being read. For a scaling by 2,
    // c5 is 2 and det is 8, so r.m[0] is 2 * 2 / 8 = 0.5.
    mat4 r;
    r.m[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * inv;
    r.m[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * inv;
    r.m[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * inv;
    r.m[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * inv;
    r.m[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * inv;
    r.m[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * inv;
    r.m[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * inv;
    r.m[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * inv;
    r.m[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * inv;
    r.m[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * inv;
    r.m[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * inv;
    r.m[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * inv;
    r.m[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * inv;
    r.m[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * inv;
    r.m[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * inv;
    r.m[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * inv;
    *this = r;
    return *this;
}

mat4& mat4::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    // An empty volume (a zero-sized viewport) has no projection: the identity rather than a division by 0.
    if (right == left || top == bottom || zFar == zNear) return SetIdentity();
    *this = mat4(2.0f / (right - left), 0, 0, 0,  //
                 0, 2.0f / (top - bottom), 0, 0,  //
                 0, 0, -2.0f / (zFar - zNear), 0, //
                 -(right + left) / (right - left), -(top + bottom) / (top - bottom),
                 -(zFar + zNear) / (zFar - zNear), 1);
    return *this;
}

mat4& mat4::SetPerspective(float fov, float aspect, float zNear, float zFar)
{
    // fov is the full vertical angle. The -1 in element 11 makes w equal to -z. With zNear 1 and
    // zFar 3, elements 10 and 14 are -2 and -3: z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 =
    // 1.
    const float s = std::tan(fov / 2.0f);
    if (s == 0.0f || aspect == 0.0f || zFar == zNear) return SetIdentity();
    *this =
        mat4(1.0f / (s * aspect), 0, 0, 0, //
             0, 1.0f / s, 0, 0,            //
             0, 0, -(zFar + zNear) / (zFar - zNear), -1, 0, 0, -(2.0f * zFar * zNear) / (zFar - zNear), 0);
    return *this;
}

mat4& mat4::SetLookAt(const vec3& up, const vec3& target, const vec3& eye)
{
    vec3 f = target - eye;
    f.Normalize();
    // up need not be unit length or square to the view, but it must not be parallel to it, or this
    // product is zero.
    vec3 s = Cross(f, up);
    s.Normalize();
    // Already of unit length, as s and f are perpendicular unit vectors.
    const vec3 v = Cross(s, f);
    *this = mat4(s.x, v.x, -f.x, 0, s.y, v.y, -f.y, 0, s.z, v.z, -f.z, 0, -Dot(s, eye), -Dot(v, eye),
                 Dot(f, eye), 1);
    return *this;
}
