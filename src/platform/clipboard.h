#pragma once
// The desktop's text clipboard, over SDL's (UTF-8 text only: SDL has no formats of its own, so
// whatever a program hands over travels as plain text). Needs the video system, which RegisterClass
// starts; without it there is no clipboard.
#include <string>

namespace wnd
{

// True when the clipboard holds text that is not empty.
bool HasClipboardText();
// The clipboard's text; false, with the text emptied, when there is none or it cannot be read.
bool GetClipboardText(std::string* text);
bool SetClipboardText(const std::string& text);
// Why the last call failed, in SDL's words.
std::string GetClipboardError();

} // namespace wnd
