// One texture: its pixels while there is no device, its device texture while there is one.
#include "graphics/texture.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/log.h"
#include "graphics/image.h"

namespace orv
{

namespace
{

const char* const kSender = "cTexture";

bool IsPowerOfTwo(unsigned side)
{
    // A side of 0 counts as 1, as it does when the device texture is made. For 8, 8 & 7 is 0 and
    // passes; for 6, 6 & 5 is 4 and fails.
    side = std::max(1u, side);
    return (side & (side - 1)) == 0;
}

// Copies a level between the image's packed rows and the device's pitch-spaced ones; nothing when
// the device's rows are too short for the image's.
void CopyLevel(d3d8gl::Texture8* texture, unsigned level, cImage& image, bool toDevice)
{
    const unsigned code = static_cast<unsigned>(image.m_Format.code);
    const unsigned rowSize = cImage::GetRowSize(code, image.GetLevelWidth(level));
    const unsigned levelSize = image.GetLevelBytes(level);
    // Also keeps the row count below from dividing by zero.
    if (rowSize == 0) return;
    d3d8gl::D3DLOCKED_RECT locked{};
    if (d3d8gl::FAILED(texture->LockRect(level, &locked, nullptr, toDevice ? 0 : d3d8gl::D3DLOCK_READONLY)))
        return;
    // The pitch may be larger than a row, so rows are copied one by one: with 300-byte rows and a
    // pitch of 512, the second row starts at byte 300 in the image and at byte 512 on the device.
    if (locked.pBits && locked.Pitch >= static_cast<int>(rowSize))
    {
        std::uint8_t* pixels = image.GetLevel(level);
        std::uint8_t* device = static_cast<std::uint8_t*>(locked.pBits);
        for (unsigned row = 0; row < levelSize / rowSize; ++row)
        {
            std::uint8_t* packed = pixels + static_cast<size_t>(row) * rowSize;
            std::uint8_t* pitched = device + static_cast<size_t>(row) * static_cast<size_t>(locked.Pitch);
            if (toDevice)
                std::memcpy(pitched, packed, rowSize);
            else
                std::memcpy(packed, pitched, rowSize);
        }
    }
    // Runs even if no row was copied, because a lock that succeeded has to be released.
    texture->UnlockRect(level);
}

} // namespace

cTextureManager* g_pTextureManager = nullptr;

// Copies the image first, so the caller's pixels are left alone by the conversion.
cTexture::cTexture(const string& name, const cImage& image, bool asDefault)
    : cTexture(name, cImage(image), asDefault)
{
}

cTexture::cTexture(const string& name, cImage&& image, bool asDefault)
    : cTexture(name, std::move(image), asDefault, false)
{
}

// The tag parameter says the pixels are already as ToDeviceOrder leaves them, so the conversion is
// skipped.
cTexture::cTexture(const string& name, cImage&& image, cDeviceOrder, bool asDefault)
    : cTexture(name, std::move(image), asDefault, true)
{
}

// Block-compressed data has no single pixels to reorder and stays as it is; other formats get red
// and blue swapped and are widened to 32 bits.
void cTexture::ToDeviceOrder(cImage& image)
{
    if (image.m_Format.IsBlock()) return;
    image.SwapRedBlue();
    image.ConvertTo32Bit();
}

cTexture::cTexture(const string& name, cImage&& image, bool asDefault, bool deviceOrder)
    : m_strName(name), m_pImage(std::make_unique<cImage>(std::move(image)))
{
    if (g_pTextureManager)
        g_pTextureManager->Add(this, asDefault);
    else
        LogError(kSender, "Constructor '%s'. Texture manager does not exist\n", name);
    if (!IsPowerOfTwo(m_pImage->m_Width)) LogWarn(kSender, "Constructor '%s'. NPOT texture width\n", name);
    if (!IsPowerOfTwo(m_pImage->m_Height)) LogWarn(kSender, "Constructor '%s'. NPOT texture height\n", name);
    if (!deviceOrder)
    {
        try
        {
            ToDeviceOrder(*m_pImage);
        }
        catch (const std::bad_alloc&)
        {
            // Registered already: the texture stays, empty, as one whose device texture failed.
            LogWarn(kSender, "Constructor '%s'. Out of memory\n", name);
            m_pImage.reset();
        }
    }
    // Has to come last: it uploads the pixels in their final order and then drops them. Without a
    // device they wait in m_pImage for OnCreateContext.
    if (g_pRender && g_pRender->HasDevice()) OnCreateContext();
}

cTexture::cTexture(const string& name) : m_strName(name), m_bRenderTarget(true)
{
    if (g_pTextureManager)
        g_pTextureManager->Add(this);
    else
        LogError(kSender, "Constructor '%s'. Texture manager does not exist\n", name);
    if (g_pRender && g_pRender->HasDevice()) OnCreateContext();
}

cTexture::~cTexture()
{
    // The device texture is meant to be gone by now through OnDeleteContext; this only reports
    // that it is not.
    if (m_pDeviceTexture) LogWarn(kSender, "Destructor '%s'. Device texture still in memory!\n", m_strName);
}

void cTexture::SetAddressMode(int mode)
{
    if (mode < static_cast<int>(d3d8gl::D3DTADDRESS_WRAP) ||
        mode > static_cast<int>(d3d8gl::D3DTADDRESS_BORDER))
    {
        LogWarn(kSender, "SetAddressMode '%s'. Unknown address mode %d\n", m_strName, mode);
        return;
    }
    // Kept here as well as in the device texture, since this value outlives it and is handed to
    // the next one.
    m_nAddress = mode;
    if (m_pDeviceTexture) m_pDeviceTexture->m_nAddress = mode;
}

bool cTexture::OnCreateContext()
{
    if (m_pDeviceTexture)
    {
        LogWarn(kSender, "OnCreateContext '%s'. Device texture already exist.\n", m_strName);
        return false;
    }
    // Without a device there is nothing to make, and the pixels must not go.
    if (!g_pRender || !g_pRender->HasDevice()) return true;
    if (m_bRenderTarget)
        CreateRenderTarget();
    else if (m_pImage)
        CreateDeviceTexture();
    // True even if the creation failed, which is only logged; false means that a device texture
    // was there already.
    return true;
}

void cTexture::CreateRenderTarget()
{
    // Halved from the size asked each time, so one small context does not shrink it for good.
    const recti& context = g_pRender->m_Viewport;
    unsigned width = m_nTargetWidth, height = m_nTargetHeight;
    // Both sides are halved together, which keeps the proportions, until the target fits or one
    // side reaches 1. A target of 1024 x 1024 in an 800 x 600 context becomes 512 x 512.
    while ((static_cast<long>(context.w) < static_cast<long>(width) ||
            static_cast<long>(context.h) < static_cast<long>(height)) &&
           width > 1 && height > 1)
    {
        width /= 2;
        height /= 2;
    }
    m_pDeviceTexture = g_pRender->CreateRenderTarget(width, height);
    if (m_pDeviceTexture) m_pDeviceTexture->m_nAddress = m_nAddress;
    if (!m_pDeviceTexture) LogWarn(kSender, "OnCreateContext '%s'. Can't create render target.\n", m_strName);
}

void cTexture::CreateDeviceTexture()
{
    cDeviceTexture desc;
    desc.m_nWidth = std::max(1u, m_pImage->m_Width);
    desc.m_nHeight = std::max(1u, m_pImage->m_Height);
    desc.m_nDepth = 1;
    desc.m_Format = m_pImage->m_Format;
    desc.m_nFilter = m_pImage->m_LevelCount > 1 ? cRender::e_FilterBilinear : cRender::e_FilterLinear;
    desc.m_nAddress = m_nAddress;
    // A file may hold fewer levels than the full chain; the device samples only those.
    desc.m_nLevels = m_pImage->m_LevelCount;
    try
    {
        m_pDeviceTexture = g_pRender->CreateTexture(desc);
        if (m_pDeviceTexture)
        {
            d3d8gl::Texture8* texture = m_pDeviceTexture->m_pTexture;
            // The image and the device texture may differ in their number of levels, so the copy
            // stops at the shorter chain.
            const unsigned levels = std::min<unsigned>(m_pImage->m_LevelCount, texture->GetLevelCount());
            for (unsigned i = 0; i < levels; ++i)
                CopyLevel(texture, i, *m_pImage, true);
        }
        else
            LogWarn(kSender, "OnCreateContext '%s'. Can't create texture\n", m_strName);
    }
    catch (const std::bad_alloc&)
    {
        // Drops a texture that may have been filled only in part.
        m_pDeviceTexture.reset();
        LogWarn(kSender, "OnCreateContext '%s'. Out of memory\n", m_strName);
    }
    // Without a device texture the texture stays empty: the pixels are not kept twice.
    m_pImage.reset();
}

// Saves the pixels before the device texture goes, so that the next OnCreateContext can rebuild
// it. The content of a render target is not saved; it is made anew and empty of the old picture.
void cTexture::OnDeleteContext()
{
    if (!m_pDeviceTexture)
    {
        LogWarn(kSender, "OnDeleteContext '%s'. Device texture not found.\n", m_strName);
        return;
    }
    d3d8gl::Texture8* texture = m_pDeviceTexture->m_pTexture;
    // The upload dropped m_pImage, so it is normally null here. The pixels come back in device
    // order, and the next upload needs no conversion.
    if (!m_bRenderTarget && !m_pImage && texture)
    {
        try
        {
            // As many levels as the device texture has, which may be fewer than the chain.
            m_pImage.reset(new cImage(static_cast<unsigned>(m_pDeviceTexture->m_Format.code),
                                      m_pDeviceTexture->m_nWidth, m_pDeviceTexture->m_nHeight,
                                      texture->GetLevelCount()));
            for (unsigned i = 0; i < m_pImage->m_LevelCount; ++i)
                CopyLevel(texture, i, *m_pImage, false);
        }
        catch (const std::bad_alloc&)
        {
            // The pixels are lost; the texture comes back empty with the next device.
            m_pImage.reset();
            LogWarn(kSender, "OnDeleteContext '%s'. Out of memory\n", m_strName);
        }
    }
    // Released only after the copy, which reads through the raw pointer taken from it.
    m_pDeviceTexture.reset();
}

unsigned cTexture::GetWidth() const
{
    // The device texture comes first because a render target may have been halved to fit the
    // context; without one, the size asked for is reported. 0 means that there are neither pixels
    // nor a device texture.
    if (m_pDeviceTexture) return m_pDeviceTexture->m_nWidth;
    if (m_bRenderTarget) return m_nTargetWidth;
    if (m_pImage) return std::max(1u, m_pImage->m_Width);
    return 0;
}

unsigned cTexture::GetHeight() const
{
    if (m_pDeviceTexture) return m_pDeviceTexture->m_nHeight;
    if (m_bRenderTarget) return m_nTargetHeight;
    if (m_pImage) return std::max(1u, m_pImage->m_Height);
    return 0;
}

bool IsAlpha(const cTexture* texture)
{
    if (!texture) return false;
    // The device texture's format is used while there is one, since the image is dropped after the
    // upload.
    if (const cDeviceTexture* device = texture->GetDeviceTexture()) return device->m_Format.alpha != 0;
    // Without its device texture a render target has no format to look at, so the answer is false
    // with a warning.
    if (texture->IsRenderTarget())
    {
        LogWarn("cRender", "IsAlpha '%s'. Can't determinate alpha of render-target\n", texture->GetName());
        return false;
    }
    if (const cImage* image = texture->GetImage()) return image->m_Format.alpha != 0;
    return false;
}

} // namespace orv
