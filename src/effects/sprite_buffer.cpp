/*
 * Keeps a bitmap of taken slots beside one vertex array and draws that array from its start up to
 * the used range. Alloc hands out the lowest free slot and stretches the range; the user then
 * writes positions and texture coordinates; Free collapses the quad and may shorten the range.
 * Free slots below the range are still submitted, so their quads must have no area.
 */
#include "effects/sprite_buffer.h"

#include <cmath>

#include "graphics/render.h"
#include "graphics/texture.h"

namespace orv
{

namespace
{
constexpr unsigned c_WordBits = 64;

unsigned Words(unsigned capacity)
{
    // Rounds up: 100 slots give (100 + 63) / 64 = 2 words, whose last 28 bits stand for no slot.
    return (capacity + c_WordBits - 1) / c_WordBits;
}
} // namespace

cSpriteBuffer::cSpriteBuffer(unsigned capacity)
    : m_nCapacity(capacity), m_pUsage(new std::uint64_t[Words(capacity)]()),
      m_pVertices(new cSpriteVertex[static_cast<size_t>(capacity) * e_VerticesPerQuad]())
{
}

unsigned cSpriteBuffer::Alloc()
{
    for (unsigned w = 0, words = Words(m_nCapacity); w < words; ++w)
    {
        const std::uint64_t freeBits = ~m_pUsage[w];
        // Must come before __builtin_ctzll, whose result is undefined for 0.
        if (!freeBits) continue;
        // Lowest set bit of the inverted word: with slots 0 to 2 taken the count is 3, so slot 3
        // is next.
        const unsigned slot = w * c_WordBits + static_cast<unsigned>(__builtin_ctzll(freeBits));
        if (slot >= m_nCapacity) break; // the unused tail bits of the last word
        m_pUsage[w] |= std::uint64_t(1) << (slot % c_WordBits);
        if (m_nUsedRange < slot + 1) m_nUsedRange = slot + 1;
        return slot;
    }
    return e_NoSlot;
}

void cSpriteBuffer::Free(unsigned slot)
{
    if (slot >= m_nCapacity) return;
    m_pUsage[slot / c_WordBits] &= ~(std::uint64_t(1) << (slot % c_WordBits));
    cSpriteVertex* q = &m_pVertices[static_cast<size_t>(slot) * e_VerticesPerQuad];
    for (unsigned i = 0; i < e_VerticesPerQuad; ++i)
        q[i].x = q[i].y = q[i].z = 0.0f;
    for (unsigned s = slot + 1; s < m_nUsedRange; ++s)
        if (IsUsed(s)) return;
    // Also raises a range that was below the slot: drawing a collapsed quad costs nothing visible.
    m_nUsedRange = slot + 1;
}

void cSpriteBuffer::Render() const
{
    if (!m_nUsedRange || !g_pRender) return;
    if (m_pTexture) g_pRender->SetTexture(m_pTexture->GetDeviceTexture());
    g_pRender->DrawPrimitives(cRender::e_TriangleList, m_nUsedRange * 2, m_nUsedRange * e_VerticesPerQuad,
                              m_pVertices.get());
}

void cSpriteBuffer::SetBeam(const vec3& origin, unsigned slot, float angle, float length)
{
    cSpriteVertex* q = GetQuad(slot);
    if (!q) return;
    // (-s, c) points across the beam. At angle 0, length 10 and half-width 1 from (0, 0), the
    // corners are (0, 1), (0, -1), (10, 1) and (10, -1); vertices 3 and 4 repeat 2 and 1, the
    // shared diagonal.
    const float s = std::sin(angle), c = std::cos(angle);
    const float w = m_fBeamHalfWidth, z = m_fBeamDepth;
    const float ex = origin.x + length * c, ey = origin.y + length * s;
    auto put = [&](cSpriteVertex& v, float x, float y)
    {
        v.x = x;
        v.y = y;
        v.z = z;
    };
    put(q[0], origin.x - w * s, origin.y + w * c);
    put(q[1], origin.x + w * s, origin.y - w * c);
    put(q[2], ex - w * s, ey + w * c);
    put(q[3], ex - w * s, ey + w * c);
    put(q[4], origin.x + w * s, origin.y - w * c);
    put(q[5], ex + w * s, ey - w * c);
}

void cSpriteBuffer::SetBeamTo(const vec3& from, const vec3& to, unsigned slot)
{
    const float dx = to.x - from.x, dy = to.y - from.y;
    // Equal points give length 0, hence a beam without area; the z of both is ignored.
    SetBeam(from, slot, std::atan2(dy, dx), std::sqrt(dx * dx + dy * dy));
}

void cSpriteBuffer::SetQuadUV(unsigned slot, const rectf& uv)
{
    cSpriteVertex* q = GetQuad(slot);
    if (!q) return;
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.w, v1 = uv.y + uv.h;
    q[0].u = u0, q[0].v = v0;
    q[1].u = u1, q[1].v = v0;
    q[2].u = u0, q[2].v = v1;
    q[3].u = u0, q[3].v = v1;
    q[4].u = u1, q[4].v = v0;
    q[5].u = u1, q[5].v = v1;
}

rectf GetAtlasFrame(unsigned rows, unsigned columns, unsigned frame)
{
    if (!rows || !columns) return rectf(0.0f, 0.0f, 1.0f, 1.0f);
    const float r = static_cast<float>(rows), k = static_cast<float>(columns);
    const float u = static_cast<float>(frame % columns) / k;
    // The cell's lower edge: with 4 rows and 8 columns, frame 10 is in row 1, column 2, so u =
    // 0.25 and v = 1 - (0.25 + 0.25) = 0.5.
    const float v = 1.0f - (1.0f / r + static_cast<float>(frame / columns) / r);
    return rectf(u, v, 1.0f / k, 1.0f / r);
}

} // namespace orv
