/*
 * Leafs through a set of page windows that lie over one parent window. Creation collects the names
 * of the pages whose files exist, and from then on m_Current picks the one that is shown and
 * hidden together with the parent. Keys are turned into button clicks, which come back into Call
 * as e_btnClick, so paging and leaving are coded only there.
 */
#include "app/screens/help_wf.h"

#include <algorithm>
#include <cstdio>

#include "app/screen_host.h"
#include "core/file_system.h"
#include "gui/gui.h"
#include "gui/window.h"

using orv::cGUI;
using orv::cWindow;

namespace
{
const int c_MaxPages = 10;
}

int cHelpWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    if (!IsReady()) return cBaseWF::Call(window, msg, wparam, lparam);
    cGUI* gui = window ? window->GetGUI() : nullptr;
    switch (msg)
    {
    case cGUI::e_wndAfterCreate:
        m_Pages.clear();
        for (int i = 0; i < c_MaxPages; ++i)
        {
            char name[24];
            std::snprintf(name, sizeof name, "game_help%02d", i);
            const orv::filename file("{StaticPath}/gui/" + orv::string(name) + ".lua");
            cScreenGame* game = GetScreenGame();
            // A gap in the numbering is closed up: with files 00 and 02 only, 02 becomes page 1.
            if (!orv::cFileSystem().Exist(file) || !game) continue;
            game->AddWindow(name, file, new cBaseWF);
            m_Pages.push_back(name);
        }
        m_Current = 0;
        break;
    case cGUI::e_wndShow:
        // With no pages m_Current is still 0, so the index is checked before each use.
        if (IsPage(m_Current) && gui) gui->ShowWindow(m_Pages[static_cast<size_t>(m_Current)]);
        break;
    case cGUI::e_wndHide:
        if (IsPage(m_Current) && gui) gui->HideWindow(m_Pages[static_cast<size_t>(m_Current)]);
        break;
    case cGUI::e_wndKeyDown:
        if (wparam == e_keyEnter || wparam == e_keyEscape)
            ClickButton(window, "btBack");
        else if (wparam == e_keyLeft)
            ClickButton(window, "btPrev");
        else if (wparam == e_keyRight)
            ClickButton(window, "btNext");
        break;
    case cGUI::e_btnClick:
    {
        // FindControl gives 0 for a missing button, so an id of 0 would match a button that is not
        // there.
        if (lparam == 0) break;
        if (lparam == window->FindControl("btBack"))
        {
            if (cScreenGame* game = GetScreenGame()) game->OpenWindow("main", 1);
            break;
        }
        const bool next = lparam == window->FindControl("btNext");
        const bool prev = lparam == window->FindControl("btPrev");
        if (!next && !prev) break;
        const int old = m_Current;
        const int count = static_cast<int>(m_Pages.size());
        // The index stops at both ends: with 3 pages, next on page 2 gives min(3, 2) = 2. The old
        // page is hidden before the new one is shown, so at an end the same page finishes shown.
        m_Current = next ? std::min(old + 1, count - 1) : std::max(old - 1, 0);
        if (!gui) break;
        if (IsPage(old)) gui->HideWindow(m_Pages[static_cast<size_t>(old)]);
        if (IsPage(m_Current)) gui->ShowWindow(m_Pages[static_cast<size_t>(m_Current)]);
        break;
    }
    default:
        break;
    }
    const bool key = msg == cGUI::e_wndKeyDown && (wparam == e_keyEnter || wparam == e_keyEscape || wparam == e_keyLeft || wparam == e_keyRight);
    return Taken(key, cBaseWF::Call(window, msg, wparam, lparam));
}
