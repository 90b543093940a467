// The scrolling level: its building, the spawning of groups, its tick with the two ways a stage ends,
// its developer key and its drawing.
#include "level/scroller.h"

#include <algorithm>
#include <climits>

#include "core/format.h"
#include "core/input.h"
#include "core/log.h"
#include "core/random.h"
#include "effects/effect_formats.h"
#include "effects/flying_sprites.h"
#include "effects/particle_creators.h"
#include "graphics/render.h"
#include "level/game_services.h"
#include "objects/bat.h"
#include "objects/brick.h"
#include "objects/brick_factory.h"
#include "objects/group.h"
#include "objects/robot_kinds.h"
#include "objects/wall.h"

namespace
{

// Seconds taken off the clocks per tick. Time is counted, not measured, so 80 seconds last about
// 2400 playing ticks.
constexpr float c_Tick = 0.033333335f;
constexpr int c_KindGate = 8;
constexpr int c_KeyDelete = 211;
// How far above the outline the bat flies before the stage ends.
constexpr float c_fFlyOffHeight = 50.0f;

// These belong to the run, not to a stage: no Clear or level start resets them.
float s_RobotClock = 1.0f;
int s_ExplosionCounter = 0;
vec3 s_FallVelocity(0.0f, -0.2f, 0.0f);

// The leading decimal digits of a piece; 0 when it starts otherwise, INT_MAX past the int range.
int LeadingNumber(const orv::string& piece)
{
    long long value = 0;
    for (char c : piece)
    {
        if (c < '0' || c > '9') break;
        // Clamping at each digit bounds the next step by INT_MAX * 10 + 9, about 21 billion, so no
        // length of digits overflows. "12,7" gives 12; "-4" gives 0, as the sign ends the loop.
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

} // namespace

void cScroller::ResetRunClocksForTests()
{
    s_RobotClock = 1.0f;
    s_ExplosionCounter = 0;
    s_FallVelocity = vec3(0.0f, -0.2f, 0.0f);
}

cScroller::cScroller() : cLevel("scroller"), m_pRobotsEffect(new cRobotsEffect) {}

cScroller::~cScroller()
{
    // The objects go first, while the stored lines they might read still exist.
    cLevel::Clear();
}

// The extents change only when the base made a wall; after a failure or a Clear the old ones stay.
// Group paths, the robots' entry points and the bat's fly-off height all come from them.
int cScroller::AddWall(const orv::string& points)
{
    const int id = cLevel::AddWall(points);
    if (id != 0)
    {
        cObject* object = GetObject(static_cast<unsigned>(id));
        if (object->GetType() == cObject::e_Wall)
            static_cast<cWall*>(object)->GetExtents(m_WallMin, m_WallMax);
    }
    return id;
}

int cScroller::AddBrick(const orv::string& line)
{
    // Stored before any check, gates included: groups name bricks by their position in this list,
    // so leaving a line out would shift the later indices.
    m_BrickLines.push_back(line);
    const std::vector<orv::string> fields = orv::SplitString(line, ",");
    if (fields.size() < 9 || orv::StrToInt(fields[8]) != c_KindGate) return 0;
    // Gates stand in the outline from the start; groups may bring further ones down.
    cBrick* gate = CreateBrick(this, c_KindGate);
    gate->SetParams(line);
    return static_cast<int>(gate->GetId());
}

// The splines go unused because SpawnGroup draws its own paths. Indices are not checked here
// either; SpawnGroup skips those beyond the brick lines.
int cScroller::AddGroup(const orv::string& line, const std::vector<orv::string>&)
{
    const std::vector<orv::string> pieces = orv::SplitString(line, " ");
    std::vector<int> indices;
    for (size_t i = 3; i < pieces.size(); ++i)
        indices.push_back(LeadingNumber(pieces[i]));
    if (!indices.empty()) m_Groups.push_back(std::move(indices));
    return 0;
}

int cScroller::AddRobot(const orv::string& name)
{
    // Guards only: the other kinds have no work in a scrolling stage.
    if (name == "guard")
    {
        if (CountObjects(cObject::e_Guard) >= gb().nGuardMax) return 0;
        return static_cast<int>((new cGuard(this))->GetId());
    }
    WarnUnknownRobot(name);
    return 0;
}

void cScroller::Clear()
{
    m_BrickLines.clear();
    m_Groups.clear();
    // With no time left the first playing tick completes the stage, so SetTimeLeft has to follow
    // Clear, as in FeedLevel. The zero spawn clock brings the first group on the first playing
    // tick.
    m_TimeLeft = 0.0f;
    m_SpawnClock = 0.0f;
    cLevel::Clear();
}

int cScroller::SpawnGroup()
{
    if (m_Groups.empty()) return 0;
    const std::vector<int>& indices = m_Groups[static_cast<size_t>(RandomDraw()) % m_Groups.size()];
    cGroup* group = new cGroup(this);

    // From the top of the outline down to the death line, swinging at random across its width.
    const int count = 10 + RandomDraw() % 6;
    std::vector<vec3> path;
    path.reserve(static_cast<size_t>(count));
    const float death = GetDeathLine();
    for (int i = 0; i < count; ++i)
    {
        // t stops short of 1, so the last point stays above the death line: with 10 points, the
        // top at 100 and the line at -100, it lies at 0.1 * 100 - 0.9 * 100 = -80. TickPlaying
        // lowers released bricks the rest of the way.
        const float t = static_cast<float>(i) / static_cast<float>(count);
        const float r = RandomUnit();
        path.emplace_back(m_WallMin.x + (m_WallMax.x - m_WallMin.x) * r, (1.0f - t) * m_WallMax.y + t * death,
                          0.0f);
    }
    group->Init(cGroup::e_Spline, path, 10.0f + 5.0f * RandomUnit(), 2);
    if (indices.empty()) return 1;

    std::vector<cObject*> bricks;
    for (int index : indices)
    {
        // A number too big for an int arrives from LeadingNumber as INT_MAX and is dropped here.
        if (index < 0 || static_cast<size_t>(index) >= m_BrickLines.size()) continue;
        // The base version is named on purpose: the override would store the line a second time
        // and make nothing but gates.
        const int id = cLevel::AddBrick(m_BrickLines[static_cast<size_t>(index)]);
        if (id == 0) continue;
        cObject* object = GetObject(static_cast<unsigned>(id));
        static_cast<cBrick*>(object)->AttachToGroup(static_cast<int>(group->GetId()));
        bricks.push_back(object);
    }
    if (bricks.empty()) return 0;
    vec3 lo = bricks.front()->GetPos();
    vec3 hi = lo;
    for (const cObject* brick : bricks)
    {
        const vec3 p = brick->GetPos();
        lo = vec3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = vec3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    // One shift for all keeps their arrangement and puts the centre of their positions on the
    // path's start. Bricks at (0, 20) and (10, 30) have the centre (5, 25); a path from (40, 100)
    // moves both by (35, 75).
    const vec3 shift = path.front() - (lo + hi) * 0.5f;
    for (cObject* brick : bricks)
        brick->Move(shift);
    return 0;
}

// A lost life stops neither the time nor the groups, as it shares TickPlaying. Finish branches on
// m_Result, so the result has to be set along with that state. The base tick comes last, even when
// the step before it has just cleared the level.
void cScroller::Tick()
{
    m_pRobotsEffect->Tick();
    switch (m_State)
    {
    case e_lvlStart:
        if (cBat* bat = GetBat())
            if (bat->GetState() == cObject::e_Life) SetState(e_lvlPlaying);
        break;
    case e_lvlPlaying:
    case e_lvlLostLife:
        TickPlaying();
        break;
    case e_lvlFinish:
        if (m_Result == e_resComplete)
            TickCompleted();
        else if (m_Result == e_resGameOver)
            TickFailed();
        break;
    default:
        break;
    }
    cLevel::Tick();
}

void cScroller::TickPlaying()
{
    m_BackOffset[0] += 0.0002f;
    m_BackOffset[1] += 0.0012f;
    // A preview runs for as long as the menu shows it.
    if (!IsPreviewed()) m_TimeLeft -= c_Tick;
    // Checked before the bricks, so one that would cross the death line on the tick the time runs
    // out no longer fails the stage.
    if (m_TimeLeft <= 0.0f)
    {
        SetResult(e_resComplete);
        SetState(e_lvlFinish);
        return;
    }

    m_SpawnClock -= c_Tick;
    if (m_SpawnClock <= 0.0f)
    {
        SpawnGroup();
        m_SpawnClock = RandomFloat(1.7f, 3.0f);
    }

    s_RobotClock -= c_Tick;
    if (s_RobotClock < 0.0f)
    {
        s_RobotClock = RandomFloat(5.0f, 7.0f);
        const int frame = RandomInt(0, 7);
        const float size = RandomFloat(8.0f, 10.0f);
        const int side = RandomInt(0, 20);
        // The second point mirrors x through zero, which suits an outline centred there: a right
        // edge at 80 gives 180 and -180.
        const float x = side < 10 ? m_WallMax.x + 100.0f : m_WallMin.x - 100.0f;
        const float a = RandomFloat(2.0f * m_WallMin.y, 2.0f * m_WallMax.y);
        const float b = RandomFloat(2.0f * m_WallMin.y, 2.0f * m_WallMax.y);
        const float speed = RandomFloat(0.01f, 0.03f);
        m_pRobotsEffect->Add(static_cast<unsigned>(frame), size, vec3(x, a, -30.0f), vec3(-x, b, -30.0f),
                             speed);
    }

    const float death = GetDeathLine();
    const bool preview = IsPreviewed();
    for (iterator it = Begin(); it != End(); ++it)
    {
        cObject* object = *it;
        if (!object->IsKindOf(cObject::e_Brick)) continue;
        // The id may name no existing object, hence IsObject before GetObject.
        const unsigned group = static_cast<unsigned>(static_cast<cBrick*>(object)->GetGroup());
        // A group that has reached the end of its path lets its bricks drop.
        if (IsObject(group) && GetObject(group)->GetState() == cObject::e_Life)
            object->MoveXYZ(0.0f, -0.2f, 0.0f);
        if (object->GetPos().y > death) continue;
        if (preview)
            RemoveObject(static_cast<int>(it.GetId()));
        else
        {
            SetResult(e_resGameOver);
            SetState(e_lvlFinish);
        }
    }
}

// Six calls only count and the seventh does the work, blowing up one grouped brick, so 20 bricks
// take about 140 ticks. Once a pass finds none and no bonus is left, the bat is sent up; a later
// pass that sees it high enough ends the stage. Bricks without a group are left alone.
void cScroller::TickCompleted()
{
    if (s_ExplosionCounter++ < 6) return;
    s_ExplosionCounter = 0;

    bool grouped = false;
    for (iterator it = Begin(); it != End(); ++it)
    {
        cObject* object = *it;
        if (!object->IsKindOf(cObject::e_Brick) || IsRemovalQueued(it.GetId())) continue;
        if (!IsObject(static_cast<unsigned>(static_cast<cBrick*>(object)->GetGroup()))) continue;
        if (grouped) continue;
        grouped = true;
        const vec3 pos = object->GetPos();
        EmitExplosion(GetParticles(), 1, 0.0f, 6.0f, 7.0f, pos);
        EmitSparks(pos, GetParticles(), 30, 0.0f, 0.25f, 0.3f);
        object->SetState(cObject::e_Death);
        // Gates, magnets, teleporters, flaks and endless factories refuse to die: they would keep
        // the stage from ever ending, so they go as they are.
        if (object->GetState() != cObject::e_Death) RemoveObject(static_cast<int>(it.GetId()));
    }
    cBat* bat = GetBat();
    if (!grouped && CountObjects(cObject::e_Bonus) == 0 && bat) bat->SetState(cBat::e_FlyOff);
    if (bat && bat->GetPos().y >= m_WallMax.y + c_fFlyOffHeight) EndStage();
}

// The velocity grows before each move, so the bricks speed up: from the starting value the first
// step is (0, -0.21, -0.03) and the tenth (0, -0.3, -0.3). The bat is sent up at once here, but
// the end still waits for the last grouped brick.
void cScroller::TickFailed()
{
    s_FallVelocity += vec3(0.0f, -0.01f, -0.03f);
    const float death = GetDeathLine();
    bool grouped = false;
    for (iterator it = Begin(); it != End(); ++it)
    {
        cObject* object = *it;
        if (!object->IsKindOf(cObject::e_Brick) || IsRemovalQueued(it.GetId())) continue;
        if (!IsObject(static_cast<unsigned>(static_cast<cBrick*>(object)->GetGroup()))) continue;
        object->Move(s_FallVelocity);
        // Also set for a brick removed just below, so the stage ends on a later tick at the
        // earliest.
        grouped = true;
        if (object->GetPos().y <= death)
        {
            OnObjectDeath(object);
            RemoveObject(static_cast<int>(it.GetId()));
        }
    }
    cBat* bat = GetBat();
    if (bat) bat->SetState(cBat::e_FlyOff);
    if (!grouped && bat && bat->GetPos().y >= m_WallMax.y + c_fFlyOffHeight)
    {
        // A failed stage ends like a completed one: the game goes on to the statistics.
        cScroller::Clear();
        // Set before EndLevel, so whatever reads the result from there on sees a completed stage.
        SetResult(e_resComplete);
        if (cGameServices* services = GetGameServices()) services->EndLevel(this);
        SetState(e_lvlNone);
    }
}

void cScroller::EndStage()
{
    cScroller::Clear();
    if (cGameServices* services = GetGameServices()) services->EndLevel(this);
    SetState(e_lvlNone);
}

bool cScroller::OnStateChange(int oldState, int newState)
{
    if (newState == e_lvlStart)
    {
        if (cBat* bat = GetBat()) bat->SetState(cObject::e_Birth);
    }
    else if (newState == e_lvlLostLife)
    {
        LoseLife(1);
        if (cBat* bat = GetBat()) bat->SetState(cObject::e_Death);
    }
    else if (newState == e_lvlFinish)
    {
        // What is left of the groups keeps moving through the end of the stage.
        for (iterator it = Begin(); it != End(); ++it)
        {
            cObject* object = *it;
            if (object->GetType() == cObject::e_Gate)
                object->SetState(6);
            else if (object->GetType() == cObject::e_Group)
                object->SetState(cObject::e_Life);
        }
    }
    return cLevel::OnStateChange(oldState, newState);
}

// Only the time is cleared; the next TickPlaying then completes the stage in the usual way.
void cScroller::OnInput(int kind, int value)
{
    cLevel::OnInput(kind, value);
    if (GetGameSettings().iCheatMode != 0 && kind == orv::cInput::e_KeyDown && value == c_KeyDelete)
        m_TimeLeft = 0.0f;
}

void cScroller::RenderObjectsEffects(orv::cRender* render)
{
    cLevel::RenderObjectsEffects(render);
    if (!render) return;
    render->SetCulling(false);
    // Blended sprites must not block each other through the depth buffer. The states changed here
    // are put back below for whatever is drawn next.
    render->SetDepthWrite(false);
    render->SetVertexFormat(orv::SpriteVertexFormat());
    render->SetBlend(d3d8gl::D3DBLEND_SRCALPHA, d3d8gl::D3DBLEND_INVSRCALPHA);
    m_pRobotsEffect->Render();
    render->SetBlend(0, 0);
    render->SetCulling(true);
    render->SetDepthWrite(true);
    render->SetTexture(nullptr);
    render->SetVertexFormat(orv::cVertexFormat());
}

void cScroller::Render()
{
    cLevel::Render();
    if (GetGameSettings().iRenderInfo == 0) return;
    cDebugLine lines[2] = {{585.0f, 15.0f, {}}, {555.0f, 13.0f, {}}};
    const orv::cFormatArg time(m_TimeLeft);
    orv::FormatString(lines[0].text, "LevelTime: %.2f", &time);
    const orv::cFormatArg state(GetLevelStateWord(m_State));
    orv::FormatString(lines[1].text, "State: %s", &state);
    RenderDebugLines(orv::g_pRender, lines, 2);
}
