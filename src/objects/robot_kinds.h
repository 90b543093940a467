#pragma once
// The four robots gates send into a level: the guard shoots at the ball (and, under the evil-guard
// bonus, at the bat), the kamikaze dives at the bat line, the provider brings back a brick the player
// destroyed, the repairer mends damaged bricks. Strength and walk speed come from the balance record
// when each enters Birth.
#include <memory>

#include "core/fader.h"
#include "core/vec.h"
#include "objects/gate_robot.h"

namespace orv
{
class cSound;
}

class cGuard : public cWalkingRobot
{
public:
    enum eState
    {
        e_Aiming = 4,
    };

    explicit cGuard(cLevel* level);

    unsigned GetType() const override { return e_Guard; }
    void Tick() override;
    void Collide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;

    // A shell along a path of random form from the guard to the point; none when no path results.
    virtual void Shoot(const vec3& point);

    unsigned GetTarget() const { return m_nTarget; }

private:
    unsigned m_nTarget = 0;
    float m_fBonusTime = 0.0f;
    float m_fEvilTime = 0.0f;
};

class cKamikaze : public cWalkingRobot
{
public:
    enum eState
    {
        e_Diving = 4,
    };

    explicit cKamikaze(cLevel* level);
    ~cKamikaze() override;

    unsigned GetType() const override { return e_Kamikaze; }
    void Tick() override;
    void Update(float dt) override;
    // Meets the bat while diving.
    bool CanCollide(cObject* other) override;
    void Collide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;
    float GetMinY() const override;

    float GetTime() const { return m_fTime; }
    const orv::cSound* GetSound() const { return m_pSound.get(); }

private:
    float m_fTime = 0.0f;
    std::unique_ptr<orv::cSound> m_pSound; // the looping dive sound; none without its buffer
};

class cProvider : public cGateRobot
{
public:
    enum eState
    {
        e_SettingBrick = 4,
    };

    explicit cProvider(cLevel* level);

    unsigned GetType() const override { return e_Provider; }
    void Tick() override;
    void Update(float dt) override;
    void Collide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;

    // Takes the brick to carry; false (and nothing kept) for an id the level does not know.
    virtual bool SetBrick(unsigned id);
    // Keeps the carried brick riding on the provider.
    virtual void CarryBrick();

    unsigned GetBrick() const { return m_nBrick; }
    const fader<vec3>& GetBrickPos() const { return m_BrickPos; }

private:
    unsigned m_nBrick = 0;
    fader<vec3> m_BrickPos{vec3(), 4.0f};
};

class cRepairer : public cGateRobot
{
public:
    enum eState
    {
        e_Repairing = 4,
    };

    explicit cRepairer(cLevel* level);

    unsigned GetType() const override { return e_Repairer; }
    void Tick() override;
    void Collide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;

    virtual unsigned GetBrick() const { return m_nBrick; }
    // Stops, gives up its brick and is pushed back.
    virtual void Recoil(const vec3& direction);
    // Keeps a brick that is still damaged, or asks the level for another; true with a target.
    virtual bool FindTarget();
    // Walks to a damaged target; false without one.
    virtual bool GoToTarget();

    // The repair sounds take turns across every repairer of the run.
    static void ResetRepairSoundForTests();

private:
    unsigned m_nBrick = 0;
    float m_fRepairTime = 0.0f;
};
