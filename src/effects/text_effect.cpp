/*
 * Spreads a text over sprite slots and animates them by age. Add puts the six vertices of a slot
 * on one point and sets its age to 0; Tick moves the corners apart, later together again, shifts
 * the quad and frees it at age 3. Ages are indexed by slot, so they share the buffer's capacity.
 */
#include "effects/text_effect.h"

#include "graphics/font.h"
#include "graphics/sprite_batch.h"

namespace
{
constexpr float c_Tick = 0.033333335f;
constexpr float c_Grow = 0.05f;
const vec3 c_Drift(0.0f, -0.2f, 0.3f);
// Corner directions of the growth: vertex k moves by c_Grow times these.
constexpr float c_CornerX[6] = {-1, 1, -1, -1, 1, 1};
constexpr float c_CornerY[6] = {-1, -1, 1, 1, -1, 1};
} // namespace

cTextEffect::cTextEffect() : cSpriteBuffer(e_Capacity)
{
    SetTexture(orv::FindEffectTexture("gui_font1"));
    if (orv::cFontManager* fonts = orv::GetFonts()) m_pFont = fonts->GetByName("game32x32a");
}

void cTextEffect::Add(const orv::string& text, float x, float y)
{
    // Half the text's width at 1.5 a byte, less half a step: 4 bytes start at x - 3 + 0.75 = x -
    // 2.25.
    float pen = x - 0.75f * static_cast<float>(text.size()) + 0.75f;
    for (char ch : text)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        const unsigned slot = Alloc();
        if (orv::cSpriteVertex* q = GetQuad(slot))
        {
            m_Ages[slot] = 0.0f;
            for (unsigned k = 0; k < e_VerticesPerQuad; ++k)
            {
                // z is not written: it is 0 from the constructor or from Free.
                q[k].x = pen;
                q[k].y = y;
            }
            const orv::cSpriteBatch::cGlyph& g = orv::cSpriteBatch::GetGlyph(c);
            SetQuadUV(slot, rectf(g.u, g.v, g.w, g.h));
        }
        // Advances for a skipped glyph too, so the later ones keep their places.
        pen += orv::GetCharWidth(m_pFont, c) * 3.0f * 0.6f;
    }
}

void cTextEffect::Tick()
{
    // Downwards, so that frees can shorten the range step by step: with slots 0 to 2 expiring
    // together it ends at 1, going upwards at 3.
    for (unsigned slot = GetUsedRange(); slot-- > 0;)
    {
        if (!IsUsed(slot)) continue;
        float& age = m_Ages[slot];
        age += c_Tick;
        if (age >= 3.0f)
        {
            Free(slot);
            continue;
        }
        orv::cSpriteVertex* q = GetQuad(slot);
        // Grows over the first second, shrinks over the last; the size holds in between.
        const float grow = age < 1.0f ? c_Grow : age > 2.0f ? -c_Grow : 0.0f;
        if (grow != 0.0f)
            for (unsigned k = 0; k < e_VerticesPerQuad; ++k)
            {
                q[k].x += grow * c_CornerX[k];
                q[k].y += grow * c_CornerY[k];
            }
        for (unsigned k = 0; k < e_VerticesPerQuad; ++k)
        {
            q[k].x += c_Drift.x;
            q[k].y += c_Drift.y;
            q[k].z += c_Drift.z;
        }
    }
}

void cTextEffect::Clear()
{
    for (unsigned slot = GetUsedRange(); slot-- > 0;)
        Free(slot);
    // Freeing slot 0 last leaves a range of 1, not 0.
    ResetUsedRange();
}
