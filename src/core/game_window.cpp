// The application object's window: display modes, window creation, gamma and the window procedure.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "core/engine_managers.h"
#include "core/game.h"
#include "core/log.h"
#include "core/sound.h"
#include "graphics/render.h"
#include "gui/gui.h"
#include "platform/counter.h"
#include "platform/d3d8.h"

namespace orv
{

// Picks display modes, makes the game window, starts the renderer in it and answers the window's
// messages. EnumDisplayModes fills the sorted list that FindDisplayMode searches on behalf of
// ChangeDisplaySettings. CreateWindow makes the window first, then either centres it on the
// desktop or switches the mode, and starts the renderer last. g_WorkingMode carries the chosen
// mode between these steps and is applied again when a full-screen game regains the focus. WndProc
// passes messages on to g_pGame, which it tests for null first.
std::vector<cGame::cDisplayMode> g_DisplayModes;
wnd::cDevMode g_WorkingMode;
wnd::cDevMode g_DesktopMode;

namespace
{

// The display refused the last mode switch: full screen runs at the desktop's mode.
bool g_bDesktopFullscreen = false;

// Tuples compare from left to right, so width decides first, then height, depth and rate: 800x600
// at 32 bits sorts below 1024x768 at 16 bits. The sort and the search share this key and must keep
// doing so.
auto Key(unsigned width, unsigned height, unsigned bits, int frequency)
{
    return std::make_tuple(width, height, bits, frequency);
}

auto Key(const cGame::cDisplayMode& m)
{
    return Key(m.width, m.height, m.bits, m.frequency);
}

} // namespace

// Walks the indices until the system has no further mode and keeps those a test switch accepts;
// CDS_TEST asks without changing the display. An earlier list is dropped first, so calling this
// again does not double the entries.
void cGame::EnumDisplayModes()
{
    g_DisplayModes.clear();
    wnd::cDevMode mode;
    for (int i = 0; wnd::EnumDisplaySettings(i, &mode); ++i)
        if (wnd::ChangeDisplaySettings(&mode, wnd::CDS_TEST | wnd::CDS_FULLSCREEN) ==
            wnd::DISP_CHANGE_SUCCESSFUL)
            g_DisplayModes.push_back({mode.width, mode.height, mode.bitsPerPel, mode.frequency});
    // FindDisplayMode takes the entry just before the first greater one, which is right only in an
    // ascending list.
    std::stable_sort(g_DisplayModes.begin(), g_DisplayModes.end(),
                     [](const cDisplayMode& a, const cDisplayMode& b) { return Key(a) < Key(b); });
}

// Finds the first mode above the request and takes the one before it. With 640x480, 800x600 and
// 1024x768 listed at 32 bits and 60 Hz, a request for 800x600 at 32 bits and 85 Hz stops at
// 1024x768 and yields 800x600 at 60 Hz. If no mode is above the request, the search ends past the
// list and the last entry, the greatest, is taken.
int cGame::FindDisplayMode(unsigned& width, unsigned& height, unsigned& bits, int& frequency)
{
    const auto request = Key(width, height, bits, frequency);
    auto above = std::find_if(g_DisplayModes.begin(), g_DisplayModes.end(),
                              [&](const cDisplayMode& m) { return Key(m) > request; });
    // Covers the empty list too, where begin and end are equal; stepping back from here would
    // leave the list.
    if (above == g_DisplayModes.begin()) return 1;
    const cDisplayMode& m = *(above - 1);
    width = m.width;
    height = m.height;
    bits = m.bits;
    frequency = m.frequency;
    return 0;
}

// Mind the parameter order: depth stands between width and height, and since all three are int the
// compiler will not notice a swap.
void cGame::ChangeDisplaySettings(int width, int bits, int height)
{
    g_WorkingMode.fields =
        wnd::DM_BITSPERPEL | wnd::DM_PELSWIDTH | wnd::DM_PELSHEIGHT | wnd::DM_DISPLAYFREQUENCY;
    if (width) g_WorkingMode.width = static_cast<unsigned>(width);
    if (height) g_WorkingMode.height = static_cast<unsigned>(height);
    if (bits) g_WorkingMode.bitsPerPel = static_cast<unsigned>(bits);
    // An upper bound for the search rather than a fixed rate: if the size and depth are listed at
    // 60, 75 and 100 Hz, 75 is taken. The 85 itself stays only when FindDisplayMode finds nothing
    // and leaves the request unchanged.
    g_WorkingMode.frequency = 85;
    FindDisplayMode(g_WorkingMode.width, g_WorkingMode.height, g_WorkingMode.bitsPerPel,
                    g_WorkingMode.frequency);
    LogText("cGame", "ChangeDisplaySettings(%i, %i, %i, %i)\n", g_WorkingMode.width, g_WorkingMode.height,
            g_WorkingMode.bitsPerPel, g_WorkingMode.frequency);
    // Cleared before each attempt, so an earlier refusal does not keep OnActivate from switching
    // to a mode that now works.
    g_bDesktopFullscreen = false;
    if (wnd::ChangeDisplaySettings(&g_WorkingMode, wnd::CDS_FULLSCREEN) == wnd::DISP_CHANGE_SUCCESSFUL)
        return;
    // The virtual GUI space scales to whatever the window gets, so the desktop's own mode serves.
    g_bDesktopFullscreen = true;
    LogWarn("cGame", "ChangeDisplaySettings failed, using the desktop mode for full screen\n");
    if (g_hWnd) wnd::SetDesktopFullscreen(g_hWnd);
}

void cGame::RestoreDisplaySettings()
{
    LogText("cGame", "Restore display settings\n");
    // ResizeWindow centres on the working mode's size, so that must be the desktop's again once
    // the display is.
    g_WorkingMode = g_DesktopMode;
    wnd::ChangeDisplaySettings(nullptr, 0);
}

void cGame::DumpResolutions()
{
    LogPrint("Resolutions:\n");
    int n = 0;
    for (const cDisplayMode& m : g_DisplayModes)
    {
        // LogPrint takes addresses, so the arguments are named objects that live through the call.
        const cFormatArg i(++n), w(m.width), h(m.height), b(m.bits), f(m.frequency);
        LogPrint("  %3i) %4ix%4i, %2i - %3i\n", &i, &w, &h, &b, &f);
    }
}

// Returns false in two different states. If no window could be made, g_hWnd is left as it was; if
// the renderer fails to start, the window already exists and g_hWnd names it, so DestroyWindow is
// still needed to remove it.
bool cGame::CreateWindow(bool windowed, int width, int height, int bits)
{
    LogText("cGame", "CreateWindow Started...\n");
    m_bWindowed = windowed;
    const unsigned exStyle = windowed ? 0u : static_cast<unsigned>(wnd::WS_EX_TOPMOST);
    const unsigned style = windowed ? wnd::WS_CAPTION | wnd::WS_SYSMENU | wnd::WS_MINIMIZEBOX : wnd::WS_POPUP;
    const int x = windowed ? wnd::CW_USEDEFAULT : 0;
    // X11 chooses the visual, and with it depth, stencil and multisampling, when the window is made:
    // the device layer sets them first, falling back step by step until a window can be made.
    const int colourBits = windowed || !bits ? static_cast<int>(g_WorkingMode.bitsPerPel) : bits;
    // The loop ends with the first window that can be made, or with hwnd still null once
    // PrepareWindowAttributes has no further attempt to offer.
    wnd::HWND hwnd = nullptr;
    for (int attempt = 0; !hwnd && d3d8gl::PrepareWindowAttributes(colourBits, m_bDepthBuffer,
                                                                   m_bStencilBuffer, m_nMultisample, attempt);
         ++attempt)
        hwnd = wnd::CreateWindowEx(exStyle, m_strClassName.c_str(), m_strTitle.c_str(), style, x, 0, width,
                                   height);
    if (!hwnd)
    {
        // Without a window the player sees nothing at all: the reason goes to the terminal as well.
        const string reason = wnd::GetVideoError();
        LogError("cGame", "CreateWindowEx failed!\n");
        LogError("cGame", "Reason: %s\n", reason);
        std::fprintf(stderr, "%s: the window cannot be created: %s\n", m_strTitle.c_str(), reason.c_str());
        return false;
    }
    // Stored before the calls below, because ResizeWindow and ChangeDisplaySettings work on g_hWnd
    // and not on a parameter.
    g_hWnd = hwnd;
    // WndProc compares the sizes it is told with these two, so they must hold the new size before
    // the window is resized below.
    m_nAskedWidth = width;
    m_nAskedHeight = height;
    LogText("cGame", "CreateWindowEx... Ok\n");
    if (windowed)
    {
        // Must come before ResizeWindow, which reads the desktop's size from g_WorkingMode to
        // centre the window.
        RestoreDisplaySettings();
        ResizeWindow(width, height);
    }
    else
    {
        ChangeDisplaySettings(width, bits, height);
        // The size comes from g_WorkingMode, not from the arguments, because the mode search may
        // have replaced what was asked for.
        wnd::SetWindowPos(g_hWnd, 0, 0, static_cast<int>(g_WorkingMode.width),
                          static_cast<int>(g_WorkingMode.height));
    }
    wnd::ShowWindow(g_hWnd, wnd::SW_SHOWNORMAL);
    wnd::SetForegroundWindow(g_hWnd);
    LogText("cGame", "Resizing and Updating Window... Ok\n");

    cRender::cSettings rs;
    rs.nColorBits = static_cast<int>(g_WorkingMode.bitsPerPel);
    rs.bDepthBuffer = m_bDepthBuffer;
    rs.bStencilBuffer = m_bStencilBuffer;
    rs.nMultisample = m_nMultisample;
    rs.bVSync = m_bVSync;
    if (!g_pRender || g_pRender->Init(rs) != 0)
    {
        // Textures are told before the renderer is freed, the same order as in DestroyWindow.
        TextureManagerOnDeleteContext();
        if (g_pRender) g_pRender->Free();
        return false;
    }
    TextureManagerOnCreateContext();
    if (m_pGUI)
    {
        // The GUI keeps its own copy of the viewport; OnSize refreshes it in the same way when the
        // size changes later.
        const recti& v = g_pRender->m_Viewport;
        m_pGUI->m_nViewportX = v.x;
        m_pGUI->m_nViewportY = v.y;
        m_pGUI->m_nViewportWidth = v.w;
        m_pGUI->m_nViewportHeight = v.h;
    }
    LogText("cGame", "Resizing GUI... Ok\n");
    return true;
}

// Empties the message queue twice, around the window's destruction. After a script's Exit(3), the
// first loop saves the code 3, the second discards the quit with code 0 that WM_DESTROY posted,
// and 3 is posted again at the end. Other messages taken by either loop are dropped without being
// dispatched.
void cGame::DestroyWindow()
{
    // A quit the program asked for before the window goes (a script's Exit) is kept with its code,
    // and so is a close (a signal, the window's close button), as the quit the window would make of it.
    wnd::cMessage msg;
    bool quit = false;
    int quitCode = 0;
    while (wnd::PeekMessage(&msg, true))
    {
        // A close leaves quitCode alone: by itself it ends the program with 0, and beside a quit
        // it does not overwrite that quit's code.
        if (msg.message == wnd::WM_CLOSE)
            quit = true;
        else if (msg.message == wnd::WM_QUIT)
        {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
        }
    }
    TextureManagerOnDeleteContext();
    if (g_pRender) g_pRender->Free();
    wnd::DestroyWindow(g_hWnd);
    g_hWnd = nullptr;
    LogText("cGame", "DestroyWindow... Ok\n");
    // The quit that the window's own WM_DESTROY posted goes: recreating the window must not end the
    // program.
    while (wnd::PeekMessage(&msg, true))
    {
    }
    // A close signal taken by either loop (the second has no window to address it to) ends it too.
    if (quit || wnd::CloseSignalPending()) wnd::PostQuitMessage(quitCode);
    LogText("cGame", "Clear message's queue... Ok\n");
}

// Takes the size of the client area and adds the borders to get the outer size. With borders of 4
// left, right and below and 30 above, 800x600 becomes 808x634, and on a 1920x1080 desktop the
// window goes to (1920 - 808) / 2 = 556 and (1080 - 634) / 2 = 223. In full screen it stays at 0,
// 0.
void cGame::ResizeWindow(int width, int height)
{
    int left, top, right, bottom;
    wnd::GetWindowBorders(g_hWnd, &left, &top, &right, &bottom);
    const int outerWidth = width + left + right;
    const int outerHeight = height + top + bottom;
    int x = 0, y = 0;
    if (m_bWindowed)
    {
        x = (static_cast<int>(g_WorkingMode.width) - outerWidth) / 2;
        y = (static_cast<int>(g_WorkingMode.height) - outerHeight) / 2;
    }
    wnd::SetWindowPos(g_hWnd, x, y, outerWidth, outerHeight);
}

// Either pointer may be null. A client area with a zero side counts as unknown and the renderer's
// viewport answers instead; without a renderer nothing is written, so callers should set their
// values beforehand, as the Lua wrapper does.
void cGame::GetClientSize(int* width, int* height) const
{
    int w = 0, h = 0;
    if (wnd::GetClientRect(g_hWnd, &w, &h) && w && h)
    {
        if (width) *width = w;
        if (height) *height = h;
    }
    else if (g_pRender)
    {
        if (width) *width = g_pRender->m_Viewport.w;
        if (height) *height = g_pRender->m_Viewport.h;
    }
}

void cGame::SetWindowTitle(const string& title)
{
    // Kept as well as shown, so a window created later gets the same title.
    m_strTitle = title;
    wnd::SetWindowText(g_hWnd, m_strTitle.c_str());
}

// Inverts the formula of MakeGammaRamp: an entry v at index i gives the exponent ln(v / 65536) /
// ln(i / 256). For i = 64 and v = 4096 that is ln(1/16) / ln(1/4) = 2. The exponents are averaged
// within each channel, then over the three channels; a channel with no usable entry counts as 1,
// the neutral exponent.
float EstimateGamma(const std::uint16_t* ramp)
{
    float sum = 0.0f;
    for (int c = 0; c < 3; ++c)
    {
        // Entry 0 says nothing about the exponent (ln 0), nor does an entry of 0.
        float channel = 0.0f;
        int counted = 0;
        for (int i = 1; i < 256; ++i)
        {
            // The ramp holds three blocks of 256 entries, one after another, one block per
            // channel.
            const std::uint16_t v = ramp[c * 256 + i];
            if (v == 0) continue;
            channel += std::log(v / 65536.0f) / std::log(i / 256.0f);
            ++counted;
        }
        sum += counted ? channel / static_cast<float>(counted) : 1.0f;
    }
    return sum / 3.0f;
}

void MakeGammaRamp(float gamma, std::uint16_t* ramp)
{
    for (int i = 0; i < 256; ++i)
    {
        const float v = std::pow(i / 256.0f, gamma) * 65536.0f;
        // A very small exponent can round the value up to 65536, one more than 16 bits hold, so it
        // is clamped before the cast. An ordinary case: exponent 2 at i = 128 gives 0.25 * 65536 =
        // 16384.
        const std::uint16_t entry = static_cast<std::uint16_t>(std::clamp(v, 0.0f, 65535.0f));
        ramp[i] = ramp[256 + i] = ramp[512 + i] = entry;
    }
}

float cGame::GetGamma() const
{
    std::uint16_t ramp[3 * 256];
    if (!wnd::GetDeviceGammaRamp(nullptr, ramp))
    {
        LogWarn("cGame", "GetDeviceGammaRamp failed, return standard value\n");
        return 1.0f;
    }
    if (m_fGammaSet > 0.0f)
    {
        std::uint16_t made[3 * 256];
        MakeGammaRamp(m_fGammaSet, made);
        // All 768 entries must match; one changed entry means the ramp is no longer ours as made,
        // and the exponent is estimated.
        if (std::equal(made, made + 3 * 256, ramp)) return m_fGammaSet;
    }
    return EstimateGamma(ramp);
}

bool cGame::SetGamma(float gamma) const
{
    // Zero is kept out because m_fGammaSet uses it for "none set", and a negative exponent would
    // make entry 0 infinite.
    if (!std::isfinite(gamma) || gamma <= 0.0f)
    {
        LogWarn("cGame", "SetGamma: invalid exponent %f\n", gamma);
        return false;
    }
    std::uint16_t ramp[3 * 256];
    MakeGammaRamp(gamma, ramp);
    const bool set = wnd::SetDeviceGammaRamp(g_hWnd, ramp);
    // After a refusal the remembered exponent is dropped, so GetGamma goes by the device's ramp
    // alone.
    m_fGammaSet = set ? gamma : 0.0f;
    return set;
}

void cGame::OnSize(int width, int height)
{
    if (!g_pRender) return;
    // A height of 0 is stored as 1, and the GUI below copies the corrected value from the viewport
    // rather than the argument.
    g_pRender->m_Viewport = recti(0, 0, width, height ? height : 1);
    if (m_pGUI)
    {
        m_pGUI->m_nViewportX = 0;
        m_pGUI->m_nViewportY = 0;
        m_pGUI->m_nViewportWidth = g_pRender->m_Viewport.w;
        m_pGUI->m_nViewportHeight = g_pRender->m_Viewport.h;
    }
}

namespace
{

void OnActivate(cGame& game, bool gaining)
{
    if (gaining)
    {
        LogText("LOOP", "Window get focus\n");
        if (!game.m_bWindowed)
        {
            // Once the desktop's mode is in use, no switch is tried here. A switch that fails at
            // this point covers the desktop too but leaves the flag unset, so the next activation
            // tries the mode again.
            if (g_bDesktopFullscreen || wnd::ChangeDisplaySettings(&g_WorkingMode, wnd::CDS_FULLSCREEN) !=
                                            wnd::DISP_CHANGE_SUCCESSFUL)
                wnd::SetDesktopFullscreen(g_hWnd);
            if (wnd::IsIconic(g_hWnd)) wnd::ShowWindow(g_hWnd, wnd::SW_RESTORE);
        }
        wnd::SetClassCursor(true);
        // The clock restarts before frames resume; otherwise the whole time away would count as
        // one long frame.
        g_nCounterPrevious = wnd::QueryPerformanceCounter();
        game.m_fFrameTime = 0.0f;
        game.m_bActive = true;
        PauseSoundOutput(false);
    }
    else
    {
        LogText("LOOP", "Window lose focus\n");
        PauseSoundOutput(true);
        // With this false, Run stops making frames and waits for messages, unless m_bRunInactive
        // is set.
        game.m_bActive = false;
        if (!game.m_bWindowed)
        {
            wnd::ShowWindow(g_hWnd, wnd::SW_MINIMIZE);
            // Called directly instead of through RestoreDisplaySettings, which would overwrite
            // g_WorkingMode, and the game's mode is needed there when the focus returns.
            wnd::ChangeDisplaySettings(nullptr, 0);
        }
        // A held pointer is let go at once: the next frame that holds it may be far off.
        wnd::SetRelativeMouseMode(false);
        wnd::SetClassCursor(false);
    }
}

} // namespace

// Cases that break still go on to DefWindowProc at the end; cases that return keep the default
// handling from running.
wnd::LRESULT WndProc(wnd::HWND hwnd, unsigned message, wnd::WPARAM wParam, wnd::LPARAM lParam)
{
    cGame* game = g_pGame;
    switch (message)
    {
    case wnd::WM_DESTROY:
    case wnd::WM_ENDSESSION:
        wnd::PostQuitMessage(0);
        break;
    case wnd::WM_SIZE:
        // A minimised window is left out, so the viewport keeps its last size while the window is
        // hidden.
        if (wParam == wnd::SIZE_RESTORED || wParam == wnd::SIZE_MAXIMIZED)
        {
            // The low 16 bits hold the width and the next 16 the height: 0x02580320 gives 0x320 =
            // 800 by 0x258 = 600.
            const int width = static_cast<int>(lParam & 0xFFFF);
            const int height = static_cast<int>((lParam >> 16) & 0xFFFF);
            LogText("LOOP", "Size of window was changed to %ix%i, Window state is - %#X\n", width, height,
                    static_cast<int>(wParam));
            // The screens are laid out for the 4:3 size asked for: a window stretched or maximised by
            // the desktop goes back to it rather than distorting them.
            if (game && game->m_bWindowed && game->m_nAskedWidth > 0 &&
                (width != game->m_nAskedWidth || height != game->m_nAskedHeight))
            {
                LogText("LOOP", "Window kept at %ix%i\n", game->m_nAskedWidth, game->m_nAskedHeight);
                if (wParam == wnd::SIZE_MAXIMIZED) wnd::ShowWindow(hwnd, wnd::SW_RESTORE);
                game->ResizeWindow(game->m_nAskedWidth, game->m_nAskedHeight);
                // Leaves before OnSize, so the viewport does not take the rejected size; it
                // changes only when a size passes the comparison.
                break;
            }
            if ((width || height) && game) game->OnSize(width, height);
        }
        break;
    case wnd::WM_CLOSE:
        wnd::PostQuitMessage(0);
        // Returning here keeps the default handler from destroying the window; the quit ends the
        // main loop while the window still stands.
        return 0;
    case wnd::WM_ERASEBKGND:
        // Nonzero claims the background as erased, so the default handler does not paint over the
        // picture.
        return 1;
    case wnd::WM_ACTIVATEAPP:
        if (game) OnActivate(*game, wParam != 0);
        break;
    case wnd::WM_GETMINMAXINFO:
        if (lParam)
        {
            auto* info = reinterpret_cast<wnd::cMinMaxInfo*>(lParam);
            info->maxTrackWidth = 2048;
            info->maxTrackHeight = 2048;
        }
        break;
    case wnd::WM_DISPLAYCHANGE:
        LogText("LOOP", "Resolution of display was changed to %ix%ix%i\n", static_cast<int>(lParam & 0xFFFF),
                static_cast<int>((lParam >> 16) & 0xFFFF), static_cast<int>(wParam));
        if (g_pRender) g_pRender->SetLost();
        break;
    case wnd::WM_CHAR:
        if (game) game->OnChar(static_cast<int>(wParam));
        break;
    case wnd::WM_SYSCOMMAND:
    {
        // The system uses the low four bits of the command for itself, so they are masked off
        // before comparing. Returning 0 then suppresses the keyboard menu, the screen saver and
        // the monitor's power saving.
        const unsigned command = static_cast<unsigned>(wParam) & 0xFFF0u;
        if (command == wnd::SC_KEYMENU || command == wnd::SC_SCREENSAVE || command == wnd::SC_MONITORPOWER)
            return 0;
        break;
    }
    default:
        if (message >= wnd::WM_REGISTERED_FIRST && message <= wnd::WM_REGISTERED_LAST && game)
        {
            wnd::LRESULT result = 0;
            // A registered message that no handler answers falls through to the default procedure.
            if (game->OnRegisteredMessage(message, wParam, lParam, &result)) return result;
        }
        break;
    }
    return wnd::DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace orv
