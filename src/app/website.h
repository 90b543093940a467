#pragma once
// The game's web page: an Internet shortcut file ("[InternetShortcut]" with a "URL=" line) beside
// the program, opened in the desktop's browser.
#include "core/string.h"

// The address of the shortcut's first "URL=" line when it is an http or https address without
// spaces or control characters; empty otherwise, so no other scheme or command reaches the opener.
orv::string ReadShortcutURL(const orv::string& text);
// Opens the address of the shortcut file (by default "website.url" in the working directory) when
// the file exists and holds an acceptable address; a bad address is logged. True when the browser
// was asked; never while the opener is switched off (ORV_NO_OPEN_URL, platform/window.h).
bool OpenWebsite(const orv::string& shortcut = "website.url");
