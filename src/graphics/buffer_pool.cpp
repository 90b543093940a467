/*
 * Hands out ranges of shared vertex and index buffers, filling each pool from front to back.
 * AddVertices and AddIndices give Add their own pool list, element kind and limit; Add takes the
 * first static pool with enough room or appends a new one, writes the data and reports the buffer
 * with the range's first element. Ranges are not given back singly: the destructor releases whole
 * buffers, through g_pRender while it exists. The renderer has to exist before a pool is made,
 * since a pool created without it keeps a null buffer.
 */
#include "graphics/buffer_pool.h"

#include <cstdio>

#include "core/log.h"

namespace orv
{

cBufferManager* g_pBufferManager = nullptr;

namespace
{
const char* const c_szSender = "cBufferManager";
} // namespace

bool CreateBufferManager()
{
    // A second call keeps the existing manager, so its pools and the ranges handed out from them
    // stay valid.
    if (!g_pBufferManager) g_pBufferManager = new cBufferManager;
    return true;
}

void DestroyBufferManager()
{
    // Deleting null does nothing, so this may run without a manager; resetting the pointer lets
    // CreateBufferManager make a new one later.
    delete g_pBufferManager;
    g_pBufferManager = nullptr;
}

cBufferManager::~cBufferManager()
{
    for (std::vector<std::unique_ptr<cPool>>* pools : {&m_VertexPools, &m_IndexPools})
    {
        for (std::unique_ptr<cPool>& pool : *pools)
        {
            if (!pool->pBuffer) continue;
            if (g_pRender)
                g_pRender->DeleteBuffer(pool->pBuffer);
            else
                delete pool->pBuffer; // the renderer went first and took the device buffers with it
        }
        pools->clear();
    }
}

bool cBufferManager::Add(std::vector<std::unique_ptr<cPool>>& pools, bool index, unsigned count,
                         unsigned limit, const void* data, cRender::cBuffer** buffer, unsigned* first)
{
    const unsigned element = index ? e_IndexSize : e_VertexSize;
    if (buffer) *buffer = nullptr;
    if (first) *first = 0;
    // Checked before the multiplication below, which then cannot overflow: the limits give at most
    // 0x200000 bytes of vertices or 0x4000000 of indices. The outputs are already cleared, so a
    // refused caller sees null and 0.
    if (count > limit)
    {
        LogWarn(c_szSender,
                index ? "AddIndices. %u indices do not fit in a buffer\n"
                      : "AddVertices. %u vertices do not fit in a buffer\n",
                static_cast<int>(count));
        return false;
    }
    const unsigned bytes = count * element;

    cPool* pool = nullptr;
    for (std::unique_ptr<cPool>& p : pools)
        if (p->nUsage == cRender::e_UsageStatic && p->GetRoom() >= bytes)
        {
            pool = p.get();
            break;
        }
    // A standard pool holds 32768 vertices or 524288 indices; 40000 vertices take 1280000 bytes
    // and get a buffer of exactly that size.
    if (!pool)
    {
        // A request larger than a pool gets a buffer of its own size, full from the start.
        const unsigned capacity = bytes > e_PoolBytes ? bytes : e_PoolBytes;
        std::unique_ptr<cPool> p(new cPool);
        p->nElementSize = static_cast<int>(element);
        p->nCapacity = capacity;
        if (g_pRender)
            p->pBuffer =
                index ? g_pRender->CreateIndexBuffer(capacity) : g_pRender->CreateVertexBuffer(capacity);
        pool = p.get();
        pools.push_back(std::move(p));
    }

    // A pool without a buffer still takes requests; its data is simply not stored.
    if (data && pool->pBuffer) pool->pBuffer->Write(pool->nUsed, data, bytes);
    if (buffer) *buffer = pool->pBuffer;
    // The division is exact because a list holds one element size: after 100 vertices nUsed is
    // 3200, so the next range starts at vertex 100.
    if (first) *first = pool->nUsed / element;
    pool->nUsed += bytes;
    return true;
}

bool cBufferManager::AddVertices(unsigned count, const void* data, cRender::cBuffer** buffer,
                                 unsigned* firstVertex)
{
    return Add(m_VertexPools, false, count, e_MaxVertices, data, buffer, firstVertex);
}

bool cBufferManager::AddIndices(unsigned count, const void* data, cRender::cBuffer** buffer,
                                unsigned* startIndex)
{
    return Add(m_IndexPools, true, count, e_MaxIndices, data, buffer, startIndex);
}

bool cBufferManager::Dump() const
{
    static const char* const frame = "  +-----+-----------+---------+----------+-------+------------+\n";
    const char* const titles[2] = {"Vertex Buffer Objects.\n", "Index Buffer Objects.\n"};
    const std::vector<std::unique_ptr<cPool>>* lists[2] = {&m_VertexPools, &m_IndexPools};
    for (int t = 0; t < 2; ++t)
    {
        LogPrint(titles[t]);
        LogPrint(frame);
        LogPrint("  |  N  |   address |   usage | size(kb) | vf(b) | offset(kb) |\n");
        LogPrint(frame);
        int n = 0, total = 0;
        for (const std::unique_ptr<cPool>& p : *lists[t])
        {
            // The record's address is wider than the formatter's integers: written as text.
            char address[2 * sizeof(void*) + 1];
            std::snprintf(address, sizeof address, "%llX",
                          static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p->pBuffer)));
            const cFormatArg number(++n), addr(address),
                usage(p->nUsage == cRender::e_UsageDynamic ? "dynamic" : "static"),
                size(static_cast<int>(p->nCapacity / 1024)), vf(p->nElementSize),
                offset(static_cast<int>(p->nUsed / 1024));
            LogPrint("  | %3i | 0x%s | %7s | %8i | %5i | %10i |\n", &number, &addr, &usage, &size, &vf,
                     &offset);
            // Sums the rounded-down kilobytes of the rows, so the total agrees with the size
            // column.
            total += static_cast<int>(p->nCapacity / 1024);
        }
        LogPrint(frame);
        const cFormatArg sum(total);
        LogPrint("  Total size: %i kb\n", &sum);
    }
    return true;
}

} // namespace orv
