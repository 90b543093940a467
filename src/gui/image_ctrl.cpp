/*
 * Holds one rectangle, its texture window, a texture index and a packed colour, and hands them to
 * the GUI's batch as a single quad. Changes to the rectangle end in UpdateLayout; texture, colour
 * and texture window only show at the next Draw.
 */
#include "gui/image_ctrl.h"

#include "core/color.h"
#include "gui/gui.h"
#include "gui/gui_draw.h"

namespace orv
{

cImageCtrl::cImageCtrl(cWindow* parent, const string& name) : cCtrl(parent, name) {}

void cImageCtrl::Draw()
{
    // Without a GUI, or while the GUI has no batch, nothing is drawn.
    if (cGUIBatch* batch = m_pGUI ? m_pGUI->GetBatch() : nullptr)
        batch->AddQuad(GUIBatchTexture(m_nTexture), m_Rect, m_nColor, m_UV);
}

void cImageCtrl::SetPos(float x, float y, int)
{
    m_Rect.x = x;
    m_Rect.y = y;
    // A virtual call, so a derived control can re-place its own parts once the rectangle has
    // changed.
    UpdateLayout();
}

void cImageCtrl::OffsetPos(float dx, float dy, int)
{
    m_Rect.x += dx;
    m_Rect.y += dy;
    UpdateLayout();
}

void cImageCtrl::SetSize(float w, float h, int)
{
    m_Rect.w = w;
    m_Rect.h = h;
    UpdateLayout();
}

void cImageCtrl::SetUVPos(float u, float v, int)
{
    m_UV.x = u;
    m_UV.y = v;
}

void cImageCtrl::SetUVSize(float w, float h, int)
{
    m_UV.w = w;
    m_UV.h = h;
}

bool cImageCtrl::HitTest(float x, float y) const
{
    return m_Rect.Contains(x, y);
}

rectf cImageCtrl::GetRect() const
{
    return m_Rect;
}

const char* cImageCtrl::GetTypeName() const
{
    return "cImageCtrl";
}

void cImageCtrl::SetTexture(const string& name)
{
    m_nTexture = FindTexture(name);
}

void cImageCtrl::SetColor(float r, float g, float b)
{
    m_nColor = PackColor(r, g, b, 1.0f);
}

unsigned cImageCtrl::GetTexture() const
{
    return m_nTexture;
}

const rectf& cImageCtrl::GetUVRect() const
{
    return m_UV;
}

} // namespace orv
