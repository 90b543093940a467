#pragma once
// A gun brick: a wall part, a base that turns about z and a gun that tilts. Idle, it sweeps its gun
// about at random; given a request from the shared queue it turns to the target and fires two homing
// shells, one from each barrel. It cannot be destroyed; switched off, it shows a break and waits.
#include <vector>

#include "core/fader.h"
#include "core/mat4.h"
#include "core/vec.h"
#include "graphics/mesh.h"
#include "objects/brick.h"
#include "objects/flak_requests.h"

class cFlak : public cBrick
{
public:
    enum eState
    {
        e_Firing = 3,
        e_Off = 4,
    };
    // Indices of the part surfaces and matrices.
    enum ePart
    {
        e_PartBase = 0,
        e_PartGun = 1,
        e_PartWall = 2,
        e_PartCount = 3,
    };
    using cRequest = cFlakRequest;

    explicit cFlak(cLevel* level);
    ~cFlak() override;

    unsigned GetType() const override { return e_Flak; }
    void Tick() override;
    void Render() override;
    bool DrawsMeshOnly() const override { return false; }
    void RenderEffects() override;
    // Refuses e_Death.
    bool OnStateChange(int oldState, int newState) override;
    // Also finds the part surfaces of the new stage mesh.
    void SetStrike(float strike) override;
    // Turns the gun, not the body.
    void Rotate(float angle) override;

    virtual bool IsAimed() const { return !IsTurning(); }
    // e_Life when on, the switched-off state when not.
    virtual void SetActive(bool on);
    virtual bool IsTurning() const;
    virtual void SetTurn(float angle, bool immediate);
    virtual float GetTurn() const { return m_Turn.Get(); }
    virtual void SetElevation(float angle, bool immediate);
    virtual float GetElevation() const { return m_Elevation.Get(); }
    virtual void AimAt(const vec3& direction, bool immediate);
    virtual vec3 GetAimDirection() const;
    // The two barrel ends in the world; false without a gun part or any output.
    virtual bool GetMuzzles(vec3* first, vec3* second) const;
    // The oldest request for this flak or for any; false when there is none, and always without a
    // gun part (the current stage's), since such a flak could never fire.
    virtual bool TakeRequest();

    static void PostRequest(int targetId, int flakId) { PostFlakRequest(targetId, flakId); }
    static void ClearRequests() { ClearFlakRequestQueue(); }

    const cRequest& GetRequest() const { return m_Request; }
    const mat4& GetPartMatrix(int part) const { return m_PartMatrices[static_cast<size_t>(part)]; }
    int GetPartSurface(int part) const { return m_PartSurfaces[static_cast<size_t>(part)]; }
    // Whether the current stage mesh has the gun surface.
    bool HasGun() const;

    // The repair sounds take turns across every flak of the run: 53, 54, 53, ...
    static int GetNextRepairSound();
    // Back to the first repair sound, as at program start; for tests, which share one run.
    static void ResetRepairSoundForTests();

private:
    // The part's surface in the current stage mesh; null when it has none.
    const cMesh::cSurface* PartSurface(int part) const;
    // A request addressed to another live, active flak that has a gun: that flak serves it.
    bool IsServedElsewhere(int flakId) const;
    // The current request's point: its target object's position, or its position without a target;
    // false when the target object is gone.
    bool TargetPoint(vec3& point);
    void UpdatePartMatrices();
    void TickIdle();
    void TickFiring();
    // One shell from the muzzle on a path 0.7 of the way to the target, homing from there.
    void Fire(const vec3& muzzle, const vec3& target);

    fader<float> m_Turn{0.0f, 0.2f};
    fader<float> m_Elevation{0.0f, 0.2f};
    std::vector<int> m_PartSurfaces;
    std::vector<mat4> m_PartMatrices;
    int m_EffectSurface = -1;
    cRequest m_Request;
    float m_fShotDelay = 0.0f;
    int m_Shots = 0;
    std::vector<vec3> m_ShotPath; // reused for every shot
};
