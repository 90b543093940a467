/*
 * Gives a boss its patrol limits from the wall's bounds and splits them around x = 0 while at
 * least two bosses are out of Death. Both outputs are written only after every check has passed.
 */
#include "objects/boss_range.h"

#include "level/level.h"
#include "objects/object.h"

int CountLiveBosses(cLevel* level)
{
    if (!level) return 0;
    int count = 0;
    for (cLevel::iterator it = level->Begin(); it != level->End(); ++it)
    {
        const cObject* object = *it;
        if (object->GetType() == cObject::e_Boss && object->GetState() != cObject::e_Death) ++count;
    }
    return count;
}

bool GetBossXRange(cLevel* level, float x, float radius, float* minX, float* maxX)
{
    if (!level || !minX || !maxX) return false;
    if (!level->IsObject(static_cast<unsigned>(level->m_WallId))) return false;
    vec3 low, high;
    if (!level->GetWallBounds(&low, &high)) return false;
    *minX = low.x;
    *maxX = high.x;
    // A dying boss is still registered; only the ones still fighting share the width.
    if (CountLiveBosses(level) >= 2)
    {
        // Wall -40 to 40 and radius 8: a boss at -10 gets -40 to -8.
        if (x <= 0.0f)
            *maxX = -radius;
        else
            *minX = radius;
    }
    return true;
}
