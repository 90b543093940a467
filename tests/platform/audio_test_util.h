#pragma once
// Shared pieces of the audio tests: sounds written by libsndfile, a tiny music module built byte by
// byte, and a fixture with the audio layer rendering to memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sndfile.h>
#include <string>
#include <vector>

#include "platform/bass.h"

namespace audio_test
{

// A square wave at +-amplitude with a half period of `half` frames, same in every channel.
inline std::vector<std::int16_t> Square(int frames, int chans, std::int16_t amplitude, int half = 50)
{
    std::vector<std::int16_t> pcm(static_cast<size_t>(frames) * static_cast<size_t>(chans));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < chans; ++c)
            pcm[static_cast<size_t>(i * chans + c)] =
                (i / half) % 2 ? static_cast<std::int16_t>(-amplitude) : amplitude;
    return pcm;
}

// libsndfile's virtual I/O into a growing byte string.
struct cByteSink
{
    std::string bytes;
    sf_count_t position = 0;

    static sf_count_t Length(void* u)
    {
        return static_cast<sf_count_t>(static_cast<cByteSink*>(u)->bytes.size());
    }
    static sf_count_t Seek(sf_count_t offset, int whence, void* u)
    {
        cByteSink* s = static_cast<cByteSink*>(u);
        const sf_count_t base = whence == SEEK_CUR   ? s->position
                                : whence == SEEK_END ? static_cast<sf_count_t>(s->bytes.size())
                                                     : 0;
        s->position = base + offset;
        return s->position;
    }
    static sf_count_t Read(void* ptr, sf_count_t count, void* u)
    {
        cByteSink* s = static_cast<cByteSink*>(u);
        const sf_count_t n = std::max<sf_count_t>(
            0, std::min<sf_count_t>(count, static_cast<sf_count_t>(s->bytes.size()) - s->position));
        if (n > 0) std::memcpy(ptr, s->bytes.data() + s->position, static_cast<size_t>(n));
        s->position += n;
        return n;
    }
    static sf_count_t Write(const void* ptr, sf_count_t count, void* u)
    {
        cByteSink* s = static_cast<cByteSink*>(u);
        const size_t end = static_cast<size_t>(s->position + count);
        if (s->bytes.size() < end) s->bytes.resize(end);
        std::memcpy(&s->bytes[static_cast<size_t>(s->position)], ptr, static_cast<size_t>(count));
        s->position += count;
        return count;
    }
    static sf_count_t Tell(void* u) { return static_cast<cByteSink*>(u)->position; }
};

// The bytes of a sound file of interleaved 16-bit PCM (WAV unless another major format is given).
inline std::string EncodeSound(int rate, int chans, const std::vector<std::int16_t>& pcm,
                               int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16)
{
    cByteSink sink;
    SF_VIRTUAL_IO io{cByteSink::Length, cByteSink::Seek, cByteSink::Read, cByteSink::Write, cByteSink::Tell};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = chans;
    info.format = format;
    SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (!f) return {};
    EXPECT_EQ(
        sf_writef_short(f, pcm.data(), static_cast<sf_count_t>(pcm.size() / static_cast<size_t>(chans))),
        static_cast<sf_count_t>(pcm.size() / static_cast<size_t>(chans)));
    sf_close(f);
    return sink.bytes;
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

// A four-channel module of two orders, each a pattern of two rows: order 0 plays a looped square
// note and breaks to order 1 at its second row; order 1 plays the note again and jumps back to
// order 0, so the song loops for ever (0.48 s per pass at the default speed and tempo).
inline std::string TinyModule()
{
    std::string m(1084, '\0');
    std::memcpy(&m[0], "orv test tune", 13);
    // Sample 1: 32 bytes (16 words), volume 64, looped over its whole length.
    char* s = &m[20];
    std::memcpy(s, "square", 6);
    s[22] = 0, s[23] = 16; // length in words, big-endian
    s[24] = 0;             // finetune
    s[25] = 64;            // volume
    s[26] = 0, s[27] = 0;  // loop start
    s[28] = 0, s[29] = 16; // loop length
    for (int i = 1; i < 31; ++i)
        m[static_cast<size_t>(20 + i * 30 + 29)] = 1; // unused samples: loop length 1 = no loop
    m[950] = 2;                                       // song length
    m[951] = 127;
    m[952] = 0, m[953] = 1; // orders
    std::memcpy(&m[1080], "M.K.", 4);

    auto cell = [](int sample, int period, int effect, int param)
    {
        std::string c(4, '\0');
        c[0] = static_cast<char>((sample & 0xF0) | (period >> 8 & 0x0F));
        c[1] = static_cast<char>(period & 0xFF);
        c[2] = static_cast<char>((sample & 0x0F) << 4 | (effect & 0x0F));
        c[3] = static_cast<char>(param);
        return c;
    };
    for (int pattern = 0; pattern < 2; ++pattern)
    {
        std::string p(64 * 4 * 4, '\0');
        p.replace(0, 4, cell(1, 428, 0, 0)); // row 0, channel 0: the note
        p.replace(16, 4, pattern == 0 ? cell(0, 0, 0xD, 0) : cell(0, 0, 0xB, 0)); // row 1: break / jump
        m += p;
    }
    for (int i = 0; i < 32; ++i)
        m += static_cast<char>(i < 16 ? 100 : -100);
    return m;
}

// Renders `frames` stereo frames of the memory output.
inline std::vector<std::int16_t> Render(int frames)
{
    std::vector<std::int16_t> out(static_cast<size_t>(frames) * 2);
    EXPECT_EQ(audio::RenderOutput(out.data(), frames), frames);
    return out;
}
// The largest magnitude of one side (0 left, 1 right) over frames [from, to).
inline int Peak(const std::vector<std::int16_t>& out, int side, size_t from = 0, size_t to = ~size_t(0))
{
    int peak = 0;
    to = std::min(to, out.size() / 2);
    for (size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(out[2 * i + static_cast<size_t>(side)])));
    return peak;
}
// Frames up to and including the last one that is not silent.
inline size_t SoundingFrames(const std::vector<std::int16_t>& out)
{
    for (size_t i = out.size() / 2; i > 0; --i)
        if (out[2 * i - 2] != 0 || out[2 * i - 1] != 0) return i;
    return 0;
}

inline HSAMPLE LoadSample(const std::string& bytes, std::uint32_t max = 1,
                          std::uint32_t flags = BASS_SAMPLE_OVER_POS)
{
    return BASS_SampleLoad(true, bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()), max, flags);
}
inline HSAMPLE LoadTone(int frames, std::int16_t amplitude = 16384, std::uint32_t max = 1,
                        std::uint32_t flags = BASS_SAMPLE_OVER_POS, int rate = 44100, int chans = 1)
{
    return LoadSample(EncodeSound(rate, chans, Square(frames, chans, amplitude)), max, flags);
}
inline HMUSIC LoadModule(const std::string& bytes, std::uint32_t flags = 0)
{
    return BASS_MusicLoad(true, bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()), flags, 44100);
}

// Memory output instead of a device for the next BASS_Init (no audio driver is opened), and full
// global volumes (they outlive BASS_Free).
inline void PrepareMemoryAudio()
{
    audio::SetMemoryOutput(true);
    BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, 10000);
    BASS_SetConfig(BASS_CONFIG_GVOL_MUSIC, 10000);
}
inline bool StartMemoryAudio()
{
    PrepareMemoryAudio();
    return BASS_Init(1, 44100, 0, nullptr, nullptr);
}

// The audio layer initialised with memory output; everything it made is freed afterwards.
class cMemoryAudioTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(StartMemoryAudio()); }
    void TearDown() override
    {
        BASS_Free();
        audio::SetMemoryOutput(false);
    }
};

} // namespace audio_test
