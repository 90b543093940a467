#pragma once
// The effect quad pool: a fixed number of textured quads kept in memory and drawn with one call as a
// triangle list. A user takes a slot, writes its six vertices, and gives it back when done. The owner
// of a buffer prepares the draw state (sprite vertex format, world, blending, alpha test, culling and
// depth writes off); the buffer binds only its texture.
#include <cstdint>
#include <memory>

#include "core/rect.h"
#include "core/vec.h"
#include "effects/effect_formats.h"

namespace orv
{

class cTexture;

class cSpriteBuffer
{
public:
    static constexpr unsigned e_VerticesPerQuad = 6;
    // Alloc's answer when every slot is taken. Seen as an int it is -2, so callers that keep -1 for
    // "no quad" do not take it for one and ask again; every operation taking a slot ignores it, as it
    // does any slot beyond the capacity.
    static constexpr unsigned e_NoSlot = 0xFFFFFFFEu;

    // Every vertex zeroed, no slot in use, no texture.
    explicit cSpriteBuffer(unsigned capacity);
    cSpriteBuffer(const cSpriteBuffer&) = delete;
    cSpriteBuffer& operator=(const cSpriteBuffer&) = delete;

    // The first free slot, now in use, its vertices as they were; e_NoSlot when full.
    unsigned Alloc();
    // Collapses the slot's positions to the origin (texture coordinates stay) and frees it. The used
    // range becomes slot + 1 unless a slot from there up is still in use.
    void Free(unsigned slot);
    // Binds the texture, when one is set, and draws every slot below the used range.
    void Render() const;

    // A beam in the plane z = beam depth, from the origin's x and y at an angle (radians) over a length,
    // beam half-width to each side. Only positions are written.
    void SetBeam(const vec3& origin, unsigned slot, float angle, float length);
    void SetBeamTo(const vec3& from, const vec3& to, unsigned slot);

    bool IsUsed(unsigned slot) const
    {
        return slot < m_nCapacity && (m_pUsage[slot / 64] >> (slot % 64)) & 1u;
    }
    unsigned GetCapacity() const { return m_nCapacity; }
    unsigned GetUsedRange() const { return m_nUsedRange; }
    // The slot's six vertices; null for a slot beyond the capacity.
    cSpriteVertex* GetQuad(unsigned slot) { return slot < m_nCapacity ? &m_pVertices[slot * 6] : nullptr; }
    const cSpriteVertex* GetQuad(unsigned slot) const
    {
        return slot < m_nCapacity ? &m_pVertices[slot * 6] : nullptr;
    }

    void SetTexture(cTexture* texture) { m_pTexture = texture; }
    cTexture* GetTexture() const { return m_pTexture; }

    float m_fBeamHalfWidth = 0.0f;
    float m_fBeamDepth = 0.0f;

protected:
    // Writes a UV rectangle in the corner order: vertex 0 (u, v), 1 (u + w, v), 2 and 3 (u, v + h),
    // 4 (u + w, v), 5 (u + w, v + h).
    void SetQuadUV(unsigned slot, const rectf& uv);
    // Only for an owner that has freed every slot.
    void ResetUsedRange() { m_nUsedRange = 0; }

private:
    unsigned m_nCapacity;
    std::unique_ptr<std::uint64_t[]> m_pUsage;
    std::unique_ptr<cSpriteVertex[]> m_pVertices;
    cTexture* m_pTexture = nullptr;
    unsigned m_nUsedRange = 0;
};

// The cell of a frame in a texture of rows x columns equal cells, frame 0 at the top left, then left to
// right and row by row downwards; v grows upwards. No rows or columns give the whole texture.
rectf GetAtlasFrame(unsigned rows, unsigned columns, unsigned frame);

} // namespace orv
