/*
 * Turns the surfaces of a 3DS bounds file into spheres and boxes of a body. ReadBody converts the
 * file into a temporary mesh and picks the shape by vertex count: 26 makes a box, any other count
 * from 8 up a sphere. For a box, FindBoxBasis recovers a corner and three perpendicular edges,
 * from which AddBox derives sizes and placement. New bounds are appended, so those already in the
 * body stay.
 */
#include "graphics/data_manager_kv.h"

#include <cmath>
#include <memory>

#include "core/log.h"
#include "graphics/body.h"
#include "graphics/data_manager_middle.h"
#include "graphics/file3ds.h"
#include "graphics/mesh_manager.h"

namespace
{

const char* const kSender = "cDataManagerKV";
const char* const kTempMesh = "TempBoundMesh";

float Length2(const vec3& v)
{
    return Dot(v, v);
}

// Tests for a right angle at `o` by dot product. A `v` equal to `o` passes with 0, which is why
// callers exclude it.
bool Perpendicular(const vec3& v, const vec3& o, const vec3& edge)
{
    return std::fabs(Dot(v - o, edge - o)) < 0.001f;
}

// Whether `from` turned a quarter about `axis` gives `to` within 0.001 in every component.
bool QuarterTurn(const vec3& from, const vec3& axis, const vec3& to)
{
    const vec3 r = TransformCoord(from, mat4().SetRotationAxisXYZ(1.5707964f, axis.x, axis.y, axis.z));
    return std::fabs(r.x - to.x) < 0.001f && std::fabs(r.y - to.y) < 0.001f && std::fabs(r.z - to.z) < 0.001f;
}

void AddSphere(cBody& body, const cMesh::cSurface& s)
{
    vec3 c;
    for (const cMesh::cVertex& v : s.m_Vertices)
        c += v.vPosition;
    c /= static_cast<float>(s.m_Vertices.size());
    // The radius is measured to vertex 0 alone, so the fit relies on all vertices lying equally
    // far from their mean.
    cSphere* sphere = new cSphere(&body, s.m_strName, (s.m_Vertices[0].vPosition - c).Length());
    sphere->m_Frames = s.m_Frames;
    for (mat4& frame : sphere->m_Frames)
        frame.Translate(c);
}

void AddBox(cBody& body, const cMesh::cSurface& s, unsigned index, std::vector<vec3>& positions)
{
    positions.clear();
    for (const cMesh::cVertex& v : s.m_Vertices)
        positions.push_back(v.vPosition);
    vec3 o, x, y, z;
    if (!FindBoxBasis(positions, o, x, y, z))
    {
        orv::LogWarn(kSender, "ReadBody: no box basis found for surface(%i): %s\n", static_cast<int>(index),
                     body.m_strName);
        return;
    }
    const vec3 size(x.Length(), y.Length(), z.Length());
    cBox* box = new cBox(&body, s.m_strName, size);
    const vec3 ux = vec3(x).Normalize(), uy = vec3(y).Normalize(), uz = vec3(z).Normalize();
    // The unit edges as columns; inverted, this turns the box's own axes onto the edges.
    mat4 b(ux.x, uy.x, uz.x, 0, ux.y, uy.y, uz.y, 0, ux.z, uy.z, uz.z, 0, 0, 0, 0, 1);
    b.Invert();
    // Half the sizes, turned onto the edges, lead from the corner to the centre: sizes (2, 4, 6)
    // go 1, 2 and 3 units along the x, y and z edges.
    const vec3 centre = o + TransformCoord(size * 0.5f, b);
    // Applied left to right: turn the box onto its edges, move it to the centre, then apply the
    // surface's own frame.
    const mat4 q = b * mat4().SetTranslation(centre);
    box->m_Frames = s.m_Frames;
    for (mat4& frame : box->m_Frames)
        frame = q * frame;
}

} // namespace

bool FindBoxBasis(const std::vector<vec3>& v, vec3& corner, vec3& x, vec3& y, vec3& z)
{
    if (v.size() <= 7) return false;
    const vec3 o = v[0];
    vec3 a = v[1];
    for (size_t i = 2; i < v.size(); ++i)
        if (Length2(v[i] - o) < Length2(a - o) && v[i] != a && v[i] != o) a = v[i];
    vec3 b = o;
    // Each match replaces the one before, so the last perpendicular vertex in the list wins, here
    // and for `c`.
    for (size_t i = 1; i < v.size(); ++i)
        if (Perpendicular(v[i], o, a) && v[i] != b && v[i] != a && v[i] != o) b = v[i];
    vec3 c = o;
    if (b != o)
        for (size_t i = 1; i < v.size(); ++i)
            if (Perpendicular(v[i], o, a) && Perpendicular(v[i], o, b) && v[i] != c && v[i] != a &&
                v[i] != b && v[i] != o)
                c = v[i];
    const vec3 e1 = a - o, e2 = b - o, e3 = c - o;
    if (b == o || c == o || Length2(e1) == 0.0f || Length2(e2) == 0.0f || Length2(e3) == 0.0f) return false;

    const vec3 u1 = vec3(e1).Normalize(), u2 = vec3(e2).Normalize(), u3 = vec3(e3).Normalize();
    // In each row `from` becomes x, `to` becomes y and `axis` becomes z. The row accepted is thus
    // one where a quarter turn about z carries x onto y, which gives every box the same handedness
    // whatever order its edges were found in.
    const struct
    {
        const vec3 &from, &axis, &to, &x, &y, &z;
    } orders[6] = {
        {u1, u2, u3, e1, e3, e2}, {u1, u3, u2, e1, e2, e3}, {u2, u1, u3, e2, e3, e1},
        {u2, u3, u1, e2, e1, e3}, {u3, u1, u2, e3, e2, e1}, {u3, u2, u1, e3, e1, e2},
    };
    for (const auto& order : orders)
        if (QuarterTurn(order.from, order.axis, order.to))
        {
            corner = o;
            x = order.x;
            y = order.y;
            z = order.z;
            return true;
        }
    return false;
}

int cDataManagerKV::ReadBody(cBody* body, const orv::filename& file)
{
    // Results: 4 for a null body, 2 when the file does not open, the converter's own code when it
    // fails, otherwise 0, even if surfaces were skipped.
    if (!body) return 4;
    orv::cFile3DS* bounds = cDataManagerMiddle::OpenFile3DS(file);
    if (!bounds) return 2;

    // The converted objects go through one mesh kept for every bound file.
    cMesh* temp = nullptr;
    std::unique_ptr<cMesh> unowned;
    if (cMeshManager* meshes = GetMeshes())
    {
        const unsigned slot = meshes->Find(kTempMesh);
        temp = slot ? meshes->GetAt(slot) : new cMesh(kTempMesh, false);
    }
    else
    {
        unowned.reset(new cMesh());
        unowned->m_strName = kTempMesh;
        temp = unowned.get();
    }

    const int result = cDataManagerMiddle::ReadMesh3DS(temp, bounds);
    if (result != 0)
    {
        orv::LogWarn(kSender, "ReadMesh3DS: loading bound mesh %s\n", body->m_strName);
        cDataManagerMiddle::CloseFile3DS(bounds);
        return result;
    }
    std::vector<vec3> positions;
    for (unsigned i = 0; i < temp->m_Surfaces.size(); ++i)
    {
        const cMesh::cSurface& s = temp->m_Surfaces[i];
        // An empty frame list would replace the bound's initial frame and leave GetFrame nothing
        // to fall back on. The vertex minimum also keeps AddSphere from dividing by zero.
        if (s.m_Frames.empty() || s.m_Vertices.size() < 8) continue;
        if (s.m_Vertices.size() == 26)
            AddBox(*body, s, i, positions);
        else
            AddSphere(*body, s);
    }
    cDataManagerMiddle::CloseFile3DS(bounds);
    return 0;
}
