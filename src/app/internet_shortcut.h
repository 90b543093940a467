#pragma once
// Internet shortcut files ("[InternetShortcut]" with a "URL=" line) beside the program, opened in
// the desktop's browser: the game's web page ("website.url", the logo button) and the page shown on
// the way out ("play.url").
#include <cstddef>

#include "core/string.h"

// Longer addresses are refused (browsers and shortcut files keep to this).
constexpr size_t c_nMaxShortcutURL = 2048;

// The address of the shortcut's first "URL=" line when it is an http or https address of at most
// c_nMaxShortcutURL characters without spaces or control characters; empty otherwise, so no other
// scheme or command reaches the opener.
orv::string ReadShortcutURL(const orv::string& text);
// Opens the address of the shortcut file when the file exists and holds an acceptable address; a bad
// address is logged under the sender. True when the browser was asked; never while the opener is
// switched off (ORV_NO_OPEN_URL, platform/window.h). Needs no window nor video system.
bool OpenShortcut(const orv::string& shortcut, const char* sender);
// The game's web page, "website.url" in the working directory by default.
bool OpenWebsite(const orv::string& shortcut = "website.url");
