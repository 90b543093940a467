/*
 * Checks the picture readers and writer of cDataManager against files built on the spot, from
 * valid ones in each supported layout to cut, oversized and randomly damaged ones. A test writes
 * bytes into the temporary folder, reads them into a cImage and compares format, size and level
 * bytes, or the return code and the warning in m_Log. Row order is the point to watch: PNG, JPEG
 * and DDS pictures arrive bottom row first, BMP pictures top row first. Among the codes, 2 is a
 * missing file, 3 a refused format or size, 4 a failure while decoding or a null image, and 5 an
 * unsupported DDS layout or a failed write.
 */
#include "graphics/data_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <zip.h>

#include "codec_test_util.h"
#include "core/file_test_util.h"
#include "core/native_path.h"
#include "graphics/image.h"

namespace
{

using namespace orv_test;
using orv::cDataManager;
using orv::cImage;
using orv::filename;

class DataManagerTest : public cTempHomeTest
{
protected:
    string Put(const string& name, const Bytes& bytes)
    {
        WriteFile(At(name), AsString(bytes));
        return At(name);
    }
    // The engine's spelling of a path, as the warnings show it.
    // A path as the log shows it.
    static string Key(const string& path) { return orv::ShownPath(filename(path)); }
    // Searches the text of the whole log, so a test that reads several files clears the entries
    // before each read; otherwise an earlier warning would satisfy the check.
    bool Logged(const string& text) const { return m_Log.All().find(text) != string::npos; }
    // Copies the level into a vector, so that gtest compares by value and prints the bytes that
    // differ.
    static Bytes Level(const cImage& image, unsigned i)
    {
        return Bytes(image.GetLevel(i), image.GetLevel(i) + image.GetLevelBytes(i));
    }
};

// A w x h image of the code whose bytes differ in every row, column and channel.
cImage Pattern(unsigned code, unsigned w, unsigned h)
{
    // The last argument asks for a single level, which the loop below fills completely.
    cImage image(code, w, h, 1);
    const unsigned size = image.GetLevelBytes(0);
    // The bytes run 11, 48, 85 and so on. As 37 is odd, 256 consecutive bytes are all different,
    // which covers the small pictures; in larger ones the sequence repeats.
    for (unsigned i = 0; i < size; ++i)
        image.GetLevel(0)[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return image;
}

TEST_F(DataManagerTest, PngRoundTripKeepsTheBufferBottomUp)
{
    const struct
    {
        unsigned code;
        int type;
    } cases[] = {{cImage::e_L8, PNG_COLOR_TYPE_GRAY},
                 {cImage::e_L8A8, PNG_COLOR_TYPE_GRAY_ALPHA},
                 {cImage::e_RGB, PNG_COLOR_TYPE_RGB},
                 {cImage::e_RGBA, PNG_COLOR_TYPE_RGBA}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        // Five pixels by three rows: the sides differ, so swapped dimensions are noticed, and an
        // RGB row has 15 bytes of pixels, so a mistaken 4-byte row alignment would show.
        const cImage source = Pattern(c.code, 5, 3);
        const string path = At("shot" + std::to_string(c.code) + ".png");
        ASSERT_EQ(cDataManager::WritePNG(&source, filename(path)), 0);

        // The file is top-down: its first row is the buffer's last.
        int type = -1;
        // The rows are read back without cDataManager. A round trip alone would still pass if the
        // writer and the reader both forgot to turn the picture over.
        const std::vector<Bytes> rows = ReadPngRows(path, &type);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(type, c.type);
        const unsigned rowBytes = cImage::GetRowSize(c.code, 5);
        // For y = 0 this takes the buffer's row 2, for y = 2 its row 0.
        for (unsigned y = 0; y < 3; ++y)
            EXPECT_EQ(rows[y], Bytes(source.GetLevel(0) + (2 - y) * rowBytes,
                                     source.GetLevel(0) + (3 - y) * rowBytes));

        cImage back;
        ASSERT_EQ(cDataManager::ReadPNG(filename(path), &back), 0);
        EXPECT_EQ(back.m_Format.code, static_cast<int>(c.code));
        EXPECT_EQ(back.m_Width, 5u);
        EXPECT_EQ(back.m_Height, 3u);
        EXPECT_EQ(back.m_LevelCount, 1u);
        EXPECT_EQ(Level(back, 0), Level(source, 0));
    }
    // A successful write or read logs nothing.
    EXPECT_EQ(m_Log.All(), "");
}

TEST_F(DataManagerTest, PngReaderExpandsToTheFormatTable)
{
    // Each file is one row of two pixels; the expected bytes are the image's one row.
    const struct
    {
        const char* name;
        int type, depth;
        Bytes row, palette, trns;
        unsigned code;
        Bytes expected;
    } cases[] = {
        {"palette",
         PNG_COLOR_TYPE_PALETTE,
         8,
         {1, 0},
         {10, 20, 30, 40, 50, 60},
         {},
         cImage::e_RGB,
         {40, 50, 60, 10, 20, 30}},
        {"palette with transparency",
         PNG_COLOR_TYPE_PALETTE,
         8,
         {1, 0},
         {10, 20, 30, 40, 50, 60},
         {0x80},
         cImage::e_RGBA,
         {40, 50, 60, 255, 10, 20, 30, 0x80}},
        {"2-bit grey", PNG_COLOR_TYPE_GRAY, 2, {0xD0}, {}, {}, cImage::e_L8, {255, 85}},
        {"grey with transparent colour",
         PNG_COLOR_TYPE_GRAY,
         8,
         {7, 9},
         {},
         {7},
         cImage::e_L8A8,
         {7, 0, 9, 255}},
        {"16-bit RGB",
         PNG_COLOR_TYPE_RGB,
         16,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {},
         {},
         cImage::e_RGB,
         {1, 3, 5, 7, 9, 11}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const string path = At("expand.png");
        // With a height of one row the bottom-up order has no effect, so these cases test the
        // expansion alone.
        ASSERT_TRUE(WritePngFile(path, 2, 1, c.type, c.depth, {c.row}, c.palette, c.trns));
        cImage image;
        ASSERT_EQ(cDataManager::ReadPNG(filename(path), &image), 0);
        EXPECT_EQ(image.m_Format.code, static_cast<int>(c.code));
        EXPECT_EQ(Level(image, 0), c.expected);
    }
}

TEST_F(DataManagerTest, ReadImageChoosesTheReaderByExtension)
{
    const cImage source = Pattern(cImage::e_RGB, 2, 2);
    ASSERT_EQ(cDataManager::WritePNG(&source, filename(At("pic.png"))), 0);
    // Copies of one valid PNG under other names: what differs between the reads below is the
    // extension, not the content.
    WriteFile(At("UPPER.PNG"), ReadFile(At("pic.png")));
    WriteFile(At("pic.jpeg"), ReadFile(At("pic.png")));

    cImage image;
    EXPECT_EQ(cDataManager::ReadImage(filename(At("UPPER.PNG")), &image), 0);
    EXPECT_EQ(Level(image, 0), Level(source, 0));
    // The code shows that the spelling .jpeg selects no reader: the PNG reader would accept these
    // bytes, and the JPEG reader answers data that is no JPEG with 4.
    EXPECT_EQ(cDataManager::ReadImage(filename(At("pic.jpeg")), &image), 3);
    EXPECT_EQ(cDataManager::ReadImage(filename(At("pic.png")), nullptr), 4);
    // Each extension is tried because each leads to its own reader, and all of them have to report
    // a missing file with the same code.
    EXPECT_EQ(cDataManager::ReadImage(filename(At("missing.png")), &image), 2);
    EXPECT_EQ(cDataManager::ReadImage(filename(At("missing.bmp")), &image), 2);
    EXPECT_EQ(cDataManager::ReadImage(filename(At("missing.dds")), &image), 2);
    EXPECT_EQ(cDataManager::ReadImage(filename(At("missing.jpg")), &image), 2);

    // Any folder of the path may be an archive.
    const string png = ReadFile(At("pic.png"));
    zipFile zf = zipOpen64(At("pack.zip").c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    zip_fileinfo info{};
    ASSERT_EQ(
        zipOpenNewFileInZip64(zf, "tex/pic.png", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0),
        ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zf, png.data(), static_cast<unsigned>(png.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    // Closing writes the archive's central directory. Without it the file on disk is no readable
    // archive, so this must come before ReadImage.
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
    // A fresh image, so that pixels left by an earlier read cannot make the comparison pass.
    cImage zipped;
    EXPECT_EQ(cDataManager::ReadImage(filename(At("pack.zip/tex/pic.png")), &zipped), 0);
    EXPECT_EQ(Level(zipped, 0), Level(source, 0));
}

TEST_F(DataManagerTest, PngWriterRefusesWhatItCannotWriteAndReportsFailedWrites)
{
    // Three pictures that PNG output turns down: block-compressed data, a four-byte format outside
    // the writer's table, and a picture without columns. They share code 3 with a null pointer.
    const cImage dxt(cImage::e_DXT1, 4, 4, 1);
    const cImage rgbx = Pattern(cImage::e_RGBX, 2, 2);
    const cImage empty(cImage::e_RGB, 0, 4, 1);
    EXPECT_EQ(cDataManager::WritePNG(&dxt, filename(At("a.png"))), 3);
    EXPECT_EQ(cDataManager::WritePNG(&rgbx, filename(At("a.png"))), 3);
    EXPECT_EQ(cDataManager::WritePNG(&empty, filename(At("a.png"))), 3);
    EXPECT_EQ(cDataManager::WritePNG(nullptr, filename(At("a.png"))), 3);
    // The refusal comes before the target is opened, so no file is created and an existing one
    // would not be emptied.
    EXPECT_FALSE(PathExists(At("a.png")));

    const cImage rgb = Pattern(cImage::e_RGB, 64, 64);
    EXPECT_EQ(cDataManager::WritePNG(&rgb, filename(At("no/such/folder/a.png"))), 5);
    EXPECT_TRUE(Logged("warning Data Manager: WritePNG: file not opened " + Key(At("no/such/folder/a.png"))));
    // A full disk, in a child limited to 100 bytes per file: a small file is only written when it is
    // flushed, a larger one fails on the way.
    for (unsigned side : {4u, 64u})
    {
        SCOPED_TRACE(side);
        const cImage picture = Pattern(cImage::e_RGB, side, side);
        const string target = At("full" + std::to_string(side) + ".png");
        // The limit applies to a whole process, so it is set in a child; the parent can go on
        // writing its own files. The child's log is a copy that the parent does not see, which is
        // why the exit status alone is checked.
        const pid_t pid = fork();
        if (pid == 0)
        {
            // By default the signal for an exceeded file size ends the process. Ignored, it lets
            // the write fail with an error that WritePNG can report.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{100, 100};
            setrlimit(RLIMIT_FSIZE, &limit);
            // Leaves without running exit handlers or flushing stdio buffers inherited from the
            // parent, which would repeat test output. The return code travels as the exit status.
            _exit(cDataManager::WritePNG(&picture, filename(target)));
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Separates a returned code from a child killed by a signal, for which WEXITSTATUS has no
        // meaning.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 5);
    }
}

TEST_F(DataManagerTest, BrokenPngFilesGiveTheirCodeAndAWarning)
{
    // Noise, so that half the file ends inside the image data.
    cImage source(cImage::e_RGB, 32, 32, 1);
    // The fixed seed gives the same noise in each run. Noise hardly compresses, so the image data
    // makes up nearly the whole file and the cut at half its length falls there.
    std::mt19937 random(7);
    for (unsigned i = 0; i < source.GetLevelBytes(0); ++i)
        source.GetLevel(0)[i] = static_cast<std::uint8_t>(random());
    ASSERT_EQ(cDataManager::WritePNG(&source, filename(At("good.png"))), 0);
    const string good = ReadFile(At("good.png"));
    // Room for three rows of three RGB pixels, each led by its filter byte: 3 * (1 + 9) = 30
    // bytes. CraftPng is given the same data under headers that claim other sizes.
    Bytes raw(3 * (1 + 3 * 3), 0);

    // The cut at 20 bytes keeps the 8-byte signature, the chunk's length and type, and the width,
    // but not the height. A size of 20000 x 4 would need little memory, so it is the limit on a
    // side that refuses it. A size of 3 x 300 needs 300 * 10 = 3000 bytes of rows; the header
    // passes, and the error comes after the 30 that exist, hence 4 instead of 3.
    const struct
    {
        const char* name;
        string bytes;
        int code;
        const char* warning;
    } cases[] = {
        {"empty", "", 3, "Invalid PNG format: Unknown signature in file"},
        {"not a png", "GIF89a not a png file", 3, "Invalid PNG format: Unknown signature in file"},
        {"cut in the header", good.substr(0, 20), 3, "Invalid PNG format: "},
        {"cut in the data", good.substr(0, good.size() / 2), 4, "Internal error in PNG file: "},
        {"side above the limit", AsString(CraftPng(20000, 4, raw)), 3, "Invalid PNG format: "},
        {"zero width", AsString(CraftPng(0, 4, raw)), 3, "Invalid PNG format: "},
        // 8192 x 8192 is the most a picture may have (256 MB as a texture); one row more is refused
        // before anything is decoded, whatever the file would hold.
        {"more pixels than the file holds", AsString(CraftPng(8192, 8192, raw)), 3,
         "Invalid PNG format: Image data too short in file"},
        {"more pixels than images may take", AsString(CraftPng(16384, 16384, raw)), 3,
         "Invalid PNG format: Image size 16384x16384 needs more memory than images may take in file"},
        {"one row over the budget", AsString(CraftPng(8192, 8193, raw)), 3,
         "Invalid PNG format: Image size 8192x8193 needs more memory"},
        {"data shorter than the rows", AsString(CraftPng(3, 300, raw)), 4, "Internal error in PNG file: "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Log.entries.clear();
        WriteFile(At("bad.png"), c.bytes);
        cImage image;
        EXPECT_EQ(cDataManager::ReadPNG(filename(At("bad.png")), &image), c.code);
        // The table holds the start of each message, so the check is for a part of the log. The
        // next line makes sure that the file is named too.
        EXPECT_TRUE(Logged(string("warning Data Manager: ") + c.warning)) << m_Log.All();
        EXPECT_TRUE(Logged(Key(At("bad.png")))) << m_Log.All();
    }
}

TEST_F(DataManagerTest, JpegRowsArriveBottomUp)
{
    // Top half red, bottom half blue; grey: top white, bottom black.
    Bytes rgb, grey;
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 8; ++x)
        {
            const bool top = y < 8;
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(top ? 255 : 0), 0,
                                   static_cast<std::uint8_t>(top ? 0 : 255)});
            grey.push_back(top ? 255 : 0);
        }
    ASSERT_TRUE(WriteJpegFile(At("rgb.jpg"), 8, 16, 3, JCS_RGB, rgb));
    ASSERT_TRUE(WriteJpegFile(At("grey.jpg"), 8, 16, 1, JCS_GRAYSCALE, grey));

    cImage image;
    ASSERT_EQ(cDataManager::ReadImage(filename(At("rgb.jpg")), &image), 0);
    EXPECT_EQ(image.m_Format.code, cImage::e_RGB);
    EXPECT_EQ(image.m_Width, 8u);
    EXPECT_EQ(image.m_Height, 16u);
    const std::uint8_t* bottom = image.GetLevel(0);
    // The last of 16 rows starts at 15 * 8 * 3 = 360. In the buffer it is the picture's top row,
    // so it must be red, while offset 0 must be blue.
    const std::uint8_t* top = image.GetLevel(0) + 15 * 8 * 3;
    // JPEG is lossy, so the values are held to ranges. The pixels are taken from the outer rows,
    // away from the edge between the colours.
    EXPECT_LT(bottom[0], 40);
    EXPECT_GT(bottom[2], 215);
    EXPECT_GT(top[0], 215);
    EXPECT_LT(top[2], 40);

    // The same image object is used again: the grey picture has to replace the format, the size
    // and the pixels of the RGB one.
    ASSERT_EQ(cDataManager::ReadJPEG(filename(At("grey.jpg")), &image), 0);
    EXPECT_EQ(image.m_Format.code, cImage::e_L8);
    EXPECT_LT(image.GetLevel(0)[0], 20);
    EXPECT_GT(image.GetLevel(0)[15 * 8], 235);
    EXPECT_EQ(m_Log.All(), "");
}

TEST_F(DataManagerTest, JpegOfOtherComponentCountsAndBrokenJpegs)
{
    ASSERT_TRUE(WriteJpegFile(At("cmyk.jpg"), 8, 8, 4, JCS_CMYK, Bytes(8 * 8 * 4, 100)));
    cImage image;
    // A picture with four components returns 0 with its width filled in but the format e_None. A
    // caller therefore has to look at the format as well as the code.
    EXPECT_EQ(cDataManager::ReadJPEG(filename(At("cmyk.jpg")), &image), 0);
    EXPECT_EQ(image.m_Format.code, cImage::e_None);
    EXPECT_EQ(image.m_Width, 8u);
    EXPECT_TRUE(Logged("Invalid JPEG format: 4 colour components are not read in file"));

    Bytes rgb(64 * 64 * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(WriteJpegFile(At("good.jpg"), 64, 64, 3, JCS_RGB, rgb));
    const string good = ReadFile(At("good.jpg"));
    // The frame header's height and width (big-endian) after the SOF marker.
    string huge = good;
    // After the two marker bytes come a two-byte length and a one-byte precision, so the height
    // sits at offsets 5 and 6 and the width at 7 and 8. 0x4E20 is 20000.
    const size_t sof = huge.find("\xFF\xC0");
    ASSERT_NE(sof, string::npos);
    huge[sof + 5] = '\x4E', huge[sof + 6] = '\x20'; // 20000 rows

    // Empty input must end in the library's error path, not in a read past the buffer.
    m_Log.entries.clear();
    WriteFile(At("empty.jpg"), "");
    EXPECT_EQ(cDataManager::ReadJPEG(filename(At("empty.jpg")), &image), 4);
    EXPECT_TRUE(Logged("warning Data Manager: Internal error in JPEG file: " + Key(At("empty.jpg")) + "\n"));

    m_Log.entries.clear();
    // Begins with a valid start marker and the marker of an application segment, so it is not
    // turned away at the first bytes. The next two characters, a space and a t, are read as the
    // segment's length, 0x2074 = 8308, far beyond the end of the file.
    WriteFile(At("noise.jpg"), "\xFF\xD8\xFF\xE0 this is no jpeg at all");
    EXPECT_EQ(cDataManager::ReadJPEG(filename(At("noise.jpg")), &image), 4);
    EXPECT_TRUE(Logged("Internal error in JPEG file: " + Key(At("noise.jpg"))));

    m_Log.entries.clear();
    WriteFile(At("huge.jpg"), huge);
    // Too large a size is found in the header and gives 3, unlike the 4 of data the library cannot
    // decode.
    EXPECT_EQ(cDataManager::ReadJPEG(filename(At("huge.jpg")), &image), 3);
    EXPECT_TRUE(Logged("Invalid JPEG format: Image size 64x20000 out of range in file"));

    // A file cut short reads as ended: what arrived is kept, the rest filled by the library.
    m_Log.entries.clear();
    WriteFile(At("cut.jpg"), good.substr(0, good.size() / 2));
    EXPECT_EQ(cDataManager::ReadJPEG(filename(At("cut.jpg")), &image), 0);
    EXPECT_EQ(image.m_Height, 64u);
    // As the call returns 0, this warning is what tells a caller that part of the picture is
    // filler.
    EXPECT_TRUE(Logged("Premature end of JPEG file"));
}

// A 24-bit picture whose every pixel differs: (x, y) from the top as B, G, R.
Bytes BmpPixel(int x, int y)
{
    return {static_cast<std::uint8_t>(10 * x + y), static_cast<std::uint8_t>(100 + y),
            static_cast<std::uint8_t>(200 + x), static_cast<std::uint8_t>(50 + x + 10 * y)};
}

// The expected buffer: the picture's top row first, R, G, B(, A).
Bytes BmpExpected(int w, int h, unsigned bits)
{
    Bytes out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const Bytes p = BmpPixel(x, y);
            out.insert(out.end(), {p[2], p[1], p[0]});
            if (bits == 32) out.push_back(p[3]);
        }
    return out;
}

TEST_F(DataManagerTest, BmpBottomUpAndTopDownGiveTheSameTopFirstBuffer)
{
    // Width 5 at 24 bits has rows of 15 bytes padded to 16: a reader without the padding shears.
    const struct
    {
        int w, h;
        unsigned bits, gap;
        unsigned code;
    } cases[] = {{5, 3, 24, 0, cImage::e_RGB},
                 {2, 2, 24, 0, cImage::e_RGB},
                 {3, 4, 32, 0, cImage::e_RGBA},
                 {5, 2, 24, 1024, cImage::e_RGB},
                 {1, 1, 24, 0, cImage::e_RGB}};
    for (const auto& c : cases)
    {
        for (int topDown = 0; topDown < 2; ++topDown)
        {
            SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.bits << " gap " << c.gap
                                            << (topDown ? " top-down" : " bottom-up"));
            cBmpSpec spec;
            spec.width = c.w;
            // A negative height in the header marks a file stored top row first. The image must
            // report the positive height and hold the same bytes in both cases.
            spec.height = topDown ? -c.h : c.h;
            spec.bits = c.bits;
            spec.gap = c.gap;
            const string path = Put("pic.bmp", MakeBmp(spec, BmpPixel));
            cImage image;
            ASSERT_EQ(cDataManager::ReadImage(filename(path), &image), 0);
            EXPECT_EQ(image.m_Format.code, static_cast<int>(c.code));
            EXPECT_EQ(image.m_Width, static_cast<unsigned>(c.w));
            EXPECT_EQ(image.m_Height, static_cast<unsigned>(c.h));
            EXPECT_EQ(Level(image, 0), BmpExpected(c.w, c.h, c.bits));
        }
    }
    EXPECT_EQ(m_Log.All(), "");
}

TEST_F(DataManagerTest, BrokenBmpFilesGiveThreeAndAWarning)
{
    // Builds a header that differs from the default in one respect, so each case below fails for
    // the reason in its name.
    auto spec = [](auto change)
    {
        cBmpSpec s;
        change(s);
        return s;
    };
    const Bytes good = MakeBmp(cBmpSpec{}, BmpPixel);
    Bytes hugeClaim = good;
    // The width is a little-endian field at offset 18: 0x4000 is 16384. The height follows at 22,
    // and the start of the pixel data is stored at 10.
    hugeClaim[18] = 0x00, hugeClaim[19] = 0x40, hugeClaim[20] = 0, hugeClaim[21] = 0; // width 16384
    Bytes hugePicture = hugeClaim;
    hugePicture[22] = 0x00, hugePicture[23] = 0x40, hugePicture[24] = 0, hugePicture[25] = 0; // height 16384
    Bytes farOffset = good;
    // Sets the low half of the data offset to 65535, well past the end of this small file.
    farOffset[10] = 0xFF, farOffset[11] = 0xFF;
    // Only the height may be negative, as the sign gives the row order; a negative width is an
    // error. INT_MIN needs its own case because its negation does not fit an int. The 16384 x
    // 16384 picture is also far longer than its file, so its expected message proves that the
    // memory limit is checked before the length. The 48-bit case supplies its own six-byte pixels
    // because BmpPixel returns four.
    const struct
    {
        const char* name;
        Bytes bytes;
        const char* warning;
    } cases[] = {
        {"no signature", MakeBmp(spec([](cBmpSpec& s) { s.magic = "MB"; }), BmpPixel), "Unknown signature"},
        {"shorter than the headers", Bytes(good.begin(), good.begin() + 30), "Unknown signature"},
        {"16 bits", MakeBmp(spec([](cBmpSpec& s) { s.bits = 16; }), BmpPixel), "Unsupported header"},
        {"48 bits", MakeBmp(spec([](cBmpSpec& s) { s.bits = 48; }), [](int, int) { return Bytes(6, 1); }),
         "Unsupported header"},
        {"compressed", MakeBmp(spec([](cBmpSpec& s) { s.compression = 1; }), BmpPixel), "Unsupported header"},
        {"two planes", MakeBmp(spec([](cBmpSpec& s) { s.planes = 2; }), BmpPixel), "Unsupported header"},
        {"zero width", MakeBmp(spec([](cBmpSpec& s) { s.width = 0; }), BmpPixel), "Image size"},
        {"negative width", MakeBmp(spec([](cBmpSpec& s) { s.width = -4; }), BmpPixel), "Image size"},
        {"side above the limit", MakeBmp(spec([](cBmpSpec& s) { s.height = 16385; }), BmpPixel),
         "Image size"},
        {"more pixels than images may take", hugePicture, "Image size 16384x16384 needs more memory"},
        {"most negative height", MakeBmp(spec([](cBmpSpec& s) { s.height = INT_MIN; }), BmpPixel),
         "Image size"},
        {"pixels cut short", Bytes(good.begin(), good.end() - 5), "File too short"},
        {"header claims more than the file", hugeClaim, "File too short"},
        {"data offset past the end", farOffset, "File too short"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Log.entries.clear();
        const string path = Put("bad.bmp", c.bytes);
        cImage image;
        EXPECT_EQ(cDataManager::ReadBMP(filename(path), &image), 3);
        EXPECT_TRUE(Logged(string("warning Data Manager: Invalid BMP format: ") + c.warning)) << m_Log.All();
        EXPECT_TRUE(Logged(Key(path))) << m_Log.All();
    }
}

// Builds a complete file: the header, then the levels from largest to smallest. Code 7 is DXT1, 8
// is DXT3 and the rest DXT5. With mips 0 the header says 0 but one level is still written. Sides
// are halved and held at 1: level 3 of a 16 x 4 picture is 2 x 1.
Bytes DxtFile(unsigned code, unsigned w, unsigned h, unsigned mips)
{
    cDdsSpec spec;
    spec.width = w;
    spec.height = h;
    spec.mips = mips;
    spec.fourCC = code == 7 ? "DXT1" : code == 8 ? "DXT3" : "DXT5";
    Bytes b = MakeDdsHeader(spec);
    for (unsigned i = 0; i < std::max(1u, mips); ++i)
    {
        const Bytes level = EncodeDxtLevel(code, i, std::max(1u, w >> i), std::max(1u, h >> i));
        b.insert(b.end(), level.begin(), level.end());
    }
    return b;
}

TEST_F(DataManagerTest, DdsBlockLevelsArriveFlippedTexelForTexel)
{
    // Every level of the chain, down to the 2- and 1-pixel high ones whose blocks use fewer rows.
    const struct
    {
        unsigned code, w, h, mips;
    } cases[] = {{7, 8, 8, 4}, {9, 8, 8, 4}, {8, 8, 8, 4}, {9, 16, 4, 5}, {7, 4, 2, 1}, {8, 8, 1, 4}};
    // The mip counts of the first four cases and the last run down to 1 x 1: 16 x 4 needs five
    // levels, 8 x 1 four.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " " << c.w << "x" << c.h);
        const string path = Put("tex.dds", DxtFile(c.code, c.w, c.h, c.mips));
        cImage image;
        ASSERT_EQ(cDataManager::ReadImage(filename(path), &image), 0);
        EXPECT_EQ(image.m_Format.code, static_cast<int>(c.code));
        ASSERT_EQ(image.m_LevelCount, c.mips);
        for (unsigned i = 0; i < image.m_LevelCount; ++i)
        {
            const unsigned lw = image.GetLevelWidth(i), lh = image.GetLevelHeight(i);
            const std::uint8_t* level = image.GetLevel(i);
            // Endpoints stay as stored.
            const unsigned blockBytes = c.code == 7 ? 8 : 16;
            for (unsigned b = 0; b < image.GetLevelBytes(i); b += blockBytes)
            {
                const std::uint8_t* colour = level + b + (c.code == 7 ? 0 : 8);
                // The two colours are little-endian 565 values, 0xF800 (red) and 0x001F (blue).
                // Turning a block over may move its index rows but not these: in DXT1 the order of
                // the two also selects between four colours and three with transparency.
                EXPECT_EQ(Bytes(colour, colour + 4), (Bytes{0x00, 0xF8, 0x1F, 0x00}));
                // DXT5 starts its alpha with two endpoints whose order selects the interpolation.
                // DXT3 stores alpha per texel, so it has no endpoints to compare.
                if (c.code == 9)
                {
                    EXPECT_EQ(Bytes(level + b, level + b + 2), (Bytes{255, 0}));
                }
            }
            // Buffer row j is the picture's row lh - 1 - j.
            for (unsigned j = 0; j < lh; ++j)
                for (unsigned x = 0; x < lw; ++x)
                {
                    // In a level 8 high, row 0 must show picture row 7, so both the block rows and
                    // the rows inside a block are reversed. In a level 2 high, just the first two
                    // rows of the block are exchanged; reversing all four would move the picture
                    // into the unused rows.
                    const cTexel want = FixtureTexel(c.code, i, x, lh - 1 - j),
                                 got = DecodeDxtTexel(c.code, level, lw, x, j);
                    ASSERT_TRUE(got == want)
                        << "level " << i << " x " << x << " row " << j << ": colour " << got.colour << "/"
                        << want.colour << " alpha " << got.alpha << "/" << want.alpha;
                }
        }
    }
    EXPECT_EQ(m_Log.All(), "");
}

TEST_F(DataManagerTest, DdsLevelsCountWholeBlocks)
{
    // 7 x 6 is 2 x 2 blocks: 32 bytes in the file and in the image, not 7 * 6 * 8 / 16 = 21.
    const string path = Put("odd.dds", DxtFile(7, 7, 6, 1));
    // The file begins with a 4-byte signature and a 124-byte header. Blocks cover 4 x 4 pixels, so
    // both sides round up to 2 and four blocks of 8 bytes follow.
    EXPECT_EQ(ReadFile(path).size(), 128u + 32u);
    cImage image;
    ASSERT_EQ(cDataManager::ReadDDS(filename(path), &image), 0);
    EXPECT_EQ(image.GetLevelBytes(0), 32u);

    // A mip count beyond the chain reads the chain; 0 reads one level.
    const string full = Put("full.dds", DxtFile(9, 4, 4, 3));
    ASSERT_EQ(cDataManager::ReadDDS(filename(full), &image), 0);
    EXPECT_EQ(image.m_LevelCount, 3u);
    Bytes claimsMore = DxtFile(9, 4, 4, 3);
    // The mip count lies 24 bytes into the header, after the 4-byte signature. A 4 x 4 picture has
    // no more than the levels 4, 2 and 1, so 40 must be cut to 3 before levels are read.
    claimsMore[4 + 24] = 40;
    ASSERT_EQ(cDataManager::ReadDDS(filename(Put("more.dds", claimsMore)), &image), 0);
    EXPECT_EQ(image.m_LevelCount, 3u);
    ASSERT_EQ(cDataManager::ReadDDS(filename(Put("one.dds", DxtFile(7, 8, 8, 0))), &image), 0);
    EXPECT_EQ(image.m_LevelCount, 1u);
}

TEST_F(DataManagerTest, DdsUncompressedRowsFlipAndSwapRedBlue)
{
    // Rows change places in each format, but the first and third byte of a pixel are exchanged at
    // 24 and 32 bits alone, where files store blue first. At 24 bits the lower row 7, 8, 9, 10,
    // 11, 12 becomes 9, 8, 7, 12, 11, 10 and moves to the front. Alpha keeps its place as the last
    // byte. Unlike BMP rows, these have no padding: two pixels of 24 bits take 6 bytes.
    const struct
    {
        std::uint32_t bits, alphaMask;
        unsigned code;
        Bytes file;     // 2 x 2, top row first, as stored
        Bytes expected; // bottom row first
    } cases[] = {
        {8, 0, cImage::e_L8, {1, 2, 3, 4}, {3, 4, 1, 2}},
        {16, 0xFF00, cImage::e_L8A8, {1, 2, 3, 4, 5, 6, 7, 8}, {5, 6, 7, 8, 1, 2, 3, 4}},
        {24,
         0,
         cImage::e_RGB,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
        {32,
         0xFF000000,
         cImage::e_RGBA,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {11, 10, 9, 12, 15, 14, 13, 16, 3, 2, 1, 4, 7, 6, 5, 8}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bits);
        cDdsSpec spec;
        spec.width = spec.height = 2;
        spec.bits = c.bits;
        spec.alphaMask = c.alphaMask;
        Bytes file = MakeDdsHeader(spec);
        file.insert(file.end(), c.file.begin(), c.file.end());
        cImage image;
        ASSERT_EQ(cDataManager::ReadDDS(filename(Put("plain.dds", file)), &image), 0);
        EXPECT_EQ(image.m_Format.code, static_cast<int>(c.code));
        EXPECT_EQ(Level(image, 0), c.expected);
    }
}

TEST_F(DataManagerTest, BrokenOrUnsupportedDdsFiles)
{
    // Starts from a DXT1 header, lets the case change it, and appends 64 zero bytes as pixel data.
    // That is more than enough for a small picture, so such a case fails on its header and not on
    // missing data.
    auto header = [](auto change)
    {
        cDdsSpec s;
        s.fourCC = "DXT1";
        change(s);
        Bytes b = MakeDdsHeader(s);
        b.resize(b.size() + 64, 0);
        return b;
    };
    const Bytes good = DxtFile(7, 8, 8, 1);
    // Code 5 stands for a layout that is not supported, 3 for a damaged file or a refused size. A
    // mip chain of 14 is right for 8192 x 8192, but level 0 alone needs 2048 * 2048 * 8 bytes,
    // about 33 million, so the data is what is missing. A 16384 x 16384 picture would take 128 MB
    // as DXT1 and is refused all the same: the limit goes by the size in pixels and gives no
    // credit for compression.
    const struct
    {
        const char* name;
        Bytes bytes;
        int code;
        const char* warning;
    } cases[] = {
        {"no magic", Bytes(64, 'D'), 3, "Unknown signature"},
        {"header cut short", Bytes(good.begin(), good.begin() + 60), 3, "Unknown signature"},
        {"cube map", header([](cDdsSpec& s) { s.caps2 = 0x200 | 0xFE00; }), 5, "Cube maps"},
        {"16 bits without grey alpha",
         header([](cDdsSpec& s) { s.fourCC = "", s.bits = 16, s.alphaMask = 0x8000; }), 5,
         "Unsupported pixel format"},
        {"32 bits without alpha", header([](cDdsSpec& s) { s.fourCC = "", s.bits = 32; }), 5,
         "Unsupported pixel format"},
        {"unknown four-character code", header([](cDdsSpec& s) { s.fourCC = "DX10"; }), 5,
         "Unsupported pixel format"},
        {"zero width", header([](cDdsSpec& s) { s.width = 0; }), 3, "Image size"},
        {"side above the limit", header([](cDdsSpec& s) { s.height = 0x80000000u; }), 3, "Image size"},
        {"levels cut short", Bytes(good.begin(), good.end() - 1), 3, "File too short"},
        {"mips claimed but missing", header([](cDdsSpec& s) { s.width = s.height = 8192, s.mips = 14; }), 3,
         "File too short"},
        {"more pixels than images may take", header([](cDdsSpec& s) { s.width = s.height = 16384; }), 3,
         "Image size 16384x16384 needs more memory than images may take in file"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Log.entries.clear();
        const string path = Put("bad.dds", c.bytes);
        cImage image;
        EXPECT_EQ(cDataManager::ReadDDS(filename(path), &image), c.code);
        EXPECT_TRUE(Logged(string("warning Data Manager: Invalid DDS format: ") + c.warning)) << m_Log.All();
        EXPECT_TRUE(Logged(Key(path))) << m_Log.All();
    }
}

// Random damage to valid files of every reader: any code is fine as long as a refusal is logged; a crash
// or a sanitizer report is not.
TEST_F(DataManagerTest, DamagedFilesNeverCrashAReader)
{
    const cImage png = Pattern(cImage::e_RGBA, 9, 7);
    ASSERT_EQ(cDataManager::WritePNG(&png, filename(At("seed.png"))), 0);
    Bytes rgb(16 * 16 * 3, 90);
    ASSERT_TRUE(WriteJpegFile(At("seed.jpg"), 16, 16, 3, JCS_RGB, rgb));
    const string seeds[] = {ReadFile(At("seed.png")), ReadFile(At("seed.jpg")),
                            AsString(MakeBmp(cBmpSpec{}, BmpPixel)), AsString(DxtFile(9, 8, 8, 4))};
    // Runs parallel to seeds: ReadImage picks the reader by extension, so both lists must keep the
    // same order.
    const char* exts[] = {"png", "jpg", "bmp", "dds"};
    // A fixed seed makes a failure repeatable from the kind and round in its message. Because one
    // generator serves the whole loop, an added draw changes the damage in the rounds that follow.
    std::mt19937 random(1234);
    for (int kind = 0; kind < 4; ++kind)
        for (int round = 0; round < 150; ++round)
        {
            string bytes = seeds[kind];
            const int edits = 1 + static_cast<int>(random() % 8);
            for (int e = 0; e < edits; ++e)
            {
                // The position is drawn before the kind of damage. A cut at 0 empties the file,
                // and the check at the end of the loop then stops the edits, since the next
                // remainder would divide by zero.
                const size_t at = random() % bytes.size();
                switch (random() % 3)
                {
                case 0:
                    bytes[at] = static_cast<char>(random());
                    break;
                case 1:
                    bytes.resize(at);
                    break;
                default:
                    bytes[at] = static_cast<char>(0xFF);
                    break;
                }
                if (bytes.empty()) break;
            }
            const string path = At(string("damaged.") + exts[kind]);
            WriteFile(path, bytes);
            cImage image;
            m_Log.entries.clear();
            const int code = cDataManager::ReadImage(filename(path), &image);
            // 0 is allowed because damage may fall on pixel values and leave a readable picture. 2
            // is not, as the file has just been written.
            EXPECT_TRUE(code == 0 || code == 3 || code == 4 || code == 5) << exts[kind] << " round " << round;
            // Every refusal says why.
            if (code != 0)
            {
                // The entries were cleared just before the read, so the warning found here belongs
                // to this file.
                EXPECT_NE(m_Log.All().find("warning Data Manager: "), string::npos)
                    << exts[kind] << " round " << round;
            }
        }
}

} // namespace
