// The sound half of cDataManager: samples and music modules handed to the audio layer, and the WAV
// export of a decoded sound file.
#include <algorithm>
#include <unistd.h>
#include <vector>

#include "core/file.h"
#include "core/log.h"
#include "core/native_path.h"
#include "graphics/data_manager.h"
#include "platform/bass.h"

namespace orv
{

namespace
{

const char* const kSender = "cDataManager";

// The whole file in memory: 0, or the reader's code (2 cannot be read, 3 empty).
int LoadWhole(const filename& file, std::vector<unsigned char>& data)
{
    cFile f;
    if (f.Open(file, "rb") != 0) return cDataManager::e_CantOpen;
    const long size = f.GetSize();
    if (size <= 0) return cDataManager::e_BadFormat;
    if (size > kMaxLoadSize) return cDataManager::e_CantOpen;
    data.resize(static_cast<size_t>(size));
    const int got = f.Read(data.data(), 1, static_cast<int>(size));
    // A damaged archive entry fails its check on close.
    if (f.Close() != 0 || got != static_cast<int>(size)) return cDataManager::e_CantOpen;
    return cDataManager::e_Done;
}

void PutU16(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void PutU32(unsigned char* p, std::uint32_t v)
{
    PutU16(p, v & 0xFFFF);
    PutU16(p + 2, v >> 16);
}

// The 44-byte header of a 16-bit PCM file; the two size fields are filled at the end.
void PutWAVHeader(unsigned char* h, std::uint32_t rate, std::uint32_t chans)
{
    std::copy_n("RIFF", 4, h);
    PutU32(h + 4, 0);
    std::copy_n("WAVEfmt ", 8, h + 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);
    PutU16(h + 22, chans);
    PutU32(h + 24, rate);
    PutU32(h + 28, rate * 2 * chans);
    PutU16(h + 32, 2 * chans);
    PutU16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    PutU32(h + 40, 0);
}

constexpr size_t kWAVHeader = 44;
constexpr std::uint32_t kChunk = 20000;
constexpr size_t kWriteBlock = 1 << 20;

} // namespace

int cDataManager::ReadSoundBuffer(cSoundRecord* record, const filename& file)
{
    if (!record) return e_Internal;
    record->m_hSample = 0;
    std::vector<unsigned char> data;
    const int loaded = LoadWhole(file, data);
    if (loaded != e_Done) return loaded;
    const unsigned max = record->m_nMax == 0 ? 1 : record->m_nMax > 19 ? 20 : record->m_nMax;
    // A new playback takes over the one that has played longest.
    record->m_hSample = BASS_SampleLoad(true, data.data(), 0, static_cast<std::uint32_t>(data.size()), max,
                                        BASS_SAMPLE_OVER_POS);
    if (!record->m_hSample)
    {
        LogWarn(kSender, "ReadSoundBuffer: BASS_SampleLoad %s\n", orv::ShownPath(file));
        return e_Internal;
    }
    return e_Done;
}

int cDataManager::ReadMusicBuffer(cMusicRecord* record, const filename& file)
{
    if (!record) return e_Internal;
    record->m_hMusic = 0;
    std::vector<unsigned char> data;
    const int loaded = LoadWhole(file, data);
    if (loaded != e_Done) return loaded;
    BASS_INFO info;
    const std::uint32_t rate = BASS_GetInfo(&info) && info.freq ? info.freq : 44100;
    record->m_hMusic = BASS_MusicLoad(true, data.data(), 0, static_cast<std::uint32_t>(data.size()),
                                      BASS_MUSIC_PRESCAN | BASS_MUSIC_SURROUND2 | BASS_MUSIC_RAMPS, rate);
    if (!record->m_hMusic)
    {
        LogWarn(kSender, "ReadMusicBuffer: %s\n", orv::ShownPath(file));
        return e_Internal;
    }
    return e_Done;
}

int cDataManager::WriteWAV(const string& source, const filename& target, bool mono)
{
    // The source is a plain path; one written the engine's way (any case, backslashes) is found too.
    const string path = access(source.c_str(), R_OK) == 0 ? source : ResolvePath(filename(source));
    const HSTREAM stream =
        BASS_StreamCreateFile(false, path.c_str(), 0, 0, BASS_STREAM_DECODE | (mono ? BASS_SAMPLE_MONO : 0));
    if (!stream)
    {
        LogWarn(kSender, "WriteWAV: BASS_StreamCreateFile %s\n", source);
        return e_Internal;
    }
    cFile out;
    if (out.Open(target, "wb") != 0)
    {
        LogWarn(kSender, "WriteWAV: file not opened %s\n", orv::ShownPath(target));
        BASS_StreamFree(stream);
        return e_Internal;
    }
    BASS_CHANNELINFO info;
    if (!BASS_ChannelGetInfo(stream, &info))
    {
        LogWarn(kSender, "WriteWAV: BASS_ChannelGetInfo %s\n", orv::ShownPath(target));
        BASS_StreamFree(stream);
        return e_Internal;
    }
    const QWORD length = BASS_ChannelGetLength(stream, BASS_POS_BYTE);
    if (length == ~QWORD(0))
    {
        LogWarn(kSender, "WriteWAV: BASS_ChannelGetLength %s\n", orv::ShownPath(target));
        BASS_StreamFree(stream);
        return e_Internal;
    }

    // The length is only a hint (compressed files estimate it): the buffer grows as decoded, and the
    // size fields come from the bytes actually written. RIFF sizes are 32-bit.
    const size_t limit = 0xFFFFFFFFu - kWAVHeader;
    std::vector<unsigned char> wav(kWAVHeader);
    wav.reserve(kWAVHeader + static_cast<size_t>(std::min<QWORD>(length, 64u << 20)));
    PutWAVHeader(wav.data(), info.freq, info.chans);
    unsigned char chunk[kChunk];
    while (BASS_ChannelIsActive(stream) == BASS_ACTIVE_PLAYING && wav.size() - kWAVHeader + kChunk <= limit)
    {
        const std::uint32_t got = BASS_ChannelGetData(stream, chunk, kChunk);
        if (got == 0xFFFFFFFFu || got == 0) break;
        wav.insert(wav.end(), chunk, chunk + got);
    }
    if (!BASS_StreamFree(stream)) LogWarn(kSender, "WriteWAV: BASS_StreamFree %s\n", orv::ShownPath(target));

    const std::uint32_t total = static_cast<std::uint32_t>(wav.size());
    PutU32(wav.data() + 4, total - 8);
    PutU32(wav.data() + 40, total - static_cast<std::uint32_t>(kWAVHeader));
    bool written = true;
    for (size_t at = 0; at < wav.size() && written; at += kWriteBlock)
    {
        const int n = static_cast<int>(std::min(kWriteBlock, wav.size() - at));
        written = out.Write(wav.data() + at, 1, n) == n;
    }
    if (out.Close() != 0 || !written)
    {
        LogWarn(kSender, "WriteWAV: file not written %s\n", orv::ShownPath(target));
        return e_Internal;
    }
    return e_Done;
}

} // namespace orv
