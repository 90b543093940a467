#pragma once
// The desktop window, its message queue, thread timers, display modes and gamma ramp, over SDL2.
// SDL events become the window messages a window procedure expects; tests can inject events.
#include <cstdint>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace wnd
{

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

struct cWindow;
using HWND = cWindow*;
using WNDPROC = LRESULT (*)(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND hwnd, unsigned message, std::uintptr_t id, std::uint32_t time);

// Window messages.
enum : unsigned
{
    WM_NULL = 0x0000,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_ENDSESSION = 0x0016,
    WM_ACTIVATEAPP = 0x001C,
    WM_GETMINMAXINFO = 0x0024,
    WM_DISPLAYCHANGE = 0x007E,
    WM_CHAR = 0x0102,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_USER = 0x0400,
    // Numbers handed out by RegisterWindowMessage.
    WM_REGISTERED_FIRST = 0xC000,
    WM_REGISTERED_LAST = 0xFFFF,
};

// wParam of WM_SIZE.
enum : unsigned
{
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2,
};

// wParam of WM_SYSCOMMAND (the low four bits are the system's own).
enum : unsigned
{
    SC_KEYMENU = 0xF100,
    SC_SCREENSAVE = 0xF140,
    SC_MONITORPOWER = 0xF170,
};

// Window styles and extended styles.
enum : unsigned
{
    WS_POPUP = 0x80000000u,
    WS_CAPTION = 0x00C00000u,
    WS_SYSMENU = 0x00080000u,
    WS_MINIMIZEBOX = 0x00020000u,
    WS_EX_TOPMOST = 0x00000008u,
};
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// ShowWindow commands.
enum : int
{
    SW_SHOWNORMAL = 1,
    SW_MINIMIZE = 6,
    SW_RESTORE = 9,
};

struct cMessage
{
    HWND hwnd = nullptr;
    unsigned message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// lParam of WM_GETMINMAXINFO points at this.
struct cMinMaxInfo
{
    int maxTrackWidth = 0;
    int maxTrackHeight = 0;
};

struct cWindowClass
{
    WNDPROC proc = nullptr;
    const char* className = "";
};

// Initialises the video system on first use; 0 when it cannot (no display). The result is the
// class atom. SIGINT, SIGTERM and SIGHUP are taken over from here on (InstallCloseSignals).
unsigned RegisterClass(const cWindowClass& wc);
// Why the video system or the last window could not be made, in SDL's words.
std::string GetVideoError();
// The last unregistered class shuts the video system down again.
bool UnregisterClass(const char* className);

// The window is created hidden with an OpenGL surface, using the GL attributes set just before.
HWND CreateWindowEx(unsigned exStyle, const char* className, const char* title, unsigned style, int x, int y,
                    int width, int height);
// Sends WM_DESTROY, writes back a gamma ramp the window changed, and destroys the window.
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
SDL_Window* GetSdlWindow(HWND hwnd);
bool SetWindowText(HWND hwnd, const char* text);
bool ShowWindow(HWND hwnd, int command);
bool IsIconic(HWND hwnd);
bool SetForegroundWindow(HWND hwnd);
bool GetClientRect(HWND hwnd, int* width, int* height);
// The frame the window manager adds around the client area; zeros when unknown.
bool GetWindowBorders(HWND hwnd, int* left, int* top, int* right, int* bottom);
// Moves and sizes the outer rectangle and raises the window.
bool SetWindowPos(HWND hwnd, int x, int y, int outerWidth, int outerHeight);
// The mouse cursor in client coordinates of the window.
bool GetCursorClientPos(HWND hwnd, int* x, int* y);
// Relative mode (the engine asks for it while the mouse steers): the system's pointer is hidden and held by
// the focused window, motion comes as raw deltas, and the cursor is a position kept here inside the
// first window's client area. A warp then only moves that position, so it never shows up as motion
// that undoes the player's; without relative mode the motion a warp causes is dropped instead.
// False when the video system cannot switch.
bool SetRelativeMouseMode(bool on);
bool IsRelativeMouseMode();
// The cursor to a point in screen coordinates.
bool SetCursorPos(int x, int y);
bool ClientToScreen(HWND hwnd, int* x, int* y);
// The client area's top-left corner in coordinates of the display the window is on (the origin of
// what a front-buffer read of that display holds).
bool GetClientOriginOnDisplay(HWND hwnd, int* x, int* y);
// The cursor over the window: the program's own (true) or the system's arrow.
void SetClassCursor(bool programCursor);

// SIGINT, SIGTERM and SIGHUP arrive as WM_CLOSE to the first window (WM_QUIT without one) at the
// next pump, once a signal. RegisterClass installs the handlers.
void InstallCloseSignals();
// True from a close signal on, also after it was delivered: the program is on its way out, whoever
// took the message. Only ResetMessageQueue ends it.
bool CloseSignalPending();

// Messages. PeekMessage pumps SDL first; WM_QUIT comes only when nothing else is waiting, and
// WM_TIMER for a due timer after that.
bool PeekMessage(cMessage* msg, bool remove);
// Blocks until a message, a due timer, a quit request or a signal is there.
void WaitMessage();
bool TranslateMessage(const cMessage& msg);
LRESULT DispatchMessage(const cMessage& msg);
bool PostMessage(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT DefWindowProc(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam);
// The same name always gives the same number in WM_REGISTERED_FIRST .. WM_REGISTERED_LAST.
unsigned RegisterWindowMessage(const char* name);

// Thread timers: WM_TIMER with lParam = the procedure, which DispatchMessage calls.
std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, unsigned milliseconds, TIMERPROC proc);
bool KillTimer(HWND hwnd, std::uintptr_t id);

// Display modes of the primary display.
struct cDevMode
{
    unsigned fields = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned bitsPerPel = 0;
    int frequency = 0;
};
enum : unsigned
{
    DM_BITSPERPEL = 0x00040000u,
    DM_PELSWIDTH = 0x00080000u,
    DM_PELSHEIGHT = 0x00100000u,
    DM_DISPLAYFREQUENCY = 0x00400000u,
};
constexpr int ENUM_CURRENT_SETTINGS = -1;
constexpr int ENUM_REGISTRY_SETTINGS = -2;
enum : unsigned
{
    CDS_TEST = 0x2,
    CDS_FULLSCREEN = 0x4,
};
enum : int
{
    DISP_CHANGE_SUCCESSFUL = 0,
    DISP_CHANGE_FAILED = -1,
    DISP_CHANGE_BADMODE = -2,
};
// Index 0.. lists the modes; the two negative indices give the current and the desktop mode.
// 32 bits per pixel are reported for 4-byte formats (X8R8G8B8), as the engine expects.
bool EnumDisplaySettings(int index, cDevMode* mode);
// Null restores the desktop mode. With CDS_FULLSCREEN the full-screen window takes the mode; the
// result says whether the display really runs in it afterwards.
int ChangeDisplaySettings(const cDevMode* mode, unsigned flags);
// Full screen at the desktop's own mode: the fall-back where mode switches are refused.
bool SetDesktopFullscreen(HWND hwnd);

// Gamma ramps of the window's display (null: of any window there is); 3 x 256 entries.
bool GetDeviceGammaRamp(HWND hwnd, std::uint16_t* ramp);
bool SetDeviceGammaRamp(HWND hwnd, const std::uint16_t* ramp);

// Hands the address to the desktop's opener (SDL_OpenURL, which runs it without a shell and needs
// neither a window nor the video system): a browser for http and https. Nothing
// is opened while the environment variable ORV_NO_OPEN_URL is set to anything but "" or "0", so
// tests and unattended runs never start a browser. False when nothing was opened.
constexpr const char* kNoOpenURLVariable = "ORV_NO_OPEN_URL";
bool IsOpenURLDisabled();
bool OpenURL(const char* url);

// Events that are not the window's (keys, mouse, controllers) go to this hook; null drops them.
using InputHook = void (*)(const SDL_Event& event);
void SetInputHook(InputHook hook);
// Tests: the event is translated at the next pump, before SDL's own queue.
void InjectEvent(const SDL_Event& event);
// Scripted pointer input, taking the way a real mouse's does (to the input hook at the next pump).
// A move to a client pixel of the first window: the motion that gets there from the cursor's
// position, and without relative mode the system's pointer warped there as well. A button (0 left, 1 right, 2 middle) pressed or released; the wheel by notches (up
// positive). False without a window or video system.
bool DrivePointerTo(int x, int y);
bool DrivePointerButton(int button, bool down);
bool DrivePointerWheel(int notches);
// Tests: forgets queued messages, timers, the quit request and a close signal.
void ResetMessageQueue();

} // namespace wnd
