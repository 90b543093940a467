#pragma once
// The one way a test steps aside when the machine lacks what it needs (a display, a video driver,
// generated data): on a developer's machine it skips; with ORV_REQUIRE_DISPLAY set (CI does) it
// fails, so that a broken driver or a leaked variable cannot turn device checks into quiet skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace orv_test
{

inline bool EnvironmentRequired()
{
    const char* value = std::getenv("ORV_REQUIRE_DISPLAY");
    return value && *value && std::strcmp(value, "0") != 0;
}

inline bool HasXDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

} // namespace orv_test

// In a test body or SetUp: goes on when `available` holds, otherwise skips or fails with `why`.
#define ORV_SKIP_UNLESS(available, why)                                                                      \
    do                                                                                                       \
    {                                                                                                        \
        if (!(available))                                                                                    \
        {                                                                                                    \
            if (::orv_test::EnvironmentRequired())                                                           \
                GTEST_FAIL() << "required here (ORV_REQUIRE_DISPLAY): " << why;                              \
            GTEST_SKIP() << why;                                                                             \
        }                                                                                                    \
    } while (0)
