// Textures and the texture manager over the recording device: pixels before and after the device,
// window re-creation, render targets and device loss.
#include "graphics/texture.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/engine_managers.h"
#include "graphics/image.h"
#include "gui/gui_draw.h"
#include "render_test_util.h"

namespace
{

using orv::cDeviceTexture;
using orv::cImage;
using orv::cTexture;
using orv::g_pTextureManager;
using Bytes = std::vector<std::uint8_t>;

// Starts each test with a texture manager but no window, so a test decides whether its textures
// are made before or after the device. CreateWindow and DestroyWindow then move the pixels between
// a texture's image and its device texture.
class TextureTest : public orv_test::cRecordRenderTest
{
protected:
    void SetUp() override
    {
        cRecordRenderTest::SetUp();
        orv::CreateTextureManager();
    }
    void TearDown() override
    {
        // A test may already have destroyed the manager or freed the device, so both are checked.
        // Device textures are given up first, because a texture destroyed while it still has one
        // logs a warning, and the manager goes before the base class takes the renderer down.
        if (g_pTextureManager && Render().HasDevice()) g_pTextureManager->OnDeleteContext();
        if (g_pTextureManager) orv::DestroyTextureManager();
        cRecordRenderTest::TearDown();
    }
    // The window's steps: device, then every texture's device side; the reverse on the way out.
    void CreateWindow(int width = 800, int height = 600)
    {
        ASSERT_EQ(Init(), 0);
        // Set before OnCreateContext because render targets take their size from the viewport.
        Render().m_Viewport = recti(0, 0, width, height);
        g_pTextureManager->OnCreateContext();
    }
    void DestroyWindow()
    {
        // The textures read their pixels back from the device here, so this has to run before Free
        // takes the device away.
        g_pTextureManager->OnDeleteContext();
        Render().Free();
    }

    // What a device texture holds in a level, read as packed rows of the texture's format.
    static Bytes DeviceLevel(const cDeviceTexture* device, unsigned level)
    {
        d3d8gl::Texture8* texture = device->m_pTexture;
        d3d8gl::D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(level, &desc);
        const unsigned code = static_cast<unsigned>(device->m_Format.code);
        // DXT levels are stored in rows of 4 x 4 blocks, so the number of rows comes from the byte
        // sizes and not from the height: 8 x 8 DXT1 is 32 bytes in two rows of 16.
        const unsigned rowSize = cImage::GetRowSize(code, desc.Width);
        const unsigned rows = cImage::GetLevelSize(code, desc.Width, desc.Height) / rowSize;
        d3d8gl::D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(level, &locked, nullptr, d3d8gl::D3DLOCK_READONLY), d3d8gl::D3D_OK);
        Bytes out;
        for (unsigned r = 0; r < rows; ++r)
        {
            // The device may pad its rows, so the step is Pitch while only rowSize bytes are
            // copied. Padding would otherwise spoil the comparison with an image.
            const std::uint8_t* row = static_cast<const std::uint8_t*>(locked.pBits) + r * locked.Pitch;
            out.insert(out.end(), row, row + rowSize);
        }
        texture->UnlockRect(level);
        return out;
    }
    static Bytes ImageLevel(const cImage& image, unsigned level)
    {
        return Bytes(image.GetLevel(level), image.GetLevel(level) + image.GetLevelBytes(level));
    }
};

// Levels whose every byte differs.
cImage Filled(unsigned code, unsigned w, unsigned h, unsigned levels)
{
    cImage image(code, w, h, levels);
    // The values wrap at 256, and because 13 is odd they repeat only after 256 bytes. Level 0
    // begins 1, 14, 27 and level 1 begins 8, 21, 34, so exchanged channels or mixed-up levels show
    // in a comparison.
    for (unsigned i = 0; i < image.m_LevelCount; ++i)
        for (unsigned b = 0; b < image.GetLevelBytes(i); ++b)
            image.GetLevel(i)[b] = static_cast<std::uint8_t>(b * 13 + i * 7 + 1);
    return image;
}

// The checkerboard in the device's byte order: blue, green, red, pad.
Bytes Checkerboard()
{
    Bytes out;
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 0; x < 64; ++x)
        {
            // Squares are 8 pixels wide and the first is white. At x 8, y 0 the sum is 1, so blue
            // and green are 0 and the square is red; red and pad stay 255 in both kinds.
            const bool white = (x / 8 + y / 8) % 2 == 0;
            out.insert(out.end(), {std::uint8_t(white ? 255 : 0), std::uint8_t(white ? 255 : 0), 255, 255});
        }
    return out;
}

TEST_F(TextureTest, TheCheckerboardStandsInForAMissingTexture)
{
    EXPECT_TRUE(Logged("text CreateTextureManager: Ok\n"));
    // SetUp has already made the manager, so a second call is refused and returns false.
    EXPECT_FALSE(orv::CreateTextureManager());
    EXPECT_TRUE(Logged("warning CreateTextureManager: Already exist\n"));

    cTexture* fallback = g_pTextureManager->GetByName("no such texture");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback, g_pTextureManager->Default());
    EXPECT_EQ(fallback->GetName(), "unnamed");
    EXPECT_EQ(g_pTextureManager->Find("no such texture"), 0u);
    // An index not in use also leads to the fallback and not to null.
    EXPECT_EQ(g_pTextureManager->GetAt(12345), fallback);
    // Before the device: the pixels, already in the device's order.
    ASSERT_NE(fallback->GetImage(), nullptr);
    EXPECT_EQ(fallback->GetImage()->m_Format.code, cImage::e_RGBX);
    EXPECT_EQ(ImageLevel(*fallback->GetImage(), 0), Checkerboard());

    CreateWindow();
    ASSERT_NE(fallback->GetDeviceTexture(), nullptr);
    // A texture keeps its pixels in one place at a time: once the device texture is made from the
    // image, the image is dropped.
    EXPECT_EQ(fallback->GetImage(), nullptr);
    EXPECT_EQ(DeviceLevel(fallback->GetDeviceTexture(), 0), Checkerboard());
    EXPECT_EQ(fallback->GetWidth(), 64u);
}

TEST_F(TextureTest, PixelsWaitForTheDeviceAndSurviveWindowRecreation)
{
    const cImage rgb = Filled(cImage::e_RGB, 4, 2, 1);
    const cImage rgba = Filled(cImage::e_RGBA, 2, 2, 1);
    // Four levels, 8, 4, 2 and 1 pixels wide, are the full chain, in contrast to the shortened one
    // below.
    const cImage dxt1 = Filled(cImage::e_DXT1, 8, 8, 4);
    const cImage dxt5 = Filled(cImage::e_DXT5, 16, 16, 2); // fewer levels than the chain of 5
    const cImage grey = Filled(cImage::e_L8A8, 4, 4, 1);
    cTexture* tRgb = new cTexture("rgb", rgb);
    cTexture* tRgba = new cTexture("rgba", rgba);
    cTexture* tDxt1 = new cTexture("dxt1", dxt1);
    cTexture* tDxt5 = new cTexture("dxt5", dxt5);
    cTexture* tGrey = new cTexture("grey", grey);
    EXPECT_EQ(g_pTextureManager->GetByName("dxt5"), tDxt5);
    // The GUI finds them by name too.
    EXPECT_EQ(g_pTextureManager->GetAt(orv::FindTexture("dxt5")), tDxt5);
    EXPECT_EQ(orv::FindTexture("no such texture"), 0u);
    // Made before the window: only the pixels, kept when asked for a device side too early.
    g_pTextureManager->OnCreateContext();
    for (cTexture* t : {tRgb, tRgba, tDxt1, tDxt5, tGrey})
    {
        EXPECT_EQ(t->GetDeviceTexture(), nullptr);
        EXPECT_NE(t->GetImage(), nullptr);
    }

    // An RGB image arrives as 32-bit with red and blue exchanged; others as they are.
    Bytes bgrx;
    // The 4 x 2 image has 8 pixels. The first is stored as 1, 14, 27 and has to arrive as 27, 14,
    // 1, 255.
    for (unsigned p = 0; p < 8; ++p)
        bgrx.insert(bgrx.end(),
                    {rgb.GetLevel(0)[p * 3 + 2], rgb.GetLevel(0)[p * 3 + 1], rgb.GetLevel(0)[p * 3], 255});
    Bytes bgra = ImageLevel(rgba, 0);
    // Only the first and third byte of a pixel change places; green and alpha stay. The first
    // pixel 1, 14, 27, 40 becomes 27, 14, 1, 40.
    for (size_t p = 0; p < bgra.size(); p += 4)
        std::swap(bgra[p], bgra[p + 2]);

    // The first window is filled from the original images, the later ones from pixels read back at
    // the previous DestroyWindow. Exchanging red and blue on every upload would therefore give
    // wrong colours in the second window.
    for (int window = 0; window < 3; ++window)
    {
        SCOPED_TRACE(window);
        CreateWindow();
        for (cTexture* t : {tRgb, tRgba, tDxt1, tDxt5, tGrey})
        {
            ASSERT_NE(t->GetDeviceTexture(), nullptr) << t->GetName();
            EXPECT_EQ(t->GetImage(), nullptr);
        }
        EXPECT_EQ(tRgb->GetDeviceTexture()->m_Format.code, cImage::e_RGBX);
        EXPECT_EQ(DeviceLevel(tRgb->GetDeviceTexture(), 0), bgrx);
        EXPECT_EQ(DeviceLevel(tRgba->GetDeviceTexture(), 0), bgra);
        EXPECT_EQ(DeviceLevel(tGrey->GetDeviceTexture(), 0), ImageLevel(grey, 0));
        ASSERT_EQ(tDxt1->GetDeviceTexture()->m_pTexture->GetLevelCount(), 4u);
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_EQ(DeviceLevel(tDxt1->GetDeviceTexture(), i), ImageLevel(dxt1, i)) << "level " << i;
        // The device texture has exactly the levels the image brought.
        ASSERT_EQ(tDxt5->GetDeviceTexture()->m_pTexture->GetLevelCount(), 2u);
        for (unsigned i = 0; i < 2; ++i)
            EXPECT_EQ(DeviceLevel(tDxt5->GetDeviceTexture(), i), ImageLevel(dxt5, i)) << "level " << i;

        DestroyWindow();
        for (cTexture* t : {tRgb, tRgba, tDxt1, tDxt5, tGrey})
        {
            EXPECT_EQ(t->GetDeviceTexture(), nullptr);
            ASSERT_NE(t->GetImage(), nullptr);
        }
        // What comes back is in the device's order, not the RGB of the source, so the next upload
        // needs no conversion.
        EXPECT_EQ(ImageLevel(*tRgb->GetImage(), 0), bgrx);
        EXPECT_EQ(tDxt5->GetImage()->m_LevelCount, 2u);
        EXPECT_EQ(ImageLevel(*tDxt5->GetImage(), 1), ImageLevel(dxt5, 1));
        EXPECT_EQ(tDxt1->GetImage()->m_LevelCount, 4u);
        EXPECT_EQ(ImageLevel(*tDxt1->GetImage(), 3), ImageLevel(dxt1, 3));
    }
    // The log is not cleared in this test, so this also covers the OnCreateContext call made
    // without a device.
    EXPECT_EQ(m_Log.All().find("warning"), std::string::npos) << m_Log.All();
}

TEST_F(TextureTest, TexturesMadeWithADeviceGetTheirDeviceTextureAtOnce)
{
    CreateWindow();
    m_Log.entries.clear();
    // 100 is no power of two but 64 is, so only the width is reported; the 64 x 48 texture is the
    // opposite case. The warning does not stop either device texture from being made.
    cTexture* npot = new cTexture("npot", Filled(cImage::e_RGB, 100, 64, 1));
    cTexture* tall = new cTexture("tall", Filled(cImage::e_L8, 64, 48, 1));
    EXPECT_TRUE(Logged("warning cTexture: Constructor 'npot'. NPOT texture width\n"));
    EXPECT_FALSE(Logged("Constructor 'npot'. NPOT texture height"));
    EXPECT_TRUE(Logged("warning cTexture: Constructor 'tall'. NPOT texture height\n"));
    ASSERT_NE(npot->GetDeviceTexture(), nullptr);
    EXPECT_EQ(npot->GetWidth(), 100u);
    EXPECT_EQ(npot->GetHeight(), 64u);
    EXPECT_NE(tall->GetDeviceTexture(), nullptr);

    m_Log.entries.clear();
    // A second call while the device texture exists returns false with a warning and makes no
    // other.
    EXPECT_FALSE(npot->OnCreateContext());
    EXPECT_TRUE(Logged("warning cTexture: OnCreateContext 'npot'. Device texture already exist.\n"));
}

TEST_F(TextureTest, AFailedCreationLeavesAnEmptyTexture)
{
    CreateWindow();
    // Makes the recording device refuse textures until the flag is cleared, which has to happen
    // before the next CreateWindow for the render target to recover.
    d3d8gl::RecordConfig().bFailTextures = true;
    m_Log.entries.clear();
    cTexture* lost = new cTexture("lost", Filled(cImage::e_RGB, 8, 8, 1));
    cTexture* target = new cTexture("rt_lost");
    EXPECT_TRUE(Logged("warning cTexture: OnCreateContext 'lost'. Can't create texture\n"));
    EXPECT_TRUE(Logged("warning cTexture: OnCreateContext 'rt_lost'. Can't create render target.\n"));
    EXPECT_EQ(lost->GetDeviceTexture(), nullptr);
    // The pixels are dropped although the upload failed, so the texture has neither side left: its
    // width reads 0 and it reports no alpha.
    EXPECT_EQ(lost->GetImage(), nullptr);
    EXPECT_EQ(lost->GetWidth(), 0u);
    EXPECT_FALSE(orv::IsAlpha(lost));

    d3d8gl::RecordConfig().bFailTextures = false;
    DestroyWindow();
    EXPECT_TRUE(Logged("warning cTexture: OnDeleteContext 'lost'. Device texture not found.\n"));
    CreateWindow();
    EXPECT_EQ(lost->GetDeviceTexture(), nullptr); // nothing left to make it from
    // A render target needs no stored pixels, so a later context can make it even though the first
    // attempt failed.
    EXPECT_NE(target->GetDeviceTexture(), nullptr);
}

TEST_F(TextureTest, RenderTargetsAreHalvedFromTheSizeAskedEachTime)
{
    CreateWindow(800, 600);
    cTexture* menu = new cTexture("rt_menu");
    // The constructor that takes only a name received no image, and the result is a render target.
    EXPECT_TRUE(menu->IsRenderTarget());
    ASSERT_NE(menu->GetDeviceTexture(), nullptr);
    EXPECT_EQ(menu->GetWidth(), 512u);
    EXPECT_EQ(menu->GetHeight(), 512u);

    // Each context in turn, the target made again for it.
    const struct
    {
        int w, h;
        unsigned side;
    } contexts[] = {{400, 300, 256}, {800, 600, 512}, {100, 600, 64}, {1024, 768, 512}, {512, 511, 256}};
    // The side starts at the 512 asked and is halved until it fits both dimensions: 400 x 300
    // gives 256, 100 x 600 goes through 256 and 128 to 64, and 512 x 511 misses by one pixel and
    // gives 256. Returning to 800 x 600 gives 512 again, which fails if halving starts from the
    // last size used. 1024 x 768 does not enlarge it.
    for (const auto& c : contexts)
    {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        g_pTextureManager->ReleaseRenderTargets();
        EXPECT_EQ(menu->GetDeviceTexture(), nullptr);
        EXPECT_EQ(menu->GetWidth(), 512u); // the size asked, while there is none
        // The viewport changes between release and restore, since the restore reads it to choose
        // the new size.
        Render().m_Viewport = recti(0, 0, c.w, c.h);
        g_pTextureManager->RestoreRenderTargets();
        ASSERT_NE(menu->GetDeviceTexture(), nullptr);
        EXPECT_EQ(menu->GetWidth(), c.side);
        EXPECT_EQ(menu->GetHeight(), c.side);
    }
}

TEST_F(TextureTest, RenderTargetIsMadeAgainAfterADeviceLossPicturesKeepTheirs)
{
    CreateWindow();
    cTexture* menu = new cTexture("rt_menu");
    cTexture* picture = new cTexture("picture", Filled(cImage::e_RGBA, 4, 4, 1));
    const cDeviceTexture* pictureDevice = picture->GetDeviceTexture();
    const Bytes pictureBytes = DeviceLevel(pictureDevice, 0);
    ASSERT_NE(menu->GetDeviceTexture(), nullptr);
    // Clears the calls made so far, so the counts below cover only the loss and the recovery.
    Calls().Clear();

    d3d8gl::LastRecordDevice()->SimulateLoss(1);
    Render().SwapBuffers();
    int frames = 0;
    // Begin returns non-zero while no frame can be drawn. The counter rises only on such a result
    // and stops the loop at 10, so a device that does not recover fails the assertion below and
    // does not hang the test.
    while (Render().Begin() != 0 && ++frames < 10)
    {
    }
    Render().End();
    ASSERT_LT(frames, 10);
    EXPECT_EQ(Calls().Count("Reset("), 1u);
    // The target was released before the reset and made again after it, at the same size.
    ASSERT_NE(menu->GetDeviceTexture(), nullptr);
    EXPECT_EQ(menu->GetWidth(), 512u);
    // One level and usage 1, which is D3DUSAGE_RENDERTARGET in Direct3D 8. A single match means
    // that the target was made once, not again on each attempt.
    EXPECT_EQ(Calls().Matching("CreateTexture(512, 512, 1, 1,").size(), 1u) << Calls().Dump();
    // The same device texture object with the same bytes shows that the picture was not uploaded
    // again.
    EXPECT_EQ(picture->GetDeviceTexture(), pictureDevice);
    EXPECT_EQ(DeviceLevel(picture->GetDeviceTexture(), 0), pictureBytes);
}

TEST_F(TextureTest, AddressModeReachesTheDeviceTextureAndOutlivesIt)
{
    cTexture* shine = new cTexture("shine", Filled(cImage::e_RGBA, 4, 4, 1));
    shine->SetAddressMode(d3d8gl::D3DTADDRESS_CLAMP); // before the device: kept for it
    CreateWindow();
    ASSERT_NE(shine->GetDeviceTexture(), nullptr);
    EXPECT_EQ(shine->GetDeviceTexture()->m_nAddress, d3d8gl::D3DTADDRESS_CLAMP);
    Render().SetTexture(shine->GetDeviceTexture());
    // The mode reaches the device when the texture is set on a stage: here stage 0 receives 3, the
    // value of D3DTADDRESS_CLAMP.
    EXPECT_EQ(Calls().Count("SetTextureStageState(0, 13, 3)"), 1u) << Calls().Dump(); // address u

    // On the current device texture, and on the one made after the window is made again.
    shine->SetAddressMode(d3d8gl::D3DTADDRESS_MIRROR);
    EXPECT_EQ(shine->GetDeviceTexture()->m_nAddress, d3d8gl::D3DTADDRESS_MIRROR);
    DestroyWindow();
    CreateWindow();
    ASSERT_NE(shine->GetDeviceTexture(), nullptr);
    EXPECT_EQ(shine->GetDeviceTexture()->m_nAddress, d3d8gl::D3DTADDRESS_MIRROR);

    // A refused value leaves the earlier mode in place, both on the texture and on its device
    // texture.
    for (int bad : {0, 5, -1})
    {
        m_Log.entries.clear();
        shine->SetAddressMode(bad);
        EXPECT_TRUE(
            Logged("warning cTexture: SetAddressMode 'shine'. Unknown address mode " + std::to_string(bad)))
            << m_Log.All();
        EXPECT_EQ(shine->GetAddressMode(), d3d8gl::D3DTADDRESS_MIRROR);
        EXPECT_EQ(shine->GetDeviceTexture()->m_nAddress, d3d8gl::D3DTADDRESS_MIRROR);
    }
}

TEST_F(TextureTest, AlphaComesFromTheDeviceTextureOrThePixels)
{
    cTexture* rgba = new cTexture("rgba", Filled(cImage::e_RGBA, 2, 2, 1));
    cTexture* rgb = new cTexture("rgb", Filled(cImage::e_RGB, 2, 2, 1));
    cTexture* dxt5 = new cTexture("dxt5", Filled(cImage::e_DXT5, 4, 4, 1));
    cTexture* target = new cTexture("rt_menu");
    EXPECT_TRUE(orv::IsAlpha(rgba));
    EXPECT_FALSE(orv::IsAlpha(rgb));
    EXPECT_TRUE(orv::IsAlpha(dxt5));
    m_Log.entries.clear();
    // Without a window the target has neither pixels nor a device texture to ask, so the answer is
    // false with a warning.
    EXPECT_FALSE(orv::IsAlpha(target));
    EXPECT_EQ(m_Log.All(), "warning cRender: IsAlpha 'rt_menu'. Can't determinate alpha of render-target\n");

    CreateWindow();
    EXPECT_TRUE(orv::IsAlpha(rgba));
    // On the device this texture is 32-bit RGBX, so the answer has to come from the format and not
    // from the number of bits.
    EXPECT_FALSE(orv::IsAlpha(rgb));
    EXPECT_TRUE(orv::IsAlpha(dxt5));
}

TEST_F(TextureTest, DumpListsEveryTextureOnce)
{
    // Constructing a texture registers it, and the table lists them in that order after the
    // manager's own "unnamed".
    new cTexture("logo", Filled(cImage::e_RGB, 128, 64, 1));
    new cTexture("stone", Filled(cImage::e_DXT1, 256, 256, 9));
    new cTexture("rt_menu");
    CreateWindow();
    m_Log.entries.clear();
    EXPECT_TRUE(g_pTextureManager->Dump());
    const std::string frame =
        "  +-----+--------------------------+----+---------------+---+---+----------+\n";
    // The sizes are those on the device: the RGB logo is widened to 32 bits, so 128 x 64 x 4 bytes
    // is 32 kb. 43704 bytes are 42.7 kb and are shown as 42. The 512 x 512 target takes 1024 kb,
    // which makes 16 + 32 + 42 + 1024 = 1114.
    const std::vector<std::string> want = {
        "Textures.\n",
        frame,
        "  |  N  |                     name | Tg |     dimension | M | C | size(kb) |\n",
        frame,
        "  |   0 |                  unnamed | 2D |   64x  64x 32 |   |   |       16 |\n",
        "  |   1 |                     logo | 2D |  128x  64x 32 |   |   |       32 |\n",
        // 256 x 256 DXT1 is 32 kb, the whole chain 43704 bytes.
        "  |   2 |                    stone | 2D |  256x 256x 24 | X | X |       42 |\n",
        "  |   3 |                  rt_menu | RT |  512x 512x 32 |   |   |     1024 |\n",
        frame,
        "   Total Count: 4. Total Size: 1114 kb.\n",
    };
    EXPECT_EQ(m_Log.entries, want);
}

TEST_F(TextureTest, DestroyingTheManagerDeletesEveryTexture)
{
    new cTexture("kept", Filled(cImage::e_RGB, 4, 4, 1));
    CreateWindow();
    m_Log.entries.clear();
    // Destroyed while the device still has them: each says so.
    orv::DestroyTextureManager();
    // TearDown relies on this null to skip a manager that a test has already destroyed.
    EXPECT_EQ(g_pTextureManager, nullptr);
    EXPECT_TRUE(Logged("warning cTexture: Destructor 'unnamed'. Device texture still in memory!\n"));
    EXPECT_TRUE(Logged("warning cTexture: Destructor 'kept'. Device texture still in memory!\n"));
    EXPECT_TRUE(Logged("text DestroyTextureManager: Ok\n"));
    // The lookup by name has to work without a manager too, and answers 0 as for an unknown name.
    EXPECT_EQ(orv::FindTexture("kept"), 0u);
    // The renderer no longer calls it at a reset.
    d3d8gl::LastRecordDevice()->SimulateLoss(0);
    // The loss is met with the manager already deleted; if the renderer still held it, handling
    // the loss would call into a dead object.
    Render().SwapBuffers();
    EXPECT_EQ(Render().Begin(), 6);
}

} // namespace
