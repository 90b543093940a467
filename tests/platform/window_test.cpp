// The window layer's message queue, timers, event translation, mutex and system facts.
#include <gtest/gtest.h>

#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/counter.h"
#include "platform/mutex.h"
#include "platform/sysinfo.h"
#include "platform/window.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace
{

// The window layer is tested through its queue: a test posts messages, injects SDL events or moves
// a clock, then drains the queue and compares what comes out. Events meant for the input devices
// go to a hook, and dispatched timers call a callback; both write to global lists that SetUp
// clears. The clock is a member of the fixture, so no test has to wait for real time. The mutex
// and the parsers of system facts are tested on their own, without the fixture.
std::vector<SDL_Event> g_Hooked;
void Hook(const SDL_Event& e)
{
    g_Hooked.push_back(e);
}

std::vector<std::uintptr_t> g_Timers;
void OnTimer(wnd::HWND, unsigned, std::uintptr_t id, std::uint32_t)
{
    g_Timers.push_back(id);
}

class cWindowLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wnd::ResetMessageQueue();
        // The layer reads this member as its clock at 1000 ticks a second, so adding to it is all
        // that makes time pass.
        wnd::SetTestClock(&m_Ticks, 1000);
        wnd::SetInputHook(Hook);
        g_Hooked.clear();
        g_Timers.clear();
    }
    void TearDown() override
    {
        wnd::SetInputHook(nullptr);
        // The clock points into the fixture and must be given up before the fixture is destroyed.
        wnd::SetTestClock(nullptr);
        wnd::ResetMessageQueue();
    }
    // Every message waiting now, in order.
    std::vector<wnd::cMessage> Drain()
    {
        std::vector<wnd::cMessage> out;
        wnd::cMessage msg;
        // Each call removes the message it returns, so the loop ends when nothing waits. After a
        // timer message it stops early, and whatever is behind it stays queued.
        while (wnd::PeekMessage(&msg, true))
        {
            out.push_back(msg);
            if (msg.message == wnd::WM_TIMER) break; // timers come back every interval
        }
        return out;
    }

    std::int64_t m_Ticks = 100000; // milliseconds
};

TEST_F(cWindowLayerTest, QuitComesOnlyWhenNothingElseWaits)
{
    // Posted first but expected third: the quit is held back until both posted messages are taken.
    wnd::PostQuitMessage(7);
    wnd::PostMessage(nullptr, wnd::WM_USER, 1, 2);
    wnd::PostMessage(nullptr, wnd::WM_USER + 1, 3, 4);
    const auto messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, wnd::WM_USER);
    EXPECT_EQ(messages[0].lParam, 2);
    EXPECT_EQ(messages[1].message, wnd::WM_USER + 1u);
    EXPECT_EQ(messages[2].message, wnd::WM_QUIT);
    EXPECT_EQ(messages[2].wParam, 7u);
    // Peeking without removing leaves it there.
    wnd::PostQuitMessage(8);
    wnd::cMessage msg;
    // The first peek leaves the quit, the second takes it and the third finds nothing, so one post
    // gives one quit.
    EXPECT_TRUE(wnd::PeekMessage(&msg, false));
    EXPECT_TRUE(wnd::PeekMessage(&msg, true));
    EXPECT_FALSE(wnd::PeekMessage(&msg, true));
}

TEST_F(cWindowLayerTest, ThreadTimerFiresOncePerIntervalHoweverLate)
{
    // Without a window the layer chooses the timer's number itself; the 0 passed in is not it.
    const std::uintptr_t id = wnd::SetTimer(nullptr, 0, 500, OnTimer);
    EXPECT_NE(id, 0u);
    // One millisecond short of the interval of 500.
    m_Ticks += 499;
    EXPECT_TRUE(Drain().empty());
    m_Ticks += 2000; // far behind: still one message
    auto messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, wnd::WM_TIMER);
    // Taking the message from the queue does not run the callback; dispatching it does.
    wnd::DispatchMessage(messages[0]);
    EXPECT_EQ(g_Timers, std::vector<std::uintptr_t>{id});
    // Of the 2499 milliseconds passed, almost five intervals, nothing is made up for later. The
    // timer is due again after another 500.
    EXPECT_TRUE(Drain().empty());
    m_Ticks += 500;
    EXPECT_EQ(Drain().size(), 1u);
    EXPECT_TRUE(wnd::KillTimer(nullptr, id));
    // Ten intervals pass without a message once the timer is killed.
    m_Ticks += 5000;
    EXPECT_TRUE(Drain().empty());
}

TEST_F(cWindowLayerTest, SdlEventsBecomeWindowMessages)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    wnd::InjectEvent(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    wnd::InjectEvent(e);
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 640;
    e.window.data2 = 480;
    wnd::InjectEvent(e);
    // The event still carries 640 and 480 from the size change, yet the minimized message must
    // have an lParam of 0.
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    wnd::InjectEvent(e);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    wnd::InjectEvent(e);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // One text event holding three characters in six bytes of UTF-8. It is split into characters,
    // and each that the code page knows becomes a WM_CHAR of its own.
    std::snprintf(text.text.text, sizeof(text.text.text), "a\xC3\xA9\xE2\x82\xAC"); // a, e acute, euro sign
    wnd::InjectEvent(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // Backspace produces no text event, so the layer makes the WM_CHAR with 8 from the key itself.
    // The key also goes on to the hook.
    key.key.keysym.sym = SDLK_BACKSPACE;
    wnd::InjectEvent(key);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    wnd::InjectEvent(motion);

    const auto messages = Drain();
    // WM_SIZE packs the height into the upper 16 bits and the width into the lower: 480 * 65536 +
    // 640 = 31457920. The mouse motion has no row because it makes no message.
    const struct
    {
        unsigned message;
        wnd::WPARAM wParam;
        wnd::LPARAM lParam;
    } expected[] = {
        {wnd::WM_ACTIVATEAPP, 0, 0},
        {wnd::WM_ACTIVATEAPP, 1, 0},
        {wnd::WM_SIZE, wnd::SIZE_RESTORED, (480 << 16) | 640},
        {wnd::WM_SIZE, wnd::SIZE_MINIMIZED, 0},
        {wnd::WM_CLOSE, 0, 0},
        {wnd::WM_CHAR, 'a', 0},
        {wnd::WM_CHAR, 0x88, 0}, // the euro sign in the code page; e acute has no byte there
        {wnd::WM_CHAR, 8, 0},
    };
    // Has to stop the test on a mismatch, since the loop indexes both lists by the same number.
    ASSERT_EQ(messages.size(), std::size(expected));
    for (size_t i = 0; i < messages.size(); ++i)
    {
        EXPECT_EQ(messages[i].message, expected[i].message) << i;
        EXPECT_EQ(messages[i].wParam, expected[i].wParam) << i;
        EXPECT_EQ(messages[i].lParam, expected[i].lParam) << i;
    }
    // Keys and the mouse are the input devices' business: they reach the hook.
    ASSERT_EQ(g_Hooked.size(), 2u);
    EXPECT_EQ(g_Hooked[0].type, static_cast<Uint32>(SDL_KEYDOWN));
    EXPECT_EQ(g_Hooked[1].type, static_cast<Uint32>(SDL_MOUSEMOTION));
}

TEST_F(cWindowLayerTest, QuitEventWithoutWindowEndsTheLoop)
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    wnd::InjectEvent(e);
    const auto messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, wnd::WM_QUIT);
    EXPECT_EQ(messages[0].wParam, 0u);
}

TEST_F(cWindowLayerTest, RegisteredMessagesAreStablePerName)
{
    const unsigned a = wnd::RegisterWindowMessage("orv15_zk30_to_kv2");
    const unsigned b = wnd::RegisterWindowMessage("another");
    EXPECT_GE(a, static_cast<unsigned>(wnd::WM_REGISTERED_FIRST));
    EXPECT_LE(b, static_cast<unsigned>(wnd::WM_REGISTERED_LAST));
    EXPECT_NE(a, b);
    // Asking again for a known name gives its first number, even after another name was
    // registered. An empty name gets 0, which is no message number.
    EXPECT_EQ(wnd::RegisterWindowMessage("orv15_zk30_to_kv2"), a);
    EXPECT_EQ(wnd::RegisterWindowMessage(""), 0u);
}

TEST_F(cWindowLayerTest, DummyDisplayReportsFourByteModesAs32BitsAndSignalsClose)
{
    // Set before the first display call, because SDL reads the variable when its video part
    // starts.
    const orv_test::cScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    wnd::cWindowClass wc;
    wc.proc = [](wnd::HWND h, unsigned m, wnd::WPARAM w, wnd::LPARAM l)
    { return wnd::DefWindowProc(h, m, w, l); };
    wc.className = "LayerTest";
    ASSERT_NE(wnd::RegisterClass(wc), 0u);
    EXPECT_EQ(wnd::RegisterClass(wc), 0u); // the same name twice
    wnd::cDevMode mode;
    ASSERT_TRUE(wnd::EnumDisplaySettings(wnd::ENUM_CURRENT_SETTINGS, &mode));
    // A mode counts by the bytes a pixel takes: four bytes are 32 bits, even if fewer of them
    // carry colour.
    EXPECT_EQ(mode.bitsPerPel, 32u);
    ASSERT_TRUE(wnd::EnumDisplaySettings(0, &mode));
    // CDS_TEST asks whether the mode would work without switching to it.
    EXPECT_EQ(wnd::ChangeDisplaySettings(&mode, wnd::CDS_TEST), wnd::DISP_CHANGE_SUCCESSFUL);
    // Differs from the accepted mode in its width alone, so the refusal must come from that.
    wnd::cDevMode odd = mode;
    odd.width = 123;
    EXPECT_EQ(wnd::ChangeDisplaySettings(&odd, wnd::CDS_TEST), wnd::DISP_CHANGE_BADMODE);
    // An index past the last mode fails, which is how a caller listing the modes finds the end.
    EXPECT_FALSE(wnd::EnumDisplaySettings(1000, &mode));

    // Signals arrive as the window's close; without a window, as the quit.
    std::raise(SIGTERM);
    // SIGTERM would end the process by default, so getting this far already shows that the layer
    // catches it.
    const auto messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, wnd::WM_QUIT);
    EXPECT_EQ(messages[0].wParam, 0u);
    EXPECT_TRUE(wnd::UnregisterClass("LayerTest"));
}

TEST(NamedMutex, SecondHolderSeesTheFirst)
{
    const orv_test::cTempDir root("orv_mutex");
    ASSERT_FALSE(root.Path().empty());
    // The folder (the profile) is made when missing.
    const std::string folder = root.Path() + "/share/vantor/Kelvaro2";
    {
        wnd::cNamedMutex first(folder, "Kelvaro2Mutex");
        EXPECT_TRUE(first.IsOwned());
        EXPECT_FALSE(first.AlreadyExists());
        EXPECT_EQ(first.GetPath(), folder + "/Kelvaro2Mutex.lock");
        // Both holders are in the same process, so the lock must keep holders apart and not just
        // processes.
        wnd::cNamedMutex second(folder, "Kelvaro2Mutex");
        EXPECT_FALSE(second.IsOwned());
        EXPECT_TRUE(second.AlreadyExists());
        // Another profile has a lock of its own.
        wnd::cNamedMutex other(root.Path() + "/other", "Kelvaro2Mutex");
        EXPECT_TRUE(other.IsOwned());
    }
    // Released with its holder.
    wnd::cNamedMutex again(folder, "Kelvaro2Mutex");
    EXPECT_TRUE(again.IsOwned());
    // A folder that cannot be made: no lock, and no claim that another instance runs.
    wnd::cNamedMutex none(root.Path() + "/share/vantor/Kelvaro2/Kelvaro2Mutex.lock/sub",
                          "Kelvaro2Mutex");
    // The path runs through the lock file, which is a file and not a folder, so no folder can be
    // made below it.
    EXPECT_FALSE(none.IsOwned());
    EXPECT_FALSE(none.AlreadyExists());
}

TEST(SystemFacts, ParsersReadTheFirstProcessorAndThePrettyName)
{
    // The second processor has another vendor and the flag 3dnow, so a parser that read on past
    // the first would show it below.
    const std::string cpuinfo = "processor\t: 0\nvendor_id\t: GenuineExample\ncpu family\t: 6\n"
                                "model name\t: Example CPU 3000\ncpu MHz\t\t: 2400.500\n"
                                "flags\t\t: fpu cmov mmx sse sse2 ht\n\n"
                                "processor\t: 1\nvendor_id\t: Other\nflags\t\t: 3dnow\n\n";
    const wnd::cProcessorInfo cpu = wnd::ParseCpuInfo(cpuinfo);
    EXPECT_EQ(cpu.vendor, "GenuineExample");
    EXPECT_EQ(cpu.name, "Example CPU 3000");
    EXPECT_EQ(cpu.family, 6);
    // The list gives MHz with a fraction; 2400.500 becomes 2400500000 Hz.
    EXPECT_EQ(cpu.frequency, 2400500000);
    // The count does cover both entries, unlike the other values.
    EXPECT_EQ(cpu.count, 2);
    EXPECT_TRUE(cpu.bCMOV && cpu.bMMX && cpu.bSSE && cpu.bSSE2 && cpu.bHyperThreading);
    EXPECT_FALSE(cpu.b3DNow || cpu.b3DNowExt || cpu.bMMXExt);
    EXPECT_EQ(wnd::ParseCpuInfo("").name, "");

    // PRETTY_NAME wins although NAME comes first, and the quotes are removed.
    EXPECT_EQ(wnd::ParseOsReleaseName(
                  "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    // Without a PRETTY_NAME the plain NAME is used, quoted or not. A text with neither gives an
    // empty name.
    EXPECT_EQ(wnd::ParseOsReleaseName("NAME=Alpine\n"), "Alpine");
    EXPECT_EQ(wnd::ParseOsReleaseName("garbage"), "");
}

} // namespace
