#pragma once
// The plain form a screen gets when its GUI file could not build it (the file is missing, does not
// run, has no FillWindow or FillWindow fails): a panel with the screen's title and the controls its
// window function leaves it by, under the names the function looks for, so that no screen the player
// reaches is invisible or a dead end. The message box keeps its title, text lines, "ok" and "cancel".
#include "core/string.h"

namespace orv
{
class cWindow;
}

// The screens that have a stand-in: the menus and the message box. The HUDs, the debug windows and
// the help pages work (empty) without their controls.
bool HasStandInScreen(const orv::string& window);
// Fills the (empty) window with the stand-in of its name; nothing for a name without one.
void BuildStandInScreen(orv::cWindow* window);
