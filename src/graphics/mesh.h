#pragma once
// Meshes: the drawable geometry of a model, a list of surfaces with their own vertices, indices and
// one placement per animation frame, uploaded into the renderer's shared buffer pools.
#include <cstdint>
#include <vector>

#include "core/mat4.h"
#include "core/string.h"
#include "core/vec.h"
#include "graphics/render.h"

class cAnimations;

class cMesh
{
public:
    // The 32-byte layout of the vertex pools: position, normal, one texture coordinate pair.
    struct cVertex
    {
        vec3 vPosition;
        vec3 vNormal;
        float u = 0.0f;
        float v = 0.0f;
    };

    class cSurface
    {
    public:
        // Indices of the surface's primitive kind; integer divisions, 0 where too few.
        unsigned GetPrimitiveCount() const;
        // Smooth normals of a triangle list: faces are shared through shared indices only, so vertices
        // duplicated at a seam keep their own. Other kinds are left as they are.
        void ComputeNormals();
        // Box from the positions; the sphere is centred on the box and reaches the farthest vertex.
        void ComputeBounds();
        // Whether the surface has anything to upload and draw.
        bool HasGeometry() const { return !m_Vertices.empty() && !m_Indices.empty(); }

        // Draws with the current world: from the pool buffers when uploaded, else from memory. Null and
        // empty surfaces draw nothing.
        static void Draw(const cSurface* surface);

        orv::string m_strName;
        // Placement relative to the object per animation frame.
        std::vector<mat4> m_Frames;
        std::vector<cVertex> m_Vertices;
        std::vector<uint16_t> m_Indices;
        int m_nPrimitive = 0; // orv::cRender::ePrimitive
        // Pool buffers (owned by the buffer manager; copies share them); null until uploaded.
        orv::cRender::cBuffer* m_pVertexBuffer = nullptr;
        orv::cRender::cBuffer* m_pIndexBuffer = nullptr;
        int m_nBaseVertex = 0;
        int m_nStartIndex = 0;
        vec3 m_vMin, m_vMax;
        vec3 m_vCentre;
        float m_fRadius = 0.0f;
    };

    // Unnamed and unregistered.
    cMesh() = default;
    // Registers the mesh with the mesh manager, which then owns it (so it must be made with new).
    cMesh(const orv::string& name, bool asDefault);

    // The mesh's box and sphere from its surfaces' (the sphere grows only for surfaces apart from it).
    void UpdateBounds();
    // Uploads every surface with geometry into the buffer pools.
    void CreateBuffers();
    unsigned GetSurfaceCount() const { return static_cast<unsigned>(m_Surfaces.size()); }
    // Index of the first surface of that name, -1 when there is none.
    int FindSurface(const orv::string& name) const;

    // Draws every surface at the animation set's frame for it (frame 0 without a set), each at
    // frame × world; leaves the last surface's world set.
    static void Draw(const cMesh* mesh, const mat4& world, const cAnimations* animations);

    orv::string m_strName;
    std::vector<cSurface> m_Surfaces;
    vec3 m_vMin, m_vMax;
    vec3 m_vCentre;
    float m_fRadius = 0.0f;
};

static_assert(sizeof(cMesh::cVertex) == 32, "the pools hold 32-byte vertices");
