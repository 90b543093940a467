#pragma once
// The five bosses and their six sub-bosses: each is cBoss with its row of the boss table, read for
// the current player's difficulty. Boss 04 never loses a part to damage.
#include "core/string.h"
#include "objects/boss.h"
#include "objects/boss_variants.h"

// The boss of row `Row` of the boss table.
template <int Row> class cBossKind : public cBoss
{
public:
    explicit cBossKind(cLevel* level) : cBoss(level) { ApplyVariant(GetBossVariant(Row)); }
};

using cBoss01 = cBossKind<0>;
using cBoss011 = cBossKind<1>;
using cBoss012 = cBossKind<2>;
using cBoss02 = cBossKind<3>;
using cBoss021 = cBossKind<4>;
using cBoss022 = cBossKind<5>;
using cBoss03 = cBossKind<6>;
using cBoss031 = cBossKind<7>;
using cBoss032 = cBossKind<8>;
using cBoss05 = cBossKind<10>;

class cBoss04 : public cBossKind<9>
{
public:
    using cBossKind<9>::cBossKind;
    // Its parts fly apart only in the final break-up.
    void BreakPart(int) override {}
};

// The boss of a theme file's boss id ("01" .. "05"); null for an unknown id.
cBoss* CreateBoss(cLevel* level, const orv::string& id);
