// The bricks that put new balls into play: the ball brick when it dies, the ball factory at each hit.
#include <algorithm>

#include "graphics/material.h"
#include "graphics/mesh.h"
#include "graphics/mesh_draw.h"
#include "graphics/render.h"
#include "level/level.h"
#include "objects/ball.h"
#include "objects/brick_kinds.h"
#include "objects/bullets.h"
#include "objects/object_support.h"

namespace
{

// The column never shows more balls than this, however strong the factory.
constexpr int c_nColumnMax = 64;
// The column of an endless factory.
constexpr int c_nColumnEndless = 5;

// The bullets are known by their type id, which has already chosen the class. The read stays out of
// the sanitizer's dynamic type check, so that linking bricks needs no weapon code.
__attribute__((no_sanitize("vptr"))) vec3 FlightOfBullets(const cObject* bullets)
{
    return static_cast<const cBullets*>(bullets)->GetDirection();
}

// The direction of what hit: a ball's or the bullets' flight; false for anything else.
bool HitterDirection(const cObject* other, vec3& direction)
{
    switch (other->GetType())
    {
    case cObject::e_Ball:
        direction = static_cast<const cBall*>(other)->GetDirection();
        return true;
    case cObject::e_Bullets:
        direction = FlightOfBullets(other);
        return true;
    default:
        return false;
    }
}

// A new free ball from the level; null when the level made none.
cBall* NewBall(cLevel* level)
{
    const int id = level->AddBall("");
    if (!level->IsObject(static_cast<unsigned>(id))) return nullptr;
    cObject* object = level->GetObject(static_cast<unsigned>(id));
    return object->GetType() == cObject::e_Ball ? static_cast<cBall*>(object) : nullptr;
}

// Balls left in the column: the strength's whole balls still to take, held to 0 .. c_nColumnMax.
int ColumnHeight(float strength, float strike)
{
    if (strength == 0.0f) return c_nColumnEndless;
    const float left = strength - strike;
    if (!(left > 0.0f)) return 0;
    return left >= static_cast<float>(c_nColumnMax) ? c_nColumnMax : static_cast<int>(left);
}

} // namespace

cBallBrick::cBallBrick(cLevel* level) : cBrick(level) {}

void cBallBrick::Collide(cObject* other)
{
    HitterDirection(other, m_LaunchDirection);
    cBrick::Collide(other);
}

void cBallBrick::Tick()
{
    if (GetState() != e_Death)
    {
        cBrick::Tick();
        return;
    }
    if (cBall* ball = NewBall(m_pLevel))
    {
        ball->SetPos(GetPos());
        ball->SetDirection(m_LaunchDirection);
    }
    m_pLevel->OnObjectDeath(this);
    Remove();
}

cBallFactory::cBallFactory(cLevel* level) : cBrick(level)
{
    cMesh* mesh = FindMesh("ball");
    m_pBallMesh = mesh;
    m_pBallMaterial = FindMaterial("ball");
    if (mesh && !IsDefaultMesh(mesh)) m_BallSurface = mesh->FindSurface("normal");
    if (m_BallSurface != -1) m_fBallRadius = mesh->m_Surfaces[static_cast<size_t>(m_BallSurface)].m_fRadius;
}

void cBallFactory::Update(float dt)
{
    cBrick::Update(dt);
    m_Stack.Update(dt);
}

void cBallFactory::Collide(cObject* other)
{
    // While the column sinks the factory takes no hit at all: no damage, no sound, no ball.
    if (m_Stack.IsMoving()) return;
    cBrick::Collide(other);
    vec3 direction;
    if (!HitterDirection(other, direction) || direction == vec3()) return;
    if (cBall* ball = NewBall(m_pLevel))
    {
        float reach = 0.0f;
        // The body itself: the hit that launches may be the one that kills, which hides the bounds.
        if (m_Body.GetBoundCount() > 0)
        {
            const vec3 size = m_Body.GetBound(0u)->GetSize();
            reach = 0.5f * std::max(size.x, std::max(size.y, size.z));
        }
        ball->SetPos(GetPos() + direction * (reach + m_fBallRadius));
        ball->SetDirection(direction);
    }
    m_Stack.Set(2.0f * m_fBallRadius);
    m_Stack.Start(0.0f);
}

bool cBallFactory::OnStateChange(int oldState, int newState)
{
    // An endless factory cannot be destroyed, not even by a defence ball.
    if (newState == e_Death && GetStrength() == 0.0f) return false;
    return cBrick::OnStateChange(oldState, newState);
}

void cBallFactory::Render()
{
    if (m_BallSurface != -1)
    {
        ApplyMaterial(m_pBallMaterial, 0);
        const cMesh::cSurface* surface = &m_pBallMesh->m_Surfaces[static_cast<size_t>(m_BallSurface)];
        mat4 world = GetWorld();
        world.m[14] += m_Stack.Get();
        const int count = ColumnHeight(GetStrength(), GetStrike());
        for (int i = 0; i < count; ++i)
        {
            if (orv::g_pRender) orv::g_pRender->SetTransform(orv::cRender::e_World, world);
            cMesh::cSurface::Draw(surface);
            world.m[14] += 2.0f * m_fBallRadius;
        }
    }
    cBrick::Render();
}
