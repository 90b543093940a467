#pragma once
// The GUI manager: owns the windows and the cursor, keeps the shown windows in z-order (last = top)
// and a queue of posted messages, offers input to the shown windows from the top down, runs the
// GUI's fixed step and draws the shown windows in a virtual space (origin bottom left, y up) that
// is projected onto the whole viewport.
#include <deque>
#include <vector>

#include "core/rect.h"
#include "core/string.h"

namespace orv
{

class cCtrl;
class cCursor;
class cGUIBatch;
class cWindow;

// A virtual position in a message parameter: (y << 16) | x, each clamped to 0..0xFFFF first, so a
// position left of or below the window reads as 0 rather than wrapping to the far edge.
unsigned PackGUIPosition(int x, int y);
inline int GUIPositionX(unsigned lparam)
{
    return static_cast<int>(lparam & 0xFFFFu);
}
inline int GUIPositionY(unsigned lparam)
{
    return static_cast<int>(lparam >> 16);
}

// Places `inner` in `outer` by cAlign flags (Right over Center, Top over Middle); its size is kept.
void AlignRect(const rectf& outer, rectf& inner, int align);

class cGUI
{
public:
    enum eMessage
    {
        e_wndPaint = 1,
        e_wndTimer = 2,
        e_wndKeyDown = 3,
        e_wndChar = 4,
        e_wndMouseMove = 5,
        e_wndLButtonDown = 6,
        e_wndLButtonUp = 7,
        e_wndCreate = 8,
        e_wndDestroy = 9,
        e_wndShow = 10,
        e_wndHide = 11,
        e_wndAfterCreate = 12,
        e_wndKeyUp = 13,
        e_wndHideImmediately = 14,
        e_wndActivate = 15,
        e_wndDeactivate = 16,
        e_wndRButtonDown = 17,
        e_wndRButtonUp = 18,
        e_wndHover = 19,
        e_wndMouseWheel = 20, // wparam: the turn as a signed int, 120 a notch, positive away from the user
        e_wndMouseEnter = 32,
        e_wndMouseLeave = 33,
        e_wndSetFocus = 34,
        e_wndKillFocus = 35, // what controls receive
        e_edtEnter = 35,     // what windows receive from edit controls
        e_btnClick = 48,
        e_cbChange = 49,
        e_edtChange = 50,
        e_sldChange = 51,
        e_edtKillFocus = 52,
        e_lstSelChange = 53,
    };

    struct cPosted
    {
        unsigned msg;
        unsigned window;
        unsigned wparam;
        unsigned lparam;
    };

    // Where the mouse cursor is in client pixels; false when it cannot be read.
    using CursorReader = bool (*)(int* x, int* y);

    cGUI(float width, float height);
    ~cGUI();
    cGUI(const cGUI&) = delete;
    cGUI& operator=(const cGUI&) = delete;

    // Client pixels to virtual coordinates (integer arithmetic, y flipped). A minimised window's
    // viewport of width 0 counts as 1.
    void ClientToGUI(int& x, int& y) const;

    // Windows. Index 0 is the placeholder window, the answer for a window that does not exist.
    unsigned FindWindow(const string& name) const;
    cWindow* GetWindow(unsigned index) const;
    cWindow* GetWindowByName(const string& name) const;
    // The control named `control` in the first window named `window`; null, without a warning,
    // when either is missing.
    cCtrl* FindControlByName(const string& window, const string& control) const;
    // That control as a T; null as well when it is of another class.
    template <class T> T* FindControlAs(const string& window, const string& control) const
    {
        return dynamic_cast<T*>(FindControlByName(window, control));
    }
    unsigned GetWindowCount() const { return static_cast<unsigned>(m_Windows.size()); }
    // Called by the window's constructor: sets the id and sends e_wndCreate.
    unsigned AddWindow(cWindow* window);
    // 0 shown, 1 no window of that name (warned).
    int ShowWindow(const string& name);
    // Asks the window to hide (e_wndHide); 1 when no window has the name.
    int HideWindow(const string& name);
    bool IsWindowShown(const string& name) const;
    // Out of the shown list now: 0 removed, 1 not shown.
    int HideWindowImmediately(unsigned index);

    // The window function's result, 0 without one or for a window that does not exist.
    int SendMessage(unsigned index, unsigned msg, unsigned wparam, unsigned lparam);
    // Queued for the next update; a window that does not exist is refused (1).
    int PostMessage(unsigned index, unsigned msg, unsigned wparam, unsigned lparam);
    // What scripts send and post: the lifecycle messages (a screen would free its resources twice)
    // and paint (drawing outside the frame's batch) are refused with a warning, giving 0 and 1.
    int SendScriptMessage(unsigned index, unsigned msg, unsigned wparam, unsigned lparam);
    int PostScriptMessage(unsigned index, unsigned msg, unsigned wparam, unsigned lparam);

    // Input offered to the active shown windows from the top down; true when consumed.
    bool OnKeyDown(int key);
    bool OnKeyUp(int key);
    bool OnChar(int c);
    // Client pixels.
    bool OnMouseMove(int x, int y);
    // action 0 press, 1 release; button 0 left, 1 right; client pixels.
    bool OnMouseButton(int action, int button, int x, int y);
    // The wheel turned by `delta` (120 a notch, positive away from the user) with the cursor at
    // (x, y) in client pixels; the control under the cursor takes it.
    bool OnMouseWheel(int delta, int x, int y);

    // The fixed step: posted messages, timers, the cursor's animation, the caret blink.
    void Update(float dt);
    // Shown windows bottom to top, then the cursor; nothing without a batch.
    void Render();

    cCursor* GetCursor() const { return m_pCursor; }
    static float ParamToTime(unsigned milliseconds) { return static_cast<float>(milliseconds) / 1000.0f; }
    // The window table to the console and the log; always true.
    bool Dump();

    // Whether edit controls draw their caret now.
    bool GetCaretBlink() const { return m_bCaretBlink; }
    // The batch that windows, controls and the cursor draw with; not owned.
    void SetBatch(cGUIBatch* batch) { m_pBatch = batch; }
    cGUIBatch* GetBatch() const { return m_pBatch; }
    // How a window that becomes active finds the mouse; null restores the game window's cursor.
    void SetCursorReader(CursorReader reader);
    bool ReadCursor(int* x, int* y) const { return m_pCursorReader && m_pCursorReader(x, y); }

    float m_fWidth; // the virtual space
    float m_fHeight;
    int m_nViewportX = 0; // the client area in pixels, written by the window code
    int m_nViewportY = 0;
    int m_nViewportWidth = 0;
    int m_nViewportHeight = 0;

    std::vector<cWindow*> m_Windows; // owned; a window's index is its id
    std::vector<unsigned> m_Shown;   // window indices, first = bottom, last = top
    // Shown windows whose active flag was set when they joined, less those active when they left.
    int m_nShownActive = 0;

private:
    class cWalk;

    // The position of the index in the shown list, -1 when not shown; `modalAbove` tells whether a
    // modal window lies above it.
    int FindShown(unsigned index, bool* modalAbove = nullptr) const;
    bool IsShown(unsigned index) const { return FindShown(index) >= 0; }
    bool Dispatch(unsigned msg, unsigned wparam, unsigned lparam);
    // The cursor to the mouse's position; where that cannot be read, the middle of the space until
    // the cursor has had a position.
    void PlaceCursorAtPointer();

    std::vector<cPosted> m_Posted; // delivered from m_nPostedHead on
    size_t m_nPostedHead = 0;
    cCursor* m_pCursor = nullptr; // owned
    bool m_bCursorPlaced = false;
    bool m_bCaretBlink = false;
    float m_fBlinkTime = 0.0f;
    cGUIBatch* m_pBatch = nullptr;
    CursorReader m_pCursorReader = nullptr;
    // Copies of the shown list for walks during which handlers may show and hide windows; one per
    // nesting level, kept to spare an allocation per walk.
    std::deque<std::vector<unsigned>> m_WalkLists;
    size_t m_nWalkDepth = 0;
};

} // namespace orv
