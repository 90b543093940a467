#pragma once
// The level editor's request to play a level at once: the registered window message
// "orv15_zk30_to_kv2" with the level index as lparam (on X11 a client message of that type sent to
// the game's window), the theme's name on the clipboard in the format "orv15_kv2" (an X11 target of
// the CLIPBOARD selection), or as plain text when the clipboard has no such format.
#include "platform/window.h"

constexpr const char* c_LevelEditorMessage = "orv15_zk30_to_kv2";
constexpr const char* c_LevelEditorFormat = "orv15_kv2";

// Registers the message and installs OnStartLevel as its handler; false without the engine object.
bool InstallLevelEditorHook();

// The handler; always 0. Nothing happens before loading is complete (no application or no player),
// while the game is paused (a message box or the escape menu: the level under them would not be
// activated) or while the screens after a level are shown (closing them would start the next level
// over the requested one). Otherwise: cheat mode on, the theme read again, the level started.
wnd::LRESULT OnStartLevel(wnd::WPARAM wParam, wnd::LPARAM lParam);
