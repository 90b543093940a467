#pragma once
// Sliders: cSliderCtrl holds the value logic (range, clamping, dragging, the change notification,
// thumb placement) and draws nothing; cSliderSysCtrl gives it a track frame and a thumb image.
#include "gui/ctrl.h"
#include "gui/frame_ctrl.h"
#include "gui/image_ctrl.h"

namespace orv
{

class cSliderCtrl : public cCtrl
{
public:
    cSliderCtrl(cWindow* parent, const string& name);

    void Draw() override;
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    // Places the thumb on the value's point of the track, centred across it.
    void UpdateLayout() override;
    bool HitTest(float x, float y) const override;
    rectf GetRect() const override;
    const char* GetTypeName() const override;

    virtual rectf GetBarRect() const;
    virtual rectf GetThumbRect() const;
    // Clamped to the range; a non-finite value is ignored.
    virtual void SetValue(float value);
    virtual float GetValue() const;
    // min > max gives the empty range [min, min]; non-finite bounds are ignored.
    virtual void SetMinMax(float min, float max);
    virtual float GetMin() const;
    virtual float GetMax() const;
    // No layout: the thumb moves at the next one.
    virtual void SetVertical(bool vertical);
    virtual bool IsVertical() const;

    bool IsFocused() const { return m_bFocused; }
    bool IsDragging() const { return m_bDragging; }

protected:
    // Puts the thumb where the layout wants it without laying out again.
    virtual void PlaceThumb(float x, float y);

    float m_fMin = 0.0f;
    float m_fMax = 100.0f;
    float m_fValue = 50.0f;
    bool m_bVertical = false;
    bool m_bFocused = false;
    bool m_bDragging = false;

private:
    // The value of the track's point under the position, notified to the window.
    void MoveTo(unsigned lparam);
};

class cSliderSysCtrl : public cSliderCtrl
{
public:
    cSliderSysCtrl(cWindow* parent, const string& name);

    // The track, then the thumb.
    void Draw() override;
    // With e_sldImage the thumb, else the track (e_frmBorder: its border).
    void SetPos(float x, float y, int part) override;
    void OffsetPos(float dx, float dy, int part) override;
    void SetSize(float w, float h, int part) override;
    void SetUVPos(float u, float v, int part) override;
    void SetUVSize(float w, float h, int part) override;
    const char* GetTypeName() const override;
    rectf GetBarRect() const override;
    rectf GetThumbRect() const override;
    virtual void SetTexture(const string& name, int part);

    cImageCtrl& GetThumb() { return m_Thumb; }
    cFrameCtrl& GetTrack() { return m_Track; }

protected:
    void PlaceThumb(float x, float y) override;
    // The member a part selector addresses.
    cCtrl& Part(int part);

    cImageCtrl m_Thumb;
    cFrameCtrl m_Track;
};

} // namespace orv
