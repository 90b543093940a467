/*
 * Flies the bullets of a gun as list records, each tied to six vertices of one shared buffer. Fire
 * adds a record and claims a quad, Update moves the bullets and writes their corners, Intersect
 * tests the path gathered since the last test, and RenderEffects draws the whole buffer in one
 * call. A quad whose first two corners coincide is free; no other record of free quads exists, so
 * whoever drops a bullet must also clear its quad.
 */
#include "objects/bullets.h"

#include "effects/effect_formats.h"
#include "graphics/bound.h"
#include "graphics/render.h"
#include "level/game_services.h"
#include "level/level.h"

namespace
{

constexpr unsigned c_nVerticesPerQuad = 6;
// 100 quads of two triangles each: 600 vertices.
constexpr unsigned c_nVertexCount = cBullets::e_QuadCount * c_nVerticesPerQuad;
constexpr int c_nSoundGun = 20;
constexpr float c_fBulletRadius = 0.1f;
// A bullet is tested once it has gathered this much travel since its sweep began.
constexpr float c_fMinSweep = 1.0f;
// Beyond the diagonal of the wall's extents; and the whole reach when there is no wall.
constexpr float c_fReachMargin = 100.0f;
constexpr float c_fReachWithoutWall = 1000.0f;

} // namespace

cBullets::cBullets(cLevel* level, unsigned ownerId)
    : cObject(level), m_Owner(ownerId), m_Vertices(c_nVertexCount), m_fSpeed(gb().fSpeedGunBullet)
{
    // In the corner order that Update writes: left and right at the tail, then at the tip. The
    // texture coordinates never change, so they are set once here.
    static const float s_UV[c_nVerticesPerQuad][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
    for (unsigned i = 0; i < c_nVertexCount; ++i)
    {
        m_Vertices[i].u = s_UV[i % c_nVerticesPerQuad][0];
        m_Vertices[i].v = s_UV[i % c_nVerticesPerQuad][1];
    }
    m_pTexture = orv::FindEffectTexture("part_bullet");
    // The streaks must not bleed into the opposite edge of the picture.
    if (m_pTexture) m_pTexture->SetAddressMode(3);
    // The sphere joins m_Body, where GetBound and Intersect find it as bound 0.
    new cSphere(&m_Body, "bullet_bound", c_fBulletRadius);
    SetListKind(e_ListMoving);
}

cBullets::~cBullets() = default;

cBound* cBullets::GetBound(int)
{
    return m_Body.GetBound(0);
}

int cBullets::GetBoundCount() const
{
    return m_Bullets.empty() ? 0 : 1;
}

void cBullets::Tick()
{
    cObject::Tick();
    if (GetState() == e_Birth)
        SetState(e_Life);
    else if (GetState() == e_Death)
    {
        m_pLevel->OnObjectDeath(this);
        Remove();
    }
}

// A wall 30 wide and 40 high without depth has a diagonal of 50, so bullets fly 150.
float cBullets::GetReach() const
{
    vec3 min, max;
    if (m_pLevel && m_pLevel->GetWallBounds(&min, &max)) return (max - min).Length() + c_fReachMargin;
    return c_fReachWithoutWall;
}

// Takes the index of the first vertex, not the number of the quad. Six corners on one point draw
// nothing and mark the quad as free for Fire.
void cBullets::ClearQuad(int quad)
{
    for (unsigned k = 0; k < c_nVerticesPerQuad; ++k)
        m_Vertices[static_cast<size_t>(quad) + k].vPosition = g_vZero;
}

void cBullets::Update(float dt)
{
    if (GetState() != e_Life || m_Bullets.empty()) return;
    const vec3 d = m_Direction;
    // At right angles to the flight, in the plane. With the direction (0, 1, 0), side is (1, 0, 0)
    // and q is (0, 4, 0), which makes a streak 2 wide and 8 long around the bullet.
    const vec3 side(d.y, -d.x, 0.0f);
    const vec3 q = d * 4.0f;
    const vec3 step = d * (m_fSpeed * dt);
    const float stepLength = step.Length();
    const float deathLine = m_pLevel->GetDeathLine();
    const float reach = GetReach();
    for (auto it = m_Bullets.begin(); it != m_Bullets.end();)
    {
        cBullet& b = *it;
        // The start of the sweep moves only here. Intersect merely sets the flag, so all objects
        // tested between two updates see the same whole sweep, and a sweep still too short goes on
        // growing.
        if (b.fresh)
        {
            b.previous = b.position;
            b.fresh = false;
        }
        b.position += step;
        b.travel += stepLength;
        if (deathLine > b.position.y || b.travel > reach)
        {
            ClearQuad(b.quad);
            // erase returns the next bullet, so the loop goes on without the increment; b must not
            // be used after it.
            it = m_Bullets.erase(it);
            continue;
        }
        const vec3& p = b.position;
        cMesh::cVertex* v = &m_Vertices[static_cast<size_t>(b.quad)];
        v[0].vPosition = p - side - q;
        v[1].vPosition = p + side - q;
        v[2].vPosition = p - side + q;
        v[3].vPosition = p - side + q;
        v[4].vPosition = p + side - q;
        v[5].vPosition = p + side + q;
        ++it;
    }
}

void cBullets::RenderEffects()
{
    orv::cRender* render = orv::g_pRender;
    if (!render || m_Vertices.empty() || m_Bullets.empty()) return;
    render->SetTransform(orv::cRender::e_Texture, g_Identity);
    // The corners are already in world space.
    render->SetTransform(orv::cRender::e_World, g_Identity);
    render->SetTexture(m_pTexture ? m_pTexture->GetDeviceTexture() : nullptr);
    // Free and spent quads lie degenerate at the origin and show nothing.
    render->DrawPrimitives(orv::cRender::e_TriangleList, c_nVertexCount / 3, c_nVertexCount,
                           m_Vertices.data());
}

bool cBullets::CanCollide(cObject* other)
{
    if (!other || other->GetId() == m_Owner) return false;
    return other->IsKindOf(e_Brick) || other->IsKindOf(e_Robot) || other->GetType() == e_Wall ||
           other->GetType() == e_Bat;
}

// Goes bound by bound and, within a bound, bullet by bullet, so the hit reported is the first in
// that order, not the nearest. One call consumes at most one bullet.
bool cBullets::Intersect(float* dist, int* ownBound, int* otherBound, cObject* other)
{
    if (!other || other->GetId() == m_Owner || m_Bullets.empty()) return false;
    const int count = other->GetBoundCount();
    if (count <= 0) return false;
    const cBound* sphere = m_Body.GetBound(0);
    for (int j = 0; j < count; ++j)
    {
        const cBound* bound = other->GetBound(j);
        // GetFrame answers frame 0 for an index out of range.
        const mat4 placement =
            bound->GetFrame(static_cast<unsigned>(other->GetBoundFrame(j))) * other->GetWorld();
        for (auto it = m_Bullets.begin(); it != m_Bullets.end(); ++it)
        {
            cBullet& b = *it;
            const vec3 s = b.position - b.previous;
            // At speed 30 and 60 updates a second a bullet moves 0.5 per update and is tested
            // every second one. Nothing is skipped, as the untested part stays in the sweep.
            if (s.Length() < c_fMinSweep) continue;
            b.fresh = true;
            mat4 at;
            // The height of the bullet is left out: the sphere is tested at z 0.
            at.SetTranslationXYZ(b.position.x, b.position.y, 0.0f);
            if (!sphere->Intersect(nullptr, at, s, *bound, placement)) continue;
            if (ownBound) *ownBound = 0;
            if (otherBound) *otherBound = j;
            // Measured from the start of the sweep to the origin of the other's bound, not to the
            // point of contact.
            if (dist)
                *dist = (vec3(b.previous.x, b.previous.y, b.previous.z - b.position.z) -
                         placement.GetTranslation())
                            .Length();
            // The quad goes first, because b is gone once its record is erased.
            ClearQuad(b.quad);
            m_Bullets.erase(it);
            return true;
        }
    }
    return false;
}

void cBullets::Fire(const vec3& position)
{
    // If no quad is free, the bullet still flies and uses quad 0.
    int quad = 0;
    for (unsigned i = 0; i < e_QuadCount; ++i)
    {
        const cMesh::cVertex* v = &m_Vertices[i * c_nVerticesPerQuad];
        if (v[0].vPosition == v[1].vPosition)
        {
            quad = static_cast<int>(i * c_nVerticesPerQuad);
            break;
        }
    }
    // Taken until the next update writes it, so a second shot in the same frame takes the next one.
    m_Vertices[static_cast<size_t>(quad)].vPosition += vec3(1.0f, 0.0f, 0.0f);
    cBullet bullet;
    bullet.position = position;
    bullet.previous = position;
    bullet.quad = quad;
    bullet.fresh = true;
    m_Bullets.push_back(bullet);
    PlayGameSound(c_nSoundGun);
}

// The buffer keeps its size and its texture coordinates, so firing can start again at once.
void cBullets::Reset()
{
    for (cMesh::cVertex& v : m_Vertices)
        v.vPosition = g_vZero;
    m_Bullets.clear();
}
