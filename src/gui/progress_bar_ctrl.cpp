/*
 * Shows a value by cutting one image. The full size and the full texture width are kept beside the
 * image, and UpdateLayout multiplies them by the value whenever a setter changes either of them or
 * the value.
 */
#include "gui/progress_bar_ctrl.h"

#include <cmath>

namespace orv
{

cProgressBarSysCtrl::cProgressBarSysCtrl(cWindow* parent, const string& name)
    : cCtrl(parent, name), m_Bar(nullptr, string())
{
    m_Bar.SetGUI(m_pGUI);
}

void cProgressBarSysCtrl::Draw()
{
    m_Bar.Draw();
}

void cProgressBarSysCtrl::UpdateLayout()
{
    // At a full width of 200, a UV width of 0.5 and a value of 0.25, the bar is 50 wide and shows
    // 0.125 of the texture.
    m_Bar.SetSize(m_FullSize.x * m_fValue, m_FullSize.y, 0);
    m_Bar.SetUVSize(m_fFullUVWidth * m_fValue, m_Bar.GetUVRect().h, 0);
}

void cProgressBarSysCtrl::SetPos(float x, float y, int)
{
    m_Bar.SetPos(x, y, 0);
    UpdateLayout();
}

void cProgressBarSysCtrl::OffsetPos(float dx, float dy, int)
{
    m_Bar.OffsetPos(dx, dy, 0);
    UpdateLayout();
}

void cProgressBarSysCtrl::SetSize(float w, float h, int)
{
    m_FullSize = vec2(w, h);
    UpdateLayout();
}

void cProgressBarSysCtrl::SetUVPos(float u, float v, int part)
{
    m_Bar.SetUVPos(u, v, part);
}

void cProgressBarSysCtrl::SetUVSize(float w, float h, int part)
{
    m_Bar.SetUVSize(w, h, part);
    // Kept apart because the layout overwrites the bar's own UV width with the scaled one.
    m_fFullUVWidth = w;
    UpdateLayout();
}

bool cProgressBarSysCtrl::HitTest(float x, float y) const
{
    const rectf bar = m_Bar.GetRect();
    return rectf(bar.x, bar.y, m_FullSize.x, m_FullSize.y).Contains(x, y);
}

rectf cProgressBarSysCtrl::GetRect() const
{
    return m_Bar.GetRect();
}

const char* cProgressBarSysCtrl::GetTypeName() const
{
    return "cProgressBarSysCtrl";
}

void cProgressBarSysCtrl::SetTexture(const string& name)
{
    m_Bar.SetTexture(name);
}

void cProgressBarSysCtrl::SetValue(float value)
{
    // NaN would pass both comparisons below and reach the layout.
    if (!std::isfinite(value)) return;
    m_fValue = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    UpdateLayout();
}

float cProgressBarSysCtrl::GetValue() const
{
    return m_fValue;
}

} // namespace orv
