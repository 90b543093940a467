/*
 * Fills one list from either the local score table or an online exchange. Showing the window sends
 * it an e_cbChange for the chosen box, so opening the screen and switching the view share one path
 * to ShowLocal or StartOnline. StartOnline only begins the exchange; the timer messages then drive
 * Poll until the answer can be read. Hiding the window resets the exchange.
 */
#include "app/screens/highscores_wf.h"

#include "app/screen_host.h"
#include "core/locale.h"
#include "gui/check_box_ctrl.h"
#include "gui/gui.h"
#include "gui/label_ctrl.h"
#include "gui/list_sys_ctrl.h"
#include "gui/window.h"
#include "level/settings.h"

using orv::cGUI;
using orv::cWindow;

int cHighscoresWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    if (!IsReady()) return cBaseWF::Call(window, msg, wparam, lparam);
    switch (msg)
    {
    case cGUI::e_wndAfterCreate:
        m_pList = window->FindControlAs<orv::cListSysCtrl>("lstName");
        // Marking the screen broken makes IsReady false, so later messages bypass this switch.
        // That is why the cases below can use the list, the label and the boxes without testing
        // each one.
        if (!m_pList) return ReportMissing(window, "wndAfterCreate");
        m_pList->EnableState(orv::cCtrl::e_Disabled);
        m_pMessage = window->FindControlAs<orv::cLabelCtrl>("lbMessage");
        m_pPersonal = window->FindControlAs<orv::cCheckBoxSysCtrl>("chPersonal");
        m_pOnline = window->FindControlAs<orv::cCheckBoxSysCtrl>("chOnline");
        if (!m_pMessage || !m_pPersonal || !m_pOnline) return ReportMissing(window, "wndAfterCreate");
        m_Radio = {m_pPersonal->GetID(), m_pOnline->GetID()};
        break;
    case cGUI::e_wndShow:
    {
        HideMessage();
        cScreenGame* game = GetScreenGame();
        const bool offline =
            !game || game->GetSettings().strLinkHiscores.empty() || game->GetSettings().strCoderChain.empty();
        if (offline)
        {
            m_pPersonal->DisableState(orv::cCtrl::e_Visibility);
            m_pOnline->DisableState(orv::cCtrl::e_Visibility);
            // The online box may still be checked from an earlier showing; hidden, it could no
            // longer be switched off by the player.
            SetRadioGroup(m_Radio, window, m_pPersonal->GetID());
        }
        else
        {
            m_pPersonal->EnableState(orv::cCtrl::e_Visibility);
            m_pOnline->EnableState(orv::cCtrl::e_Visibility);
        }
        // Online is taken only when it alone is checked; both boxes or neither give the personal
        // view.
        const unsigned view =
            !m_pPersonal->IsChecked() && m_pOnline->IsChecked() ? m_pOnline->GetID() : m_pPersonal->GetID();
        if (window->GetGUI()) window->GetGUI()->SendMessage(window->GetID(), cGUI::e_cbChange, 1, view);
        break;
    }
    case cGUI::e_cbChange:
        // The box pointers are null until e_wndAfterCreate, and a change that arrives earlier is
        // ignored.
        if (!m_pPersonal) break;
        if (lparam == m_pPersonal->GetID())
        {
            // Checks the box again as well as clearing the other one, so a click on the chosen box
            // cannot leave the group empty. With wparam 0 the boxes change but no table is loaded.
            SelectRadio(m_Radio, window, lparam);
            if (wparam != 0) ShowLocal();
        }
        else if (lparam == m_pOnline->GetID())
        {
            SelectRadio(m_Radio, window, lparam);
            if (wparam != 0) StartOnline();
        }
        break;
    case cGUI::e_wndTimer:
        Poll(cGUI::ParamToTime(wparam));
        break;
    case cGUI::e_wndHide:
        if (cScreenGame* game = GetScreenGame()) game->ResetTransfer();
        break;
    case cGUI::e_wndKeyDown:
        if (wparam == e_keyEscape || wparam == e_keyEnter) ClickButton(window, "btBack");
        break;
    case cGUI::e_btnClick:
        if (cScreenGame* game = GetScreenGame();
            lparam != 0 && lparam == window->FindControl("btBack") && game)
            game->OpenWindow("main", 1);
        break;
    default:
        break;
    }
    return Taken(IsEscapeOrEnter(msg, wparam), cBaseWF::Call(window, msg, wparam, lparam));
}

void cHighscoresWF::ShowMessage(const orv::string& text)
{
    m_pMessage->SetText(text);
    m_pMessage->EnableState(orv::cCtrl::e_Visibility);
}

void cHighscoresWF::HideMessage()
{
    if (m_pMessage) m_pMessage->DisableState(orv::cCtrl::e_Visibility);
}

void cHighscoresWF::ShowLocal()
{
    HideMessage();
    m_pList->DeleteAllItems();
    cScreenGame* game = GetScreenGame();
    if (!game) return;
    // Drops an online exchange that may still be running, since its answer is no longer wanted in
    // this list.
    game->ResetTransfer();
    const std::vector<orv::string> entries = game->GetHighscores();
    for (size_t i = 0; i < entries.size(); ++i)
        m_pList->InsertItem(static_cast<unsigned>(i), entries[i], 0);
    const int last = game->GetLastHighscorePlace();
    // The place is a row index from 0, so 2 highlights the third row; a negative place highlights
    // nothing.
    if (last >= 0) m_pList->SelectItem(static_cast<unsigned>(last), true, false);
}

void cHighscoresWF::StartOnline()
{
    m_pList->DeleteAllItems();
    m_fPoll = 0.0f;
    // An exchange that cannot start (nothing to send, no address) would otherwise wait for ever.
    cScreenGame* game = GetScreenGame();
    if (!game || !game->SendOnlineHighscores())
        ShowMessage(orv::g_Locale.TransferFailed);
    else
        ShowMessage(orv::g_Locale.TransferWait);
}

void cHighscoresWF::Poll(float dt)
{
    cScreenGame* game = GetScreenGame();
    if (!game || !m_pOnline || !m_pOnline->IsChecked() || !game->IsTransferStarted()) return;
    m_fPoll += dt;
    // With timers of 0.4 s the sum goes 0.4, 0.8, 1.2, so the third one asks; the surplus 0.2 is
    // dropped.
    if (m_fPoll < 1.0f) return;
    m_fPoll = 0.0f;
    if (!game->IsTransferFinished()) return;
    const std::vector<orv::string> entries = game->ReceiveOnlineHighscores();
    // A finished exchange without entries counts as failed, so the player sees a text and not an
    // empty list.
    if (entries.empty())
    {
        ShowMessage(orv::g_Locale.TransferFailed);
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i)
        m_pList->InsertItem(static_cast<unsigned>(i), entries[i], 0);
    HideMessage();
}
