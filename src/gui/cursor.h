#pragma once
// The GUI's own mouse pointer: a textured sprite at the mouse's virtual position, placed around its
// hot spot by cAlign flags and optionally animated in a loop from a grid of frames at 30 per second.
#include "core/frame_counter.h"
#include "core/rect.h"
#include "core/string.h"
#include "core/vec.h"

namespace orv
{

class cGUI;

class cCursor
{
public:
    explicit cCursor(cGUI* gui);

    // Texture by name (the default texture when unknown), size, alignment and the frame grid; the
    // animation starts again from frame 0. Rows and columns are at least 1.
    void Set(const string& texture, const vec2& size, int align, int rows, int columns);
    // Advances the animation.
    void Update(float dt);
    // One quad through the GUI's batch.
    void Draw();

    // Where the sprite goes for the hot spot, and the current frame's cell of the texture.
    rectf GetRect() const;
    rectf GetUVRect() const;

    cGUI* m_pGUI;
    float m_fX = 0.0f; // the hot spot, virtual coordinates
    float m_fY = 0.0f;
    float m_fWidth = 64.0f;
    float m_fHeight = 64.0f;
    unsigned m_nTexture = 0;
    int m_nAlign = 9; // Left | Top: the sprite hangs below and right of the hot spot
    cFrameCounter m_Frames;
    int m_nRows = 1;
    int m_nColumns = 1;
};

} // namespace orv
