// Textures from image files, with the texture script beside them.
#include <new>
#include <utility>

#include "core/file_system.h"
#include "core/log.h"
#include "core/native_path.h"
#include "core/script.h"
#include "graphics/data_manager.h"
#include "graphics/data_manager_middle.h"
#include "graphics/image.h"
#include "graphics/image_prefetch.h"
#include "graphics/texture.h"

namespace
{

// Returns 0 once the texture is registered, or 4 without a manager. Running out of memory leaves
// as an exception, which ReadTexture turns into a code.
int MakeTexture(const orv::filename& candidate, orv::cImage&& image, bool deviceOrder)
{
    if (!orv::g_pTextureManager)
    {
        // Nobody would own the texture.
        orv::LogError("cDataManagerMiddle", "[ReadTexture] Texture manager does not exist: %s\n",
                      orv::ShownPath(candidate));
        return 4;
    }
    // The reader's picture is handed over, not copied: a big texture is held once, not twice.
    // Owned by the manager.
    if (deviceOrder)
        new orv::cTexture(candidate.name(), std::move(image), orv::cTexture::cDeviceOrder());
    else
        new orv::cTexture(candidate.name(), std::move(image), false);
    // The script, wall.tex for wall.png, runs after the registration because AddNode with a pixel
    // rectangle looks the texture up by name for its size. A missing script is no failure.
    orv::filename script = candidate;
    script.replace_ext("tex");
    if (orv::g_pScript && orv::cFileSystem().Exist(script)) orv::g_pScript->LoadFile(script);
    return 0;
}

} // namespace

orv::filename cDataManagerMiddle::FindTextureFile(const orv::filename& file)
{
    // A name with an extension is returned unchecked, so a missing file shows up only when it is
    // read. Otherwise .png wins over .jpg, and an empty name means neither exists.
    if (!file.ext().empty()) return file;
    const orv::cFileSystem fs;
    if (fs.Exist(file.combine(".png"))) return file.combine(".png");
    if (fs.Exist(file.combine(".jpg"))) return file.combine(".jpg");
    return orv::filename();
}

int cDataManagerMiddle::ReadTexture(const orv::filename& file)
{
    const orv::filename candidate = FindTextureFile(file);
    if (candidate.empty()) return 2;
    orv::cImage image;
    const bool decoded = orv::g_pImagePrefetch && orv::g_pImagePrefetch->Take(candidate, &image);
    // A prefetched picture is already in device order, while one read here is not. MakeTexture
    // gets decoded as that flag, so the conversion is neither skipped nor done twice.
    const int result = decoded ? 0 : orv::cDataManager::ReadImage(candidate, &image);
    if (result != 0) return result;
    try
    {
        return MakeTexture(candidate, std::move(image), decoded);
    }
    catch (const std::bad_alloc&)
    {
        orv::LogWarn("cDataManagerMiddle", "[ReadTexture] Out of memory: %s\n", orv::ShownPath(candidate));
        return 4;
    }
}
