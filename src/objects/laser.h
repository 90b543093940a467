#pragma once
// The beam weapon of a bat or a boss: each shot stretches the mesh "laser" from the laser's position
// along a direction up to the wall, plays its "fire" animation, and hits every brick, robot or bat
// the beam crosses once per shot with the laser's power.
#include <vector>

#include "core/frame_counter.h"
#include "core/mat4.h"
#include "core/vec.h"
#include "graphics/animation.h"
#include "objects/object.h"

class cMaterial;
class cMesh;

class cLaser : public cObject
{
public:
    // `ownerId` is never hit.
    cLaser(cLevel* level, unsigned ownerId);
    ~cLaser() override;

    unsigned GetType() const override { return e_Laser; }
    // 1, so the collision pass tests it; the bound stays the default.
    int GetBoundCount() const override { return 1; }
    void Tick() override;
    void RenderEffects() override;
    // While firing, each brick, robot or bat once per shot; never the owner; never while blocked.
    bool CanCollide(cObject* other) override;
    // The beam as a ray from the gun against the other's bounds, widened by half the thickness; the
    // distance is where it meets the nearest (0 for one around the gun), so hits come nearest first.
    bool Intersect(float* dist, int* ownBound, int* otherBound, cObject* other) override;
    // The beam is not where the object stands.
    bool GetCollisionReach(cCollisionReach*) override { return false; }
    void Collide(cObject* other) override;
    // It only notes what it hit in its own list.
    bool CollideChangesOnlyParties() const override { return true; }

    virtual void SetBeam(float power, float thickness)
    {
        m_fPower = power;
        m_fThickness = thickness;
    }
    // Length 0 reaches the wall, or the open side between the outline's ends; without either there is
    // no shot. Ignored while firing, its position too.
    virtual void Fire(const vec3& position, const vec3& direction, float length);
    // Bricks take it as damage.
    virtual float GetPower() const { return m_fPower; }
    virtual vec3 GetBeamDirection() const { return m_BeamDirection; }
    virtual bool IsFiring() const;
    virtual void SetWidth(float width) { m_fWidth = width; }
    virtual void SetBlocked(bool blocked) { m_bBlocked = blocked; }

    unsigned GetOwner() const { return m_Owner; }
    float GetBeamLength() const { return m_fBeamLength; }

private:
    const cMesh* m_pMesh = nullptr;
    cAnimations m_Animations;
    const cMaterial* m_pMaterial = nullptr;
    cFrameCounter m_TextureFrames;
    float m_fMeshLength = 1.0f;
    unsigned m_Owner;
    mat4 m_BeamMatrix;
    vec3 m_BeamDirection;
    float m_fBeamLength = 0.0f;
    float m_fPower = 1.0f;
    float m_fThickness = 1.0f;
    std::vector<unsigned> m_HitList;
    float m_fWidth = 1.0f;
    bool m_bBlocked = false;
};
