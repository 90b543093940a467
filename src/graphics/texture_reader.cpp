// Textures from image files, with the texture script beside them.
#include "core/file_system.h"
#include "core/log.h"
#include "core/script.h"
#include "graphics/data_manager.h"
#include "graphics/data_manager_middle.h"
#include "graphics/image.h"
#include "graphics/texture.h"

int cDataManagerMiddle::ReadTexture(const orv::filename& file)
{
    orv::filename candidate = file;
    if (file.ext().empty())
    {
        const orv::cFileSystem fs;
        if (fs.Exist(file.combine(".png")))
            candidate = file.combine(".png");
        else if (fs.Exist(file.combine(".jpg")))
            candidate = file.combine(".jpg");
        else
            return 2;
    }
    orv::cImage image;
    const int result = orv::cDataManager::ReadImage(candidate, &image);
    if (result != 0) return result;
    if (!orv::g_pTextureManager)
    {
        // Nobody would own the texture.
        orv::LogError("cDataManagerMiddle", "[ReadTexture] Texture manager does not exist: %s\n",
                      candidate.path());
        return 4;
    }
    new orv::cTexture(candidate.name(), image, false); // owned by the manager
    orv::filename script = candidate;
    script.replace_ext("tex");
    if (orv::g_pScript && orv::cFileSystem().Exist(script)) orv::g_pScript->LoadFile(script);
    return result;
}
