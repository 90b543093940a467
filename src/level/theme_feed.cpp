#include "level/theme_feed.h"

#include <algorithm>

#include "core/log.h"
#include "level/level.h"
#include "level/level_widgets.h"
#include "level/theme.h"

namespace
{

// The machine gun the scrolling level starts with.
constexpr int c_bonusGun = 5;
constexpr float c_fScrollerTime = 80.0f;
constexpr float c_fPreviewTime = 10.0f;

// What the level and its preview share: wall, (the level: bat), bricks, (the normal level: the
// bricks outside dropped), groups and bosses.
void AddRecordObjects(cLevel& level, const cThemeLevel& record, const orv::string* bat, bool dropOutside)
{
    level.AddWall(record.wall);
    if (bat) level.AddBat(*bat);
    for (const orv::string& brick : record.bricks)
        level.AddBrick(brick);
    if (dropOutside) DropOutsideBricks(level);
    for (const orv::string& group : record.groups)
        level.AddGroup(group, record.splines);
    for (const orv::string& boss : record.bosses)
        level.AddBoss(boss);
    level.PlaceBosses();
}

} // namespace

orv::string ChooseLevelMusic(bool scroller, bool bossLevel, int index)
{
    if (scroller) return "music004";
    if (bossLevel) return "music001";
    return index % 2 != 0 ? "music003" : "music002";
}

orv::string ChooseLevelBat(const orv::string& name, const std::vector<orv::string>& bats)
{
    if (bats.empty() || std::find(bats.begin(), bats.end(), name) != bats.end()) return name;
    // A bat without its own model has no "bat" bound, so it could never hold or launch a ball.
    orv::LogWarn("cLevel", "FeedLevel: bat '%s' unknown, '%s' used\n", name, bats.front());
    return bats.front();
}

void FeedLevel(cLevel& level, const cThemeLevel& record, const cLevelFeed& feed)
{
    level.Clear();
    level.SetBottom(record.bottom);
    level.SetScene(record.scene);
    level.SetBackground(feed.background);
    if (feed.showTip) level.SetTip(record.tip);
    const orv::string bat = ChooseLevelBat(feed.bat, feed.bats);
    AddRecordObjects(level, record, &bat, !record.scroller);
    level.SetMusic(ChooseLevelMusic(record.scroller, level.IsBossLevel(), feed.index));
    if (record.scroller)
    {
        SetTimeLeft(level, c_fScrollerTime);
        level.OnBonus(c_bonusGun);
    }
    level.PrepareStorage();
    level.SetState(e_lvlStart);
}

void FeedLevelPreview(cLevel& level, const cThemeLevel& record, const orv::string& background)
{
    level.Clear();
    level.SetScene(record.scene);
    level.SetBackground(background);
    AddRecordObjects(level, record, nullptr, false);
    if (record.scroller) SetTimeLeft(level, c_fPreviewTime);
    level.PrepareStorage();
    level.SetState(e_lvlPlaying);
}
