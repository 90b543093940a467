// Screenshots: the window's picture as numbered PNG files on the user's desktop.
#include <cstring>

#include "core/engine_managers.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/native_path.h"
#include "core/system_info.h"
#include "graphics/data_manager.h"
#include "graphics/image.h"
#include "graphics/render.h"

namespace orv
{

// Returns true on failure too; the outcome shows only in the log.
bool Shot()
{
    const filename folder("{UserPath}/Desktop/");
    const cFileSystem fs;
    string name = "orv00.png";
    const size_t digits = name.find('0');
    bool found = false;
    for (int n = 0; n < 100 && !found; ++n)
    {
        // For n = 42 the two digits become '4' and '2', giving "orv42.png". The first free number
        // is taken, so a gap left by a deleted picture is filled before higher numbers.
        name[digits] = static_cast<char>('0' + n / 10);
        name[digits + 1] = static_cast<char>('0' + n % 10);
        found = !fs.Exist(folder + name.c_str());
    }
    if (!found)
    {
        LogWarn("COM", "Destination folder (%s) is full. Erase it.\n", ResolvePath(folder));
        return true;
    }

    recti area;
    std::unique_ptr<std::uint8_t[]> pixels = g_pRender ? g_pRender->ReadFrontBuffer(&area) : nullptr;
    cImage image;
    // Three bytes a pixel: 640 x 480 gives 921600. Without pixels the area may still be its
    // initial zeros, which is harmless as the test below checks pixels first.
    const size_t bytes = static_cast<size_t>(area.w) * static_cast<size_t>(area.h) * 3;
    if (pixels) image.Create(1, static_cast<unsigned>(area.w), cImage::e_RGB, static_cast<unsigned>(area.h));
    // The sizes must agree exactly, since the memcpy below copies the whole picture in one block.
    if (!pixels || !image.GetLevel(0) || image.GetLevelBytes(0) != bytes)
    {
        LogWarn("COM", "Creating Screen Shot %s failed! Can't get buffer data.\n", name);
        return true;
    }
    std::memcpy(image.GetLevel(0), pixels.get(), bytes);
    if (cDataManager::WritePNG(&image, folder + name.c_str()) != cDataManager::e_Done)
    {
        LogWarn("COM", "Creating Screen Shot %s failed! Error writing in file.\n", name);
        return true;
    }
    LogText("COM", "Creating Screen Shot %s... Ok\n", name);
    return true;
}

void TakeScreenShot()
{
    Shot();
}

} // namespace orv
