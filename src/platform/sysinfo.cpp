#include "platform/sysinfo.h"

#include <SDL.h>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace wnd
{

namespace
{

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
            if (processors > 0) first = false;
            continue;
        }
        const std::string key = Trim(line.substr(0, colon));
        const std::string value = Trim(line.substr(colon + 1));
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
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (key == "PRETTY_NAME") return value;
        if (key == "NAME" && name.empty()) name = value;
    }
    return name;
}

cProcessorInfo GetProcessorInfo()
{
    cProcessorInfo info = ParseCpuInfo(ReadAll("/proc/cpuinfo"));
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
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
        if (info.name.empty()) info.name = u.sysname;
        info.edition = std::string(u.sysname) + " " + u.release;
        info.servicePack = std::string(u.version) + " (" + u.machine + ")";
    }
    return info;
}

cVideoInfo GetVideoInfo()
{
    cVideoInfo info;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return info;
    if (const char* driver = SDL_GetCurrentVideoDriver())
        info.adapter = std::string("SDL video driver ") + driver;
    if (const char* display = SDL_GetDisplayName(0)) info.monitor = display;
    return info;
}

std::string GetUserName()
{
    if (const passwd* pw = getpwuid(getuid()))
        if (pw->pw_name && *pw->pw_name) return pw->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

} // namespace wnd
