#include "app/screens/message_box_wf.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/game.h"
#include "gui/button_ctrl.h"
#include "gui/gui.h"
#include "gui/image_ctrl.h"
#include "gui/label_ctrl.h"
#include "gui/window.h"

using orv::cGUI;
using orv::cWindow;

namespace
{

void Pause(bool pause)
{
    if (orv::g_pGame) orv::g_pGame->PauseWidget(pause);
}

} // namespace

int cMessageBoxWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    // Each show asks anew, also one during the fade-out: a box that closes unanswered must not
    // repeat the answer to an earlier question.
    if (msg == cGUI::e_wndShow) m_Result = e_resCancel;
    if (!IsReady()) return cBaseWF::Call(window, msg, wparam, lparam);
    switch (msg)
    {
    case cGUI::e_wndAfterCreate:
        m_pWindow = window;
        if (const orv::cCtrl* ok = window->FindControlByName("ok"))
            if (const orv::cCtrl* cancel = window->FindControlByName("cancel"))
            {
                const rectf a = ok->GetRect(), b = cancel->GetRect();
                m_fOkX = a.x;
                m_fButtonsCentre = (std::min(a.x, b.x) + std::max(a.x + a.w, b.x + b.w)) * 0.5f;
                m_bButtonsPlaced = true;
            }
        break;
    case cGUI::e_wndShow:
        // A show while shown or fading in keeps the one pause step the box holds.
        if (!m_bPausing)
        {
            Pause(true);
            m_bPausing = true;
        }
        break;
    case cGUI::e_wndHideImmediately:
        if (m_bPausing)
        {
            Pause(false);
            m_bPausing = false;
        }
        break;
    case cGUI::e_btnClick:
        if (window && window->GetGUI()) window->GetGUI()->HideWindow(window->GetName());
        if (window && lparam == window->FindControl("ok") && lparam != 0)
            m_Result = e_resOk;
        else if (window && lparam == window->FindControl("cancel") && lparam != 0)
            m_Result = e_resCancel;
        break;
    case cGUI::e_wndKeyDown:
        if (wparam == e_keyEnter)
            ClickButton(window, "ok");
        else if (wparam == e_keyEscape)
        {
            const orv::cCtrl* cancel = window ? window->FindControlByName("cancel") : nullptr;
            ClickButton(window, cancel && cancel->GetState(orv::cCtrl::e_Visibility) ? "cancel" : "ok");
        }
        break;
    default:
        break;
    }
    return Taken(IsEscapeOrEnter(msg, wparam), cBaseWF::Call(window, msg, wparam, lparam));
}

int cMessageBoxWF::SetImages(const orv::string& image, const orv::string& icon)
{
    if (!m_pWindow) return 1;
    if (auto* ctrl = m_pWindow->FindControlAs<orv::cImageCtrl>("image")) ctrl->SetTexture(image);
    if (auto* ctrl = m_pWindow->FindControlAs<orv::cImageCtrl>("icon")) ctrl->SetTexture(icon);
    return 0;
}

int cMessageBoxWF::SetText(const orv::string& text, const orv::string& title)
{
    if (!m_pWindow) return 1;
    if (auto* label = m_pWindow->FindControlAs<orv::cLabelCtrl>("title")) label->SetText(title);
    if (auto* label = m_pWindow->FindControlAs<orv::cLabelCtrl>("text"))
    {
        label->SetText(text);
        return 0;
    }
    const std::vector<orv::string> lines = orv::SplitString(text, "\n");
    for (size_t i = 0;; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "line%zu", i);
        auto* label = m_pWindow->FindControlAs<orv::cLabelCtrl>(name);
        if (!label) break;
        label->SetText(i < lines.size() ? lines[i] : orv::string());
    }
    return 0;
}

int cMessageBoxWF::SetButtons(const orv::string& ok, const orv::string& cancel)
{
    if (!m_pWindow) return 1;
    auto* okButton = m_pWindow->FindControlAs<orv::cButtonSysCtrl>("ok");
    if (okButton)
    {
        okButton->SetText(ok);
        // Alone, "ok" stands in the middle of the room the pair takes.
        if (m_bButtonsPlaced)
        {
            const rectf r = okButton->GetRect();
            okButton->SetPos(cancel.empty() ? m_fButtonsCentre - r.w * 0.5f : m_fOkX, r.y, 0);
        }
    }
    if (auto* button = m_pWindow->FindControlAs<orv::cButtonSysCtrl>("cancel"))
    {
        if (cancel.empty())
            button->DisableState(orv::cCtrl::e_Visibility);
        else
        {
            button->EnableState(orv::cCtrl::e_Visibility);
            button->SetText(cancel);
        }
    }
    return 0;
}

void cMessageBoxWF::SetName(const orv::string& name)
{
    m_Name = name;
}

const orv::string& cMessageBoxWF::GetName() const
{
    return m_Name;
}

int cMessageBoxWF::GetResult() const
{
    return m_Result;
}
