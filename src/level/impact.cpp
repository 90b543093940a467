// The normal level: its counters, the states of its tick, its robots and its developer keys.
#include "level/impact.h"

#include <cmath>

#include "core/format.h"
#include "core/input.h"
#include "core/log.h"
#include "core/random.h"
#include "effects/beam_effects.h"
#include "effects/effect_formats.h"
#include "effects/particle_emitter.h"
#include "graphics/render.h"
#include "level/game_services.h"
#include "objects/bat.h"
#include "objects/boss.h"
#include "objects/brick.h"
#include "objects/bullets.h"
#include "objects/object.h"
#include "objects/robot_kinds.h"

namespace
{

// Tick adds this fixed step to the two run clocks, while the bonus timers in Update follow the
// frame's dt. Seven seconds of flak help delay are therefore about 210 ticks.
constexpr float c_fTick = 0.033333335f;
constexpr float c_fFlakHelpDelay = 7.0f;
// Five target bricks or fewer: the flaks help.
constexpr int c_nHelpBricks = 5;
constexpr float c_fFlyOffTime = 10.0f;
constexpr float c_fFlyOffHeight = 150.0f;
constexpr float c_fBatGlide = 1.05f;
constexpr float c_fBossRestart = 7.0f;

// The digit codes run on from 1 to 9 and end with 0, so 2 is the digit 1, 10 is the digit 9 and 11
// is the digit 0. OnInput relies on this order.
enum : int
{
    e_keyDigit1 = 2,
    e_keyDigit0 = 11,
    e_keyShiftLeft = 42,
    e_keyShiftRight = 54,
    e_keyDelete = 211,
};

// The program's clocks: they outlive every level.
float s_fFlakClock = 0.0f;
float s_fFlyOffClock = 0.0f;

// Without an input object no key counts as held.
bool IsHeld(int code)
{
    return orv::g_pInput && orv::g_pInput->GetState(orv::cInput::e_KeyDown, code) != 0.0f;
}

} // namespace

cImpact::cImpact() : cLevel("impact") {}

cImpact::~cImpact()
{
    // The shine's record belongs to the particle pools the base destructor may free.
    m_pBonusBrickShine.reset();
}

float cImpact::GetFlakClock()
{
    return s_fFlakClock;
}

float cImpact::GetFlyOffClock()
{
    return s_fFlyOffClock;
}

// Both clocks are shared by all cImpact objects and no constructor touches them, so a value left
// by one level carries over to the next unless this is called.
void cImpact::ResetRunClocks()
{
    s_fFlakClock = 0.0f;
    s_fFlyOffClock = 0.0f;
}

// Each ball counted here is taken off again in OnObjectDeath, and the life is lost when the count
// reaches 0. A ball made by any other way would upset that balance.
int cImpact::AddBall(const orv::string& mode)
{
    ++m_Balls;
    return cLevel::AddBall(mode);
}

int cImpact::AddBrick(const orv::string& line)
{
    const int id = cLevel::AddBrick(line);
    // The id is checked before GetObject, since a line may produce no registered object. Only a
    // target brick raises the count that decides the win.
    if (!IsObject(static_cast<unsigned>(id))) return 0;
    if (IsTargetBrick(GetObject(static_cast<unsigned>(id)))) ++m_TargetBricks;
    return id;
}

void cImpact::DropOutsideBricks()
{
    for (iterator it = Begin(); it != End(); ++it)
    {
        cObject* object = *it;
        if (!object->IsKindOf(cObject::e_Brick) || object->GetType() == cObject::e_Gate) continue;
        if (IsInsideWall(object->GetPos())) continue;
        // Whether the brick is a target is asked before its list kind changes, so the answer
        // cannot depend on the change. The count then drops, because the ball is not expected to
        // reach a brick outside the wall.
        const bool target = IsTargetBrick(object);
        object->SetListKind(cObject::e_ListNone);
        if (target) --m_TargetBricks;
    }
}

void cImpact::Clear()
{
    m_TargetBricks = 0;
    m_Balls = 0;
    cLevel::Clear();
}

// Keeps the two counters in step with the objects that die. A target brick lowers m_TargetBricks,
// which Tick compares with 0 for the win; a ball lowers m_Balls, and the last one costs a life at
// once. The base class is called last, after the object has been read.
bool cImpact::OnObjectDeath(cObject* object)
{
    if (!object) return false;
    if (object->IsKindOf(cObject::e_Brick) && IsTargetBrick(object))
    {
        // Only plain bricks still in a collision list leave their line behind for rebuilding.
        // Other target kinds, and bricks dropped by DropOutsideBricks, are counted but not stored.
        if (object->GetListKind() != cObject::e_ListNone && object->GetType() == cObject::e_Brick)
        {
            orv::string line = TakeSpareLine();
            static_cast<const cBrick*>(object)->WriteParams(line);
            m_DestroyedBricks.push_back(std::move(line));
        }
        --m_TargetBricks;
    }
    else if (object->GetType() == cObject::e_Ball)
    {
        --m_Balls;
        // A ball that dies while the finished level is winding down must not turn a win into a
        // lost life.
        if (m_Balls <= 0 && GetState() != e_lvlFinish) SetState(e_lvlLostLife);
    }
    return cLevel::OnObjectDeath(object);
}

void cImpact::OnTargetBrickAdded(cObject* brick)
{
    if (brick) ++m_TargetBricks;
}

// Picks a damaged brick for a repairer. The first walk returns the first fitting gate at once and
// otherwise counts the candidates; the second walks to the drawn one. Both use the same test and
// nothing changes between them, so the count and the pick agree.
int cImpact::GetRandomBrick()
{
    // Two walks of their own instead of a list: nothing is allocated, and a search the caller has
    // under way stays where it is.
    auto worked = [this](unsigned id)
    {
        // Scans the repairers for one that already has this brick, so that two are not sent to the
        // same place. It runs last in the candidate test because it costs a whole walk for each
        // brick.
        for (iterator it = Begin(); it != End(); ++it)
            if ((*it)->GetType() == cObject::e_Repairer)
                if (const cRepairer* repairer = dynamic_cast<const cRepairer*>(*it))
                    if (repairer->GetBrick() == id) return true;
        return false;
    };
    auto candidate = [this, &worked](iterator it)
    {
        cObject* object = *it;
        if (!MatchesKind(object, cObject::e_Brick) || object->GetType() == cObject::e_BallFactory)
            return false;
        const cBrick* brick = static_cast<const cBrick*>(object);
        // A strike of 0 means undamaged, so there is nothing to repair; a dying brick is past
        // repair.
        if (brick->GetState() == cObject::e_Death || brick->GetStrike() == 0.0f) return false;
        return !worked(it.GetId());
    };
    int count = 0;
    for (iterator it = Begin(); it != End(); ++it)
    {
        if (!candidate(it)) continue;
        if ((*it)->GetType() == cObject::e_Gate) return static_cast<int>(it.GetId());
        ++count;
    }
    if (count == 0) return 0;
    // With 3 candidates and a draw of 7, pick is 1: the first candidate lowers it to 0 and the
    // second is returned. The return for a count of 0 above also keeps this division from a zero
    // divisor.
    int pick = RandomDraw() % count;
    for (iterator it = Begin(); it != End(); ++it)
        if (candidate(it) && (*it)->GetType() != cObject::e_Gate && pick-- == 0)
            return static_cast<int>(it.GetId());
    return 0;
}

// Runs the level's states in fixed steps: Start waits for the bat, Playing watches the target
// count, LostLife brings the bat back to the middle, and Finish waits for the closing scene before
// EndFinish. Work done once on entering a state is in OnStateChange.
void cImpact::Tick()
{
    cLevel::Tick();
    switch (GetState())
    {
    case e_lvlStart:
        if (cBat* bat = GetBat())
            if (bat->GetState() == cObject::e_Life) SetState(e_lvlPlaying);
        break;
    case e_lvlPlaying:
        if (m_pPointerEffect) m_pPointerEffect->Tick();
        // A boss level is not decided by bricks, so this skips both the flak help and the win test
        // below.
        if (IsBossLevel()) break;
        // The clock runs only while few target bricks are left. Every 7 seconds one flak attack
        // goes to the first target brick in registry order that is still in a collision list, and
        // the clock starts again even if none was found.
        if (m_TargetBricks <= c_nHelpBricks)
        {
            s_fFlakClock += c_fTick;
            if (s_fFlakClock >= c_fFlakHelpDelay)
            {
                for (iterator it = Begin(); it != End(); ++it)
                    if (IsTargetBrick(*it) && (*it)->GetListKind() != cObject::e_ListNone)
                    {
                        FlakAttack(static_cast<int>(it.GetId()), true);
                        break;
                    }
                s_fFlakClock = 0.0f;
            }
        }
        if (m_TargetBricks <= 0)
        {
            // The result must be set before the state, because OnStateChange reads it on entering
            // Finish.
            SetResult(e_resComplete);
            SetState(e_lvlFinish);
        }
        break;
    case e_lvlLostLife:
    {
        if (m_BatId == 0) break;
        cObject* bat = GetObject(static_cast<unsigned>(m_BatId));
        const vec3 pos = bat->GetPos();
        // The bat's x shrinks by a factor of 1.05 each tick until it truncates to 0, that is until
        // it lies between -1 and 1. From x = 100 this takes 95 ticks, and only then is it decided
        // whether play goes on.
        if (static_cast<int>(pos.x) != 0)
            bat->SetPosXYZ(pos.x / c_fBatGlide, pos.y, pos.z);
        else if (GetLives() > 0)
        {
            SetState(e_lvlStart);
            bat->SetState(cObject::e_Birth);
        }
        else
        {
            SetResult(e_resGameOver);
            SetState(e_lvlFinish);
        }
        break;
    }
    case e_lvlFinish:
        if (GetResult() == e_resComplete)
        {
            cBat* bat = GetBat();
            if (!bat)
            {
                // No bat left to fly off: the level is over all the same.
                EndFinish();
                break;
            }
            // After a win the bat first waits until no bonus object is left, so the last ones can
            // still be caught. Then it flies off, and the level ends at the height limit or after
            // 10 seconds, whichever comes first.
            if (bat->GetState() == cBat::e_FlyOff)
            {
                s_fFlyOffClock += c_fTick;
                if (s_fFlyOffClock > c_fFlyOffTime || bat->GetPos().y >= c_fFlyOffHeight)
                {
                    EndFinish();
                    // Zeroed here because the clock outlives the level; otherwise the next level's
                    // flight would start with the time used up. The bat pointer is not used after
                    // EndFinish, which has cleared the level.
                    s_fFlyOffClock = 0.0f;
                }
            }
            else if (CountObjects(cObject::e_Bonus) == 0)
                bat->SetState(cBat::e_FlyOff);
        }
        else if (GetResult() == e_resGameOver && !IsObject(static_cast<unsigned>(m_BatId)))
            EndFinish();
        break;
    default:
        break;
    }
}

// The objects go first, then the application is told, and the state becomes None last, which also
// holds when no services are installed.
void cImpact::EndFinish()
{
    Clear();
    if (cGameServices* services = GetGameServices()) services->EndLevel(this);
    SetState(e_lvlNone);
}

void cImpact::Update(float dt)
{
    cLevel::Update(dt);
    // Outside Playing these timers stand still, so a bonus loses no time while a lost life is
    // played out. The number given with each timer is the bonus kind used in OnBonus and
    // OnBonusEnd.
    if (GetState() != e_lvlPlaying) return;
    TickBonusTimer(&m_TimeBallDefence, 8, dt);
    UpdateBonusBricks(dt);
    TickBonusTimer(&m_TimeBallExplosive, 15, dt);
    TickBonusTimer(&m_TimeCrazyBall, 25, dt);
    TickBonusTimer(&m_TimeBlinkBall, 27, dt);
    TickBonusTimer(&m_TimeDrunkBall, 29, dt);
    UpdateHelp(dt);
    TickBonusTimer(&m_TimeFlaksOff, 35, dt);
}

// Does the work that belongs to entering a state, before the base class has its turn. Returning
// false for a lost life during Finish refuses the change.
bool cImpact::OnStateChange(int oldState, int newState)
{
    // A bat lost while a finished level waits is no lost life: the result stands.
    if (oldState == e_lvlFinish && newState == e_lvlLostLife) return false;
    cBat* bat = GetBat();
    if (newState == e_lvlStart)
    {
        // Every start, the first as well as the one after a lost life, puts a new ball on the bat
        // and raises m_Balls again.
        AddBall("attach");
        if (bat) bat->SetState(cObject::e_Birth);
    }
    else if (newState == e_lvlLostLife)
    {
        LoseLife(1);
        if (bat) bat->SetState(cObject::e_Death);
        // Clears the field for the next try: balls, bombs, shells and robots die, bullets are
        // reset, and bosses survive but hold their attacks for 7 seconds. Bricks are left as they
        // are.
        for (iterator it = Begin(); it != End(); ++it)
        {
            cObject* object = *it;
            const unsigned type = object->GetType();
            if (object->IsKindOf(cObject::e_Boss))
            {
                if (cBoss* boss = dynamic_cast<cBoss*>(object)) boss->DelayAttacks(c_fBossRestart);
            }
            else if (type == cObject::e_Bullets)
            {
                if (cBullets* bullets = dynamic_cast<cBullets*>(object)) bullets->Reset();
            }
            else if (type == cObject::e_Ball || type == cObject::e_Bomb || type == cObject::e_Shell ||
                     object->IsKindOf(cObject::e_Robot))
                object->SetState(cObject::e_Death);
        }
    }
    else if (newState == e_lvlFinish && GetResult() == e_resGameOver)
    {
        if (bat) bat->SetState(cBat::e_Destroyed);
    }
    return cLevel::OnStateChange(oldState, newState);
}

// With cheat mode on, digits typed under Shift collect into a bonus number that is triggered when
// Shift is released: Shift with 1 and 4 gives bonus 14. Delete kills every listed brick, or every
// boss in a boss level.
void cImpact::OnInput(int kind, int value)
{
    cLevel::OnInput(kind, value);
    if (GetGameSettings().iCheatMode == 0) return;
    if (kind == orv::cInput::e_KeyDown && value >= e_keyDigit1 && value <= e_keyDigit0)
    {
        if (IsHeld(e_keyShiftLeft) || IsHeld(e_keyShiftRight))
            m_CheatDigits += value == e_keyDigit0 ? '0' : static_cast<char>('0' + value - 1);
    }
    else if (kind == orv::cInput::e_KeyDown && value == e_keyDelete)
    {
        const unsigned family = IsBossLevel() ? cObject::e_Boss : cObject::e_Brick;
        for (iterator it = Begin(); it != End(); ++it)
            if ((*it)->IsKindOf(family) && (*it)->GetListKind() != cObject::e_ListNone)
                (*it)->SetState(cObject::e_Death);
    }
    else if (kind == orv::cInput::e_KeyUp && (value == e_keyShiftLeft || value == e_keyShiftRight))
    {
        const int bonus = orv::StrToInt(m_CheatDigits);
        // Emptied before the bonus runs, so the next number starts afresh.
        m_CheatDigits.clear();
        OnBonus(bonus);
    }
}

void cImpact::Render()
{
    cLevel::Render();
    if (GetGameSettings().iRenderInfo == 0) return;
    cDebugLine lines[4];
    // FormatString takes its arguments by address, so they are named locals that live until the
    // calls are done.
    const orv::cFormatArg balls(m_Balls), bricks(m_TargetBricks), objects(CountObjects(0)),
        state(GetLevelStateWord(GetState()));
    orv::FormatString(lines[0].text, "Balls: %i, Bricks: %i", &balls, &bricks);
    orv::FormatString(lines[1].text, "Objects: %i", &objects);
    orv::FormatString(lines[2].text, "State: %s", &state);
    const orv::cFormatArg size(GetRpgLevel(0)), ammo(GetRpgLevel(1)), power(GetRpgLevel(2)),
        defence(GetRpgLevel(3));
    orv::FormatString(lines[3].text, "RPG: BatSize=%i, Ammo=%i, Power=%i, Defence=%i", &size, &ammo, &power,
                      &defence);
    const float ys[4] = {585.0f, 570.0f, 555.0f, 540.0f};
    const float sizes[4] = {15.0f, 15.0f, 13.0f, 13.0f};
    for (int i = 0; i < 4; ++i)
        lines[i].y = ys[i], lines[i].size = sizes[i];
    RenderDebugLines(orv::g_pRender, lines, 4);
}

// Draws the pointer effect over the base class's effects as blended sprites. Depth writing is off
// so that its transparent parts do not hide what is drawn later. Every state changed here is set
// back at the end, since later drawing would otherwise inherit it.
void cImpact::RenderObjectsEffects(orv::cRender* render)
{
    cLevel::RenderObjectsEffects(render);
    if (!render || !m_pPointerEffect) return;
    render->SetCulling(false);
    render->SetDepthWrite(false);
    render->SetBlend(d3d8gl::D3DBLEND_SRCALPHA, d3d8gl::D3DBLEND_INVSRCALPHA);
    render->SetVertexFormat(orv::SpriteVertexFormat());
    m_pPointerEffect->Render();
    render->SetBlend(0, 0);
    render->SetVertexFormat(orv::cVertexFormat());
    render->SetCulling(true);
    render->SetDepthWrite(true);
    render->SetTexture(nullptr);
}
