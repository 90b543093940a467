/*
 * Lets the player set five frame-buffer values through a chain of message boxes. ShowBufferFormat
 * turns the given values into controls, the dialog edits those controls page by page, and
 * ApplyBufferFormat merges them back into the values. RunBufferFormatDialog drives the loop:
 * GetBox describes the current page, the shower displays it and returns an id, and Press uses that
 * id to move on. The caller's values change only if the run ends with OK. ApplyToSettings is a
 * separate step that copies them into the engine's settings.
 */
#include "app/buffer_format.h"

#include <cstring>
#include <string>

namespace
{

const char* const c_Title = "Buffer Format";

const char* OnOff(bool on)
{
    return on ? "on" : "off";
}

// What is chosen so far, under each box's question.
std::string Summary(const cBufferFormatControls& c)
{
    std::string text = "Color Depth: ";
    text += c.nColorBits ? std::to_string(c.nColorBits) + " bit" : std::string("none");
    text += "\nMultisample: ";
    // Zero is a real choice here and prints as "x0", so the unset value is negative; the colour
    // depth above can use 0 for unset.
    text += c.nMultisample >= 0 ? "x" + std::to_string(c.nMultisample) : std::string("none");
    text += std::string("\nDepth Buffer: ") + OnOff(c.bDepthBuffer);
    text += std::string("\nStencil Buffer: ") + OnOff(c.bStencilBuffer);
    text += std::string("\nVSync: ") + OnOff(c.bVSync);
    text += "\nSoftware: OpenGL";
    return text;
}

wnd::cMessageBoxButton Button(int id, const char* text, bool returnKey = false)
{
    wnd::cMessageBoxButton button;
    button.id = id;
    button.text = text;
    button.bReturnKey = returnKey;
    return button;
}

wnd::cMessageBoxButton CancelButton()
{
    wnd::cMessageBoxButton button = Button(cBufferFormatDialog::e_idCancel, "Cancel");
    button.bEscapeKey = true;
    return button;
}

} // namespace

bool HasFormatSwitch(int argc, const char* const* argv)
{
    // The switch holds no space, so looking in each argument is looking in the whole command line.
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strstr(argv[i], "-format")) return true;
    return false;
}

cBufferFormatControls ShowBufferFormat(const cBufferFormat& format)
{
    cBufferFormatControls controls;
    controls.nColorBits = format.nColorBits == 32 ? 32 : 16;
    const int ms = format.nMultisample;
    // A value without a button, such as 8, becomes -1: the summary says "none" and no multisample
    // button gets the return key.
    controls.nMultisample = ms == 0 || ms == 2 || ms == 4 ? ms : -1;
    controls.bDepthBuffer = format.bDepthBuffer;
    controls.bStencilBuffer = format.bStencilBuffer;
    controls.bVSync = format.bVSync;
    return controls;
}

cBufferFormat ApplyBufferFormat(const cBufferFormat& format, const cBufferFormatControls& controls, bool ok)
{
    // Cancelling must skip the rounding below: a colour depth of 24 survives a cancel but would
    // come out as 16 with OK.
    if (!ok) return format;
    cBufferFormat result = format;
    result.nColorBits = controls.nColorBits == 32 ? 32 : 16;
    const int ms = controls.nMultisample;
    // With -1 the copied value stays, so a multisample of 8 that had no button is still 8
    // afterwards.
    if (ms == 0 || ms == 2 || ms == 4) result.nMultisample = ms;
    result.bDepthBuffer = controls.bDepthBuffer;
    result.bStencilBuffer = controls.bStencilBuffer;
    result.bVSync = controls.bVSync;
    return result;
}

cBufferFormatDialog::cBufferFormatDialog(const cBufferFormat& format) : m_Controls(ShowBufferFormat(format)) {}

wnd::cMessageBox cBufferFormatDialog::GetBox() const
{
    wnd::cMessageBox box;
    box.title = c_Title;
    const cBufferFormatControls& c = m_Controls;
    switch (m_Page)
    {
    case e_pageColor:
        box.text = "Color Depth?\n\n" + Summary(c);
        // The return key goes to the button of the current value, so pressing Return on this page
        // keeps the colour depth as it is.
        box.buttons = {Button(e_id16Bit, "16 bit", c.nColorBits == 16), Button(e_id32Bit, "32 bit", c.nColorBits == 32)};
        break;
    case e_pageMultisample:
        box.text = "Multisample?\n\n" + Summary(c);
        box.buttons = {Button(e_idX0, "  x0", c.nMultisample == 0), Button(e_idX2, "  x2", c.nMultisample == 2),
                       Button(e_idX4, "  x4", c.nMultisample == 4)};
        break;
    case e_pageBuffers:
        box.text = "Buffers: a button switches its buffer on or off.\n\n" + Summary(c);
        box.buttons = {Button(e_idDepthBuffer, "Depth Buffer"), Button(e_idStencilBuffer, "Stencil Buffer"),
                       Button(e_idVSync, "VSync"), Button(e_idOk, "OK", true)};
        break;
    case e_pageDone:
        // Returns before the shared Cancel button is added, so a finished dialog gives a box with
        // a title and no buttons.
        return box;
    }
    box.buttons.push_back(CancelButton());
    return box;
}

void cBufferFormatDialog::Press(int id)
{
    if (m_Page == e_pageDone) return;
    // Tested before the page's own ids so that cancelling works on every open page. m_bAccepted
    // stays false, which makes ApplyBufferFormat drop whatever was chosen on earlier pages.
    if (id == e_idCancel || id == wnd::c_nMessageBoxClosed)
    {
        m_Page = e_pageDone;
        return;
    }
    switch (m_Page)
    {
    case e_pageColor:
        // An id from another page leaves the page as it is, so the next GetBox asks the same
        // question again.
        if (id != e_id16Bit && id != e_id32Bit) return;
        m_Controls.nColorBits = id == e_id32Bit ? 32 : 16;
        m_Page = e_pageMultisample;
        break;
    case e_pageMultisample:
        if (id != e_idX0 && id != e_idX2 && id != e_idX4) return;
        m_Controls.nMultisample = id == e_idX0 ? 0 : id == e_idX2 ? 2 : 4;
        m_Page = e_pageBuffers;
        break;
    case e_pageBuffers:
        // A toggle stays on this page, and the next box shows its new state in the summary. Only
        // OK or a cancel leaves the page.
        if (id == e_idDepthBuffer)
            m_Controls.bDepthBuffer = !m_Controls.bDepthBuffer;
        else if (id == e_idStencilBuffer)
            m_Controls.bStencilBuffer = !m_Controls.bStencilBuffer;
        else if (id == e_idVSync)
            m_Controls.bVSync = !m_Controls.bVSync;
        else if (id == e_idOk)
        {
            // The one place that accepts. It is reached only after a colour depth and a
            // multisample have been picked on the two pages before.
            m_bAccepted = true;
            m_Page = e_pageDone;
        }
        break;
    case e_pageDone:
        break;
    }
}

bool RunBufferFormatDialog(cBufferFormat& format, const MessageBoxShower& show)
{
    cBufferFormatDialog dialog(format);
    // A shower that kept answering with ids of no button would hold the start for ever: after this
    // many boxes the dialog counts as cancelled.
    for (int boxes = 0; !dialog.IsDone() && boxes < 256; ++boxes)
        dialog.Press(show(dialog.GetBox()));
    // If the box limit ended the loop, IsAccepted is still false, so the format is assigned its
    // own old values and the result is false.
    format = ApplyBufferFormat(format, dialog.GetControls(), dialog.IsAccepted());
    return dialog.IsAccepted();
}

void ApplyToSettings(const cBufferFormat& format, orv::cGame::cSettings& settings)
{
    settings.nColorBits = format.nColorBits;
    settings.bDepthBuffer = format.bDepthBuffer;
    settings.bStencilBuffer = format.bStencilBuffer;
    settings.nMultisample = format.nMultisample;
    settings.bVSync = format.bVSync;
}
