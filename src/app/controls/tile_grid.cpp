/*
 * Turns grid sizes and frame numbers into texture rectangles and sets up the counter that steps
 * through them.
 */
#include "app/controls/tile_grid.h"

int TileGridSide(int n)
{
    return n < 1 ? 1 : n > kMaxTileGridSide ? kMaxTileGridSide : n;
}

int TileGridSide(float n)
{
    if (!(n >= 1.0f)) return 1; // also not a number
    // The limit is tested before the cast, which is undefined for values beyond int.
    return n >= static_cast<float>(kMaxTileGridSide) ? kMaxTileGridSide : static_cast<int>(n);
}

rectf TileFrameUV(int frame, int columns, int rows)
{
    const float c = static_cast<float>(columns), r = static_cast<float>(rows);
    // In a 4 x 2 grid, frame 5 is column 1, row 1: u = 0.25, v = 0.
    return rectf(static_cast<float>(frame % columns) / c, 1.0f - static_cast<float>(frame / columns + 1) / r,
                 1.0f / c, 1.0f / r);
}

void StartTileLoop(cFrameCounter& counter, int frames, float period)
{
    counter.m_nMode = cFrameCounter::e_fcLoop;
    counter.m_nFrame = 0;
    counter.m_nFrameCount = frames;
    counter.m_fElapsed = 0.0f;
    counter.m_fFramePeriod = period;
    counter.m_nStep = 1;
    counter.Reset(counter.m_nMode, true);
}
