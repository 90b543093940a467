// The transmitter takes a ball in and, after a second, hands it to the first receiver of its link,
// which lets it out again a moment later.
#include "graphics/animation.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/ball.h"
#include "objects/brick_kinds.h"
#include "objects/brick_link.h"
#include "objects/object_support.h"

namespace
{

constexpr float c_fTick = 1.0f / 30.0f;
constexpr int c_nSoundTeleport = 28; // "teleport"
constexpr float c_fTransmitterBusy = 1.0f;
constexpr float c_fReceiverBusy = 0.3f;

cBall* BallOf(cLevel* level, unsigned id)
{
    // Held balls are kept as ids, not pointers, because a ball may leave the level while it is
    // held. An id that is 0, gone or no ball gives null, and callers then have nothing to free or
    // move.
    if (id == 0 || !level->IsObject(id)) return nullptr;
    cObject* object = level->GetObject(id);
    return object->GetType() == cObject::e_Ball ? static_cast<cBall*>(object) : nullptr;
}

void PlayAction(cAnimations& animations, int mode)
{
    if (animations.HasAnimation("action")) animations.Play("action", mode, true);
}

} // namespace

cTransmitter::cTransmitter(cLevel* level) : cBrick(level) {}

void cTransmitter::SetStrength(float)
{
    cBrick::SetStrength(0.0f);
}

void cTransmitter::SetStrike(float)
{
    cBrick::SetStrike(0.0f);
}

orv::string cTransmitter::GetParams() const
{
    return WriteBrickLink(cBrick::GetParams(), m_Link);
}

// The base class reads the line first, and a line it rejects leaves m_Link as it was. A line it
// accepts but which has no valid link field still makes the whole call fail.
bool cTransmitter::SetParams(const orv::string& line)
{
    return cBrick::SetParams(line) && ReadBrickLink(line, m_Link);
}

// With several receivers of one link, the first in the level's search order gets the ball. 0 means
// that none was found.
int cTransmitter::FindReceiver()
{
    cObject* none = m_pLevel->GetNullObject();
    for (cObject* object = m_pLevel->FindFirst(e_Receiver); object != none; object = m_pLevel->FindNext())
        if (static_cast<cReceiver*>(object)->GetLink() == m_Link) return static_cast<int>(object->GetId());
    return 0;
}

// Takes in a ball only while idle. A second ball that arrives during the busy second meets an
// ordinary brick, so m_HeldBall is not overwritten and the first ball is not lost.
void cTransmitter::Collide(cObject* other)
{
    if (other->GetType() != e_Ball || GetState() != e_Life)
    {
        cBrick::Collide(other);
        return;
    }
    cBall* ball = static_cast<cBall*>(other);
    ball->SetState(cBall::e_Held);
    // The ball comes out with this heading, turned slightly: one flying along (1, 0) is sent on
    // along about (0.996, 0.091), some 5 degrees off.
    ball->SetDirection(Unit(ball->GetDirection() + vec3(0.1f, 0.1f, 0.0f)));
    m_HeldBall = ball->GetId();
    SetState(e_Busy);
}

// Entering e_Busy starts the timer and the animations; leaving it for e_Life ends the stay of the
// ball, which is either passed to a receiver or freed on the spot. Death is refused by the false
// result.
bool cTransmitter::OnStateChange(int oldState, int newState)
{
    if (newState == e_Death) return false;
    if (newState == e_Busy)
    {
        m_fBusyTimer = 0.0f;
        PlayGameSound(c_nSoundTeleport);
        PlayAction(m_StageAnimations, cFrameCounter::e_fcOnce);
        PlayAction(m_EffectAnimations, cFrameCounter::e_fcOnce);
        // Update measures from this placement how far the transmitter has been carried since.
        m_LastMatrix = GetWorld();
    }
    else if (oldState == e_Busy)
    {
        PlayAction(m_StageAnimations, cFrameCounter::e_fcOnceReverse);
        PlayAction(m_EffectAnimations, cFrameCounter::e_fcOnceReverse);
        if (newState == e_Life)
        {
            if (cBall* ball = BallOf(m_pLevel, m_HeldBall))
            {
                const int found = FindReceiver();
                // The id may be 0 here, so found is tested before the object is looked at.
                cObject* receiver = m_pLevel->GetObject(static_cast<unsigned>(found));
                if (found != 0 && receiver->GetType() == e_Receiver)
                {
                    // The receiver gets the ball before it turns busy. The ball stays in e_Held
                    // throughout; from now on it is the receiver that must release it.
                    static_cast<cReceiver*>(receiver)->TakeBall(m_HeldBall);
                    receiver->SetState(e_Busy);
                    m_fBusyTimer = 0.0f;
                }
                else
                    ball->SetState(e_Life); // no receiver: free where it is
            }
            // Given up in both cases, or a later change would act on a ball that is no longer
            // here.
            m_HeldBall = 0;
        }
    }
    return cBrick::OnStateChange(oldState, newState);
}

void cTransmitter::Tick()
{
    cBrick::Tick();
    if (GetState() != e_Busy) return;
    m_fBusyTimer += c_fTick;
    // The sum must pass one second, not just reach it, so the stay is 30 or 31 ticks, depending on
    // rounding. The change to e_Life is what triggers the hand-over in OnStateChange.
    if (m_fBusyTimer > c_fTransmitterBusy) SetState(e_Life);
}

void cTransmitter::Update(float dt)
{
    cBrick::Update(dt);
    if (GetState() != e_Busy || GetWorld() == m_LastMatrix) return;
    // Carried by a group, the transmitter takes its ball along.
    if (cBall* ball = BallOf(m_pLevel, m_HeldBall))
    {
        // Only the shift is passed on; a turn of the transmitter does not swing the ball around
        // it.
        ball->Move(GetPos() - m_LastMatrix.GetTranslation());
        m_LastMatrix = GetWorld();
    }
}

cReceiver::cReceiver(cLevel* level) : cBrick(level) {}

void cReceiver::SetStrength(float)
{
    cBrick::SetStrength(0.0f);
}

void cReceiver::SetStrike(float)
{
    cBrick::SetStrike(0.0f);
}

orv::string cReceiver::GetParams() const
{
    return WriteBrickLink(cBrick::GetParams(), m_Link);
}

bool cReceiver::SetParams(const orv::string& line)
{
    return cBrick::SetParams(line) && ReadBrickLink(line, m_Link);
}

void cReceiver::TakeBall(unsigned ballId)
{
    // Busy with a ball already (two transmitters of one link): that one goes first, or it would stay
    // held for ever, and the busy time starts again for the new one.
    if (m_HeldBall != ballId)
    {
        if (cBall* held = BallOf(m_pLevel, m_HeldBall)) held->SetState(e_Life);
        m_HeldBall = 0;
    }
    // Needed besides the reset in OnStateChange, for a receiver that is already busy when the new
    // ball comes.
    m_fBusyTimer = 0.0f;
    // A ball that has vanished leaves the receiver without one; it can still run through its busy
    // time and then lets nothing out.
    if (!m_pLevel->IsObject(ballId)) return;
    m_HeldBall = ballId;
    // This is the jump itself: the held ball now stands at the receiver, its direction untouched.
    m_pLevel->GetObject(ballId)->SetPos(GetPos());
}

bool cReceiver::OnStateChange(int oldState, int newState)
{
    if (newState == e_Death) return false;
    if (newState == e_Busy)
    {
        m_fBusyTimer = 0.0f;
        PlayGameSound(c_nSoundTeleport);
        PlayAction(m_StageAnimations, cFrameCounter::e_fcOnce);
        PlayAction(m_EffectAnimations, cFrameCounter::e_fcOnce);
    }
    else if (oldState == e_Busy)
    {
        PlayAction(m_StageAnimations, cFrameCounter::e_fcOnceReverse);
        PlayAction(m_EffectAnimations, cFrameCounter::e_fcOnceReverse);
        if (newState == e_Life)
        {
            // Out it flies, the way it had.
            if (cBall* ball = BallOf(m_pLevel, m_HeldBall)) ball->SetState(e_Life);
            m_HeldBall = 0;
        }
    }
    return cBrick::OnStateChange(oldState, newState);
}

void cReceiver::Tick()
{
    cBrick::Tick();
    if (GetState() != e_Busy) return;
    m_fBusyTimer += c_fTick;
    // 0.3 seconds are nine or ten ticks.
    if (m_fBusyTimer > c_fReceiverBusy) SetState(e_Life);
}
