#pragma once
// A theme's level record fed to a level widget through its building operations, in the order the
// level is built: clear, bottom, scene, background, tip, wall, bat, bricks, (normal level: the bricks
// outside the wall dropped), groups with the splines, bosses, their placing, music, (scrolling level:
// 80 seconds and the machine gun), and the state Start.
#include "core/string.h"

class cLevel;
class cThemeLevel;

struct cLevelFeed
{
    int index = 0;          // the level's index in its theme
    orv::string background; // texture name
    orv::string bat;        // the player's bat; empty takes firstBat
    orv::string firstBat;
    bool showTip = false; // the tip shows on the player's first start of the level only
};

// "music004" for a scrolling level, "music001" for a boss level, else "music003" for odd and
// "music002" for even indices.
orv::string ChooseLevelMusic(bool scroller, bool bossLevel, int index);
void FeedLevel(cLevel& level, const cThemeLevel& record, const cLevelFeed& feed);
