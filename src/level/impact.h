#pragma once
// The normal level: the ball is launched from the bat, bricks fall, a life goes with the last ball,
// and the level is won when no target brick is left (in a boss level, with the last boss). It counts
// its target bricks and balls, lets the flaks help near the end, spawns the robots its gates ask for,
// keeps the lines of destroyed bricks for the providers and carries out its own bonuses.
#include <memory>

#include "level/level.h"

class cShineHandle;

class cImpact : public cLevel
{
public:
    cImpact();
    ~cImpact() override;

    void Render() override;
    void Tick() override;
    void Update(float dt) override;
    void OnInput(int kind, int value) override;
    int GetLevelKind() const override { return 1; }
    bool OnBonus(int kind) override;
    bool OnBonusEnd(int kind) override;
    // A damaged brick no repairer works on: the first such gate, else one drawn at random; 0 for none.
    int GetRandomBrick() override;
    // Counts the ball in play.
    int AddBall(const orv::string& mode) override;
    // Counts a target brick; 0 when the line made no registered object.
    int AddBrick(const orv::string& line) override;
    // "provider", "repairer", "guard" or "kamikaze" within the balance's limits; 0 when none was made.
    int AddRobot(const orv::string& name) override;
    void Clear() override;
    bool OnObjectDeath(cObject* object) override;
    // An unlocked lock brick: its death will count down the target bricks, so it counts up now.
    void OnTargetBrickAdded(cObject* brick) override;
    void RenderObjectsEffects(orv::cRender* render) override;
    bool OnStateChange(int oldState, int newState) override;

    // Ball bonuses on every ball present now: two companions at 45 degrees either side of each.
    virtual void TripleBall();
    // A homing flak shell at every robot and boss; the gates send none for a while.
    virtual void DestroyRobots();
    // A reflector across the wall under the bat line, each further one half a unit lower.
    virtual void AddReflector();
    virtual void RepairBricks();
    // After the bricks are built: bricks outside the wall (gates excepted) leave the collision lists.
    virtual void DropOutsideBricks();
    virtual void UpdateBonusBricks(float dt);
    virtual void UpdateHelp(float dt);

    int m_TargetBricks = 0;
    int m_Balls = 0;
    float m_TimeBallDefence = 0.0f;
    float m_BonusBrickClock = 0.0f;
    float m_TimeBallExplosive = 0.0f;
    float m_TimeCrazyBall = 0.0f;
    float m_TimeBlinkBall = 0.0f;
    float m_TimeDrunkBall = 0.0f;
    float m_TimeHelp = 0.0f;
    float m_TimeFlaksOff = 0.0f;
    int m_BonusBricks = 0;
    std::unique_ptr<cShineHandle> m_pBonusBrickShine; // marks the latest bonus brick; null for none
    float m_HelpClock = 0.0f;

    // The two clocks of the whole run: the flak help of Playing and the bat's flight of Finish.
    static float GetFlakClock();
    static float GetFlyOffClock();
    static void ResetRunClocks();

private:
    // The chosen id among the target bricks without a bonus; 0 for none. Draws from the generator.
    int PickBonuslessTarget(bool plainOnly);
    void EndFinish();

    // Digits typed with Shift held under cheat mode.
    orv::string m_CheatDigits;
};
