#pragma once
// Robots that come out of a gate and go back into one: they rise out of their home gate while it
// stands open, work, walk to a gate and sink into it. A second body follows where the player sees the
// raised robot. The walking robot adds an aimless wander of its heading.
#include "core/fader.h"
#include "graphics/body.h"
#include "objects/robot.h"

class cGate;

class cGateRobot : public cRobot
{
public:
    enum eState
    {
        e_Sinking = 3,
    };

    explicit cGateRobot(cLevel* level);

    unsigned GetType() const override { return e_GateRobot; }
    // The view body, except while a wall is being tested.
    cBound* GetBound(int index) override;
    int GetBoundCount() const override;
    void Tick() override;
    void Update(float dt) override;
    void RenderDebug() override;
    // Walls are ignored on the way to the gate and while sinking.
    bool CanCollide(cObject* other) override;
    bool Intersect(float* dist, int* ownBound, int* otherBound, cObject* other) override;
    // Both bodies: walls meet one, everything else the other.
    bool GetCollisionReach(cCollisionReach* reach) override;
    void Collide(cObject* other) override;
    void SetBase(const orv::string& meshName, const orv::string& bodyName) override;

    virtual void SetGate(unsigned id) { m_nGate = id; }
    virtual unsigned GetGate() const { return m_nGate; }
    // The home gate exists and works.
    virtual bool HasGate() const;
    virtual void EnterGate();
    virtual void LeaveGate();
    // The home gate works and stands open.
    virtual bool IsGateBusy() const;
    // Heads for the home gate, or the first working one; without any it walks off freely in a random
    // direction. True when it goes to a gate.
    virtual bool GoToGate();
    // Moves the view body's bounds to where the raised robot is seen in the playfield plane.
    virtual void UpdateGate();

    float GetRise() const { return m_fRise; }
    void SetRise(float rise) { m_fRise = rise; }
    bool IsGoingToGate() const { return m_bGoingToGate; }
    const cBody& GetViewBody() const { return m_ViewBody; }

protected:
    unsigned m_nGate = 0;
    float m_fRise = 0.0f;
    bool m_bGoingToGate = false;
    cBody m_ViewBody;
    bool m_bUseViewBody = true;

    // The home gate, null when the id names no gate.
    cGate* FindGate() const;
};

class cWalkingRobot : public cGateRobot
{
public:
    explicit cWalkingRobot(cLevel* level);

    unsigned GetType() const override { return e_WalkingRobot; }
    void Tick() override;
    void Update(float dt) override;
    // A commanded turn ends exactly at the angle; the wander resumes from its offset afterwards.
    void TurnTo(float angle) override;
    // The heading plus the wander offset.
    float GetAngle() const override;

    const fader<float>& GetWander() const { return m_Wander; }

protected:
    fader<float> m_Wander{0.0f, 0.62831855f};
};
