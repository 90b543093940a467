/*
 * Writes the engine's frame counters into up to three text labels. The labels are looked up once,
 * at e_wndAfterCreate, and each later paint formats the current numbers into the shared buffer
 * m_strText before the base class handles the message. A label the window lacks is skipped, and
 * without a game object its numbers are 0.
 */
#include "app/screens/dump_wf.h"

#include "core/format.h"
#include "core/game.h"
#include "graphics/render.h"
#include "gui/gui.h"
#include "gui/label_ctrl.h"
#include "gui/window.h"

int cDumpWF::Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    if (msg == orv::cGUI::e_wndAfterCreate && window)
    {
        m_pFPS = window->FindControlAs<orv::cLabelCtrl>("fps");
        m_pPoly = window->FindControlAs<orv::cLabelCtrl>("poly");
        m_pTimer = window->FindControlAs<orv::cLabelCtrl>("timer");
    }
    else if (msg == orv::cGUI::e_wndPaint)
    {
        const int fps = orv::g_pGame ? orv::g_pGame->m_nFPS : 0;
        const float frame = orv::g_pGame ? orv::g_pGame->m_fFrameTime : 0.0f;
        const float mean = orv::g_pGame ? orv::g_pGame->m_fMeanFrameTime : 0.0f;
        orv::cRender::cFrameStats stats;
        if (orv::g_pRender) stats = orv::g_pRender->GetLastFrameStats();
        if (m_pFPS)
        {
            const orv::cFormatArg a(fps);
            orv::FormatString(m_strText, "%i", &a);
            m_pFPS->SetText(m_strText);
        }
        if (m_pPoly)
        {
            // FormatString takes the arguments by address, so they are named locals that outlive
            // the call. 1200 primitives in 35 calls give "1200:35".
            const orv::cFormatArg a(stats.nPrimitives), b(stats.nCalls);
            orv::FormatString(m_strText, "%i:%i", &a, &b);
            m_pPoly->SetText(m_strText);
        }
        if (m_pTimer)
        {
            const orv::cFormatArg a(static_cast<double>(frame)), b(static_cast<double>(mean));
            orv::FormatString(m_strText, "%.4f:%.4f", &a, &b);
            m_pTimer->SetText(m_strText);
        }
    }
    return orv::cWindowFunction::Call(window, msg, wparam, lparam);
}
