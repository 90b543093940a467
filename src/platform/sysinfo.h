#pragma once
// Facts about the machine for the log: processor from its identification instruction and
// /proc/cpuinfo, system from uname and /etc/os-release, video from SDL and the OpenGL renderer.
#include <cstdint>
#include <string>

namespace wnd
{

struct cProcessorInfo
{
    std::string vendor;
    std::string name;
    int family = 0;
    std::int64_t frequency = 0; // Hz
    int count = 0;
    bool bCMOV = false, bMMX = false, bSSE = false, bSSE2 = false, bHyperThreading = false;
    bool b3DNow = false, b3DNowExt = false, bMMXExt = false;
};

struct cSystemInfo
{
    std::string name;        // the distribution's own name
    std::string edition;     // kernel and release
    std::string servicePack; // kernel build and machine
};

struct cVideoInfo
{
    std::string adapter; // the OpenGL renderer's name (GL_RENDERER); the SDL driver's without OpenGL
    std::string monitor;
};

// Each reads afresh; fields that cannot be read stay empty or 0. The processor is identified by its
// identification instruction where it has one (else from /proc/cpuinfo); its frequency is the
// time-stamp counter measured over a fixed stretch of time (else the listed one).
cProcessorInfo GetProcessorInfo();
// Vendor, name, family and feature flags from the identification instruction; false without one.
bool ReadProcessorId(cProcessorInfo* info);
// Counter ticks over a stretch of time as a frequency in Hz; 0 when either is 0.
std::int64_t FrequencyFromCounts(std::uint64_t ticks, std::int64_t nanoseconds);
cSystemInfo GetSystemInfo();
cVideoInfo GetVideoInfo();

// Parsers, also for tests: the text of /proc/cpuinfo and of /etc/os-release.
cProcessorInfo ParseCpuInfo(const std::string& text);
std::string ParseOsReleaseName(const std::string& text);

// The login name of the user running the program; empty when unknown.
std::string GetUserName();

} // namespace wnd
