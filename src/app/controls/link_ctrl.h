#pragma once
// A text link: a label whose colour glides to its highlight colour while the mouse is over it and
// back when it leaves, with the hand cursor meanwhile; a release over it clicks it like a button.
#include "core/color.h"
#include "core/fader.h"
#include "gui/label_ctrl.h"

class cLinkCtrl : public orv::cLabelCtrl
{
public:
    // Part selectors of SetColor; both may be given together.
    enum ePart
    {
        e_lnkNormal = 0x10000000,
        e_lnkHighlight = 0x20000000,
    };

    cLinkCtrl(orv::cWindow* parent, const orv::string& name);
    ~cLinkCtrl() override;

    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    const char* GetTypeName() const override;
    // The normal colour shows at once; the highlight colour waits for the mouse.
    virtual void SetColor(float r, float g, float b, int part);

    const fader<color4>& GetColorFade() const { return m_Fade; }

private:
    fader<color4> m_Fade;
    color4 m_Normal{1.0f, 1.0f, 1.0f, 1.0f};
    color4 m_Highlight{1.0f, 1.0f, 1.0f, 1.0f};
};
