/*
 * Checks how cFrameCounter turns elapsed time into whole frame steps and moves a frame index
 * through its playback modes. The tests bring a counter into a known state through MakeCounter or
 * by writing its public fields, call Update or Reset, and read the fields back. Update returns the
 * number of steps taken, while m_nFrame, m_nStep, m_nMode and m_fElapsed show where those steps
 * led. Tables put the expected end state beside the input, so a further rule can be covered by one
 * more row.
 */
#include "core/frame_counter.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{

cFrameCounter MakeCounter(int mode, int count, int frame, float period = 0.1f)
{
    cFrameCounter fc;
    fc.m_nMode = mode;
    fc.m_nFrameCount = count;
    fc.m_fFramePeriod = period;
    // Reset with true derives the start frame from m_nFrameCount, so the count has to be in place
    // before this call.
    fc.Reset(mode, true);
    // Written after Reset, which would otherwise replace it with the mode's own start frame, such
    // as 5 for a reverse loop of 6 frames.
    fc.m_nFrame = frame;
    return fc;
}

TEST(FrameCounter, StartsInitialised)
{
    const cFrameCounter fc;
    EXPECT_EQ(fc.m_nMode, cFrameCounter::e_fcNone);
    EXPECT_EQ(fc.m_nFrame, 0);
    EXPECT_EQ(fc.m_nFrameCount, 0);
    EXPECT_EQ(fc.m_fElapsed, 0.0f);
    EXPECT_EQ(fc.m_fFramePeriod, 0.0f);
    EXPECT_EQ(fc.m_nStep, 1);
}

TEST(FrameCounter, GathersTimeAndKeepsRemainder)
{
    cFrameCounter fc = MakeCounter(cFrameCounter::e_fcLoop, 10, 0);
    EXPECT_EQ(fc.Update(0.05f), 0);
    EXPECT_FLOAT_EQ(fc.m_fElapsed, 0.05f);
    // Drops the 0.05 left by the first call, so that 0.35 alone is divided: three periods of 0.1
    // and 0.05 over. With it kept, the sum of 0.40 would sit on a period boundary, where float
    // rounding decides between 3 and 4.
    fc.m_fElapsed = 0;
    EXPECT_EQ(fc.Update(0.35f), 3);
    EXPECT_NEAR(fc.m_fElapsed, 0.05f, 1e-6f);
    EXPECT_EQ(fc.m_nFrame, 3);
}

TEST(FrameCounter, StoppedOrSingleFrameTouchesNothing)
{
    // With one frame there is nowhere to go: 5 s would be 50 periods, yet the earlier 0.02 stays
    // as it was.
    cFrameCounter single = MakeCounter(cFrameCounter::e_fcLoop, 1, 0);
    single.m_fElapsed = 0.02f;
    EXPECT_EQ(single.Update(5.0f), 0);
    EXPECT_EQ(single.m_fElapsed, 0.02f);
    EXPECT_EQ(single.m_nFrame, 0);

    cFrameCounter none = MakeCounter(cFrameCounter::e_fcNone, 5, 2);
    EXPECT_EQ(none.Update(5.0f), 0);
    EXPECT_EQ(none.m_nFrame, 2);
    EXPECT_EQ(none.m_fElapsed, 0.0f);

    // Update has to treat mode 9 like a stopped counter and leave the frame alone.
    cFrameCounter bad = MakeCounter(9, 5, 2);
    EXPECT_EQ(bad.Update(5.0f), 0);
    EXPECT_EQ(bad.m_nFrame, 2);
}

TEST(FrameCounter, ModesTable)
{
    using fc = cFrameCounter;
    // Each row is one Update by `steps` periods. Loop of 4 from frame 1 by 9: 10 mod 4 = 2.
    // Reverse loop of 4 from 0 by 6: -6 wraps to 2. Ping-pong of 3 repeats 0 1 2 1, so 5 steps
    // from 0 end on 1.
    struct Case
    {
        int mode, count, frame, steps;
        int frameAfter, modeAfter;
    } cases[] = {
        {fc::e_fcOnce, 4, 2, 1, 3, fc::e_fcOnce},
        {fc::e_fcOnce, 4, 2, 5, 3, fc::e_fcNone}, // stops on the last frame
        {fc::e_fcOnce, 4, 0, 3, 3, fc::e_fcOnce}, // on the last frame, not yet past it
        {fc::e_fcOnce, 4, 0, 4, 3, fc::e_fcNone}, // reaching the count stops
        {fc::e_fcOnceReverse, 4, 3, 2, 1, fc::e_fcOnceReverse},
        {fc::e_fcOnceReverse, 4, 3, 3, 0, fc::e_fcOnceReverse}, // frame 0 reached but not passed
        {fc::e_fcOnceReverse, 4, 1, 7, 0, fc::e_fcNone},
        {fc::e_fcLoop, 4, 3, 1, 0, fc::e_fcLoop},
        {fc::e_fcLoop, 4, 1, 9, 2, fc::e_fcLoop},
        {fc::e_fcLoopReverse, 4, 0, 1, 3, fc::e_fcLoopReverse},
        {fc::e_fcLoopReverse, 4, 0, 4, 0, fc::e_fcLoopReverse},
        {fc::e_fcLoopReverse, 4, 0, 6, 2, fc::e_fcLoopReverse},
        {fc::e_fcPingPong, 3, 0, 4, 0, fc::e_fcPingPong},
        {fc::e_fcPingPong, 3, 0, 5, 1, fc::e_fcPingPong},
        {fc::e_fcPingPong, 2, 0, 3, 1, fc::e_fcPingPong},
    };
    for (const Case& c : cases)
    {
        cFrameCounter f = MakeCounter(c.mode, c.count, c.frame, 1.0f);
        // Half a period in hand keeps the step count away from rounding at a boundary, and shows
        // below whether the remainder was kept or cleared.
        f.m_fElapsed = 0.5f;
        // The full count is returned even when the mode stops early: e_fcOnce from frame 2 by 5
        // moves one frame but still returns 5.
        EXPECT_EQ(f.Update(static_cast<float>(c.steps)), c.steps);
        EXPECT_EQ(f.m_nFrame, c.frameAfter) << "mode " << c.mode << " steps " << c.steps;
        EXPECT_EQ(f.m_nMode, c.modeAfter) << "mode " << c.mode << " steps " << c.steps;
        if (c.modeAfter == fc::e_fcNone)
            EXPECT_EQ(f.m_fElapsed, 0.0f);
        else
            EXPECT_FLOAT_EQ(f.m_fElapsed, 0.5f);
    }
}

TEST(FrameCounter, PingPongOneStepAtATime)
{
    cFrameCounter f = MakeCounter(cFrameCounter::e_fcPingPong, 3, 0, 1.0f);
    std::vector<int> frames;
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(f.Update(1.0f), 1);
        frames.push_back(f.m_nFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 1, 0, 1, 2, 1}));
    // Many steps at once land where single steps would.
    cFrameCounter g = MakeCounter(cFrameCounter::e_fcPingPong, 3, 0, 1.0f);
    EXPECT_EQ(g.Update(7.0f), 7);
    EXPECT_EQ(g.m_nFrame, 1);
    // Frame 1 is passed both going up and going down, so the frame alone would not prove that both
    // counters are in the same state.
    EXPECT_EQ(g.m_nStep, f.m_nStep);
}

TEST(FrameCounter, ResetTable)
{
    cFrameCounter f;
    f.m_nFrameCount = 0;
    f.m_nFrame = 5;
    // Without frames, a reverse start at count - 1 would be -1; the frame has to be 0 instead.
    f.Reset(cFrameCounter::e_fcOnceReverse, true);
    EXPECT_EQ(f.m_nFrame, 0);
    EXPECT_EQ(f.m_nStep, -1);
    f.m_nFrameCount = 6;
    f.Reset(cFrameCounter::e_fcLoopReverse, true);
    EXPECT_EQ(f.m_nFrame, 5);

    f.m_nFrame = 2;
    f.m_nStep = -1;
    f.m_fElapsed = 0.3f;
    cFrameCounter before = f;
    // Ping-pong can travel either way, so without a rewind the direction it had is kept along with
    // frame and time.
    f.Reset(cFrameCounter::e_fcPingPong, false);
    EXPECT_EQ(f.m_nFrame, before.m_nFrame);
    EXPECT_EQ(f.m_nStep, before.m_nStep);
    EXPECT_EQ(f.m_fElapsed, before.m_fElapsed);

    f.Reset(cFrameCounter::e_fcLoop, false); // keeps frame and time
    EXPECT_EQ(f.m_nStep, 1);
    EXPECT_EQ(f.m_nFrame, 2);
    EXPECT_EQ(f.m_fElapsed, 0.3f);
    // Stopping clears the gathered time but holds the current frame.
    f.Reset(cFrameCounter::e_fcNone, false);
    EXPECT_EQ(f.m_fElapsed, 0.0f);
    EXPECT_EQ(f.m_nFrame, 2);
    f.Reset(cFrameCounter::e_fcPingPong, true);
    EXPECT_EQ(f.m_nFrame, 0);
    EXPECT_EQ(f.m_nStep, 1);
}

TEST(FrameCounter, BrokenPeriodsAndFramesStayInRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int modes[] = {cFrameCounter::e_fcOnce, cFrameCounter::e_fcOnceReverse, cFrameCounter::e_fcLoop,
                         cFrameCounter::e_fcLoopReverse, cFrameCounter::e_fcPingPong};
    const float periods[] = {0.0f, -1.0f, 1e-30f, 1e-45f, nan, inf, -inf};
    const float dts[] = {0.033f, 1e30f, inf, -1.0f, nan};
    for (int mode : modes)
        for (float period : periods)
            for (float dt : dts)
            {
                cFrameCounter f = MakeCounter(mode, 5, 2, period);
                // Repeated because a bad m_fElapsed left by one update would only do harm in the
                // next.
                for (int i = 0; i < 3; ++i)
                {
                    const int n = f.Update(dt);
                    EXPECT_GE(n, 0);
                    EXPECT_GE(f.m_nFrame, 0) << mode << " " << period << " " << dt;
                    EXPECT_LT(f.m_nFrame, 5) << mode << " " << period << " " << dt;
                    EXPECT_FALSE(std::isnan(f.m_fElapsed));
                }
            }

    // A zero period steps once per update, so a one-shot animation still ends.
    cFrameCounter once = MakeCounter(cFrameCounter::e_fcOnce, 3, 0, 0.0f);
    // Frames 1 and 2 come first; the third step passes the end, which stops the mode and leaves
    // frame 2.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(once.Update(0.033f), 1);
    EXPECT_EQ(once.m_nMode, cFrameCounter::e_fcNone);
    EXPECT_EQ(once.m_nFrame, 2);

    // Frames and steps written out of range by an owner are brought back before stepping.
    const struct
    {
        // The frame is first brought into 0..4, then stepped once: -7 becomes 0 and then 1, 40
        // becomes 4 and then 3. A ping-pong step of 17 counts as one upward, from 2 to 3.
        int mode, frame, step, frameAfter;
    } owners[] = {
        {cFrameCounter::e_fcLoop, -7, 1, 1},     {cFrameCounter::e_fcLoopReverse, 40, -1, 3},
        {cFrameCounter::e_fcPingPong, 4, 1, 3}, // at the top going up: turns
        {cFrameCounter::e_fcPingPong, 0, -1, 1}, {cFrameCounter::e_fcPingPong, 2, 17, 3},
    };
    for (const auto& o : owners)
    {
        cFrameCounter f = MakeCounter(o.mode, 5, 0, 1.0f);
        f.m_nFrame = o.frame;
        f.m_nStep = o.step;
        EXPECT_EQ(f.Update(1.0f), 1);
        EXPECT_EQ(f.m_nFrame, o.frameAfter) << o.mode << " " << o.frame;
    }

    // A tiny period with a long frame does not overflow the step count.
    cFrameCounter loop = MakeCounter(cFrameCounter::e_fcLoop, 7, 0, 1e-30f);
    // 1 / 1e-30 is about 1e30 steps, far beyond an int, so the returned count must be limited and
    // still positive.
    EXPECT_GT(loop.Update(1.0f), 0);
    EXPECT_LT(loop.m_fElapsed, 1e-30f);
}

} // namespace
