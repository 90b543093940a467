// Writes the generated assets of the bundled data folder: the system textures and the system font
// with its widths script, the skins of the models, the level's pictures, the sounds and the music.
//   orv_assets <data folder>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "level_pictures.h"
#include "object_pictures.h"
#include "pictures.h"
#include "sounds.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    const std::string data = argv[1];
    for (const char* folder : {"conf", "texture/system", "texture/brick", "texture/effect", "texture/bonus", "texture/font",
                               "texture/back", "theme", "model/robot", "sound", "music"})
    {
        std::error_code error;
        std::filesystem::create_directories(data + "/" + folder, error);
        if (error)
        {
            std::fprintf(stderr, "cannot make %s/%s: %s\n", data.c_str(), folder, error.message().c_str());
            return 1;
        }
    }
    const bool ok = assets::WritePictures(data) && assets::WriteObjectPictures(data) &&
                    assets::WriteLevelPictures(data) && assets::WriteSounds(data + "/sound") &&
                    assets::WriteMusic(data + "/music/music.mod");
    return ok ? 0 : 1;
}
