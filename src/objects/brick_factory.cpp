#include "objects/brick_factory.h"

#include "objects/brick.h"

cBrick* CreateBrick(cLevel* level, int kindCode)
{
    // The kinds 1 to 12 are chosen here as their classes are built; until then every code is plain.
    static_cast<void>(kindCode);
    return new cBrick(level);
}
