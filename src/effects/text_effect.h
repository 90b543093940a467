#pragma once
// Floating captions: one glyph quad per byte of a text, each growing from a point, holding its size,
// shrinking, and drifting down and towards the camera over three seconds of ticks.
#include "core/string.h"
#include "effects/sprite_buffer.h"

namespace orv
{
class cFont;
}

class cTextEffect : public orv::cSpriteBuffer
{
public:
    static constexpr unsigned e_Capacity = 512;

    // Texture "gui_font1", the widths of the font "game32x32a" (all 1 without a font manager).
    cTextEffect();

    // Glyphs centred about x, starting as points at (x, y); a glyph that finds no free quad is skipped.
    void Add(const orv::string& text, float x, float y);
    // One fixed step of 1/30 s for every glyph.
    void Tick();
    // Every glyph gone, used range 0.
    void Clear();

    float GetAge(unsigned slot) const { return slot < e_Capacity ? m_Ages[slot] : 0.0f; }

private:
    float m_Ages[e_Capacity] = {};
    const orv::cFont* m_pFont = nullptr;
};
