#pragma once
// The player's bat: it holds balls until launch and aims them, gives a falling ball its new direction
// from where it hit, carries the gun, laser and cannon parts the bonuses switch on and the magnet and
// attractor parts, grows and shrinks with the enlarge bonus, and dies when a boss, a shell, a bomb, an
// explosion, a laser, bullets or a kamikaze hits it. At the end of a level it flies off in one of three
// ways; destroyed, it tumbles away trailing fire and smoke. Its look is a base mesh with named part
// surfaces drawn by the player's upgrade levels.
#include <memory>
#include <vector>

#include "core/fader.h"
#include "core/frame_counter.h"
#include "core/mat4.h"
#include "core/string.h"
#include "core/vec.h"
#include "graphics/body.h"
#include "graphics/bound.h"
#include "objects/object.h"

class cEmitterHandle;
class cMaterial;
class cMesh;

class cBat : public cObject
{
public:
    enum eState
    {
        e_FlyOff = 3,    // the level is won
        e_Destroyed = 4, // tumbling away; removes itself below z = -70
    };
    // Indices into the part surface vectors.
    enum ePart
    {
        e_PartBat = 0,
        e_PartBase = 1,   // + defence upgrade level, first pass; 1 in the effect pass
        e_PartGun = 6,    // + ammo upgrade level
        e_PartLaser = 11, // + power upgrade level
        e_PartCannon = 16,
        e_PartMagnet = 17,
        e_PartAttractor = 18,
        e_PartCount = 19,
    };
    // Entries of the bound indices.
    enum eBoundEntry
    {
        e_BoundBat = 0,
        e_BoundBase = 1,
    };

    struct cHeldBall
    {
        unsigned ballId;
        int pointerSlot; // quad of the level's pointer effect
    };

    explicit cBat(cLevel* level);
    ~cBat() override;

    unsigned GetType() const override { return e_Bat; }
    // The bat box for the index of the bound "bat", else bound i of the body.
    cBound* GetBound(int index) override;
    int GetBoundCount() const override;
    void Tick() override;
    void Update(float dt) override;
    void Render() override;
    void RenderEffects() override;
    void RenderDebug() override;
    void Collide(cObject* other) override;
    // Its death loses a life: every ball, shell and robot of the level dies with it.
    bool CollideChangesOnlyParties() const override { return false; }
    bool OnStateChange(int oldState, int newState) override;
    // Carries the held balls, tilts while moving, and takes the bullets and emitters along.
    void SetPosXYZ(float x, float y, float z) override;

    // Holds the ball on top of the bat box, aimed by the bounce direction at its place.
    virtual void AttachBall(unsigned ballId);
    // Every held ball flies on with its direction and speed.
    virtual void ReleaseBalls();
    virtual bool HasBall(unsigned ballId) const;
    virtual void Enlarge(bool on);
    virtual void SetGun(bool on);
    // Two bullets now and again every refire time while on; off stops automatic fire.
    virtual void FireGun(bool on);
    virtual void SetCannon(bool on);
    virtual void FireCannon();
    virtual void SetLaser(bool on);
    virtual void FireLaser();
    // Material, effect material, meshes, part surfaces, body and bound indices from the names.
    virtual void SetBase(const orv::string& name, const orv::string& bodyName);
    // Away from a point below the middle of the bat's top: the farther out, the flatter.
    // (0, 0, 0) without the bound "bat".
    virtual vec3 GetBounceDir(const vec3& ballPos);
    virtual void Wobble();
    virtual void Recoil(float amount);
    // The held ball's aiming line, from the ball to the outline.
    virtual void UpdatePointer(cHeldBall& entry);
    // 0 without the bound "bat".
    virtual float GetWidth() const;
    virtual float GetEnlargedScale() const;
    // The bat box follows the width.
    virtual void UpdateSize();
    // Entry k of the bound indices; 0 when k is neither 0 nor 1.
    virtual int GetBoundIndex(unsigned k) const;

    float GetGunShots() const { return m_fGunShots; }
    float GetCannonShots() const { return m_fCannonShots; }
    float GetLaserShots() const { return m_fLaserShots; }
    // The shot counters stay put while the bat lives: the HUD's bonus bars follow them.
    const float* GetGunShotsPtr() const { return &m_fGunShots; }
    const float* GetCannonShotsPtr() const { return &m_fCannonShots; }
    const float* GetLaserShotsPtr() const { return &m_fLaserShots; }
    float GetRefireTime() const { return m_fRefireTime; }
    unsigned GetBulletsId() const { return m_BulletsId; }
    unsigned GetLaserId() const { return m_LaserId; }
    const std::vector<cHeldBall>& GetHeldBalls() const { return m_HeldBalls; }
    const cBox& GetBatBox() const { return m_BatBox; }
    const mat4& GetRenderMatrix() const { return m_RenderMatrix; }
    const fader<float>& GetWidthFader() const { return m_WidthFader; }
    const fader<float>& GetTilt() const { return m_TiltFader; }
    const fader<float>& GetDip() const { return m_DipFader; }
    // How far the gun parts and the cannon part are pushed down by their last shot.
    const fader<float>& GetGunKick() const { return m_GunKickFader; }
    const fader<float>& GetCannonKick() const { return m_CannonKickFader; }
    float GetWobbleTime() const { return m_fWobbleTime; }
    int GetFlyOffVariant() const { return m_FlyOffVariant; }
    const vec3& GetVelocity() const { return m_Velocity; }
    int GetPartSurface(int part) const { return part >= 0 && part < e_PartCount ? m_PartSurfaces[part] : -1; }
    int GetEffectPartSurface(int part) const
    {
        return part >= 0 && part < e_PartCount ? m_EffectPartSurfaces[part] : -1;
    }
    const cEmitterHandle* GetFireEmitter() const { return m_pFire.get(); }
    const cEmitterHandle* GetSmokeEmitter() const { return m_pSmoke.get(); }

    // The fly-off variant and the explosion sound take turns across every bat of the run; back to
    // the first of each, as at program start, for tests, which share one run.
    static void ResetRunCountersForTests();

protected:
    // The weapons' bullets and laser objects, made by the weapons code; 0 while there are none.
    unsigned m_BulletsId = 0;
    unsigned m_LaserId = 0;

private:
    // The bat's own bullets and laser objects, made with it (the weapons code).
    void CreateWeapons();
    void UpdateFlyOff(float dt);
    void UpdateDestroyed(float dt);
    // The corners of part `part`'s bounding box through its frame 0; false without the surface.
    bool GetPartBox(int part, vec3& min, vec3& max) const;
    // Part `surface` at its frame 0, then `world`; widened along its own x by `scaleX`.
    void DrawPart(const cMesh* mesh, int surface, const mat4& world, float scaleX = 1.0f) const;
    void FreePointer(cHeldBall& entry);

    float m_fGunShots = 0.0f;
    float m_fCannonShots = 0.0f;
    float m_fLaserShots = 0.0f;
    const cMesh* m_pMesh = nullptr;
    const cMesh* m_pEffectMesh = nullptr;
    const cMaterial* m_pMaterial = nullptr;
    const cMaterial* m_pEffectMaterial = nullptr;
    cFrameCounter m_TextureFrames;
    std::vector<int> m_PartSurfaces;
    std::vector<int> m_EffectPartSurfaces;
    cBody m_Body;
    std::vector<int> m_BoundIndices;
    mat4 m_RenderMatrix;
    std::vector<cHeldBall> m_HeldBalls;
    fader<float> m_WidthFader{1.0f, 2.0f};
    cBox m_BatBox;
    float m_fRefireTime = 0.0f;
    fader<float> m_TiltFader{0.0f, 0.85f};
    float m_fTiltHold = 0.0f;
    float m_fWobbleTime = -1.0f;
    float m_fWobbleAngle = 0.0f;
    fader<float> m_DipFader{0.0f, 5.0f};
    fader<float> m_GunKickFader{0.0f, 1.0f};
    mat4 m_GunKickMatrix;
    fader<float> m_CannonKickFader{0.0f, 7.0f};
    mat4 m_CannonKickMatrix;
    std::unique_ptr<cEmitterHandle> m_pFire;
    std::unique_ptr<cEmitterHandle> m_pSmoke;
    vec3 m_Velocity;
    float m_Angles[3] = {0.0f, 0.0f, 0.0f};
    float m_fPhase = 0.0f;
    int m_FlyOffVariant = 0;
};
