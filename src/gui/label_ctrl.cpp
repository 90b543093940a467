/*
 * Keeps a line of text placed inside a rectangle. Setters that affect the text's extent or place
 * store their value and rerun UpdateLayout, which derives m_TextRect from m_Rect, the text, the
 * font and the character sizes. Draw and HitTest read only that derived rectangle, so a new setter
 * of this kind must end in UpdateLayout as well. Colour and texture take no part in the
 * measurement and skip it.
 */
#include "gui/label_ctrl.h"

#include <cmath>

#include "graphics/font.h"
#include "gui/gui.h"
#include "gui/gui_draw.h"

namespace orv
{

cLabelCtrl::cLabelCtrl(cWindow* parent, const string& name) : cCtrl(parent, name) {}

void cLabelCtrl::Draw()
{
    cGUIBatch* batch = m_pGUI ? m_pGUI->GetBatch() : nullptr;
    if (!batch) return;
    std::uint32_t color = m_nColor;
    // AddText takes the colour by address; the local copy keeps m_nColor unchanged whatever is
    // written there.
    batch->AddText(m_nFont, vec2(m_TextRect.x, m_TextRect.y), GUIBatchTexture(m_nTexture), m_strText, m_fCharWidth,
                   m_fCharHeight, m_fCharSpacing, &color);
}

void cLabelCtrl::UpdateLayout()
{
    const vec2 size = MeasureText(m_nFont, m_strText, m_fCharWidth, m_fCharHeight, m_fCharSpacing);
    m_TextRect.w = size.x;
    m_TextRect.h = size.y;
    // Needs the width and height measured just above to place the text within m_Rect.
    AlignRect(m_Rect, m_TextRect, m_nAlign);
    // Glyphs on whole units; the float stays a float, so no cast can overflow.
    m_TextRect.x = std::trunc(m_TextRect.x);
    // Truncation goes towards zero: 10.75 becomes 10 and -10.75 becomes -10.
    m_TextRect.y = std::trunc(m_TextRect.y);
}

void cLabelCtrl::SetPos(float x, float y, int)
{
    m_Rect.x = x;
    m_Rect.y = y;
    UpdateLayout();
}

void cLabelCtrl::OffsetPos(float dx, float dy, int)
{
    m_Rect.x += dx;
    m_Rect.y += dy;
    UpdateLayout();
}

void cLabelCtrl::SetSize(float w, float h, int)
{
    m_Rect.w = w;
    m_Rect.h = h;
    UpdateLayout();
}

bool cLabelCtrl::HitTest(float x, float y) const
{
    return m_TextRect.Contains(x, y);
}

rectf cLabelCtrl::GetRect() const
{
    return m_Rect;
}

const char* cLabelCtrl::GetTypeName() const
{
    return "cLabelCtrl";
}

void cLabelCtrl::SetText(const string& text)
{
    m_strText = text;
    UpdateLayout();
}

const string& cLabelCtrl::GetText() const
{
    return m_strText;
}

void cLabelCtrl::SetAlign(int flags)
{
    m_nAlign = flags;
    UpdateLayout();
}

void cLabelCtrl::SetTexture(const string& name)
{
    m_nTexture = FindTexture(name);
}

void cLabelCtrl::SetSizePrt(float charWidth, float charHeight, float spacing)
{
    m_fCharWidth = charWidth;
    m_fCharHeight = charHeight;
    m_fCharSpacing = spacing;
    UpdateLayout();
}

void cLabelCtrl::SetFontPrt(const string& name)
{
    // Without a font manager the index is 0, as for an unknown name. The measured size depends on
    // the font, so the layout runs again.
    m_nFont = g_pFontManager ? g_pFontManager->Find(name) : 0;
    UpdateLayout();
}

const rectf& cLabelCtrl::GetTextRect() const
{
    return m_TextRect;
}

float cLabelCtrl::GetCharWidth() const
{
    return m_fCharWidth;
}

float cLabelCtrl::GetCharHeight() const
{
    return m_fCharHeight;
}

float cLabelCtrl::GetCharSpacing() const
{
    return m_fCharSpacing;
}

unsigned cLabelCtrl::GetColor() const
{
    return m_nColor;
}

unsigned cLabelCtrl::GetTexture() const
{
    return m_nTexture;
}

cLabelSysCtrl::cLabelSysCtrl(cWindow* parent, const string& name) : cLabelCtrl(parent, name) {}

const char* cLabelSysCtrl::GetTypeName() const
{
    return "cLabelSysCtrl";
}

void cLabelSysCtrl::SetColorVec(const vec3& color)
{
    SetColor(color.x, color.y, color.z);
}

void cLabelSysCtrl::SetColor(float r, float g, float b)
{
    m_nColor = PackColor(r, g, b, 1.0f);
}

color4 cLabelSysCtrl::GetColorRGBA() const
{
    // Byte i is shifted down to the lowest eight bits and scaled to 0..1: 0xFF336699 gives 0x99,
    // 0x66, 0x33 and 0xFF, that is (0.6, 0.4, 0.2, 1).
    const auto byte = [this](int i) { return static_cast<float>((m_nColor >> (8 * i)) & 0xFFu) / 255.0f; };
    return color4(byte(0), byte(1), byte(2), byte(3));
}

} // namespace orv
