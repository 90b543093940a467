// The bricks whose death sets off something: the explosive brick's explosion and the bomb brick's bomb.
#include <algorithm>

#include "effects/particle_creators.h"
#include "level/level.h"
#include "objects/brick_kinds.h"
#include "objects/explosion.h"
#include "objects/mesh_break.h"
#include "objects/object_support.h"
#include "objects/shells.h"

namespace
{
constexpr float c_fTick = 1.0f / 30.0f;
// Compared in float: six ticks make exactly 0.2f, so the explosion comes on the seventh.
constexpr float c_fExplosionDelay = 0.2f;
} // namespace

cExplBrick::cExplBrick(cLevel* level) : cBrick(level) {}

float cExplBrick::GetBlastRadius() const
{
    float half = 0.0f;
    for (unsigned i = 0; i < m_Body.GetBoundCount(); ++i)
    {
        const vec3 size = m_Body.GetBound(i)->GetSize();
        half = std::max(half, std::max(size.x, size.y) * 0.5f);
    }
    return 2.0f + half;
}

void cExplBrick::Tick()
{
    if (GetState() != e_Death)
    {
        cBrick::Tick();
        return;
    }
    m_fDeathTimer += c_fTick;
    if (!(m_fDeathTimer > c_fExplosionDelay)) return;
    cExplosion* explosion = new cExplosion(m_pLevel, GetBlastRadius());
    explosion->SetPos(GetPos());
    m_pLevel->OnObjectDeath(this);
    Remove();
}

void cExplBrick::Render()
{
    if (GetState() != e_Death) cBrick::Render();
}

void cExplBrick::RenderEffects()
{
    if (GetState() != e_Death) cBrick::RenderEffects();
}

bool cExplBrick::OnStateChange(int oldState, int newState)
{
    if (newState != e_Death || GetListKind() == e_ListNone) return cBrick::OnStateChange(oldState, newState);
    const vec3 pos = GetPos();
    const float radius = GetBlastRadius();
    EmitExplosion(m_pLevel->GetParticles(), 1, 0.0f, radius, radius, pos);
    cMeshBreak* fire = new cMeshBreak(m_pLevel, FindMesh("break00"), GetMaterial(), GetColour());
    fire->Start();
    fire->SetPos(pos - vec3(0.0f, 0.0f, 0.5f));
    return cBrick::OnStateChange(oldState, newState);
}

cBombBrick::cBombBrick(cLevel* level) : cBrick(level) {}

void cBombBrick::Tick()
{
    if (GetState() != e_Death)
    {
        cBrick::Tick();
        return;
    }
    // The brick's own death effects came with the change to e_Death; what is left is the bomb.
    cBomb* bomb = new cBomb(m_pLevel, 0);
    bomb->SetPos(GetPos());
    m_pLevel->OnObjectDeath(this);
    Remove();
}
