#pragma once
// The effects whose quads their users place as beams: the bat's scrolling aiming lines, the animated
// lightning bolts and the tethers of attracted balls. Users take a quad, place it with SetBeam or
// SetBeamTo and give it back with Free; a full effect hands out cSpriteBuffer::e_NoSlot, which those
// calls ignore.
#include "core/frame_counter.h"
#include "effects/sprite_buffer.h"

// Texture "effect_lpointer", half-width 1, repeated twice along the beam and scrolling backwards.
class cPointerEffect : public orv::cSpriteBuffer
{
public:
    static constexpr unsigned e_Capacity = 90;

    cPointerEffect();
    // A quad with the pointer's texture coordinates; positions are the caller's.
    unsigned Alloc();
    void Tick();
};

// Texture "effect_lighting", half-width 3: 16 frames side by side, one further each tick, the
// frame's width across the bolt.
class cLightningEffect : public orv::cSpriteBuffer
{
public:
    static constexpr unsigned e_Capacity = 90;
    static constexpr int e_Rows = 1, e_Columns = 16;

    cLightningEffect();
    // Quads come from the plain Alloc; their texture coordinates are written here.
    void Tick();
    int GetFrame() const { return m_Frames.m_nFrame; }

private:
    cFrameCounter m_Frames;
};

// Texture "effect_yoyo", half-width 1, once along the beam, scrolling forwards.
class cYoyoEffect : public orv::cSpriteBuffer
{
public:
    static constexpr unsigned e_Capacity = 90;

    cYoyoEffect();
    unsigned Alloc();
    void Tick();
};
