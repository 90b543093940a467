#pragma once
// One textured, coloured rectangle: the simplest drawing control, a member of sliders, check boxes
// and progress bars and the base of several game controls.
#include <cstdint>

#include "gui/ctrl.h"

namespace orv
{

class cImageCtrl : public cCtrl
{
public:
    cImageCtrl(cWindow* parent, const string& name);

    void Draw() override;
    void SetPos(float x, float y, int part) override;
    void OffsetPos(float dx, float dy, int part) override;
    void SetSize(float w, float h, int part) override;
    void SetUVPos(float u, float v, int part) override;
    void SetUVSize(float w, float h, int part) override;
    bool HitTest(float x, float y) const override;
    rectf GetRect() const override;
    const char* GetTypeName() const override;

    // An unknown name selects the default texture, index 0.
    virtual void SetTexture(const string& name);
    // Alpha is always 1.
    virtual void SetColor(float r, float g, float b);
    virtual unsigned GetTexture() const;
    // {u, v, uw, vh}.
    virtual const rectf& GetUVRect() const;

    std::uint32_t GetColor() const { return m_nColor; }

protected:
    rectf m_Rect;
    rectf m_UV{0.0f, 0.0f, 1.0f, 1.0f};
    unsigned m_nTexture = 0;
    std::uint32_t m_nColor = 0xFFFFFFFFu;
};

} // namespace orv
