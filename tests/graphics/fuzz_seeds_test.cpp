// The fuzz targets' seed files are readable images of their kind: a seed the reader refuses would
// leave the fuzzer stuck before the decoding it is meant to reach.
#include <gtest/gtest.h>

#include <dirent.h>
#include <string>
#include <vector>

#include "core/file_test_util.h"
#include "graphics/data_manager.h"
#include "graphics/image.h"

namespace
{

using orv::cDataManager;

// Lists the seed files of one kind, skipping names that start with a dot, which includes the
// folder's own two entries. A folder that cannot be opened gives an empty list, which the test's
// minimum count then turns into a failure.
std::vector<std::string> Seeds(const std::string& kind)
{
    std::vector<std::string> files;
    const std::string folder = ORV_TEST_SOURCE_DIR "/fuzz/seeds/" + kind;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (const dirent* e = readdir(dir))
            if (e->d_name[0] != '.') files.push_back(folder + "/" + e->d_name);
        closedir(dir);
    }
    return files;
}

class FuzzSeedsTest : public orv_test::cTempHomeTest
{
};

TEST_F(FuzzSeedsTest, EverySeedReadsAsAnImage)
{
    // Pairs each seed folder with the reader that must accept its files; the four readers share
    // one signature, so one loop serves them all.
    const struct
    {
        const char* kind;
        int (*read)(const orv::filename&, orv::cImage*);
    } kinds[] = {{"png", cDataManager::ReadPNG},
                 {"jpeg", cDataManager::ReadJPEG},
                 {"bmp", cDataManager::ReadBMP},
                 {"dds", cDataManager::ReadDDS}};
    for (const auto& k : kinds)
    {
        const std::vector<std::string> seeds = Seeds(k.kind);
        // Without a minimum, an empty folder would pass, as the loop below would check nothing.
        EXPECT_GE(seeds.size(), 3u) << k.kind;
        for (const std::string& seed : seeds)
        {
            orv::cImage image;
            // Cleared for each seed, so a failure prints the log of that file alone.
            m_Log.entries.clear();
            EXPECT_EQ(k.read(orv::filename(seed), &image), cDataManager::e_Done) << seed << "\n"
                                                                                 << m_Log.All();
            EXPECT_GT(image.GetLevelBytes(0), 0u) << seed;
        }
    }
}

} // namespace
