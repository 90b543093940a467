#pragma once
// Modal message boxes with buttons of our own, over SDL_ShowMessageBox: usable before the window
// and the video system exist (the start-up dialog runs before either).
#include <string>
#include <vector>

namespace wnd
{

struct cMessageBoxButton
{
    int id = 0;
    std::string text;
    bool bReturnKey = false; // Enter presses it
    bool bEscapeKey = false; // Escape presses it
};

struct cMessageBox
{
    std::string title;
    std::string text;
    std::vector<cMessageBoxButton> buttons; // left to right
};

// What ShowMessageBox gives when the box was closed without a button or could not be shown.
constexpr int c_nMessageBoxClosed = -1;

// Blocks until the user presses a button: its id. c_nMessageBoxClosed for the close box, and when
// the box cannot be shown (no display); GetMessageBoxError then says why.
int ShowMessageBox(const cMessageBox& box);
std::string GetMessageBoxError();

} // namespace wnd
