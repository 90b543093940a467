#include "app/screens/message_box_wf.h"

#include <algorithm>
#include <cmath>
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

// A short message still reads as a box and holds both buttons; the picture beside the lines needs
// the height of four of them.
constexpr float c_MinPanelWidth = 360.0f;
constexpr size_t c_MinRows = 4;

float TextWidth(const orv::cCtrl* ctrl)
{
    const auto* label = dynamic_cast<const orv::cLabelCtrl*>(ctrl);
    return label && !label->GetText().empty() ? label->GetTextRect().w : 0.0f;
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
                m_fButtonsWidth = std::max(a.x + a.w, b.x + b.w) - std::min(a.x, b.x);
                m_bButtonsPlaced = true;
            }
        if (window->FindControlByName("panel"))
        {
            auto place = [&](const orv::string& name) {
                orv::cCtrl* ctrl = window->FindControlByName(name);
                return cPlaced{ctrl, ctrl ? ctrl->GetRect() : rectf()};
            };
            m_Panel = place("panel");
            m_Title = place("title");
            m_Icon = place("icon");
            m_Image = place("image");
            m_Lines.clear();
            for (size_t i = 0;; ++i)
            {
                char name[32];
                std::snprintf(name, sizeof name, "line%zu", i);
                const cPlaced line = place(name);
                if (!line.ctrl) break;
                m_Lines.push_back(line);
            }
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
    FitPanel();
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
    FitPanel();
    return 0;
}

void cMessageBoxWF::FitPanel()
{
    if (!m_Panel.ctrl || m_Lines.empty()) return;
    const rectf& panel = m_Panel.rect;
    const float centre = panel.x + panel.w * 0.5f;
    // The picture's distance from the panel's left edge is the room kept right of the texts too.
    const float margin = m_Image.ctrl ? m_Image.rect.x - panel.x : 24.0f;
    const float textLeft = m_Lines[0].rect.x - panel.x;

    float need = c_MinPanelWidth;
    size_t filled = 0;
    for (size_t i = 0; i < m_Lines.size(); ++i)
        if (const float w = TextWidth(m_Lines[i].ctrl); w > 0.0f)
        {
            need = std::max(need, textLeft + w + margin);
            filled = i + 1;
        }
    if (m_Title.ctrl) need = std::max(need, m_Title.rect.x - panel.x + TextWidth(m_Title.ctrl) + margin);
    const orv::cCtrl* ok = m_pWindow->FindControlByName("ok");
    const orv::cCtrl* cancel = m_pWindow->FindControlByName("cancel");
    const float buttons = cancel && cancel->GetState(orv::cCtrl::e_Visibility) ? m_fButtonsWidth
                          : ok                                                 ? ok->GetRect().w
                                                                               : 0.0f;
    need = std::max(need, buttons + 2.0f * margin);
    // The panel grows about its middle up to the screen's edges, as far from them as the texts are
    // from the panel's.
    const float width = std::ceil(std::min(need, 2.0f * (centre - margin)));
    const float dx = std::round(centre - width * 0.5f) - panel.x;

    // The button row stays; the panel gives up the rows it does not need at its top, and the lines
    // stand in the middle of the rows it keeps.
    const float pitch = m_Lines.size() > 1 ? m_Lines[0].rect.y - m_Lines[1].rect.y : 0.0f;
    const size_t rows = std::min(m_Lines.size(), std::max(filled, c_MinRows));
    const float dy = static_cast<float>(m_Lines.size() - rows) * pitch;
    const float pad = std::round(static_cast<float>(rows - std::min(filled, rows)) * pitch * 0.5f);

    m_Panel.ctrl->SetPos(panel.x + dx, panel.y, 0);
    m_Panel.ctrl->SetSize(width, panel.h - dy, 0);
    if (m_Title.ctrl)
    {
        m_Title.ctrl->SetPos(m_Title.rect.x + dx, m_Title.rect.y - dy, 0);
        m_Title.ctrl->SetSize(width - (m_Title.rect.x - panel.x) - margin, m_Title.rect.h, 0);
    }
    if (m_Icon.ctrl) m_Icon.ctrl->SetPos(m_Icon.rect.x + dx, m_Icon.rect.y - dy, 0);
    if (m_Image.ctrl) m_Image.ctrl->SetPos(m_Image.rect.x + dx, m_Image.rect.y - std::round(dy * 0.5f), 0);
    for (const cPlaced& line : m_Lines)
    {
        line.ctrl->SetPos(line.rect.x + dx, line.rect.y - dy - pad, 0);
        line.ctrl->SetSize(width - textLeft - margin, line.rect.h, 0);
    }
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
