/*
 * Sorts resource names into the tables the game picks from: stages and effects, bats, backgrounds
 * and sound buffers. Each function works only on what it is passed and on the constant sound list,
 * so the calls need no fixed order. Names that do not fit are skipped, and for sounds the
 * mismatches are also logged.
 */
#include "app/game_resources.h"

#include <algorithm>

#include "core/log.h"
#include "graphics/material.h"
#include "graphics/mesh.h"
#include "objects/name_info.h"

namespace
{

// A name's position is its sound number, both in GetGameSoundName and in BuildSoundTable, so
// inserting or reordering names renumbers the sounds. The list must fill all c_nGameSounds places:
// a shorter one would end in null pointers, which the name comparison in BuildSoundTable must not
// meet.
const char* const c_GameSounds[c_nGameSounds] = {
    "ball_bat",
    "ball_wall",
    "ball_brick_death0",
    "ball_brick_death1",
    "ball_brick_death2",
    "ball_brick_death3",
    "ball_brick_death4",
    "ball_brick",
    "ball_brick_lock",
    "ball_robot0",
    "ball_robot1",
    "ball_magnet",
    "ball_reflector",
    "ball_speed_down",
    "ball_triple",
    "ball_defence",
    "ball_explosive",
    "ball_speed_up",
    "ball_blinking",
    "weapon",
    "gun",
    "laser",
    "attraction",
    "cannon",
    "brick_prize",
    "brick_invisible",
    "brick_jump",
    "magnetto",
    "teleport",
    "robot_evil",
    "robot_death",
    "kamikaze_start",
    "kamikaze",
    "gate",
    "explosion0",
    "explosion1",
    "explosion2",
    "s300",
    "jetfly",
    "bonus_good",
    "bonus_bad",
    "breakage",
    "big",
    "small",
    "score",
    "life",
    "life_dec",
    "bomb",
    "drunk",
    "crazy",
    "freeze",
    "lighting",
    "meteor",
    "repair0",
    "repair1",
    "level_success",
    "level_fail",
    "number_add",
    "score_add",
};

bool StartsWith(const orv::string& s, const char* prefix)
{
    // Searching backwards from position 0 can match only at the start, so the rest of the string
    // is not scanned.
    return s.rfind(prefix, 0) == 0;
}

} // namespace

const char* GetGameSoundName(int sound)
{
    return sound >= 0 && sound < c_nGameSounds ? c_GameSounds[sound] : nullptr;
}

template <class T>
void ParseStages(const std::vector<orv::string>& names, const std::function<T*(const orv::string&)>& find,
                 T* none, std::map<orv::string, std::vector<T*>>& stages, std::map<orv::string, T*>& effects)
{
    stages.clear();
    effects.clear();
    for (const orv::string& name : names)
    {
        T* element = find(name);
        // Null and the placeholder both mean that there is no element. Skipping them here keeps a
        // name without any element out of the maps.
        if (!element || element == none) continue;
        // A negative index is stage 0 and a huge one is held at the cap, with a warning.
        const cNameInfo info = GetNameInfo(name);
        // Effects have no stages: one element is kept for each name, and a later one replaces an
        // earlier one.
        if (info.effect)
        {
            effects[info.name] = element;
            continue;
        }
        std::vector<T*>& list = stages[info.name];
        const size_t i = info.index < 0 ? 0 : static_cast<size_t>(info.index);
        // Stages may come in any order: if stage 3 is first, the list gets four places, with 0 to
        // 2 holding the placeholder for now.
        if (i >= list.size()) list.resize(i + 1, none);
        list[i] = element;
    }
    // Gaps are filled only after all names are read, since a later name may still supply the
    // stage. Going upwards carries an element across a run of gaps: A, none, none, D becomes A, A,
    // A, D. A missing stage 0 has nothing before it and stays the placeholder.
    for (auto& entry : stages)
        for (size_t i = 1; i < entry.second.size(); ++i)
            if (entry.second[i] == none) entry.second[i] = entry.second[i - 1];
}

// The template's body is in this source file, so an element type used from elsewhere needs its own
// instantiation here.
template void ParseStages<cMesh>(const std::vector<orv::string>&,
                                 const std::function<cMesh*(const orv::string&)>&, cMesh*,
                                 std::map<orv::string, std::vector<cMesh*>>&, std::map<orv::string, cMesh*>&);
template void ParseStages<cMaterial>(const std::vector<orv::string>&,
                                     const std::function<cMaterial*(const orv::string&)>&, cMaterial*,
                                     std::map<orv::string, std::vector<cMaterial*>>&,
                                     std::map<orv::string, cMaterial*>&);

std::vector<orv::string> ListBats(const std::vector<orv::string>& meshNames)
{
    std::vector<orv::string> bats;
    for (const orv::string& name : meshNames)
    {
        if (!StartsWith(name, "bat")) continue;
        const size_t last = name.rfind('_');
        // A name that ends in an underscore is left out: "bat_" is dropped, "bat_1" is kept.
        if (last != orv::string::npos && last + 1 == name.size()) continue;
        bats.push_back(name);
    }
    // Sorting makes the order independent of the order in which the meshes were listed.
    std::sort(bats.begin(), bats.end());
    return bats;
}

std::vector<orv::string> ListBackgrounds(const std::vector<orv::string>& textureNames)
{
    std::vector<orv::string> backgrounds;
    for (const orv::string& name : textureNames)
        if (StartsWith(name, "back") && name != "back00") backgrounds.push_back(name);
    return backgrounds;
}

orv::string PickBackground(const std::vector<orv::string>& backgrounds, unsigned n)
{
    // This also keeps the remainder below from dividing by zero. With three backgrounds, n = 7
    // picks index 1.
    if (backgrounds.empty()) return "back";
    return backgrounds[n % backgrounds.size()];
}

std::vector<int> BuildSoundTable(const std::vector<orv::string>& bufferNames)
{
    std::vector<int> table(c_nGameSounds, 0);
    // Index 0 is passed over because a 0 in the table means that the sound has no buffer.
    for (size_t i = 1; i < bufferNames.size(); ++i)
    {
        const orv::string& name = bufferNames[i];
        const char* const* end = c_GameSounds + c_nGameSounds;
        const char* const* found =
            std::find_if(c_GameSounds, end, [&name](const char* s) { return name == s; });
        // The distance from the start of the list is the sound number. If a name occurs twice, the
        // later buffer wins; "click" and "typing" have no number and are passed over without a
        // warning.
        if (found != end)
            table[static_cast<size_t>(found - c_GameSounds)] = static_cast<int>(i);
        else if (name != "click" && name != "typing")
            orv::LogWarn("cKelvaro", "ParseResources: unusable sound found: %s\n", name);
    }
    for (int n = 0; n < c_nGameSounds; ++n)
        if (table[static_cast<size_t>(n)] == 0)
            orv::LogWarn("cKelvaro", "ParseResources: sound not loaded: %i\n", n);
    return table;
}
