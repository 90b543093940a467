#pragma once
// Screens built from their GUI files, as the game application's AddWindow builds them.
#include "core/string.h"

namespace orv
{
class cGUI;
class cWindow;
class cWindowFunction;
class filename;
} // namespace orv

// Creates the window `name` on the GUI with the function (which the window then owns; null gives
// a plain handler), runs the GUI file and, when it ran, calls its global FillWindow with the
// window; then the window function gets e_wndAfterCreate. When the file failed to build a screen
// that has a stand-in form (stand_in_screen.h), that form is the window the function gets and the
// result (logged). Null without a GUI.
orv::cWindow* AddWindowFromFile(orv::cGUI* gui, const orv::string& name, const orv::filename& file,
                                orv::cWindowFunction* function);

// The window "loading" from "{StaticPath}/gui/game_loading.lua" with a plain window function, on
// the application object's GUI. Its file looks textures up by name, so they are read first.
orv::cWindow* AddLoadingWindow();
