#pragma once
// What the X11 desktop carries between programs that SDL does not: a clipboard target of a
// program's own on the CLIPBOARD selection, client messages other programs send to a window, and
// the system pointer's moves while SDL reads only the devices' own motion.
// All go through the X11 connection and window SDL made for the window; under another video
// system every call fails and nothing arrives.
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace wnd::x11
{

// The longest data taken from a selection owner; the rest is cut off.
constexpr long c_nMaxSelectionBytes = 4096;

// Asks the owner of the CLIPBOARD selection for its data under the target and waits up to
// `timeoutMs` for the answer. False, with the data emptied, without X11, without an owner, when the
// owner does not offer the target or does not answer in time.
bool ReadClipboardTarget(SDL_Window* window, const char* target, std::string* data, int timeoutMs = 1000);

// A client message of 32-bit values sent to one of our windows: which X11 window, its first value.
struct cClientMessage
{
    unsigned long window = 0;
    long value = 0;
};
// The index in `types` of the atom name the client message carries as its type; -1 for every other
// system event and type.
int ReadClientMessage(const SDL_SysWMmsg& msg, const std::vector<std::string>& types, cClientMessage* out);

// Whether the system event is a motion of the pointer (its core or its input extension's form).
bool IsPointerMotion(const SDL_SysWMmsg& msg);
// Where the system's pointer is now, in screen coordinates (one round trip to the server); false
// without X11.
bool QueryPointer(SDL_Window* window, int* x, int* y);

// The X11 window SDL made for the window; 0 when it is not an X11 window.
unsigned long WindowOf(SDL_Window* window);

} // namespace wnd::x11
