/*
 * Decodes sound files to 16-bit PCM through libsndfile, either whole or in pieces. DecodeMemory
 * and DecodeFile differ only in how they open the source; both then run DecodeAll and close the
 * file. A cDecoder instead keeps its file open from a successful Open until it is destroyed, and
 * each Read continues where the last one stopped.
 */
#include "platform/audio_decode.h"

#include <algorithm>
#include <cstring>
#include <sndfile.h>

#include "platform/bass.h"

namespace audio
{

namespace
{

// libsndfile's virtual I/O over a caller's buffer.
struct cMemoryFile
{
    const unsigned char* data;
    sf_count_t size;
    sf_count_t position;
};

sf_count_t MemLength(void* user)
{
    return static_cast<cMemoryFile*>(user)->size;
}
sf_count_t MemSeek(sf_count_t offset, int whence, void* user)
{
    cMemoryFile* f = static_cast<cMemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = f->position;
    else if (whence == SEEK_END)
        base = f->size;
    else if (whence != SEEK_SET)
        return -1;
    // Tests the offset before adding, so the position stays between 0 and size: with size 100,
    // SEEK_END accepts -100 to 0.
    if (offset < -base || offset > f->size - base) return -1;
    f->position = base + offset;
    return f->position;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user)
{
    cMemoryFile* f = static_cast<cMemoryFile*>(user);
    // Cuts the request to what is left, so a read at the end returns 0.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, f->size - f->position));
    if (n > 0) std::memcpy(ptr, f->data + f->position, static_cast<size_t>(n));
    f->position += n;
    return n;
}
sf_count_t MemWrite(const void*, sf_count_t, void*)
{
    return 0;
}
sf_count_t MemTell(void* user)
{
    return static_cast<cMemoryFile*>(user)->position;
}

bool FormatUsable(const SF_INFO& info)
{
    return info.channels >= 1 && info.channels <= kMaxChannels && info.samplerate > 0 &&
           info.samplerate <= 768000;
}

// Reads until the decoder stops rather than trusting the header's frame count, which compressed
// formats only estimate.
int DecodeAll(SNDFILE* file, const SF_INFO& info, cPcm& out)
{
    if (!FormatUsable(info)) return BASS_ERROR_FORMAT;
    // Makes values beyond full scale saturate instead of wrapping when converted to 16 bits.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const std::uint64_t chans = static_cast<std::uint64_t>(info.channels);
    // The cap counts values, so stereo may have 67108864 frames.
    const std::uint64_t maxFrames = kMaxPcmValues / chans;
    out.data.clear();
    // Only a hint: a broken header may claim far more than the file holds.
    if (info.frames > 0)
        out.data.reserve(static_cast<size_t>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(info.frames), 1u << 20) * chans));
    constexpr sf_count_t kBlock = 4096;
    std::uint64_t frames = 0;
    for (;;)
    {
        // At the cap, one more frame is tried: a file that ends exactly there is accepted, a
        // longer one refused. The probe has room for one frame because FormatUsable limits the
        // channels.
        if (frames >= maxFrames)
        {
            std::int16_t probe[kMaxChannels];
            if (sf_readf_short(file, probe, 1) > 0) return BASS_ERROR_MEM;
            break;
        }
        const sf_count_t want = static_cast<sf_count_t>(std::min<std::uint64_t>(kBlock, maxFrames - frames));
        // Makes room for a full block before reading; the unused tail is cut off after the loop.
        out.data.resize(static_cast<size_t>((frames + static_cast<std::uint64_t>(want)) * chans));
        const sf_count_t got = sf_readf_short(file, out.data.data() + frames * chans, want);
        if (got <= 0) break;
        frames += static_cast<std::uint64_t>(got);
        if (got < want) break;
    }
    out.data.resize(static_cast<size_t>(frames * chans));
    if (frames == 0) return BASS_ERROR_FILEFORM;
    out.data.shrink_to_fit();
    out.frames = static_cast<std::uint32_t>(frames);
    out.rate = info.samplerate;
    out.chans = info.channels;
    return 0;
}

} // namespace

int DecodeMemory(const void* data, std::size_t size, cPcm& out)
{
    if (!data || size == 0) return BASS_ERROR_FILEFORM;
    // The callbacks read this local through a pointer until sf_close, so the file must be closed
    // before returning.
    cMemoryFile memory{static_cast<const unsigned char*>(data), static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) return BASS_ERROR_FILEFORM;
    const int result = DecodeAll(file, info, out);
    sf_close(file);
    return result;
}

int DecodeFile(const char* path, cPcm& out)
{
    if (!path) return BASS_ERROR_FILEOPEN;
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    // With no handle, sf_error reports why the open failed: a system error means the file could
    // not be opened, anything else that its content was not accepted.
    if (!file) return sf_error(nullptr) == SF_ERR_SYSTEM ? BASS_ERROR_FILEOPEN : BASS_ERROR_FILEFORM;
    const int result = DecodeAll(file, info, out);
    sf_close(file);
    return result;
}

cDecoder::~cDecoder()
{
    if (m_pFile) sf_close(m_pFile);
}

int cDecoder::Open(const char* path, bool mono)
{
    if (m_pFile) return BASS_ERROR_ALREADY;
    if (!path) return BASS_ERROR_FILEOPEN;
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (!file) return sf_error(nullptr) == SF_ERR_SYSTEM ? BASS_ERROR_FILEOPEN : BASS_ERROR_FILEFORM;
    // m_pFile is still null here, so after a refusal Open can be called again.
    if (!FormatUsable(info))
    {
        sf_close(file);
        return BASS_ERROR_FORMAT;
    }
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    m_pFile = file;
    m_nChans = info.channels;
    m_nRate = info.samplerate;
    m_bMono = mono;
    m_nFrames = info.frames > 0 ? static_cast<std::uint64_t>(info.frames) : 0;
    m_nPosition = 0;
    return 0;
}

int cDecoder::Read(std::int16_t* out, int frames)
{
    if (!m_pFile || !out || frames <= 0) return m_pFile ? 0 : -1;
    if (!m_bMono || m_nChans == 1)
    {
        const sf_count_t got = sf_readf_short(m_pFile, out, frames);
        // Zero frames can mean the end or a failure; only the file's error state tells them apart.
        if (got < 0 || (got == 0 && sf_error(m_pFile) != SF_ERR_NO_ERROR)) return -1;
        m_nPosition += static_cast<std::uint64_t>(got);
        return static_cast<int>(got);
    }
    m_Scratch.resize(static_cast<size_t>(frames) * static_cast<size_t>(m_nChans));
    const sf_count_t got = sf_readf_short(m_pFile, m_Scratch.data(), frames);
    if (got < 0 || (got == 0 && sf_error(m_pFile) != SF_ERR_NO_ERROR)) return -1;
    for (sf_count_t i = 0; i < got; ++i)
    {
        int sum = 0;
        for (int c = 0; c < m_nChans; ++c)
            sum += m_Scratch[static_cast<size_t>(i * m_nChans + c)];
        // The average of 16-bit values fits 16 bits again. Division rounds towards zero: 3 and -6
        // give -1.
        out[i] = static_cast<std::int16_t>(sum / m_nChans);
    }
    m_nPosition += static_cast<std::uint64_t>(got);
    return static_cast<int>(got);
}

} // namespace audio
