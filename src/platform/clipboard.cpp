/*
 * Puts a check that SDL's video subsystem is up ahead of each clipboard operation, then passes
 * text to SDL and named formats to the X11 helper. A missing subsystem is reported through SDL's
 * error string, the one GetClipboardError reads.
 */
#include "platform/clipboard.h"

#include <SDL.h>

#include "platform/x11_desktop.h"

namespace wnd
{

namespace
{

bool HasVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetError("the video system is not running");
    return false;
}

} // namespace

bool HasClipboardText()
{
    return HasVideo() && SDL_HasClipboardText() == SDL_TRUE;
}

bool GetClipboardText(std::string* text)
{
    if (!text) return false;
    text->clear();
    if (!HasVideo()) return false;
    char* data = SDL_GetClipboardText();
    if (!data) return false;
    *text = data;
    // SDL hands over a buffer the caller must free.
    SDL_free(data);
    return !text->empty();
}

bool SetClipboardText(const std::string& text)
{
    return HasVideo() && SDL_SetClipboardText(text.c_str()) == 0;
}

bool GetClipboardData(HWND hwnd, const char* format, std::string* data)
{
    if (data) data->clear();
    return HasVideo() && x11::ReadClipboardTarget(GetSdlWindow(hwnd), format, data);
}

std::string GetClipboardError()
{
    return SDL_GetError();
}

} // namespace wnd
