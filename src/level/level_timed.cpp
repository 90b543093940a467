// The bonuses that act over time: the brick lightning, a chain of delayed strikes climbing from the bat
// through the bricks; the bombing from the top of the outline; and the meteor shower from the camera.
#include <cmath>

#include "core/intersect.h"
#include "core/random.h"
#include "effects/beam_effects.h"
#include "graphics/camera.h"
#include "level/balance.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/object.h"

namespace
{

float PlanarDistance(const vec3& a, const vec3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

constexpr float c_LightningStep = 0.1f;   // seconds between the strikes of two steps of the chain
constexpr float c_LightningShow = 0.4f;   // seconds a beam shows before its blow
constexpr float c_LightningClimb = 4.0f;  // a strike goes at least this far up
constexpr float c_LightningReach = 10.0f; // between the bricks' mesh spheres

} // namespace

void cLevel::StartLightning()
{
    if (!m_Lightnings.empty()) return; // one lightning at a time
    if (!IsObject(static_cast<unsigned>(m_BatId))) return;
    std::vector<cObject*> candidates;
    for (iterator it = Begin(); it != End(); ++it)
        if (IsTargetBrick(*it)) candidates.push_back(*it);
    if (candidates.empty()) return;

    const vec3 bat = GetObject(static_cast<unsigned>(m_BatId))->GetPos();
    cObject* nearest = nullptr;
    float best = 3.4028235e38f;
    for (cObject* brick : candidates)
    {
        const float d = PlanarDistance(brick->GetPos(), bat);
        if (d < best) best = d, nearest = brick;
    }
    if (!nearest) return; // every distance was NaN
    m_Lightnings.push_back({m_BatId, static_cast<int>(nearest->GetId()), c_LightningStep, -1});
    ChainLightning(nearest, candidates, c_LightningStep);
}

void cLevel::ChainLightning(cObject* source, std::vector<cObject*>& candidates, float delay)
{
    if (!source) return;
    const vec3 from = source->GetPos();
    const float sourceRadius = GetBrickMeshRadius(source);
    std::vector<cObject*> kept;
    for (cObject*& candidate : candidates)
    {
        if (!candidate) continue;
        if (candidate == source)
        {
            candidate = nullptr; // a brick is a source once
            continue;
        }
        const vec3 to = candidate->GetPos();
        if (!(to.y >= from.y + c_LightningClimb) || IsLightningTarget(candidate)) continue;
        const float gap = PlanarDistance(from, to) - sourceRadius - GetBrickMeshRadius(candidate);
        if (gap <= c_LightningReach) kept.push_back(candidate);
    }
    if (kept.empty()) return;

    size_t chosen[3];
    size_t count = 0;
    for (int draw = 0; draw < 3; ++draw)
    {
        const size_t index = static_cast<size_t>(RandomDraw()) % kept.size();
        bool seen = false;
        for (size_t k = 0; k < count; ++k)
            seen = seen || chosen[k] == index;
        if (!seen) chosen[count++] = index;
    }
    // Depth first: each chosen brick's own branch is planned before the next chosen brick.
    for (size_t k = 0; k < count; ++k)
    {
        cObject* target = kept[chosen[k]];
        m_Lightnings.push_back(
            {static_cast<int>(source->GetId()), static_cast<int>(target->GetId()), delay, -1});
        ChainLightning(target, candidates, delay + c_LightningStep);
    }
}

bool cLevel::IsLightningTarget(cObject* object)
{
    if (!object) return false;
    const int id = static_cast<int>(object->GetId());
    for (const cLightningEntry& entry : m_Lightnings)
        if (entry.m_Target == id || entry.m_Source == id) return true;
    return false;
}

void cLevel::UpdateLightning(float dt)
{
    if (m_Lightnings.empty()) return;
    bool anyActive = false;
    // By index: a blow may destroy a brick, and the level must not lose its place in the list.
    for (size_t i = 0; i < m_Lightnings.size(); ++i)
    {
        if (!(m_Lightnings[i].m_Delay > 0.0f)) continue;
        anyActive = true;
        cLightningEntry& entry = m_Lightnings[i];
        entry.m_Delay -= dt;
        if (entry.m_Delay > 0.0f) continue;
        if (!IsObject(static_cast<unsigned>(entry.m_Target)))
        {
            // The beam at a brick that is gone goes with it.
            if (entry.m_Sprite != -1 && m_pLightningEffect)
                m_pLightningEffect->Free(static_cast<unsigned>(entry.m_Sprite));
            entry.m_Sprite = -1;
            entry.m_Delay = 0.0f;
            continue;
        }
        cObject* target = GetObject(static_cast<unsigned>(entry.m_Target));
        if (entry.m_Sprite == -1)
        {
            if (!IsObject(static_cast<unsigned>(entry.m_Source)))
            {
                entry.m_Delay = 0.0f;
                continue;
            }
            // A full effect gives no slot (-2 as an int), which the beam calls ignore.
            const unsigned slot = m_pLightningEffect ? m_pLightningEffect->Alloc() : orv::cSpriteBuffer::e_NoSlot;
            if (m_pLightningEffect)
                m_pLightningEffect->SetBeamTo(GetObject(static_cast<unsigned>(entry.m_Source))->GetPos(),
                                              target->GetPos(), slot);
            entry.m_Sprite = static_cast<int>(slot);
            PlayGameSound(51);
            entry.m_Delay = c_LightningShow;
            continue;
        }
        const int sprite = entry.m_Sprite;
        entry.m_Sprite = -1;
        if (m_pLightningEffect) m_pLightningEffect->Free(static_cast<unsigned>(sprite));
        if (target->IsKindOf(cObject::e_Brick)) HitByLightning(target);
    }
    if (!anyActive)
    {
        ClearLightnings();
        OnBonusEnd(31);
    }
}

void cLevel::ClearLightnings()
{
    if (m_pLightningEffect)
        for (const cLightningEntry& entry : m_Lightnings)
            if (entry.m_Sprite != -1) m_pLightningEffect->Free(static_cast<unsigned>(entry.m_Sprite));
    m_Lightnings.clear();
}

void cLevel::UpdateBombing(float dt)
{
    TickBonusTimer(&m_TimeBombing, 24, dt);
    if (m_TimeBombing == 0.0f) return;
    m_BombingClock += dt;
    if (!(m_BombingClock > gb().fTimeBombingDelta)) return;
    m_BombingClock = 0.0f;
    const float x = RandomFloat(m_BatMinX, m_BatMaxX);
    const float y0 = GetBottom();
    float distance = 0.0f;
    // Straight up from the bat's line to the outline; an outline open above x drops nothing now.
    if (!IntersectWall(&distance, vec3(x, y0, 0.0f), vec3(0.0f, 1.0f, 0.0f))) return;
    DropBomb(vec3(x, y0 + distance, 0.0f));
}

void cLevel::UpdateMeteors(float dt)
{
    TickBonusTimer(&m_TimeMeteor, 32, dt);
    if (m_TimeMeteor == 0.0f) return;
    m_MeteorClock += dt;
    if (!(m_MeteorClock > gb().fTimeMeteorDelta)) return;
    m_MeteorClock = 0.0f;

    std::vector<cObject*> candidates;
    for (iterator it = Begin(); it != End(); ++it)
    {
        cObject* o = *it;
        if (o->IsKindOf(cObject::e_Brick) && o->GetListKind() != cObject::e_ListNone &&
            o->GetState() != cObject::e_Death && o->GetType() != cObject::e_Flak && o->GetType() != cObject::e_Gate)
            candidates.push_back(o);
    }
    vec3 target;
    if (candidates.size() < 10)
    {
        // Few bricks left: anywhere in the outline's box, which may lie outside the outline itself.
        vec3 min, max;
        if (!GetWallBounds(&min, &max)) return;
        const float x = RandomFloat(min.x, max.x);
        const float y = RandomFloat(min.y, max.y);
        target = vec3(x, y, 0.0f);
    }
    else
    {
        const size_t i = static_cast<size_t>(RandomDraw()) % candidates.size();
        const size_t j = static_cast<size_t>(RandomDraw()) % candidates.size();
        target = (candidates[i]->GetPos() + candidates[j]->GetPos()) * 0.5f;
    }

    const cCamera* camera = GetCurrentCamera();
    if (!camera) return;
    // Back along the view direction to the camera's own plane.
    const vec3 normal = Cross(camera->m_vRight, camera->m_vUp);
    const float plane[4] = {normal.x, normal.y, normal.z, -Dot(normal, camera->m_vPosition)};
    vec3 start;
    if (!IntersectRayPlane(target, -camera->m_vDirection, plane, start)) return;
    LaunchMeteor(start, camera->m_vDirection);
}
