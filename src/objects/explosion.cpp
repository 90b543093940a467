/*
 * Takes an explosion through one state per tick, with the blast in the middle one and the sound
 * and removal in the last. Blast looks through the level itself and leaves the effect of a hit to
 * the Collide of the object hit. The choice of sound is static and so carries over from one
 * explosion to the next.
 */
#include "objects/explosion.h"

#include "effects/particle_creators.h"
#include "level/game_services.h"
#include "level/level.h"

namespace
{
constexpr int c_nFirstSound = 34; // "explosion0"
constexpr int c_nLastSound = 36;  // "explosion2"
// One value for the whole run: successive explosions play the sounds in turn.
int s_nSound = c_nFirstSound;
} // namespace

cExplosion::cExplosion(cLevel* level, float radius) : cObject(level), m_Sphere(nullptr, orv::string(), radius)
{
}

cBound* cExplosion::GetBound(int)
{
    return &m_Sphere;
}

int cExplosion::GetNextSound()
{
    return s_nSound;
}

void cExplosion::ResetSoundForTests()
{
    s_nSound = c_nFirstSound;
}

void cExplosion::Tick()
{
    cObject::Tick();
    switch (GetState())
    {
    case e_Birth:
        SetState(e_Life);
        break;
    case e_Life:
    {
        const float size = m_Sphere.GetSize().x;
        EmitExplosion(m_pLevel->GetParticles(), 1, 0.0f, size * 0.5f, size, GetPos());
        // Done before the change of state, so objects hit still see a living explosion in their
        // Collide.
        Blast();
        SetState(e_Death);
        break;
    }
    case e_Death:
        PlayGameSound(s_nSound);
        if (++s_nSound > c_nLastSound) s_nSound = c_nFirstSound;
        m_pLevel->OnObjectDeath(this);
        // Comes after the death report, and nothing of the object is used afterwards.
        Remove();
        break;
    default:
        break;
    }
}

void cExplosion::Blast()
{
    // End is asked anew at every step: objects the hits create are visited too.
    for (cLevel::iterator it = m_pLevel->Begin(); it != m_pLevel->End(); ++it)
    {
        cObject* other = *it;
        // What is dying already is not hit again.
        if (other == this || other->GetState() == e_Death) continue;
        if (!other->IsKindOf(e_Brick) && !other->IsKindOf(e_Robot) && other->GetType() != e_Bat) continue;
        // Only yes or no matters here, so no distance or bound is asked for.
        if (Intersect(nullptr, nullptr, nullptr, other)) other->Collide(this);
    }
}
