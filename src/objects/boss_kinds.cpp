#include "objects/boss_kinds.h"

#include "objects/boss_variants.h"

namespace
{

const cBossVariant& Row(const char* id)
{
    const cBossVariant* variant = FindBossVariant(id);
    return variant ? *variant : GetBossVariant(0);
}

template <class T> cBoss* Make(cLevel* level)
{
    return new T(level);
}

struct cBossMaker
{
    const char* id;
    cBoss* (*make)(cLevel*);
};

const cBossMaker c_Makers[] = {
    {"01", Make<cBoss01>},   {"011", Make<cBoss011>}, {"012", Make<cBoss012>}, {"02", Make<cBoss02>},
    {"021", Make<cBoss021>}, {"022", Make<cBoss022>}, {"03", Make<cBoss03>},   {"031", Make<cBoss031>},
    {"032", Make<cBoss032>}, {"04", Make<cBoss04>},   {"05", Make<cBoss05>},
};

} // namespace

cBoss01::cBoss01(cLevel* level) : cBoss(level)
{
    ApplyVariant(Row("01"));
}
cBoss011::cBoss011(cLevel* level) : cBoss(level)
{
    ApplyVariant(Row("011"));
}
cBoss012::cBoss012(cLevel* level) : cBoss(level)
{
    ApplyVariant(Row("012"));
}
cBoss02::cBoss02(cLevel* level) : cBoss(level)
{
    ApplyVariant(Row("02"));
}
cBoss021::cBoss021(cLevel* level) : cBoss(level)
{
    ApplyVariant(Row("021"));
}
cBoss022::cBoss022(cLevel* level) : cBoss(level)
{
    ApplyVariant(Row("022"));
}
cBoss03::cBoss03(cLevel* level) : cBoss(level)
{
    ApplyVariant(Row("03"));
}
cBoss031::cBoss031(cLevel* level) : cBoss(level)
{
    ApplyVariant(Row("031"));
}
cBoss032::cBoss032(cLevel* level) : cBoss(level)
{
    ApplyVariant(Row("032"));
}
cBoss04::cBoss04(cLevel* level) : cBoss(level)
{
    ApplyVariant(Row("04"));
}
cBoss05::cBoss05(cLevel* level) : cBoss(level)
{
    ApplyVariant(Row("05"));
}

cBoss* CreateBoss(cLevel* level, const orv::string& id)
{
    for (const cBossMaker& maker : c_Makers)
        if (id == maker.id) return maker.make(level);
    return nullptr;
}
