#pragma once
// What the screens and the game's own controls ask of the game application, in one place. The
// application binds its host once it exists and unbinds it before it goes; until then (and in tests
// that install no fake) every call is dropped, so screens and controls work without it.
#include "core/string.h"

class cScreenHost
{
public:
    virtual ~cScreenHost() = default;
    // A screen left the GUI's shown list (its fade-out ended, or it was removed at once); called
    // with the window's name after the screen's own handling, e.g. after the message box unpaused.
    virtual void OnWindowClosed(const orv::string& window) = 0;
    // The mouse cursor's shape by name: "pointer" or "hand".
    virtual void SetCursor(const orv::string& shape) = 0;
    // A screen that cannot act (its controls are missing) is being left with Escape: the application
    // opens the screen the player goes on with, or ends the program when the main menu is left.
    virtual void OnBrokenScreenLeft(const orv::string& window) = 0;
};

// Not owned; null unbinds.
void SetScreenHost(cScreenHost* host);
// Null while no host is bound.
cScreenHost* GetScreenHost();

// Plays the sound buffer of that name once through a temporary sound, which leaves a non-looping
// sound playing to its end; a missing buffer is reported by the sound layer and stays silent.
void PlayGUISound(const orv::string& buffer);
