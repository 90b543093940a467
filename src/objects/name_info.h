#pragma once
// The parts of a resource name joined by "_": base name, then a stage index (brick_2) or the effect
// mark "e" with an optional index (brick_e_2). The resource maps and the bricks read names through it.
#include "core/string.h"

// The largest stage index a name may give. Indices size the stage vectors of the resource maps, so a
// name such as "brick_2000000000" must not reach them as it is.
constexpr int c_nNameIndexMax = 255;

struct cNameInfo
{
    orv::string name;  // the base name: the first part
    bool effect = false; // the second part is "e" in any letter case
    int index = -1;    // the stage index; -1 when the name gives none
};

// Fills `info` from `name`; fields the name does not set keep their values. Empty parts do not count
// ("_brick__1" is brick, 1); an empty name, or one of more than four parts, changes nothing. A negative
// index is stage 0 and one above c_nNameIndexMax is held to it with a warning.
void ParseNameInfo(const orv::string& name, cNameInfo& info);
// A record with the defaults, filled from `name`.
cNameInfo GetNameInfo(const orv::string& name);
// Appends GetNameInfo(name).name to `out` without a string of its own: within out's capacity it
// allocates nothing (a dying brick writes its line with it).
void AppendBaseName(const orv::string& name, orv::string& out);
