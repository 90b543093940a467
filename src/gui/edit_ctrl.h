#pragma once
// One-line text entry. cEditCtrl holds the editing logic: while it is its window's active control
// it appends typed characters up to a maximum length, removes the last one on Backspace and tells
// its window about changes, Enter and the loss of the focus; it keeps no text of its own.
// cEditSysCtrl keeps the text in a label inside a frame and draws a blinking caret after it.
#include "gui/ctrl.h"
#include "gui/frame_ctrl.h"
#include "gui/label_ctrl.h"

namespace orv
{

class cEditCtrl : public cCtrl
{
public:
    cEditCtrl(cWindow* parent, const string& name);

    void Draw() override;
    // Consumes every character (result 0), also those it ignores.
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    void UpdateLayout() override;
    const char* GetTypeName() const override;

    // Kept by a derived class; here the text is always empty.
    virtual void SetText(const string& text);
    virtual const string& GetText() const;
    // The current text is not shortened.
    virtual void SetMaxLength(unsigned length);
    virtual unsigned GetMaxLength() const;

protected:
    void Notify(unsigned msg);

    unsigned m_nMaxLength = 256;

private:
    void OnChar(unsigned c);
};

class cEditSysCtrl : public cEditCtrl
{
public:
    cEditSysCtrl(cWindow* parent, const string& name);

    // The frame, the text, then the caret while focused and the GUI's blink is on.
    void Draw() override;
    // The text fills the frame inside its border.
    void UpdateLayout() override;
    void SetPos(float x, float y, int part) override;
    void OffsetPos(float dx, float dy, int part) override;
    void SetSize(float w, float h, int part) override;
    void SetUVPos(float u, float v, int part) override;
    void SetUVSize(float w, float h, int part) override;
    bool HitTest(float x, float y) const override;
    rectf GetRect() const override;
    const char* GetTypeName() const override;
    void SetText(const string& text) override;
    const string& GetText() const override;

    virtual void SetAlign(int align);
    virtual void SetSizePrt(float charWidth, float charHeight, float spacing);
    virtual void SetFontPrt(const string& font);
    virtual void SetColor(float r, float g, float b);
    // With e_edtFont the text's font texture, else the frame's texture.
    virtual void SetTexture(const string& name, int part);

    // Whether the caret belongs here now: this is the window's active control.
    bool IsFocused() const;
    cLabelSysCtrl& GetLabel() { return m_Text; }
    cFrameCtrl& GetFrame() { return m_Frame; }

protected:
    cLabelSysCtrl m_Text;
    cFrameCtrl m_Frame;
};

} // namespace orv
