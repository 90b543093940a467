/*
 * Supplies the texture side of beam quads: coordinates are written or shifted here on the fixed
 * step, while corner positions come from whoever took the quad. Two of the effects lay the texture
 * along the beam when a quad is taken and then slide it; the lightning steps all its quads through
 * one atlas animation instead.
 */
#include "effects/beam_effects.h"

namespace
{

constexpr float c_Tick = 0.033333335f;

// Texture coordinates of a beam quad whose texture runs `repeat` times along it.
void SetBeamUV(orv::cSpriteVertex* q, float repeat)
{
    // Two triangles: u is 0 at one end of the beam and `repeat` at the other, v runs across it.
    const float uv[6][2] = {{0, 1}, {0, 0}, {repeat, 1}, {repeat, 1}, {0, 0}, {repeat, 0}};
    for (int k = 0; k < 6; ++k)
    {
        q[k].u = uv[k][0];
        q[k].v = uv[k][1];
    }
}

// Adds du to u on every vertex of every quad in use.
void Scroll(orv::cSpriteBuffer& buffer, float du)
{
    for (unsigned slot = 0; slot < buffer.GetUsedRange(); ++slot)
    {
        if (!buffer.IsUsed(slot)) continue;
        orv::cSpriteVertex* q = buffer.GetQuad(slot);
        for (unsigned k = 0; k < orv::cSpriteBuffer::e_VerticesPerQuad; ++k)
            q[k].u += du;
    }
}

} // namespace

cPointerEffect::cPointerEffect() : cSpriteBuffer(e_Capacity)
{
    SetTexture(orv::FindEffectTexture("effect_lpointer"));
    m_fBeamHalfWidth = 1.0f;
    m_fBeamDepth = 0.0f;
}

unsigned cPointerEffect::Alloc()
{
    const unsigned slot = cSpriteBuffer::Alloc();
    // Writing the coordinates on every take frees a reused slot from the scroll offset of its last
    // user.
    if (orv::cSpriteVertex* q = GetQuad(slot)) SetBeamUV(q, 2.0f);
    return slot;
}

void cPointerEffect::Tick()
{
    Scroll(*this, -0.03f);
}

cLightningEffect::cLightningEffect() : cSpriteBuffer(e_Capacity)
{
    SetTexture(orv::FindEffectTexture("effect_lighting"));
    m_fBeamHalfWidth = 3.0f;
    m_fBeamDepth = 0.0f;
    m_Frames.m_nMode = cFrameCounter::e_fcLoop;
    m_Frames.m_nFrameCount = e_Rows * e_Columns;
    m_Frames.m_fFramePeriod = c_Tick;
    m_Frames.Reset(cFrameCounter::e_fcLoop, true);
}

void cLightningEffect::Tick()
{
    // One counter serves every bolt, so all show the same frame. Its period equals the step, so
    // the 16 frames loop in about 0.53 s.
    m_Frames.Update(c_Tick);
    const rectf uv = orv::GetAtlasFrame(e_Rows, e_Columns, static_cast<unsigned>(m_Frames.m_nFrame));
    for (unsigned slot = 0; slot < GetUsedRange(); ++slot)
        if (IsUsed(slot)) SetQuadUV(slot, uv);
}

cYoyoEffect::cYoyoEffect() : cSpriteBuffer(e_Capacity)
{
    SetTexture(orv::FindEffectTexture("effect_yoyo"));
    m_fBeamHalfWidth = 1.0f;
    m_fBeamDepth = 0.0f;
}

unsigned cYoyoEffect::Alloc()
{
    const unsigned slot = cSpriteBuffer::Alloc();
    if (orv::cSpriteVertex* q = GetQuad(slot)) SetBeamUV(q, 1.0f);
    return slot;
}

void cYoyoEffect::Tick()
{
    Scroll(*this, 0.1f);
}
