// The renderer's buffers, draw calls and device textures.
#include <algorithm>
#include <cstring>

#include "core/log.h"
#include "graphics/render.h"

using namespace d3d8gl;

namespace orv
{

namespace
{

// Creates, fills, binds and deletes vertex and index buffers, issues draw calls and makes device
// textures on Direct3D 8. Buffer records sit in two lists, and one made without a device can hold
// its bytes in memory. Binding remembers the current vertices, indices and base vertex so that
// repeats are not sent, and the first DrawPrimitives draws indexed or plain by what is bound. The
// second form draws straight from the caller's memory and clears those bindings. The vertex format
// must be set before a buffer is bound, as the stride comes from it.
const char* const c_szSender = "cRender";

// Kinds count from 0 and Direct3D's primitive types from 1, so kind 3 becomes 4, the triangle
// list. The value is not range-checked.
D3DPRIMITIVETYPE PrimitiveType(int kind)
{
    return static_cast<D3DPRIMITIVETYPE>(kind + 1);
}

void Unlist(std::vector<cRender::cBuffer*>& list, const cRender::cBuffer* buffer)
{
    list.erase(std::remove(list.begin(), list.end(), buffer), list.end());
}

} // namespace

// --- Buffer records ---

HRESULT cRender::cBuffer::Lock(BYTE** data, DWORD flags)
{
    // Discard hands back fresh memory, so the CPU need not wait for draws still using the old
    // contents. None of those contents survive, so a dynamic buffer must be refilled with all that
    // will be drawn. A read-only lock needs the old bytes and is left alone.
    if (m_nUsage == e_UsageDynamic && !(flags & D3DLOCK_READONLY)) flags |= D3DLOCK_DISCARD;
    if (m_pVertices) return m_pVertices->Lock(0, 0, data, flags);
    if (m_pIndices) return m_pIndices->Lock(0, 0, data, flags);
    return D3DERR_INVALIDCALL;
}

void cRender::cBuffer::Unlock()
{
    if (m_pVertices) m_pVertices->Unlock();
    if (m_pIndices) m_pIndices->Unlock();
}

// Clearing the pointers lets CreateDevice build the buffer again, since it does nothing while one
// exists.
void cRender::cBuffer::ReleaseDevice()
{
    if (m_pVertices) m_pVertices->Release();
    if (m_pIndices) m_pIndices->Release();
    m_pVertices = nullptr;
    m_pIndices = nullptr;
}

bool cRender::cBuffer::CreateDevice(Device8* device)
{
    if (!device || HasDeviceBuffer()) return HasDeviceBuffer();
    const bool dynamic = m_nUsage == e_UsageDynamic;
    const DWORD usage = dynamic ? D3DUSAGE_DYNAMIC : 0;
    // Direct3D does not allow dynamic usage in the managed pool. The runtime restores managed
    // buffers after a device reset, while default-pool ones must be released before it and created
    // anew.
    const D3DPOOL pool = dynamic ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
    HRESULT hr;
    if (m_bIndex)
        hr = device->CreateIndexBuffer(m_nSize, usage, D3DFMT_INDEX16, pool, &m_pIndices);
    else
        hr = device->CreateVertexBuffer(m_nSize, usage, 0, pool, &m_pVertices);
    if (FAILED(hr))
    {
        m_pVertices = nullptr;
        m_pIndices = nullptr;
    }
    return HasDeviceBuffer();
}

bool cRender::cBuffer::Write(unsigned offset, const void* data, unsigned size)
{
    // Subtracting avoids the wrap that offset + size could have. In a 100-byte buffer, offset 60
    // with size 50 fails because 50 exceeds the 40 bytes left.
    if (offset > m_nSize || size > m_nSize - offset) return false;
    if (!size) return true;
    if (HasDeviceBuffer())
    {
        BYTE* bytes = nullptr;
        if (FAILED(Lock(&bytes, 0)) || !bytes) return false;
        std::memcpy(bytes + offset, data, size);
        Unlock();
        return true;
    }
    if (!m_pCopy) return false;
    std::memcpy(m_pCopy.get() + offset, data, size);
    return true;
}

// The record is listed and returned even if the device buffer could not be made; writing bytes to
// it then returns false. The same holds for a dynamic buffer made without a device, which gets no
// memory copy. Any usage other than dynamic is taken as static. The record is freed through
// DeleteBuffer.
cRender::cBuffer* cRender::NewBuffer(bool index, unsigned size, int usage)
{
    cBuffer* b = new cBuffer;
    b->m_bIndex = index;
    b->m_nUsage = usage == e_UsageDynamic ? e_UsageDynamic : e_UsageStatic;
    b->m_nSize = size;
    // Without a device the bytes wait in memory for the next Init.
    if (!b->CreateDevice(m_pDevice) && !m_pDevice && size && b->m_nUsage == e_UsageStatic)
        b->m_pCopy.reset(new uint8_t[size]());
    (index ? m_IndexBuffers : m_VertexBuffers).push_back(b);
    return b;
}

cRender::cBuffer* cRender::CreateVertexBuffer(unsigned size, int usage)
{
    return NewBuffer(false, size, usage);
}

cRender::cBuffer* cRender::CreateIndexBuffer(unsigned size, int usage)
{
    return NewBuffer(true, size, usage);
}

// Unbinds before releasing, so the cache keeps no pointer to a deleted buffer. A later allocation
// could get the same address, and binding it would then be skipped as a repeat.
void cRender::DeleteBuffer(cBuffer* buffer)
{
    if (!buffer) return;
    if (m_pBoundVertices == buffer)
    {
        if (m_pDevice) m_pDevice->SetStreamSource(0, nullptr, 0);
        m_pBoundVertices = nullptr;
    }
    if (m_pBoundIndices == buffer)
    {
        if (m_pDevice) m_pDevice->SetIndices(nullptr, 0);
        m_pBoundIndices = nullptr;
        m_nBaseVertex = 0;
    }
    Unlist(buffer->m_bIndex ? m_IndexBuffers : m_VertexBuffers, buffer);
    buffer->ReleaseDevice();
    delete buffer;
}

void cRender::SetVertexBuffer(cBuffer* buffer)
{
    if (!m_pDevice || buffer == m_pBoundVertices) return;
    m_pBoundVertices = buffer;
    if (buffer)
        m_pDevice->SetStreamSource(0, buffer->m_pVertices, static_cast<UINT>(m_VertexFormat.GetSize()));
    else
        m_pDevice->SetStreamSource(0, nullptr, 0);
}

void cRender::SetIndexBuffer(cBuffer* buffer, unsigned baseVertex)
{
    const uint16_t base = static_cast<uint16_t>(baseVertex);
    if (!m_pDevice || (buffer == m_pBoundIndices && base == m_nBaseVertex)) return;
    m_pBoundIndices = buffer;
    m_nBaseVertex = base;
    if (buffer)
        m_pDevice->SetIndices(buffer->m_pIndices, base);
    else
        m_pDevice->SetIndices(nullptr, 0);
}

void cRender::CountDraw(unsigned primitives, unsigned vertices)
{
    m_Frame.nVertices += static_cast<int>(vertices);
    m_Frame.nPrimitives += static_cast<int>(primitives);
    ++m_Frame.nCalls;
}

void cRender::DrawPrimitives(int kind, unsigned start, unsigned primitives, unsigned vertices)
{
    if (!m_pDevice) return;
    if (!primitives || !vertices)
    {
        LogWarn(c_szSender, "Trying to draw empty primitive.\n");
        return;
    }
    HRESULT hr;
    // With indices bound, start counts indices, and vertices is the size of the range they may
    // refer to, from the base vertex on. Without them, start is the first vertex and vertices
    // serves only the statistics.
    if (m_pBoundIndices)
        hr = m_pDevice->DrawIndexedPrimitive(PrimitiveType(kind), 0, vertices, start, primitives);
    else
        hr = m_pDevice->DrawPrimitive(PrimitiveType(kind), start, primitives);
    if (FAILED(hr)) LogWarn(c_szSender, "DrawPrimitives. DIP return code: 0x%08X\n", static_cast<int>(hr));
    // Failed draws are counted too, so the counters show what was submitted.
    CountDraw(primitives, vertices);
}

void cRender::DrawPrimitives(int kind, unsigned primitives, unsigned vertices, const void* vertexData,
                             const uint16_t* indexData)
{
    if (!m_pDevice) return;
    if (!primitives || !vertices || !vertexData)
    {
        LogWarn(c_szSender, "Trying to draw empty primitive.\n");
        return;
    }
    const UINT stride = static_cast<UINT>(m_VertexFormat.GetSize());
    HRESULT hr;
    if (indexData)
        hr = m_pDevice->DrawIndexedPrimitiveUP(PrimitiveType(kind), 0, vertices, primitives, indexData,
                                               D3DFMT_INDEX16, vertexData, stride);
    else
        hr = m_pDevice->DrawPrimitiveUP(PrimitiveType(kind), primitives, vertexData, stride);
    if (FAILED(hr)) LogWarn(c_szSender, "DrawPrimitives. DIP return code: 0x%08X\n", static_cast<int>(hr));
    CountDraw(primitives, vertices);
    // The device has let go of stream 0 and the indices.
    m_pBoundVertices = m_pBoundIndices = nullptr;
    m_nBaseVertex = 0;
}

// --- Device textures ---

std::unique_ptr<cDeviceTexture> cRender::CreateTexture(const cDeviceTexture& desc)
{
    if (!m_pDevice) return nullptr;
    D3DFORMAT format;
    switch (desc.m_Format.code)
    {
    case cImage::e_L8:
        format = D3DFMT_L8;
        break;
    case cImage::e_L8A8:
        format = D3DFMT_A8L8;
        break;
    case cImage::e_R5G6B5:
        format = D3DFMT_R5G6B5;
        break;
    case cImage::e_RGB:
    case cImage::e_RGBX:
        format = D3DFMT_X8R8G8B8;
        break;
    case cImage::e_RGBA:
        format = D3DFMT_A8R8G8B8;
        break;
    case cImage::e_DXT1:
        format = D3DFMT_DXT1;
        break;
    case cImage::e_DXT3:
        format = D3DFMT_DXT3;
        break;
    case cImage::e_DXT5:
        format = D3DFMT_DXT5;
        break;
    default:
        return nullptr;
    }
    // Mip kinds get the levels asked for, or the full chain (0).
    const UINT levels = desc.m_nFilter < e_FilterBilinear ? 1 : desc.m_nLevels;
    Texture8* texture = nullptr;
    if (FAILED(m_pDevice->CreateTexture(desc.m_nWidth, desc.m_nHeight, levels, 0, format, D3DPOOL_MANAGED,
                                        &texture)) ||
        !texture)
        return nullptr;
    std::unique_ptr<cDeviceTexture> t(new cDeviceTexture);
    t->m_nWidth = desc.m_nWidth;
    t->m_nHeight = desc.m_nHeight;
    t->m_nDepth = desc.m_nDepth;
    t->m_Format = desc.m_Format;
    t->m_nFilter = desc.m_nFilter;
    t->m_nAddress = desc.m_nAddress;
    // The real count is read back because asking for 0 levels gives the whole chain: a 256 x 256
    // texture then reports 9.
    t->m_nLevels = texture->GetLevelCount();
    t->m_pTexture = texture;
    return t;
}

// The texture takes the back buffer's format and lies in the default pool, as Direct3D requires of
// render targets, so it must be destroyed before a device reset.
std::unique_ptr<cDeviceTexture> cRender::CreateRenderTarget(unsigned width, unsigned height)
{
    if (!m_pDevice) return nullptr;
    Texture8* texture = nullptr;
    if (FAILED(m_pDevice->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, m_Present.BackBufferFormat,
                                        D3DPOOL_DEFAULT, &texture)) ||
        !texture)
        return nullptr;
    std::unique_ptr<cDeviceTexture> t(new cDeviceTexture);
    t->m_nWidth = width;
    t->m_nHeight = height;
    t->m_nDepth = 1;
    t->m_nFilter = e_FilterLinear;
    t->m_nAddress = 1;
    t->m_nLevels = 1;
    switch (m_Present.BackBufferFormat)
    {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        t->m_Format = cImage::GetFormatInfo(cImage::e_RGBA);
        break;
    case D3DFMT_R5G6B5:
        t->m_Format = cImage::GetFormatInfo(cImage::e_R5G6B5);
        break;
    default:
        t->m_Format = cImage::GetFormatInfo(cImage::e_None);
        break;
    }
    t->m_pTexture = texture;
    return t;
}

} // namespace orv
