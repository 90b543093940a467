#pragma once
// One line of bitmap-font text aligned in a rectangle. cLabelCtrl lays the text out whenever its
// text, style or rectangle changes; cLabelSysCtrl adds the colour setters. Labels are also the
// captions and texts of buttons, check boxes, edits and list items.
#include <cstdint>

#include "core/align.h"
#include "core/color.h"
#include "core/vec.h"
#include "gui/ctrl.h"

namespace orv
{

class cLabelCtrl : public cCtrl
{
public:
    cLabelCtrl(cWindow* parent, const string& name);

    // The text at the text rectangle's corner, starting with the label's colour.
    void Draw() override;
    // Measures the text and aligns it in the rectangle on whole units.
    void UpdateLayout() override;
    void SetPos(float x, float y, int part) override;
    void OffsetPos(float dx, float dy, int part) override;
    void SetSize(float w, float h, int part) override;
    // Only the laid-out text is hit, not the whole rectangle.
    bool HitTest(float x, float y) const override;
    rectf GetRect() const override;
    const char* GetTypeName() const override;

    virtual void SetText(const string& text);
    virtual const string& GetText() const;
    virtual void SetAlign(int flags);
    // The font texture (glyph cells); the layout stays.
    virtual void SetTexture(const string& name);
    // Character width, height and spacing.
    virtual void SetSizePrt(float charWidth, float charHeight, float spacing);
    // An unknown font name gives index 0: every relative width 1.
    virtual void SetFontPrt(const string& name);
    virtual const rectf& GetTextRect() const;
    virtual float GetCharWidth() const;
    virtual float GetCharHeight() const;
    virtual float GetCharSpacing() const;
    virtual unsigned GetColor() const;
    virtual unsigned GetTexture() const;

    unsigned GetFont() const { return m_nFont; }
    int GetAlign() const { return m_nAlign; }

protected:
    rectf m_Rect;
    string m_strText;
    unsigned m_nTexture = 0;
    unsigned m_nFont = 0;
    float m_fCharWidth = 8.0f;
    float m_fCharHeight = 8.0f;
    float m_fCharSpacing = 0.0f;
    std::uint32_t m_nColor = 0xFFFFFFFFu;
    int m_nAlign = cAlign::e_Left | cAlign::e_Bottom;
    rectf m_TextRect;
};

class cLabelSysCtrl : public cLabelCtrl
{
public:
    cLabelSysCtrl(cWindow* parent, const string& name);

    const char* GetTypeName() const override;

    // x, y, z as red, green, blue.
    virtual void SetColorVec(const vec3& color);
    // Alpha is always 1; the layout stays.
    virtual void SetColor(float r, float g, float b);
    // The packed colour's bytes from the lowest up over 255: r holds blue, g green, b red, a alpha.
    virtual color4 GetColorRGBA() const;
};

} // namespace orv
