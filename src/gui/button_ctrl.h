#pragma once
// A push button: one of two frames with a centred caption. A press followed by a release on the
// button posts e_btnClick to its window; leaving the button in between cancels the click.
#include "gui/frame_ctrl.h"
#include "gui/label_ctrl.h"

namespace orv
{

class cButtonSysCtrl : public cCtrl
{
public:
    cButtonSysCtrl(cWindow* parent, const string& name);

    // The pushed frame while pressed, else the normal one; then the caption.
    void Draw() override;
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    // The caption and the pushed frame follow the normal frame's rectangle (and border).
    void UpdateLayout() override;
    // Position and size go to the normal frame (e_frmBorder: its border); the rest follows.
    void SetPos(float x, float y, int part) override;
    void OffsetPos(float dx, float dy, int part) override;
    void SetSize(float w, float h, int part) override;
    // e_btnNormal and e_btnPush select the frames, both when both are set.
    void SetUVPos(float u, float v, int part) override;
    void SetUVSize(float w, float h, int part) override;
    bool HitTest(float x, float y) const override;
    rectf GetRect() const override;
    const char* GetTypeName() const override;

    virtual void SetText(const string& text);
    virtual const string& GetText() const;
    virtual void SetSizePrt(float charWidth, float charHeight, float spacing);
    virtual void SetFontPrt(const string& name);
    // The caption's colour.
    virtual void SetColor(float r, float g, float b);
    // e_btnNormal, e_btnPush: the frames' texture; e_btnFont: the caption's font texture.
    virtual void SetTexture(const string& name, int part);

    bool IsPressed() const { return m_bPressed; }
    cLabelSysCtrl& GetCaption() { return m_Caption; }
    cFrameCtrl& GetNormalFrame() { return m_Normal; }
    cFrameCtrl& GetPushedFrame() { return m_Pushed; }

protected:
    cLabelSysCtrl m_Caption;
    cFrameCtrl m_Normal;
    cFrameCtrl m_Pushed;
    bool m_bPressed = false;
};

} // namespace orv
