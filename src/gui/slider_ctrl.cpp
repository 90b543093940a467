/*
 * Turns mouse messages into a value within a range and places a thumb to match. A press, or a move
 * while focused and dragging, goes to MoveTo, which maps the cursor onto the track, calls SetValue
 * and posts e_sldChange to the parent window. SetValue clamps and runs UpdateLayout, which hands
 * the thumb's new corner to PlaceThumb. The base class has empty rectangles and places nothing;
 * the derived slider supplies both from its track and thumb.
 */
#include "gui/slider_ctrl.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "gui/gui.h"
#include "gui/window.h"

namespace orv
{

namespace
{

// The value as a message parameter: truncated towards zero, within the int range first so a huge
// range cannot make the conversion undefined.
unsigned ValueParam(float value)
{
    const double v =
        std::clamp(static_cast<double>(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    // Negative values wrap: -3.7 becomes -3 and travels as 4294967293, so a receiver has to cast
    // back to int.
    return static_cast<unsigned>(static_cast<int>(v));
}

} // namespace

cSliderCtrl::cSliderCtrl(cWindow* parent, const string& name) : cCtrl(parent, name) {}

void cSliderCtrl::Draw() {}

int cSliderCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    switch (msg)
    {
    case cGUI::e_wndSetFocus:
        m_bFocused = true;
        break;
    case cGUI::e_wndKillFocus:
        m_bFocused = false;
        break;
    case cGUI::e_wndLButtonUp:
        m_bDragging = false;
        break;
    case cGUI::e_wndLButtonDown:
        // The window gives the focus only after the press: a click on the track moves the thumb
        // there whether the slider had the focus or not.
        m_bDragging = true;
        MoveTo(lparam);
        break;
    case cGUI::e_wndMouseMove:
        // Losing the focus pauses a drag without clearing m_bDragging; the button-up message ends
        // it.
        if (m_bFocused && m_bDragging) MoveTo(lparam);
        break;
    default:
        break;
    }
    return cCtrl::OnMessage(msg, wparam, lparam);
}

void cSliderCtrl::MoveTo(unsigned lparam)
{
    const rectf bar = GetBarRect();
    const double length = m_bVertical ? bar.h : bar.w;
    // A track without length has no point for the cursor.
    if (!(length > 0.0)) return;
    const double cursor = m_bVertical ? GUIPositionY(lparam) : GUIPositionX(lparam);
    // With a track at x 100, 200 wide, and the cursor at 150, f is 0.25, which in the range 0 to
    // 100 gives 25. A cursor off the track gives f below 0 or above 1, and the clamp below brings
    // the value back to the nearer end.
    const double f = (cursor - (m_bVertical ? bar.y : bar.x)) / length;
    const double value = m_fMin + f * (static_cast<double>(m_fMax) - m_fMin);
    if (!std::isfinite(value)) return;
    // Clamped here already: a double beyond the float range does not convert.
    SetValue(static_cast<float>(std::clamp(value, static_cast<double>(m_fMin), static_cast<double>(m_fMax))));
    // Posted even when the value came out the same. SetValue itself posts nothing, so a value set
    // by code does not notify the window.
    if (m_pParent && m_pGUI)
        m_pGUI->PostMessage(m_pParent->GetID(), cGUI::e_sldChange, ValueParam(m_fValue), GetID());
}

void cSliderCtrl::UpdateLayout()
{
    const rectf bar = GetBarRect();
    const rectf thumb = GetThumbRect();
    // In double: the span of a float range may not fit a float.
    float f = 0.0f;
    // An empty range would divide by zero; f stays 0 and the thumb rests at the track's start.
    if (m_fMin < m_fMax)
        f = static_cast<float>((static_cast<double>(m_fValue) - m_fMin) /
                               (static_cast<double>(m_fMax) - m_fMin));
    float tx, ty;
    if (m_bVertical)
    {
        ty = bar.y + f * bar.h - thumb.h / 2.0f;
        // The maximum is taken first and the minimum last: a thumb longer than the track makes the
        // upper limit smaller than the lower one, which std::clamp does not allow.
        ty = std::min(std::max(ty, bar.y), bar.y + bar.h - thumb.h);
        tx = bar.x + (bar.w - thumb.w) / 2.0f;
    }
    else
    {
        // On a track at x 100, 200 wide, with a thumb 20 wide, f 0.25 puts the thumb at 140. At f
        // 0 the sum is 90 and the next line raises it to 100; at f 1 it is 290, lowered to 280.
        tx = bar.x + f * bar.w - thumb.w / 2.0f;
        tx = std::min(std::max(tx, bar.x), bar.x + bar.w - thumb.w);
        ty = bar.y + (bar.h - thumb.h) / 2.0f;
    }
    if (tx != thumb.x || ty != thumb.y) PlaceThumb(tx, ty);
}

void cSliderCtrl::PlaceThumb(float, float) {}

bool cSliderCtrl::HitTest(float x, float y) const
{
    // The thumb may be thicker than the track, so its overhang counts as a hit too.
    return GetBarRect().Contains(x, y) || GetThumbRect().Contains(x, y);
}

rectf cSliderCtrl::GetRect() const
{
    return GetBarRect();
}

const char* cSliderCtrl::GetTypeName() const
{
    return "cSliderCtrl";
}

rectf cSliderCtrl::GetBarRect() const
{
    return rectf();
}

rectf cSliderCtrl::GetThumbRect() const
{
    return rectf();
}

void cSliderCtrl::SetValue(float value)
{
    if (!std::isfinite(value)) return;
    m_fValue = std::min(std::max(value, m_fMin), m_fMax);
    UpdateLayout();
}

float cSliderCtrl::GetValue() const
{
    return m_fValue;
}

void cSliderCtrl::SetMinMax(float min, float max)
{
    // One bad bound rejects the pair, and the old range stays whole.
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    m_fMin = min;
    m_fMax = min > max ? min : max;
    // Brings the old value into the new range and moves the thumb: 50 becomes 10 in the range 0 to
    // 10.
    SetValue(m_fValue);
}

float cSliderCtrl::GetMin() const
{
    return m_fMin;
}

float cSliderCtrl::GetMax() const
{
    return m_fMax;
}

void cSliderCtrl::SetVertical(bool vertical)
{
    m_bVertical = vertical;
}

bool cSliderCtrl::IsVertical() const
{
    return m_bVertical;
}

cSliderSysCtrl::cSliderSysCtrl(cWindow* parent, const string& name)
    : cSliderCtrl(parent, name), m_Thumb(nullptr, string()), m_Track(nullptr, string())
{
    m_Thumb.SetGUI(m_pGUI);
    m_Track.SetGUI(m_pGUI);
}

cCtrl& cSliderSysCtrl::Part(int part)
{
    // The thumb needs its bit; other selectors, 0 included, address the track.
    if (part & e_sldImage) return m_Thumb;
    return m_Track;
}

void cSliderSysCtrl::Draw()
{
    m_Track.Draw();
    m_Thumb.Draw();
}

void cSliderSysCtrl::SetPos(float x, float y, int part)
{
    Part(part).SetPos(x, y, part);
    // The layout puts the thumb back on the value's point, so a position given to the thumb itself
    // does not last.
    UpdateLayout();
}

void cSliderSysCtrl::OffsetPos(float dx, float dy, int part)
{
    Part(part).OffsetPos(dx, dy, part);
    UpdateLayout();
}

void cSliderSysCtrl::SetSize(float w, float h, int part)
{
    Part(part).SetSize(w, h, part);
    UpdateLayout();
}

void cSliderSysCtrl::SetUVPos(float u, float v, int part)
{
    Part(part).SetUVPos(u, v, part);
}

void cSliderSysCtrl::SetUVSize(float w, float h, int part)
{
    Part(part).SetUVSize(w, h, part);
}

const char* cSliderSysCtrl::GetTypeName() const
{
    return "cSliderSysCtrl";
}

rectf cSliderSysCtrl::GetBarRect() const
{
    return m_Track.GetRect();
}

rectf cSliderSysCtrl::GetThumbRect() const
{
    return m_Thumb.GetRect();
}

void cSliderSysCtrl::SetTexture(const string& name, int part)
{
    if (part & e_sldImage)
        m_Thumb.SetTexture(name);
    else
        m_Track.SetTexture(name);
}

void cSliderSysCtrl::PlaceThumb(float x, float y)
{
    // Goes straight to the image: this class's SetPos would start the layout again from within it.
    m_Thumb.SetPos(x, y, 0);
}

} // namespace orv
