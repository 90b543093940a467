#include "objects/boss_kinds.h"

namespace
{

template <class T> cBoss* Make(cLevel* level)
{
    return new T(level);
}

struct cBossMaker
{
    const char* id;
    cBoss* (*make)(cLevel*);
};

// The ids as theme files name them; each class reads the table row of its own id.
const cBossMaker c_Makers[] = {
    {"01", Make<cBoss01>},   {"011", Make<cBoss011>}, {"012", Make<cBoss012>}, {"02", Make<cBoss02>},
    {"021", Make<cBoss021>}, {"022", Make<cBoss022>}, {"03", Make<cBoss03>},   {"031", Make<cBoss031>},
    {"032", Make<cBoss032>}, {"04", Make<cBoss04>},   {"05", Make<cBoss05>},
};

} // namespace

cBoss* CreateBoss(cLevel* level, const orv::string& id)
{
    for (const cBossMaker& maker : c_Makers)
        if (id == maker.id) return maker.make(level);
    return nullptr;
}
