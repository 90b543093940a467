// The texture manager: the textures by name with the checkerboard default, following the device.
#include <memory>

#include "core/engine_managers.h"
#include "core/format.h"
#include "core/log.h"
#include "graphics/image.h"
#include "graphics/texture.h"
#include "gui/gui_draw.h"

namespace orv
{

namespace
{

constexpr unsigned kDefaultSide = 64;

// 8 x 8 squares, white where the square's column and row add up to an even number, red elsewhere.
cImage MakeCheckerboard()
{
    cImage image(cImage::e_RGB, kDefaultSide, kDefaultSide, 1);
    std::uint8_t* p = image.GetLevel(0);
    // The pixels are written as one run of three bytes each, with no gap between rows.
    for (unsigned y = 0; y < kDefaultSide; ++y)
        for (unsigned x = 0; x < kDefaultSide; ++x, p += 3)
        {
            // Pixel (8, 0) is in square (1, 0), an odd sum, so red; pixel (8, 8) is in square (1,
            // 1), an even sum, so white.
            const bool white = (x / 8 + y / 8) % 2 == 0;
            p[0] = 255;
            p[1] = white ? 255 : 0;
            p[2] = white ? 255 : 0;
        }
    return image;
}

// Calls `act` on the default first, then on every other texture; slots holding the default (empty
// ones read as the default) are passed over.
template <class F> void ForEach(const cTextureManager& textures, bool withDefault, F act)
{
    cTexture* fallback = textures.Default();
    if (withDefault && fallback) act(*fallback);
    // Slot 0 is the default, already handled above or left out on request.
    for (unsigned slot = 1; slot < textures.Count(); ++slot)
    {
        cTexture* texture = textures.Get(slot);
        // Without the comparison, act would run on the default once more for each empty slot, even
        // when withDefault is false.
        if (texture && texture != fallback) act(*texture);
    }
}

// The GUI's lookup of textures by name.
unsigned FindByName(const string& name)
{
    // Without a manager the answer is 0, the same slot a failed lookup gives.
    return g_pTextureManager ? g_pTextureManager->Find(name) : 0;
}

const char* const kFrame = "  +-----+--------------------------+----+---------------+---+---+----------+\n";

} // namespace

void cTextureManager::OnCreateContext()
{
    // The results are dropped: false only tells that a texture already has its device texture.
    ForEach(*this, true, [](cTexture& t) { t.OnCreateContext(); });
}

void cTextureManager::OnDeleteContext()
{
    ForEach(*this, true, [](cTexture& t) { t.OnDeleteContext(); });
}

void cTextureManager::ReleaseRenderTargets()
{
    // The default can be left out because the render-target constructor has no way to ask for that
    // role. Ordinary pictures are not touched here.
    ForEach(*this, false,
            [](cTexture& t)
            {
                if (t.IsRenderTarget()) t.OnDeleteContext();
            });
}

void cTextureManager::RestoreRenderTargets()
{
    // Each target is made anew at a size worked out from the one asked for; what had been drawn
    // into it is gone.
    ForEach(*this, false,
            [](cTexture& t)
            {
                if (t.IsRenderTarget()) t.OnCreateContext();
            });
}

bool cTextureManager::Dump() const
{
    LogPrint("Textures.\n");
    LogPrint(kFrame);
    LogPrint("  |  N  |                     name | Tg |     dimension | M | C | size(kb) |\n");
    LogPrint(kFrame);
    int rows = 0;
    long long total = 0;
    const cTexture* fallback = Default();
    for (unsigned slot = 0; slot < Count(); ++slot)
    {
        const cTexture* texture = Get(slot);
        // An empty slot reads as the default, which is listed once, in row 0.
        if (!texture || (slot > 0 && texture == fallback)) continue;
        // The device texture's values; without one, what the texture holds until a device exists
        // (its pixels, or a render target's asked size), and nothing for a failed creation.
        unsigned width = texture->GetWidth(), height = texture->GetHeight(), levels = 1;
        cImage::cFormatInfo format = cImage::GetFormatInfo(cImage::e_None);
        bool mipmapped = false;
        if (const cDeviceTexture* device = texture->GetDeviceTexture())
        {
            format = device->m_Format;
            // A filter code above linear is taken to mean that mipmaps are in use. At or below it
            // only level 0 is counted, even if m_nLevels is larger.
            mipmapped = device->m_nFilter > cRender::e_FilterLinear;
            levels = mipmapped ? device->m_nLevels : 1;
        }
        else if (const cImage* image = texture->GetImage())
        {
            format = image->m_Format;
            mipmapped = image->m_LevelCount > 1;
            levels = image->m_LevelCount;
        }
        long long bytes = 0;
        // Each level halves both sides, and the maximum keeps the shorter one from reaching 0: at
        // level 7 a 256 x 64 texture would be 2 x 0 and is counted as 2 x 1.
        for (unsigned i = 0; i < levels; ++i)
            bytes += cImage::GetLevelSize(static_cast<unsigned>(format.code), std::max(1u, width >> i),
                                          std::max(1u, height >> i));
        string dimension;
        // The arguments are named variables because the formatting calls take their addresses. A
        // 64 x 64 texture of three channels gives "  64x  64x 24", 13 characters, which fills its
        // column in kFrame.
        const cFormatArg w(width), h(height), bits(format.channels * 8);
        FormatString(dimension, "%4ix%4ix %2i", &w, &h, &bits);
        // Kilobytes are rounded down per row, while the total is summed in bytes. Two textures of
        // 1536 bytes show 1 each but add up to 3.
        const cFormatArg n(static_cast<int>(slot)), name(texture->GetName()),
            kind(texture->IsRenderTarget() ? "RT" : "2D"), dim(dimension), mip(mipmapped ? "X" : " "),
            block(format.IsBlock() ? "X" : " "), kb(static_cast<int>(bytes / 1024));
        LogPrint("  | %3i | %24s | %2s | %12s | %s | %s | %8i |\n", &n, &name, &kind, &dim, &mip, &block,
                 &kb);
        ++rows;
        total += bytes;
    }
    LogPrint(kFrame);
    const cFormatArg count(rows), size(static_cast<int>(total / 1024));
    LogPrint("   Total Count: %i. Total Size: %i kb.\n", &count, &size);
    return true;
}

bool CreateTextureManager()
{
    if (g_pTextureManager)
    {
        LogWarn("CreateTextureManager", "Already exist\n");
        return false;
    }
    // The pointer has to be set before the checkerboard is made, because a texture registers
    // itself through it and the manager then owns it. The checkerboard comes first so that it
    // takes slot 0.
    g_pTextureManager = new cTextureManager();
    new cTexture("unnamed", MakeCheckerboard(), true);
    if (g_pRender) g_pRender->SetRenderTargetOwner(g_pTextureManager);
    SetTextureFinder(FindByName);
    LogText("CreateTextureManager", "Ok\n");
    return true;
}

void DestroyTextureManager()
{
    if (!g_pTextureManager)
    {
        LogWarn("DestroyTextureManager", "Manager does not exist\n");
        return;
    }
    // The renderer and the GUI are detached before the delete, so neither can call into a manager
    // that is gone.
    if (g_pRender) g_pRender->SetRenderTargetOwner(nullptr);
    SetTextureFinder(nullptr);
    delete g_pTextureManager;
    g_pTextureManager = nullptr;
    LogText("DestroyTextureManager", "Ok\n");
}

void TextureManagerOnCreateContext()
{
    // A device made before the manager loses nothing: a texture constructed while a device exists
    // makes its device texture at once.
    if (g_pTextureManager) g_pTextureManager->OnCreateContext();
}

void TextureManagerOnDeleteContext()
{
    // The device must still be alive here, as the pictures are read back from it.
    if (g_pTextureManager) g_pTextureManager->OnDeleteContext();
}

} // namespace orv
