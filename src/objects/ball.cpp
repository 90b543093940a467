/*
 * Runs a ball in two rhythms. Tick counts fixed steps of 1/30 s for attraction, blinking and brick
 * jumps, while Update moves the ball by the mean frame time and rebuilds the matrix it is drawn
 * with. A bounce or the pull of the bat does not turn the ball at once: the new direction waits in
 * m_PendingDirection, and the next Update adopts it before moving. A zero vector there means that
 * no turn is waiting. A ball caught by the bat loses both its waiting turn and its tether.
 */
#include "objects/ball.h"

#include <cmath>

#include "core/intersect.h"
#include "core/log.h"
#include "core/random.h"
#include "core/scalar.h"
#include "core/sound.h"
#include "effects/beam_effects.h"
#include "effects/particle_creators.h"
#include "graphics/material.h"
#include "graphics/mesh.h"
#include "graphics/mesh_draw.h"
#include "graphics/render.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/bat.h"
#include "objects/brick.h"
#include "objects/explosion.h"
#include "objects/object_support.h"

namespace
{

// Seconds that one Tick adds to its timers; they keep real time only if Tick runs 30 times a
// second.
constexpr float c_fTick = 1.0f / 30.0f;

enum eSound
{
    e_sndBallWall = 1,
    e_sndBallBrickLock = 8,
    e_sndBallMagnet = 11,
    e_sndBallReflector = 12,
    e_sndBallBlinking = 18,
    e_sndAttraction = 22,
};

// The order must follow eSurface, because the constructor uses one index for both the name and
// m_Surfaces.
const char* const c_SurfaceNames[cBall::e_SurfCount] = {"normal", "explos", "defence", "crazy"};

// The ball flies by the engine's smoothed frame time, so a single slow frame does not throw it far.
float MeanFrameTime()
{
    cGameServices* services = GetGameServices();
    return services ? services->GetMeanFrameTime() : 0.0f;
}

// The brick family's type ids belong to cBrick and its kinds alone.
cBrick* AsBrick(cObject* object)
{
    return static_cast<cBrick*>(object);
}

int FindSurface(const cMesh* mesh, const char* name)
{
    return mesh ? mesh->FindSurface(name) : -1;
}

} // namespace

cBall::cBall(cLevel* level) : cObject(level)
{
    m_fSpeed = gb().fSpeedBall;
    m_pMesh = FindMesh("ball");
    m_pEffectMesh = FindMesh("ball_");
    m_pMaterial = FindMaterial("ball");
    m_pEffectMaterial = FindMaterial("ball_");
    StartTextureFrames(m_TextureFrames, GetTextureFrameCount(m_pEffectMaterial), 2);
    // The ball fills a body of its own, since SetSize later writes a radius into its first bound.
    if (const cBody* body = FindBody("ball")) m_Body.Copy(*body);

    for (int i = 0; i < e_SurfCount; ++i)
    {
        const int inBall = FindSurface(m_pMesh, c_SurfaceNames[i]);
        const int inEffect = FindSurface(m_pEffectMesh, c_SurfaceNames[i]);
        // The effect mesh's index wins when both meshes know the name; -1 remains only when
        // neither does.
        m_Surfaces[i] = inEffect != -1 ? inEffect : inBall;
        if (m_Surfaces[i] == -1)
            orv::LogWarn("cBall", "Constructor: surface with name '%s' not found\n",
                         orv::string(c_SurfaceNames[i]));
    }

    m_pTail = CreateTailEmitter(m_pLevel ? m_pLevel->GetParticles() : nullptr, 60.0f);
    m_pTail->SetLife(0.3f, 0.3f);
    m_pTail->SetSize(1.5f, 1.5f);

    // A buffer of 0 means there is no such sound. The pointer then stays null, and the code that
    // plays or pauses it tests for that.
    if (const int buffer = GetGameSoundBuffer(e_sndAttraction))
        m_pAttractionSound.reset(new orv::cSound(static_cast<unsigned>(buffer)));

    SetListKind(e_ListMoving);
}

cBall::~cBall()
{
    // The tether quad is borrowed from the level's effect, so it has to go back before the ball is
    // gone.
    DropTether();
}

cBound* cBall::GetBound(int index)
{
    if (index < 0 || static_cast<unsigned>(index) >= m_Body.GetBoundCount()) return GetDefaultBound();
    return m_Body.GetBound(static_cast<unsigned>(index));
}

int cBall::GetBoundCount() const
{
    return static_cast<int>(m_Body.GetBoundCount());
}

void cBall::Tick()
{
    cObject::Tick();
    m_TextureFrames.Update(c_fTick);
    switch (GetState())
    {
    case e_Birth:
        SetState(e_Life);
        break;
    case e_Life:
        // UpdateMatrix multiplies the phase by the speed, so a faster ball spins faster: at speed
        // 40 the angle changes by -0.1 a tick.
        m_fSpinPhase -= 0.0025f;
        if (m_fSpinPhase <= -720.0f) m_fSpinPhase = 0.0f;
        TickAttraction();
        if (m_bBlink) TickBlink();
        TickJumpingBricks();
        break;
    case e_Death:
        m_pLevel->OnObjectDeath(this);
        Remove();
        break;
    default:
        break;
    }
    if (m_fLockSoundTime != 0.0f)
    {
        // Clamped to exactly zero, because Collide compares the timer with 0.0f before it plays
        // the lock sound again.
        m_fLockSoundTime -= c_fTick;
        if (m_fLockSoundTime <= 0.0f) m_fLockSoundTime = 0.0f;
    }
}

void cBall::TickAttraction()
{
    const vec3 pos = GetPos();
    const float bottom = m_pLevel->GetBottom();
    cObject* bat = m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->m_BatId));
    // Without a bat there is nothing to be drawn to.
    const bool attracted = m_pLevel->m_TimeBatAttraction != 0.0f && m_Direction.y < 0.0f && pos.y > bottom &&
                           pos.y < bottom + gb().fDistBatAttraction && bat != m_pLevel->GetNullObject();
    // A ball that rises, leaves the band above the bottom or outlives the attraction time loses
    // its tether on that same tick.
    if (!attracted)
    {
        DropTether();
        return;
    }
    const vec3 batPos = bat->GetPos();
    // The pull bends the path little by little. With direction (0, -1), the bat straight to the
    // right and a factor of 0.1, the sum (0.1, -1) becomes about (0.0995, -0.995).
    m_PendingDirection = Unit(m_Direction + gb().fFactorBatAttraction * Unit(batPos - pos));
    cYoyoEffect* yoyo = m_pLevel->GetYoyoEffect();
    if (m_TetherSlot == e_NoTether)
    {
        // A full effect (or none) still counts as tethered, so the sound is not restarted every tick.
        m_TetherSlot = static_cast<int>(yoyo ? yoyo->Alloc() : orv::cSpriteBuffer::e_NoSlot);
        if (m_pAttractionSound) m_pAttractionSound->Play(true);
    }
    if (yoyo) yoyo->SetBeamTo(pos, batPos, static_cast<unsigned>(m_TetherSlot));
}

void cBall::DropTether()
{
    // Callers drop the tether without asking whether there is one, TickAttraction on each tick
    // without a pull among them. This test keeps Free and Pause to one call per tether.
    if (m_TetherSlot == e_NoTether) return;
    if (m_pLevel)
        if (cYoyoEffect* yoyo = m_pLevel->GetYoyoEffect()) yoyo->Free(static_cast<unsigned>(m_TetherSlot));
    if (m_pAttractionSound) m_pAttractionSound->Pause();
    m_TetherSlot = e_NoTether;
}

void cBall::TickBlink()
{
    const float d = gb().fTimeBlinkBallDelta;
    const float t = m_fBlinkTime;
    // Finds the tick that crosses d. With d at 0.25, the step from about 0.233 to 0.267 ends the
    // hidden half, so the tail and the sound start there; the crossing of 2d stops the tail as the
    // ball is about to hide again.
    if (t < d && d <= t + c_fTick)
    {
        m_pTail->Start();
        PlayGameSound(e_sndBallBlinking);
    }
    else if (d <= t && t < 2.0f * d && 2.0f * d <= t + c_fTick)
        m_pTail->Stop();
    m_fBlinkTime += c_fTick;
    if (m_fBlinkTime >= 2.0f * d) m_fBlinkTime = 0.0f;
}

void cBall::TickJumpingBricks()
{
    // The speed must be above zero because the time to impact below is divided by it.
    if (m_pLevel->m_TimeJumpingBricks == 0.0f || !(m_fSpeed > 0.0f)) return;
    m_fJumpCheckTime += c_fTick;
    if (m_fJumpCheckTime <= 0.1f) return;
    m_fJumpCheckTime = 0.0f;
    const vec3 pos = GetPos();
    cObject* none = m_pLevel->GetNullObject();
    // FindNext takes no argument, so the level itself remembers where the walk stands; the body
    // should start no other search.
    for (cObject* brick = m_pLevel->FindFirst(e_Brick); brick != none; brick = m_pLevel->FindNext())
    {
        if (brick->GetListKind() == e_ListNone || brick->GetState() == e_Death) continue;
        if (!m_pLevel->IsTargetBrick(brick) || AsBrick(brick)->IsJumping()) continue;
        // A brick beside or behind the ball has a dot product of zero or less and is passed over.
        if (!(Dot(brick->GetPos() - pos, m_Direction) > 0.0f)) continue;
        const vec3 size = brick->GetBound(0)->GetSize();
        // The brick is taken as a sphere half its longest side in radius.
        const float r = 0.5f * std::max(size.x, std::max(size.y, size.z));
        float t0 = 0.0f, t1 = 0.0f;
        if (!IntersectRaySphere(pos, m_Direction, brick->GetWorld(), r, t0, t1)) continue;
        // The brick jumps only when the ball is close enough in time. With a height of 4 the limit
        // is (2 + 7) / 30 = 0.3 s, so at speed 30 the ball must be within 9 units of the sphere.
        // The same 7 and 30 go into Jump; change them together.
        if (t0 >= 0.0f && t1 >= 0.0f && t0 / m_fSpeed <= (size.y * 0.5f + 7.0f) / 30.0f)
            AsBrick(brick)->Jump(r + 7.0f, 30.0f);
    }
}

void cBall::Update(float)
{
    const float dt = MeanFrameTime();
    // Comes before the state test below, because it can put the ball on the bat and so make it
    // held in this very frame.
    CheckOutside(dt);
    m_SizeFader.Update(dt);
    if (m_PendingDirection != g_vZero)
    {
        SetDirection(m_PendingDirection);
        m_PendingDirection = g_vZero;
    }
    if (GetState() == e_Life)
    {
        if (GetPos().y < m_pLevel->GetDeathLine())
            SetState(e_Death);
        else
            Move(m_Direction * m_fSpeed * dt);
        // The speed is copied only when the fader reports a step, so an idle fader does not
        // overwrite a speed set from elsewhere.
        if (m_SpeedFader.Update(dt) != 0) SetSpeed(m_SpeedFader.Get());
        if (m_bDrunk)
        {
            m_fDrunkTime += dt;
            // The direction turned a quarter to the left: (0, 1) gives (-1, 0). The sideways speed
            // 25 sin(7t) carries the ball up to 50/7, about 7 units, off its path and back in
            // about 0.9 s.
            const vec3 side = Unit(vec3(-m_Direction.y, m_Direction.x, 0.0f));
            TryMove(side * (25.0f * std::sin(7.0f * m_fDrunkTime) * dt));
        }
    }
    // Needed even when nothing moved, since the size and the spin change the matrix too.
    UpdateMatrix();
}

void cBall::UpdateMatrix()
{
    m_RenderMatrix = m_World;
    const float size = m_SizeFader.Get();
    if (size != 1.0f)
    {
        mat4 scaling;
        scaling.SetScaling(size, size, size);
        // The left factor acts first, so size and spin apply around the ball's own centre before
        // the world placement.
        m_RenderMatrix = scaling * m_RenderMatrix;
    }
    if (GetState() == e_Life)
    {
        mat4 spin;
        spin.SetRotationAxis(m_SpinAxis, m_fSpinPhase * m_fSpeed);
        m_RenderMatrix = spin * m_RenderMatrix;
    }
}

void cBall::CheckOutside(float dt)
{
    m_fOutsideCheckTime -= dt;
    if (m_fOutsideCheckTime > 0.0f) return;
    m_fOutsideCheckTime = 5.0f;
    if (m_pLevel->IsInsideWall(GetPos())) return;
    cObject* bat = m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->m_BatId));
    if (bat == m_pLevel->GetNullObject()) return;
    // The ball is moved first because AttachBall keeps its x and sets only its height and depth.
    SetPos(bat->GetPos());
    if (bat->GetType() == e_Bat) static_cast<cBat*>(bat)->AttachBall(GetId());
}

void cBall::SetSize(int size)
{
    const float scale = size == 1 ? 0.7f : size == 2 ? 1.4f : 1.0f;
    m_SizeFader.Start(scale);
    m_pTail->SetSize(1.5f * scale, 1.5f * scale);
    // GetBound hands out the default bound when the body has none. That one is not this ball's
    // own, so no radius may be written into it.
    cBound* base = GetBound(0);
    if (base == GetDefaultBound())
        orv::LogWarn("cBall", "SetSize: base bound not found\n");
    else if (base->GetType() != cBound::e_btSphere)
        orv::LogWarn("cBall", "SetSize: base bound invalid\n");
    else
        static_cast<cSphere*>(base)->m_Radius = 1.0f * scale;
}

void cBall::SpeedUp()
{
    // With a normal speed of 20 and a factor of 1.5, the first step leads to 30 and the next is
    // refused, as 30 is above 20. From 13.3, one step down, it leads back to 20.
    const float s = GetSpeed();
    if (!(s <= gb().fSpeedBall)) return;
    m_SpeedFader.Set(s);
    m_SpeedFader.Start(s * gb().fSpeedBallFactor);
}

void cBall::SpeedDown()
{
    const float s = GetSpeed();
    const float f = gb().fSpeedBallFactor;
    // The test for a zero factor guards the division below.
    if (!(s >= gb().fSpeedBall) || f == 0.0f) return;
    m_SpeedFader.Set(s);
    m_SpeedFader.Start(s / f);
}

void cBall::SetBlink(bool on)
{
    if (on == m_bBlink) return;
    // The phase in m_fBlinkTime is left as it was, so a later blink goes on from there.
    m_bBlink = on;
    if (on)
        m_pTail->Stop();
    else
        m_pTail->Start();
}

void cBall::SetDrunk(bool on)
{
    if (on == m_bDrunk) return;
    m_bDrunk = on;
    m_fDrunkTime = 0.0f;
}

void cBall::SetDirectionXYZ(float x, float y, float z)
{
    m_Direction = vec3(x, y, z);
    // Perpendicular to the direction within the plane, so the ball rolls along its path; (0, 1)
    // gives the axis (1, 0, 0).
    m_SpinAxis = vec3(y, -x, 0.0f);
}

bool cBall::IsVisible() const
{
    // Only a living ball hides; a held one stays in view even while blinking.
    return !(GetState() == e_Life && m_bBlink && m_fBlinkTime >= 0.0f &&
             m_fBlinkTime <= gb().fTimeBlinkBallDelta);
}

bool cBall::CanCollide(cObject* other)
{
    const int state = GetState();
    if (state == e_Held) return false;
    const unsigned type = other->GetType();
    if (state == e_Life && (type == e_Receiver || type == e_Magnetto)) return false;
    return type != e_Ball;
}

void cBall::Collide(cObject* other)
{
    if (GetState() == e_Death) return;
    // A new collision cancels a turn that still waits, even when no contact is found below.
    m_PendingDirection = g_vZero;
    vec3 normal;
    float remaining = 0.0f;
    int otherBound = -1;
    if (!FindContact(this, &normal, &remaining, &otherBound, other)) return;

    const unsigned type = other->GetType();
    switch (type)
    {
    case e_Bat:
    {
        cBat* bat = static_cast<cBat*>(other);
        // The base does not turn the ball, and neither does the bat once the ball is rising, so
        // one hit is not answered twice.
        if (otherBound != bat->GetBoundIndex(cBat::e_BoundBat) || m_Direction.y > 0.0f) return;
        SetDirection(bat->GetBounceDir(GetPos()));
        if (m_pLevel->m_TimeMagnet != 0.0f)
        {
            PlayGameSound(e_sndBallMagnet);
            m_pLevel->AttachBall(static_cast<int>(bat->GetId()), static_cast<int>(GetId()));
            // Also when the launch button kept the bat from taking the ball.
            DropTether();
        }
        break;
    }
    case e_Wall:
        Bounce(remaining, normal);
        PlayGameSound(e_sndBallWall);
        break;
    case e_Reflector:
        Bounce(remaining, normal);
        PlayGameSound(e_sndBallReflector);
        break;
    default:
        break;
    }

    if (m_bDefence && type != e_Gate)
    {
        // The switch above has already bounced the ball off the wall. For other objects the wall
        // is tested here, and the return skips the bounce below, so a defended ball flies on
        // through bricks and robots.
        if (type == e_Wall) return;
        cObject* wall = m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->m_WallId));
        if (wall == m_pLevel->GetNullObject()) return;
        vec3 wallNormal;
        float wallRemaining = 0.0f;
        if (FindContact(this, &wallNormal, &wallRemaining, wall)) Bounce(wallRemaining, wallNormal);
        return;
    }

    const bool brick = other->IsKindOf(e_Brick);
    if (!brick && !other->IsKindOf(e_Robot)) return;
    Bounce(remaining, normal);
    if (m_bExplosive)
    {
        // The blast is centred on the object hit, not on the point of contact.
        cExplosion* explosion = new cExplosion(m_pLevel, gb().fRadiusBallExplosive);
        explosion->SetPos(other->GetPos());
    }
    // A brick of zero strength answers with the lock sound, and the timer keeps a quick run of
    // contacts from repeating it.
    if (brick && AsBrick(other)->GetStrength() == 0.0f && !m_bDefence && m_fLockSoundTime == 0.0f)
    {
        m_fLockSoundTime = 0.1f;
        PlayGameSound(e_sndBallBrickLock);
    }
}

void cBall::Bounce(float remaining, const vec3& normal)
{
    vec3 n;
    if (m_bCrazy)
    {
        // From -0.4 pi to 0.4 pi if RandomUnit gives 0 to 1: up to 72 degrees either side of the
        // normal, so the ball still leaves the surface.
        const float a = -1.2566371f + RandomUnit() * 2.5132742f;
        mat4 turn;
        turn.SetRotationZ(a);
        n = TransformCoord(normal, turn);
    }
    else
        n = ReflectOff(m_Direction, normal);
    // These floors keep the ball from running on almost level or upright. A direction of (0.999,
    // 0.04) gets y = 0.2 and, once made unit length again, is about (0.981, 0.196).
    if (std::fabs(n.x) < 0.05f) n.x = 0.05f * Sign(n.x);
    if (std::fabs(n.y) < 0.2f) n.y = 0.2f * Sign(n.y);
    n = Unit(n);
    m_PendingDirection = n;
    // Takes back the rest of the step along the old direction and adds it along the new one. With
    // 2 units left, (0, 1) turning to (0, -1) gives a shift of (0, -4).
    TryMove((n - m_Direction) * remaining);
}

void cBall::DrawSurface(const cMesh* mesh, int surface) const
{
    // The index may have been found in the other mesh, so it is checked against this one.
    if (!mesh || surface < 0 || static_cast<unsigned>(surface) >= mesh->GetSurfaceCount()) return;
    if (orv::g_pRender) orv::g_pRender->SetTransform(orv::cRender::e_World, m_RenderMatrix);
    cMesh::cSurface::Draw(&mesh->m_Surfaces[static_cast<size_t>(surface)]);
}

void cBall::Render()
{
    if (!IsVisible()) return;
    // The explosive look replaces the normal one, whereas RenderEffects lays the crazy and defence
    // surfaces on top and can draw both.
    const int surface = m_Surfaces[m_bExplosive ? e_SurfExplosive : e_SurfNormal];
    if (surface == -1) return;
    ApplyMaterial(m_pMaterial, 0);
    DrawSurface(m_pMesh, surface);
}

void cBall::RenderEffects()
{
    if (!IsVisible()) return;
    ApplyMaterialTexture(m_TextureFrames.m_nFrame, m_pEffectMaterial);
    if (m_bCrazy) DrawSurface(m_pEffectMesh, m_Surfaces[e_SurfCrazy]);
    if (m_bDefence) DrawSurface(m_pEffectMesh, m_Surfaces[e_SurfDefence]);
}

bool cBall::OnStateChange(int oldState, int newState)
{
    if (newState == e_Held || oldState == e_Held)
    {
        // Update adopts a waiting turn in any state, so one left over here would replace the
        // direction the bat gives.
        m_PendingDirection = g_vZero;
        // While the ball blinks, the blink code runs the tail, so catching and releasing leave it
        // alone.
        if (!m_bBlink)
        {
            if (newState == e_Held)
                m_pTail->Stop();
            else
                m_pTail->Start();
        }
    }
    // A held ball is not attracted: wherever it was caught, its tether goes.
    if (newState == e_Held) DropTether();
    return true;
}

void cBall::SetPosXYZ(float x, float y, float z)
{
    m_pTail->SetPos(vec3(x, y, z));
    cObject::SetPosXYZ(x, y, z);
}

bool cBall::TryMove(const vec3& d)
{
    const bool moved = cObject::TryMove(d);
    // The bat carries a held ball by TryMove outside the ball's own Update, and without this the
    // picture would lag behind.
    if (moved) UpdateMatrix();
    return moved;
}
