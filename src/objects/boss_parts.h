#pragma once
// What a boss knows of its thirteen parts apart from its robot body: their names, the damage that
// breaks one off, the random choice of the part a blow without a target breaks, and the removal of a
// broken part's bound from the collision bodies.
#include <vector>

class cBody;

// Part indices: base, two hands, three guns, three lasers, four shell launchers.
enum eBossPart
{
    e_bpBase = 0,
    e_bpLeftHand = 1,
    e_bpRightHand = 2,
    e_bpGunFirst = 3,
    e_bpLaserFirst = 6,
    e_bpShellFirst = 9,
    e_bpCount = 13,
};

// "base", "l_hand", "r_hand", "gun00".."gun02", "laser00".."laser02", "shell00".."shell03"; "" for an
// index out of range.
const char* GetBossPartName(int part);

// Attached parts (surface index not -1) other than the base, the hands included.
int CountBossBreakableParts(const std::vector<int>& parts);

// The damage that breaks off the next part: the strength shared over the breakable parts, and
// infinite when there are none, so that no part ever breaks off.
float GetBossDamagePerPart(float strength, int breakableParts);

// The part a blow without a known target breaks off, or -1 for none. One draw RandomInt(0, n - 1)
// over the n breakable parts picks a position among the attached weapon parts in ascending order;
// a draw beyond them breaks nothing, so base and hands never break off at random. No draw when n is 0.
int PickBossRandomBreak(const std::vector<int>& parts);

// Takes the part's bound out of the boss's own body and, when given, out of the view body that
// mirrors it index by index, and lowers every later index in `partBounds` so that each remaining
// part still names its own bound. The part's entry becomes -1. Nothing for a part without a bound.
void RemoveBossPartBound(std::vector<int>& partBounds, int part, cBody& own, cBody* view);
