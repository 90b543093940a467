/*
 * Holds the one global mesh manager, creates and destroys it, and prints its contents as a table.
 * Creation sets the global pointer first and then makes the default mesh, which registers itself
 * with the manager. The dump goes through the slots twice, once to count for the heading and once
 * to print, and leaves out the default mesh both times.
 */
#include "graphics/mesh_manager.h"

#include <algorithm>
#include <cstdint>

#include "core/log.h"

namespace
{

// Owned here; null before creation and again after destruction.
cMeshManager* g_pMeshes = nullptr;

const char* const c_MeshLine =
    "  +----+--------------------------+-------+-------+------+----------+-----------+-----------+\n";

// Adds up the bytes before dividing, and the division drops the rest: 100 vertices and 300 indices
// are 3200 + 600 = 3800 bytes, shown as 3.
unsigned Kilobytes(size_t vertices, size_t indices)
{
    return static_cast<unsigned>((vertices * sizeof(cMesh::cVertex) + indices * sizeof(uint16_t)) / 1024);
}

// A buffer record's address as the table shows it (its low 32 bits).
unsigned Address(const void* p)
{
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p));
}

} // namespace

cMeshManager* GetMeshes()
{
    return g_pMeshes;
}

void CreateMeshManager()
{
    if (g_pMeshes)
    {
        orv::LogWarn("CreateMeshManager", "Already exist\n");
        return;
    }
    g_pMeshes = new cMeshManager();
    // The result is not kept because the constructor hands the mesh to the manager, so g_pMeshes
    // must already be set.
    new cMesh("unnamed", true);
    orv::LogText("CreateMeshManager", "Ok\n");
}

// Pointers obtained from GetMeshes earlier are no longer valid after this. A second call does
// nothing.
void DestroyMeshManager()
{
    if (!g_pMeshes) return;
    delete g_pMeshes;
    g_pMeshes = nullptr;
    orv::LogText("DestroyMeshManager", "Ok\n");
}

bool cMeshManager::Dump() const
{
    const cMesh* fallback = Default();
    int shown = 0;
    for (unsigned slot = 0; slot < Count(); ++slot)
        if (Get(slot) != fallback) ++shown;

    orv::LogPrint("Meshes.\n");
    orv::LogPrint("  +----+------------------------------------------------------------+\n");
    const orv::cFormatArg count(shown);
    orv::LogPrint("  |  N |                                                 count: %3i |\n", &count);
    size_t allVertices = 0, allIndices = 0;
    for (unsigned slot = 0; slot < Count(); ++slot)
    {
        const cMesh* mesh = Get(slot); // an empty slot yields the default and is skipped with it
        if (mesh == fallback) continue;
        orv::LogPrint(c_MeshLine);
        const orv::cFormatArg i(slot), name(mesh->m_strName), surfaces(mesh->GetSurfaceCount());
        orv::LogPrint("  | %2i | %20s(%2i) | verts | faces | mats | size(kb) |           |           |\n", &i,
                      &name, &surfaces);
        orv::LogPrint(c_MeshLine);
        size_t vertices = 0, indices = 0, faces = 0;
        unsigned frames = 0;
        for (unsigned j = 0; j < mesh->GetSurfaceCount(); ++j)
        {
            const cMesh::cSurface& s = mesh->m_Surfaces[j];
            // The "mats" column shows how many frame matrices the surface has, and "faces" is the
            // index count divided by 3. The arguments are named locals because LogPrint takes
            // their addresses.
            const orv::cFormatArg n(j), sname(s.m_strName), verts(static_cast<unsigned>(s.m_Vertices.size())),
                nf(static_cast<unsigned>(s.m_Indices.size() / 3)),
                mats(static_cast<unsigned>(s.m_Frames.size())),
                size(Kilobytes(s.m_Vertices.size(), s.m_Indices.size())), vb(Address(s.m_pVertexBuffer)),
                ib(Address(s.m_pIndexBuffer));
            orv::LogPrint("  |    | %2i. %20s | %5i | %5i | %4i | %8i | 0x%7X | 0x%7X |\n", &n, &sname,
                          &verts, &nf, &mats, &size, &vb, &ib);
            vertices += s.m_Vertices.size();
            indices += s.m_Indices.size();
            faces += s.m_Indices.size() / 3;
            frames = std::max(frames, static_cast<unsigned>(s.m_Frames.size()));
        }
        orv::LogPrint("  |    |                          "
                      "+-------+-------+------+----------+-----------+-----------+\n");
        // Sizes are worked out again from the summed counts instead of adding the rounded rows:
        // two surfaces of 800 bytes show 0 each but 1 together. The frame figure is the largest of
        // any surface, not a sum.
        const orv::cFormatArg tv(static_cast<unsigned>(vertices)), tf(static_cast<unsigned>(faces)),
            tm(frames), ts(Kilobytes(vertices, indices));
        orv::LogPrint("  |    | -->                      | %5i | %5i | %4i | %8i |           |           |\n",
                      &tv, &tf, &tm, &ts);
        allVertices += vertices;
        allIndices += indices;
    }
    orv::LogPrint(c_MeshLine);
    const orv::cFormatArg total(Kilobytes(allVertices, allIndices));
    orv::LogPrint("  Total Size: %i kb\n", &total);
    return true;
}
