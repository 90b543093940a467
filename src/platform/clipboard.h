#pragma once
// The desktop's clipboard: its text over SDL's (UTF-8), and the data of a format of a program's own
// (an X11 target of that name) through a window. Needs the video system, which RegisterClass starts;
// without it there is no clipboard.
#include <string>

#include "platform/window.h"

namespace wnd
{

// True when the clipboard holds text that is not empty.
bool HasClipboardText();
// The clipboard's text; false, with the text emptied, when there is none or it cannot be read.
bool GetClipboardText(std::string* text);
bool SetClipboardText(const std::string& text);
// The clipboard owner's data in the named format, asked for through the window; false, with the
// data emptied, when the owner offers no such format (or the desktop has none) or does not answer.
bool GetClipboardData(HWND hwnd, const char* format, std::string* data);
// Why the last call failed, in SDL's words.
std::string GetClipboardError();

} // namespace wnd
