#pragma once
// A fraction from 0 to 1 shown as a bar image cut to that fraction of its full width, texture
// included, so the picture is clipped rather than squeezed.
#include "core/vec.h"
#include "gui/ctrl.h"
#include "gui/image_ctrl.h"

namespace orv
{

class cProgressBarSysCtrl : public cCtrl
{
public:
    cProgressBarSysCtrl(cWindow* parent, const string& name);

    void Draw() override;
    // The bar's size and UV width follow the value.
    void UpdateLayout() override;
    void SetPos(float x, float y, int part) override;
    void OffsetPos(float dx, float dy, int part) override;
    // The size at value 1.
    void SetSize(float w, float h, int part) override;
    void SetUVPos(float u, float v, int part) override;
    // The texture extent at value 1.
    void SetUVSize(float w, float h, int part) override;
    // Over the full size, whatever the value.
    bool HitTest(float x, float y) const override;
    // The bar as drawn: its width is the full width times the value.
    rectf GetRect() const override;
    const char* GetTypeName() const override;

    virtual void SetTexture(const string& name);
    // Clamped to [0, 1]; a non-finite value is ignored.
    virtual void SetValue(float value);
    virtual float GetValue() const;

    cImageCtrl& GetBar() { return m_Bar; }

protected:
    cImageCtrl m_Bar;
    vec2 m_FullSize;
    float m_fValue = 0.0f;
    float m_fFullUVWidth = 1.0f;
};

} // namespace orv
