#pragma once
// All the bullets of one gun as one level object: plain records flying along one shared direction,
// drawn as one batch of quads and tested by the object's own swept test, which consumes the bullet
// that hits. The object hit reacts in its own response; a bullet never hits the gun's owner.
#include <list>
#include <vector>

#include "core/vec.h"
#include "graphics/body.h"
#include "graphics/mesh.h"
#include "objects/object.h"

namespace orv
{
class cTexture;
}

class cBullets : public cObject
{
public:
    static constexpr unsigned e_QuadCount = 100;

    struct cBullet
    {
        vec3 position;
        vec3 previous;
        int quad = 0;        // index of the quad's first vertex, a multiple of 6
        bool fresh = true;   // the sweep starts again from the position at the next update
        float travel = 0.0f; // distance flown since Fire
    };

    // `ownerId` is the object whose gun this is; it is never hit.
    cBullets(cLevel* level, unsigned ownerId);
    ~cBullets() override;

    unsigned GetType() const override { return e_Bullets; }
    // The one bullet sphere whatever the index.
    cBound* GetBound(int index) override;
    // 1 while a bullet flies, else 0.
    int GetBoundCount() const override;
    void Tick() override;
    void Update(float dt) override;
    void Render() override {}
    void RenderEffects() override;
    void RenderDebug() override {}
    bool CanCollide(cObject* other) override;
    // Every bullet against the other; the first that hits is consumed.
    bool Intersect(float* dist, int* ownBound, int* otherBound, cObject* other) override;
    // The bullets are not where the object stands, and a test restarts their sweeps hit or miss.
    bool GetCollisionReach(cCollisionReach*) override { return false; }
    // No response of their own: the target takes the hit.
    bool CollideChangesOnlyParties() const override { return true; }

    virtual void Fire(const vec3& position);
    // Every bullet gone and every quad freed.
    virtual void Reset();
    virtual void SetSpeed(float speed) { m_fSpeed = speed; }
    virtual float GetSpeed() const { return m_fSpeed; }
    // Callers pass unit vectors.
    virtual void SetDirection(const vec3& d) { m_Direction = d; }
    // The flight direction of every bullet of this gun.
    virtual vec3 GetDirection() const { return m_Direction; }

    // How far a bullet flies before it is dropped: beyond the wall's extents by a good margin, or a
    // fixed reach without a wall. Bullets that miss everything in an outline open towards their flight
    // would otherwise fly, and be tested, for ever.
    float GetReach() const;

    unsigned GetOwner() const { return m_Owner; }
    const std::list<cBullet>& GetBullets() const { return m_Bullets; }
    const std::vector<cMesh::cVertex>& GetVertices() const { return m_Vertices; }

private:
    void ClearQuad(int quad);

    unsigned m_Owner;
    std::list<cBullet> m_Bullets;
    std::vector<cMesh::cVertex> m_Vertices;
    orv::cTexture* m_pTexture = nullptr;
    float m_fSpeed = 0.0f;
    vec3 m_Direction{0.0f, 1.0f, 0.0f};
    cBody m_Body;
};
