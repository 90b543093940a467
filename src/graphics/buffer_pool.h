#pragma once
// Buffer pools: the static geometry of all meshes packed into a few large shared vertex and index
// buffers, so surfaces differ only in their base vertex and start index.
#include <memory>
#include <vector>

#include "graphics/render.h"

namespace orv
{

class cBufferManager
{
public:
    struct cPool
    {
        int nUsage = cRender::e_UsageStatic; // only static pools take data
        int nElementSize = 0;                // 32 for vertices, 2 for indices
        cRender::cBuffer* pBuffer = nullptr;
        unsigned nCapacity = 0; // bytes
        unsigned nUsed = 0;     // bytes filled, from the front

        unsigned GetRoom() const { return nCapacity - nUsed; }
    };

    static constexpr unsigned e_PoolBytes = 0x100000;
    static constexpr unsigned e_VertexSize = 32; // position, normal, u, v
    static constexpr unsigned e_IndexSize = 2;
    // What 16-bit indices can address from one base vertex.
    static constexpr unsigned e_MaxVertices = 0x10000;
    // A guard against broken model data; far above any real mesh.
    static constexpr unsigned e_MaxIndices = 0x2000000;

    cBufferManager() = default;
    cBufferManager(const cBufferManager&) = delete;
    cBufferManager& operator=(const cBufferManager&) = delete;
    ~cBufferManager();

    // Copies `count` vertices of 32 bytes (or only reserves their room when `data` is null) into the
    // first pool with room, making a new one when none has. A request larger than a pool gets a buffer
    // of its own; one beyond what 16-bit indices address is refused with a warning (false, null buffer).
    bool AddVertices(unsigned count, const void* data, cRender::cBuffer** buffer, unsigned* firstVertex);
    // The same for 16-bit indices.
    bool AddIndices(unsigned count, const void* data, cRender::cBuffer** buffer, unsigned* startIndex);
    bool Dump() const;

    const std::vector<std::unique_ptr<cPool>>& GetVertexPools() const { return m_VertexPools; }
    const std::vector<std::unique_ptr<cPool>>& GetIndexPools() const { return m_IndexPools; }

private:
    bool Add(std::vector<std::unique_ptr<cPool>>& pools, bool index, unsigned count, unsigned limit,
             const void* data, cRender::cBuffer** buffer, unsigned* first);

    std::vector<std::unique_ptr<cPool>> m_VertexPools;
    std::vector<std::unique_ptr<cPool>> m_IndexPools;
};

// The one buffer manager, null when there is none.
extern cBufferManager* g_pBufferManager;
bool CreateBufferManager();
void DestroyBufferManager();

} // namespace orv
