// The bat's weapons: the gun with its bullets, the laser and the cannon, switched on by their bonuses
// with a number of shots, fired by the fire button, each shot kicking its part down.
#include <algorithm>

#include "core/random.h"
#include "effects/particle_creators.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/bat.h"
#include "objects/bullets.h"
#include "objects/laser.h"
#include "objects/shells.h"

namespace
{

constexpr float c_fStep = 1.0f / 30.0f;
constexpr float c_fKick = 1.2f;
constexpr int c_nSoundWeapon = 19;

enum eRpgKind
{
    e_rpgAmmo = 1,
    e_rpgPower = 2,
};

// Bonus kinds that end when their shots run out.
enum eBonusEnd
{
    e_bonusGun = 5,
    e_bonusLaser = 7,
    e_bonusCannon = 19,
};

// The weapons' objects are found by their ids and checked by their type ids, which chose the class.
cBullets* BulletsOf(cLevel* level, unsigned id)
{
    if (id == 0 || !level->IsObject(id)) return nullptr;
    cObject* object = level->GetObject(id);
    return object->GetType() == cObject::e_Bullets ? static_cast<cBullets*>(object) : nullptr;
}

cLaser* LaserOf(cLevel* level, unsigned id)
{
    if (id == 0 || !level->IsObject(id)) return nullptr;
    cObject* object = level->GetObject(id);
    return object->GetType() == cObject::e_Laser ? static_cast<cLaser*>(object) : nullptr;
}

} // namespace

void cBat::CreateWeapons()
{
    if (!m_pLevel) return;
    m_BulletsId = (new cBullets(m_pLevel, GetId()))->GetId();
    m_LaserId = (new cLaser(m_pLevel, GetId()))->GetId();
}

void cBat::SetGun(bool on)
{
    if (on)
    {
        m_fGunShots = static_cast<float>(gb().nBulletsGun) * GetRpgFactor(e_rpgAmmo, 3.0f);
        PlayGameSound(c_nSoundWeapon);
    }
    else
    {
        m_fGunShots = 0.0f;
        FireGun(false);
    }
}

void cBat::FireGun(bool on)
{
    const int state = GetState();
    if (state == e_FlyOff || state == e_Destroyed) return;
    if (!on || m_fGunShots <= 0.0f)
    {
        m_fRefireTime = 0.0f;
        return;
    }
    // The two muzzles: the top corners of the gun part, drawn 10 % in from its ends.
    vec3 a, b;
    vec3 min, max;
    if (GetPartBox(e_PartGun + GetRpgLevel(e_rpgAmmo), min, max))
    {
        a = max;
        b = min;
        a.y = b.y = std::max(a.y, b.y);
        a.z = b.z = std::max(a.z, b.z);
        const float inset = 0.1f * (b.x - a.x);
        a.x += inset;
        b.x -= inset;
    }
    const vec3 pos = GetPos();
    if (cBullets* bullets = BulletsOf(m_pLevel, m_BulletsId))
    {
        bullets->Fire(pos + a);
        bullets->Fire(pos + b);
    }
    // A gun delta below one step would make the kick infinitely fast, so that it never comes back,
    // and the refire time 0 (no automatic fire) or negative (a shot every frame).
    const float delta = gb().fTimeGunDelta >= c_fStep ? gb().fTimeGunDelta : c_fStep;
    if (!m_GunKickFader.IsMoving())
    {
        m_GunKickFader.m_fSpeed = GetRpgFactor(e_rpgAmmo, 1.5f) * 3.0f * c_fKick / delta;
        m_GunKickFader.Start(c_fKick);
    }
    cParticleHolder* particles = m_pLevel->GetParticles();
    EmitSmoke(particles, 0.3f, 1.0f, 1.5f, pos + a);
    EmitSmoke(particles, 0.3f, 1.0f, 1.5f, pos + b);
    m_fGunShots -= 1.0f;
    m_fRefireTime = m_fGunShots > 0.0f ? std::max(delta / GetRpgFactor(e_rpgAmmo, 2.0f), c_fStep) : 0.0f;
    if (m_fGunShots <= 0.0f) m_pLevel->OnBonusEnd(e_bonusGun);
}

void cBat::SetCannon(bool on)
{
    m_fCannonShots = on ? static_cast<float>(gb().nCannons) : 0.0f;
    if (on) PlayGameSound(c_nSoundWeapon);
}

void cBat::FireCannon()
{
    const int state = GetState();
    if (state == e_FlyOff || state == e_Destroyed || m_fCannonShots <= 0.0f) return;
    vec3 low, high;
    if (!m_pLevel->GetWallBounds(&low, &high)) return;
    // Somewhere about the middle of the playfield's height.
    const float ty =
        (high.y + low.y) * 0.5f + RandomFloat(-1.0f, 1.0f) * gb().fDeltaCannon * (high.y - low.y);

    cCannonBall* ball = new cCannonBall(m_pLevel);
    // From the top centre of the cannon part.
    vec3 offset;
    vec3 min, max;
    if (GetPartBox(e_PartCannon, min, max))
        offset = vec3((min.x + max.x) * 0.5f, std::max(min.y, max.y), std::max(min.z, max.z));
    const vec3 pos = GetPos();
    ball->SetPos(pos + offset);
    ball->SetTarget(pos.x + offset.x, ty);

    if (!m_CannonKickFader.IsMoving()) m_CannonKickFader.Start(c_fKick);
    m_fCannonShots -= 1.0f;
    if (m_fCannonShots <= 0.0f) m_pLevel->OnBonusEnd(e_bonusCannon);
}

void cBat::SetLaser(bool on)
{
    m_fLaserShots = on ? static_cast<float>(gb().nLaser) : 0.0f;
    if (on) PlayGameSound(c_nSoundWeapon);
}

void cBat::FireLaser()
{
    const int state = GetState();
    if (state == e_FlyOff || state == e_Destroyed || m_fLaserShots <= 0.0f) return;
    cLaser* laser = LaserOf(m_pLevel, m_LaserId);
    if (!laser || laser->IsFiring()) return;
    laser->SetBeam(GetRpgFactor(e_rpgPower, 3.0f), GetRpgFactor(e_rpgPower, 2.5f) * 5.0f);
    // From the top centre of the laser part.
    vec3 muzzle;
    vec3 min, max;
    if (GetPartBox(e_PartLaser + GetRpgLevel(e_rpgPower), min, max))
        muzzle = vec3((min.x + max.x) * 0.5f, std::max(min.y, max.y), (min.z + max.z) * 0.5f);
    laser->Fire(GetPos() + muzzle, vec3(0.0f, 1.0f, 0.0f), 0.0f);
    m_fLaserShots -= 1.0f;
    if (m_fLaserShots <= 0.0f) m_pLevel->OnBonusEnd(e_bonusLaser);
}
