#pragma once
// The timing of a boss's attacks: each attack phase (object states 4 to 9) has a period and gathers
// time in Life; the first one due while the boss stands is entered. Also the short memory of the
// balls that hit the boss, so that one ball counts once per touch.
#include <cstddef>
#include <vector>

enum eBossPhase
{
    e_bossBrickThrow = 4,
    e_bossDive = 5,
    e_bossGuns = 6,
    e_bossLasers = 7,
    e_bossShells = 8,
    e_bossBomb = 9,
    e_bossPhaseFirst = e_bossBrickThrow,
    e_bossPhaseCount = 6,
};

// The fixed step of the level's tick.
constexpr float c_fBossTick = 0.033333335f;

class cBossPhaseClock
{
public:
    // Seconds between two turns of the phase; 0 means it never comes. Other states are logged and
    // ignored.
    void SetPeriod(int state, float seconds);
    // 0 outside the phases.
    float GetPeriod(int state) const;
    float GetTime(int state) const;
    bool HasPeriod(int state) const { return GetPeriod(state) != 0.0f; }

    // One tick in Life. Every phase with a period, in order, gathers one tick; the first that is due
    // while the boss is not walking starts again from 0 and is returned, and the later ones wait
    // without gathering this tick. 0 when none is due.
    int Advance(bool walking);
    // Takes the seconds off the time every phase with a period has gathered.
    void Delay(float seconds);

private:
    static bool IsPhase(int state)
    {
        return state >= e_bossPhaseFirst && state < e_bossPhaseFirst + e_bossPhaseCount;
    }

    float m_Period[e_bossPhaseCount] = {};
    float m_Time[e_bossPhaseCount] = {};
};

// Balls that hit the boss less than 0.1 s ago.
class cBossBallHits
{
public:
    static constexpr float c_fMemory = 0.1f;

    cBossBallHits() { m_Hits.reserve(8); }
    bool Contains(unsigned ballId) const;
    // Remembers the ball for c_fMemory seconds.
    void Add(unsigned ballId);
    // One tick: every entry loses c_fBossTick and goes at 0 or below.
    void Tick();
    void Clear() { m_Hits.clear(); }
    size_t GetCount() const { return m_Hits.size(); }

private:
    struct cHit
    {
        unsigned ball;
        float seconds;
    };
    std::vector<cHit> m_Hits;
};
