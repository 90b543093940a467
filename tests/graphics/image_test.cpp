/*
 * Checks the image container: its format table, the size arithmetic, and the chain of levels in
 * which each level halves the sides of the one before. The table row for a format supplies the
 * bytes per pixel or block, from which the size of each level buffer follows. Tests write known
 * bytes into the levels, run a copy or conversion, and compare the bytes afterwards. A level that
 * does not exist is a null pointer, while a level of a format without bytes exists with size 0.
 */
#include "graphics/image.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using orv::cImage;

// Codes 0 to 9 have rows of their own; anything above, from 10 up to the largest unsigned value,
// must give the row of code 0 and not read past the table.
TEST(ImageTest, FormatTableRows)
{
    struct Row
    {
        unsigned code;
        int flags, bytes, channels, alpha;
    };
    const Row rows[] = {
        {0, 0, 0, 0, 0},           {1, 0x20001, 1, 1, 0},  {2, 0x20001, 2, 2, 1}, {3, 0x20001, 2, 3, 0},
        {4, 0x20001, 3, 3, 0},     {5, 0x20001, 4, 4, 0},  {6, 0x20001, 4, 4, 1}, {7, 0x20003, 8, 3, 0},
        {8, 0x20003, 16, 4, 1},    {9, 0x20003, 16, 4, 1}, {10, 0, 0, 0, 0},      {12, 0, 0, 0, 0},
        {0xffffffffu, 0, 0, 0, 0},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.code);
        const cImage::cFormatInfo& f = cImage::GetFormatInfo(r.code);
        EXPECT_EQ(f.code, r.code <= 9 ? static_cast<int>(r.code) : 0);
        EXPECT_EQ(f.flags, r.flags);
        EXPECT_EQ(f.bytes, r.bytes);
        EXPECT_EQ(f.channels, r.channels);
        EXPECT_EQ(f.alpha, r.alpha);
        EXPECT_EQ(f.IsBlock(), r.code >= 7 && r.code <= 9);
    }
}

TEST(ImageTest, LevelAndRowSizes)
{
    struct Case
    {
        unsigned code, w, h, level, row;
    };
    // Block formats count blocks of 4 x 4 pixels, with each side rounded up. A 10 x 5 DXT5 level
    // is 3 x 2 blocks of 16 bytes, so 96 bytes with 48 to a row. The others multiply pixels: 10 x
    // 2 RGB is 20 * 3 = 60.
    const Case cases[] = {
        {1, 3, 5, 15, 3},   // grey, no padding
        {4, 10, 2, 60, 30}, // RGB
        {6, 1, 1, 4, 4},    // RGBA
        {7, 1, 1, 8, 8},    // DXT1: one whole block
        {9, 2, 2, 16, 16},  // DXT5: one whole block
        {7, 8, 8, 32, 16},  // 2 x 2 blocks; a row of two blocks
        {8, 16, 4, 64, 64}, // DXT3: 4 x 1 blocks
        {7, 6, 6, 32, 16},  // partial edge blocks still count whole
        {9, 10, 5, 96, 48}, // 3 x 2 blocks
        {12, 64, 64, 0, 0}, // out of the table: no bytes
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.w << "x" << c.h);
        EXPECT_EQ(cImage::GetLevelSize(c.code, c.w, c.h), c.level);
        EXPECT_EQ(cImage::GetRowSize(c.code, c.w), c.row);
    }
}

// The longer side decides, halved and rounded down until it is 1: 200, 100, 50, 25, 12, 6, 3, 1
// makes 8 levels. Sides of 0 still count as one level.
TEST(ImageTest, LevelCount)
{
    EXPECT_EQ(cImage::GetLevelCount(1, 1), 1u);
    EXPECT_EQ(cImage::GetLevelCount(0, 0), 1u);
    EXPECT_EQ(cImage::GetLevelCount(256, 16), 9u);
    EXPECT_EQ(cImage::GetLevelCount(3, 200), 8u);
    EXPECT_EQ(cImage::GetLevelCount(1024, 1), 11u);
}

TEST(ImageTest, DefaultIsOneEmptyLevel)
{
    cImage img;
    EXPECT_EQ(img.m_Format.code, 0);
    EXPECT_EQ(img.m_Width, 1u);
    EXPECT_EQ(img.m_Height, 1u);
    ASSERT_EQ(img.m_LevelCount, 1u);
    // The pointer is not null even though the level holds no bytes, so code that tests for null
    // can tell an empty level from a missing one.
    EXPECT_NE(img.GetLevel(0), nullptr);
    EXPECT_EQ(img.GetLevelBytes(0), 0u);
}

TEST(ImageTest, CreateLimitsLevelsAndSizesEachLevel)
{
    // Twenty levels are asked for, but 256 x 16 has no more than 9 to give.
    cImage img(cImage::e_RGBA, 256, 16, 20);
    ASSERT_EQ(img.m_LevelCount, 9u);
    for (unsigned i = 0; i < img.m_LevelCount; ++i)
    {
        SCOPED_TRACE(i);
        // The height reaches 1 at level 4 and stays there while the width goes on halving, so the
        // last level, 8, is 1 x 1.
        const unsigned w = std::max(1u, 256u >> i), h = std::max(1u, 16u >> i);
        EXPECT_EQ(img.GetLevelWidth(i), w);
        EXPECT_EQ(img.GetLevelHeight(i), h);
        EXPECT_EQ(img.GetLevelBytes(i), w * h * 4);
        // Writing the whole buffer must stay inside it (the sanitizer build checks).
        std::memset(img.GetLevel(i), 0x5a, img.GetLevelBytes(i));
    }
    EXPECT_EQ(img.GetLevel(9), nullptr);

    // Create takes the level count first and the format between the two sides, unlike the
    // constructor. Asking for 0 levels gives one.
    img.Create(0, 4, cImage::e_L8, 4);
    EXPECT_EQ(img.m_LevelCount, 1u);
    EXPECT_EQ(img.m_Format.code, cImage::e_L8);
}

// A side of 0 leaves no level at all, whatever count is asked for, but the sides are kept as
// given. The level count function alone would have answered 1.
TEST(ImageTest, ZeroSideLeavesNoLevels)
{
    cImage img(cImage::e_RGB, 0, 32, 3);
    EXPECT_EQ(img.m_LevelCount, 0u);
    EXPECT_EQ(img.m_Levels, nullptr);
    EXPECT_EQ(img.m_Width, 0u);
    EXPECT_EQ(img.m_Height, 32u);
    EXPECT_EQ(img.GetLevel(0), nullptr);
}

TEST(ImageTest, UnknownCodeBehavesAsNone)
{
    // The level chain is still built from the sides, 8, 4, 2, 1, although no level has any bytes.
    cImage img(12, 8, 8, 4);
    EXPECT_EQ(img.m_Format.code, 0);
    EXPECT_EQ(img.m_Format.bytes, 0);
    ASSERT_EQ(img.m_LevelCount, 4u);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(img.GetLevelBytes(i), 0u);
}

TEST(ImageTest, CloneCopiesEveryLevel)
{
    cImage img(cImage::e_DXT1, 8, 8, 0);
    img.Create(4, 8, cImage::e_DXT1, 8);
    // Each level is filled with its own number, 1 to 4, so a copy that mixed up the levels would
    // show.
    for (unsigned i = 0; i < img.m_LevelCount; ++i)
        std::memset(img.GetLevel(i), static_cast<int>(i + 1), img.GetLevelBytes(i));
    std::unique_ptr<cImage> copy = cImage::Clone(img);
    ASSERT_EQ(copy->m_LevelCount, 4u);
    EXPECT_EQ(copy->m_Format.code, cImage::e_DXT1);
    for (unsigned i = 0; i < 4; ++i)
    {
        ASSERT_EQ(copy->GetLevelBytes(i), img.GetLevelBytes(i));
        EXPECT_NE(copy->GetLevel(i), img.GetLevel(i));
        EXPECT_EQ(std::memcmp(copy->GetLevel(i), img.GetLevel(i), img.GetLevelBytes(i)), 0);
    }
    // The source is freed before the copy is read again: the last level must still hold its 4,
    // which shows that the copy owns its memory.
    img.Free();
    EXPECT_EQ(copy->GetLevel(3)[0], 4);

    cImage empty(cImage::e_RGB, 0, 0, 1);
    cImage assigned(cImage::e_RGBA, 4, 4, 1);
    // Assigning an image without levels has to drop the one level the target had, and take over
    // the format too.
    assigned = empty;
    EXPECT_EQ(assigned.m_LevelCount, 0u);
    EXPECT_EQ(assigned.m_Format.code, cImage::e_RGB);
}

TEST(ImageTest, ConvertTo32BitAddsOpaqueAlpha)
{
    // Two levels, 2 x 1 and 1 x 1, so that the conversion is checked beyond the first one.
    cImage img(cImage::e_RGB, 2, 1, 2);
    const uint8_t level0[] = {1, 2, 3, 4, 5, 6};
    std::memcpy(img.GetLevel(0), level0, sizeof level0);
    const uint8_t level1[] = {7, 8, 9};
    std::memcpy(img.GetLevel(1), level1, sizeof level1);
    img.ConvertTo32Bit();
    EXPECT_EQ(img.m_Format.code, cImage::e_RGBX);
    EXPECT_EQ(img.m_Format.bytes, 4);
    const uint8_t want0[] = {1, 2, 3, 255, 4, 5, 6, 255};
    // An ASSERT, because the comparison below reads eight bytes and would run past a buffer that
    // was still six bytes long.
    ASSERT_EQ(img.GetLevelBytes(0), sizeof want0);
    EXPECT_EQ(std::memcmp(img.GetLevel(0), want0, sizeof want0), 0);
    const uint8_t want1[] = {7, 8, 9, 255};
    EXPECT_EQ(std::memcmp(img.GetLevel(1), want1, sizeof want1), 0);
}

TEST(ImageTest, ConvertTo32BitLeavesOtherFormats)
{
    cImage img(cImage::e_RGBA, 1, 1, 1);
    const uint8_t px[] = {10, 20, 30, 40};
    std::memcpy(img.GetLevel(0), px, 4);
    const uint8_t* before = img.GetLevel(0);
    img.ConvertTo32Bit();
    EXPECT_EQ(img.m_Format.code, cImage::e_RGBA);
    // The same address as before shows that the pixels were left in place, not copied into a new
    // buffer.
    EXPECT_EQ(img.GetLevel(0), before);
    EXPECT_EQ(std::memcmp(img.GetLevel(0), px, 4), 0);
}

// The first and third bytes of each pixel change places. The step must be the pixel size, 3 for
// RGB and 4 for RGBA; a wrong step would already spoil the second pixel. Alpha stays where it is.
TEST(ImageTest, SwapRedBlueStepsByPixel)
{
    cImage rgb(cImage::e_RGB, 2, 1, 1);
    const uint8_t a[] = {1, 2, 3, 4, 5, 6};
    std::memcpy(rgb.GetLevel(0), a, 6);
    rgb.SwapRedBlue();
    const uint8_t wantRgb[] = {3, 2, 1, 6, 5, 4};
    EXPECT_EQ(std::memcmp(rgb.GetLevel(0), wantRgb, 6), 0);

    cImage rgba(cImage::e_RGBA, 1, 2, 2);
    const uint8_t b[] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(rgba.GetLevel(0), b, 8);
    // The second level is a single pixel, so it takes the first four bytes and must come out as
    // the first four of the expected result.
    std::memcpy(rgba.GetLevel(1), b, 4);
    rgba.SwapRedBlue();
    const uint8_t wantRgba[] = {3, 2, 1, 4, 7, 6, 5, 8};
    EXPECT_EQ(std::memcmp(rgba.GetLevel(0), wantRgba, 8), 0);
    EXPECT_EQ(std::memcmp(rgba.GetLevel(1), wantRgba, 4), 0);

    // Grey with alpha has two bytes per pixel and no red or blue, so its four bytes must stay
    // unchanged.
    cImage grey(cImage::e_L8A8, 2, 1, 1);
    std::memcpy(grey.GetLevel(0), a, 4);
    grey.SwapRedBlue();
    EXPECT_EQ(std::memcmp(grey.GetLevel(0), a, 4), 0);
}

} // namespace
