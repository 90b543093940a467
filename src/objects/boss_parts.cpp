/*
 * Works on plain lists indexed by part, where -1 marks a part that is gone: counts what can still
 * break off, shares the strength over that count, draws a random part to break and keeps the bound
 * indices in step with the bodies.
 */
#include "objects/boss_parts.h"

#include <limits>

#include "core/random.h"
#include "graphics/body.h"

namespace
{

const char* const c_PartNames[e_bpCount] = {
    "base",    "l_hand",  "r_hand",  "gun00",   "gun01",   "gun02",   "laser00",
    "laser01", "laser02", "shell00", "shell01", "shell02", "shell03",
};

} // namespace

const char* GetBossPartName(int part)
{
    return part >= 0 && part < e_bpCount ? c_PartNames[part] : "";
}

int CountBossBreakableParts(const std::vector<int>& parts)
{
    int count = 0;
    for (size_t i = e_bpLeftHand; i < parts.size(); ++i)
        if (parts[i] != -1) ++count;
    return count;
}

float GetBossDamagePerPart(float strength, int breakableParts)
{
    if (breakableParts <= 0) return std::numeric_limits<float>::infinity();
    return strength / static_cast<float>(breakableParts);
}

int PickBossRandomBreak(const std::vector<int>& parts)
{
    const int count = CountBossBreakableParts(parts);
    if (count == 0) return -1;
    int position = RandomInt(0, count - 1);
    // With both hands and three guns left the draw is 0 to 4: 0 to 2 pick a gun, 3 and 4 run past
    // the weapons.
    for (size_t i = e_bpGunFirst; i < parts.size(); ++i)
    {
        if (parts[i] == -1) continue;
        if (position-- == 0) return static_cast<int>(i);
    }
    return -1;
}

void RemoveBossPartBound(std::vector<int>& partBounds, int part, cBody& own, cBody* view)
{
    if (part < 0 || static_cast<size_t>(part) >= partBounds.size()) return;
    const int bound = partBounds[part];
    if (bound < 0) return;
    own.RemoveBound(static_cast<unsigned>(bound));
    if (view) view->RemoveBound(static_cast<unsigned>(bound));
    partBounds[part] = -1;
    // Bounds {0, 1, 2, 3} without part 1 become {0, -1, 1, 2}.
    for (int& index : partBounds)
        if (index > bound) --index;
}
