// The normal level's own bonuses: ball bonuses, magnet and attraction, bonus bricks, reflector,
// repair, the flaks' help fire and their switching off.
#include <cmath>

#include "core/log.h"
#include "core/random.h"
#include "effects/particle_creators.h"
#include "graphics/mesh.h"
#include "level/game_services.h"
#include "level/impact.h"
#include "objects/ball.h"
#include "objects/bat.h"
#include "objects/brick.h"
#include "objects/flak.h"
#include "objects/object.h"
#include "objects/reflector.h"
#include "objects/wall.h"

namespace
{

constexpr float c_fPi = 3.14159265f;
constexpr float c_fShineRate = 20.0f;
constexpr float c_fShineRadius = 8.0f;

// Every registered ball.
template <class F> void ForEachBall(cLevel& level, F apply)
{
    // The type test is what makes the static_cast valid. Balls are looked up at the moment of the
    // call, so one added later does not get the setting from here.
    for (cLevel::iterator it = level.Begin(); it != level.End(); ++it)
        if ((*it)->GetType() == cObject::e_Ball) apply(static_cast<cBall*>(*it));
}

} // namespace

// The base class is asked first, and only the kinds it declines reach the switch. Timed bonuses go
// through start and are switched off again in OnBonusEnd; the others act once. Returns false only
// for a kind neither class knows.
bool cImpact::OnBonus(int kind)
{
    if (cLevel::OnBonus(kind)) return true;

    const cBalance& balance = gb();
    // Helpful bonuses multiply their time by this factor and harmful ones divide by it. With a
    // factor of 1.5 and 12 seconds in the record, the magnet lasts 18 seconds and the crazy ball
    // 8.
    const float factor = GetBonusTimeFactor();
    // A timer caught again restarts: the HUD keeps its one entry.
    auto start = [this, kind](float* timer, float duration)
    {
        // A timer of 0 means the bonus is off, so this must be read before the new duration is
        // stored. The HUD gets the address of the timer, so an entry already shown follows the new
        // value by itself.
        const bool running = *timer != 0.0f;
        *timer = duration;
        if (!running) ShowBonusTimer(kind, timer);
    };
    switch (kind)
    {
    case 1:
        ForEachBall(*this, [](cBall* ball) { ball->SpeedDown(); });
        PlayGameSound(13);
        break;
    case 2:
        start(&m_TimeMagnet, balance.fTimeBatMagnet * factor);
        PlayGameSound(39);
        break;
    case 3:
        TripleBall();
        break;
    case 6:
        DestroyRobots();
        PlayGameSound(39);
        break;
    case 8:
        start(&m_TimeBallDefence, balance.fTimeBallDefence * factor);
        ForEachBall(*this, [](cBall* ball) { ball->SetDefence(true); });
        PlayGameSound(15);
        break;
    case 9:
        ForEachBall(*this, [](cBall* ball) { ball->SetSize(2); });
        PlayGameSound(42);
        break;
    case 14:
        // A second catch starts the count again instead of adding to it.
        m_BonusBrickClock = balance.fTimeBonusBricks;
        // The clock above starts at a full interval, so the next UpdateBonusBricks in Playing
        // marks the first brick without waiting.
        m_BonusBricks = balance.nBonusBricks;
        PlayGameSound(39);
        break;
    case 15:
        start(&m_TimeBallExplosive, balance.fTimeBallExplosive * factor);
        ForEachBall(*this, [](cBall* ball) { ball->SetExplosive(true); });
        PlayGameSound(16);
        break;
    case 16:
        AddReflector();
        PlayGameSound(39);
        break;
    case 18:
        start(&m_TimeBatAttraction, balance.fTimeBatAttraction * factor);
        PlayGameSound(39);
        break;
    case 20:
        ForEachBall(*this, [](cBall* ball) { ball->SpeedUp(); });
        PlayGameSound(17);
        break;
    case 22:
        ForEachBall(*this, [](cBall* ball) { ball->SetSize(1); });
        PlayGameSound(43);
        break;
    case 23:
        RepairBricks();
        PlayGameSound(40);
        break;
    case 25:
        start(&m_TimeCrazyBall, balance.fTimeCrazyBall / factor);
        ForEachBall(*this, [](cBall* ball) { ball->SetCrazy(true); });
        PlayGameSound(49);
        break;
    case 27:
        start(&m_TimeBlinkBall, balance.fTimeBlinkBall / factor);
        ForEachBall(*this, [](cBall* ball) { ball->SetBlink(true); });
        PlayGameSound(18);
        break;
    case 29:
        start(&m_TimeDrunkBall, balance.fTimeDrunkBall / factor);
        ForEachBall(*this, [](cBall* ball) { ball->SetDrunk(true); });
        PlayGameSound(48);
        break;
    case 33:
        start(&m_TimeHelp, balance.fTimeHelp * factor);
        // Starting at the full interval lets the first help shot go in the next update, as
        // UpdateHelp fires once the clock is past this value.
        m_HelpClock = balance.fTimeHelpDelta;
        PlayGameSound(39);
        break;
    case 35:
        start(&m_TimeFlaksOff, balance.fTimeFlaksOff / factor);
        for (iterator it = Begin(); it != End(); ++it)
            if (cFlak* flak = dynamic_cast<cFlak*>(*it)) flak->SetActive(false);
        break;
    default:
        orv::LogWarn("cImpact", "OnBonus: unknown bonus %i\n", kind);
        return false;
    }
    return true;
}

// Undoes a timed bonus, or all of them for kind 0. Setting a timer to 0 also marks the bonus as
// off, so the next catch adds a new HUD entry.
bool cImpact::OnBonusEnd(int kind)
{
    const bool all = kind == 0;
    // The base class must run for kind 0 too, but its answer then does not end the call, because
    // this class's own bonuses still have to be switched off.
    if (cLevel::OnBonusEnd(kind) && !all) return true;
    switch (kind)
    {
    case 0:
    case 2:
    case 8:
    case 14:
    case 15:
    case 18:
    case 25:
    case 27:
    case 29:
    case 33:
    case 35:
        break;
    default:
        return false;
    }
    if (all || kind == 2)
    {
        // Balls held by the magnet are let go here, since the bat would otherwise keep them after
        // the bonus has ended.
        if (cBat* bat = GetBat()) bat->ReleaseBalls();
        m_TimeMagnet = 0.0f;
    }
    if (all || kind == 8)
    {
        ForEachBall(*this, [](cBall* ball) { ball->SetDefence(false); });
        m_TimeBallDefence = 0.0f;
    }
    if (all || kind == 14)
    {
        // The emitter is let go and fades out; the clock keeps its value.
        m_pBonusBrickShine.reset();
        m_BonusBricks = 0;
    }
    if (all || kind == 15)
    {
        ForEachBall(*this, [](cBall* ball) { ball->SetExplosive(false); });
        m_TimeBallExplosive = 0.0f;
    }
    if (all || kind == 18) m_TimeBatAttraction = 0.0f;
    if (all || kind == 25)
    {
        ForEachBall(*this, [](cBall* ball) { ball->SetCrazy(false); });
        m_TimeCrazyBall = 0.0f;
    }
    if (all || kind == 27)
    {
        ForEachBall(*this, [](cBall* ball) { ball->SetBlink(false); });
        m_TimeBlinkBall = 0.0f;
    }
    if (all || kind == 29)
    {
        ForEachBall(*this, [](cBall* ball) { ball->SetDrunk(false); });
        m_TimeDrunkBall = 0.0f;
    }
    if (all || kind == 33) m_TimeHelp = 0.0f;
    if (all || kind == 35)
    {
        for (iterator it = Begin(); it != End(); ++it)
            if (cFlak* flak = dynamic_cast<cFlak*>(*it)) flak->SetActive(true);
        m_TimeFlaksOff = 0.0f;
    }
    return true;
}

// Gives every ball present two companions, so 1 ball becomes 3 and 2 become 6. The id of the last
// old ball is noted first; without that stop the walk would reach the new balls and triple them
// too, without end.
void cImpact::TripleBall()
{
    // Balls made below are appended to the registry: the walk stops at the last ball present now.
    unsigned last = 0;
    for (iterator it = Begin(); it != End(); ++it)
        if ((*it)->GetType() == cObject::e_Ball) last = it.GetId();
    if (last != 0)
        for (iterator it = Begin(); it != End(); ++it)
        {
            if ((*it)->GetType() != cObject::e_Ball) continue;
            const unsigned id = it.GetId();
            for (float degrees : {-45.0f, 45.0f})
            {
                // Looked up by id again for each companion, because AddBall has changed the
                // registry in between.
                const cBall* old = static_cast<const cBall*>(GetObject(id));
                vec3 d = old->GetDirection();
                // A ball on its way down would send its companions down as well, so straight up is
                // used instead. Turning (0, 1) by 45 degrees gives about (-0.71, 0.71), and by -45
                // degrees (0.71, 0.71).
                if (d.y < 0.0f) d = vec3(0.0f, 1.0f, 0.0f);
                const float a = degrees * c_fPi / 180.0f;
                vec3 r(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a), d.z);
                const float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
                // Scaled to length 1 so that the direction carries no speed of its own; a vector
                // too short to divide by becomes zero.
                r = length > 1.1920929e-7f ? r * (1.0f / length) : vec3(0.0f, 0.0f, 0.0f);
                // Speed and position are copied out before AddBall, so the old ball need not be
                // read afterwards.
                const float speed = old->GetSpeed();
                const vec3 pos = old->GetPos();
                cBall* ball = static_cast<cBall*>(GetObject(static_cast<unsigned>(AddBall(""))));
                ball->SetDirection(r);
                ball->SetSpeed(speed);
                ball->SetPos(pos);
            }
            if (id == last) break;
        }
    PlayGameSound(14);
}

void cImpact::DestroyRobots()
{
    for (iterator it = Begin(); it != End(); ++it)
        if ((*it)->IsKindOf(cObject::e_Robot)) FlakAttack(static_cast<int>(it.GetId()), false);
    // The gates are held back as well, or they could replace the robots while the shells are still
    // on their way.
    SetGateRobotTimers(gb().fTimeDestroyRobots, cObject::e_Robot);
}

// Finds the reflector's two ends by casting rays from the middle to the left and right parts of
// the wall. Nothing is added when the wall object is missing, has no points, or is not hit on both
// sides.
void cImpact::AddReflector()
{
    if (!IsObject(static_cast<unsigned>(m_WallId))) return;
    const cObject* object = GetObject(static_cast<unsigned>(m_WallId));
    if (object->GetType() != cObject::e_Wall) return;
    const std::vector<vec3>& points = static_cast<const cWall*>(object)->GetPoints();
    if (points.empty()) return;

    // Each reflector already there moves the next one down by half a unit: with the bottom at 0
    // the first lies at -5 and the third at -6.
    float y = GetBottom() - 5.0f - 0.5f * static_cast<float>(CountObjects(cObject::e_Reflector));
    float left = 0.0f;
    float right = 0.0f;
    auto cast = [this, &left, &right](float height)
    {
        const vec3 from(0.0f, height, 0.0f);
        // The rays start at x = 0, so the two results are distances from the middle, and the left
        // one is negated when the reflector is made. Both sides must be hit.
        return IntersectWall(&left, from, vec3(-1.0f, 0.0f, 0.0f)) &&
               IntersectWall(&right, from, vec3(1.0f, 0.0f, 0.0f));
    };
    if (!cast(y))
    {
        // Below the side walls' lower ends: just above the higher of them.
        y = 0.5f + std::max(points.front().y, points.back().y);
        // With wall ends at -3 and -2 the second try is at -1.5, where both sides exist. If a ray
        // still misses, no reflector is made.
        if (!cast(y)) return;
    }
    new cReflector(this, vec3(-left, y, 0.0f), vec3(right, y, 0.0f));
}

void cImpact::RepairBricks()
{
    // Covers every brick kind, not just target bricks, and calls SetStrike only on damaged ones.
    for (iterator it = Begin(); it != End(); ++it)
        if ((*it)->IsKindOf(cObject::e_Brick))
        {
            cBrick* brick = static_cast<cBrick*>(*it);
            if (brick->GetStrike() != 0.0f) brick->SetStrike(0.0f);
        }
}

// Counts the candidates, draws one and walks to it again. With plainOnly just the type e_Brick
// qualifies; otherwise any target brick does. In both cases the brick must carry no bonus yet.
int cImpact::PickBonuslessTarget(bool plainOnly)
{
    // Two walks instead of a list: nothing is allocated in the frame.
    auto candidate = [this, plainOnly](cObject* object)
    {
        if (plainOnly && object->GetType() != cObject::e_Brick) return false;
        return IsTargetBrick(object) && static_cast<const cBrick*>(object)->GetBonus() == 0;
    };
    int count = 0;
    for (iterator it = Begin(); it != End(); ++it)
        if (candidate(*it)) ++count;
    if (count == 0) return 0;
    int pick = RandomDraw() % count;
    // pick is lowered only at a candidate, since the test before it fails first for other objects.
    // With pick 2 the third candidate is returned.
    for (iterator it = Begin(); it != End(); ++it)
        if (candidate(*it) && pick-- == 0) return static_cast<int>(it.GetId());
    return 0;
}

// Marks one brick per interval until m_BonusBricks is used up. A count of 3 with an interval of 5
// seconds marks bricks at about 0, 5 and 10 seconds.
void cImpact::UpdateBonusBricks(float dt)
{
    if (m_BonusBricks <= 0) return;
    m_BonusBrickClock += dt;
    if (m_BonusBrickClock < gb().fTimeBonusBricks) return;
    m_BonusBrickClock = 0.0f;
    const int id = PickBonuslessTarget(true);
    if (id == 0)
    {
        // No plain target brick without a bonus is left, so the rest of the count is given up.
        OnBonusEnd(14);
        return;
    }
    cBrick* brick = static_cast<cBrick*>(GetObject(static_cast<unsigned>(id)));
    // The bonus set here also takes the brick out of later picks, so none is marked twice.
    brick->SetBonus(10);
    PlayGameSound(24);

    m_pBonusBrickShine.reset();
    m_pBonusBrickShine = CreateShineEmitter(GetParticles(), c_fShineRate);
    m_pBonusBrickShine->SetRadius(c_fShineRadius);
    vec3 pos = brick->GetPos();
    // Moves the shine to the mesh's largest z so that it does not sit inside the brick. A brick
    // without a mesh keeps its own position.
    if (const cMesh* mesh = brick->GetMesh()) pos.z += mesh->m_vMax.z;
    m_pBonusBrickShine->SetPos(pos);

    if (--m_BonusBricks <= 0) OnBonusEnd(14);
}

// Two clocks work together: m_TimeHelp is what remains of the bonus and m_HelpClock the time since
// the last shot. Each shot aims at a random target brick without a bonus.
void cImpact::UpdateHelp(float dt)
{
    TickBonusTimer(&m_TimeHelp, 33, dt);
    // The tick above may just have used up the time, in which case no further shot is fired.
    if (m_TimeHelp == 0.0f) return;
    m_HelpClock += dt;
    if (m_HelpClock <= gb().fTimeHelpDelta) return;
    m_HelpClock = 0.0f;
    const int id = PickBonuslessTarget(false);
    if (id == 0)
    {
        // With nothing left to shoot at, the bonus ends early instead of running out its time.
        m_TimeHelp = 0.0f;
        OnBonusEnd(33);
        return;
    }
    FlakAttack(id, true);
}
