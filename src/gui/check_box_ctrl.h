#pragma once
// A check box: a square box image with a caption on its right. A press on the box or on the
// caption's text flips the state and posts e_cbChange (wparam = the new state) to its window.
#include "gui/image_ctrl.h"
#include "gui/label_ctrl.h"

namespace orv
{

class cCheckBoxSysCtrl : public cCtrl
{
public:
    cCheckBoxSysCtrl(cWindow* parent, const string& name);

    // The checked image when checked, else the unchecked one; then the caption.
    void Draw() override;
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    // The box stays square at the unchecked image's height; the caption starts right of it.
    void UpdateLayout() override;
    void SetPos(float x, float y, int part) override;
    void OffsetPos(float dx, float dy, int part) override;
    // The box becomes h x h; w is not used.
    void SetSize(float w, float h, int part) override;
    // e_cbNormal and e_cbPush select the images, both when both are set.
    void SetUVPos(float u, float v, int part) override;
    void SetUVSize(float w, float h, int part) override;
    // The box or the caption's text.
    bool HitTest(float x, float y) const override;
    rectf GetRect() const override;
    const char* GetTypeName() const override;

    virtual void SetText(const string& text);
    virtual void SetAlign(int flags);
    virtual void SetSizePrt(float charWidth, float charHeight, float spacing);
    virtual void SetFontPrt(const string& name);
    // The caption's colour.
    virtual void SetColor(float r, float g, float b);
    // e_cbNormal, e_cbPush: the images' texture; e_cbFont: the caption's font texture.
    virtual void SetTexture(const string& name, int part);
    // Silent: no notification.
    virtual void SetCheck(bool checked);
    virtual bool IsChecked() const;

    const string& GetText() const { return m_Caption.GetText(); }
    cLabelSysCtrl& GetCaption() { return m_Caption; }
    cImageCtrl& GetUncheckedImage() { return m_Unchecked; }
    cImageCtrl& GetCheckedImage() { return m_Checked; }

protected:
    cLabelSysCtrl m_Caption;
    cImageCtrl m_Unchecked;
    cImageCtrl m_Checked;
    bool m_bChecked = false;
};

} // namespace orv
