// orv_start_level: what the level editor does to play a level in the running game. It puts the theme
// name on the X11 clipboard under the target "orv15_kv2", sends the game's window the client message
// "orv15_zk30_to_kv2" with the level index, and serves the clipboard until the game has read it.
//
//   orv_start_level <theme> <level index> [--pid <process id>] [--wait <seconds>]
//
// The game's window is the mapped window titled "Kelvaro 2" or of the class "Kelvaro2"; with --pid
// only that process's one. Exit codes: 0 the game read the name, 1 wrong arguments, 2 no display, no
// game window or the clipboard taken by another program, 3 the game did not ask for the name within
// the wait (5 seconds unless told), as when it is not in a state to start a level.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{

const char* const c_Format = "orv15_kv2";
const char* const c_Message = "orv15_zk30_to_kv2";
const char* const c_Title = "Kelvaro 2";
const char* const c_Class = "Kelvaro2";

bool IsGameWindow(Display* display, Window window, long pid)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return false;
    bool named = false;
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) named = std::strcmp(name, c_Title) == 0;
    if (name) XFree(name);
    XClassHint hint{};
    if (!named && XGetClassHint(display, window, &hint))
        named = hint.res_class && std::strcmp(hint.res_class, c_Class) == 0;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    if (!named || pid <= 0) return named;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool same = false;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        same = static_cast<long>(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data) XFree(data);
    return same;
}

// Depth first below the window: a window manager puts the game's window inside a frame of its own.
Window FindGameWindow(Display* display, Window parent, long pid, int depth)
{
    Window root = 0, up = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i)
        if (IsGameWindow(display, children[i], pid))
            found = children[i];
        else if (depth > 0)
            found = FindGameWindow(display, children[i], pid, depth - 1);
    if (children) XFree(children);
    return found;
}

// The answer to one request for the clipboard; true when it handed over the name.
bool Answer(Display* display, const XSelectionRequestEvent& request, const std::string& theme)
{
    const Atom format = XInternAtom(display, c_Format, False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // An old requestor names no property: the target is the property then.
    const Atom property = request.property != None ? request.property : request.target;
    reply.property = None;
    bool gave = false;
    if (request.target == format)
    {
        XChangeProperty(display, request.requestor, property, format, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(theme.data()), static_cast<int>(theme.size()));
        reply.property = property;
        gave = true;
    }
    else if (request.target == targets)
    {
        const Atom offered[] = {targets, format};
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
        reply.property = property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
    return gave;
}

int Usage()
{
    std::fprintf(stderr, "usage: orv_start_level <theme> <level index> [--pid <process id>] [--wait <seconds>]\n");
    return 1;
}

bool ParseLong(const char* text, long* value)
{
    char* end = nullptr;
    *value = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    const std::string theme = argv[1];
    long level = 0, pid = 0, wait = 5;
    if (theme.empty() || !ParseLong(argv[2], &level)) return Usage();
    for (int i = 3; i < argc; i += 2)
    {
        if (i + 1 >= argc) return Usage();
        const std::string option = argv[i];
        long value = 0;
        if (!ParseLong(argv[i + 1], &value) || value < 0) return Usage();
        if (option == "--pid")
            pid = value;
        else if (option == "--wait")
            wait = value;
        else
            return Usage();
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "orv_start_level: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    const Window game = FindGameWindow(display, root, pid, 3);
    if (!game)
    {
        std::fprintf(stderr, "orv_start_level: the game's window was not found\n");
        XCloseDisplay(display);
        return 2;
    }
    const Window own = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XSetSelectionOwner(display, clipboard, own, CurrentTime);
    if (XGetSelectionOwner(display, clipboard) != own)
    {
        std::fprintf(stderr, "orv_start_level: the clipboard could not be taken\n");
        XCloseDisplay(display);
        return 2;
    }

    XClientMessageEvent message{};
    message.type = ClientMessage;
    message.display = display;
    message.window = game;
    message.message_type = XInternAtom(display, c_Message, False);
    message.format = 32;
    message.data.l[0] = level;
    XSendEvent(display, game, False, NoEventMask, reinterpret_cast<XEvent*>(&message));
    XFlush(display);

    int result = 3;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait);
    while (result == 3 && std::chrono::steady_clock::now() < deadline)
    {
        if (!XPending(display))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionRequest && Answer(display, event.xselectionrequest, theme))
            result = 0;
        else if (event.type == SelectionClear)
        {
            std::fprintf(stderr, "orv_start_level: another program took the clipboard\n");
            result = 2;
        }
    }
    if (result == 3) std::fprintf(stderr, "orv_start_level: the game did not ask for the theme name\n");
    XDestroyWindow(display, own);
    XCloseDisplay(display);
    return result;
}
