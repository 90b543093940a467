/*
 * Shows one of two pictures depending on the mouse and opens a web page on a press. The normal
 * picture holds the control's geometry: moves, hit tests and GetRect go to it, and UpdateLayout
 * copies its rectangle to the active one. Swapping the pictures therefore does not shift the area
 * that reacts to the mouse.
 */
#include "app/controls/logo_button_ctrl.h"

#include "app/internet_shortcut.h"
#include "graphics/texture.h"
#include "gui/gui.h"
#include "gui/gui_draw.h"

namespace
{

// The picture's pixel size; false for a texture that is not there.
bool TextureSize(unsigned index, float* w, float* h)
{
    // On failure the outputs are left as they were, so the caller must not use them.
    if (index == 0 || !orv::g_pTextureManager) return false;
    const orv::cTexture* texture = orv::g_pTextureManager->Get(index);
    *w = static_cast<float>(texture->GetWidth());
    *h = static_cast<float>(texture->GetHeight());
    return true;
}

} // namespace

cButtonLogoCtrl::cButtonLogoCtrl(orv::cWindow* parent, const orv::string& name)
    : orv::cCtrl(parent, name), m_Normal(nullptr, orv::string()), m_Active(nullptr, orv::string())
{
    m_Normal.SetGUI(m_pGUI);
    m_Active.SetGUI(m_pGUI);
    const unsigned normal = orv::FindTexture("logo_na"), active = orv::FindTexture("logo_a");
    float nw = 0, nh = 0, aw = 0, ah = 0;
    // Both sizes must be known before either picture is set up, because one missing texture is
    // enough to turn the button off.
    if (TextureSize(normal, &nw, &nh) && TextureSize(active, &aw, &ah))
    {
        m_Normal.SetSize(nw, nh, 0);
        m_Normal.SetTexture("logo_na");
        // This size lasts until the first UpdateLayout, which gives the active picture the normal
        // one's rectangle.
        m_Active.SetSize(aw, ah, 0);
        m_Active.SetTexture("logo_a");
    }
    else
    {
        DisableState(e_Visibility);
        EnableState(e_Disabled);
    }
}

void cButtonLogoCtrl::Draw()
{
    (m_bHovered ? m_Active : m_Normal).Draw();
}

int cButtonLogoCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    if (msg == orv::cGUI::e_wndLButtonDown) OpenWebsite();
    if (msg == orv::cGUI::e_wndMouseEnter) m_bHovered = true;
    if (msg == orv::cGUI::e_wndMouseLeave) m_bHovered = false;
    return orv::cCtrl::OnMessage(msg, wparam, lparam);
}

void cButtonLogoCtrl::UpdateLayout()
{
    const rectf r = m_Normal.GetRect();
    m_Active.SetPos(r.x, r.y, 0);
    m_Active.SetSize(r.w, r.h, 0);
}

void cButtonLogoCtrl::SetPos(float x, float y, int part)
{
    // The normal picture must move first, since UpdateLayout reads its new rectangle.
    m_Normal.SetPos(x, y, part);
    UpdateLayout();
}

void cButtonLogoCtrl::OffsetPos(float dx, float dy, int part)
{
    m_Normal.OffsetPos(dx, dy, part);
    UpdateLayout();
}

void cButtonLogoCtrl::SetSize(float, float, int)
{
    UpdateLayout();
}

bool cButtonLogoCtrl::HitTest(float x, float y) const
{
    return m_Normal.HitTest(x, y);
}

rectf cButtonLogoCtrl::GetRect() const
{
    return m_Normal.GetRect();
}

const char* cButtonLogoCtrl::GetTypeName() const
{
    return "cButtonLogoCtrl";
}
