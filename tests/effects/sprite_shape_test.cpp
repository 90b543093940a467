// What of a particle texture can show through the alpha test, cell by cell, from its alpha values.
#include "effects/sprite_shape.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A texture's alpha, row by row from v = 0, clear unless set.
struct cAlpha
{
    cAlpha(unsigned w, unsigned h, uint8_t fill = 0) : width(w), height(h), texels(w * h, fill) {}
    uint8_t& At(unsigned x, unsigned y) { return texels[y * width + x]; }
    unsigned width, height;
    std::vector<uint8_t> texels;
};

struct cRect
{
    float a0, b0, a1, b1;
};

void ExpectCell(const cCellShape& cell, const cRect& r, const char* what)
{
    EXPECT_FLOAT_EQ(cell.a0, r.a0) << what;
    EXPECT_FLOAT_EQ(cell.b0, r.b0) << what;
    EXPECT_FLOAT_EQ(cell.a1, r.a1) << what;
    EXPECT_FLOAT_EQ(cell.b1, r.b1) << what;
    // The quad's corners in half-edges about the cell's centre follow the same rectangle.
    EXPECT_FLOAT_EQ(cell.x0, r.a0 * 2 - 1) << what;
    EXPECT_FLOAT_EQ(cell.y0, r.b0 * 2 - 1) << what;
    EXPECT_FLOAT_EQ(cell.x1, r.a1 * 2 - 1) << what;
    EXPECT_FLOAT_EQ(cell.y1, r.b1 * 2 - 1) << what;
}

void ExpectNothing(const cCellShape& cell, const char* what)
{
    EXPECT_TRUE(cell.IsEmpty()) << what;
    // All corners on the centre: a quad without area, and texture coordinates that stay in the cell.
    for (float f : {cell.a0, cell.b0, cell.a1, cell.b1, cell.x0, cell.y0, cell.x1, cell.y1})
        EXPECT_EQ(f, 0.0f) << what;
}

cSpriteShape Read(int columns, int rows, cAlpha& alpha, float ref = 0.05f)
{
    cSpriteShape shape;
    shape.SetGrid(columns, rows);
    shape.Begin();
    shape.AddLevel(alpha.texels.data(), alpha.width, alpha.height, alpha.width, ref);
    return shape;
}

TEST(SpriteShape, OneCellIsCutToTheTexelsTheFilterCanBringAboveTheTest)
{
    // 16 x 16 texels: a texel's square is 1/16; the filter reaches one texel further each way.
    struct Case
    {
        const char* what;
        uint8_t fill;
        std::vector<std::pair<unsigned, unsigned>> texels; // set to 255
        bool nothing;
        cRect rect;
    };
    const Case cases[] = {
        {"fully clear", 0, {}, true, {}},
        {"fully opaque", 255, {}, false, {0, 0, 1, 1}},
        {"one texel", 0, {{5, 9}}, false, {4 / 16.f, 8 / 16.f, 7 / 16.f, 11 / 16.f}},
        {"two texels: their bounds", 0, {{3, 2}, {12, 6}}, false, {2 / 16.f, 1 / 16.f, 14 / 16.f, 8 / 16.f}},
        // Across the repeat the reach comes back on the far side, so the rectangle spans the cell.
        {"a texel on the left edge", 0, {{0, 7}}, false, {0, 6 / 16.f, 1, 9 / 16.f}},
        {"a texel in the top corner", 0, {{15, 15}}, false, {0, 0, 1, 1}},
    };
    for (const Case& c : cases)
    {
        cAlpha alpha(16, 16, c.fill);
        for (const auto& t : c.texels)
            alpha.At(t.first, t.second) = 255;
        const cSpriteShape shape = Read(1, 1, alpha);
        EXPECT_TRUE(shape.IsRead()) << c.what;
        // The one cell is also the one frame.
        for (const cCellShape* cell : {&shape.Cell(0, 0), &shape.Frame(0)})
        {
            if (c.nothing)
                ExpectNothing(*cell, c.what);
            else
                ExpectCell(*cell, c.rect, c.what);
        }
    }
}

TEST(SpriteShape, OnlyAlphaThatCanPassTheTestCounts)
{
    // The test passes alpha above 12 of 255 at 0.05; 11 cannot pass even with the filter's rounding.
    for (const auto& c : {std::pair<uint8_t, bool>{11, false}, {13, true}, {40, true}})
    {
        cAlpha alpha(8, 8);
        alpha.At(4, 4) = c.first;
        const cSpriteShape shape = Read(1, 1, alpha);
        EXPECT_EQ(!shape.Cell(0, 0).IsEmpty(), c.second) << int(c.first);
    }
    // A higher reference leaves out what a lower one keeps.
    cAlpha alpha(8, 8);
    alpha.At(4, 4) = 100;
    EXPECT_TRUE(Read(1, 1, alpha, 0.5f).Cell(0, 0).IsEmpty());
    EXPECT_FALSE(Read(1, 1, alpha, 0.3f).Cell(0, 0).IsEmpty());
}

TEST(SpriteShape, AtlasCellsEachGetTheirOwnRectangleInFrameOrder)
{
    // 4 columns x 2 rows of 8 x 8 texels. Frames count from the top row (v near 1), as the atlas
    // coordinates of the particles do.
    cAlpha alpha(32, 16);
    alpha.At(8 + 3, 8 + 4) = 255; // cell (1, 1) from v = 0: frame 1
    alpha.At(24 + 7, 2) = 255; // cell (3, 0) at its right edge: frame 7; the reach crosses into cell (0, 0)
    const cSpriteShape shape = Read(4, 2, alpha);
    ASSERT_EQ(shape.GetColumns(), 4);
    ASSERT_EQ(shape.GetRows(), 2);
    ExpectCell(shape.Cell(1, 1), {2 / 8.f, 3 / 8.f, 5 / 8.f, 6 / 8.f}, "frame 1");
    ExpectCell(shape.Frame(1), {2 / 8.f, 3 / 8.f, 5 / 8.f, 6 / 8.f}, "frame 1");
    ExpectCell(shape.Frame(7), {6 / 8.f, 1 / 8.f, 1, 4 / 8.f}, "frame 7");
    // The repeat brings the edge texel's reach round to the left edge of the texture: cell (0, 0).
    ExpectCell(shape.Frame(4), {0, 1 / 8.f, 1 / 8.f, 4 / 8.f}, "frame 4");
    for (unsigned frame : {0u, 2u, 3u, 5u, 6u})
        ExpectNothing(shape.Frame(frame), "a clear frame");
    // A frame past the last cell is drawn whole.
    ExpectCell(shape.Frame(8), {0, 0, 1, 1}, "frame 8");
    ExpectCell(shape.Cell(4, 0), {0, 0, 1, 1}, "column 4");
}

TEST(SpriteShape, EveryLevelTheFilterMaySampleWidensTheCells)
{
    // The top level shows one texel; a smaller level holds alpha elsewhere, and a texel of a small
    // level spans more than one cell.
    cAlpha top(16, 8), small(4, 2);
    top.At(2, 2) = 255;
    small.At(3, 1) = 255; // a texel of this level is half a cell wide and half a cell high
    cSpriteShape shape;
    shape.SetGrid(2, 1);
    shape.Begin();
    shape.AddLevel(top.texels.data(), 16, 8, 16, 0.05f);
    ExpectCell(shape.Cell(0, 0), {1 / 8.f, 1 / 8.f, 4 / 8.f, 4 / 8.f}, "top level");
    ExpectNothing(shape.Cell(1, 0), "top level, right cell");
    shape.AddLevel(small.texels.data(), 4, 2, 4, 0.05f);
    // The small level's reach: columns 2, 3 and 0 across the repeat (the right cell and the left half
    // of the left one), every row.
    ExpectCell(shape.Cell(0, 0), {0, 0, 0.5f, 1}, "with the small level");
    ExpectCell(shape.Cell(1, 0), {0, 0, 1, 1}, "with the small level, right cell");
}

TEST(SpriteShape, WithoutATextureEveryCellIsWhole)
{
    cSpriteShape shape;
    shape.SetGrid(8, 4);
    shape.Fit(nullptr, 0.05f);
    EXPECT_FALSE(shape.IsRead());
    for (unsigned frame = 0; frame < 32; ++frame)
        ExpectCell(shape.Frame(frame), {0, 0, 1, 1}, "no texture");
}

} // namespace
