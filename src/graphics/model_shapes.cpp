/*
 * Builds simple meshes as lists of points, texture coordinates and triangles that index those
 * points. The box is put together from separate quads, and both spheres from rows of points placed
 * by polar and azimuth angle. The drawn shapes repeat vertices where normals or texture
 * coordinates must differ, while the bound shapes carry no texture coordinates and depend on the
 * number and order of their points. Indices are 16 bits wide, so a mesh must stay within 65536
 * points.
 */
#include "graphics/model_shapes.h"

#include <cmath>

namespace shapes
{

namespace
{

using file3ds::cMeshDesc;

constexpr float kPi = 3.14159265f;

// The corners lie at centre + n, plus or minus u and v, so the three vectors are half extents.
// Both triangles turn from u towards v, which makes them face along u x v; the caller must pick u
// and v so that this agrees with n.
void AddQuad(cMeshDesc& m, const vec3& centre, const vec3& n, const vec3& u, const vec3& v)
{
    // Taken before the points are added, so the faces refer to this quad's own four vertices.
    const uint16_t base = static_cast<uint16_t>(m.Points.size());
    const vec3 c = centre + n;
    m.Points.push_back(c - u - v);
    m.Points.push_back(c + u - v);
    m.Points.push_back(c + u + v);
    m.Points.push_back(c - u + v);
    m.TexCoords.push_back({0.0f, 0.0f});
    m.TexCoords.push_back({1.0f, 0.0f});
    m.TexCoords.push_back({1.0f, 1.0f});
    m.TexCoords.push_back({0.0f, 1.0f});
    m.Faces.push_back({base, uint16_t(base + 1), uint16_t(base + 2)});
    m.Faces.push_back({base, uint16_t(base + 2), uint16_t(base + 3)});
}

// The polar angle is measured from +z and the azimuth from +x towards +y: polar 0 is the top pole,
// polar pi the bottom one.
vec3 OnSphere(const vec3& centre, float radius, float polar, float azimuth)
{
    return centre + radius * vec3(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                                  std::cos(polar));
}

} // namespace

cMeshDesc MakeBox(const orv::string& name, const vec3& centre, const vec3& size)
{
    cMeshDesc m;
    m.strName = name;
    const vec3 h = size * 0.5f;
    const vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    // Each face: outward normal n and axes u, v with u x v along n.
    AddQuad(m, centre, x, y, z);
    // Opposite sides swap u and v: y x z points along x, but z x y along -x. Without the swap this
    // face would wind inwards.
    AddQuad(m, centre, -x, z, y);
    AddQuad(m, centre, y, z, x);
    AddQuad(m, centre, -y, x, z);
    AddQuad(m, centre, z, x, y);
    AddQuad(m, centre, -z, y, x);
    return m;
}

cMeshDesc MakeSphere(const orv::string& name, const vec3& centre, float radius, unsigned rings,
                     unsigned segments)
{
    cMeshDesc m;
    m.strName = name;
    // Two rings leave one row of points between the poles, and three segments are the fewest that
    // enclose a volume.
    if (rings < 2) rings = 2;
    if (segments < 3) segments = 3;
    const float fr = static_cast<float>(rings), fs = static_cast<float>(segments);
    // Each pole has one copy per segment, in the middle of its texture column; the rings between have
    // a doubled seam vertex.
    const auto index = [&](unsigned i, unsigned j)
    {
        // The rows are stored one after another: the top pole copies, then rows of segments + 1
        // points, then the bottom pole copies. With 8 segments row 1 starts at 8 and row 2 at 17.
        if (i == 0) return static_cast<uint16_t>(j);
        return static_cast<uint16_t>(segments + (i - 1) * (segments + 1) + j);
    };
    for (unsigned j = 0; j < segments; ++j)
    {
        m.Points.push_back(centre + vec3(0, 0, radius));
        m.TexCoords.push_back({(static_cast<float>(j) + 0.5f) / fs, 1.0f});
    }
    for (unsigned i = 1; i < rings; ++i)
        for (unsigned j = 0; j <= segments; ++j)
        {
            m.Points.push_back(OnSphere(centre, radius, kPi * static_cast<float>(i) / fr,
                                        2.0f * kPi * static_cast<float>(j) / fs));
            m.TexCoords.push_back({static_cast<float>(j) / fs, 1.0f - static_cast<float>(i) / fr});
        }
    for (unsigned j = 0; j < segments; ++j)
    {
        m.Points.push_back(centre - vec3(0, 0, radius));
        m.TexCoords.push_back({(static_cast<float>(j) + 0.5f) / fs, 0.0f});
    }
    for (unsigned j = 0; j < segments; ++j)
    {
        // The doubled seam vertex lets the last segment use index + 1 like the others, with no
        // wrap back to the row's start.
        m.Faces.push_back({index(0, j), index(1, j), uint16_t(index(1, j) + 1)});
        for (unsigned i = 1; i + 1 < rings; ++i)
        {
            const uint16_t a = index(i, j), b = uint16_t(a + 1), c = index(i + 1, j), d = uint16_t(c + 1);
            m.Faces.push_back({a, c, b});
            m.Faces.push_back({b, c, d});
        }
        const uint16_t a = index(rings - 1, j);
        m.Faces.push_back({a, index(rings, j), uint16_t(a + 1)});
    }
    return m;
}

cMeshDesc MakeBoundBox(const orv::string& name, const vec3& centre, const vec3& size)
{
    cMeshDesc m;
    m.strName = name;
    const vec3 axes[3] = {vec3(size.x, 0, 0), vec3(0, size.y, 0), vec3(0, 0, size.z)};
    const float length[3] = {size.x, size.y, size.z};
    // Finds the shortest edge; on a tie the earlier axis wins. Size (4, 1, 2) gives s = 1, so e
    // runs along y, p along z and q along x.
    unsigned s = 0;
    for (unsigned i = 1; i < 3; ++i)
        if (length[i] < length[s]) s = i;
    const vec3 e = axes[s], p = axes[(s + 1) % 3], q = axes[(s + 2) % 3];
    const vec3 o = centre - size * 0.5f;
    const vec3 corners[8] = {o, o + e, o + p + q, o + q, o + e + p, o + e + q, o + e + p + q, o + p};
    for (const vec3& c : corners)
        m.Points.push_back(c);
    // Adds 18 copies of the far corner to the 8 real ones. The faces do not refer to them.
    while (m.Points.size() < 26)
        m.Points.push_back(o + e + p + q);
    // The six faces over the corners, for a modeller's view of the shape.
    static const uint16_t faces[12][3] = {{0, 7, 2}, {0, 2, 3}, {1, 5, 6}, {1, 6, 4}, {0, 1, 4}, {0, 4, 7},
                                          {3, 2, 6}, {3, 6, 5}, {0, 3, 5}, {0, 5, 1}, {7, 4, 6}, {7, 6, 2}};
    for (const auto& f : faces)
        m.Faces.push_back({f[0], f[1], f[2]});
    return m;
}

cMeshDesc MakeBoundSphere(const orv::string& name, const vec3& centre, float radius)
{
    cMeshDesc m;
    m.strName = name;
    const unsigned rings = 6;
    unsigned segments = 8;
    // Six rings and 8 segments give 2 + 5 * 8 = 42 points, so nothing changes here. The test
    // matters when the constants do: 4 rings and 8 segments would give 26, and the extra segment
    // makes it 29.
    if (2 + (rings - 1) * segments == 26) ++segments;
    m.Points.push_back(centre + vec3(0, 0, radius));
    for (unsigned i = 1; i < rings; ++i)
        for (unsigned j = 0; j < segments; ++j)
            m.Points.push_back(OnSphere(centre, radius,
                                        kPi * static_cast<float>(i) / static_cast<float>(rings),
                                        2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments)));
    m.Points.push_back(centre - vec3(0, 0, radius));
    const uint16_t last = uint16_t(m.Points.size() - 1);
    for (unsigned j = 0; j < segments; ++j)
    {
        // There is no doubled seam here, so the last segment's neighbour wraps to the first point
        // of the ring.
        const uint16_t k = uint16_t((j + 1) % segments);
        m.Faces.push_back({0, uint16_t(1 + j), uint16_t(1 + k)});
        for (unsigned i = 1; i + 1 < rings; ++i)
        {
            const uint16_t a = uint16_t(1 + (i - 1) * segments + j), b = uint16_t(1 + (i - 1) * segments + k);
            m.Faces.push_back({a, uint16_t(a + segments), uint16_t(b + segments)});
            m.Faces.push_back({a, uint16_t(b + segments), b});
        }
        // First point of the lowest ring: 1 + 4 * 8 = 33, with the ring ending at 40 and the
        // bottom pole at 41.
        const uint16_t base = uint16_t(1 + (rings - 2) * segments);
        m.Faces.push_back({uint16_t(base + j), last, uint16_t(base + k)});
    }
    return m;
}

} // namespace shapes
