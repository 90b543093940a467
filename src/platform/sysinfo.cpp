/*
 * Gathers facts about the processor, system, display and user, with a second source for most of
 * them when the first gives nothing. Whole files are read into strings and passed to parsers that
 * touch no file themselves. The processor query joins CPUID, a timed counter and /proc/cpuinfo,
 * and sleeps about ten milliseconds where CPUID is built in. The video query needs SDL's video
 * system to be running already and otherwise returns empty fields.
 */
#include "platform/sysinfo.h"

#include <GL/gl.h>
#include <SDL.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define ORV_HAS_CPUID 1
#endif

namespace wnd
{

namespace
{

// A file that cannot be opened gives an empty string, which the parsers turn into empty fields.
std::string ReadAll(const char* path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Compares whole words: a substring search for "sse" would also hit "sse2".
bool HasWord(const std::string& list, const char* word)
{
    std::istringstream in(list);
    std::string w;
    while (in >> w)
        if (w == word) return true;
    return false;
}

} // namespace

cProcessorInfo ParseCpuInfo(const std::string& text)
{
    cProcessorInfo info;
    std::istringstream in(text);
    std::string line;
    bool first = true; // the first processor's block describes them all
    int processors = 0;
    while (std::getline(in, line))
    {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
        {
            // A line without a colon, such as the blank one between blocks, ends the first block.
            // Before the first processor line it has no effect.
            if (processors > 0) first = false;
            continue;
        }
        const std::string key = Trim(line.substr(0, colon));
        const std::string value = Trim(line.substr(colon + 1));
        // Counted ahead of the skip below, so later blocks still add to the count though they fill
        // no fields.
        if (key == "processor") ++processors;
        if (!first) continue;
        if (key == "vendor_id")
            info.vendor = value;
        else if (key == "model name")
            info.name = value;
        else if (key == "cpu family")
            info.family = std::atoi(value.c_str());
        else if (key == "cpu MHz")
            info.frequency = static_cast<std::int64_t>(std::atof(value.c_str()) * 1e6);
        else if (key == "flags")
        {
            info.bCMOV = HasWord(value, "cmov");
            info.bMMX = HasWord(value, "mmx");
            info.bSSE = HasWord(value, "sse");
            info.bSSE2 = HasWord(value, "sse2");
            info.bHyperThreading = HasWord(value, "ht");
            info.b3DNow = HasWord(value, "3dnow");
            info.b3DNowExt = HasWord(value, "3dnowext");
            info.bMMXExt = HasWord(value, "mmxext");
        }
    }
    info.count = processors;
    return info;
}

std::string ParseOsReleaseName(const std::string& text)
{
    std::istringstream in(text);
    std::string line, name;
    while (std::getline(in, line))
    {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        // Strips one matching pair of quotes. The size test keeps a lone quote from serving as
        // both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (key == "PRETTY_NAME") return value;
        // Only remembered, because a PRETTY_NAME further down still wins.
        if (key == "NAME" && name.empty()) name = value;
    }
    return name;
}

std::int64_t FrequencyFromCounts(std::uint64_t ticks, std::int64_t nanoseconds)
{
    if (ticks == 0 || nanoseconds <= 0) return 0;
    // The product is formed in 128 bits, as 64 would overflow above roughly 18 billion ticks. For
    // example, 30000000 ticks in 10000000 ns give 3000000000 Hz.
    return static_cast<std::int64_t>(static_cast<unsigned __int128>(ticks) * 1000000000u /
                                     static_cast<unsigned __int128>(nanoseconds));
}

bool ReadProcessorId(cProcessorInfo* info)
{
#ifdef ORV_HAS_CPUID
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0, &a, &b, &c, &d)) return false;
    const unsigned highest = a;
    char vendor[13] = {};
    // CPUID leaf 0 spreads the vendor text over b, d and c, in that order; the thirteenth byte
    // stays 0 and ends the string.
    std::memcpy(vendor, &b, 4);
    std::memcpy(vendor + 4, &d, 4);
    std::memcpy(vendor + 8, &c, 4);
    info->vendor = vendor;
    // Still a success: the vendor is known, and the other fields keep what they held.
    if (highest == 0) return true;
    __cpuid(1, a, b, c, d);
    // Bits 8 to 11 hold the base family: a signature of 0x906EA gives 6.
    info->family = static_cast<int>((a >> 8) & 0xF);
    info->bCMOV = (d >> 15) & 1;
    info->bMMX = (d >> 23) & 1;
    info->bSSE = (d >> 25) & 1;
    info->bSSE2 = (d >> 26) & 1;
    info->bHyperThreading = (d >> 28) & 1;
    __cpuid(0x80000000u, a, b, c, d);
    // Extended leaves have a limit of their own, checked before each is read.
    const unsigned highestExtended = a;
    if (highestExtended > 0x80000000u)
    {
        __cpuid(0x80000001u, a, b, c, d);
        info->b3DNow = (d >> 31) & 1;
        info->b3DNowExt = (d >> 30) & 1;
        info->bMMXExt = (d >> 22) & 1;
    }
    char name[49] = {};
    // Three leaves give 16 bytes each, 48 in all, and the 49th byte of name stays 0. The condition
    // means that the leaf is at or below the limit; without these leaves the name is empty.
    for (unsigned leaf = 0x80000002u, part = 0; leaf <= 0x80000004u && highestExtended > leaf - 1;
         ++leaf, ++part)
    {
        __cpuid(leaf, a, b, c, d);
        const unsigned regs[4] = {a, b, c, d};
        std::memcpy(name + 16 * part, regs, 16);
    }
    info->name = name;
    return true;
#else
    (void)info;
    return false;
#endif
}

std::int64_t MeasureFrequency()
{
#ifdef ORV_HAS_CPUID
    // A fixed stretch of the monotonic clock against the time-stamp counter: a timed loop would be
    // optimised away, and the counter difference must never be 0.
    timespec start{}, now{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const std::uint64_t first = __rdtsc();
    timespec wait{0, 10000000};
    // nanosleep writes the time left back into wait, so a sleep cut short by a signal resumes for
    // the remainder.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR)
    {
    }
    const std::uint64_t last = __rdtsc();
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond part may be negative: from 1.995 s to 2.005 s it is 1000000000 - 990000000 =
    // 10000000.
    const std::int64_t ns = (static_cast<std::int64_t>(now.tv_sec) - start.tv_sec) * 1000000000 +
                            (static_cast<std::int64_t>(now.tv_nsec) - start.tv_nsec);
    // The comparison keeps the unsigned difference from wrapping to a huge count if the counter
    // did not advance.
    return last > first ? FrequencyFromCounts(last - first, ns) : 0;
#else
    return 0;
#endif
}

cProcessorInfo GetProcessorInfo()
{
    const cProcessorInfo listed = ParseCpuInfo(ReadAll("/proc/cpuinfo"));
    cProcessorInfo info;
    // ReadProcessorId leaves info untouched when it fails, and the listed values then replace it
    // whole.
    if (!ReadProcessorId(&info)) info = listed;
    info.frequency = MeasureFrequency();
    if (info.frequency <= 0) info.frequency = listed.frequency;
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    // The number of processors online now takes precedence over the count of listed blocks.
    if (online > 0) info.count = static_cast<int>(online);
    return info;
}

cSystemInfo GetSystemInfo()
{
    cSystemInfo info;
    info.name = ParseOsReleaseName(ReadAll("/etc/os-release"));
    if (info.name.empty()) info.name = ParseOsReleaseName(ReadAll("/usr/lib/os-release"));
    utsname u;
    if (uname(&u) == 0)
    {
        // The kernel's name serves only when neither release file gave one.
        if (info.name.empty()) info.name = u.sysname;
        info.edition = std::string(u.sysname) + " " + u.release;
        info.servicePack = std::string(u.version) + " (" + u.machine + ")";
    }
    return info;
}

namespace
{

std::string ReadGLRenderer()
{
    // glGetString needs a current context; where one exists, no window has to be made.
    if (SDL_GL_GetCurrentContext())
    {
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        return name ? name : "";
    }
    // No device yet: a hidden window's context names the renderer the device will get.
    std::string renderer;
    if (SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN))
    {
        if (SDL_GLContext context = SDL_GL_CreateContext(probe))
        {
            if (const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) renderer = name;
            // Undone in reverse order: the context is released, then deleted, then its window
            // goes. The name was copied before, as its text belongs to GL.
            SDL_GL_MakeCurrent(probe, nullptr);
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(probe);
    }
    return renderer;
}

} // namespace

cVideoInfo GetVideoInfo()
{
    cVideoInfo info;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return info;
    info.adapter = ReadGLRenderer();
    // Drivers without OpenGL (the tests' dummy one) are named instead.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (info.adapter.empty() && driver) info.adapter = std::string("SDL video driver ") + driver;
    if (const char* display = SDL_GetDisplayName(0)) info.monitor = display;
    return info;
}

std::string GetUserName()
{
    // Goes by the real user id; the USER variable counts only when the account database gives no
    // name.
    if (const passwd* pw = getpwuid(getuid()))
        if (pw->pw_name && *pw->pw_name) return pw->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

} // namespace wnd
