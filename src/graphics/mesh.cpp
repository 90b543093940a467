#include "graphics/mesh.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "graphics/buffer_pool.h"
#include "graphics/mesh_manager.h"

using orv::cRender;

unsigned cMesh::cSurface::GetPrimitiveCount() const
{
    const unsigned n = static_cast<unsigned>(m_Indices.size());
    switch (m_nPrimitive)
    {
    case cRender::e_LineList:
        return n / 2;
    case cRender::e_LineStrip:
        return n < 2 ? 0 : n - 1;
    case cRender::e_TriangleList:
        return n / 3;
    case cRender::e_TriangleStrip:
    case cRender::e_TriangleFan:
        return n < 3 ? 0 : n - 2;
    default:
        return n;
    }
}

void cMesh::cSurface::ComputeNormals()
{
    if (m_nPrimitive != cRender::e_TriangleList) return;
    const size_t count = m_Vertices.size();
    // Per vertex: the sum of the face vectors of the faces that use it, and how many uses.
    std::vector<vec3> sums(count);
    std::vector<unsigned> uses(count, 0);
    const size_t faces = m_Indices.size() / 3;
    for (size_t f = 0; f < faces; ++f)
    {
        const uint16_t* face = &m_Indices[3 * f];
        if (face[0] >= count || face[1] >= count || face[2] >= count) continue; // broken data
        const vec3& p0 = m_Vertices[face[0]].vPosition;
        const vec3& p1 = m_Vertices[face[1]].vPosition;
        const vec3& p2 = m_Vertices[face[2]].vPosition;
        // Twice the face's area long; with the division by the negative use count below it points along
        // (P1 - P0) x (P2 - P0).
        const vec3 n = Cross(p0 - p2, p2 - p1);
        for (int k = 0; k < 3; ++k)
        {
            sums[face[k]] += n;
            ++uses[face[k]];
        }
    }
    for (size_t v = 0; v < count; ++v)
    {
        vec3 normal;
        if (uses[v]) normal = sums[v] / -static_cast<float>(uses[v]);
        m_Vertices[v].vNormal = normal.Normalize();
    }
}

void cMesh::cSurface::ComputeBounds()
{
    if (m_Vertices.empty())
    {
        m_vMin = m_vMax = m_vCentre = vec3();
        m_fRadius = 0.0f;
        return;
    }
    m_vMin = m_vMax = m_Vertices[0].vPosition;
    for (const cVertex& v : m_Vertices)
    {
        const vec3& p = v.vPosition;
        m_vMin = vec3(std::min(m_vMin.x, p.x), std::min(m_vMin.y, p.y), std::min(m_vMin.z, p.z));
        m_vMax = vec3(std::max(m_vMax.x, p.x), std::max(m_vMax.y, p.y), std::max(m_vMax.z, p.z));
    }
    m_vCentre = (m_vMin + m_vMax) * 0.5f;
    float farthest = 0.0f;
    for (const cVertex& v : m_Vertices)
    {
        const vec3 d = v.vPosition - m_vCentre;
        farthest = std::max(farthest, Dot(d, d));
    }
    m_fRadius = std::sqrt(farthest);
}

cMesh::cMesh(const orv::string& name, bool asDefault) : m_strName(name)
{
    cMeshManager* meshes = GetMeshes();
    if (!meshes)
    {
        // Nobody would own the mesh; it stays a plain mesh of its creator.
        orv::LogError("cMesh", "mesh manager does not exist: %s\n", name);
        return;
    }
    meshes->Add(this, asDefault);
}

int cMesh::FindSurface(const orv::string& name) const
{
    for (size_t i = 0; i < m_Surfaces.size(); ++i)
        if (m_Surfaces[i].m_strName == name) return static_cast<int>(i);
    return -1;
}

void cMesh::UpdateBounds()
{
    if (m_Surfaces.empty()) return;
    const cSurface& first = m_Surfaces[0];
    m_vMin = first.m_vMin;
    m_vMax = first.m_vMax;
    m_vCentre = first.m_vCentre;
    m_fRadius = first.m_fRadius;
    for (size_t i = 1; i < m_Surfaces.size(); ++i)
    {
        const cSurface& s = m_Surfaces[i];
        m_vMin = vec3(std::min(m_vMin.x, s.m_vMin.x), std::min(m_vMin.y, s.m_vMin.y),
                      std::min(m_vMin.z, s.m_vMin.z));
        m_vMax = vec3(std::max(m_vMax.x, s.m_vMax.x), std::max(m_vMax.y, s.m_vMax.y),
                      std::max(m_vMax.z, s.m_vMax.z));
        // The sphere grows only for a surface sphere apart from it; one that merely overlaps may stick
        // out, and effects that read these radii rely on that.
        const float d = (s.m_vCentre - m_vCentre).Length();
        const float r = s.m_fRadius, R = m_fRadius;
        if (r + R < d)
        {
            const float k = 1.0f - R / (d + r);
            m_vCentre += (s.m_vCentre - m_vCentre) * (0.5f * k);
            m_fRadius = R + (d + r - R) * 0.5f;
        }
    }
}

void cMesh::CreateBuffers()
{
    orv::cBufferManager* pools = orv::g_pBufferManager;
    if (!pools)
    {
        orv::LogWarn("cMesh", "CreateBuffers: buffer manager does not exist: %s\n", m_strName);
        return;
    }
    for (cSurface& s : m_Surfaces)
    {
        if (!s.HasGeometry())
        {
            // A model object may have no faces; it has nothing to draw.
            orv::LogWarn("cMesh", "CreateBuffers: surface %s of mesh %s is empty\n", s.m_strName, m_strName);
            continue;
        }
        cRender::cBuffer* vertices = nullptr;
        cRender::cBuffer* indices = nullptr;
        unsigned base = 0, start = 0;
        if (!pools->AddVertices(static_cast<unsigned>(s.m_Vertices.size()), s.m_Vertices.data(), &vertices,
                                &base) ||
            !pools->AddIndices(static_cast<unsigned>(s.m_Indices.size()), s.m_Indices.data(), &indices,
                               &start))
        {
            // Half an upload would draw pool indices over memory vertices: draw from memory instead.
            orv::LogWarn("cMesh", "CreateBuffers: surface %s of mesh %s stays in memory\n", s.m_strName,
                         m_strName);
            continue;
        }
        s.m_pVertexBuffer = vertices;
        s.m_nBaseVertex = static_cast<int>(base);
        s.m_pIndexBuffer = indices;
        s.m_nStartIndex = static_cast<int>(start);
    }
}
