#pragma once
// The widgets the game application makes at loading completion: the menu background ("menu"), the
// normal level ("impact") and the scrolling level ("scroller"), and the two feed steps only one kind
// of level has. Each is made here, so the application does not depend on which class plays it.
#include "core/string.h"

class cLevel;
class cMenuWidget;

// Each listed with the application object, which deletes it.
cMenuWidget* CreateMenuWidget();
cLevel* CreateImpactWidget();
cLevel* CreateScrollerWidget();

// The normal level's step after its bricks: the bricks outside the wall go; other levels keep theirs.
void DropOutsideBricks(cLevel& level);
// The scrolling level's time limit in seconds; other levels have none.
void SetTimeLeft(cLevel& level, float seconds);
// The menu background's previews end, so no level is shown through it and no bat is left in the
// normal level.
void EndMenuPreviews(cMenuWidget& menu);
// Seconds the scrolling level has left; 0 for a level without a time limit.
float GetTimeLeft(const cLevel& level);
// The menu background previews that level of the theme live; an empty theme ends the preview.
void ShowMenuLevel(cMenuWidget& menu, const orv::string& theme, unsigned level);
// The menu background shows that bat turning in its own scene (the normal level holds it while
// shown); an empty name ends the bat preview.
void ShowMenuBat(cMenuWidget& menu, const orv::string& bat);
