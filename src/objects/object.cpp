/*
 * An object registers with its level under an id and stands in at most one of the level's two
 * lists, moving or static. It keeps two placements, the present one and the one last committed,
 * and their difference is the path that the collision tests sweep. A jump through SetPos commits
 * at once, while Move leaves the old placement standing until CommitMove. States change through
 * SetState, which asks OnStateChange first.
 */
#include "objects/object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/scalar.h"
#include "graphics/body.h"
#include "graphics/bound.h"
#include "graphics/bound_intersect.h"
#include "level/level.h"

namespace
{

// frame x world; most bounds sit at their object's origin, so the product is skipped for them.
const mat4 s_Identity;

mat4 PlaceBound(const mat4& frame, const mat4& world)
{
    return frame == s_Identity ? world : frame * world;
}

} // namespace

cObject::cObject(cLevel* level) : m_pLevel(level), m_Id(level ? level->m_Objects.Add(this) : 0) {}

cObject::~cObject()
{
    LeaveLevel();
}

void cObject::Rejoin(cLevel* level)
{
    // Leaving comes first, because it needs the old level and the old id.
    LeaveLevel();
    m_pLevel = level;
    m_Id = level ? level->m_Objects.Add(this) : 0;
    m_World = mat4();
    // Reset together with the present placement, so that no path leads from the old place to the
    // new one.
    m_Previous = mat4();
    m_State = e_None;
    m_ListKind = e_ListNone;
    m_bCommit = true;
}

void cObject::LeaveLevel()
{
    if (!m_pLevel) return;
    m_pLevel->m_Objects.Remove(m_Id);
    // The lists are left through m_pLevel and by m_Id, so both are cleared afterwards. A second
    // call finds no level and returns.
    LeaveLists();
    m_pLevel = nullptr;
    m_Id = 0;
}

unsigned cObject::GetType() const
{
    return e_Object;
}

bool cObject::IsKindOf(unsigned mask) const
{
    // Every bit of the mask must be in the type: type 6 is of kind 2 but not of kind 3. A mask of
    // 0 fits everything.
    return (mask & GetType()) == mask;
}

cLevel* cObject::GetLevel() const
{
    return m_pLevel;
}

cBound* cObject::GetBound(int)
{
    return GetDefaultBound();
}

int cObject::GetBoundFrame(int) const
{
    return 0;
}

int cObject::GetBoundCount() const
{
    return 0;
}

void cObject::Tick()
{
    if (m_State == e_None) SetState(e_Birth);
}

void cObject::Update(float) {}

void cObject::Render() {}

void cObject::RenderEffects() {}

void cObject::RenderDebug() {}

bool cObject::CanCollide(cObject*)
{
    return true;
}

bool cObject::Intersect(float* dist, int* ownBound, int* otherBound, cObject* other)
{
    if (!other) return false;
    const int ownCount = GetBoundCount();
    const int otherCount = other->GetBoundCount();
    if (ownCount <= 0 || otherCount <= 0) return false;

    // One displacement serves all bounds; a turn during the step is not swept.
    const vec3 displacement = m_World.GetTranslation() - m_Previous.GetTranslation();
    for (int i = 0; i < ownCount; ++i)
    {
        const cBound* a = GetBound(i);
        const mat4& frameA = a->GetFrame(static_cast<unsigned>(GetBoundFrame(i)));
        const mat4 placementA = PlaceBound(frameA, m_World);
        for (int j = 0; j < otherCount; ++j)
        {
            const cBound* b = other->GetBound(j);
            const mat4 placementB = PlaceBound(b->GetFrame(static_cast<unsigned>(other->GetBoundFrame(j))), other->m_World);
            if (!a->Intersect(nullptr, placementA, displacement, *b, placementB)) continue;
            if (ownBound) *ownBound = i;
            if (otherBound) *otherBound = j;
            // Measured between the bounds' centres, from where this one started the step: (0, 0)
            // to (3, 4) gives 5. The first pair that meets is reported, which need not be the
            // nearest.
            if (dist) *dist = (PlaceBound(frameA, m_Previous).GetTranslation() - placementB.GetTranslation()).Length();
            return true;
        }
    }
    return false;
}

void cObject::Collide(cObject*) {}

bool cObject::CollideChangesOnlyParties() const
{
    return false;
}

bool cObject::GetCollisionReach(cCollisionReach* reach)
{
    float* box = reach->box;
    // The box starts inside out so that the first bound sets it; without bounds it stays that way.
    box[0] = box[1] = g_fMaxFloat;
    box[2] = box[3] = -g_fMaxFloat;
    reach->grow = 0.0f;
    reach->corner[0] = reach->corner[1] = 0.0f;
    const int count = GetBoundCount();
    const vec3 back = m_Previous.GetTranslation() - m_World.GetTranslation();
    for (int i = 0; i < count; ++i)
    {
        const cBound* bound = GetBound(i);
        const mat4& frame = bound->GetFrame(static_cast<unsigned>(GetBoundFrame(i)));
        mat4 placed;
        // Compared as bytes: most bounds sit at their object's origin, and this runs for every
        // object after every contact.
        const bool atOrigin = std::memcmp(&frame, &s_Identity, sizeof(mat4)) == 0;
        const mat4& m = atOrigin ? m_World : (placed = frame * m_World);
        float hx = 0.0f;
        float hy = 0.0f;
        if (bound->GetType() == cBound::e_btSphere)
        {
            // Sphere tests use the radius in world units, whatever the placement's scale.
            hx = hy = bound->GetSize().x * 0.5f;
            reach->grow = std::max(reach->grow, hx);
        }
        else if (bound->GetType() == cBound::e_btBox)
        {
            // Box tests run in the box's own axes, and the sweep grows the other bound by the box's
            // inscribed size unscaled: only an unscaled box has its reach where its corners are.
            for (int row = 0; row < 3; ++row)
            {
                const float* r = &m.m[row * 4];
                // The squared length of each axis may be off by a thousandth, which leaves room
                // for rounding in a turned matrix.
                if (std::fabs(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] - 1.0f) > 1e-3f) return false;
            }
            const vec3 s = bound->GetSize() * 0.5f;
            // Half the width of the turned box along x: half sides 2 and 1 at 45 degrees give
            // about 2.12.
            hx = std::fabs(m.m[0]) * s.x + std::fabs(m.m[4]) * s.y + std::fabs(m.m[8]) * s.z;
            hy = std::fabs(m.m[1]) * s.x + std::fabs(m.m[5]) * s.y + std::fabs(m.m[9]) * s.z;
            reach->grow = std::max(reach->grow, std::min(s.x, std::min(s.y, s.z)));
            // How far the axes' x parts add up beyond 1: 0 for an upright box, about 0.41 at 45
            // degrees about z.
            reach->corner[0] = std::max(reach->corner[0], std::fabs(m.m[0]) + std::fabs(m.m[4]) + std::fabs(m.m[8]) - 1.0f);
            reach->corner[1] = std::max(reach->corner[1], std::fabs(m.m[1]) + std::fabs(m.m[5]) + std::fabs(m.m[9]) - 1.0f);
        }
        else
        {
            continue; // no test meets other kinds
        }
        const vec3 c = m.GetTranslation();
        // A place or size that is not a finite number has no box to be looked up by; checked here,
        // as the minimum and maximum below would pass over it.
        if (!std::isfinite(hx + hy + c.x + c.y + back.x + back.y)) return false;
        // Both ends of the step are covered. A centre at x = 5 that came from 3, with half width
        // 1, spans 2 to 6.
        box[0] = std::min(box[0], std::min(c.x, c.x + back.x) - hx);
        box[1] = std::min(box[1], std::min(c.y, c.y + back.y) - hy);
        box[2] = std::max(box[2], std::max(c.x, c.x + back.x) + hx);
        box[3] = std::max(box[3], std::max(c.y, c.y + back.y) + hy);
    }
    for (int k = 0; k < 4; ++k)
        if (!std::isfinite(box[k])) return false;
    return std::isfinite(reach->grow);
}

bool cObject::OnStateChange(int, int)
{
    return true;
}

void cObject::SetState(int state)
{
    if (state == m_State) return;
    // The hook runs while m_State still holds the old state, and refusing keeps it. A state set
    // from within a hook that then agrees is overwritten here.
    if (OnStateChange(m_State, state)) m_State = state;
}

int cObject::GetState() const
{
    return m_State;
}

bool cObject::Retire()
{
    return false;
}

void cObject::Remove()
{
    if (m_pLevel) m_pLevel->RemoveObject(static_cast<int>(m_Id));
}

unsigned cObject::GetId() const
{
    return m_Id;
}

orv::string cObject::GetParams() const
{
    return orv::string();
}

bool cObject::SetParams(const orv::string&)
{
    return true;
}

void cObject::SetListKind(int kind)
{
    if (!m_pLevel || kind == m_ListKind) return;
    // The old list is left before the new one is joined, so the id never stands in both.
    if (m_ListKind == e_ListMoving)
        m_pLevel->m_Moving.Erase(m_Id);
    else if (m_ListKind == e_ListStatic)
        m_pLevel->m_Static.Erase(m_Id);
    if (kind == e_ListMoving)
        m_pLevel->m_Moving.Append(m_Id);
    else if (kind == e_ListStatic)
        m_pLevel->m_Static.Append(m_Id);
    m_ListKind = kind;
}

void cObject::LeaveLists()
{
    // The destructor's own, not the kind's override: the kind is already gone.
    cObject::SetListKind(e_ListNone);
}

int cObject::GetListKind() const
{
    return m_ListKind;
}

void cObject::SetPos(const vec3& pos)
{
    SetPosXYZ(pos.x, pos.y, pos.z);
}

void cObject::SetPosXYZ(float x, float y, float z)
{
    m_World.SetPosition(vec3(x, y, z));
    if (m_bCommit)
        CommitMove();
    else
        m_bCommit = true;
}

void cObject::Move(const vec3& d)
{
    MoveXYZ(d.x, d.y, d.z);
}

void cObject::MoveXYZ(float dx, float dy, float dz)
{
    const vec3 pos = GetPos();
    // The flag tells SetPosXYZ not to commit, while the call still goes through a kind's own
    // override. Moves of 1 and 2 along x without a commit are swept as one of 3.
    m_bCommit = false;
    SetPosXYZ(pos.x + dx, pos.y + dy, pos.z + dz);
    // A kind's SetPosXYZ that never reached the base leaves the flag for the next jump otherwise.
    m_bCommit = true;
}

bool cObject::TryMove(const vec3& d)
{
    // Just the end point is tested, and without a level there is no move.
    if (!m_pLevel || !m_pLevel->IsInsideWall(GetPos() + d)) return false;
    Move(d);
    return true;
}

void cObject::CommitMove()
{
    m_Previous = m_World;
}

bool cObject::FindContact(cObject* object, vec3* normal, float* remaining, int* otherBound, cObject* other)
{
    // Both results are cleared first, so they hold zeros on the early returns too.
    if (normal) *normal = vec3(0.0f, 0.0f, 0.0f);
    if (remaining) *remaining = 0.0f;
    if (!object || !other) return false;
    int i = 0;
    int j = 0;
    if (!object->Intersect(nullptr, &i, &j, other)) return false;
    if (otherBound) *otherBound = j;

    const cBound* a = object->GetBound(i);
    const cBound* b = other->GetBound(j);
    const cBound* none = GetDefaultBound();
    // The default bound has no surface to take a contact from.
    if (a == none || b == none) return false;

    mat4 startA = a->GetFrame(static_cast<unsigned>(object->GetBoundFrame(i))) * object->m_Previous;
    const mat4 placementB = b->GetFrame(static_cast<unsigned>(other->GetBoundFrame(j))) * other->m_World;
    const vec3 v = object->m_World.GetTranslation() - object->m_Previous.GetTranslation();
    // Without motion one test at the standing place decides, and the remaining length stays 0.
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) return IntersectBounds(*a, startA, v, *b, placementB, normal);

    constexpr int c_nSubSteps = 5;
    const vec3 s = v * (1.0f / c_nSubSteps);
    const float stepLength = v.Length();
    const float subLength = s.Length();
    for (int k = 1; k <= c_nSubSteps; ++k)
    {
        startA.SetPosition(startA.GetTranslation() + s);
        // The placement is the end of the path so far, and s times k leads to it from the start,
        // the same convention as in Intersect.
        if (!IntersectBounds(*a, startA, s * static_cast<float>(k), *b, placementB, normal)) continue;
        // The part of the step left after the contact: a step of 10 that meets in the third fifth
        // leaves 4.
        if (remaining) *remaining = stepLength - static_cast<float>(k) * subLength;
        return true;
    }
    return false;
}

vec3 ReflectOff(const vec3& direction, const vec3& normal)
{
    if (normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f) return direction;
    const float d = Dot(direction, normal);
    // Already heading away from the surface; mirroring would send it back in.
    if (d > 0.0f) return direction;
    // Needs a normal of length 1: (1, -1) against (0, 1) gives d = -1 and the result (1, 1).
    return direction - normal * (2.0f * d);
}
