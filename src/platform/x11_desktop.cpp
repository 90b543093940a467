#include "platform/x11_desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <chrono>
#include <thread>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>
#endif

namespace wnd::x11
{

#if defined(SDL_VIDEO_DRIVER_X11)

namespace
{

bool Handles(SDL_Window* window, Display** display, Window* x11Window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *x11Window = info.info.x11.window;
    return *display && *x11Window;
}

// The answer's property, read and deleted; false for anything but 8-bit data in one piece (an INCR
// transfer is far beyond what a name needs).
bool TakeProperty(Display* display, Window window, Atom property, std::string* data)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(display, window, property, 0, c_nMaxSelectionBytes / 4, True, AnyPropertyType, &type,
                           &format, &count, &after, &bytes) != Success)
        return false;
    const bool ok = bytes && format == 8 && type != XInternAtom(display, "INCR", False);
    if (ok) data->assign(reinterpret_cast<const char*>(bytes), count);
    if (bytes) XFree(bytes);
    // Whatever is left over beyond the limit goes with the property.
    if (after) XDeleteProperty(display, window, property);
    return ok;
}

} // namespace

bool ReadClipboardTarget(SDL_Window* window, const char* target, std::string* data, int timeoutMs)
{
    if (!data) return false;
    data->clear();
    Display* display = nullptr;
    Window own = 0;
    if (!target || !*target || !Handles(window, &display, &own)) return false;
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    if (XGetSelectionOwner(display, clipboard) == None) return false;
    const Atom property = XInternAtom(display, "ORV_CLIPBOARD_TARGET", False);
    XDeleteProperty(display, own, property);
    XConvertSelection(display, clipboard, XInternAtom(display, target, False), property, own, CurrentTime);
    XFlush(display);
    // The answer is taken off the connection's queue here, before SDL's event pump sees it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    XEvent event;
    while (!XCheckTypedWindowEvent(display, own, SelectionNotify, &event))
    {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A refused target comes back without a property.
    if (event.xselection.property == None) return false;
    return TakeProperty(display, own, event.xselection.property, data) && !data->empty();
}

int ReadClientMessage(const SDL_SysWMmsg& msg, const std::vector<std::string>& types, cClientMessage* out)
{
    if (msg.subsystem != SDL_SYSWM_X11) return -1;
    const XEvent& event = msg.msg.x11.event;
    if (event.type != ClientMessage || event.xclient.format != 32) return -1;
    for (size_t i = 0; i < types.size(); ++i)
    {
        // Only an existing atom can be the type; Xlib keeps the answer, so this asks the server once.
        const Atom atom = XInternAtom(event.xclient.display, types[i].c_str(), True);
        if (atom == None || atom != event.xclient.message_type) continue;
        if (out)
        {
            out->window = event.xclient.window;
            out->value = event.xclient.data.l[0];
        }
        return static_cast<int>(i);
    }
    return -1;
}

bool IsPointerMotion(const SDL_SysWMmsg& msg)
{
    if (msg.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = msg.msg.x11.event;
    if (event.type == MotionNotify) return true;
    // SDL selects the input extension's motion on its windows where it has it, and no core motion
    // comes then. Only the event's kind is read: SDL has freed its data before it reaches us.
    if (event.type != GenericEvent || event.xcookie.evtype != XI_Motion) return false;
    static Display* s_pDisplay = nullptr;
    static int s_nOpcode = -1;
    if (event.xcookie.display != s_pDisplay)
    {
        int first = 0, error = 0;
        s_pDisplay = event.xcookie.display;
        if (!XQueryExtension(s_pDisplay, "XInputExtension", &s_nOpcode, &first, &error)) s_nOpcode = -1;
    }
    return s_nOpcode >= 0 && event.xcookie.extension == s_nOpcode;
}

bool QueryPointer(SDL_Window* window, int* x, int* y)
{
    Display* display = nullptr;
    Window own = 0, root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!Handles(window, &display, &own) || !XQueryPointer(display, own, &root, &child, &rx, &ry, &wx, &wy, &mask))
        return false;
    if (x) *x = rx;
    if (y) *y = ry;
    return true;
}

unsigned long WindowOf(SDL_Window* window)
{
    Display* display = nullptr;
    Window x11Window = 0;
    return Handles(window, &display, &x11Window) ? x11Window : 0;
}

#else

bool ReadClipboardTarget(SDL_Window*, const char*, std::string* data, int)
{
    if (data) data->clear();
    return false;
}

int ReadClientMessage(const SDL_SysWMmsg&, const std::vector<std::string>&, cClientMessage*)
{
    return -1;
}

bool IsPointerMotion(const SDL_SysWMmsg&)
{
    return false;
}

bool QueryPointer(SDL_Window*, int*, int*)
{
    return false;
}

unsigned long WindowOf(SDL_Window*)
{
    return 0;
}

#endif

} // namespace wnd::x11
