/*
 * Flies textured quads from a start to an end point. Per-slot arrays, indexed like the quads of
 * the sprite buffer, hold each flight; a tick advances the progress, interpolates the position and
 * rewrites the corners, or removes the sprite on arrival. The derived effects choose the atlas
 * layout and the orientation, and the bosses also drag a smoke emitter along, which has to be
 * ended together with its quad.
 */
#include "effects/flying_sprites.h"

namespace
{
constexpr float c_Tick = 0.033333335f;
} // namespace

cFlyingSpriteEffect::cFlyingSpriteEffect(const char* texture) : cSpriteBuffer(e_Capacity)
{
    SetTexture(orv::FindEffectTexture(texture));
}

unsigned cFlyingSpriteEffect::Add(unsigned frame, float size, const vec3& start, const vec3& end, float speed)
{
    const unsigned slot = Alloc();
    // A full buffer returns a slot beyond the arrays, so this test must come before the writes
    // below.
    if (slot >= e_Capacity) return slot;
    m_Progress[slot] = 0.0f;
    m_Size[slot] = size;
    m_Speed[slot] = speed;
    m_Start[slot] = start;
    m_End[slot] = end;
    // The atlas layout has to be set by now, which the derived constructors do. The frame is fixed
    // for the whole flight.
    SetQuadUV(slot,
              orv::GetAtlasFrame(static_cast<unsigned>(m_nRows), static_cast<unsigned>(m_nColumns), frame));
    return slot;
}

bool cFlyingSpriteEffect::Advance(unsigned slot)
{
    // Progress is a fraction of the path, so speed 0.5 takes about two seconds whatever the
    // distance.
    m_Progress[slot] += m_Speed[slot] * c_Tick;
    return m_Progress[slot] >= 1.0f;
}

vec3 cFlyingSpriteEffect::PositionOf(unsigned slot) const
{
    const float t = m_Progress[slot];
    return m_Start[slot] * (1.0f - t) + m_End[slot] * t;
}

void cFlyingSpriteEffect::Place(unsigned slot, const vec3& p, const vec3& d, const vec3& s)
{
    orv::cSpriteVertex* q = GetQuad(slot);
    const float size = m_Size[slot];
    // Two triangles sharing the diagonal from p + d - s to p - d + s. With unit d and s, size 2
    // gives a quad 4 units wide and high. Reversing d swaps the ends and so mirrors the picture.
    const vec3 corners[6] = {p + (-d - s) * size, p + (d - s) * size, p + (-d + s) * size,
                             p + (-d + s) * size, p + (d - s) * size, p + (d + s) * size};
    for (int k = 0; k < 6; ++k)
    {
        q[k].x = corners[k].x;
        q[k].y = corners[k].y;
        q[k].z = corners[k].z;
    }
}

// --- Bosses ---

cBossesEffect::cBossesEffect(cMenuParticleHolder* particles)
    : cFlyingSpriteEffect("effect_bosses"), m_pParticles(particles)
{
    m_nColumns = 2;
    m_nRows = 2;
    m_vSide = vec3(0.0f, 0.0f, 1.0f);
}

cBossesEffect::~cBossesEffect() = default;

unsigned cBossesEffect::AddBoss(unsigned frame, float size, const vec3& start, const vec3& end, float speed)
{
    const unsigned slot = Add(frame, size, start, end, speed);
    if (slot >= e_Capacity) return slot;
    // No null check is needed: the creator returns a handle even without a particle system, and a
    // detached one ignores the settings.
    std::unique_ptr<cEmitterHandle> smoke = CreateMenuSmokeEmitter(m_pParticles, 20.0f);
    smoke->SetLife(6.0f, 6.5f);
    smoke->SetSize(0.2f, 0.3f);
    smoke->SetSizeSpeed(0.15f);
    smoke->SetVelocity(vec3(-1.0f / 6.0f, -1.0f / 6.0f, -1.0f / 6.0f),
                       vec3(1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f));
    smoke->SetPos(start);
    smoke->UseColors();
    smoke->SetColors(0xC0FFFFFFu, 0x80FFFFFFu, 0x00FFFFFFu);
    m_Smoke[slot] = std::move(smoke);
    return slot;
}

void cBossesEffect::Tick()
{
    // The range is read once and walked downwards, so removing a sprite inside the loop cannot
    // skip another.
    for (unsigned slot = GetUsedRange(); slot-- > 0;)
    {
        if (!IsUsed(slot)) continue;
        if (Advance(slot))
        {
            RemoveBoss(slot);
            continue;
        }
        // Only the sign of the x distance counts, so the boss stays upright on a slanted path;
        // equal x values give -1.
        const vec3 d(m_End[slot].x > m_Start[slot].x ? 1.0f : -1.0f, 0.0f, 0.0f);
        const vec3 p = PositionOf(slot);
        Place(slot, p, d, m_vSide);
        if (m_Smoke[slot]) m_Smoke[slot]->SetPos(p);
    }
}

void cBossesEffect::RemoveBoss(unsigned slot)
{
    if (slot >= e_Capacity) return;
    // The emitter is released while its handle still exists. The test also covers slots without
    // smoke, which RemoveAll passes in.
    if (m_Smoke[slot]) m_Smoke[slot]->Release();
    m_Smoke[slot].reset();
    Free(slot);
}

void cBossesEffect::RemoveAll()
{
    for (unsigned slot = GetUsedRange(); slot-- > 0;)
        RemoveBoss(slot);
}

// --- Robots ---

cRobotsEffect::cRobotsEffect() : cFlyingSpriteEffect("effect_robots")
{
    m_nColumns = 4;
    m_nRows = 2;
    m_vSide = vec3(0.0f, 1.0f, 0.0f);
}

void cRobotsEffect::Tick()
{
    for (unsigned slot = GetUsedRange(); slot-- > 0;)
    {
        if (!IsUsed(slot)) continue;
        if (Advance(slot))
        {
            Free(slot);
            continue;
        }
        const vec3 p = PositionOf(slot);
        vec3 d = m_End[slot] - m_Start[slot];
        d.Normalize();
        // The side is d turned a quarter clockwise in the x-y plane: d = (0, 1, 0) gives (1, 0,
        // 0).
        Place(slot, p, d, vec3(d.y, -d.x, 0.0f));
    }
}
