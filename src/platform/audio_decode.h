#pragma once
// Sound file decoding for the audio layer, over libsndfile: whole samples from memory or disk, and
// decoding streams read piece by piece. Results are 16-bit interleaved PCM at the file's own rate.
#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace audio
{

// Decoded sounds are refused beyond this many 16-bit values (256 MB): a broken header can claim
// any length.
constexpr std::uint64_t kMaxPcmValues = 128ull * 1024 * 1024;
constexpr int kMaxChannels = 8;

struct cPcm
{
    std::vector<std::int16_t> data; // frames x chans values, interleaved
    std::uint32_t frames = 0;
    int rate = 0;
    int chans = 0;
};

// 0, or the audio layer's error code (BASS_ERROR_FILEFORM, BASS_ERROR_FILEOPEN, BASS_ERROR_MEM).
int DecodeMemory(const void* data, std::size_t size, cPcm& out);
int DecodeFile(const char* path, cPcm& out);

// A file decoded on demand, optionally down-mixed to one channel.
class cDecoder
{
public:
    cDecoder() = default;
    ~cDecoder();
    cDecoder(const cDecoder&) = delete;
    cDecoder& operator=(const cDecoder&) = delete;

    // 0, or an error code as above.
    int Open(const char* path, bool mono);
    // Whole frames written to `out` (Channels() values each); 0 at the end; -1 on a decode error.
    int Read(std::int16_t* out, int frames);

    int Channels() const { return m_bMono ? 1 : m_nChans; }
    int Rate() const { return m_nRate; }
    std::uint64_t Frames() const { return m_nFrames; }
    std::uint64_t Position() const { return m_nPosition; }

private:
    SNDFILE* m_pFile = nullptr;
    int m_nChans = 0;
    int m_nRate = 0;
    bool m_bMono = false;
    std::uint64_t m_nFrames = 0;
    std::uint64_t m_nPosition = 0;
    std::vector<std::int16_t> m_Scratch; // source frames before the down-mix
};

} // namespace audio
