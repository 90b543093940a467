// The generated pictures that a level and the menus draw large or small: the level backgrounds and
// their overlay tile without a painted border, the menu's haze has its alpha where the haze is drawn,
// the bats' pictures are pictures of bats rather than the bullet sprite, and every bonus icon is told
// apart from the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/filename.h"
#include "graphics/data_manager.h"
#include "graphics/image.h"

namespace
{

using orv::cImage;

const std::string c_Data = ORV_TEST_BINARY_DIR "/data/";

cImage Read(const std::string& path)
{
    cImage image;
    const bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    const int status = png ? orv::cDataManager::ReadPNG(orv::filename(c_Data + path), &image)
                           : orv::cDataManager::ReadJPEG(orv::filename(c_Data + path), &image);
    EXPECT_EQ(status, 0) << path;
    return image;
}

int Channels(const cImage& image)
{
    return image.m_Format.code == cImage::e_RGBA ? 4 : image.m_Format.code == cImage::e_RGB ? 3 : 0;
}

const uint8_t* Pixel(const cImage& image, unsigned x, unsigned y)
{
    return image.GetLevel(0) + (static_cast<size_t>(y) * image.m_Width + x) * Channels(image);
}

float Brightness(const cImage& image, unsigned x, unsigned y)
{
    const uint8_t* p = Pixel(image, x, y);
    return (p[0] + p[1] + p[2]) / 3.0f;
}

// Mean brightness of the pixels of a rectangle.
float Mean(const cImage& image, unsigned x0, unsigned y0, unsigned x1, unsigned y1)
{
    double sum = 0.0;
    for (unsigned y = y0; y < y1; ++y)
        for (unsigned x = x0; x < x1; ++x)
            sum += Brightness(image, x, y);
    return static_cast<float>(sum / ((x1 - x0) * (y1 - y0)));
}

// Mean difference between row a and row b (or columns, when `columns`).
float LineDifference(const cImage& image, unsigned a, unsigned b, bool columns)
{
    const unsigned n = columns ? image.m_Height : image.m_Width;
    double sum = 0.0;
    for (unsigned i = 0; i < n; ++i)
        sum += std::fabs(columns ? Brightness(image, a, i) - Brightness(image, b, i)
                                 : Brightness(image, i, a) - Brightness(image, i, b));
    return static_cast<float>(sum / n);
}

// Mean difference of two pictures of the same size over all their channels.
float PictureDifference(const cImage& a, const cImage& b)
{
    if (a.m_Width != b.m_Width || a.m_Height != b.m_Height || Channels(a) != Channels(b)) return 255.0f;
    double sum = 0.0;
    const size_t bytes = static_cast<size_t>(a.m_Width) * a.m_Height * Channels(a);
    for (size_t i = 0; i < bytes; ++i)
        sum += std::abs(a.GetLevel(0)[i] - b.GetLevel(0)[i]);
    return static_cast<float>(sum / bytes);
}

TEST(GeneratedPictures, LevelBackgroundsTileWithoutABorderAndDifferFromEachOther)
{
    std::vector<cImage> backgrounds;
    for (int n = 1; n <= 6; ++n)
    {
        const std::string name = "texture/back/back0" + std::to_string(n) + ".jpg";
        SCOPED_TRACE(name);
        cImage image = Read(name);
        ASSERT_EQ(image.m_Width, 512u);
        ASSERT_EQ(image.m_Height, 512u);
        ASSERT_EQ(Channels(image), 3);
        const unsigned side = image.m_Width, band = 12;
        // A painted frame shows as edge bands brighter than the picture.
        const float mean = Mean(image, 0, 0, side, side);
        EXPECT_LT(Mean(image, 0, 0, side, band), mean + 12.0f) << "top";
        EXPECT_LT(Mean(image, 0, side - band, side, side), mean + 12.0f) << "bottom";
        EXPECT_LT(Mean(image, 0, 0, band, side), mean + 12.0f) << "left";
        EXPECT_LT(Mean(image, side - band, 0, side, side), mean + 12.0f) << "right";
        // The quad repeats the picture along t (and shows its s edges): the last row runs on into the
        // first as smoothly as neighbouring rows do.
        float rows = 0.0f, columns = 0.0f;
        for (unsigned i = 1; i < side; ++i)
        {
            rows = std::max(rows, LineDifference(image, i - 1, i, false));
            columns = std::max(columns, LineDifference(image, i - 1, i, true));
        }
        EXPECT_LE(LineDifference(image, side - 1, 0, false), rows + 2.0f);
        EXPECT_LE(LineDifference(image, side - 1, 0, true), columns + 2.0f);
        backgrounds.push_back(std::move(image));
    }
    for (size_t i = 0; i < backgrounds.size(); ++i)
        for (size_t j = i + 1; j < backgrounds.size(); ++j)
            EXPECT_GT(PictureDifference(backgrounds[i], backgrounds[j]), 10.0f) << i + 1 << " and " << j + 1;
}

TEST(GeneratedPictures, TheOverlayIsClearOverMostOfItWithoutAFrame)
{
    const cImage overlay = Read("texture/back/back00.png");
    ASSERT_EQ(Channels(overlay), 4);
    ASSERT_EQ(overlay.m_Width, 512u);
    size_t clear = 0, drawn = 0;
    for (unsigned y = 0; y < overlay.m_Height; ++y)
        for (unsigned x = 0; x < overlay.m_Width; ++x)
        {
            const uint8_t alpha = Pixel(overlay, x, y)[3];
            clear += alpha == 0;
            drawn += alpha > 13; // what passes the level's alpha test
        }
    const size_t all = static_cast<size_t>(overlay.m_Width) * overlay.m_Height;
    EXPECT_GT(clear, all * 8 / 10) << "the bricks stay in sight";
    EXPECT_GT(drawn, all / 100) << "lines and streaks";
    // No frame: the outer rows and columns are mostly as clear as the rest.
    size_t edge = 0;
    for (unsigned i = 0; i < overlay.m_Width; ++i)
        edge += (Pixel(overlay, i, 0)[3] > 13) + (Pixel(overlay, i, overlay.m_Height - 1)[3] > 13) +
                (Pixel(overlay, 0, i)[3] > 13) + (Pixel(overlay, overlay.m_Width - 1, i)[3] > 13);
    EXPECT_LT(edge, overlay.m_Width);
}

TEST(GeneratedPictures, TheMenuTextureIsOpaqueForTheBackdropAndAThinHazeInItsOtherHalf)
{
    const cImage menu = Read("model/gui00.png");
    ASSERT_EQ(Channels(menu), 4) << "the haze is drawn with blending: it needs alpha";
    const unsigned half = menu.m_Width / 2;
    size_t opaque = 0, clear = 0, haze = 0, heavy = 0;
    for (unsigned y = 0; y < menu.m_Height; ++y)
        for (unsigned x = 0; x < menu.m_Width; ++x)
        {
            const uint8_t alpha = Pixel(menu, x, y)[3];
            if (x < half)
                opaque += alpha == 255;
            else
            {
                clear += alpha <= 13;
                haze += alpha > 13;
                heavy += alpha > 160;
            }
        }
    const size_t area = static_cast<size_t>(half) * menu.m_Height;
    EXPECT_EQ(opaque, area);
    EXPECT_GT(clear, area / 4) << "the ring shows through";
    EXPECT_GT(haze, area / 20);
    EXPECT_EQ(heavy, 0u) << "a light haze, never a wall";
}

TEST(GeneratedPictures, BatPicturesShowBatsNotTheBulletSprite)
{
    const cImage bullet = Read("texture/effect/part_bullet.png");
    const cImage first = Read("texture/effect/bat01_shot.png"), second = Read("texture/effect/bat02_shot.png");
    for (const cImage* bat : {&first, &second})
    {
        ASSERT_EQ(Channels(*bat), 4);
        EXPECT_GE(bat->m_Width, 64u);
        EXPECT_GT(PictureDifference(*bat, bullet), 10.0f);
        // A bat lies across the picture: it is well over twice as wide as high.
        unsigned left = bat->m_Width, right = 0, top = bat->m_Height, bottom = 0;
        for (unsigned y = 0; y < bat->m_Height; ++y)
            for (unsigned x = 0; x < bat->m_Width; ++x)
                if (Pixel(*bat, x, y)[3] > 240) // the hull and the engine, not the exhaust's glow
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_LT(left, right);
        EXPECT_GT(right - left, 2 * (bottom - top));
        EXPECT_GT(right - left, bat->m_Width * 2 / 3);
    }
    EXPECT_GT(PictureDifference(first, second), 5.0f);
}

TEST(GeneratedPictures, EveryBonusIconDiffersFromEveryOther)
{
    const char* const names[] = {
        "speed_down", "magnet", "triple", "enlarge_bat", "gun", "destroy_robots", "laser", "defence", "big_ball",
        "score", "life", "robot_score", "bricks", "explosive_ball", "reflector", "flamer", "bat_attraction",
        "cannon", "speed_up", "evil_guard", "small_ball", "repair_bricks", "bombing", "crazy_ball",
        "invisible_bricks", "blink_ball", "drunk_ball", "freeze_robots", "brick_lightning", "meteor", "help",
        "flaks_off", "jumping_bricks", "unknown"};
    std::vector<cImage> icons;
    for (const char* name : names)
        icons.push_back(Read(std::string("texture/bonus/bonus_") + name + ".png"));
    for (size_t i = 0; i < icons.size(); ++i)
        for (size_t j = i + 1; j < icons.size(); ++j)
            EXPECT_GT(PictureDifference(icons[i], icons[j]), 4.0f) << names[i] << " and " << names[j];
}

} // namespace
