// The GUI cursor (placement, frame grid, animation, texture lookup) and the caret blink.
#include "gui/gui_test_util.h"

namespace orv_test
{
namespace
{

using CursorTest = cGUITest;

// A texture finder that knows one name; 0 is the answer for any other, the same id a cursor holds
// when its texture is unknown.
unsigned FindPointer(const orv::string& name)
{
    return name == "cursor_pointer" ? 7u : 0u;
}

TEST_F(CursorTest, AFreshCursorDrawsTheDefaultTextureBelowAndRightOfTheHotSpot)
{
    orv::cCursor* cursor = gui.GetCursor();
    cursor->m_fX = 100;
    cursor->m_fY = 200;
    cursor->Draw();
    EXPECT_EQ(batch.calls, std::vector<orv::string>({"reset", "quad default", "flush"}));
    ASSERT_EQ(batch.quads.size(), 1u);
    // The rectangle's y is its lower edge, so a sprite 64 high hanging below y = 200 starts at 200
    // - 64 = 136. Its left edge stays on the hot spot.
    EXPECT_EQ(batch.quads[0].r, rectf(100, 136, 64, 64));
    EXPECT_EQ(batch.quads[0].uv, rectf(0, 0, 1, 1));
    EXPECT_EQ(batch.quads[0].color, 0xFFFFFFFFu);
}

TEST_F(CursorTest, AlignmentPlacesTheSpriteAroundTheHotSpot)
{
    orv::cCursor* cursor = gui.GetCursor();
    cursor->m_fX = 100;
    cursor->m_fY = 100;
    // Bits 1, 2 and 4 place the sprite horizontally and 8, 16 and 32 vertically. For a 20 by 10
    // sprite, 18 is 2 | 16 and centres both ways: (100 - 10, 100 - 5). When two bits of one
    // direction meet, 4 wins over 2 (x = 80) and 8 wins over 16 (y = 90).
    struct
    {
        int align;
        float x, y;
    } cases[] = {
        {0, 100, 100}, {1 | 32, 100, 100}, {18, 90, 95}, {6, 80, 100}, {4 | 8, 80, 90}, {2 | 24, 90, 90},
    };
    for (const auto& c : cases)
    {
        cursor->Set("none", vec2(20, 10), c.align, 1, 1);
        EXPECT_EQ(cursor->GetRect(), rectf(c.x, c.y, 20, 10)) << c.align;
    }
}

TEST_F(CursorTest, ThePointerGridCyclesThroughEightFramesTopRowFirst)
{
    // Set resolves the name once and keeps the id, so the finder can be taken away right after it.
    orv::SetTextureFinder(FindPointer);
    orv::cCursor* cursor = gui.GetCursor();
    cursor->Set("cursor_pointer", vec2(32, 32), 9, 2, 4);
    orv::SetTextureFinder(nullptr);
    EXPECT_EQ(cursor->m_nTexture, 7u);
    EXPECT_EQ(cursor->m_Frames.m_nFrameCount, 8);
    // With two rows of four, each frame is 0.25 wide and 0.5 high, and the top row has v = 0.5.
    // Frame 5 is column 1 of the lower row: (0.25, 0).
    const rectf frames[8] = {{0, 0.5f, 0.25f, 0.5f},    {0.25f, 0.5f, 0.25f, 0.5f},
                             {0.5f, 0.5f, 0.25f, 0.5f}, {0.75f, 0.5f, 0.25f, 0.5f},
                             {0, 0, 0.25f, 0.5f},       {0.25f, 0, 0.25f, 0.5f},
                             {0.5f, 0, 0.25f, 0.5f},    {0.75f, 0, 0.25f, 0.5f}};
    // One frame per GUI step; after 8 steps (8/30 s) it is back at frame 0.
    for (int step = 0; step <= 8; ++step)
    {
        EXPECT_EQ(cursor->m_Frames.m_nFrame, step % 8) << step;
        EXPECT_EQ(cursor->GetUVRect(), frames[step % 8]) << step;
        gui.Update(1.0f / 30.0f);
    }
    // Set starts the animation again.
    gui.Update(1.0f / 30.0f);
    // The nine updates in the loop and the one after it have brought the animation to frame 2, so
    // a 0 here can come only from Set.
    cursor->Set("cursor_pointer", vec2(32, 32), 9, 2, 4);
    EXPECT_EQ(cursor->m_Frames.m_nFrame, 0);
}

TEST_F(CursorTest, SetWithAnUnknownTextureOrAnEmptyGridStillGivesADrawableCursor)
{
    orv::cCursor* cursor = gui.GetCursor();
    // Rows and columns below 1 are raised to 1, each on its own: 3 by -2 becomes 3 by 1 and has 3
    // frames.
    struct
    {
        int rows, columns, wantRows, wantColumns;
    } cases[] = {{0, 0, 1, 1}, {0, 4, 1, 4}, {3, -2, 3, 1}, {1, 1, 1, 1}};
    for (const auto& c : cases)
    {
        cursor->Set("no_such_texture", vec2(48, 16), 9, c.rows, c.columns);
        EXPECT_EQ(cursor->m_nTexture, 0u);
        EXPECT_EQ(cursor->m_nRows, c.wantRows);
        EXPECT_EQ(cursor->m_nColumns, c.wantColumns);
        EXPECT_EQ(cursor->m_Frames.m_nFrameCount, c.wantRows * c.wantColumns);
        gui.Update(1.0f / 30.0f);
        batch.quads.clear();
        cursor->Draw();
        ASSERT_EQ(batch.quads.size(), 1u);
        EXPECT_EQ(batch.quads[0].r.w, 48.0f);
        EXPECT_EQ(batch.quads[0].r.h, 16.0f);
    }
    // A single frame does not animate.
    cursor->Set("x", vec2(1, 1), 9, 1, 1);
    gui.Update(1.0f / 30.0f);
    EXPECT_EQ(cursor->m_Frames.m_nFrame, 0);
}

TEST_F(CursorTest, TheCursorIsDrawnOverTheWindowsOnlyWhileAnActiveWindowIsShown)
{
    MakeWindow("w");
    // A window that exists but is not shown brings up no cursor.
    gui.Render();
    EXPECT_TRUE(batch.quads.empty());
    gui.ShowWindow("w");
    gui.OnMouseMove(PixelX(400), PixelY(300));
    gui.Render();
    ASSERT_EQ(batch.quads.size(), 1u);
    EXPECT_EQ(batch.quads[0].r, rectf(400, 236, 64, 64));
    gui.HideWindow("w");
    batch.quads.clear();
    // With no active window shown, the mouse no longer moves the cursor.
    gui.OnMouseMove(PixelX(10), PixelY(10));
    gui.Render();
    EXPECT_TRUE(batch.quads.empty());
    EXPECT_EQ(gui.GetCursor()->m_fX, 400.0f); // keeps its last position
}

// Fifteen steps of 1/30 add up to half a second and the flip comes one step later. The extra step
// is not carried over; otherwise the second flip would come at step 31 instead of 32.
TEST_F(CursorTest, TheCaretFlipsWithTheSixteenthStepOfEachHalfSecond)
{
    std::vector<int> flips;
    bool caret = gui.GetCaretBlink();
    for (int step = 1; step <= 48; ++step)
    {
        gui.Update(1.0f / 30.0f);
        if (gui.GetCaretBlink() != caret)
        {
            flips.push_back(step);
            caret = gui.GetCaretBlink();
        }
    }
    EXPECT_EQ(flips, std::vector<int>({16, 32, 48}));
}

} // namespace
} // namespace orv_test
