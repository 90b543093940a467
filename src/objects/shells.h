#pragma once
// The projectiles that end in an explosion: the homing missile on a curved path, the falling bomb,
// the meteor out of the sky and the cannon ball on its arc. None does damage itself: each ends in an
// explosion, or, for a missile that reaches its target, in the target's own response.
#include <memory>
#include <vector>

#include "core/curve.h"
#include "core/mat4.h"
#include "core/string.h"
#include "core/vec.h"
#include "graphics/body.h"
#include "objects/object.h"

class cEmitterHandle;
class cMaterial;
class cMesh;

class cShellBase : public cObject
{
public:
    cShellBase(cLevel* level, int ownerId);
    ~cShellBase() override;

    unsigned GetType() const override { return e_ShellBase; }
    cBound* GetBound(int index) override;
    int GetBoundCount() const override;
    void Render() override;
    void RenderDebug() override;
    // Never with the owner.
    bool CanCollide(cObject* other) override;
    // At most its own death and a new explosion, which blasts at its tick, outside the collision pass.
    bool CollideChangesOnlyParties() const override { return true; }
    // The trail follows.
    void SetPosXYZ(float x, float y, float z) override;

    virtual void SetBase(const orv::string& name) { SetResources(name, name, name); }
    // A missing body keeps the one the object has.
    virtual void SetResources(const orv::string& meshName, const orv::string& bodyName,
                              const orv::string& materialName);
    // The smoke trail of missiles and bombs; nothing in the base.
    virtual void CreateTrail() {}

    int GetOwner() const { return m_Owner; }

protected:
    const cMesh* m_pMesh = nullptr;
    const cMaterial* m_pMaterial = nullptr;
    cBody m_Body;
    std::unique_ptr<cEmitterHandle> m_pTrail;
    int m_Owner = 0;
};

// The missile: along its path at a steady speed, then homing on its target.
class cShell : public cShellBase
{
public:
    explicit cShell(cLevel* level);
    ~cShell() override;

    unsigned GetType() const override { return e_Shell; }
    void Tick() override;
    void Update(float dt) override;
    void Render() override;
    void CreateTrail() override;

    // The explosion at the end has 1.5 times this radius.
    virtual void SetBlastRadius(float radius) { m_fBlast = radius; }
    // Speed 0 keeps the speed.
    virtual void SetPath(const std::vector<vec3>& points, float speed);
    virtual void SetTarget(int targetId, float speed);
    virtual void SetHeading(const vec3& heading);
    virtual vec3 GetHeading() const { return m_Heading; }

    int GetTarget() const { return m_Target; }

private:
    float m_fBlast = 0.0f;
    curve_CatmullRomSpline<vec3> m_Path;
    float m_fPathTime = 0.0f;
    int m_Target = 0;
    vec3 m_Heading;
    float m_fSpeed = 30.0f;
    mat4 m_Orientation;
    mat4 m_DrawMatrix;
};

// Falls down the playfield, blasting each contact, at most one every 0.06 s.
class cBomb : public cShellBase
{
public:
    cBomb(cLevel* level, int ownerId);

    unsigned GetType() const override { return e_Bomb; }
    void Tick() override;
    void Update(float dt) override;
    bool CanCollide(cObject* other) override;
    // Tested in the playfield plane whatever its height.
    bool Intersect(float* dist, int* ownBound, int* otherBound, cObject* other) override;
    // A test, hit or miss, marks the step as tested: the pass tries it with everything.
    bool GetCollisionReach(cCollisionReach*) override { return false; }
    void Collide(cObject* other) override;
    void CreateTrail() override;

private:
    float m_fFallSpeed = 0.0f;
    float m_fCollisionTimer = 0.0f;
    bool m_bTested = false;
};

// Falls from the sky and takes part in one collision pass at the playfield plane.
class cMeteor : public cShellBase
{
public:
    explicit cMeteor(cLevel* level);
    ~cMeteor() override;

    unsigned GetType() const override { return e_Meteor; }
    void Tick() override;
    void Update(float dt) override;
    void Render() override;
    bool CanCollide(cObject* other) override;
    bool Intersect(float* dist, int* ownBound, int* otherBound, cObject* other) override;
    // A test, hit or miss, moves it to the plane: the pass tries it with everything.
    bool GetCollisionReach(cCollisionReach*) override { return false; }
    void Collide(cObject* other) override;
    void SetPosXYZ(float x, float y, float z) override;
    void CreateTrail() override;

    // Units per 1/40 s.
    virtual void SetVelocity(const vec3& v) { m_Velocity = v; }

private:
    std::unique_ptr<cEmitterHandle> m_pSmoke;
    vec3 m_Velocity{0.0f, 0.0f, -1.0f};
    vec3 m_SpinAxis;
    float m_fSpinAngle = 0.0f;
    bool m_bTested = false;
};

// Two seconds on a parabola to its landing point, then an explosion.
class cCannonBall : public cShellBase
{
public:
    explicit cCannonBall(cLevel* level);

    unsigned GetType() const override { return e_CannonBall; }
    void Tick() override;
    void Update(float dt) override;

    virtual void SetTarget(float x, float y) { m_Landing = vec3(x, y, 0.0f); }

    const vec3& GetLanding() const { return m_Landing; }

private:
    vec3 m_Landing;
    vec3 m_Start;
    float m_fFlightTime = 0.0f;
};
