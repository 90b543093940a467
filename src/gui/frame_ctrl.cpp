/*
 * Keeps the rectangle, border, texture area and colour of a bordered image, and hands them to the
 * GUI's batch as one AddFrame call in Draw. The setters just store values, so a change shows at
 * the next Draw. Without a GUI or a batch nothing is drawn.
 */
#include "gui/frame_ctrl.h"

#include "core/color.h"
#include "gui/gui.h"
#include "gui/gui_draw.h"

namespace orv
{

cFrameCtrl::cFrameCtrl(cWindow* parent, const string& name) : cCtrl(parent, name) {}

void cFrameCtrl::Draw()
{
    if (cGUIBatch* batch = m_pGUI ? m_pGUI->GetBatch() : nullptr)
        batch->AddFrame(GUIBatchTexture(m_nTexture), m_Rect, m_Border, m_nColor, m_UV, m_BorderUV, m_bDrawInner);
}

void cFrameCtrl::SetPos(float x, float y, int)
{
    m_Rect.x = x;
    m_Rect.y = y;
    UpdateLayout();
}

void cFrameCtrl::OffsetPos(float dx, float dy, int)
{
    m_Rect.x += dx;
    m_Rect.y += dy;
    // Does nothing in this class; the virtual call lets a derived control rearrange itself when
    // the frame changes.
    UpdateLayout();
}

void cFrameCtrl::SetSize(float w, float h, int part)
{
    // One call sets either the border or the rectangle: when e_frmBorder is among the bits, the
    // rectangle keeps its size whatever other bits are set.
    if (part & e_frmBorder)
        m_Border = vec2(w, h);
    else
    {
        m_Rect.w = w;
        m_Rect.h = h;
    }
    UpdateLayout();
}

void cFrameCtrl::SetUVPos(float u, float v, int)
{
    m_UV.x = u;
    m_UV.y = v;
    UpdateLayout();
}

void cFrameCtrl::SetUVSize(float w, float h, int part)
{
    if (part & e_frmBorder)
        m_BorderUV = vec2(w, h);
    else
    {
        m_UV.w = w;
        m_UV.h = h;
    }
}

bool cFrameCtrl::HitTest(float x, float y) const
{
    return m_Rect.Contains(x, y);
}

rectf cFrameCtrl::GetRect() const
{
    return m_Rect;
}

const char* cFrameCtrl::GetTypeName() const
{
    return "cFrameCtrl";
}

void cFrameCtrl::SetTexture(const string& name)
{
    m_nTexture = FindTexture(name);
}

void cFrameCtrl::DrawInnerRect(bool on)
{
    m_bDrawInner = on;
}

void cFrameCtrl::SetColor(float r, float g, float b)
{
    m_nColor = PackColor(r, g, b, 1.0f);
}

const vec2& cFrameCtrl::GetBorderSize() const
{
    return m_Border;
}

const rectf& cFrameCtrl::GetUVRect() const
{
    return m_UV;
}

} // namespace orv
