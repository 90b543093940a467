// Writes the generated pictures of the game's GUI: the skins, cursors, icons and list pictures into
// the data folder, the logo button's pictures into the folder beside it; and the splash pictures,
// the title's lettering into the data folder and the two full-screen pictures beside it.
//   orv_gui_assets <data folder> <fsdata folder>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "gui_pictures.h"
#include "splash_pictures.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <data folder> <fsdata folder>\n", argv[0]);
        return 2;
    }
    const std::string data = argv[1], fsdata = argv[2];
    for (const std::string& folder : {data + "/texture/gui", data + "/texture/splash", fsdata})
    {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
        {
            std::fprintf(stderr, "cannot make %s: %s\n", folder.c_str(), error.message().c_str());
            return 1;
        }
    }
    return assets::WriteGUIPictures(data) && assets::WriteLogoPictures(fsdata) &&
                   assets::WriteSplashPictures(data, fsdata)
               ? 0
               : 1;
}
