// The processor record: identification and the measured frequency.
#include <gtest/gtest.h>

#include "platform/sysinfo.h"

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

TEST(ProcessorInfo, IdentifiedAndMeasured)
{
    wnd::cProcessorInfo id;
    if (wnd::ReadProcessorId(&id))
    {
        EXPECT_EQ(id.vendor.size(), 12u) << id.vendor;
        EXPECT_GT(id.family, 0);
    }
    const wnd::cProcessorInfo info = wnd::GetProcessorInfo();
    EXPECT_GT(info.count, 0);
    EXPECT_GT(info.frequency, 0);
}

} // namespace
