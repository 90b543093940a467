// What other programs hand a window over X11: a client message whose type names a registered
// message arrives as that message, and a clipboard target of a program's own is read through the
// window, as another process offers it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "platform/clipboard.h"
#include "platform/window.h"
#include "platform/x11_desktop.h"
#include "scoped_env.h"
#include "skip_or_fail.h"

namespace
{

// Window creation needs a procedure to call, but the tests look at queued messages rather than
// handled ones, so every message goes to the default handling.
wnd::LRESULT Proc(wnd::HWND hwnd, unsigned message, wnd::WPARAM wParam, wnd::LPARAM lParam)
{
    return wnd::DefWindowProc(hwnd, message, wParam, lParam);
}

// Another program's side: its own connection, a window owning the CLIPBOARD with the text under
// one target (refusing every other), served on a thread while the test reads.
class cClipboardOwner
{
public:
    // Only the pointer to the target name is kept, so the string has to outlive the object; the
    // tests pass literals. Without a display the constructor returns early: Owns() stays false, no
    // thread is started and the destructor has nothing to undo.
    cClipboardOwner(const char* target, std::string text) : m_Target(target), m_Text(std::move(text))
    {
        m_pDisplay = XOpenDisplay(nullptr);
        if (!m_pDisplay) return;
        m_Window = XCreateSimpleWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, 1, 1, 0, 0, 0);
        const Atom clipboard = XInternAtom(m_pDisplay, "CLIPBOARD", False);
        XSetSelectionOwner(m_pDisplay, clipboard, m_Window, CurrentTime);
        // Asking the server who owns the selection confirms the claim before any read. These are
        // also the constructor's last Xlib calls, made before the thread starts, so the two never
        // use the connection at the same time.
        m_bOwns = XGetSelectionOwner(m_pDisplay, clipboard) == m_Window;
        XSync(m_pDisplay, False);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~cClipboardOwner()
    {
        // The thread must have ended before the connection it uses is closed. Destroying the
        // window then gives up the selection, which leaves the clipboard without an owner.
        m_bStop = true;
        if (m_Thread.joinable()) m_Thread.join();
        if (m_pDisplay)
        {
            XDestroyWindow(m_pDisplay, m_Window);
            XCloseDisplay(m_pDisplay);
        }
    }
    bool Owns() const { return m_bOwns; }
    int Requests() const { return m_nRequests; }

private:
    void Serve()
    {
        const Atom target = XInternAtom(m_pDisplay, m_Target, False);
        while (!m_bStop)
        {
            // XNextEvent blocks when nothing is queued, and the loop would then not see the stop
            // flag. Polling every 2 ms keeps the join in the destructor short.
            if (!XPending(m_pDisplay))
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            XEvent e;
            XNextEvent(m_pDisplay, &e);
            if (e.type != SelectionRequest) continue;
            // Counted before the answer goes out, so a reader that has received its answer finds
            // its own request in Requests().
            ++m_nRequests;
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.requestor = r.requestor;
            reply.selection = r.selection;
            reply.target = r.target;
            reply.time = r.time;
            // A reply with no property is how a selection owner refuses. It is still sent, so the
            // requestor learns of the refusal instead of waiting for an answer.
            reply.property = None;
            if (r.target == target)
            {
                // The data must be on the requestor's window before the notification that
                // announces it. With format 8 the length counts bytes, 5 for "azure", with no
                // terminating null.
                XChangeProperty(m_pDisplay, r.requestor, r.property, target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(m_Text.data()), static_cast<int>(m_Text.size()));
                reply.property = r.property;
            }
            XSendEvent(m_pDisplay, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
            XFlush(m_pDisplay);
        }
    }

    const char* m_Target;
    std::string m_Text;
    Display* m_pDisplay = nullptr;
    Window m_Window = 0;
    bool m_bOwns = false;
    // The stop flag is written by the test's thread and read by the serving one; the request count
    // goes the other way.
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nRequests{0};
    std::thread m_Thread;
};

class cX11DesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ORV_SKIP_UNLESS(orv_test::HasXDisplay(), "no X display");
        // Set before the window is created, so that SDL uses its X11 driver and there is an X
        // window to send to.
        m_Driver.emplace("SDL_VIDEODRIVER", "x11");
        wnd::ResetMessageQueue();
        wnd::cWindowClass wc;
        wc.proc = Proc;
        wc.className = "X11DesktopTest";
        ASSERT_NE(wnd::RegisterClass(wc), 0u) << wnd::GetVideoError();
        m_hWnd = wnd::CreateWindowEx(0, "X11DesktopTest", "x11 desktop", 0, 10, 10, 100, 50);
        ASSERT_NE(m_hWnd, nullptr);
        m_X11Window = wnd::x11::WindowOf(wnd::GetSdlWindow(m_hWnd));
        ASSERT_NE(m_X11Window, 0ul);
    }
    // Runs after a skipped or failed SetUp too, so the window may be null. The variable is given
    // back last, once the window is gone.
    void TearDown() override
    {
        if (m_hWnd) wnd::DestroyWindow(m_hWnd);
        wnd::UnregisterClass("X11DesktopTest");
        wnd::ResetMessageQueue();
        m_Driver.reset();
    }
    // A client message of that type with one value, from another connection.
    void SendFromOutside(const char* type, long value, int format = 32)
    {
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        XClientMessageEvent e{};
        e.type = ClientMessage;
        e.window = m_X11Window;
        e.message_type = XInternAtom(display, type, False);
        e.format = format;
        e.data.l[0] = value;
        // With an empty event mask the server delivers the event to the client that created the
        // window, whatever events that client selected.
        XSendEvent(display, m_X11Window, False, NoEventMask, reinterpret_cast<XEvent*>(&e));
        // Closing the connection also sends what Xlib still has buffered, so no separate flush is
        // needed.
        XCloseDisplay(display);
    }
    // The messages that arrive within the time.
    std::vector<wnd::cMessage> Arrived(int milliseconds = 500)
    {
        std::vector<wnd::cMessage> out;
        // The whole period is waited out even after a message has come, since the tests also check
        // that something does not arrive.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        wnd::cMessage msg;
        while (std::chrono::steady_clock::now() < end)
            if (wnd::PeekMessage(&msg, true))
                out.push_back(msg);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return out;
    }
    static bool Has(const std::vector<wnd::cMessage>& messages, unsigned message)
    {
        for (const wnd::cMessage& m : messages)
            if (m.message == message) return true;
        return false;
    }

    // Optional so that the variable is changed only after the display check and given back at a
    // chosen point in TearDown.
    std::optional<orv_test::cScopedEnv> m_Driver;
    wnd::HWND m_hWnd = nullptr;
    unsigned long m_X11Window = 0;
};

TEST_F(cX11DesktopTest, AClientMessageOfARegisteredNameArrivesAsThatMessage)
{
    const unsigned id = wnd::RegisterWindowMessage("orv_test_start_level");
    SendFromOutside("orv_test_start_level", 7);
    const std::vector<wnd::cMessage> messages = Arrived();
    // Other messages may be queued as well, so the loop looks for the id rather than expecting a
    // single message.
    bool seen = false;
    for (const wnd::cMessage& m : messages)
        if (m.message == id)
        {
            EXPECT_EQ(m.hwnd, m_hWnd);
            EXPECT_EQ(m.wParam, 0u);
            EXPECT_EQ(m.lParam, 7);
            seen = true;
        }
    EXPECT_TRUE(seen);

    // A type nobody registered, and the registered one in 8-bit values, bring nothing.
    const unsigned other = wnd::RegisterWindowMessage("orv_test_other");
    SendFromOutside("orv_test_unregistered", 1);
    // Same name as the message that arrived above; apart from the value, only the format differs.
    SendFromOutside("orv_test_start_level", 1, 8);
    const std::vector<wnd::cMessage> none = Arrived();
    EXPECT_FALSE(Has(none, id));
    EXPECT_FALSE(Has(none, other));
}

TEST_F(cX11DesktopTest, AClipboardTargetOfAProgramsOwnIsReadThroughTheWindow)
{
    // A value no read returns, so the checks show the string being overwritten: "azure" on
    // success, empty after a refusal.
    std::string data = "stale";
    {
        const cClipboardOwner owner("orv_test_format", "azure");
        ASSERT_TRUE(owner.Owns());
        EXPECT_TRUE(wnd::GetClipboardData(m_hWnd, "orv_test_format", &data));
        EXPECT_EQ(data, "azure");
        // The owner refuses what it does not offer, and plain text is not that format.
        EXPECT_FALSE(wnd::GetClipboardData(m_hWnd, "orv_test_missing", &data));
        EXPECT_EQ(data, "");
        EXPECT_FALSE(wnd::GetClipboardData(nullptr, "orv_test_format", &data)) << "no window";
        // One request for the offered target and one for the refused one; the call without a
        // window never reached the owner. The count is checked before HasClipboardText, which
        // could add requests of its own.
        EXPECT_EQ(owner.Requests(), 2);
        EXPECT_FALSE(wnd::HasClipboardText());
    }
    // The owner is gone: the clipboard has no owner to ask.
    EXPECT_FALSE(wnd::GetClipboardData(m_hWnd, "orv_test_format", &data));
}

} // namespace
