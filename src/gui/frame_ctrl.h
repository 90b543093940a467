#pragma once
// A bordered texture stretched over a rectangle in nine parts: corners keep their size, edges
// stretch in one direction, the centre in both (or stays empty). The part e_frmBorder of SetSize and
// SetUVSize selects the border instead of the rectangle.
#include <cstdint>

#include "core/vec.h"
#include "gui/ctrl.h"

namespace orv
{

class cFrameCtrl : public cCtrl
{
public:
    cFrameCtrl(cWindow* parent, const string& name);

    void Draw() override;
    void SetPos(float x, float y, int part) override;
    void OffsetPos(float dx, float dy, int part) override;
    // With e_frmBorder the border size, else the rectangle's.
    void SetSize(float w, float h, int part) override;
    void SetUVPos(float u, float v, int part) override;
    // With e_frmBorder the border's extent in the texture, else the rectangle's.
    void SetUVSize(float w, float h, int part) override;
    bool HitTest(float x, float y) const override;
    rectf GetRect() const override;
    const char* GetTypeName() const override;

    // An unknown name selects the default texture, index 0.
    virtual void SetTexture(const string& name);
    // Whether the centre cell is drawn.
    virtual void DrawInnerRect(bool on);
    // Alpha is always 1.
    virtual void SetColor(float r, float g, float b);
    virtual const vec2& GetBorderSize() const;
    // {u, v, uw, vh}.
    virtual const rectf& GetUVRect() const;

    unsigned GetTexture() const { return m_nTexture; }
    const vec2& GetBorderUVSize() const { return m_BorderUV; }
    bool IsInnerDrawn() const { return m_bDrawInner; }
    std::uint32_t GetColor() const { return m_nColor; }

protected:
    unsigned m_nTexture = 0;
    bool m_bDrawInner = true;
    rectf m_Rect;
    rectf m_UV{0.0f, 0.0f, 1.0f, 1.0f};
    vec2 m_Border{0.0f, 0.0f};
    vec2 m_BorderUV{0.0f, 0.0f};
    std::uint32_t m_nColor = 0xFFFFFFFFu;
};

} // namespace orv
