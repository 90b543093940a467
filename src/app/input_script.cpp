/*
 * Turns a text of timed input lines into records sorted by step and plays them into the input poll
 * of frames that run a fixed step. The constructor does all the parsing; at each poll Append
 * decides whether a step is due, and DeliverStep plays the records of that step. Keys become
 * events in the caller's list, while characters go straight to the game and pointer records to the
 * window layer. InstallInputScript has to come before ArmInputScript, which does nothing without
 * an installed script, and an unarmed script delivers nothing through Append.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/file.h"
#include "core/filename.h"
#include "core/engine_managers.h"
#include "core/game.h"
#include "core/log.h"
#include "core/rect.h"
#include "gui/ctrl.h"
#include "gui/gui.h"
#include "platform/window.h"

namespace
{

constexpr int c_nKeyConsole = 41;
// Steps between opening the console, typing into it and closing it.
constexpr unsigned c_nConsoleSteps = 5;

// Owns the installed script. The input manager holds a plain pointer to the same object, so that
// pointer has to be cleared before this one is reset.
std::unique_ptr<cInputScript> g_pScript;

// A step or key number of digits only; false for anything else.
bool ReadNumber(const orv::string& word, unsigned& value)
{
    // Nine digits give at most 999999999, which fits an int, so neither atoi nor the later casts
    // to int can overflow. On failure `value` stays as it was.
    if (word.empty() || word.size() > 9 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = static_cast<unsigned>(std::atoi(word.c_str()));
    return true;
}

// A whole number, signed or not; false for anything else.
bool ReadSigned(const orv::string& word, int& value)
{
    unsigned magnitude = 0;
    const bool negative = !word.empty() && word[0] == '-';
    // A lone "-" leaves an empty word and "--5" leaves "-5"; ReadNumber refuses both.
    if (!ReadNumber(negative ? word.substr(1) : word, magnitude)) return false;
    value = negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
    return true;
}

// The match is case-sensitive; an unknown or missing name gives -1, which makes the parser reject
// the line.
int ButtonOfName(const orv::string& name)
{
    if (name == "left") return 0;
    if (name == "right") return 1;
    if (name == "middle") return 2;
    return -1;
}

// The client pixel that the GUI turns into the virtual point (its conversion truncates).
void GUIToClient(const orv::cGUI& gui, int x, int y, int* px, int* py)
{
    // Sizes below 1 are raised to 1 so that nothing divides by zero, and the products are taken in
    // 64 bits. Rounding up makes up for the GUI's truncation: with w = 800 and vw = 1024, x = 5
    // gives (5120 + 799) / 800 = 7, and 7 * 800 / 1024 truncates back to 5, where pixel 6 would
    // give 4. The y axis is turned over, as virtual y runs up and client rows run down.
    const long long w = std::max(1, static_cast<int>(gui.m_fWidth));
    const long long h = std::max(1, static_cast<int>(gui.m_fHeight));
    const long long vw = std::max(1, gui.m_nViewportWidth), vh = std::max(1, gui.m_nViewportHeight);
    *px = static_cast<int>((x * vw + w - 1) / w);
    *py = static_cast<int>(((h - y) * vh + h - 1) / h);
}

} // namespace

// `ok` begins as whether the first word is a number, and the branch of the verb may clear it. A
// record is stored only when its whole line holds; otherwise the line ends in the warning at the
// bottom of the loop.
cInputScript::cInputScript(const orv::string& text)
{
    int lineNumber = 0;
    for (orv::string line : orv::SplitString(text, "\n"))
    {
        // Counted before blank and comment lines are passed over, so the number in a warning
        // includes them.
        ++lineNumber;
        // Without this a line ending in "\r\n" would give the verb "quit\r", which matches no
        // branch.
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
            // Key codes run from 0 to 255; a larger one makes the line a bad one.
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
            // One line becomes four records: for step 10 the key at 10, the text at 15, and at 20
            // the key again and then the wait. The last two share a step, so their order here
            // matters: the wait has to follow the key that closes the console.
            m_Records.push_back({step, e_recKey, c_nKeyConsole, 0, {}, {}});
            m_Records.push_back({step + c_nConsoleSteps, e_recText, 0, 0, argument + "\r", {}});
            m_Records.push_back({step + 2 * c_nConsoleSteps, e_recKey, c_nKeyConsole, 0, {}, {}});
            m_Records.push_back({step + 2 * c_nConsoleSteps, e_recAwaitConsole, 0, 0, {}, {}});
        }
        else if (ok && verb == "await" && !argument.empty())
        {
            record.kind = e_recAwait;
            record.text = argument;
            m_Records.push_back(record);
        }
        else if (ok && verb == "point" && !argument.empty())
        {
            const auto [first, second] = orv::SplitOnce(argument, " ");
            record.kind = e_recPoint;
            int x = 0, y = 0;
            // Two whole numbers are tried first, then a window and a control name without blanks.
            // `text` stays empty for a pair of numbers, which is how MovePointer tells the two
            // forms apart.
            if (ReadSigned(first, x) && ReadSigned(second, y))
            {
                record.code = x;
                record.y = y;
            }
            else if (!second.empty() && second.find(' ') == orv::string::npos)
            {
                record.text = first;
                record.control = second;
            }
            else
                ok = false;
            if (ok) m_Records.push_back(record);
        }
        else if (ok && (verb == "press" || verb == "release" || verb == "click"))
        {
            record.code = ButtonOfName(argument);
            ok = record.code >= 0;
            record.kind = verb == "release" ? e_recRelease : e_recPress;
            if (ok) m_Records.push_back(record);
            // A click at step 20 is a press at 20 and a release at 21, so the two go out in
            // different polls.
            if (ok && verb == "click") m_Records.push_back({record.step + 1, e_recRelease, record.code, 0, {}, {}});
        }
        else if (ok && verb == "wheel")
        {
            record.kind = e_recWheel;
            ok = ReadSigned(argument, record.code) && record.code != 0;
            if (ok) m_Records.push_back(record);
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
    // DeliverStep only moves forward and stops at the first record of a later step, so the list
    // has to be in step order even when the lines are not. A plain sort could put a press before
    // the move written above it in the same step.
    std::stable_sort(m_Records.begin(), m_Records.end(),
                     [](const cRecord& a, const cRecord& b) { return a.step < b.step; });
}

// Plays the due records from m_Next on. An await whose condition has not come returns early with
// m_Next still on it: the records before it are not played twice, and those behind it wait.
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
            // One kind waits for a window to appear, the other for the console to go away. Without
            // a game or a GUI no window counts as shown, so that wait runs to its limit.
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
            // Reached both on success and on giving up; a zero count lets m_Step advance again at
            // the next call. With the limit at 900, the first 900 misses hold the step and the
            // 901st gives up.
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
        // The text is walked as unsigned char, so bytes above 127 arrive as 128 to 255 and not as
        // negative numbers.
        case e_recText:
            // Characters reach the console and the GUI as the window's character messages do.
            for (unsigned char c : record.text)
                if (orv::g_pGame) orv::g_pGame->OnChar(c);
            break;
        case e_recQuit:
            // The loop goes on after this, so later records of the same step are still played.
            wnd::PostQuitMessage(0);
            break;
        case e_recPoint:
            MovePointer(record);
            break;
        case e_recPress:
        case e_recRelease:
            wnd::DrivePointerButton(record.code, record.kind == e_recPress);
            break;
        case e_recWheel:
            wnd::DrivePointerWheel(record.code);
            break;
        default:
            break;
        }
    }
    return any;
}

bool cInputScript::MovePointer(const cRecord& record) const
{
    const orv::cGUI* gui = orv::g_pGame ? orv::g_pGame->m_pGUI : nullptr;
    if (!gui) return false;
    int x = record.code, y = record.y;
    if (!record.text.empty())
    {
        // Looked up at delivery and not while parsing, because the control's place is needed as it
        // is at this step.
        const orv::cCtrl* ctrl =
            gui->IsWindowShown(record.text) ? gui->FindControlByName(record.text, record.control) : nullptr;
        if (!ctrl)
        {
            orv::LogWarn("cInputScript", "no control '%s' in a shown window '%s' at step %i\n", record.control,
                         record.text, static_cast<int>(m_Step));
            return false;
        }
        const rectf r = ctrl->GetRect();
        x = static_cast<int>(r.x + r.w * 0.5f);
        y = static_cast<int>(r.y + r.h * 0.5f);
    }
    int px = 0, py = 0;
    GUIToClient(*gui, x, y, &px, &py);
    return wnd::DrivePointerTo(px, py);
}

void cInputScript::Append(orv::cInput::cEventList& events)
{
    // These returns leave m_Step alone, so polls before arming use up no steps. Past them, a poll
    // counts at most one step, and none when the frame's time does not fill a fixed step.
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
    // The old script goes only after the new file was read, so a failed load leaves the installed
    // one working. It also has to go before the assignment, which would delete it while the input
    // manager still points to it.
    RemoveInputScript();
    g_pScript = std::make_unique<cInputScript>(text);
    orv::g_pInput->m_pEventSource = g_pScript.get();
    orv::LogText("cInputScript", "%i input records from %s\n", static_cast<int>(g_pScript->GetRecords().size()),
                 path);
    return g_pScript.get();
}

void RemoveInputScript()
{
    // Compared first, so that an event source set by someone else stays in place.
    if (orv::g_pInput && orv::g_pInput->m_pEventSource == g_pScript.get()) orv::g_pInput->m_pEventSource = nullptr;
    g_pScript.reset();
}

void ArmInputScript()
{
    if (g_pScript) g_pScript->Arm();
}
