#include "level/theme_feed.h"

#include "level/level.h"
#include "level/level_widgets.h"
#include "level/theme.h"

namespace
{

// The machine gun the scrolling level starts with.
constexpr int c_bonusGun = 5;
constexpr float c_fScrollerTime = 80.0f;

} // namespace

orv::string ChooseLevelMusic(bool scroller, bool bossLevel, int index)
{
    if (scroller) return "music004";
    if (bossLevel) return "music001";
    return index % 2 != 0 ? "music003" : "music002";
}

void FeedLevel(cLevel& level, const cThemeLevel& record, const cLevelFeed& feed)
{
    level.Clear();
    level.SetBottom(record.bottom);
    level.SetScene(record.scene);
    level.SetBackground(feed.background);
    if (feed.showTip) level.SetTip(record.tip);
    level.AddWall(record.wall);
    level.AddBat(feed.bat.empty() ? feed.firstBat : feed.bat);
    for (const orv::string& brick : record.bricks)
        level.AddBrick(brick);
    if (!record.scroller) DropOutsideBricks(level);
    for (const orv::string& group : record.groups)
        level.AddGroup(group, record.splines);
    for (const orv::string& boss : record.bosses)
        level.AddBoss(boss);
    level.PlaceBosses();
    level.SetMusic(ChooseLevelMusic(record.scroller, level.IsBossLevel(), feed.index));
    if (record.scroller)
    {
        SetTimeLeft(level, c_fScrollerTime);
        level.OnBonus(c_bonusGun);
    }
    level.SetState(e_lvlStart);
}
