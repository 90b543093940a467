#pragma once
// The logo button: the picture "logo_na", "logo_a" while the mouse is over it, each at its pixel
// size; a press opens the game's web page. Without either texture it is hidden and disabled for
// good.
#include "gui/image_ctrl.h"

class cButtonLogoCtrl : public orv::cCtrl
{
public:
    cButtonLogoCtrl(orv::cWindow* parent, const orv::string& name);

    void Draw() override;
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    // The active picture follows the normal one.
    void UpdateLayout() override;
    void SetPos(float x, float y, int part) override;
    void OffsetPos(float dx, float dy, int part) override;
    // The size is the textures'; only the layout runs.
    void SetSize(float w, float h, int part) override;
    bool HitTest(float x, float y) const override;
    rectf GetRect() const override;
    const char* GetTypeName() const override;

    bool IsHovered() const { return m_bHovered; }

private:
    orv::cImageCtrl m_Normal;
    orv::cImageCtrl m_Active;
    bool m_bHovered = false;
};
