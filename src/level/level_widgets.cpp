/*
 * Callers hold only base or forward-declared types here, and these functions bridge them to the
 * concrete widgets. The factories return new objects for the caller to own. Steps for one kind of
 * level find their class by dynamic_cast and pass over other kinds, while menu calls forward
 * directly.
 */
#include "level/level_widgets.h"

#include "level/impact.h"
#include "level/level.h"
#include "level/menu_widget.h"
#include "level/scroller.h"

cMenuWidget* CreateMenuWidget()
{
    return new cMenuWidget;
}

cLevel* CreateImpactWidget()
{
    return new cImpact;
}

cLevel* CreateScrollerWidget()
{
    return new cScroller;
}

void DropOutsideBricks(cLevel& level)
{
    if (cImpact* impact = dynamic_cast<cImpact*>(&level)) impact->DropOutsideBricks();
}

void SetTimeLeft(cLevel& level, float seconds)
{
    if (cScroller* scroller = dynamic_cast<cScroller*>(&level)) scroller->SetTimeLeft(seconds);
}

void EndMenuPreviews(cMenuWidget& menu)
{
    menu.EndPreviews();
}

float GetTimeLeft(const cLevel& level)
{
    // The pointer form of the cast yields null on a mismatch instead of throwing.
    const cScroller* scroller = dynamic_cast<const cScroller*>(&level);
    return scroller ? scroller->GetTimeLeft() : 0.0f;
}

void ShowMenuLevel(cMenuWidget& menu, const orv::string& theme, unsigned level)
{
    menu.ShowLevel(theme, level);
}

void ShowMenuBat(cMenuWidget& menu, const orv::string& bat)
{
    menu.ShowBat(bat);
}
