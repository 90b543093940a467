// The machine facts for the log: the processor against what the system lists, and the video adapter
// as the OpenGL renderer's name.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/sysinfo.h"
#include "skip_or_fail.h"

namespace
{

TEST(ProcessorInfo, FrequencyFromCountsGuardsEmptyMeasurements)
{
    EXPECT_EQ(wnd::FrequencyFromCounts(0, 10000000), 0);
    EXPECT_EQ(wnd::FrequencyFromCounts(30000000, 0), 0);
    EXPECT_EQ(wnd::FrequencyFromCounts(30000000, -5), 0);
    EXPECT_EQ(wnd::FrequencyFromCounts(30000000, 10000000), 3000000000);
    // Large counts do not overflow on the way.
    EXPECT_EQ(wnd::FrequencyFromCounts(40000000000ull, 10000000000), 4000000000);
}

TEST(ProcessorInfo, AgreesWithTheSystemsListAndTheOnlineCount)
{
    std::ifstream in("/proc/cpuinfo");
    std::ostringstream text;
    text << in.rdbuf();
    const wnd::cProcessorInfo listed = wnd::ParseCpuInfo(text.str());
    const wnd::cProcessorInfo info = wnd::GetProcessorInfo();
    EXPECT_EQ(info.count, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_GT(info.frequency, 0);
    // The identification instruction and the kernel's list name the same processor; the kernel adds
    // the extended family to the four-bit one we report, which then reads 15.
    ASSERT_FALSE(listed.vendor.empty());
    EXPECT_EQ(info.vendor, listed.vendor);
    EXPECT_EQ(info.name, listed.name);
    EXPECT_EQ(info.family, std::min(listed.family, 15));
    EXPECT_EQ(info.bSSE2, listed.bSSE2);
}

TEST(VideoInfo, TheAdapterIsTheOpenGLRenderer)
{
    ORV_SKIP_UNLESS(orv_test::HasXDisplay() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0,
                    "no X display or video: " << SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("sysinfo", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    const std::string expected = renderer;
    // With a context current (the device's) and without one (before the device exists).
    EXPECT_EQ(wnd::GetVideoInfo().adapter, expected);
    SDL_GL_MakeCurrent(window, nullptr);
    EXPECT_EQ(wnd::GetVideoInfo().adapter, expected);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    // Video stays up: unloading the GL driver leaves the leak checker frames it cannot name.
}

} // namespace
