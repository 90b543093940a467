#pragma once
// Named textures and the texture manager. A texture holds its pixels in memory only while no device
// exists: the device texture is made as soon as there is a device, and read back when it goes.
// Render-target textures are drawn into by the program and lost on every device reset.
#include <memory>

#include "core/container.h"
#include "core/string.h"
#include "graphics/render.h"

namespace orv
{

class cImage;

class cTexture
{
public:
    // Size asked of a render target; halved to fit the drawing area when it is made.
    static constexpr unsigned kTargetSide = 512;

    // A picture: registers in the manager (as the default when asked), copies the image, and makes
    // the device texture when a device exists. The manager owns it; without one (an error is logged)
    // its maker does.
    cTexture(const string& name, const cImage& image, bool asDefault = false);
    // The same, taking the image's pixels over instead of copying them (a reader's fresh picture).
    cTexture(const string& name, cImage&& image, bool asDefault = false);
    // The same with an image that ToDeviceOrder has been given already.
    struct cDeviceOrder
    {
    };
    cTexture(const string& name, cImage&& image, cDeviceOrder, bool asDefault = false);
    // Puts a picture in the device's byte order and pixel size: blue, green, red, then alpha or a pad
    // byte. Block formats stay as they are. Throws std::bad_alloc.
    static void ToDeviceOrder(cImage& image);
    // A render target of kTargetSide x kTargetSide, registered, made when a device exists.
    explicit cTexture(const string& name);
    ~cTexture();
    cTexture(const cTexture&) = delete;
    cTexture& operator=(const cTexture&) = delete;

    // Makes the device texture from the pixels (which then go), or the render target; false only
    // when a device texture already exists.
    bool OnCreateContext();
    // Reads the pixels back (not for render targets) and releases the device texture.
    void OnDeleteContext();

    unsigned GetWidth() const;
    unsigned GetHeight() const;
    const string& GetName() const { return m_strName; }
    bool IsRenderTarget() const { return m_bRenderTarget; }
    // Null while there is no device, or when its creation failed.
    cDeviceTexture* GetDeviceTexture() const { return m_pDeviceTexture.get(); }
    // The pixels while no device texture holds them; null otherwise.
    const cImage* GetImage() const { return m_pImage.get(); }
    // Texture-coordinate addressing, a device code 1 (wrap) to 4 (border); other values are logged
    // and ignored. Kept for every later device texture and set on the current one, which the
    // renderer sends the next time the texture is bound in place of another.
    void SetAddressMode(int mode);
    int GetAddressMode() const { return m_nAddress; }

private:
    cTexture(const string& name, cImage&& image, bool asDefault, bool deviceOrder);
    void CreateRenderTarget();
    void CreateDeviceTexture();

    string m_strName;
    std::unique_ptr<cDeviceTexture> m_pDeviceTexture;
    std::unique_ptr<cImage> m_pImage;
    int m_nAddress = 1; // wrap
    bool m_bRenderTarget = false;
    // The size asked of a render target; what fits the context is worked out from it each time.
    unsigned m_nTargetWidth = kTargetSide;
    unsigned m_nTargetHeight = kTargetSide;
};

// Whether the texture has alpha: its device texture's format, else its pixels'; a render target
// without a device texture can't tell (warning, false).
bool IsAlpha(const cTexture* texture);

// All textures by name; slot 0 is the red and white checkerboard "unnamed" that every failed lookup
// yields. It also follows the device: window re-creation and device reset.
class cTextureManager : public cContainerPtr<cTexture>, public cRender::cRenderTargetOwner
{
public:
    cTextureManager() : cContainerPtr<cTexture>(100) {}

    // Every texture, the default first.
    void OnCreateContext();
    void OnDeleteContext();
    // Only the render targets, around a device reset.
    void ReleaseRenderTargets() override;
    void RestoreRenderTargets() override;
    // Writes the table of textures to the console and the log.
    bool Dump() const;
};

// The one texture manager, null when there is none (CreateTextureManager, core/engine_managers.h).
extern cTextureManager* g_pTextureManager;

} // namespace orv
