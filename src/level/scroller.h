#pragma once
// The timed scrolling level: the bat has a gun from the start, groups of bricks come down from the top
// of the outline along random curves, and a brick reaching the death line fails the stage; the stage
// is completed when its time runs out. Brick lines and groups are only stored while the level is
// built; the bricks appear when a group spawns.
#include <memory>
#include <vector>

#include "core/vec.h"
#include "level/level.h"

class cRobotsEffect;

class cScroller : public cLevel
{
public:
    cScroller();
    ~cScroller() override;

    void Render() override;
    void Tick() override;
    // The base input, then Delete (cheat mode only) ends the time.
    void OnInput(int kind, int value) override;
    int GetLevelKind() const override { return 2; }
    // The base wall; its extents become the spawn area.
    int AddWall(const orv::string& points) override;
    // Stores the line; only a gate (kind code 8) is made now, and its id returned. 0 otherwise.
    int AddBrick(const orv::string& line) override;
    // Stores the brick indices of the group line (every piece after the first three); always 0.
    int AddGroup(const orv::string& line, const std::vector<orv::string>& splines) override;
    // "guard" while the guards are fewer than the balance allows; 0 for anything else.
    int AddRobot(const orv::string& name) override;
    // The stored lines and groups, the time and the spawn clock, then the base.
    void Clear() override;
    // The base effects, then the robots flying across the background.
    void RenderObjectsEffects(orv::cRender* render) override;
    bool OnStateChange(int oldState, int newState) override;

    virtual void SetTimeLeft(float seconds) { m_TimeLeft = seconds; }
    virtual float GetTimeLeft() const { return m_TimeLeft; }
    // A random stored group comes down a random path from the top of the outline: 0 when there is
    // none or it was spawned with bricks, 1 for a group without indices (its moving group stays).
    virtual int SpawnGroup();

    const std::vector<orv::string>& GetBrickLines() const { return m_BrickLines; }
    const std::vector<std::vector<int>>& GetGroups() const { return m_Groups; }
    cRobotsEffect* GetRobotsEffect() const { return m_pRobotsEffect.get(); }

    vec3 m_WallMin;
    vec3 m_WallMax;

    // What belongs to the run rather than to one stage; for tests, which share one run.
    static void ResetRunClocksForTests();

private:
    void TickPlaying();
    void TickCompleted();
    void TickFailed();
    // Clear, the level's end through the services, state None.
    void EndStage();

    std::vector<orv::string> m_BrickLines;
    std::vector<std::vector<int>> m_Groups;
    float m_TimeLeft = 0.0f;
    float m_SpawnClock = 0.0f;
    std::unique_ptr<cRobotsEffect> m_pRobotsEffect;
};
