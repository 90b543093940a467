#pragma once
// The widgets the game application makes at loading completion: the menu background ("menu"), the
// normal level ("impact") and the scrolling level ("scroller"), and the two feed steps only one kind
// of level has. Each is made here, so the application does not depend on which class plays it.
// Until the kinds of their own exist these are plain level widgets: the menu draws the level
// background under the screens and opens no HUD, the two levels play what the base level plays.
#include "core/string.h"

class cLevel;

namespace orv
{
class cWidget;
}

// Each listed with the application object, which deletes it.
cLevel* CreateMenuWidget();
cLevel* CreateImpactWidget();
cLevel* CreateScrollerWidget();

// The normal level's step after its bricks: the bricks outside the wall go.
void DropOutsideBricks(cLevel& level);
// The scrolling level's time limit in seconds.
void SetTimeLeft(cLevel& level, float seconds);
// Seconds the scrolling level has left; 0 for a level without a time limit.
float GetTimeLeft(const cLevel& level);
// The menu background previews that level of the theme live; an empty theme ends the preview.
void ShowMenuLevel(cLevel& menu, const orv::string& theme, unsigned level);
// The menu background's previews end, so no level is shown through it.
void EndMenuPreviews(cLevel& menu);
