#pragma once
// The game's resources found among the loaded assets by their names: brick meshes and materials by
// base name and damage stage, the bats, the backgrounds and the game sound table.
#include <functional>
#include <map>
#include <vector>

#include "core/string.h"

// The number of game sounds; the table is indexed by game sound number.
constexpr int c_nGameSounds = 59;
// The buffer name of a game sound number; null outside 0..c_nGameSounds - 1.
const char* GetGameSoundName(int sound);

// Stage vectors and effect variants of one resource kind, filled from its names in list order.
// `find` gives the element of a name or `none` (the manager's default), which is skipped. A missing
// stage takes the stage below it; a missing stage 0 stays `none`.
template <class T>
void ParseStages(const std::vector<orv::string>& names, const std::function<T*(const orv::string&)>& find,
                 T* none, std::map<orv::string, std::vector<T*>>& stages, std::map<orv::string, T*>& effects);

// Mesh names (the manager's default left out) that are bats: beginning with "bat" and not ending in
// "_"; sorted byte-wise.
std::vector<orv::string> ListBats(const std::vector<orv::string>& meshNames);
// Texture names (the default left out) that are backgrounds: beginning with "back" but not "back00";
// in the given order.
std::vector<orv::string> ListBackgrounds(const std::vector<orv::string>& textureNames);
// Entry n of the list modulo its size; "back" for an empty list.
orv::string PickBackground(const std::vector<orv::string>& backgrounds, unsigned n);
// The table of c_nGameSounds buffer indices from the sound buffers' names by buffer index (entry 0,
// the default buffer, is left out): a later buffer of the same name wins, unknown names but "click"
// and "typing" are warned about, and so is every game sound left without a buffer (0).
std::vector<int> BuildSoundTable(const std::vector<orv::string>& bufferNames);
