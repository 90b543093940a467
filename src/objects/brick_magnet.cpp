/*
 * Bends the flight of balls near the brick, once a tick while it lives: the direction of a ball
 * within reach is nudged along the line between brick and ball and brought back to unit length.
 * Strength and strike are held at zero and death is refused, so hits do not wear the brick away.
 */
#include "core/sound.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/ball.h"
#include "objects/brick_kinds.h"
#include "objects/object_support.h"

namespace
{
constexpr float c_fTick = 1.0f / 30.0f;
constexpr int c_nSoundMagnet = 27; // "magnetto", looped
} // namespace

cMagnetto::cMagnetto(cLevel* level) : cBrick(level)
{
    if (const int buffer = GetGameSoundBuffer(c_nSoundMagnet))
        m_pSound.reset(new orv::cSound(static_cast<unsigned>(buffer)));
}

cMagnetto::~cMagnetto() = default;

void cMagnetto::SetStrength(float)
{
    cBrick::SetStrength(0.0f);
}

void cMagnetto::SetStrike(float)
{
    cBrick::SetStrike(0.0f);
}

bool cMagnetto::OnStateChange(int oldState, int newState)
{
    return newState != e_Death && cBrick::OnStateChange(oldState, newState);
}

void cMagnetto::Tick()
{
    cBrick::Tick();
    if (GetState() != e_Life) return;
    const vec3 pos = GetPos();
    const float reach = gb().fDistMagnetto;
    // A positive force pushes balls away, a negative one pulls them in.
    const float push = gb().fSpeedMagnettoForce * c_fTick;
    bool turned = false;
    cObject* none = m_pLevel->GetNullObject();
    for (cObject* object = m_pLevel->FindFirst(e_Ball); object != none; object = m_pLevel->FindNext())
    {
        const vec3 away = object->GetPos() - pos;
        // A ball exactly at the reach is left alone.
        if (!(away.Length() < reach)) continue;
        cBall* ball = static_cast<cBall*>(object);
        // The nudge is equally strong at any distance within reach; only its direction depends on
        // where the ball is.
        ball->SetDirection(Unit(ball->GetDirection() + Unit(away) * push));
        turned = true;
    }
    // Asked once after the loop, so several balls start one sound, and a sound still playing is
    // not cut short.
    if (turned && m_pSound && !m_pSound->IsPlaying()) m_pSound->Play(false);
}
