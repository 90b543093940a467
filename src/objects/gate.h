#pragma once
// The brick robots enter the level from: each robot kind has its spawn period; when one has run out
// and no robot is inside, the gate asks the level for a robot, opens while it walks out and closes
// behind it. Destroyed by balls, it sparks and stops spawning until a repairer mends it.
#include <vector>

#include "core/string.h"
#include "objects/brick.h"

class cGate : public cBrick
{
public:
    enum eState
    {
        e_Open = 3,
        e_Closing = 4,
        e_Opening = 5,
        e_Destroyed = 6, // what e_Death becomes
    };
    // The robot kinds by spawn index.
    enum eRobotIndex
    {
        e_RobotProvider = 0,
        e_RobotRepairer = 1,
        e_RobotGuard = 2,
        e_RobotKamikaze = 3,
        e_RobotKindCount = 4,
    };

    explicit cGate(cLevel* level);
    ~cGate() override;

    unsigned GetType() const override { return e_Gate; }
    void Tick() override;
    void Update(float dt) override;
    void Collide(cObject* other) override;
    // Destroyed, it takes the robots still rising out of it along.
    bool CollideChangesOnlyParties() const override { return false; }
    bool OnStateChange(int oldState, int newState) override;
    // e_Death becomes e_Destroyed.
    void SetState(int state) override;
    // The brick line with the four spawn periods "{p0,p1,p2,p3}".
    orv::string GetParams() const override;
    bool SetParams(const orv::string& line) override;
    // A repaired destroyed gate comes back to life.
    void SetStrike(float strike) override;

    virtual void AddRobotInside() { ++m_RobotsInside; }
    virtual void RemoveRobotInside()
    {
        if (m_RobotsInside > 0) --m_RobotsInside;
    }
    // Only ever lengthens a kind's timer; e_Robot addresses every kind.
    virtual void SetRobotTimer(float delay, unsigned robotType);
    // Comma-separated periods by robot index.
    virtual void SetRobotPeriods(const orv::string& text);
    virtual bool IsWorking() const { return GetState() != e_Destroyed; }
    // "provider", "repairer", "guard", "kamikaze"; "" for other types.
    static orv::string GetRobotName(unsigned robotType);
    // -1 for other types.
    static int GetRobotIndex(unsigned robotType);
    // e_Robot for other indices.
    static unsigned GetRobotType(int index);

    int GetRobotsInside() const { return m_RobotsInside; }
    const std::vector<float>& GetPeriods() const { return m_Periods; }
    const std::vector<float>& GetTimers() const { return m_Timers; }

private:
    std::vector<float> m_Periods;
    std::vector<float> m_Timers;
    int m_RobotsInside = 0;
    float m_fSparkTimer = 0.0f;
};
