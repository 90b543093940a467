/*
 * Turns a brick line's kind code into a class in two separate ways: a table gives the class name,
 * a switch makes the object. Nothing ties the two together, so a new kind needs the same code in
 * both.
 */
#include "objects/brick_factory.h"

#include "objects/brick.h"
#include "objects/gate.h"
#include "objects/brick_kinds.h"
#include "objects/flak.h"

namespace
{

// The kind codes of the brick line and the class each one makes, by code.
const char* const s_KindClasses[] = {
    "cBrick",       "cLockBrick", "cKeyBrick", "cExplBrick",   "cBombBrick", "cOneWayBrick", "cBallBrick",
    "cBallFactory", "cGate",      "cMagnetto", "cTransmitter", "cReceiver",  "cFlak",
};
// Follows the table's length: its 13 entries admit codes 0 to 12.
constexpr int c_KindCount = static_cast<int>(sizeof(s_KindClasses) / sizeof(s_KindClasses[0]));

} // namespace

const char* GetBrickKindClass(int kindCode)
{
    // The range test comes before the index, so -1 or 13 gives entry 0 instead of reading outside
    // the table.
    return kindCode >= 0 && kindCode < c_KindCount ? s_KindClasses[kindCode] : s_KindClasses[0];
}

cBrick* CreateBrick(cLevel* level, int kindCode)
{
    switch (kindCode)
    {
    case 1:
        return new cLockBrick(level);
    case 2:
        return new cKeyBrick(level);
    case 3:
        return new cExplBrick(level);
    case 4:
        return new cBombBrick(level);
    case 5:
        return new cOneWayBrick(level);
    case 6:
        return new cBallBrick(level);
    case 7:
        return new cBallFactory(level);
    case 8:
        return new cGate(level);
    case 9:
        return new cMagnetto(level);
    case 10:
        return new cTransmitter(level);
    case 11:
        return new cReceiver(level);
    case 12:
        return new cFlak(level);
    // Takes 0, negative codes and those from 13 up, matching the name lookup's fallback.
    default:
        return new cBrick(level);
    }
}
