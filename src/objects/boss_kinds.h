#pragma once
// The five bosses and their six sub-bosses: each is cBoss with its row of the boss table, read for
// the current player's difficulty. Boss 04 never loses a part to damage.
#include "core/string.h"
#include "objects/boss.h"

class cBoss01 : public cBoss
{
public:
    explicit cBoss01(cLevel* level);
};
class cBoss011 : public cBoss
{
public:
    explicit cBoss011(cLevel* level);
};
class cBoss012 : public cBoss
{
public:
    explicit cBoss012(cLevel* level);
};
class cBoss02 : public cBoss
{
public:
    explicit cBoss02(cLevel* level);
};
class cBoss021 : public cBoss
{
public:
    explicit cBoss021(cLevel* level);
};
class cBoss022 : public cBoss
{
public:
    explicit cBoss022(cLevel* level);
};
class cBoss03 : public cBoss
{
public:
    explicit cBoss03(cLevel* level);
};
class cBoss031 : public cBoss
{
public:
    explicit cBoss031(cLevel* level);
};
class cBoss032 : public cBoss
{
public:
    explicit cBoss032(cLevel* level);
};
class cBoss04 : public cBoss
{
public:
    explicit cBoss04(cLevel* level);
    // Its parts fly apart only in the final break-up.
    void BreakPart(int) override {}
};
class cBoss05 : public cBoss
{
public:
    explicit cBoss05(cLevel* level);
};

// The boss of a theme file's boss id ("01" .. "05"); null for an unknown id.
cBoss* CreateBoss(cLevel* level, const orv::string& id);
