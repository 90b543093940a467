#pragma once
// The game's Lua interface: the application as "theGame" with its settings and balance records, the
// naming tests and member listing the settings script writes the settings file with, the game's
// widgets, controls, loaders and resource classes. Registered once, after the engine's and the GUI's.
#include <vector>

#include "core/string.h"

class cKelvaro;
struct lua_State;

void RegisterKelvaroLua(cKelvaro* game);

// The settings script's naming tests: the first letters give a field's type.
bool IsFloatName(const orv::string& name);
bool IsIntName(const orv::string& name);
bool IsStringName(const orv::string& name);
bool IsArrayName(const orv::string& name);
// The property names registered for the class (its native name, "cSettings"), byte-wise sorted and
// appended to `names`; false, with a warning, for a class the binding does not know.
bool ListRegisteredMembers(lua_State* L, const orv::string& className, std::vector<orv::string>& names);
