#pragma once
// The frame-buffer options the player may choose before the window opens ("-format" on the command
// line): the dialog "Buffer Format" as a small model over a sequence of message boxes.
#include <functional>

#include "core/game.h"
#include "platform/message_box.h"

// The five start-up values the engine's settings take.
struct cBufferFormat
{
    int nColorBits = 32;
    bool bDepthBuffer = true;
    bool bStencilBuffer = false;
    int nMultisample = 0;
    bool bVSync = false;
};

// What the dialog's controls show: the checked button of each radio group and the check boxes.
struct cBufferFormatControls
{
    int nColorBits = 0;    // 16 or 32; 0 when neither button is checked
    int nMultisample = -1; // 0, 2 or 4; -1 when none of the three is checked
    bool bDepthBuffer = false;
    bool bStencilBuffer = false;
    bool bVSync = false;
};

// "-format" anywhere in the arguments after the program's name, also inside another word.
bool HasFormatSwitch(int argc, const char* const* argv);

// The controls as the dialog opens on the values: "32 bit" for 32, else "16 bit"; the multisample
// button of the value (none for a value other than 0, 2 or 4).
cBufferFormatControls ShowBufferFormat(const cBufferFormat& format);
// The values after the dialog ends: cancelled, unchanged; with OK, 32 bits only when "32 bit" is
// checked (else 16), the checked multisample (unchanged when none is) and the three boxes.
cBufferFormat ApplyBufferFormat(const cBufferFormat& format, const cBufferFormatControls& controls, bool ok);

// The engine's settings take the five values; the rest of the record is left as it is.
void ApplyToSettings(const cBufferFormat& format, orv::cGame::cSettings& settings);

// The dialog as message boxes: colour depth, multisample, then the three toggles with OK. The close
// box and Escape cancel at any step.
class cBufferFormatDialog
{
public:
    // Button ids: the dialog's own control ids.
    enum : int
    {
        e_idOk = 1,
        e_idCancel = 2,
        e_id16Bit = 1002,
        e_id32Bit = 1003,
        e_idDepthBuffer = 1004,
        e_idStencilBuffer = 1005,
        e_idVSync = 1006,
        e_idX0 = 1007,
        e_idX2 = 1008,
        e_idX4 = 1009,
    };

    explicit cBufferFormatDialog(const cBufferFormat& format);

    bool IsDone() const { return m_Page == e_pageDone; }
    bool IsAccepted() const { return m_bAccepted; }
    const cBufferFormatControls& GetControls() const { return m_Controls; }
    // The box to show now; meaningless once done.
    wnd::cMessageBox GetBox() const;
    // The id of the button the player pressed on the current box (wnd::c_nMessageBoxClosed for the
    // close box). Unknown ids change nothing.
    void Press(int id);

private:
    enum ePage
    {
        e_pageColor,
        e_pageMultisample,
        e_pageBuffers,
        e_pageDone,
    };

    ePage m_Page = e_pageColor;
    bool m_bAccepted = false;
    cBufferFormatControls m_Controls;
};

using MessageBoxShower = std::function<int(const wnd::cMessageBox&)>;

// Runs the dialog with the shower (the desktop's message boxes by default) and gives the values it
// ends with. True when the player pressed OK.
bool RunBufferFormatDialog(cBufferFormat& format, const MessageBoxShower& show = wnd::ShowMessageBox);
