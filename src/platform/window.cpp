#include "platform/window.h"

#include <SDL.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/codepage.h"
#include "platform/counter.h"
#include "platform/x11_desktop.h"

namespace wnd
{

struct cWindow
{
    SDL_Window* sdl = nullptr;
    WNDPROC proc = nullptr;
    unsigned style = 0;
    unsigned exStyle = 0;
    bool bGammaSaved = false;
    std::uint16_t gamma[3 * 256] = {};
};

namespace
{

struct cClass
{
    std::string name;
    WNDPROC proc = nullptr;
    unsigned atom = 0;
};

struct cTimer
{
    HWND hwnd = nullptr;
    std::uintptr_t id = 0;
    unsigned interval = 0;
    TIMERPROC proc = nullptr;
    std::int64_t due = 0;
};

std::vector<cClass> g_Classes;
std::vector<cWindow*> g_Windows;
std::deque<cMessage> g_Queue;
std::vector<SDL_Event> g_Injected;
std::vector<cTimer> g_Timers;
std::vector<std::string> g_RegisteredMessages;
bool g_bQuit = false;
int g_nQuitCode = 0;
unsigned g_nNextAtom = 0xC000;
InputHook g_pInputHook = nullptr;
volatile std::sig_atomic_t g_bCloseSignal = 0;
// A close signal was turned into the close: it stays pending for the scripts that run until the end.
bool g_bClosing = false;
std::string g_strVideoError;

// The cursor of relative mode, in client coordinates of the first window, and the warp whose
// motion is to be dropped without it.
struct cCursorState
{
    bool bRelative = false;
    bool bKnown = false;
    int x = 0, y = 0;
    bool bWarpPending = false;
    int warpX = 0, warpY = 0;
    // Relative mode: where the system's pointer was at the last pump that asked, in screen
    // coordinates, and whether it moved since.
    bool bPointerKnown = false;
    bool bPointerMoved = false;
    int pointerX = 0, pointerY = 0;
};
cCursorState g_Cursor;

void OnCloseSignal(int)
{
    g_bCloseSignal = 1;
}

// Other programs' messages to a window (TranslateClientMessage) come as system events, which SDL
// drops unless asked for; also when someone else started the video system.
bool AcceptSystemEvents()
{
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

bool EnsureVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) return AcceptSystemEvents();
    // The layer turns signals into WM_CLOSE itself, and handles focus loss in full screen.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Without a display a game has nothing to show: SDL's invisible drivers (offscreen, dummy) serve
    // only when asked for by name, as the tests do.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked || !*asked) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return AcceptSystemEvents();
    // Later calls into a video system that is not there overwrite SDL's reason.
    g_strVideoError = SDL_GetError();
    return false;
}

// The GL driver's libraries keep caches in their own globals and never free them. Unloaded with the
// last GL window or the display, they would show as lost memory to leak checkers; mapped until the
// program ends, they are merely still reachable. Nothing else changes: a library is not loaded
// again, only not unloaded.
void KeepGraphicsDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*)
        {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libEGL_mesa") ||
                         std::strstr(name, "libGLX_mesa")))
                dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

bool Valid(HWND hwnd)
{
    return hwnd && std::find(g_Windows.begin(), g_Windows.end(), hwnd) != g_Windows.end();
}

HWND FromSdlId(std::uint32_t id)
{
    for (cWindow* w : g_Windows)
        if (SDL_GetWindowID(w->sdl) == id) return w;
    return nullptr;
}

LPARAM PackSize(int width, int height)
{
    return static_cast<LPARAM>((static_cast<std::uint32_t>(height & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(width & 0xFFFF));
}

void DeliverClose()
{
    if (!g_Windows.empty())
        PostMessage(g_Windows.front(), WM_CLOSE, 0, 0);
    else
        PostQuitMessage(0);
}

HWND CursorWindow()
{
    return g_Windows.empty() ? nullptr : g_Windows.front();
}

void ClampToClient(HWND hwnd, int* x, int* y)
{
    int w = 0, h = 0;
    SDL_GetWindowSize(hwnd->sdl, &w, &h);
    *x = std::clamp(*x, 0, std::max(w - 1, 0));
    *y = std::clamp(*y, 0, std::max(h - 1, 0));
}

// False for the motion of our own warp, which goes no further.
bool TrackMotion(const SDL_MouseMotionEvent& m)
{
    if (g_Cursor.bRelative)
    {
        const HWND hwnd = CursorWindow();
        if (!hwnd) return true;
        if (g_Cursor.bKnown)
        {
            g_Cursor.x += m.xrel;
            g_Cursor.y += m.yrel;
        }
        else
        {
            g_Cursor.x = m.x;
            g_Cursor.y = m.y;
            g_Cursor.bKnown = true;
        }
        ClampToClient(hwnd, &g_Cursor.x, &g_Cursor.y);
        return true;
    }
    if (g_Cursor.bWarpPending && m.x == g_Cursor.warpX && m.y == g_Cursor.warpY)
    {
        g_Cursor.bWarpPending = false;
        return false;
    }
    return true;
}

// One UTF-8 text event becomes one WM_CHAR per character, in the engine's code page; characters it
// has no byte for are dropped.
void PostText(HWND hwnd, const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p)
    {
        unsigned code = *p++;
        int extra = 0;
        if (code >= 0xF0)
            code &= 0x07, extra = 3;
        else if (code >= 0xE0)
            code &= 0x0F, extra = 2;
        else if (code >= 0xC0)
            code &= 0x1F, extra = 1;
        else if (code >= 0x80)
            continue; // a stray continuation byte
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra)
            code = (code << 6) | (*p++ & 0x3F);
        const int byte = extra == 0 ? CodePageOfUnicode(code) : -1;
        if (byte > 0) PostMessage(hwnd, WM_CHAR, static_cast<WPARAM>(byte), 0);
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& e)
{
    const HWND hwnd = FromSdlId(e.windowID);
    switch (e.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        PostMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        PostMessage(hwnd, WM_ACTIVATEAPP, 1, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        PostMessage(hwnd, WM_ACTIVATEAPP, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    {
        const bool maximised = hwnd && (SDL_GetWindowFlags(hwnd->sdl) & SDL_WINDOW_MAXIMIZED);
        PostMessage(hwnd, WM_SIZE, maximised ? SIZE_MAXIMIZED : SIZE_RESTORED, PackSize(e.data1, e.data2));
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        PostMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    {
        int width = 0, height = 0;
        GetClientRect(hwnd, &width, &height);
        PostMessage(hwnd, WM_SIZE, e.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    PackSize(width, height));
        break;
    }
    default:
        break;
    }
}

// Relative mode: the system's pointer moved in this pump.
void NotePointerMotion(const SDL_SysWMmsg* msg)
{
    if (msg && g_Cursor.bRelative && x11::IsPointerMotion(*msg)) g_Cursor.bPointerMoved = true;
}

// A client message whose type names a registered message becomes that message to the window it
// was sent to, its first value as lParam.
void TranslateClientMessage(const SDL_SysWMmsg* msg)
{
    x11::cClientMessage client;
    const int index = msg ? x11::ReadClientMessage(*msg, g_RegisteredMessages, &client) : -1;
    if (index < 0) return;
    for (cWindow* w : g_Windows)
        if (x11::WindowOf(w->sdl) == client.window)
            PostMessage(w, WM_REGISTERED_FIRST + static_cast<unsigned>(index), 0, static_cast<LPARAM>(client.value));
}

void Translate(const SDL_Event& e)
{
    switch (e.type)
    {
    case SDL_QUIT:
        DeliverClose();
        return;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(e.window);
        return;
    case SDL_SYSWMEVENT:
        NotePointerMotion(e.syswm.msg);
        TranslateClientMessage(e.syswm.msg);
        return;
    case SDL_TEXTINPUT:
        PostText(FromSdlId(e.text.windowID), e.text.text);
        return;
    case SDL_MOUSEMOTION:
        if (!TrackMotion(e.motion)) return;
        break;
    case SDL_KEYDOWN:
    {
        // The control characters that a keyboard's translation gives besides the text.
        unsigned code = 0;
        switch (e.key.keysym.sym)
        {
        case SDLK_BACKSPACE:
            code = 8;
            break;
        case SDLK_TAB:
            code = 9;
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            code = 13;
            break;
        case SDLK_ESCAPE:
            code = 27;
            break;
        default:
            break;
        }
        if (code) PostMessage(FromSdlId(e.key.windowID), WM_CHAR, code, 0);
        break;
    }
    default:
        break;
    }
    if (g_pInputHook) g_pInputHook(e);
}

// Relative mode reads the pointing devices' own motion, which a pointer of absolute positions (a
// tablet, a virtual machine's or a remote desktop's pointer) does not report: the system's pointer
// moves and the bat would not. In a pump that brought the system pointer's move and no motion, the
// move is reported as the motion. SDL's warping form of relative mode reports both kinds itself.
bool FollowsAbsolutePointer(HWND hwnd)
{
    const char* warp = SDL_GetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP);
    return hwnd && !(warp && SDL_atoi(warp) != 0) &&
           (SDL_GetWindowFlags(hwnd->sdl) & (SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS));
}

void FollowAbsolutePointer(bool sawMotion)
{
    const bool moved = g_Cursor.bPointerMoved;
    g_Cursor.bPointerMoved = false;
    const HWND hwnd = CursorWindow();
    // A device's own motion was reported: where the pointer went is asked again only when a move
    // comes without it, which keeps a mouse's pumps free of the round trip to the server.
    if (!FollowsAbsolutePointer(hwnd) || sawMotion)
    {
        g_Cursor.bPointerKnown = false;
        return;
    }
    if (!moved && g_Cursor.bPointerKnown) return;
    int x = 0, y = 0;
    if (!x11::QueryPointer(hwnd->sdl, &x, &y))
    {
        g_Cursor.bPointerKnown = false;
        return;
    }
    const bool known = g_Cursor.bPointerKnown;
    const int dx = x - g_Cursor.pointerX, dy = y - g_Cursor.pointerY;
    g_Cursor.bPointerKnown = true;
    g_Cursor.pointerX = x;
    g_Cursor.pointerY = y;
    if (!known || (!dx && !dy)) return;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.timestamp = SDL_GetTicks();
    e.motion.windowID = SDL_GetWindowID(hwnd->sdl);
    e.motion.state = SDL_GetMouseState(nullptr, nullptr);
    e.motion.x = g_Cursor.x + dx;
    e.motion.y = g_Cursor.y + dy;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    Translate(e);
}

void Pump()
{
    if (g_bCloseSignal)
    {
        g_bCloseSignal = 0;
        g_bClosing = true;
        DeliverClose();
    }
    if (!g_Injected.empty())
    {
        std::vector<SDL_Event> events;
        events.swap(g_Injected);
        for (const SDL_Event& e : events)
            Translate(e);
    }
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        SDL_Event e;
        bool moved = false;
        while (SDL_PollEvent(&e))
        {
            moved = moved || e.type == SDL_MOUSEMOTION;
            Translate(e);
        }
        if (g_Cursor.bRelative) FollowAbsolutePointer(moved);
    }
}

cTimer* DueTimer(std::int64_t now)
{
    cTimer* best = nullptr;
    for (cTimer& t : g_Timers)
        if (t.due <= now && (!best || t.due < best->due)) best = &t;
    return best;
}

int BitsOf(std::uint32_t format)
{
    // X8R8G8B8 counts as 32 bits, as the engine's mode tables expect; SDL says 24.
    return SDL_BYTESPERPIXEL(format) == 4 ? 32 : static_cast<int>(SDL_BITSPERPIXEL(format));
}

void FromSdlMode(const SDL_DisplayMode& m, cDevMode* mode)
{
    mode->fields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    mode->width = static_cast<unsigned>(m.w);
    mode->height = static_cast<unsigned>(m.h);
    mode->bitsPerPel = static_cast<unsigned>(BitsOf(m.format));
    mode->frequency = m.refresh_rate;
}

HWND FullscreenWindow()
{
    for (cWindow* w : g_Windows)
        if (w->style & WS_POPUP) return w;
    return nullptr;
}

bool SameMode(const SDL_DisplayMode& a, const SDL_DisplayMode& b)
{
    return a.w == b.w && a.h == b.h && BitsOf(a.format) == BitsOf(b.format);
}

void PostDisplayChange(const SDL_DisplayMode& before)
{
    SDL_DisplayMode now;
    if (SDL_GetCurrentDisplayMode(0, &now) != 0 || SameMode(before, now)) return;
    for (cWindow* w : g_Windows)
        PostMessage(w, WM_DISPLAYCHANGE, static_cast<WPARAM>(BitsOf(now.format)), PackSize(now.w, now.h));
}

} // namespace

void InstallCloseSignals()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    // A closed terminal (SIGHUP) ends the program as orderly as a kill or Ctrl+C.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

std::string GetVideoError()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return g_strVideoError.empty() ? "no video system" : g_strVideoError;
    const char* error = SDL_GetError();
    return error && *error ? error : "unknown";
}

bool CloseSignalPending()
{
    return g_bCloseSignal != 0 || g_bClosing;
}

unsigned RegisterClass(const cWindowClass& wc)
{
    if (!wc.className || !wc.proc || !EnsureVideo()) return 0;
    for (const cClass& c : g_Classes)
        if (c.name == wc.className) return 0;
    InstallCloseSignals();
    g_Classes.push_back({wc.className, wc.proc, g_nNextAtom++});
    return g_Classes.back().atom;
}

bool UnregisterClass(const char* className)
{
    auto it = std::find_if(g_Classes.begin(), g_Classes.end(),
                           [&](const cClass& c) { return className && c.name == className; });
    if (it == g_Classes.end()) return false;
    g_Classes.erase(it);
    if (g_Classes.empty() && g_Windows.empty() && SDL_WasInit(SDL_INIT_VIDEO))
    {
        KeepGraphicsDriverLoaded();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        g_Cursor = cCursorState();
    }
    return true;
}

HWND CreateWindowEx(unsigned exStyle, const char* className, const char* title, unsigned style, int x, int y,
                    int width, int height)
{
    auto it = std::find_if(g_Classes.begin(), g_Classes.end(),
                           [&](const cClass& c) { return className && c.name == className; });
    if (it == g_Classes.end() || width <= 0 || height <= 0) return nullptr;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
    if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    const int sx = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x;
    const int sy = y == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y;
    SDL_Window* sdl = SDL_CreateWindow(title ? title : "", sx, sy, width, height, flags);
    if (!sdl) return nullptr;
    cWindow* w = new cWindow;
    w->sdl = sdl;
    w->proc = it->proc;
    w->style = style;
    w->exStyle = exStyle;
    g_Windows.push_back(w);
    return w;
}

bool DestroyWindow(HWND hwnd)
{
    if (!Valid(hwnd)) return false;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    if (hwnd->bGammaSaved)
        SDL_SetWindowGammaRamp(hwnd->sdl, hwnd->gamma, hwnd->gamma + 256, hwnd->gamma + 512);
    if (hwnd == CursorWindow()) g_Cursor.bKnown = g_Cursor.bWarpPending = false;
    KeepGraphicsDriverLoaded();
    SDL_DestroyWindow(hwnd->sdl);
    g_Windows.erase(std::find(g_Windows.begin(), g_Windows.end(), hwnd));
    // Nothing addressed to it may reach a later window made at the same address.
    g_Timers.erase(
        std::remove_if(g_Timers.begin(), g_Timers.end(), [&](const cTimer& t) { return t.hwnd == hwnd; }),
        g_Timers.end());
    g_Queue.erase(
        std::remove_if(g_Queue.begin(), g_Queue.end(), [&](const cMessage& m) { return m.hwnd == hwnd; }),
        g_Queue.end());
    delete hwnd;
    return true;
}

bool IsWindow(HWND hwnd)
{
    return Valid(hwnd);
}

SDL_Window* GetSdlWindow(HWND hwnd)
{
    return Valid(hwnd) ? hwnd->sdl : nullptr;
}

bool SetWindowText(HWND hwnd, const char* text)
{
    if (!Valid(hwnd)) return false;
    SDL_SetWindowTitle(hwnd->sdl, text ? text : "");
    return true;
}

bool ShowWindow(HWND hwnd, int command)
{
    if (!Valid(hwnd)) return false;
    switch (command)
    {
    case SW_MINIMIZE:
        SDL_MinimizeWindow(hwnd->sdl);
        break;
    case SW_RESTORE:
        SDL_RestoreWindow(hwnd->sdl);
        break;
    default:
        SDL_ShowWindow(hwnd->sdl);
        break;
    }
    return true;
}

bool IsIconic(HWND hwnd)
{
    return Valid(hwnd) && (SDL_GetWindowFlags(hwnd->sdl) & SDL_WINDOW_MINIMIZED);
}

bool SetForegroundWindow(HWND hwnd)
{
    if (!Valid(hwnd)) return false;
    SDL_RaiseWindow(hwnd->sdl);
    return true;
}

bool GetClientRect(HWND hwnd, int* width, int* height)
{
    if (!Valid(hwnd)) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(hwnd->sdl, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

bool GetWindowBorders(HWND hwnd, int* left, int* top, int* right, int* bottom)
{
    int t = 0, l = 0, b = 0, r = 0;
    const bool known = Valid(hwnd) && SDL_GetWindowBordersSize(hwnd->sdl, &t, &l, &b, &r) == 0;
    if (!known) t = l = b = r = 0;
    if (left) *left = l;
    if (top) *top = t;
    if (right) *right = r;
    if (bottom) *bottom = b;
    return known;
}

bool SetWindowPos(HWND hwnd, int x, int y, int outerWidth, int outerHeight)
{
    if (!Valid(hwnd)) return false;
    int l, t, r, b;
    GetWindowBorders(hwnd, &l, &t, &r, &b);
    // SDL places and sizes the client area.
    SDL_SetWindowSize(hwnd->sdl, std::max(1, outerWidth - l - r), std::max(1, outerHeight - t - b));
    SDL_SetWindowPosition(hwnd->sdl, x + l, y + t);
    SDL_RaiseWindow(hwnd->sdl);
    return true;
}

bool GetCursorClientPos(HWND hwnd, int* x, int* y)
{
    if (!Valid(hwnd)) return false;
    if (g_Cursor.bRelative && hwnd == CursorWindow())
    {
        if (!g_Cursor.bKnown) SDL_GetMouseState(&g_Cursor.x, &g_Cursor.y);
        g_Cursor.bKnown = true;
        ClampToClient(hwnd, &g_Cursor.x, &g_Cursor.y);
        if (x) *x = g_Cursor.x;
        if (y) *y = g_Cursor.y;
        return true;
    }
    int mx = 0, my = 0;
    if (SDL_GetMouseFocus() == hwnd->sdl)
        SDL_GetMouseState(&mx, &my);
    else
    {
        int wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&mx, &my);
        SDL_GetWindowPosition(hwnd->sdl, &wx, &wy);
        mx -= wx;
        my -= wy;
    }
    if (x) *x = mx;
    if (y) *y = my;
    return true;
}

bool SetRelativeMouseMode(bool on)
{
    if (on == g_Cursor.bRelative) return true;
    if (!on)
    {
        const cCursorState held = g_Cursor;
        g_Cursor = cCursorState();
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return true;
        SDL_SetRelativeMouseMode(SDL_FALSE);
        // The system's pointer goes on from where the held one was (the window's middle, where a
        // level keeps it), so the drawn cursor does not jump at the next motion.
        const HWND hwnd = CursorWindow();
        if (held.bKnown && hwnd && (SDL_GetWindowFlags(hwnd->sdl) & SDL_WINDOW_INPUT_FOCUS))
        {
            SDL_WarpMouseInWindow(hwnd->sdl, held.x, held.y);
            g_Cursor.bWarpPending = true;
            g_Cursor.warpX = held.x;
            g_Cursor.warpY = held.y;
        }
        return true;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    // The cursor goes on from where the pointer is.
    int x = 0, y = 0;
    const HWND hwnd = CursorWindow();
    const bool known = GetCursorClientPos(hwnd, &x, &y);
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return false;
    g_Cursor.bRelative = true;
    g_Cursor.bKnown = known;
    g_Cursor.bWarpPending = false;
    g_Cursor.bPointerKnown = false;
    if (known)
    {
        g_Cursor.x = x;
        g_Cursor.y = y;
        ClampToClient(hwnd, &g_Cursor.x, &g_Cursor.y);
    }
    return true;
}

bool IsRelativeMouseMode()
{
    return g_Cursor.bRelative;
}

bool SetCursorPos(int x, int y)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const HWND hwnd = CursorWindow();
    if (!hwnd) return SDL_WarpMouseGlobal(x, y) == 0;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(hwnd->sdl, &wx, &wy);
    int cx = x - wx, cy = y - wy;
    if (g_Cursor.bRelative)
    {
        ClampToClient(hwnd, &cx, &cy);
        g_Cursor.x = cx;
        g_Cursor.y = cy;
        g_Cursor.bKnown = true;
        return true;
    }
    SDL_WarpMouseInWindow(hwnd->sdl, cx, cy);
    g_Cursor.bWarpPending = true;
    g_Cursor.warpX = cx;
    g_Cursor.warpY = cy;
    return true;
}

bool ClientToScreen(HWND hwnd, int* x, int* y)
{
    if (!Valid(hwnd)) return false;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(hwnd->sdl, &wx, &wy);
    if (x) *x += wx;
    if (y) *y += wy;
    return true;
}

bool GetClientOriginOnDisplay(HWND hwnd, int* x, int* y)
{
    if (!Valid(hwnd)) return false;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(hwnd->sdl, &wx, &wy);
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(hwnd->sdl)), &display) == 0)
    {
        wx -= display.x;
        wy -= display.y;
    }
    if (x) *x = wx;
    if (y) *y = wy;
    return true;
}

void SetClassCursor(bool programCursor)
{
    // The program's cursor is the one its GUI draws: the system's arrow is hidden over the window
    // then (SDL shows it again outside), and shown otherwise.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_ShowCursor(programCursor ? SDL_DISABLE : SDL_ENABLE);
}

bool PeekMessage(cMessage* msg, bool remove)
{
    Pump();
    if (!g_Queue.empty())
    {
        if (msg) *msg = g_Queue.front();
        if (remove) g_Queue.pop_front();
        return true;
    }
    if (g_bQuit)
    {
        if (msg) *msg = cMessage{nullptr, WM_QUIT, static_cast<WPARAM>(g_nQuitCode), 0};
        if (remove) g_bQuit = false;
        return true;
    }
    const std::int64_t now = GetTickCount64();
    if (cTimer* t = DueTimer(now))
    {
        if (msg) *msg = cMessage{t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc)};
        // Like the system's timers: one message however late, then the next interval.
        if (remove) t->due = now + t->interval;
        return true;
    }
    return false;
}

void WaitMessage()
{
    for (;;)
    {
        Pump();
        const std::int64_t now = GetTickCount64();
        if (!g_Queue.empty() || g_bQuit || DueTimer(now)) return;
        // Wake at the next timer, and often enough to notice a signal.
        std::int64_t timeout = 100;
        for (const cTimer& t : g_Timers)
            timeout = std::min(timeout, t.due - now);
        timeout = std::max<std::int64_t>(timeout, 1);
        SDL_Event e;
        if (SDL_WasInit(SDL_INIT_VIDEO))
        {
            if (SDL_WaitEventTimeout(&e, static_cast<int>(timeout))) Translate(e);
        }
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
    }
}

bool TranslateMessage(const cMessage&)
{
    // Character messages are made from SDL's text events already.
    return false;
}

LRESULT DispatchMessage(const cMessage& msg)
{
    if (msg.message == WM_TIMER && msg.lParam)
    {
        reinterpret_cast<TIMERPROC>(msg.lParam)(msg.hwnd, WM_TIMER, msg.wParam,
                                                static_cast<std::uint32_t>(GetTickCount64()));
        return 0;
    }
    if (!Valid(msg.hwnd)) return 0;
    return msg.hwnd->proc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

bool PostMessage(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam)
{
    g_Queue.push_back(cMessage{hwnd, message, wParam, lParam});
    return true;
}

LRESULT SendMessage(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return Valid(hwnd) ? hwnd->proc(hwnd, message, wParam, lParam) : 0;
}

void PostQuitMessage(int exitCode)
{
    g_bQuit = true;
    g_nQuitCode = exitCode;
}

LRESULT DefWindowProc(HWND hwnd, unsigned message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE) DestroyWindow(hwnd);
    return 0;
}

unsigned RegisterWindowMessage(const char* name)
{
    if (!name || !*name) return 0;
    auto it = std::find(g_RegisteredMessages.begin(), g_RegisteredMessages.end(), name);
    if (it == g_RegisteredMessages.end())
    {
        if (g_RegisteredMessages.size() > WM_REGISTERED_LAST - WM_REGISTERED_FIRST) return 0;
        it = g_RegisteredMessages.insert(g_RegisteredMessages.end(), name);
    }
    return WM_REGISTERED_FIRST + static_cast<unsigned>(it - g_RegisteredMessages.begin());
}

std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, unsigned milliseconds, TIMERPROC proc)
{
    if (!proc) return 0;
    const unsigned interval = std::max(milliseconds, 10u);
    if (!hwnd && id == 0)
    {
        // A thread timer without a number gets a fresh one.
        id = 1;
        for (const cTimer& t : g_Timers)
            id = std::max(id, t.id + 1);
    }
    for (cTimer& t : g_Timers)
        if (t.hwnd == hwnd && t.id == id)
        {
            t.interval = interval;
            t.proc = proc;
            t.due = GetTickCount64() + interval;
            return id;
        }
    g_Timers.push_back(cTimer{hwnd, id, interval, proc, GetTickCount64() + interval});
    return id;
}

bool KillTimer(HWND hwnd, std::uintptr_t id)
{
    const auto before = g_Timers.size();
    g_Timers.erase(std::remove_if(g_Timers.begin(), g_Timers.end(),
                                  [&](const cTimer& t) { return t.hwnd == hwnd && t.id == id; }),
                   g_Timers.end());
    return g_Timers.size() != before;
}

bool EnumDisplaySettings(int index, cDevMode* mode)
{
    if (!mode || !EnsureVideo()) return false;
    SDL_DisplayMode m;
    int result = -1;
    if (index == ENUM_CURRENT_SETTINGS)
        result = SDL_GetCurrentDisplayMode(0, &m);
    else if (index == ENUM_REGISTRY_SETTINGS)
        result = SDL_GetDesktopDisplayMode(0, &m);
    else if (index >= 0 && index < SDL_GetNumDisplayModes(0))
        result = SDL_GetDisplayMode(0, index, &m);
    if (result != 0) return false;
    FromSdlMode(m, mode);
    return true;
}

int ChangeDisplaySettings(const cDevMode* mode, unsigned flags)
{
    if (!EnsureVideo()) return DISP_CHANGE_FAILED;
    SDL_DisplayMode before;
    const bool known = SDL_GetCurrentDisplayMode(0, &before) == 0;
    if (!mode)
    {
        for (cWindow* w : g_Windows)
            if (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(w->sdl, 0);
        if (known) PostDisplayChange(before);
        return DISP_CHANGE_SUCCESSFUL;
    }
    SDL_DisplayMode want{};
    want.w = static_cast<int>(mode->width);
    want.h = static_cast<int>(mode->height);
    want.refresh_rate = (mode->fields & DM_DISPLAYFREQUENCY) ? mode->frequency : 0;
    SDL_DisplayMode closest;
    if (!SDL_GetClosestDisplayMode(0, &want, &closest) || closest.w != want.w || closest.h != want.h)
        return DISP_CHANGE_BADMODE;
    if (flags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;
    HWND hwnd = FullscreenWindow();
    if (!hwnd) return DISP_CHANGE_FAILED;
    if (SDL_SetWindowDisplayMode(hwnd->sdl, &closest) != 0 ||
        SDL_SetWindowFullscreen(hwnd->sdl, SDL_WINDOW_FULLSCREEN) != 0)
        return DISP_CHANGE_FAILED;
    // Some servers accept the request and keep their mode (Xvfb, Wayland): that is a failure too.
    SDL_DisplayMode now;
    if (SDL_GetCurrentDisplayMode(0, &now) != 0 || now.w != closest.w || now.h != closest.h)
    {
        SDL_SetWindowFullscreen(hwnd->sdl, 0);
        return DISP_CHANGE_FAILED;
    }
    if (known) PostDisplayChange(before);
    return DISP_CHANGE_SUCCESSFUL;
}

bool SetDesktopFullscreen(HWND hwnd)
{
    return Valid(hwnd) && SDL_SetWindowFullscreen(hwnd->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

bool GetDeviceGammaRamp(HWND hwnd, std::uint16_t* ramp)
{
    if (!hwnd && !g_Windows.empty()) hwnd = g_Windows.front();
    if (!Valid(hwnd) || !ramp) return false;
    return SDL_GetWindowGammaRamp(hwnd->sdl, ramp, ramp + 256, ramp + 512) == 0;
}

bool SetDeviceGammaRamp(HWND hwnd, const std::uint16_t* ramp)
{
    if (!hwnd && !g_Windows.empty()) hwnd = g_Windows.front();
    if (!Valid(hwnd) || !ramp) return false;
    // Keep the ramp the display had, to give it back exactly when the window goes.
    if (!hwnd->bGammaSaved)
        hwnd->bGammaSaved =
            SDL_GetWindowGammaRamp(hwnd->sdl, hwnd->gamma, hwnd->gamma + 256, hwnd->gamma + 512) == 0;
    return SDL_SetWindowGammaRamp(hwnd->sdl, ramp, ramp + 256, ramp + 512) == 0;
}

bool IsOpenURLDisabled()
{
    const char* value = std::getenv(kNoOpenURLVariable);
    return value && *value && std::strcmp(value, "0") != 0;
}

bool OpenURL(const char* url)
{
    if (!url || !*url || IsOpenURLDisabled()) return false;
    return SDL_OpenURL(url) == 0;
}

void SetInputHook(InputHook hook)
{
    g_pInputHook = hook;
}

void InjectEvent(const SDL_Event& event)
{
    g_Injected.push_back(event);
}

bool DrivePointerTo(int x, int y)
{
    const HWND hwnd = CursorWindow();
    if (!hwnd || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    ClampToClient(hwnd, &x, &y);
    int cx = 0, cy = 0;
    GetCursorClientPos(hwnd, &cx, &cy);
    if (cx == x && cy == y) return true;
    // A warp moves the system's pointer but reports no relative motion, which is what the mouse
    // device reads: the motion that got there is reported as a mouse's would be.
    if (!g_Cursor.bRelative) SDL_WarpMouseInWindow(hwnd->sdl, x, y);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(hwnd->sdl);
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = x - cx;
    e.motion.yrel = y - cy;
    InjectEvent(e);
    return true;
}

bool DrivePointerButton(int button, bool down)
{
    const HWND hwnd = CursorWindow();
    static const Uint8 c_Buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    if (!hwnd || button < 0 || button > 2) return false;
    int x = 0, y = 0;
    GetCursorClientPos(hwnd, &x, &y);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(hwnd->sdl);
    e.button.button = c_Buttons[button];
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    InjectEvent(e);
    return true;
}

bool DrivePointerWheel(int notches)
{
    const HWND hwnd = CursorWindow();
    if (!hwnd) return false;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(hwnd->sdl);
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    InjectEvent(e);
    return true;
}

void ResetMessageQueue()
{
    g_Queue.clear();
    g_Injected.clear();
    g_Timers.clear();
    g_bQuit = false;
    g_nQuitCode = 0;
    g_bCloseSignal = 0;
    g_bClosing = false;
}

} // namespace wnd
