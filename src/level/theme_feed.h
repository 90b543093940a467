#pragma once
// A theme's level record fed to a level widget through its building operations, in the order the
// level is built: clear, bottom, scene, background, tip, wall, bat, bricks, (normal level: the bricks
// outside the wall dropped), groups with the splines, bosses, their placing, music, (scrolling level:
// 80 seconds and the machine gun), and the state Start. The menu's preview builds the same level
// without bat, tip, music, bottom or dropping, and runs it at once.
#include <vector>

#include "core/string.h"

class cLevel;
class cThemeLevel;

struct cLevelFeed
{
    int index = 0;          // the level's index in its theme
    orv::string background; // texture name
    orv::string bat;        // the player's bat
    // The bats the game has, the first being the one an empty or unknown bat name falls back to. Empty:
    // the name is used as it is.
    std::vector<orv::string> bats;
    bool showTip = false; // the tip shows on the player's first start of the level only
};

// "music004" for a scrolling level, "music001" for a boss level, else "music003" for odd and
// "music002" for even indices.
orv::string ChooseLevelMusic(bool scroller, bool bossLevel, int index);
// The bat a level starts with: the name when it is one of the bats, else the first bat.
orv::string ChooseLevelBat(const orv::string& name, const std::vector<orv::string>& bats);
void FeedLevel(cLevel& level, const cThemeLevel& record, const cLevelFeed& feed);
// The preview: 10 seconds for a scrolling level, and the state Playing straight away.
void FeedLevelPreview(cLevel& level, const cThemeLevel& record, const orv::string& background);
