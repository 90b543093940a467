#include "app/input_script.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/file.h"
#include "core/filename.h"
#include "core/engine_managers.h"
#include "core/game.h"
#include "core/log.h"
#include "gui/gui.h"
#include "platform/window.h"

namespace
{

constexpr int c_nKeyConsole = 41;
// Steps between opening the console, typing into it and closing it.
constexpr unsigned c_nConsoleSteps = 5;

std::unique_ptr<cInputScript> g_pScript;

// A step or key number of digits only; false for anything else.
bool ReadNumber(const orv::string& word, unsigned& value)
{
    if (word.empty() || word.size() > 9 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = static_cast<unsigned>(std::atoi(word.c_str()));
    return true;
}

} // namespace

cInputScript::cInputScript(const orv::string& text)
{
    int lineNumber = 0;
    for (orv::string line : orv::SplitString(text, "\n"))
    {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == orv::string::npos || line[start] == '#') continue;
        const auto [stepWord, rest] = orv::SplitOnce(line.substr(start), " ");
        const auto [verb, argument] = orv::SplitOnce(rest, " ");
        cRecord record;
        unsigned code = 0;
        bool ok = ReadNumber(stepWord, record.step);
        if (ok && (verb == "key" || verb == "down" || verb == "up"))
        {
            ok = ReadNumber(argument, code) && code < 256;
            record.kind = verb == "key" ? e_recKey : (verb == "down" ? e_recDown : e_recUp);
            record.code = static_cast<int>(code);
            if (ok) m_Records.push_back(record);
        }
        else if (ok && verb == "text" && !argument.empty())
        {
            record.kind = e_recText;
            record.text = argument;
            m_Records.push_back(record);
        }
        else if (ok && verb == "console" && !argument.empty())
        {
            // The console takes characters once it has begun to slide out; a carriage return runs the line.
            const unsigned step = record.step;
            m_Records.push_back({step, e_recKey, c_nKeyConsole, {}});
            m_Records.push_back({step + c_nConsoleSteps, e_recText, 0, argument + "\r"});
            m_Records.push_back({step + 2 * c_nConsoleSteps, e_recKey, c_nKeyConsole, {}});
            m_Records.push_back({step + 2 * c_nConsoleSteps, e_recAwaitConsole, 0, {}});
        }
        else if (ok && verb == "await" && !argument.empty())
        {
            record.kind = e_recAwait;
            record.text = argument;
            m_Records.push_back(record);
        }
        else if (ok && verb == "quit" && argument.empty())
        {
            record.kind = e_recQuit;
            m_Records.push_back(record);
        }
        else
            ok = false;
        if (!ok) orv::LogWarn("cInputScript", "line %i not understood: %s\n", lineNumber, line);
    }
    std::stable_sort(m_Records.begin(), m_Records.end(),
                     [](const cRecord& a, const cRecord& b) { return a.step < b.step; });
}

bool cInputScript::DeliverStep(orv::cInput::cEventList& events)
{
    // A held await keeps the count where it is; the step is tried again.
    if (m_nHeld == 0) ++m_Step;
    bool any = false;
    for (; m_Next < m_Records.size() && m_Records[m_Next].step <= m_Step; ++m_Next)
    {
        const cRecord& record = m_Records[m_Next];
        if (record.kind == e_recAwait || record.kind == e_recAwaitConsole)
        {
            const orv::cGUI* gui = orv::g_pGame ? orv::g_pGame->m_pGUI : nullptr;
            const bool window = record.kind == e_recAwait;
            const bool come = window ? gui && gui->IsWindowShown(record.text) : !orv::IsConsoleOut();
            if (come)
            {
                if (window)
                    orv::LogText("cInputScript", "window '%s' shown at step %i\n", record.text,
                                 static_cast<int>(m_Step));
            }
            else if (++m_nHeld <= c_nAwaitLimit)
                return any;
            else
                orv::LogWarn("cInputScript", "gave up waiting for %s at step %i\n",
                             window ? "window '" + record.text + "'" : orv::string("the console to close"),
                             static_cast<int>(m_Step));
            m_nHeld = 0;
            continue;
        }
        any = true;
        switch (record.kind)
        {
        case e_recKey:
            events.push_back({orv::cInput::e_KeyDown, record.code});
            events.push_back({orv::cInput::e_KeyUp, record.code});
            break;
        case e_recDown:
            events.push_back({orv::cInput::e_KeyDown, record.code});
            break;
        case e_recUp:
            events.push_back({orv::cInput::e_KeyUp, record.code});
            break;
        case e_recText:
            // Characters reach the console and the GUI as the window's character messages do.
            for (unsigned char c : record.text)
                if (orv::g_pGame) orv::g_pGame->OnChar(c);
            break;
        case e_recQuit:
            wnd::PostQuitMessage(0);
            break;
        default:
            break;
        }
    }
    return any;
}

void cInputScript::Append(orv::cInput::cEventList& events)
{
    if (!m_bArmed || !orv::g_pGame) return;
    // The frame runs a fixed step when the accumulated time reaches it, as the frame routine adds.
    if (orv::g_fStepAccumulator + orv::g_pGame->m_fFrameTime >= orv::c_fFixedStep) DeliverStep(events);
}

cInputScript* InstallInputScript()
{
    const char* path = std::getenv("KELVARO_INPUT_SCRIPT");
    if (!path || !*path || !orv::g_pInput) return nullptr;
    orv::string text;
    if (orv::LoadTextFile(&text, orv::filename(path)) != 0)
    {
        orv::LogWarn("cInputScript", "can't read the input script %s\n", path);
        return nullptr;
    }
    RemoveInputScript();
    g_pScript = std::make_unique<cInputScript>(text);
    orv::g_pInput->m_pEventSource = g_pScript.get();
    orv::LogText("cInputScript", "%i input records from %s\n", static_cast<int>(g_pScript->GetRecords().size()),
                 path);
    return g_pScript.get();
}

void RemoveInputScript()
{
    if (orv::g_pInput && orv::g_pInput->m_pEventSource == g_pScript.get()) orv::g_pInput->m_pEventSource = nullptr;
    g_pScript.reset();
}

void ArmInputScript()
{
    if (g_pScript) g_pScript->Arm();
}
