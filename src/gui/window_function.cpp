/*
 * Turns the messages sent to a window into calls on its controls. Call picks a helper by message,
 * and the helpers share state kept in the window: the control under the cursor, the focused one,
 * the one to refocus later and the hover countdown. MouseMove finds the control under the cursor;
 * button and wheel messages go to that one without a new hit test, so they depend on an earlier
 * move. Controls answer 0 for handled while Call answers 1 for consumed, so results are flipped on
 * the way out.
 */
#include "gui/window_function.h"

#include "gui/ctrl.h"
#include "gui/gui.h"
#include "gui/gui_draw.h"
#include "gui/window.h"

namespace orv
{

namespace
{

bool Usable(const cCtrl* ctrl)
{
    return ctrl && ctrl->IsUsable();
}

// Controls are only ever appended, and handlers may append some while these loops run: they go by
// index and read the count each time.
void Paint(cWindow* window)
{
    cGUIBatch* batch = window->GetGUI() ? window->GetGUI()->GetBatch() : nullptr;
    if (!batch) return;
    batch->Reset();
    // Index 0, the placeholder, is left out; higher indices draw later, which is why MouseMove
    // searches from the end.
    for (size_t i = 1; i < window->m_Controls.size(); ++i)
    {
        cCtrl* ctrl = window->m_Controls[i];
        if (ctrl && ctrl->GetState(cCtrl::e_Visibility)) ctrl->Draw();
    }
    batch->Flush();
}

void Timer(cWindow* window, unsigned wparam, unsigned lparam)
{
    for (size_t i = 0; i < window->m_Controls.size(); ++i)
    {
        cCtrl* ctrl = window->m_Controls[i];
        if (Usable(ctrl)) ctrl->OnMessage(cGUI::e_wndTimer, wparam, lparam);
    }
    if (window->m_fHoverTime >= 0.0f)
    {
        // The countdown is in seconds and wparam in milliseconds: 0.5 becomes 0.4 after a tick of
        // 100.
        window->m_fHoverTime -= static_cast<float>(wparam) / 1000.0f;
        if (window->m_fHoverTime <= 0.0f)
        {
            // Off before the message, so a handler that starts it again is not overruled.
            window->m_fHoverTime = -1.0f;
            const unsigned id = window->m_pHoverCtrl ? window->m_pHoverCtrl->GetID() : 0;
            if (window->GetGUI()) window->GetGUI()->SendMessage(window->GetID(), cGUI::e_wndHover, 0, id);
        }
    }
}

int MouseMove(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    const float x = static_cast<float>(GUIPositionX(lparam));
    const float y = static_cast<float>(GUIPositionY(lparam));
    cCtrl* hit = nullptr;
    // The test runs before the decrement, so with three controls the loop visits 2, then 1, and
    // stops short of the placeholder.
    for (size_t i = window->m_Controls.size(); i-- > 1;)
    {
        cCtrl* ctrl = window->m_Controls[i];
        if (Usable(ctrl) && ctrl->HitTest(x, y))
        {
            hit = ctrl;
            break;
        }
    }
    cCtrl* old = window->m_pHoverCtrl;
    // Moving about within one control does not restart the half-second countdown; only entering
    // another control does, and leaving for empty space turns it off.
    if (hit != old)
    {
        if (Usable(old)) old->OnMessage(cGUI::e_wndMouseLeave, 0, 0);
        if (Usable(hit)) hit->OnMessage(cGUI::e_wndMouseEnter, 0, 0);
        window->m_fHoverTime = hit ? 0.5f : -1.0f;
    }
    window->m_pHoverCtrl = hit;
    const int result = Usable(hit) ? hit->OnMessage(msg, wparam, lparam) : 1;
    // The focused control keeps following the mouse (a slider being dragged).
    cCtrl* active = window->m_pActiveCtrl;
    // Read after the hit control's handler ran, so a focus change made there counts. The
    // comparison with hit keeps one control from getting the move twice.
    if (active != hit && Usable(active)) active->OnMessage(msg, wparam, lparam);
    return result == 0 ? 1 : 0;
}

int LButtonDown(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    cCtrl* hover = window->m_pHoverCtrl;
    if (!hover || hover->GetState(cCtrl::e_Disabled)) return 0;
    // The focus moves only after the control has handled the press; one that declines it leaves
    // the focus where it was.
    if (SendCtrlMessage(hover, msg, wparam, lparam) != 0) return 0;
    window->SetActiveControl(hover);
    return 1;
}

// Never consumed: a release travels on to the windows below, down to a modal one.
int LButtonUp(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    // Both are read before anything is sent, so a handler that moves the focus does not change who
    // gets the release. The focused control hears it even when the cursor has left it, which lets
    // a drag end.
    cCtrl* hover = window->m_pHoverCtrl;
    cCtrl* active = window->m_pActiveCtrl;
    if (hover) SendCtrlMessage(hover, msg, wparam, lparam);
    if (active && active != hover) SendCtrlMessage(active, msg, wparam, lparam);
    return 0;
}

void Activate(cWindow* window, unsigned wparam, unsigned lparam)
{
    cGUI* gui = window->GetGUI();
    if (!gui) return;
    int x = 0, y = 0;
    // The message's own parameters serve as the position only when the cursor cannot be read.
    if (!gui->ReadCursor(&x, &y))
    {
        x = static_cast<int>(wparam);
        y = static_cast<int>(lparam);
    }
    // Uncovered: the control that had the focus gets it back (the name field under a message box).
    cCtrl* restore = window->m_pFocusToRestore;
    window->m_pFocusToRestore = nullptr;
    if (restore && !window->m_pActiveCtrl) window->SetActiveControl(restore);
    gui->ClientToGUI(x, y);
    // A move made up from the current position finds the control under the cursor at once, without
    // waiting for the mouse to stir.
    gui->SendMessage(window->GetID(), cGUI::e_wndMouseMove, 0, PackGUIPosition(x, y));
}

void Deactivate(cWindow* window)
{
    // Saved before the focus is dropped below, and only when there is one, so a second
    // deactivation in a row keeps what the first saved.
    if (window->m_pActiveCtrl) window->m_pFocusToRestore = window->m_pActiveCtrl;
    window->SetActiveControl(nullptr);
    cCtrl* hover = window->m_pHoverCtrl;
    if (hover) SendCtrlMessage(hover, cGUI::e_wndMouseLeave, 0, 0);
    window->m_pHoverCtrl = nullptr;
    window->m_fHoverTime = -1.0f;
}

} // namespace

int SendCtrlMessage(cCtrl* ctrl, unsigned msg, unsigned wparam, unsigned lparam)
{
    if (!Usable(ctrl)) return 1;
    return ctrl->OnMessage(msg, wparam, lparam);
}

int cWindowFunction::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    if (!window) return 0;
    switch (msg)
    {
    case cGUI::e_wndPaint:
        Paint(window);
        return 0;
    case cGUI::e_wndTimer:
        Timer(window, wparam, lparam);
        return 0;
    case cGUI::e_wndChar:
        return window->m_pActiveCtrl && SendCtrlMessage(window->m_pActiveCtrl, msg, wparam, lparam) == 0 ? 1
                                                                                                         : 0;
    case cGUI::e_wndMouseMove:
        return MouseMove(window, msg, wparam, lparam);
    case cGUI::e_wndLButtonDown:
        return LButtonDown(window, msg, wparam, lparam);
    case cGUI::e_wndLButtonUp:
        return LButtonUp(window, msg, wparam, lparam);
    case cGUI::e_wndMouseWheel:
        // Taken by a control under the cursor that scrolls.
        return window->m_pHoverCtrl && SendCtrlMessage(window->m_pHoverCtrl, msg, wparam, lparam) == 0 ? 1 : 0;
    case cGUI::e_wndHide:
        if (window->GetGUI()) window->GetGUI()->HideWindowImmediately(window->GetID());
        return 0;
    case cGUI::e_wndActivate:
        Activate(window, wparam, lparam);
        return 0;
    case cGUI::e_wndDeactivate:
        Deactivate(window);
        return 0;
    case cGUI::e_wndHideImmediately:
        // A window shown again starts with the focus its screen gives it.
        window->m_pFocusToRestore = nullptr;
        return 0;
    default:
        return 0;
    }
}

} // namespace orv
