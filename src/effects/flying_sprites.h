#pragma once
// Pictures that fly in a straight line across a background: bosses over the menu, each trailing menu
// smoke, and robots over the scrolling level. A sprite is placed by each tick from its progress
// (0 at the start point, 1 at the end, where it is removed).
#include <memory>

#include "effects/particle_creators.h"
#include "effects/sprite_buffer.h"

class cFlyingSpriteEffect : public orv::cSpriteBuffer
{
public:
    static constexpr unsigned e_Capacity = 30;

    // A sprite with the atlas frame, half-extent `size`, flying at `speed` progress per second.
    // Positions come with the next tick. cSpriteBuffer::e_NoSlot when every quad is taken.
    unsigned Add(unsigned frame, float size, const vec3& start, const vec3& end, float speed);

    float GetProgress(unsigned slot) const { return slot < e_Capacity ? m_Progress[slot] : 0.0f; }

protected:
    explicit cFlyingSpriteEffect(const char* texture);

    // Advances one fixed step; true when the sprite has arrived (it is not placed then).
    bool Advance(unsigned slot);
    vec3 PositionOf(unsigned slot) const;
    // Corners at p +- size along the flight axis d and the side axis s.
    void Place(unsigned slot, const vec3& p, const vec3& d, const vec3& s);

    int m_nColumns = 1, m_nRows = 1;
    vec3 m_vSide{0.0f, 1.0f, 0.0f};
    float m_Progress[e_Capacity] = {};
    float m_Size[e_Capacity] = {};
    float m_Speed[e_Capacity] = {};
    vec3 m_Start[e_Capacity];
    vec3 m_End[e_Capacity];
};

// Texture "effect_bosses", 2 x 2 frames, mirrored when flying towards -x, upright along z.
class cBossesEffect : public cFlyingSpriteEffect
{
public:
    // Smoke goes into the menu particles of the holder, which must outlive the effect (its system may
    // come and go: handles are detached when it goes).
    explicit cBossesEffect(cMenuParticleHolder* particles);
    ~cBossesEffect();

    // A flying boss with a smoke emitter of 20 particles a second at its start; e_NoSlot when full.
    unsigned AddBoss(unsigned frame, float size, const vec3& start, const vec3& end, float speed);
    void Tick();
    // Ends the boss and its smoke emitter; smoke already out lives on.
    void RemoveBoss(unsigned slot);
    // Every slot below the used range, in use or not.
    void RemoveAll();
    const cEmitterHandle* GetSmoke(unsigned slot) const
    {
        return slot < e_Capacity ? m_Smoke[slot].get() : nullptr;
    }

private:
    cMenuParticleHolder* m_pParticles;
    std::unique_ptr<cEmitterHandle> m_Smoke[e_Capacity];
};

// Texture "effect_robots", 4 x 2 frames, the picture's u axis along the flight in the x-y plane.
class cRobotsEffect : public cFlyingSpriteEffect
{
public:
    cRobotsEffect();
    void Tick();
};
