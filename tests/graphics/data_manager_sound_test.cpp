/*
 * Checks how cDataManager loads sounds and modules and writes WAV files, with the audio library
 * rendering into memory, so that the tests can measure what would be heard. The fixture gives the
 * tests a temporary folder and starts the audio; a test puts encoded bytes on disk, calls a reader
 * or writer, and compares the return code, the log text and the rendered peak or the decoded
 * samples. Clearing m_Log before a call makes the later comparison cover that call alone. In these
 * tests 0 means success, 2 a missing file and 3 an empty one, while 4 covers a null record and
 * data that fails to load.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/file_test_util.h"
#include "core/native_path.h"
#include "graphics/data_manager.h"
#include "platform/audio_test_util.h"
#include "platform/bass.h"

namespace
{

using namespace audio_test;
using orv::cDataManager;
using orv::filename;
using orv::string;

// Reads a little-endian number, the byte order of WAV headers. The bytes go through unsigned char
// so that values from 0x80 up are not sign-extended, and the top byte is widened before its shift
// because 0x80 << 24 does not fit an int. The caller must make sure that at + 3 lies inside the
// string.
std::uint32_t U32(const string& b, size_t at)
{
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
           static_cast<unsigned char>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint32_t U16(const string& b, size_t at)
{
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

class SoundReaderTest : public orv_test::cTempHomeTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because it prepares the temporary home. ASSERT_TRUE then ends
        // the set-up if the audio does not start, and the test body is not run.
        cTempHomeTest::SetUp();
        ASSERT_TRUE(StartMemoryAudio());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the device is released while memory output is still on, and the
        // temporary home goes last.
        BASS_Free();
        audio::SetMemoryOutput(false);
        cTempHomeTest::TearDown();
    }
    // A file under the temporary root with these bytes; its engine name.
    filename Put(const string& name, const string& bytes)
    {
        WriteBytes(At(name), bytes);
        return filename(At(name));
    }
};

TEST_F(SoundReaderTest, ReadSoundBufferLoadsTheSampleOrSaysWhyNot)
{
    cDataManager::cSoundRecord record;
    EXPECT_EQ(cDataManager::ReadSoundBuffer(nullptr, Put("a.wav", "x")), 4);
    EXPECT_EQ(cDataManager::ReadSoundBuffer(&record, filename(At("missing.wav"))), 2);
    EXPECT_EQ(cDataManager::ReadSoundBuffer(&record, Put("empty.wav", "")), 3);
    m_Log.entries.clear();
    const filename broken = Put("broken.wav", "RIFF, but only in name: no sound follows");
    // The file exists and is not empty, so this 4 comes from BASS refusing the data. The handle
    // must stay 0, since callers can tell from it that nothing was loaded.
    EXPECT_EQ(cDataManager::ReadSoundBuffer(&record, broken), 4);
    EXPECT_EQ(record.m_hSample, 0u);
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning cDataManager: ReadSoundBuffer: BASS_SampleLoad " +
                                                  orv::ShownPath(broken) + "\n"}));

    const filename good = Put("hit.wav", EncodeSound(22050, 1, Square(1000, 1, 9000)));
    EXPECT_EQ(cDataManager::ReadSoundBuffer(&record, good), 0);
    ASSERT_NE(record.m_hSample, 0u);
    const HCHANNEL ch = BASS_SampleGetChannel(record.m_hSample, false);
    BASS_ChannelPlay(ch, false);
    // The rendered peak equals the amplitude given to Square, which shows that the sample is
    // played at full volume and unchanged.
    EXPECT_EQ(Peak(Render(100), 0), 9000);

    // The number of playbacks is held to 1..20.
    const unsigned cases[][2] = {{0, 1}, {1, 1}, {7, 7}, {19, 19}, {20, 20}, {50, 20}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c[0]);
        // The limit is read from the record while loading, so it has to be set before the call. A
        // request for 0 gives 1 and one for 50 gives 20.
        record.m_nMax = c[0];
        ASSERT_EQ(cDataManager::ReadSoundBuffer(&record, good), 0);
        BASS_SAMPLE info;
        ASSERT_TRUE(BASS_SampleGetInfo(record.m_hSample, &info));
        EXPECT_EQ(info.max, c[1]);
        // With this flag BASS replaces the longest-playing channel when the limit is reached.
        // Comparing for equality also proves that no other flag, such as looping, is set.
        EXPECT_EQ(info.flags, BASS_SAMPLE_OVER_POS);
    }
}

TEST_F(SoundReaderTest, ReadMusicBufferLoadsTheModuleOrSaysWhyNot)
{
    cDataManager::cMusicRecord record;
    EXPECT_EQ(cDataManager::ReadMusicBuffer(nullptr, Put("a.mod", "x")), 4);
    EXPECT_EQ(cDataManager::ReadMusicBuffer(&record, filename(At("missing.mod"))), 2);
    EXPECT_EQ(cDataManager::ReadMusicBuffer(&record, Put("empty.mod", "")), 3);
    m_Log.entries.clear();
    const filename broken = Put("broken.xm", "Extended Module: but nothing of one follows this line");
    EXPECT_EQ(cDataManager::ReadMusicBuffer(&record, broken), 4);
    EXPECT_EQ(record.m_hMusic, 0u);
    EXPECT_EQ(m_Log.entries,
              (std::vector<string>{"warning cDataManager: ReadMusicBuffer: " + orv::ShownPath(broken) + "\n"}));

    EXPECT_EQ(cDataManager::ReadMusicBuffer(&record, Put("tune.mod", TinyModule())), 0);
    ASSERT_NE(record.m_hMusic, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(record.m_hMusic, false));
    // A module is synthesised while it plays, so the test asks for some sound rather than an exact
    // level.
    EXPECT_GT(Peak(Render(4410), 0), 0);
}

TEST_F(SoundReaderTest, WriteWAVDecodesTheSourceIntoA16BitFile)
{
    // A ramp from -15000 to 14999: each sample has its own value, so a lost, repeated or shifted
    // sample shows up in the comparison.
    std::vector<std::int16_t> mono;
    for (int i = 0; i < 30000; ++i)
        mono.push_back(static_cast<std::int16_t>(i - 15000));
    std::vector<std::int16_t> stereo;
    for (int i = 0; i < 12345; ++i)
    {
        stereo.push_back(static_cast<std::int16_t>(i));
        // The right channel runs to -24688, still within 16 bits, and differs from the left, so
        // swapped channels are noticed.
        stereo.push_back(static_cast<std::int16_t>(-2 * i));
    }
    struct cCase
    {
        const char* name;
        int rate;
        int chans;
        const std::vector<std::int16_t>* pcm;
        int format;
        bool mono;
    };
    const cCase cases[] = {
        {"mono.wav", 22050, 1, &mono, SF_FORMAT_WAV | SF_FORMAT_PCM_16, false},
        {"stereo.wav", 48000, 2, &stereo, SF_FORMAT_WAV | SF_FORMAT_PCM_16, false},
        {"downmix.wav", 44100, 2, &stereo, SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
        {"lossless.flac", 32000, 2, &stereo, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, false},
    };
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Put(c.name, EncodeSound(c.rate, c.chans, *c.pcm, c.format));
        const filename target(At("out.wav"));
        // The target is the same for each case. The stereo result (49424 bytes) is shorter than
        // the mono one before it (60044), so the size check also proves that an old file is
        // truncated.
        ASSERT_EQ(cDataManager::WriteWAV(At(c.name), target, c.mono), 0);
        const string wav = ReadFile(At("out.wav"));
        const std::uint32_t chans = c.mono ? 1 : static_cast<std::uint32_t>(c.chans);
        const size_t frames = c.pcm->size() / static_cast<size_t>(c.chans);
        // The header takes 44 bytes and a sample 2: the downmix of 12345 frames gives 44 + 12345 *
        // 1 * 2 = 24734.
        ASSERT_EQ(wav.size(), 44 + frames * chans * 2);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(U32(wav, 4), wav.size() - 8);
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(U32(wav, 16), 16u);
        EXPECT_EQ(U16(wav, 20), 1u);
        EXPECT_EQ(U16(wav, 22), chans);
        EXPECT_EQ(U32(wav, 24), static_cast<std::uint32_t>(c.rate));
        // Bytes per second: 48000 Hz in stereo gives 48000 * 2 * 2 = 192000.
        EXPECT_EQ(U32(wav, 28), static_cast<std::uint32_t>(c.rate) * 2 * chans);
        EXPECT_EQ(U16(wav, 32), 2 * chans);
        EXPECT_EQ(U16(wav, 34), 16u);
        EXPECT_EQ(wav.substr(36, 4), "data");
        EXPECT_EQ(U32(wav, 40), wav.size() - 44);
        std::vector<std::int16_t> data(frames * chans);
        std::memcpy(data.data(), wav.data() + 44, data.size() * 2);
        if (!c.mono)
            EXPECT_EQ(data, *c.pcm);
        else
            for (size_t i = 0; i < frames; i += 1000)
                EXPECT_EQ(data[i], static_cast<std::int16_t>(-static_cast<int>(i) / 2)) << i; // (i - 2i) / 2
    }
    EXPECT_TRUE(m_Log.entries.empty());
}

TEST_F(SoundReaderTest, WriteWAVFindsAnEngineSpelledSourceAndReportsFailures)
{
    Put("Voice.WAV", EncodeSound(8000, 1, Square(800, 1, 100)));
    // Written the engine's way: any case, backslashes.
    string engineStyle = At("voice.wav");
    for (char& ch : engineStyle)
        if (ch == '/') ch = '\\';
    ASSERT_EQ(cDataManager::WriteWAV(engineStyle, filename(At("copy.wav")), false), 0);
    // 800 frames of one 16-bit channel make 1600 bytes after the header.
    EXPECT_EQ(ReadFile(At("copy.wav")).size(), 44u + 1600u);

    m_Log.entries.clear();
    const string missing = At("missing.wav");
    // The source is opened before the target, so a missing source leaves no empty WAV behind.
    EXPECT_EQ(cDataManager::WriteWAV(missing, filename(At("never.wav")), false), 4);
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning cDataManager: WriteWAV: BASS_StreamCreateFile " +
                                                  missing + "\n"}));
    EXPECT_FALSE(PathExists(At("never.wav")));

    m_Log.entries.clear();
    const filename nowhere(At("no_folder/out.wav"));
    EXPECT_EQ(cDataManager::WriteWAV(At("Voice.WAV"), nowhere, false), 4);
    ASSERT_FALSE(m_Log.entries.empty());
    // Looks at the last entry alone, so earlier messages from the same call do not matter.
    EXPECT_EQ(m_Log.entries.back(),
              "warning cDataManager: WriteWAV: file not opened " + orv::ShownPath(nowhere) + "\n");
}

} // namespace
