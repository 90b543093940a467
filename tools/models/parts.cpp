/*
 * Builds triangle meshes from simple dimensions and gives them keyframes. Round shapes reduce to a
 * profile turned by Lathe and flat-sided ones to convex polygons. Points, faces and texture
 * coordinates all collect in one cMeshDesc, where a face holds 16-bit indices into the points, so
 * a finished mesh must stay within what such an index can reach. The motion functions work on a
 * mesh after it is built: the first one called creates the node and fixes its pivot, and later
 * ones append keys behind those already there. Keys are not sorted, so motions must be added in
 * rising frame order.
 */
#include "parts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/model_shapes.h"

namespace parts
{

namespace
{

// Single precision, so the cosine of a quarter turn comes out near zero rather than exactly zero.
constexpr float kPi = 3.14159265f;

// Adds the triangle wound counter-clockwise seen from `outward`; a triangle without area is left out.
void AddTriangle(cMeshDesc& m, uint16_t a, uint16_t b, uint16_t c, const vec3& outward)
{
    // The cross product of two edges is the face normal, with a length of twice the triangle's
    // area.
    const vec3 n = Cross(m.Points[b] - m.Points[a], m.Points[c] - m.Points[a]);
    // Compares the squared length, so the limit is a normal of 1e-6. This also catches slivers at
    // a Capsule's poles, where rounding leaves a tiny radius. Shape code relies on it to drop
    // collapsed bands, but their points stay in the mesh.
    if (Dot(n, n) < 1e-12f) return;
    // Swapping two corners reverses the winding, so callers may pass the corners in either
    // direction.
    if (Dot(n, outward) < 0.0f) std::swap(b, c);
    m.Faces.push_back({a, b, c});
}

// Adds to both arrays at once, which keeps a texture coordinate at the same index as its point.
uint16_t AddPoint(cMeshDesc& m, const vec3& p, float u, float v)
{
    m.Points.push_back(p);
    m.TexCoords.push_back({u, v});
    return static_cast<uint16_t>(m.Points.size() - 1);
}

// A convex polygon of its own points; the outward direction is the polygon's centre seen from `centre`.
void AddPolygon(cMeshDesc& m, const std::vector<vec3>& points, const vec3& centre,
                const std::function<std::array<float, 2>(const vec3&)>& uv)
{
    // The sum starts from a default vec3 and relies on that being zero.
    vec3 middle;
    for (const vec3& p : points)
        middle += p;
    middle /= static_cast<float>(points.size());
    std::vector<uint16_t> index;
    for (const vec3& p : points)
    {
        const auto t = uv(p);
        index.push_back(AddPoint(m, p, t[0], t[1]));
    }
    // A fan from the first point: four points give (0, 1, 2) and (0, 2, 3). It covers the polygon
    // correctly only when that is convex, with its points listed in order around the rim.
    for (size_t i = 1; i + 1 < index.size(); ++i)
        AddTriangle(m, index[0], index[i], index[i + 1], middle - centre);
}

// The node of an animated part: resting at its pivot with the unit scale.
void MakeNode(cMeshDesc& m, const vec3& pivot)
{
    // A second motion on the same part keeps the first pivot and the keys already made; the pivot
    // passed then is ignored.
    if (m.bNode) return;
    m.bNode = true;
    m.vPivot = pivot;
    file3ds::cVectorKey at;
    at.v = pivot;
    // Each track starts with one key, because RestUntil, Slide and HoldUntil read the last key
    // through back().
    m.Position.push_back(at);
    file3ds::cVectorKey scale;
    scale.v = vec3(1, 1, 1);
    m.Scale.push_back(scale);
    file3ds::cRotationKey still;
    m.Rotation.push_back(still);
}

// The angle is relative to the key before, and the frame must lie after that key's.
void AddTurn(cMeshDesc& m, const vec3& axis, float angle, int frame)
{
    file3ds::cRotationKey key;
    key.nFrame = frame;
    key.vAxis = axis;
    key.fAngle = angle;
    m.Rotation.push_back(key);
}

// A still key at `frame`, so that a motion added after a pause starts there.
void RestUntil(cMeshDesc& m, const vec3& axis, int frame)
{
    // A turn runs from the previous key to its own. With the last key at 40 and a motion from 60,
    // the zero turn at 60 keeps the motion from starting at 40.
    if (frame > m.Rotation.back().nFrame) AddTurn(m, axis, 0.0f, frame);
}

} // namespace

// The offset is captured by value, so the returned function stays valid after the argument is
// gone.
cPlace AlongX(const vec3& at)
{
    return [at](const vec3& p) { return at + p; };
}
// A quarter turn about z: (1, 0, 0) goes to (0, 1, 0).
cPlace AlongY(const vec3& at)
{
    return [at](const vec3& p) { return at + vec3(-p.y, p.x, p.z); };
}
// A cyclic swap of the axes: (1, 0, 0) goes to (0, 0, 1). It is a rotation, not a mirroring.
cPlace AlongZ(const vec3& at)
{
    return [at](const vec3& p) { return at + vec3(p.y, p.z, p.x); };
}

// Six faces, and with a bevel also twelve edge strips and eight corner triangles, each with points
// of its own: 24 points without a bevel, 96 with one.
cMeshDesc BevelBox(const std::string& name, const vec3& centre, const vec3& size, float bevel)
{
    cMeshDesc m;
    m.strName = name;
    const vec3 h = size * 0.5f;
    // A bevel cannot pass half the smallest side. Size (1, 1, 0.2) with bevel 0.25 gives 0.1; the
    // side faces then shrink to lines and AddTriangle leaves them out.
    const float b = std::min({bevel, h.x, h.y, h.z});
    // Measured from the box's low x and y sides, so size.x and size.y must not be zero.
    const auto uv = [&](const vec3& p) -> std::array<float, 2>
    { return {(p.x - centre.x + h.x) / size.x, (p.y - centre.y + h.y) / size.y}; };
    // The three points of the corner (sx, sy, sz) that lie on the faces across x, y and z.
    const auto corner = [&](int axis, float sx, float sy, float sz)
    {
        // Starts inset by b on all axes, then moves out to the full half size on one. With h = (2,
        // 1, 1) and b = 0.25, corner(0, 1, 1, 1) lies at (2, 0.75, 0.75) from the centre.
        vec3 p(sx * (h.x - b), sy * (h.y - b), sz * (h.z - b));
        if (axis == 0) p.x = sx * h.x;
        if (axis == 1) p.y = sy * h.y;
        if (axis == 2) p.z = sz * h.z;
        return centre + p;
    };
    const float s[2] = {-1.0f, 1.0f};
    for (float sa : s)
    {
        // Faces.
        AddPolygon(m, {corner(0, sa, -1, -1), corner(0, sa, 1, -1), corner(0, sa, 1, 1), corner(0, sa, -1, 1)},
                   centre, uv);
        AddPolygon(m, {corner(1, -1, sa, -1), corner(1, 1, sa, -1), corner(1, 1, sa, 1), corner(1, -1, sa, 1)},
                   centre, uv);
        AddPolygon(m, {corner(2, -1, -1, sa), corner(2, 1, -1, sa), corner(2, 1, 1, sa), corner(2, -1, 1, sa)},
                   centre, uv);
        // Without a bevel the strips have no width, so their points are not added at all.
        if (b <= 0.0f) continue;
        for (float sb : s)
        {
            // Edges along z, y and x.
            AddPolygon(m, {corner(0, sa, sb, -1), corner(0, sa, sb, 1), corner(1, sa, sb, 1), corner(1, sa, sb, -1)},
                       centre, uv);
            AddPolygon(m, {corner(0, sa, -1, sb), corner(0, sa, 1, sb), corner(2, sa, 1, sb), corner(2, sa, -1, sb)},
                       centre, uv);
            AddPolygon(m, {corner(1, -1, sa, sb), corner(1, 1, sa, sb), corner(2, 1, sa, sb), corner(2, -1, sa, sb)},
                       centre, uv);
        }
    }
    if (b > 0.0f)
        for (float sx : s)
            for (float sy : s)
                for (float sz : s)
                    AddPolygon(m, {corner(0, sx, sy, sz), corner(1, sx, sy, sz), corner(2, sx, sy, sz)}, centre, uv);
    return m;
}

// Lays out one row of points per profile entry, with segments + 1 points in each: the last repeats
// the first position so that v can reach 1 there instead of jumping back to 0. Too short a profile
// or fewer than three segments gives a named mesh without points.
cMeshDesc Lathe(const std::string& name, const cProfile& profile, unsigned segments, const cPlace& place)
{
    cMeshDesc m;
    m.strName = name;
    if (profile.size() < 2 || segments < 3) return m;
    float low = profile.front().first, high = low;
    for (const auto& p : profile)
        low = std::min(low, p.first), high = std::max(high, p.first);
    // The middle of the profile's extent on the axis decides which side is outward, so the surface
    // must face away from this point everywhere.
    const vec3 centre = place(vec3((low + high) * 0.5f, 0, 0));
    const unsigned rows = static_cast<unsigned>(profile.size());
    for (unsigned i = 0; i < rows; ++i)
        for (unsigned j = 0; j <= segments; ++j)
        {
            // u goes by row number, not distance: in a ten-row Cylinder the wall between rows 4
            // and 5 takes 4/9 to 5/9.
            const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float r = profile[i].second;
            AddPoint(m, place(vec3(profile[i].first, r * std::cos(a), r * std::sin(a))),
                     static_cast<float>(i) / static_cast<float>(rows - 1),
                     static_cast<float>(j) / static_cast<float>(segments));
        }
    for (unsigned i = 0; i + 1 < rows; ++i)
        for (unsigned j = 0; j < segments; ++j)
        {
            // Here a and b are neighbours in one row, c and d the same columns in the next. With 8
            // segments a row has 9 points, so i = 1, j = 2 gives 11, 12, 20 and 21.
            const uint16_t a = static_cast<uint16_t>(i * (segments + 1) + j), b = static_cast<uint16_t>(a + 1),
                           c = static_cast<uint16_t>(a + segments + 1), d = static_cast<uint16_t>(c + 1);
            const vec3 middle = (m.Points[a] + m.Points[b] + m.Points[c] + m.Points[d]) * 0.25f;
            // Both halves use the quad's middle and so face the same way. Where a row has radius
            // zero, one half collapses and is dropped.
            AddTriangle(m, a, b, d, middle - centre);
            AddTriangle(m, a, d, c, middle - centre);
        }
    return m;
}

cMeshDesc Cylinder(const std::string& name, float radius, float length, float bevel, unsigned segments,
                   const cPlace& place)
{
    // The bevel is held to the radius and half the length, so neither the end discs nor the wall
    // get a negative size.
    const float h = length * 0.5f, b = std::min({bevel, radius, h});
    // Doubled rows keep the rims and the flat ends sharp.
    return Lathe(name,
                 {{-h, 0.0f}, {-h, radius - b}, {-h, radius - b}, {-h + b, radius}, {-h + b, radius},
                  {h - b, radius}, {h - b, radius}, {h, radius - b}, {h, radius - b}, {h, 0.0f}},
                 segments, place);
}

cMeshDesc Capsule(const std::string& name, float radius, float length, unsigned segments, const cPlace& place,
                  unsigned steps)
{
    // At least one step, since the angles below divide by n.
    const float n = static_cast<float>(std::max(1u, steps));
    // Half the straight part: radius 2 and length 6 give 1. A length under twice the radius gives
    // 0, which makes a full sphere.
    const float h = std::max(0.0f, length * 0.5f - radius);
    cProfile profile;
    // From the pole to the rim; 4 steps give the angles 90, 67.5, 45, 22.5 and 0 degrees. The
    // second loop mirrors this, and the band between the two rim rows is the straight wall.
    for (float i = 0.0f; i <= n; ++i)
    {
        const float a = kPi * 0.5f * (n - i) / n;
        profile.push_back({-h - radius * std::sin(a), radius * std::cos(a)});
    }
    for (float i = 0.0f; i <= n; ++i)
    {
        const float a = kPi * 0.5f * i / n;
        profile.push_back({h + radius * std::sin(a), radius * std::cos(a)});
    }
    return Lathe(name, profile, segments, place);
}

// Unlike Cylinder, it is not centred: the base lies at the place's origin and the tip at `length`.
// The doubled rim row keeps the base edge sharp.
cMeshDesc Cone(const std::string& name, float radius, float length, unsigned segments, const cPlace& place)
{
    return Lathe(name, {{0.0f, 0.0f}, {0.0f, radius}, {0.0f, radius}, {length, 0.0f}}, segments, place);
}

cMeshDesc Sheet(const std::string& name, const vec3& centre, float width, float height)
{
    cMeshDesc m;
    m.strName = name;
    const float w = width * 0.5f, h = height * 0.5f;
    // The reference point lies one unit below the sheet, which makes the outward direction +z.
    AddPolygon(m,
               {centre + vec3(-w, -h, 0), centre + vec3(w, -h, 0), centre + vec3(w, h, 0), centre + vec3(-w, h, 0)},
               centre - vec3(0, 0, 1),
               [&](const vec3& p) -> std::array<float, 2>
               { return {(p.x - centre.x + w) / width, (p.y - centre.y + h) / height}; });
    return m;
}

cMeshDesc Ring(const std::string& name, const vec3& centre, float inner, float outer, unsigned segments)
{
    cMeshDesc m;
    m.strName = name;
    // Points go in pairs, inner at 2j and outer at 2j + 1, with a last pair repeating the first
    // position at u = 1.
    for (unsigned j = 0; j <= segments; ++j)
    {
        const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        const vec3 d(std::cos(a), std::sin(a), 0.0f);
        const float u = static_cast<float>(j) / static_cast<float>(segments);
        AddPoint(m, centre + d * inner, u, 0.0f);
        AddPoint(m, centre + d * outer, u, 1.0f);
    }
    for (unsigned j = 0; j < segments; ++j)
    {
        const uint16_t a = static_cast<uint16_t>(2 * j);
        AddTriangle(m, a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 3), vec3(0, 0, 1));
        AddTriangle(m, a, static_cast<uint16_t>(a + 3), static_cast<uint16_t>(a + 2), vec3(0, 0, 1));
    }
    return m;
}

cMeshDesc Rock(const std::string& name, const vec3& centre, float radius, unsigned seed, unsigned rings,
               unsigned segments)
{
    cMeshDesc m = shapes::MakeSphere(name, centre, radius, rings, segments);
    for (vec3& p : m.Points)
    {
        const vec3 d = p - centre;
        // The same jitter for the doubled seam and pole points, which share a position.
        const int qx = static_cast<int>(std::lround(d.x * 64.0f)), qy = static_cast<int>(std::lround(d.y * 64.0f)),
                  qz = static_cast<int>(std::lround(d.z * 64.0f));
        // Unsigned arithmetic wraps, so negative offsets hash in a defined way and a seed repeats
        // its rock.
        uint32_t hash = seed * 2654435761u ^ static_cast<uint32_t>(qx) * 73856093u ^
                        static_cast<uint32_t>(qy) * 19349663u ^ static_cast<uint32_t>(qz) * 83492791u;
        hash ^= hash >> 13;
        hash *= 1274126177u;
        // Maps the low 16 bits to a factor from 0.75 to 1.2.
        const float k = 0.75f + 0.45f * static_cast<float>(hash & 0xffff) / 65535.0f;
        p = centre + d * k;
    }
    return m;
}

void Append(cMeshDesc& into, const cMeshDesc& part)
{
    // Must be read before the insert, because it is the index the part's first point will get.
    const uint16_t base = static_cast<uint16_t>(into.Points.size());
    into.Points.insert(into.Points.end(), part.Points.begin(), part.Points.end());
    into.TexCoords.insert(into.TexCoords.end(), part.TexCoords.begin(), part.TexCoords.end());
    // Pads with zeros when the part brings no texture coordinates, so that both arrays keep the
    // same length.
    into.TexCoords.resize(into.Points.size(), {0.0f, 0.0f});
    for (const auto& f : part.Faces)
        into.Faces.push_back({uint16_t(f[0] + base), uint16_t(f[1] + base), uint16_t(f[2] + base)});
}

// Only geometry is taken from the pieces; their nodes and keys are lost, so animate the result
// instead.
cMeshDesc Named(const std::string& name, std::vector<cMeshDesc> pieces)
{
    cMeshDesc m;
    m.strName = name;
    for (const cMeshDesc& piece : pieces)
        Append(m, piece);
    return m;
}

void DropUnusedPoints(cMeshDesc& mesh)
{
    // Without faces every point would count as unused, so such a mesh keeps its points.
    if (mesh.Faces.empty()) return;
    constexpr uint16_t kUnused = 0xffff;
    const bool mapped = !mesh.TexCoords.empty();
    std::vector<uint16_t> to(mesh.Points.size(), kUnused);
    std::vector<vec3> points;
    std::vector<std::array<float, 2>> uvs;
    for (auto& f : mesh.Faces)
        for (uint16_t& corner : f)
        {
            // Points are renumbered in order of first use: faces (5, 2, 7) and (7, 2, 9) become
            // (0, 1, 2) and (2, 1, 3).
            if (to[corner] == kUnused)
            {
                to[corner] = static_cast<uint16_t>(points.size());
                points.push_back(mesh.Points[corner]);
                if (mapped) uvs.push_back(mesh.TexCoords[corner]);
            }
            corner = to[corner];
        }
    mesh.Points = std::move(points);
    mesh.TexCoords = std::move(uvs);
}

// The pivot and position keys stay put, so move a part before giving it a node.
void Move(cMeshDesc& mesh, const vec3& offset)
{
    for (vec3& p : mesh.Points)
        p += offset;
}

void Scale(cMeshDesc& mesh, float k)
{
    for (vec3& p : mesh.Points)
        p = p * k;
    // Pivot and position keys are places in the model and must grow with the points. The scale
    // keys stay at 1, or the growth would count twice.
    mesh.vPivot = mesh.vPivot * k;
    mesh.Axes[3] = mesh.Axes[3] * k;
    for (file3ds::cVectorKey& key : mesh.Position)
        key.v = key.v * k;
}

void Still(cMeshDesc& mesh, const vec3& pivot)
{
    MakeNode(mesh, pivot);
}

void Swing(cMeshDesc& mesh, const vec3& pivot, const vec3& axis, float angle, int frames, int first)
{
    MakeNode(mesh, pivot);
    RestUntil(mesh, axis, first);
    // For 40 frames the keys fall at 10, 30 and 40, and their turns add up to zero. Frames not
    // divisible by four end early: 42 also ends at 40.
    const int q = std::max(1, frames / 4);
    AddTurn(mesh, axis, angle, first + q);
    AddTurn(mesh, axis, -2.0f * angle, first + 3 * q);
    AddTurn(mesh, axis, angle, first + 4 * q);
}

void Spin(cMeshDesc& mesh, const vec3& pivot, const vec3& axis, int frames, int first)
{
    MakeNode(mesh, pivot);
    RestUntil(mesh, axis, first);
    const int q = std::max(1, frames / 4);
    // Quarter turns, because one full turn ends in the orientation it started from and could be
    // interpolated as no motion.
    for (int i = 1; i <= 4; ++i)
        AddTurn(mesh, axis, kPi * 0.5f, first + i * q);
}

void Slide(cMeshDesc& mesh, const vec3& pivot, const vec3& offset, int frames, int first)
{
    MakeNode(mesh, pivot);
    if (first > mesh.Position.back().nFrame)
    {
        // Repeats the last position at `first`, or the slide would begin at the earlier key.
        file3ds::cVectorKey hold = mesh.Position.back();
        hold.nFrame = first;
        mesh.Position.push_back(hold);
    }
    // Position keys are absolute, unlike turns, so the offset is added to the last position and
    // slides continue from one another.
    file3ds::cVectorKey to = mesh.Position.back();
    to.nFrame = first + frames;
    to.v += offset;
    mesh.Position.push_back(to);
}

void TurnTo(cMeshDesc& mesh, const vec3& axis, float angle, int frame)
{
    // Without a node yet, the mesh's current vPivot becomes the joint. The turn starts at the last
    // key, with no pause put in.
    MakeNode(mesh, mesh.vPivot);
    AddTurn(mesh, axis, angle, frame);
}

void HoldUntil(cMeshDesc& mesh, int frame)
{
    // The node test comes first, because without a node there may be no last key to read.
    if (!mesh.bNode || frame <= mesh.Position.back().nFrame) return;
    file3ds::cVectorKey hold = mesh.Position.back();
    hold.nFrame = frame;
    mesh.Position.push_back(hold);
}

} // namespace parts
