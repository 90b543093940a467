/*
 * Owns the windows, keeps the list of those shown, and carries messages to them. m_Shown runs from
 * the bottom window to the top one: input is offered from its end downwards until a window handles
 * it or a modal one stops it, while painting goes upwards. SendMessage calls a window's function
 * at once; PostMessage queues a record that Update delivers. Since handlers may show and hide
 * windows at any moment, loops that call them walk a copy made by cWalk and ask IsShown again
 * before each call. m_nShownActive counts the shown active windows and decides whether the cursor
 * is drawn.
 */
#include "gui/gui.h"

#include <algorithm>
#include <cstdint>

#include "core/align.h"
#include "core/format.h"
#include "core/game.h"
#include "core/log.h"
#include "gui/ctrl.h"
#include "gui/cursor.h"
#include "gui/gui_draw.h"
#include "gui/window.h"
#include "gui/window_function.h"
#include "platform/window.h"

namespace orv
{

namespace
{

bool ReadGameWindowCursor(int* x, int* y)
{
    return wnd::GetCursorClientPos(g_hWnd, x, y);
}

// Truncated towards zero; what does not fit an int (or is no number) comes to its nearest end.
std::int64_t TruncToInt(float f)
{
    // Only a NaN differs from itself. It is caught first because the comparisons below are false
    // for it and converting it to an integer is undefined.
    if (!(f == f)) return 0;
    if (f >= 2147483647.0f) return 2147483647;
    if (f <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<std::int64_t>(f);
}

int ToInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, -2147483647 - 1, 2147483647));
}

// dt in whole milliseconds, the timer message's wparam.
unsigned StepMilliseconds(float dt)
{
    // The fraction is cut off: a step of 0.0167 s gives 16. The negated test below also turns
    // zero, a negative step and a NaN into 0.
    const float ms = dt * 1000.0f;
    if (!(ms > 0.0f)) return 0;
    return ms >= 4294967295.0f ? 4294967295u : static_cast<unsigned>(ms);
}

const char* const c_szDumpBorder = "  +----+--------------------------+----+---+---+---+----------\n";

} // namespace

unsigned PackGUIPosition(int x, int y)
{
    // x takes the low 16 bits and y the high ones: (300, 200) becomes 200 * 65536 + 300 =
    // 13107500. Without the clamp a negative or large x would spill into the bits of y.
    const unsigned ux = static_cast<unsigned>(std::clamp(x, 0, 0xFFFF));
    const unsigned uy = static_cast<unsigned>(std::clamp(y, 0, 0xFFFF));
    return uy << 16 | ux;
}

void AlignRect(const rectf& outer, rectf& inner, int align)
{
    // Moves inner without resizing it. With no flag set it lands on outer's x and y; e_Right wins
    // over e_Center and e_Top over e_Middle, being tested later. An inner width of 50 centred in
    // an outer one of 200 at x = 100 gives 100 + 75 = 175.
    float dx = 0.0f, dy = 0.0f;
    if (align & cAlign::e_Center) dx = (outer.w - inner.w) * 0.5f;
    if (align & cAlign::e_Right) dx = outer.w - inner.w;
    if (align & cAlign::e_Middle) dy = (outer.h - inner.h) * 0.5f;
    if (align & cAlign::e_Top) dy = outer.h - inner.h;
    inner.x = outer.x + dx;
    inner.y = outer.y + dy;
}

// A copy of the shown list to walk while handlers show and hide windows; windows hidden meanwhile
// are skipped by the walker, windows shown meanwhile are not visited.
class cGUI::cWalk
{
public:
    explicit cWalk(cGUI& gui) : m_GUI(gui)
    {
        // There is one list per nesting level, reused by later walks. A walk keeps a pointer to
        // its list while a handler may start a deeper one, so m_WalkLists must not move its
        // elements when it grows.
        if (m_GUI.m_nWalkDepth == m_GUI.m_WalkLists.size()) m_GUI.m_WalkLists.emplace_back();
        m_List = &m_GUI.m_WalkLists[m_GUI.m_nWalkDepth++];
        m_List->assign(m_GUI.m_Shown.begin(), m_GUI.m_Shown.end());
    }
    // Walks must end in the reverse order of their start, which holds as long as they are local
    // variables.
    ~cWalk() { --m_GUI.m_nWalkDepth; }
    cWalk(const cWalk&) = delete;
    cWalk& operator=(const cWalk&) = delete;

    // Keeps the first `count` entries only (the windows below some position).
    void Truncate(size_t count) { m_List->resize(std::min(count, m_List->size())); }
    size_t Size() const { return m_List->size(); }
    unsigned operator[](size_t i) const { return (*m_List)[i]; }

private:
    cGUI& m_GUI;
    std::vector<unsigned>* m_List;
};

cGUI::cGUI(float width, float height)
    : m_fWidth(width), m_fHeight(height), m_pCursorReader(ReadGameWindowCursor)
{
    // Made before any other window so that it takes index 0, the value FindWindow returns for an
    // unknown name and the window GetWindow falls back on.
    new cWindow(nullptr, this);
    m_pCursor = new cCursor(this);
}

cGUI::~cGUI()
{
    delete m_pCursor;
    m_pCursor = nullptr;
    m_Shown.clear();
    m_Posted.clear();
    m_nPostedHead = 0;
    // By index: a handler of e_wndDestroy may still look other windows up, and what it shows meanwhile
    // is forgotten before a window goes. The placeholder, the answer for every window that does not
    // exist (any more), is deleted last.
    for (size_t i = 0; i < m_Windows.size(); ++i)
    {
        cWindow* window = m_Windows[i];
        if (!window) continue;
        if (window->m_pFunction) window->m_pFunction->Call(window, e_wndDestroy, 0, 0);
        m_Shown.clear();
        if (i == 0) continue;
        // The slot is emptied before the delete, so a lookup made while the window is being
        // destroyed gets the placeholder and not a half-destroyed object.
        m_Windows[i] = nullptr;
        delete window;
    }
    if (!m_Windows.empty())
    {
        delete m_Windows[0];
        m_Windows[0] = nullptr;
    }
    m_Windows.clear();
}

void cGUI::SetCursorReader(CursorReader reader)
{
    m_pCursorReader = reader ? reader : ReadGameWindowCursor;
}

void cGUI::ClientToGUI(int& x, int& y) const
{
    const std::int64_t w = TruncToInt(m_fWidth);
    const std::int64_t h = TruncToInt(m_fHeight);
    // Client y grows downwards and GUI y upwards, hence the subtraction. With a 1024 x 768 GUI in
    // a 2048 x 1536 viewport, the pixel (512, 384) becomes (256, 768 - 192 = 576). The products
    // are 64-bit so that they cannot overflow, and a viewport side of 0 counts as 1.
    x = ToInt(w * x / std::max(m_nViewportWidth, 1));
    y = ToInt(h - h * y / std::max(m_nViewportHeight, 1));
}

unsigned cGUI::FindWindow(const string& name) const
{
    for (size_t i = 0; i < m_Windows.size(); ++i)
        if (m_Windows[i] && m_Windows[i]->GetName() == name) return static_cast<unsigned>(i);
    return 0;
}

cWindow* cGUI::GetWindow(unsigned index) const
{
    if (index < m_Windows.size() && m_Windows[index]) return m_Windows[index];
    LogWarn("cGUI", "Window %u does not exist\n", index);
    return m_Windows.empty() ? nullptr : m_Windows[0];
}

cWindow* cGUI::GetWindowByName(const string& name) const
{
    return GetWindow(FindWindow(name));
}

cCtrl* cGUI::FindControlByName(const string& window, const string& control) const
{
    // Goes through the list itself instead of GetWindow, so an unknown window gives null without a
    // warning. When names repeat, the first window with the name is the one searched.
    for (const cWindow* w : m_Windows)
        if (w && w->GetName() == window) return w->FindControlByName(control);
    return nullptr;
}

unsigned cGUI::AddWindow(cWindow* window)
{
    if (!window) return 0;
    m_Windows.push_back(window);
    // The id is the index in m_Windows. It is set before e_wndCreate so that the handler can
    // already address its own window.
    window->m_nID = static_cast<unsigned>(m_Windows.size() - 1);
    if (window->m_pFunction) window->m_pFunction->Call(window, e_wndCreate, 0, 0);
    return window->m_nID;
}

int cGUI::FindShown(unsigned index, bool* modalAbove) const
{
    // Searching from the top lets one pass also learn whether a modal window lies above. With 3, 5
    // and 7 shown and 7 modal, looking for 5 returns position 1 and reports true. When the window
    // is not found, modalAbove is left untouched.
    bool modal = false;
    for (size_t i = m_Shown.size(); i-- > 0;)
    {
        if (m_Shown[i] == index)
        {
            if (modalAbove) *modalAbove = modal;
            return static_cast<int>(i);
        }
        if (m_Windows[m_Shown[i]]->IsModal()) modal = true;
    }
    return -1;
}

int cGUI::ShowWindow(const string& name)
{
    const unsigned index = FindWindow(name);
    if (index == 0)
    {
        LogWarn("cGUI", "Window with name '%s' not found!\n", name);
        return 1;
    }
    cWindow* window = m_Windows[index];
    if (window->IsModal())
    {
        cWalk walk(*this);
        for (size_t i = walk.Size(); i-- > 0;)
        {
            const unsigned shown = walk[i];
            if (!IsShown(shown)) continue;
            SendMessage(shown, e_wndDeactivate, 0, 0);
            // Stops after the topmost modal window: what lies below it is already cut off from
            // input by that window. HideWindowImmediately activates the same stretch again.
            if (m_Windows[shown]->IsModal()) break;
        }
    }
    // Asked after the walk: a handler there may have shown or hidden this very window.
    if (!IsShown(index))
    {
        m_Shown.push_back(index);
        if (window->IsActive()) ++m_nShownActive;
    }
    // The window finds the control under the mouse where the pointer really is (e_wndActivate): the
    // drawn cursor goes there too, or a click would act on a control it is not drawn over.
    if (window->IsActive() && m_nShownActive != 0) PlaceCursorAtPointer();
    SendMessage(index, e_wndShow, 0, 0);
    SendMessage(index, e_wndActivate, 0, 0);
    return 0;
}

int cGUI::HideWindow(const string& name)
{
    const unsigned index = FindWindow(name);
    if (index == 0) return 1;
    // This is a request: the window's function decides how to answer e_wndHide. The entry leaves
    // m_Shown in HideWindowImmediately.
    SendMessage(index, e_wndHide, 0, 0);
    return 0;
}

bool cGUI::IsWindowShown(const string& name) const
{
    const unsigned index = FindWindow(name);
    return index != 0 && IsShown(index);
}

int cGUI::HideWindowImmediately(unsigned index)
{
    if (index >= m_Windows.size() || !m_Windows[index])
    {
        LogWarn("cGUI", "Window %u does not exist\n", index);
        return 1;
    }
    bool modalAbove = false;
    if (FindShown(index, &modalAbove) < 0) return 1;
    cWindow* window = m_Windows[index];
    SendMessage(index, e_wndDeactivate, 0, 0);
    // With another modal window above, the ones below must stay deactivated, so they are activated
    // only when the topmost modal window goes.
    if (window->IsModal() && !modalAbove)
    {
        // The windows below as they are now: the deactivation may have changed the list.
        const int pos = FindShown(index);
        if (pos >= 0)
        {
            cWalk walk(*this);
            walk.Truncate(static_cast<size_t>(pos));
            for (size_t i = walk.Size(); i-- > 0;)
            {
                const unsigned below = walk[i];
                if (!IsShown(below)) continue;
                SendMessage(below, e_wndActivate, 0, 0);
                // The stretch ends with the next modal window, which is activated too. With 2, 4,
                // 6 and 8 shown and 4 and 8 modal, hiding 8 activates 6 and then 4, but not 2.
                if (m_Windows[below]->IsModal()) break;
            }
        }
    }
    SendMessage(index, e_wndHideImmediately, 0, 0);
    // A handler may have hidden every window meanwhile (a screen opening the next one): remove the
    // entry found again by value, and count it down only when this call removed it.
    const int pos = FindShown(index);
    if (pos >= 0)
    {
        if (window->IsActive() && m_nShownActive > 0) --m_nShownActive;
        m_Shown.erase(m_Shown.begin() + pos);
    }
    return 0;
}

int cGUI::SendMessage(unsigned index, unsigned msg, unsigned wparam, unsigned lparam)
{
    if (index >= m_Windows.size() || !m_Windows[index])
    {
        LogWarn("cGUI", "Message %u to window %u that does not exist\n", msg, index);
        return 0;
    }
    cWindow* window = m_Windows[index];
    return window->m_pFunction ? window->m_pFunction->Call(window, msg, wparam, lparam) : 0;
}

int cGUI::PostMessage(unsigned index, unsigned msg, unsigned wparam, unsigned lparam)
{
    if (index >= m_Windows.size() || !m_Windows[index])
    {
        LogWarn("cGUI", "Message %u posted to window %u that does not exist\n", msg, index);
        return 1;
    }
    m_Posted.push_back(cPosted{msg, index, wparam, lparam});
    return 0;
}

namespace
{
bool ScriptMayDeliver(const char* how, unsigned msg, unsigned index)
{
    // The GUI sends these three itself at fixed moments: creation from AddWindow, destruction from
    // its destructor, and painting between the batch's Begin and End.
    if (msg != cGUI::e_wndPaint && msg != cGUI::e_wndCreate && msg != cGUI::e_wndDestroy) return true;
    LogWarn("cGUI", "%s: message %u to window %u is not for scripts\n", how, msg, index);
    return false;
}
} // namespace

int cGUI::SendScriptMessage(unsigned index, unsigned msg, unsigned wparam, unsigned lparam)
{
    // A refusal returns what the called function gives for a window that does not exist: 0 for
    // sending, 1 for posting.
    return ScriptMayDeliver("SendMessage", msg, index) ? SendMessage(index, msg, wparam, lparam) : 0;
}

int cGUI::PostScriptMessage(unsigned index, unsigned msg, unsigned wparam, unsigned lparam)
{
    return ScriptMayDeliver("PostMessage", msg, index) ? PostMessage(index, msg, wparam, lparam) : 1;
}

bool cGUI::Dispatch(unsigned msg, unsigned wparam, unsigned lparam)
{
    cWalk walk(*this);
    // A window's function reports handled input with exactly 1, unlike a control, whose OnMessage
    // returns 0 for handled. An inactive window is passed over, and the result true tells the
    // caller that the GUI has used the input.
    for (size_t i = walk.Size(); i-- > 0;)
    {
        const unsigned index = walk[i];
        if (!IsShown(index)) continue;
        cWindow* window = m_Windows[index];
        if (window->IsActive() && window->m_pFunction &&
            window->m_pFunction->Call(window, msg, wparam, lparam) == 1)
            return true;
        // A modal window ends the offer even when it is inactive and never saw the input.
        if (window->IsModal()) return true;
    }
    return false;
}

bool cGUI::OnKeyDown(int key)
{
    return Dispatch(e_wndKeyDown, static_cast<unsigned>(key), 0);
}

bool cGUI::OnKeyUp(int key)
{
    return Dispatch(e_wndKeyUp, static_cast<unsigned>(key), 0);
}

bool cGUI::OnChar(int c)
{
    return Dispatch(e_wndChar, static_cast<unsigned>(c), 0);
}

bool cGUI::OnMouseMove(int x, int y)
{
    // With nothing shown the position stays in client pixels: no window reads it.
    if (!m_Shown.empty() || m_nShownActive != 0)
    {
        ClientToGUI(x, y);
        if (m_nShownActive != 0 && m_pCursor)
        {
            m_pCursor->m_fX = static_cast<float>(x);
            m_pCursor->m_fY = static_cast<float>(y);
            m_bCursorPlaced = true;
        }
    }
    return Dispatch(e_wndMouseMove, 0, PackGUIPosition(x, y));
}

void cGUI::PlaceCursorAtPointer()
{
    if (!m_pCursor) return;
    int x = 0, y = 0;
    // There are three cases: a pointer that can be read is converted to GUI coordinates; one that
    // cannot puts a cursor never placed before at the centre; after that the cursor stays where it
    // was.
    if (ReadCursor(&x, &y))
        ClientToGUI(x, y);
    else if (!m_bCursorPlaced)
    {
        x = ToInt(TruncToInt(m_fWidth * 0.5f));
        y = ToInt(TruncToInt(m_fHeight * 0.5f));
    }
    else
        return;
    m_pCursor->m_fX = static_cast<float>(x);
    m_pCursor->m_fY = static_cast<float>(y);
    m_bCursorPlaced = true;
}

bool cGUI::OnMouseButton(int action, int button, int x, int y)
{
    unsigned msg = 0;
    if (button == 0)
        msg = action == 0 ? e_wndLButtonDown : e_wndLButtonUp;
    else if (button == 1)
        msg = action == 0 ? e_wndRButtonDown : e_wndRButtonUp;
    ClientToGUI(x, y);
    return Dispatch(msg, 0, PackGUIPosition(x, y));
}

bool cGUI::OnMouseWheel(int delta, int x, int y)
{
    ClientToGUI(x, y);
    // The cast keeps the bits of a negative delta: -120 travels as 4294967176, and a handler gets
    // it back by casting to int.
    return Dispatch(e_wndMouseWheel, static_cast<unsigned>(delta), PackGUIPosition(x, y));
}

void cGUI::Update(float dt)
{
    // Messages posted while these are delivered join the end and go out in this loop too.
    while (m_nPostedHead < m_Posted.size())
    {
        // Copied, because a handler that posts can make m_Posted grow and move the record. The
        // head advances before the delivery, so a nested Update would go on with the next message
        // and not repeat this one.
        const cPosted posted = m_Posted[m_nPostedHead++];
        // Checked again: the record may come from a script.
        if (posted.window >= m_Windows.size() || !m_Windows[posted.window])
        {
            LogWarn("cGUI", "Message %u posted to window %u that does not exist\n", posted.msg,
                    posted.window);
            continue;
        }
        SendMessage(posted.window, posted.msg, posted.wparam, posted.lparam);
    }
    m_Posted.clear();
    m_nPostedHead = 0;

    const unsigned ms = StepMilliseconds(dt);
    // Posted after the queue has been emptied, so a timer message waits for the next Update and
    // carries the length of this step. Posting before the loop above would deliver it at once.
    for (size_t i = m_Shown.size(); i-- > 0;)
        PostMessage(m_Shown[i], e_wndTimer, ms, 0);

    if (m_pCursor) m_pCursor->Update(dt);

    m_fBlinkTime += dt;
    // The caret toggles in the first update that brings the sum above half a second, and the
    // excess is dropped: steps of 0.2 s toggle it at the third, at 0.6.
    if (m_fBlinkTime > 0.5f)
    {
        m_fBlinkTime = 0.0f;
        m_bCaretBlink = !m_bCaretBlink;
    }
}

void cGUI::Render()
{
    if (!m_pBatch) return;
    m_pBatch->Begin(m_fWidth, m_fHeight);
    m_pBatch->SetBlendMode(1, 0.05f);
    {
        cWalk walk(*this);
        // Bottom to top, so that higher windows cover lower ones. A paint handler may hide a
        // window, hence the check before each message.
        for (size_t i = 0; i < walk.Size(); ++i)
        {
            const unsigned index = walk[i];
            if (IsShown(index)) SendMessage(index, e_wndPaint, 0, 0);
        }
    }
    // Drawn after the windows so that it lies over them, and before End because it uses the same
    // batch.
    if (m_nShownActive != 0 && m_pCursor) m_pCursor->Draw();
    m_pBatch->SetBlendMode(0, 0.0f);
    m_pBatch->End();
}

bool cGUI::Dump()
{
    LogPrint("GUI.\n");
    LogPrint(c_szDumpBorder);
    LogPrint("  |  N |                     name | id | M | A | V | controls \n");
    LogPrint(c_szDumpBorder);
    int rows = 0;
    string line;
    for (size_t n = 0; n < m_Windows.size(); ++n)
    {
        const cWindow* window = m_Windows[n];
        if (!window) continue;
        // The arguments are named variables because FormatString takes their addresses.
        const cFormatArg index(static_cast<int>(n)), name(window->GetName()), id(window->GetID()),
            modal(window->IsModal() ? 1 : 0), active(window->IsActive() ? 1 : 0),
            shown(IsWindowShown(window->GetName()) ? "+" : " ");
        FormatString(line, "  | %2i | %24s | %2i | %i | %i | %s | ", &index, &name, &id, &modal, &active,
                     &shown);
        for (const cCtrl* ctrl : window->m_Controls)
        {
            if (!ctrl) continue;
            const cFormatArg ctrlName(ctrl->GetName()), type(ctrl->GetTypeName());
            AppendFormat(line, "%s(%s), ", &ctrlName, &type);
        }
        line += '\n';
        const cFormatArg text(line);
        // The finished line goes in as an argument, not as the format, so a percent sign in a
        // window's name is printed as it stands.
        LogPrint("%s", &text);
        ++rows;
    }
    LogPrint(c_szDumpBorder);
    const cFormatArg total(rows), visible(static_cast<int>(m_Shown.size()));
    LogPrint("   Total Count: %i, Visible Count: %i.\n", &total, &visible);
    return true;
}

} // namespace orv
