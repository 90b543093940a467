#pragma once
// The base of every robot and boss: a model of six detachable parts that turns and walks smoothly,
// rocks while it walks, shakes and is pushed back when hit, takes damage up to its strength, can be
// frozen, and dies by throwing its parts apart. Movement stays in the playfield plane: the heading is
// an angle about z, 0 along +x.
#include <vector>

#include "core/fader.h"
#include "core/frame_counter.h"
#include "core/mat4.h"
#include "core/string.h"
#include "core/vec.h"
#include "effects/break.h"
#include "graphics/animation.h"
#include "graphics/body.h"
#include "objects/object.h"

class cMaterial;
class cMesh;

class cRobot : public cObject
{
public:
    enum ePart
    {
        e_PartBase = 0,
        e_PartHead = 1,
        e_PartLeftHand = 2,
        e_PartRightHand = 3,
        e_PartLeftLeg = 4,
        e_PartRightLeg = 5,
        e_PartCount = 6,
    };

    explicit cRobot(cLevel* level);
    ~cRobot() override;

    unsigned GetType() const override { return e_Robot; }
    cBound* GetBound(int index) override;
    int GetBoundCount() const override;
    void Tick() override;
    void Update(float dt) override;
    void Render() override;
    void RenderEffects() override;
    void RenderDebug() override;
    bool CanCollide(cObject* other) override;
    void Collide(cObject* other) override;
    // A provider's death takes the brick it carries along with it.
    bool CollideChangesOnlyParties() const override { return false; }
    bool OnStateChange(int oldState, int newState) override;

    // The look from the mesh, material and animation set `meshName` (and their "_" effect variants),
    // the collision body from `bodyName`. Missing names are warned and replaced by the defaults.
    virtual void SetBase(const orv::string& meshName, const orv::string& bodyName);
    // The mesh surface of each part by its name; a missing one is warned and stays -1.
    virtual void FindParts();
    virtual void WalkTo(const vec3& point) { m_Walk.Start(point); }
    virtual void SetWalkSpeed(float speed) { m_Walk.SetSpeed(speed); }
    virtual float GetWalkSpeed() const { return m_Walk.GetSpeed(); }
    virtual void SetStrength(float strength) { m_fStrength = strength; }
    virtual float GetStrength() const { return m_fStrength; }
    // Held to 0 .. strength.
    virtual void SetStrike(float strike);
    virtual float GetStrike() const { return m_fStrike; }
    virtual void Hit(float damage) { SetStrike(GetStrike() + damage); }
    virtual void Repair(float amount) { SetStrike(GetStrike() - amount); }
    virtual void SetFrozen(bool frozen) { m_bFrozen = frozen; }
    // One step along the walk, or freely along the heading once the walk is over.
    virtual void UpdateWalk(float dt);
    virtual bool IsTurning() const { return m_Heading.GetTarget() != m_Heading.Get(); }
    virtual bool IsWalking() const { return m_Walk.IsMoving(); }
    // The hit shake, 1.5 s, about the axis across the hit's direction.
    virtual void Shake(const vec3& direction);
    // Pushed back at 25 units a second per unit of strength, slowing down at 60 per second.
    virtual void Push(const vec3& direction, float strength);
    virtual bool IsPushed() const { return m_Push.IsMoving(); }
    // The push fader's step result: 0 at rest, 1 moving, 2 just ended.
    virtual int UpdatePush(float dt);
    // Straight from the current heading to `angle`, the long way round when it lies there.
    virtual void TurnTo(float angle) { m_Heading.Start(angle); }
    virtual float GetAngle() const { return m_Heading.Get(); }
    // Towards the object, or towards the middle of the bat line when the id names none.
    virtual void TurnToObject(unsigned id);
    virtual void TurnToDirection(const vec3& direction);
    virtual vec3 GetDirection() const;
    // The band of the playfield the robot walks in: turning back below or above it.
    virtual float GetMinY() const;
    virtual float GetMaxY() const;
    // Hands the part to the break; a missing or lost part is left alone.
    virtual void DetachPart(int part);
    virtual void SetDeathEffect(bool on) { m_bDeathEffect = on; }
    // Launches the detached parts from `centre` for one second; kind -1 picks a physics at random.
    virtual void BreakApart(const vec3& centre, int kind);
    virtual cMesh* GetMesh() const { return m_pMesh; }
    virtual void SetRewarded(bool rewarded) { m_bRewarded = rewarded; }
    virtual bool IsRewarded() const { return m_bRewarded; }

    bool IsFrozen() const { return m_bFrozen; }
    bool HasDeathEffect() const { return m_bDeathEffect; }
    const mat4& GetRenderMatrix() const { return m_RenderMatrix; }
    vec3 GetRenderPos() const { return m_RenderMatrix.GetTranslation(); }
    // Mesh surface of a part, -1 when missing or detached.
    int GetPartSurface(int part) const
    {
        return part >= 0 && part < static_cast<int>(m_Parts.size()) ? m_Parts[static_cast<size_t>(part)] : -1;
    }
    const orv::cBreak& GetBreak() const { return m_Break; }
    const cBody& GetBody() const { return m_Body; }
    const fader<float>& GetHeading() const { return m_Heading; }
    const fader<vec3>& GetWalk() const { return m_Walk; }
    const fader<vec3>& GetPush() const { return m_Push; }
    float GetShakeTime() const { return m_fShakeTime; }
    float GetRock() const { return m_fRock; }
    const cAnimations& GetAnimations() const { return m_Animations; }
    cMesh* GetEffectMesh() const { return m_pEffectMesh; }

    // The hit sounds take turns across every robot of the run.
    static int GetNextHitSound();
    static void ResetHitSoundForTests();
    static const char* GetPartName(int part);

protected:
    cMaterial* m_pMaterial = nullptr;
    cFrameCounter m_MaterialFrames;
    cMesh* m_pMesh = nullptr;
    cAnimations m_Animations;
    std::vector<int> m_Parts;
    cMaterial* m_pEffectMaterial = nullptr; // null without an effect variant
    cFrameCounter m_EffectFrames;
    cMesh* m_pEffectMesh = nullptr; // null without an effect variant
    cAnimations m_EffectAnimations;
    cBody m_Body;
    float m_fStrength = 0.0f;
    float m_fStrike = 0.0f;
    bool m_bFrozen = false;
    fader<float> m_Heading{0.0f, 1.5f};
    fader<vec3> m_Walk{vec3(), 1.3f};
    mat4 m_RenderMatrix;
    float m_fRock = 0.0f;
    float m_fRockDir = 1.0f;
    float m_fShakeTime = -1.0f;
    float m_fShakeAngle = 0.0f;
    float m_fShakeDir = 0.0f;
    fader<vec3> m_Push{vec3(), 60.0f};
    orv::cBreak m_Break;
    bool m_bDeathEffect = true;
    bool m_bRewarded = true;

    // The world matrix turned to the current angle at the current position.
    void FaceAngle();
};
