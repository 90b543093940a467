/*
 * Runs three player screens: one to choose or delete a player, one to add a player and one to
 * rename the current player. The select screen rebuilds its list from the game on each activation,
 * and its row numbers serve as player indices. Deleting takes two steps: AskDelete remembers the
 * player and opens a message box, and a later message brings the index to DeleteChosen, which
 * checks it against the remembered player. The add and rename screens share the name field, radio
 * group and key handling of a common base, and differ in what their buttons do.
 */
#include "app/screens/profile_wf.h"

#include "app/locale_kv.h"
#include "app/saves/player.h"
#include "app/screen_host.h"
#include "app/screens/menu_wf.h"
#include "app/screens/message_box_wf.h"
#include "core/format.h"
#include "core/game.h"
#include "core/locale.h"
#include "core/log.h"
#include "gui/edit_ctrl.h"
#include "gui/gui.h"
#include "gui/list_sys_ctrl.h"
#include "gui/slider_ctrl.h"
#include "gui/window.h"

using orv::cGUI;
using orv::cWindow;

// Empties the list and inserts the players in the game's own order. The other methods pass a row
// number straight to GetPlayerAt, so rows must not be sorted or skipped here.
void cProfileSelectWF::Fill(cWindow*)
{
    cScreenGame* game = GetScreenGame();
    m_pList->DeleteAllItems();
    unsigned i = 0;
    for (cPlayer* player = game->GetFirstPlayer(); player; player = game->GetNextPlayer(), ++i)
    {
        m_pList->InsertItem(i, player->GetDisplayName(), 0);
        // The current player by itself: another may carry its name.
        if (player == game->GetCurrentPlayer())
        {
            m_pList->SelectItem(i, true, false);
            m_pList->EnsureVisible(i);
        }
    }
    // Upside down: the maximum is the top of the list.
    m_pSlider->SetMinMax(0.0f, static_cast<float>(m_pList->GetItemCount() - 1u));
    // With ten players the maximum is 9. If row 3 is the first one visible, the slider stands at
    // 6.
    m_pSlider->SetValue(m_pSlider->GetMax() - static_cast<float>(m_pList->GetFirstVisible()));
}

// Opens either an error box, when only one player is left, or the question whether to delete the
// selected player. Nothing is deleted here.
void cProfileSelectWF::AskDelete()
{
    cScreenGame* game = GetScreenGame();
    cMessageBoxWF* box = game->GetMessageBox();
    if (!box) return;
    if (m_pList->GetItemCount() < 2)
    {
        // Forgets any earlier question, so a late answer to it finds no player to match.
        m_pDeleting = nullptr;
        box->SetText(game->GetMessageText(0), orv::g_Locale.Error);
        box->SetButtons(orv::g_Locale.Ok, orv::string());
        box->SetImages("icon_error", "icon_head");
        box->SetName(orv::string());
        game->OpenWindow("messagebox", 1);
        return;
    }
    // A row number outside the list is treated as no selection, and the method then ends without
    // opening a box.
    const unsigned s = m_pList->GetSelectedItem(0);
    cPlayer* player = s < m_pList->GetItemCount() ? game->GetPlayerAt(static_cast<int>(s)) : nullptr;
    if (!player) return;
    // The pointer is kept beside the index because an index alone could mean another player by the
    // time the answer comes.
    m_pDeleting = player;
    // The confirmation comes from the game texts: only the typed formatter fills it.
    const orv::cFormatArg name(player->GetName());
    orv::string text;
    orv::FormatFromString(text, game->GetMessageText(1), &name);
    box->SetText(text, orv::g_Locale.Warning);
    box->SetButtons(orv::g_Locale.Yes, orv::g_Locale.No);
    box->SetImages("icon_warning", "icon_head");
    // The row travels in the name of the box: row 3 gives "delete=3". The answer comes back as
    // c_msgDeletePlayer with that index.
    const orv::cFormatArg index(s);
    orv::string boxName;
    orv::FormatString(boxName, "delete=%i", &index);
    box->SetName(boxName);
    game->OpenWindow("messagebox", 1);
}

// Carries out a confirmed deletion. The index must be valid for both the player list and the list
// control.
void cProfileSelectWF::DeleteChosen(unsigned d)
{
    cScreenGame* game = GetScreenGame();
    // The remembered player is cleared before the checks, so one question allows at most one
    // deletion, even if this attempt is refused.
    cPlayer* chosen = m_pDeleting;
    m_pDeleting = nullptr;
    const unsigned count = static_cast<unsigned>(game->GetPlayerCount());
    // Only the player the confirmation named, at the index it named, and never the last one.
    if (d >= count || d >= m_pList->GetItemCount() || count < 2 ||
        game->GetPlayerAt(static_cast<int>(d)) != chosen)
    {
        orv::LogWarn("cProfileSelectWF", "Refused to delete player %i\n", static_cast<int>(d));
        return;
    }
    // The neighbour that takes over is the previous row, or row 1 when row 0 goes. Deleting row 3
    // selects row 2. At least two players exist here, so the neighbour exists too.
    const unsigned n = d == 0 ? 1 : d - 1;
    m_pList->SelectItem(n, true, false);
    // The neighbour becomes current before the deletion, so the current player is never the one
    // being removed. It is also looked up while the indices are still unchanged. The row goes
    // last, which brings list and players back into step.
    game->ChangePlayerTo(game->GetPlayerAt(static_cast<int>(n)));
    game->DeletePlayerAt(chosen);
    m_pList->DeleteItem(d);
}

int cProfileSelectWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    cScreenGame* game = GetScreenGame();
    if (!IsReady()) return cBaseWF::Call(window, msg, wparam, lparam);
    if (msg == cGUI::e_wndAfterCreate)
    {
        m_pList = window->FindControlAs<orv::cListSysCtrl>("lstProfile");
        m_pSlider = window->FindControlAs<orv::cSliderCtrl>("slProfile");
        // Both controls are needed by the rest of the handler, which passes messages on to the
        // base class while either is missing.
        if (!m_pList || !m_pSlider) return ReportMissing(window, "List or Slider not found");
        return cBaseWF::Call(window, msg, wparam, lparam);
    }
    if (!m_pList || !m_pSlider || !game) return cBaseWF::Call(window, msg, wparam, lparam);
    switch (msg)
    {
    case cGUI::e_wndActivate:
        Fill(window);
        // With no players there is nothing to choose, so the screen goes straight to adding one.
        if (m_pList->GetItemCount() == 0) ClickButton(window, "btAdd");
        break;
    case cGUI::e_wndKeyDown:
        if (wparam == e_keyEscape || wparam == e_keyEnter) ClickButton(window, "btOk");
        break;
    case cGUI::e_btnClick:
        if (IsClickFrom(window, lparam, "btAdd"))
            game->OpenWindow("profile_add", 1);
        else if (IsClickFrom(window, lparam, "btDelete"))
            AskDelete();
        else if (IsClickFrom(window, lparam, "btOk"))
        {
            // With no valid selection nothing happens and the screen stays open.
            const unsigned s = m_pList->GetSelectedItem(0);
            cPlayer* player = s < m_pList->GetItemCount() ? game->GetPlayerAt(static_cast<int>(s)) : nullptr;
            if (player)
            {
                game->ChangePlayerTo(player);
                game->OpenWindow("main", 1);
            }
        }
        break;
    case cGUI::e_sldChange:
        if (lparam == m_pSlider->GetID())
        {
            // Reverses the formula used in Fill: with a maximum of 9 and a slider position of 6,
            // row 3 comes first. A negative result is held at 0 because the row number is
            // unsigned.
            const int first = static_cast<int>(m_pSlider->GetMax()) - static_cast<int>(wparam);
            m_pList->SetFirstVisible(first > 0 ? static_cast<unsigned>(first) : 0);
        }
        break;
    case c_msgDeletePlayer:
        DeleteChosen(wparam);
        break;
    case cGUI::e_wndTimer:
        // The bar follows the list when the wheel scrolled it.
        if (!m_pSlider->IsDragging())
        {
            // This runs only while the user is not dragging, so the timer does not pull the slider
            // away from the pointer. An equal value is not set again.
            const float value = m_pSlider->GetMax() - static_cast<float>(m_pList->GetFirstVisible());
            if (value != m_pSlider->GetValue()) m_pSlider->SetValue(value);
        }
        break;
    default:
        break;
    }
    return Taken(IsEscapeOrEnter(msg, wparam), cBaseWF::Call(window, msg, wparam, lparam));
}

// Keeps the ids of the three boxes rather than pointers, since later messages identify a control
// by its id. Medium is the initial choice.
bool cProfileNameWF::FindControls(cWindow* window)
{
    m_pName = window->FindControlAs<orv::cEditCtrl>("name");
    const orv::cCtrl* easy = window->FindControlByName("easy");
    const orv::cCtrl* medium = window->FindControlByName("medium");
    const orv::cCtrl* hard = window->FindControlByName("hard");
    if (!m_pName || !easy || !medium || !hard) return false;
    m_Easy = easy->GetID();
    m_Medium = medium->GetID();
    m_Hard = hard->GetID();
    m_Group = {m_Easy, m_Medium, m_Hard};
    SetRadioGroup(m_Group, window, m_Medium);
    return true;
}

void cProfileNameWF::HandleCommon(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    switch (msg)
    {
    case cGUI::e_wndShow: {
        // One arm of the conditional is a temporary, so the result is a temporary string too.
        // Binding it to a const reference keeps it alive to the end of this block.
        const orv::string& user = orv::g_pGame ? orv::g_pGame->m_strUserName : orv::string();
        // The user name is cut to what the field accepts.
        m_pName->SetText(user.substr(0, m_pName->GetMaxLength()));
        window->SetActiveControl(m_pName);
        break;
    }
    case cGUI::e_cbChange:
        // Changes of check boxes outside the group are ignored.
        if (lparam == m_Easy || lparam == m_Medium || lparam == m_Hard) SelectRadio(m_Group, window, lparam);
        break;
    case cGUI::e_wndKeyDown:
        if (wparam == e_keyEscape)
            ClickButton(window, "escape");
        else if (wparam == e_keyEnter)
            ClickButton(window, "ok");
        break;
    default:
        break;
    }
}

// Trims a copy and leaves the field as typed. A name of blanks alone comes out empty, which both
// callers reject.
orv::string cProfileNameWF::TypedName() const
{
    orv::string name = m_pName->GetText();
    orv::TrimLeft(name);
    orv::TrimRight(name);
    return name;
}

// The easy box is not read: 0 is simply the result when neither of the other two is checked.
int cProfileNameWF::ChosenDifficulty(cWindow* window) const
{
    int difficulty = 0;
    if (IsControlChecked(window, m_Medium)) difficulty = 1;
    if (IsControlChecked(window, m_Hard)) difficulty = 2;
    return difficulty;
}

int cProfileAddWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    cScreenGame* game = GetScreenGame();
    if (!IsReady()) return cBaseWF::Call(window, msg, wparam, lparam);
    if (msg == cGUI::e_wndAfterCreate)
    {
        if (!FindControls(window)) return ReportMissing(window, "elements not found");
        return cBaseWF::Call(window, msg, wparam, lparam);
    }
    if (!m_pName || !game) return cBaseWF::Call(window, msg, wparam, lparam);
    // The shared part runs first. It turns Enter and Escape into clicks on "ok" and "escape",
    // which the button branch below answers.
    HandleCommon(window, msg, wparam, lparam);
    if (msg == cGUI::e_btnClick)
    {
        if (IsClickFrom(window, lparam, "ok"))
        {
            const orv::string name = TypedName();
            // Points at one of the game's texts, or stays null when the name is acceptable. If
            // both tests fail, the second message is the one shown.
            const orv::string* error = nullptr;
            if (name.empty()) error = &game->GetTexts().ErrorEmptyPlayerName;
            if (game->FindPlayer(name)) error = &game->GetTexts().ErrorPlayerExist;
            if (error)
                game->ShowMessage(*error, orv::g_Locale.Error, 0x100, orv::string());
            else
            {
                // The player gets its name and difficulty before it is added and made current, so
                // the game does not take it over half filled.
                cPlayer* player = game->CreatePlayer(orv::string());
                player->strName = name;
                player->nDifficulty = ChosenDifficulty(window);
                game->AddPlayer(player);
                game->ChangePlayerTo(player);
                game->OpenWindow("profile_select", 1);
            }
        }
        else
            game->OpenWindow("profile_select", 1);
    }
    return Taken(IsEscapeOrEnter(msg, wparam), cBaseWF::Call(window, msg, wparam, lparam));
}

// Changes the current player in place and, unlike the add screen, does not look for another player
// with the same name.
int cProfileRenameWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    cScreenGame* game = GetScreenGame();
    if (!IsReady()) return cBaseWF::Call(window, msg, wparam, lparam);
    if (msg == cGUI::e_wndAfterCreate)
    {
        if (!FindControls(window)) return ReportMissing(window, "elements not found");
        return cBaseWF::Call(window, msg, wparam, lparam);
    }
    if (!m_pName || !game) return cBaseWF::Call(window, msg, wparam, lparam);
    HandleCommon(window, msg, wparam, lparam);
    if (msg == cGUI::e_btnClick)
    {
        // Only an empty name after "ok" keeps the screen open. Other buttons leave without
        // changing the player.
        bool leave = true;
        if (IsClickFrom(window, lparam, "ok"))
        {
            const orv::string name = TypedName();
            if (name.empty())
            {
                game->ShowMessage(game->GetTexts().ErrorEmptyPlayerName, orv::g_Locale.Error, 0x100,
                                  orv::string());
                leave = false;
            }
            else if (cPlayer* player = game->GetCurrentPlayer())
            {
                player->strName = name;
                player->nDifficulty = ChosenDifficulty(window);
            }
        }
        if (leave)
        {
            // This window hides itself before the main menu opens.
            if (cGUI* gui = window->GetGUI()) gui->HideWindow(window->GetName());
            game->OpenWindow("main", 1);
        }
    }
    return Taken(IsEscapeOrEnter(msg, wparam), cBaseWF::Call(window, msg, wparam, lparam));
}
