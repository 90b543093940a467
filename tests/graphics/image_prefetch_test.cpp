// Texture pictures decoded ahead on worker threads: the same pixels as the main thread's own read,
// each file handed out once, and every failure left to the main thread's read, which logs it.
#include <gtest/gtest.h>

#include "core/file_system.h"
#include "graphics/data_manager.h"
#include "graphics/data_manager_middle.h"
#include "graphics/image.h"
#include "graphics/image_prefetch.h"
#include "graphics/loader_test_util.h"
#include "graphics/texture.h"

namespace
{

using orv_test::cLoaderTest;

// Writes test pictures and works out the pixels that the main thread would get from them, as the
// reference for the prefetched ones.
class ImagePrefetchTest : public cLoaderTest
{
protected:
    // A 4 x 4 colour PNG whose channels differ, so a missed or doubled red-blue swap shows.
    void WritePicture(const std::string& relative, unsigned char seed)
    {
        // Four rows of 12 bytes, which is four pixels of three channels each.
        std::vector<unsigned char> rows(4 * 12);
        // Each row adds 20 and each byte in a row adds 7: with seed 10 the first pixel is 10, 17,
        // 24 and the second row starts at 30. The cast wraps large sums, so seed 120 ends in 257,
        // stored as 1.
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = static_cast<unsigned char>(seed + 20 * (i / 12) + 7 * (i % 12));
        WritePng(relative, true, rows);
    }
    static orv::filename File(const std::string& relative)
    {
        return orv::filename("{StaticPath}/" + relative);
    }
    // What the main thread makes of the file on its own.
    static std::vector<unsigned char> MainThreadPixels(const std::string& relative)
    {
        orv::cImage image;
        EXPECT_EQ(orv::cDataManager::ReadImage(File(relative), &image), 0) << relative;
        // Prefetched images are compared as they are handed out, so the reference has to be put in
        // device order here first.
        orv::cTexture::ToDeviceOrder(image);
        return Pixels(image);
    }
    static std::vector<unsigned char> Pixels(const orv::cImage& image)
    {
        const unsigned char* p = image.GetLevel(0);
        return p ? std::vector<unsigned char>(p, p + image.GetLevelBytes(0)) : std::vector<unsigned char>();
    }
};

TEST_F(ImagePrefetchTest, EachFileIsHandedOutOnceWithTheMainThreadsPixelsAndFailuresAreLeftToIt)
{
    WritePicture("texture/a.png", 10);
    WritePicture("texture/b.png", 99);
    MakeDirs(Data("texture"));
    // The PNG signature is intact, so the file starts like a picture and then fails in its
    // contents.
    WriteFile(Data("texture/broken.png"), "\x89PNG\r\n\x1a\n not a picture");
    // a.png is listed twice but may still be handed out once, which the cases below check.
    const std::vector<orv::filename> files = {File("texture/a.png"), File("texture/broken.png"),
                                              File("texture/missing.png"), File("texture/b.png"),
                                              File("texture/a.png")};
    // With one worker the pictures are decoded in turn, and with three they can finish in a
    // different order; the answers must be the same.
    for (unsigned threads : {1u, 3u})
    {
        SCOPED_TRACE(threads);
        m_Log.entries.clear();
        orv::cImagePrefetch prefetch(files, threads);
        struct cCase
        {
            const char* file;
            bool handed; // false: the caller reads it itself
        };
        // The order matters: b.png is asked for first although three files stand before it in the
        // list, and the second request for a.png has to come after the first.
        const cCase cases[] = {
            {"texture/b.png", true}, // out of order: waited for
            {"texture/a.png", true},
            {"texture/a.png", false}, // taken before
            {"texture/broken.png", false},
            {"texture/missing.png", false},
            {"texture/other.png", false}, // never asked
        };
        for (const cCase& c : cases)
        {
            SCOPED_TRACE(c.file);
            orv::cImage image;
            // A false answer covers a broken, missing, already taken or unlisted file alike; the
            // caller then reads the file itself and gets the log entry from that read.
            ASSERT_EQ(prefetch.Take(File(c.file), &image), c.handed);
            if (c.handed)
            {
                EXPECT_EQ(image.m_Width, 4u);
                EXPECT_EQ(Pixels(image), MainThreadPixels(c.file));
            }
        }
        // Holds although one file is broken and another missing: the workers keep their failures
        // quiet, or the main thread's read would report them a second time.
        EXPECT_TRUE(m_Log.entries.empty()) << "the workers logged: " << m_Log.All();
    }
}

TEST_F(ImagePrefetchTest, LoadersQueuedByTheScriptGetTheirPicturesAndABrokenOneIsLoggedOnceAndSkipped)
{
    WritePicture("texture/plate.png", 40);
    WritePicture("texture/brick/red.png", 70);
    WritePicture("texture/brick/red_.png", 120);
    MakeDirs(Data("texture"));
    WriteFile(Data("texture/cracked.png"), "\x89PNG\r\n\x1a\n not a picture");
    // The brick loader is given a path without an ending; the test expects it to load two textures
    // from it, red and red_.
    WriteFile(Data("conf/loading.lua"), "cLoadTexture('{StaticPath}/texture/plate.png')\n"
                                        "cLoadTexture('{StaticPath}/texture/cracked.png')\n"
                                        "cLoadBrickMaterial('{StaticPath}/texture/brick/red')\n");
    // The broken file's log entries as the main thread's read gives them without any prefetch.
    orv::cImage scratch;
    m_Log.entries.clear();
    // A plain read with no prefetch running supplies the expected entries, so the test does not
    // depend on their wording.
    orv::cDataManager::ReadImage(File("texture/cracked.png"), &scratch);
    const std::vector<std::string> expected = m_Log.entries;
    ASSERT_FALSE(expected.empty()) << "the reader says why it fails";

    m_Log.entries.clear();
    MakeWidget(true, true);
    EXPECT_NE(orv::g_pImagePrefetch, nullptr) << "the queued pictures are decoded ahead";
    // The limit on updates turns a load that never completes into a failed check.
    for (int i = 0; i < 1000 && m_Host.completions == 0; ++i)
        Update();
    ASSERT_EQ(m_Host.completions, 1);
    EXPECT_EQ(orv::g_pImagePrefetch, nullptr) << "the workers stop when loading is complete";
    std::vector<std::string> problems;
    // Entries at the text level are ordinary progress messages; whatever else was logged must be
    // exactly the entries of the broken picture.
    for (const std::string& entry : m_Log.entries)
        if (entry.rfind("text ", 0) != 0) problems.push_back(entry);
    EXPECT_EQ(problems, expected) << "logged once, by the main thread";
    EXPECT_EQ(orv::g_pTextureManager->Find("cracked"), 0u) << "the default texture stands in";
    for (const char* name : {"plate", "red", "red_"})
    {
        SCOPED_TRACE(name);
        const unsigned slot = orv::g_pTextureManager->Find(name);
        ASSERT_NE(slot, 0u);
        const orv::cImage* image = orv::g_pTextureManager->GetAt(slot)->GetImage();
        ASSERT_NE(image, nullptr);
        // The plate lies directly in the texture folder and the two brick pictures in a folder
        // below it.
        const std::string relative =
            std::string(name == std::string("plate") ? "texture/" : "texture/brick/") + name + ".png";
        EXPECT_EQ(Pixels(*image), MainThreadPixels(relative));
    }
}

} // namespace
