/*
 * Turns a box description into SDL's plain structs, blocks while SDL shows it and returns the
 * pressed id. SDL's reason for a failure goes into one global string, which the next box clears.
 */
#include "platform/message_box.h"

#include <SDL.h>

namespace wnd
{

namespace
{

std::string g_strError;

} // namespace

int ShowMessageBox(const cMessageBox& box)
{
    std::vector<SDL_MessageBoxButtonData> buttons;
    buttons.reserve(box.buttons.size());
    for (const cMessageBoxButton& b : box.buttons)
    {
        SDL_MessageBoxButtonData data{};
        if (b.bReturnKey) data.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (b.bEscapeKey) data.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.buttonid = b.id;
        // Points into the caller's own string. With b as a copy, the text would be gone before SDL
        // reads it.
        data.text = b.text.c_str();
        buttons.push_back(data);
    }
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.title = box.title.c_str();
    data.message = box.text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int pressed = c_nMessageBoxClosed;
    g_strError.clear();
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
    {
        g_strError = SDL_GetError();
        return c_nMessageBoxClosed;
    }
    return pressed;
}

std::string GetMessageBoxError()
{
    return g_strError;
}

} // namespace wnd
