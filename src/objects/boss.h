#pragma once
// The large enemy of a boss level: a gate robot of thirteen parts that patrols a band above the bat
// line, hovers facing the bat and attacks in timed phases (brick throw, dive, gun bursts, lasers,
// shell salvo, bomb drop). Damage breaks its parts off one by one; it dies in a sequence of
// explosions, a burning spinning fall and a final break-up. Never created by itself: the boss
// classes give it their data.
#include <memory>
#include <vector>

#include "core/fader.h"
#include "core/mat4.h"
#include "core/vec.h"
#include "objects/boss_parts.h"
#include "objects/boss_phases.h"
#include "objects/gate_robot.h"

class cEmitterHandle;
struct cBossVariant;

class cBoss : public cGateRobot
{
public:
    explicit cBoss(cLevel* level);
    ~cBoss() override;

    unsigned GetType() const override { return e_Boss; }
    void Tick() override;
    void Update(float dt) override;
    void Render() override;
    bool CanCollide(cObject* other) override;
    void Collide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;
    // The gate robot's look, then the bound of each part by its name.
    void SetBase(const orv::string& meshName, const orv::string& bodyName) override;
    // Base and hands always; guns, lasers and launchers only for the phases the boss has.
    void FindParts() override;
    // The change of the strike also goes to the level's boss damage and towards the next break.
    void SetStrike(float strike) override;
    void UpdateWalk(float dt) override;
    int UpdatePush(float dt) override;
    // The part's bound leaves both bodies; the other parts keep naming their own bounds.
    void DetachPart(int part) override;

    virtual void SetPeriod(int state, float seconds) { m_Clock.SetPeriod(state, seconds); }
    virtual float GetPeriod(int state) const { return m_Clock.GetPeriod(state); }
    // Back to Life with the seconds taken off every phase's time. A boss in Death is left alone.
    virtual void DelayAttacks(float seconds);
    virtual void SetYRange(float low, float high);
    virtual void SetGunBurst(float interval, int count);
    virtual void SetLaserBeam(float power, float thickness);
    virtual void FireGun(int part, const vec3& from);
    // Along the heading down to the death line.
    virtual void FireLaser(int part, const vec3& from);
    // A shell at a point up to 5 units around the target.
    virtual void FireShell(const vec3& from, const vec3& target);
    // 0 picks one at random (PickBossRandomBreak).
    virtual void BreakPart(int part);
    virtual void CreatePartSmoke(int part, const vec3& minVelocity, const vec3& maxVelocity);
    virtual void StartPartSmoke(int part);
    virtual void StopPartSmoke(int part);
    // 35 swings of the amplitude about the boss's own x axis.
    virtual void Tremble(float speed, float amplitude);
    virtual bool IsTrembling() const { return m_nTrembles > 0; }
    virtual float GetRangeMinY() const;
    virtual float GetRangeMaxY() const;
    virtual float GetRangeMinX() const { return m_fMinX; }
    virtual float GetRangeMaxX() const { return m_fMaxX; }
    virtual void UpdateXRange();
    // The centre of the part's surface box in the world; false for a part that is missing or gone.
    virtual bool GetPartCentre(vec3& out, int part) const;
    virtual bool GetPartSize(vec3& out, int part) const;

    // Read by tests and the level.
    int GetPartBound(int part) const
    {
        return part >= 0 && part < e_bpCount ? m_PartBounds[static_cast<size_t>(part)] : -1;
    }
    unsigned GetWeapon(int part) const
    {
        return part >= 0 && part < e_bpCount ? m_Weapons[static_cast<size_t>(part)] : 0u;
    }
    const cBossPhaseClock& GetClock() const { return m_Clock; }
    float GetDamagePerPart() const { return m_fDamagePerPart; }
    float GetDamageSinceBreak() const { return m_fDamageSinceBreak; }
    float GetPause() const { return m_fPause; }
    float GetCount() const { return m_fCount; }
    unsigned GetTargetBrick() const { return m_nTargetBrick; }
    unsigned GetCarried() const { return m_nCarried; }
    int GetGunBurst() const { return m_nGunBurst; }
    float GetGunInterval() const { return m_fGunInterval; }
    float GetLaserPower() const { return m_fLaserPower; }
    float GetLaserThickness() const { return m_fLaserThickness; }
    float GetLowY() const { return m_fLowY; }
    float GetHighY() const { return m_fHighY; }
    const vec3& GetFallVelocity() const { return m_FallVelocity; }
    const cEmitterHandle* GetFire() const { return m_pFire.get(); }
    const cEmitterHandle* GetPartSmoke(int part) const
    {
        return part >= 0 && part < e_bpCount ? m_PartSmoke[static_cast<size_t>(part)].get() : nullptr;
    }
    const cBossBallHits& GetBallHits() const { return m_BallHits; }
    const fader<vec3>& GetHover() const { return m_Hover; }

    // The ball hit sounds take turns across every boss of the run.
    static int GetNextHitSound();
    static void ResetHitSoundForTests();

protected:
    // The row's data for the current player's difficulty, the model and the band; the boss classes
    // call it from their constructors.
    void ApplyVariant(const cBossVariant& variant);

    float m_fLowY = 0.0f;
    float m_fHighY = 100.0f;
    float m_fMinX = 0.0f;
    float m_fMaxX = 0.0f;
    std::vector<int> m_PartBounds;
    fader<vec3> m_Hover{vec3(), 7.0f};
    fader<vec3> m_Carry{vec3(), 5.0f};
    unsigned m_nTargetBrick = 0;
    unsigned m_nCarried = 0;
    std::vector<unsigned> m_Weapons;
    std::vector<std::unique_ptr<cEmitterHandle>> m_PartSmoke;
    cBossPhaseClock m_Clock;
    float m_fCount = 0.0f;
    float m_fTimer = 0.0f;
    float m_fPause = 0.0f;
    fader<vec3> m_Arms{vec3(), 1.0f};
    mat4 m_LeftArm;
    mat4 m_RightArm;
    float m_fGunInterval = 0.3f;
    int m_nGunBurst = 5;
    float m_fLaserPower = 1.5f;
    float m_fLaserThickness = 0.5f;
    float m_fDamageSinceBreak = 0.0f;
    float m_fDamagePerPart = 0.0f;
    cBossBallHits m_BallHits;
    fader<float> m_Tremble{0.0f, 2.5f};
    int m_nTrembles = 0;
    vec3 m_FallVelocity;
    vec3 m_Spin;
    std::unique_ptr<cEmitterHandle> m_pFire;
    std::unique_ptr<cEmitterHandle> m_pSmoke;
    // The final break-up has begun; its end is reported once.
    bool m_bBrokenUp = false;
    bool m_bReported = false;

private:
    bool HasHands() const;
    bool IsLive(unsigned id, unsigned type) const;
    void EnterPhase4();
    void TickDeath();
    void UpdateBrickThrow(float dt);
    void UpdateDive(float dt);
    void UpdateBomb(float dt);
    void CreateWeapons();
    float GetMeshRadius() const;
};
