/*
 * Fades a window in and out with a slight zoom and decides when a screen may act. Showing and
 * hiding only set the target of m_Fade; timer messages move the value, paint turns it into opacity
 * and size, and the timer that finds it at rest at 0 does the real hiding. Derived screens test
 * IsReady first and pass the message on to Call here, which still paints, fades and answers Escape
 * when they may not act.
 */
#include "app/screens/base_wf.h"

#include "app/screen_host.h"
#include "core/color.h"
#include "core/log.h"
#include "core/mat4.h"
#include "gui/check_box_ctrl.h"
#include "gui/gui.h"
#include "gui/gui_draw.h"
#include "gui/window.h"

using orv::cGUI;
using orv::cWindow;

namespace
{

// Scale by s in x and y about the point (cx, cy).
mat4 ZoomAbout(float cx, float cy, float s)
{
    // The left factor acts first: the centre moves to the origin, the scaling happens there, and
    // the centre moves back. With cx 400 and s 1.1, x 500 becomes 100, then 110, then 510, while
    // 400 stays put.
    mat4 to, scale, back;
    to.SetTranslationXYZ(-cx, -cy, 0.0f);
    scale.SetScaling(s, s, 1.0f);
    back.SetTranslationXYZ(cx, cy, 0.0f);
    return to * scale * back;
}

orv::cCheckBoxSysCtrl* CheckBoxAt(cWindow* window, unsigned id)
{
    if (!window || id >= window->GetControlCount()) return nullptr;
    return dynamic_cast<orv::cCheckBoxSysCtrl*>(window->m_Controls[id]);
}

} // namespace

cBaseWF::cBaseWF() : m_Fade(0.0f, 2.0f) {}

// A fade at rest counts as ready even at 0, so a window not yet shown can still act on
// e_wndAfterCreate. In motion the target decides: 1 is fading in and ready, 0 is fading out and
// not ready.
bool cBaseWF::IsReady() const
{
    if (m_bError) return false;
    if (m_Fade.GetTarget() == m_Fade.Get()) return true;
    return m_Fade.GetTarget() != 0.0f;
}

int cBaseWF::ReportMissing(cWindow* window, const orv::string& text)
{
    m_bError = true;
    if (!text.empty()) orv::LogWarn("GUI", "[%s] %s\n", window ? window->GetName() : orv::string(), text);
    return 0;
}

int cBaseWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    cGUI* gui = window ? window->GetGUI() : nullptr;
    switch (msg)
    {
    case cGUI::e_wndPaint:
    {
        const float c = m_Fade.Get();
        orv::cGUIBatch* batch = gui && c < 1.0f ? gui->GetBatch() : nullptr;
        if (batch)
        {
            // At c = 0.5 the window is drawn half opaque at 1.05 times its size; at 1 the batch is
            // left alone.
            batch->SetColor(PackColor(1.0f, 1.0f, 1.0f, c));
            batch->SetTransform(ZoomAbout(gui->m_fWidth * 0.5f, gui->m_fHeight * 0.5f, 1.1f - 0.1f * c));
        }
        orv::cWindowFunction::Call(window, msg, wparam, lparam);
        if (batch)
        {
            // Later drawing may use the same batch, so the zoom and the tint must not outlast this
            // window.
            batch->SetTransform(mat4());
            batch->SetColor(0xFFFFFFFFu);
        }
        return 0;
    }
    case cGUI::e_wndTimer:
        m_Fade.Update(cGUI::ParamToTime(wparam));
        // Only a fade-out ends at 0: a window whose fade-in has not moved yet (a timer of 0 ms)
        // stays.
        if (m_Fade.Get() == 0.0f && m_Fade.GetTarget() == 0.0f && gui) gui->HideWindowImmediately(window->GetID());
        break;
    case cGUI::e_wndKeyDown:
        if (!IsReady() && wparam == e_keyEscape && gui)
        {
            // Hidden, a broken screen would leave the player with none at all; the first Escape only.
            cScreenHost* host = GetScreenHost();
            if (m_bError && m_Fade.GetTarget() != 0.0f && host) host->OnBrokenScreenLeft(window->GetName());
            gui->HideWindow(window->GetName());
        }
        return 0;
    case cGUI::e_wndShow:
        m_Fade.Start(1.0f);
        break;
    case cGUI::e_wndHide:
        m_Fade.Start(0.0f);
        return 0;
    case cGUI::e_wndHideImmediately:
        if (cScreenHost* host = GetScreenHost(); host && window) host->OnWindowClosed(window->GetName());
        break;
    case cGUI::e_edtChange:
        PlayGUISound("typing");
        break;
    default:
        break;
    }
    return orv::cWindowFunction::Call(window, msg, wparam, lparam);
}

bool IsEscapeOrEnter(unsigned msg, unsigned wparam)
{
    return msg == cGUI::e_wndKeyDown && (wparam == e_keyEscape || wparam == e_keyEnter);
}

bool ClickButton(cWindow* window, const orv::string& control)
{
    if (!window) return false;
    const unsigned id = window->FindControl(control);
    if (orv::cWindowFunction* function = window->GetFunction())
        function->Call(window, cGUI::e_btnClick, 0, id);
    // True even when the button or the function is missing: it only says that there was a window.
    return true;
}

bool IsControlChecked(cWindow* window, unsigned id)
{
    const orv::cCheckBoxSysCtrl* box = CheckBoxAt(window, id);
    return box && box->IsChecked();
}

void SetRadioGroup(const std::vector<unsigned>& group, cWindow* window, unsigned checked)
{
    for (unsigned id : group)
        if (orv::cCheckBoxSysCtrl* box = CheckBoxAt(window, id)) box->SetCheck(id == checked);
}

bool SelectRadio(const std::vector<unsigned>& group, cWindow* window, unsigned id)
{
    orv::cCheckBoxSysCtrl* selected = CheckBoxAt(window, id);
    // An id without a check box leaves the group as it was instead of clearing it.
    if (!selected) return false;
    selected->SetCheck(true);
    for (unsigned other : group)
        if (orv::cCheckBoxSysCtrl* box = CheckBoxAt(window, other); box && box->GetID() != id)
            box->SetCheck(false);
    return true;
}
