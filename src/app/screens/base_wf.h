#pragma once
// The base of the game's screens: a window fades in and out over half a second while it zooms
// from 110 % to its size, edit fields click as the player types, a screen whose required controls
// are missing reports them once and stays inert, and a screen that is fading out or broken ignores
// everything but Escape, which asks it again to hide (a broken screen's host then opens the screen
// that follows it). The shared control helpers turn keys into
// button clicks and keep radio groups of check boxes.
#include <vector>

#include "core/fader.h"
#include "core/string.h"
#include "gui/window_function.h"

namespace orv
{
class cWindow;
}

// DirectInput scan codes of the keys the screens answer.
enum eScreenKey : unsigned
{
    e_keyEscape = 1,
    e_keyEnter = 28,
    e_keyUp = 200,
    e_keyLeft = 203,
    e_keyRight = 205,
    e_keyDown = 208,
};

class cBaseWF : public orv::cWindowFunction
{
public:
    cBaseWF();

    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;
    // Marks the screen broken for good; a non-empty text is logged as "[window] text". Always 0,
    // so a screen can return it from e_wndAfterCreate.
    virtual int ReportMissing(orv::cWindow* window, const orv::string& text);
    // Neither broken nor fading out: the screen may act on messages.
    virtual bool IsReady() const;

    const fader<float>& GetFade() const { return m_Fade; }
    bool HasError() const { return m_bError; }

protected:
    fader<float> m_Fade;
    bool m_bError = false;
};

// What a screen answers for a message it may have acted on: 1 (taken) when it acted, so a key that
// closed or changed the screen reaches no window beneath it; else the base's answer.
inline int Taken(bool acted, int baseResult)
{
    return acted ? 1 : baseResult;
}

// A press of Escape or Enter, the keys that close or confirm a screen.
bool IsEscapeOrEnter(unsigned msg, unsigned wparam);

// Calls the window's own function at once with e_btnClick for the named control (id 0, which no
// screen acts on, when there is none); false for a null window.
bool ClickButton(orv::cWindow* window, const orv::string& control);
// The check box at that index is checked; false for a null window, an index past the controls or
// a control that is not a check box.
bool IsControlChecked(orv::cWindow* window, unsigned id);
// Checks the box `checked` of the group and clears the others; ids without a check box are skipped.
void SetRadioGroup(const std::vector<unsigned>& group, orv::cWindow* window, unsigned checked);
// Checks the control `id` and clears the other boxes of the group; false for a null window or an id
// without a check box.
bool SelectRadio(const std::vector<unsigned>& group, orv::cWindow* window, unsigned id);
