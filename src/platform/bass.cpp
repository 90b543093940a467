// The audio layer: handle tables, channel rules and the mix, output through SDL2 or to memory.
#include "platform/bass.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <libopenmpt/libopenmpt.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio_decode.h"
#include "platform/audio_mix.h"

namespace
{

using audio::cPcm;
using audio::cRamp;
using audio::cVoice;

// Each thread has its own last error, so a call on one thread cannot overwrite the code another is
// about to read.
thread_local int t_nError = BASS_OK;

// Stores the code and hands back the caller's failure value, so a function can fail in a single
// return statement.
template <class T> T Fail(int error, T result)
{
    t_nError = error;
    return result;
}
bool Fail(int error)
{
    t_nError = error;
    return false;
}
// Success also clears the last error, so the code describes the latest call that went through Ok
// or Fail.
template <class T> T Ok(T result)
{
    t_nError = BASS_OK;
    return result;
}

constexpr std::uint32_t kError = 0xFFFFFFFFu;
// The failure value of the length and position calls, where 0 is a valid answer.
constexpr QWORD kError64 = ~QWORD(0);

// A handle is kind (4 bits) | slot (12 bits) | generation (16 bits, never 0). A freed or renewed
// slot gets a new generation, so calls on its old handle fail instead of reaching the new owner.
enum eKind : std::uint32_t
{
    e_kindSample = 1,
    e_kindChannel = 2,
    e_kindMusic = 3,
    e_kindStream = 4,
};
constexpr std::uint32_t kSlotCount = 1u << 12;

// Owns the objects of one kind and finds them by handle. Items are held by pointer, so a pointer
// from Find survives growth of the slot vector and Renew, and dies with Remove or Clear. The table
// has no lock; callers hold the mutex of cAudio.
template <class T> class cTable
{
public:
    explicit cTable(eKind kind) : m_Kind(kind) {}

    // The new handle, 0 when the table is full.
    std::uint32_t Add(std::unique_ptr<T> item)
    {
        std::uint32_t slot;
        if (!m_Free.empty())
        {
            slot = m_Free.back();
            m_Free.pop_back();
        }
        else
        {
            // Handles have 12 bits for the slot, so the table ends at 4096. The item was passed by
            // value and is destroyed on this return.
            if (m_Slots.size() >= kSlotCount) return 0;
            slot = static_cast<std::uint32_t>(m_Slots.size());
            m_Slots.emplace_back();
        }
        m_Slots[slot].item = std::move(item);
        return MakeHandle(slot);
    }
    T* Find(std::uint32_t handle) const
    {
        // For example, 0x20030001 is kind 2, slot 3, generation 1. The kind test lets callers try
        // one handle on several tables without a false match.
        if (handle >> 28 != m_Kind) return nullptr;
        const std::uint32_t slot = handle >> 16 & (kSlotCount - 1);
        if (slot >= m_Slots.size()) return nullptr;
        const cSlot& s = m_Slots[slot];
        return s.item && s.generation == (handle & 0xFFFF) ? s.item.get() : nullptr;
    }
    // A new handle for the same item; the old one goes stale.
    std::uint32_t Renew(std::uint32_t handle)
    {
        // Takes the slot unchecked: the handle must have just been found in this table.
        const std::uint32_t slot = handle >> 16 & (kSlotCount - 1);
        Bump(m_Slots[slot]);
        return MakeHandle(slot);
    }
    bool Remove(std::uint32_t handle)
    {
        if (!Find(handle)) return false;
        const std::uint32_t slot = handle >> 16 & (kSlotCount - 1);
        m_Slots[slot].item.reset();
        Bump(m_Slots[slot]);
        m_Free.push_back(slot);
        return true;
    }
    void Clear()
    {
        // The slots and their generations stay, so handles from before the clearing do not match
        // objects that later reuse the slots.
        for (std::uint32_t slot = 0; slot < m_Slots.size(); ++slot)
            if (m_Slots[slot].item) Remove(MakeHandle(slot));
    }
    // The callback must not add to the table: growing the vector would invalidate the loop.
    template <class F> void ForEach(F f)
    {
        for (cSlot& s : m_Slots)
            if (s.item) f(*s.item);
    }

private:
    struct cSlot
    {
        std::unique_ptr<T> item;
        std::uint16_t generation = 1;
    };
    static void Bump(cSlot& s)
    {
        // 65535 is followed by 1, so a slot's old handle value can come back only after 65535
        // bumps.
        if (++s.generation == 0) s.generation = 1;
    }
    std::uint32_t MakeHandle(std::uint32_t slot) const
    {
        return static_cast<std::uint32_t>(m_Kind) << 28 | slot << 16 | m_Slots[slot].generation;
    }

    eKind m_Kind;
    std::vector<cSlot> m_Slots;
    std::vector<std::uint32_t> m_Free;
};

// BASS_ChannelIsActive returns these numbers as they are, so they are part of the interface.
enum eState
{
    e_Stopped = 0,
    e_Playing = 1,
    e_Paused = 3,
};

// What sample channels and musics share: a play state and the two attributes that slide.
struct cPlayable
{
    int state = e_Stopped;
    cRamp volume;
    cRamp pan;
    std::uint32_t flags = 0;

    void ResetAttributes()
    {
        volume.Set(1.0f);
        pan.Set(0.0f);
    }
};

// The voices of its channels point into pcm, so the buffer must stay unchanged and outlive them.
struct cSample
{
    cPcm pcm;
    std::uint32_t flags = 0;
    std::uint32_t max = 1;
    std::vector<HCHANNEL> channels; // current handles, at most max
};

struct cChannel : cPlayable
{
    HSAMPLE sample = 0;
    cVoice voice;
    int mode3d = BASS_3DMODE_NORMAL;
    float min3d = 1.0f;
    float max3d = 1e9f;
    int iangle = 360;
    int oangle = 360;
    float outvol = 1.0f;
};

struct cModuleDeleter
{
    void operator()(openmpt_module* m) const { openmpt_module_destroy(m); }
};

// `ended` tells a module that ran out from one that was stopped: the first starts again at 0 on
// the next play, the second goes on from its place.
struct cMusic : cPlayable
{
    std::unique_ptr<openmpt_module, cModuleDeleter> module;
    double duration = 0.0;
    int orders = 0;
    bool ended = false;
};

// Once `ended` is set, by the end of the data, a decode error or a stop, further reads are
// refused.
struct cStream
{
    audio::cDecoder decoder;
    std::uint32_t flags = 0;
    bool ended = false;
};

// The whole state of the layer. The mutex guards it between the callers and SDL's audio thread;
// each public call takes it itself, and the mutex is not recursive, so no public call may be made
// while holding it.
struct cAudio
{
    std::mutex mutex;
    cTable<cSample> samples{e_kindSample};
    cTable<cChannel> channels{e_kindChannel};
    cTable<cMusic> musics{e_kindMusic};
    cTable<cStream> streams{e_kindStream};

    bool bInit = false;
    bool bPaused = false;
    // Selects output to memory; it changes only while no output is open, since BASS_Init picks its
    // path by it.
    bool bMemory = false;
    int nRate = 44100;
    std::uint32_t nGlobalSample = 10000;
    std::uint32_t nGlobalMusic = 10000;
    float factors[3] = {1.0f, 1.0f, 1.0f};
    float applied[3] = {1.0f, 1.0f, 1.0f};

    // Stays 0 with memory output, which tells BASS_Free that there is no SDL device to close.
    SDL_AudioDeviceID device = 0;
    std::string deviceName;
    std::string driverName;

    float acc[2 * audio::kMixBlock];
    float music[2 * audio::kMixBlock];

    void Mix(std::int16_t* out, int frames);
    void MixBlock(std::int16_t* out, int frames);
    void FreeAll();
    // A new output: its rate, and 3D factors back at their defaults (the volumes are global).
    void Reset(int rate)
    {
        nRate = rate;
        std::fill(factors, factors + 3, 1.0f);
        std::copy(factors, factors + 3, applied);
    }
};

// Never destroyed: SDL's audio thread may still run while static objects go at exit.
cAudio& A()
{
    static cAudio* audio = new cAudio;
    return *audio;
}

// The caller holds the lock, and `out` has room for two values per frame.
void cAudio::Mix(std::int16_t* out, int frames)
{
    if (!bInit || bPaused)
    {
        // Four bytes per frame, two 16-bit values. Since no block is mixed, positions and slides
        // stand still during a pause.
        std::memset(out, 0, static_cast<size_t>(frames) * 4);
        return;
    }
    while (frames > 0)
    {
        // A request of 1024 frames runs as four blocks of 256; a remainder becomes a shorter
        // block.
        const int n = std::min(frames, audio::kMixBlock);
        MixBlock(out, n);
        out += 2 * n;
        frames -= n;
    }
}

void cAudio::MixBlock(std::int16_t* out, int frames)
{
    std::fill(acc, acc + 2 * frames, 0.0f);
    const std::uint64_t n = static_cast<std::uint64_t>(frames);

    // Read once per block: 5000 gives 0.5. A changed global volume takes effect at the next block
    // border without a slide.
    const float sampleGain = static_cast<float>(nGlobalSample) / 10000.0f;
    channels.ForEach(
        [&](cChannel& ch)
        {
            // The values before and after the block are the ends of its gain line. Slides advance
            // before the state test, so a fade keeps to the output clock even while the channel is
            // paused or stopped.
            const float v0 = ch.volume.value, p0 = ch.pan.value;
            const float v1 = ch.volume.Advance(n), p1 = ch.pan.Advance(n);
            if (ch.state != e_Playing) return;
            float l0, r0, l1, r1;
            audio::PanGains(v0 * sampleGain, p0, l0, r0);
            audio::PanGains(v1 * sampleGain, p1, l1, r1);
            // A channel that ran out keeps its position at the end, which makes the next play
            // start from the beginning.
            if (!audio::MixVoice(ch.voice, acc, frames, l0, r0, l1, r1)) ch.state = e_Stopped;
        });

    const float musicGain = static_cast<float>(nGlobalMusic) / 10000.0f;
    musics.ForEach(
        [&](cMusic& m)
        {
            const float v0 = m.volume.value, p0 = m.pan.value;
            const float v1 = m.volume.Advance(n), p1 = m.pan.Advance(n);
            if (m.state != e_Playing) return;
            // A silent music is rendered too: its position must move on.
            const size_t got = openmpt_module_read_interleaved_float_stereo(
                m.module.get(), nRate, static_cast<size_t>(frames), music);
            // Fewer frames than asked for mean that the module has ended.
            if (got < static_cast<size_t>(frames))
            {
                m.state = e_Stopped;
                m.ended = true;
            }
            float l0, r0, l1, r1;
            audio::PanGains(v0 * musicGain, p0, l0, r0);
            audio::PanGains(v1 * musicGain, p1, l1, r1);
            // Only the frames just rendered are added; the rest of the buffer may still hold an
            // earlier block or another music.
            audio::MixStereo(music, acc, static_cast<int>(got), l0, r0, l1, r1);
        });

    audio::ToS16(acc, out, frames);
}

// The caller holds the lock. Channels go before samples, because their voices point into the
// samples' PCM.
void cAudio::FreeAll()
{
    channels.Clear();
    samples.Clear();
    musics.Clear();
    streams.Clear();
}

// Runs on SDL's audio thread. SDL gives the length in bytes, and a stereo 16-bit frame has four.
void SDLCALL AudioCallback(void*, Uint8* stream, int length)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    a.Mix(reinterpret_cast<std::int16_t*>(stream), length / 4);
}

// The channel-like object of a handle: a sample channel or a music.
cPlayable* FindPlayable(cAudio& a, std::uint32_t handle)
{
    // The kind is part of the handle, so at most one of the two tables can match.
    if (cChannel* ch = a.channels.Find(handle)) return ch;
    if (cMusic* m = a.musics.Find(handle)) return m;
    return nullptr;
}

// Prepares a new or reused channel: stopped, at the start, with volume 1 and centred. The rate
// must be that of the open output, because the step between source frames is derived from it here.
void ResetChannel(cChannel& ch, const cSample& s, int rate)
{
    ch.state = e_Stopped;
    ch.ResetAttributes();
    ch.flags = s.flags & (BASS_SAMPLE_LOOP | BASS_SAMPLE_3D | BASS_SAMPLE_MONO);
    ch.voice.pcm = &s.pcm;
    ch.voice.position = 0;
    ch.voice.loop = (s.flags & BASS_SAMPLE_LOOP) != 0;
    ch.voice.SetRates(s.pcm.rate, rate);
    ch.mode3d = BASS_3DMODE_NORMAL;
}

// Reads a whole disk file for the loaders that accept a path.
bool ReadWholeFile(const char* path, std::vector<unsigned char>& data)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    unsigned char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    {
        data.insert(data.end(), buffer, buffer + got);
        // Counts bytes here: reading stops once the data exceeds 134217728 bytes, at most one
        // buffer too far, and the result is then a failure.
        if (data.size() > audio::kMaxPcmValues) break;
    }
    const bool ok = !std::ferror(f) && data.size() <= audio::kMaxPcmValues;
    std::fclose(f);
    return ok;
}

// The bytes a loader decodes: `length` bytes at `offset` in memory, or that range of a disk file read
// into `data` (to its end when `length` is 0). False when the file cannot be read.
bool SourceBytes(bool mem, const void* file, QWORD offset, std::uint32_t length,
                 std::vector<unsigned char>& data, const unsigned char*& bytes, size_t& size)
{
    if (mem)
    {
        // No copy is made: the caller's memory must stay valid until decoding is done, and offset
        // and length are taken as given.
        bytes = static_cast<const unsigned char*>(file) + offset;
        size = length;
        return true;
    }
    if (!ReadWholeFile(static_cast<const char*>(file), data)) return false;
    // An offset past the end becomes the end. That leaves 0 bytes, which both loaders report as a
    // format error.
    const size_t start = static_cast<size_t>(std::min<QWORD>(offset, data.size()));
    bytes = data.data() + start;
    // For a file of 1000 bytes, offset 900 and length 300 give the last 100 bytes.
    size = length ? std::min<size_t>(length, data.size() - start) : data.size() - start;
    return true;
}

// Files a loaded object under a new handle, unless the output was freed while it was decoding.
template <class T> std::uint32_t AddLoaded(cAudio& a, cTable<T>& table, std::unique_ptr<T> item)
{
    // The lock is taken only now, so reading and decoding do not hold up the audio thread. On
    // either failure the item is destroyed with the parameter.
    std::lock_guard<std::mutex> lock(a.mutex);
    if (!a.bInit) return Fail(BASS_ERROR_INIT, 0u);
    const std::uint32_t handle = table.Add(std::move(item));
    return handle ? Ok(handle) : Fail(BASS_ERROR_MEM, 0u);
}

bool ValidAttribute(std::uint32_t attrib, float value)
{
    // Refuses NaN and infinity here, since a NaN would pass through the clamp and spoil the mix.
    return (attrib == BASS_ATTRIB_VOL || attrib == BASS_ATTRIB_PAN) && std::isfinite(value);
}
float ClampAttribute(std::uint32_t attrib, float value)
{
    // Volume has no upper limit: 2 doubles the signal, and the final conversion saturates.
    return attrib == BASS_ATTRIB_PAN ? std::clamp(value, -1.0f, 1.0f) : std::max(value, 0.0f);
}

} // namespace

bool BASS_Init(int device, std::uint32_t freq, std::uint32_t, void*, const void*)
{
    cAudio& a = A();
    // Device 1 and -1 both lead to SDL's default output.
    if (device != 1 && device != -1) return Fail(BASS_ERROR_DEVICE);
    if (freq == 0) freq = 44100;
    if (freq < 8000 || freq > 192000) return Fail(BASS_ERROR_ILLPARAM);
    {
        // A scope of its own, so that the lock is free again before SDL is called.
        std::lock_guard<std::mutex> lock(a.mutex);
        if (a.bInit) return Fail(BASS_ERROR_ALREADY);
    }
    const int rate = static_cast<int>(freq);
    if (a.bMemory)
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        a.Reset(rate);
        a.deviceName = "Memory";
        a.driverName = "memory";
        a.bPaused = false;
        a.bInit = true;
        return Ok(true);
    }

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail(BASS_ERROR_DEVICE);
    SDL_AudioSpec want{};
    want.freq = rate;
    // The callback counts on this layout, two 16-bit values per frame; another format or channel
    // count would break its division by 4.
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = AudioCallback;
    SDL_AudioSpec have{};
    // The final 0 allows no deviation from the wanted format: SDL converts for the hardware if
    // needed, so `rate` is the rate that the callback is asked for.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0)
    {
        // Balances the successful SDL_InitSubSystem above; BASS_Free does the same for a device
        // that did open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Fail(BASS_ERROR_DEVICE);
    }
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        a.Reset(rate);
        a.device = id;
        // The name is only for BASS_GetDeviceInfo; without one, the output still works as
        // "Default".
        const char* name = SDL_GetNumAudioDevices(0) > 0 ? SDL_GetAudioDeviceName(0, 0) : nullptr;
        a.deviceName = name ? name : "Default";
        const char* driver = SDL_GetCurrentAudioDriver();
        a.driverName = driver ? driver : "";
        a.bPaused = false;
        a.bInit = true;
    }
    // SDL opens a device paused. It starts only after the state is complete, so the first callback
    // already finds the output initialised.
    SDL_PauseAudioDevice(id, 0);
    return Ok(true);
}

// Shuts down in three steps: mark the output closed, close the device, then free the objects.
bool BASS_Free()
{
    cAudio& a = A();
    SDL_AudioDeviceID id = 0;
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        if (!a.bInit) return Fail(BASS_ERROR_INIT);
        // From here callbacks write silence, and a load still decoding is refused by AddLoaded, so
        // nothing new enters the tables before they are emptied.
        a.bInit = false;
        id = a.device;
        a.device = 0;
    }
    // Closing waits for the audio thread, which takes the lock: it must not be held here.
    if (id != 0)
    {
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::lock_guard<std::mutex> lock(a.mutex);
    a.FreeAll();
    return Ok(true);
}

namespace
{
// The device itself keeps running and receives silence. The states of channels and musics do not
// change, so they go on from the same place afterwards.
bool SetOutputPaused(bool paused)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (!a.bInit) return Fail(BASS_ERROR_INIT);
    a.bPaused = paused;
    return Ok(true);
}
} // namespace

bool BASS_Start()
{
    return SetOutputPaused(false);
}

bool BASS_Pause()
{
    return SetOutputPaused(true);
}

// Reading the code does not clear it.
int BASS_ErrorGetCode()
{
    return t_nError;
}

bool BASS_GetInfo(BASS_INFO* info)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (!a.bInit) return Fail(BASS_ERROR_INIT);
    if (!info) return Fail(BASS_ERROR_ILLPARAM);
    *info = BASS_INFO{};
    info->freq = static_cast<std::uint32_t>(a.nRate);
    return Ok(true);
}

std::uint32_t BASS_GetDevice()
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (!a.bInit) return Fail(BASS_ERROR_INIT, kError);
    return Ok(1u);
}

// Works without an open output, so devices can be listed before BASS_Init. Device 0 is the silent
// entry and 1 the real output.
bool BASS_GetDeviceInfo(std::uint32_t device, BASS_DEVICEINFO* info)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (!info) return Fail(BASS_ERROR_ILLPARAM);
    if (device == 0)
    {
        *info = BASS_DEVICEINFO{"No sound", "", 1};
        return Ok(true);
    }
    if (device != 1) return Fail(BASS_ERROR_DEVICE);
    // Enabled (1), default (2), and initialised (4) while the output is open.
    *info = BASS_DEVICEINFO{a.bInit ? a.deviceName.c_str() : "Default", a.bInit ? a.driverName.c_str() : "",
                            a.bInit ? 7u : 3u};
    return Ok(true);
}

bool BASS_SetConfig(std::uint32_t option, std::uint32_t value)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (option != BASS_CONFIG_GVOL_SAMPLE && option != BASS_CONFIG_GVOL_MUSIC)
        return Fail(BASS_ERROR_ILLTYPE);
    // 10000 is full volume. No open output is required, and the value survives BASS_Free and
    // BASS_Init.
    if (value > 10000) return Fail(BASS_ERROR_ILLPARAM);
    (option == BASS_CONFIG_GVOL_SAMPLE ? a.nGlobalSample : a.nGlobalMusic) = value;
    return Ok(true);
}

std::uint32_t BASS_GetConfig(std::uint32_t option)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (option == BASS_CONFIG_GVOL_SAMPLE) return Ok(a.nGlobalSample);
    if (option == BASS_CONFIG_GVOL_MUSIC) return Ok(a.nGlobalMusic);
    return Fail(BASS_ERROR_ILLTYPE, kError);
}

bool BASS_Set3DFactors(float distf, float rollf, float doppf)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (!a.bInit) return Fail(BASS_ERROR_INIT);
    // All three are tested before one is stored, so a bad value leaves the factors as they were.
    const float given[3] = {distf, rollf, doppf};
    for (float f : given)
        if (std::isnan(f) || std::isinf(f)) return Fail(BASS_ERROR_ILLPARAM);
    // A negative factor keeps the current one: (-1, 0.5, -1) changes only the second.
    for (int i = 0; i < 3; ++i)
        if (given[i] >= 0.0f) a.factors[i] = given[i];
    return Ok(true);
}

bool BASS_Get3DFactors(float* distf, float* rollf, float* doppf)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (!a.bInit) return Fail(BASS_ERROR_INIT);
    if (distf) *distf = a.factors[0];
    if (rollf) *rollf = a.factors[1];
    if (doppf) *doppf = a.factors[2];
    return Ok(true);
}

void BASS_Apply3D()
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    std::copy(a.factors, a.factors + 3, a.applied);
}

// Checks the output under the lock, reads and decodes without it, and takes it again in AddLoaded,
// which repeats the check because BASS_Free may have run meanwhile.
HSAMPLE BASS_SampleLoad(bool mem, const void* file, QWORD offset, std::uint32_t length, std::uint32_t max,
                        std::uint32_t flags)
{
    cAudio& a = A();
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        if (!a.bInit) return Fail(BASS_ERROR_INIT, 0u);
    }
    if (!file || max < 1 || max > 65535) return Fail(BASS_ERROR_ILLPARAM, 0u);
    auto sample = std::make_unique<cSample>();
    std::vector<unsigned char> data;
    const unsigned char* bytes;
    size_t size;
    if (!SourceBytes(mem, file, offset, length, data, bytes, size)) return Fail(BASS_ERROR_FILEOPEN, 0u);
    const int error = audio::DecodeMemory(bytes, size, sample->pcm);
    if (error) return Fail(error, 0u);
    // The size in bytes has to fit the 32-bit length that BASS_SampleGetInfo reports.
    if (static_cast<std::uint64_t>(sample->pcm.frames) * static_cast<std::uint64_t>(sample->pcm.chans) * 2 >
        0xFFFFFFFFu)
        return Fail(BASS_ERROR_MEM, 0u);
    // A 3D sample must have one channel; this is known only after decoding.
    if ((flags & BASS_SAMPLE_3D) && sample->pcm.chans != 1) return Fail(BASS_ERROR_NO3D, 0u);
    sample->flags = flags;
    sample->max = max;
    // `max` may be 65535, so no more than 64 places are set aside in advance.
    sample->channels.reserve(std::min<std::uint32_t>(max, 64));

    return AddLoaded(a, a.samples, std::move(sample));
}

bool BASS_SampleFree(HSAMPLE handle)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    cSample* s = a.samples.Find(handle);
    if (!s) return Fail(BASS_ERROR_HANDLE);
    // The channels go first, since their voices point into this sample's PCM; their handles become
    // invalid with them.
    for (HCHANNEL ch : s->channels)
        a.channels.Remove(ch);
    a.samples.Remove(handle);
    return Ok(true);
}

bool BASS_SampleGetInfo(HSAMPLE handle, BASS_SAMPLE* info)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    const cSample* s = a.samples.Find(handle);
    if (!s) return Fail(BASS_ERROR_HANDLE);
    if (!info) return Fail(BASS_ERROR_ILLPARAM);
    *info = BASS_SAMPLE{};
    info->freq = static_cast<std::uint32_t>(s->pcm.rate);
    info->flags = s->flags;
    // 1000 stereo frames give 1000 x 2 x 2 = 4000 bytes.
    info->length = s->pcm.frames * static_cast<std::uint32_t>(s->pcm.chans) * 2;
    info->max = s->max;
    info->chans = static_cast<std::uint32_t>(s->pcm.chans);
    return Ok(true);
}

// Hands out a stopped channel of the sample, which the caller then starts with BASS_ChannelPlay.
// Up to `max` channels are created; after that an existing one is reused, unless `onlynew` forbids
// it.
HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, bool onlynew)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    cSample* s = a.samples.Find(handle);
    if (!s) return Fail(BASS_ERROR_HANDLE, 0u);

    // A new channel is preferred while there is room, even when an older one is idle, so the older
    // handle stays valid.
    if (s->channels.size() < s->max)
    {
        auto ch = std::make_unique<cChannel>();
        ch->sample = handle;
        ResetChannel(*ch, *s, a.nRate);
        const HCHANNEL h = a.channels.Add(std::move(ch));
        if (!h) return Fail(BASS_ERROR_MEM, 0u);
        s->channels.push_back(h);
        return Ok(h);
    }
    if (onlynew) return Fail(BASS_ERROR_NOCHAN, 0u);

    // Reuse: a stopped (ended, never played) channel, else a paused one, else take over the playing
    // one that has played longest.
    size_t pick = s->channels.size();
    // Below each real rank, so the first channel that is found is picked.
    int pickRank = -1;
    std::uint64_t pickPosition = 0;
    for (size_t i = 0; i < s->channels.size(); ++i)
    {
        const cChannel* ch = a.channels.Find(s->channels[i]);
        if (!ch) continue;
        const int rank = ch->state == e_Stopped ? 3 : ch->state == e_Paused ? 2 : 1;
        // Position counts only between playing channels: of two at 500 and 900 frames the second
        // is picked, but a paused one beats both. Among equal stopped or paused channels the first
        // wins.
        if (rank > pickRank || (rank == pickRank && rank == 1 && ch->voice.position > pickPosition))
        {
            pick = i;
            pickRank = rank;
            pickPosition = ch->voice.position;
        }
    }
    if (pick == s->channels.size()) return Fail(BASS_ERROR_NOCHAN, 0u);
    // A playing channel is cut off only if the sample was loaded with the flag that permits it.
    if (pickRank == 1 && !(s->flags & BASS_SAMPLE_OVER_DIST)) return Fail(BASS_ERROR_NOCHAN, 0u);

    HCHANNEL h = s->channels[pick];
    // This pointer stays good through Renew, which changes the handle but not the object.
    cChannel* ch = a.channels.Find(h);
    // With one playback every request is that playback: kept handles must stay valid.
    if (s->max > 1)
    {
        // The new handle must be stored in the sample too, or BASS_SampleFree would not find the
        // channel and would leave its voice pointing at freed PCM.
        h = a.channels.Renew(h);
        s->channels[pick] = h;
    }
    // Also silences a channel that was taken over while playing.
    ResetChannel(*ch, *s, a.nRate);
    return Ok(h);
}

HMUSIC BASS_MusicLoad(bool mem, const void* file, QWORD offset, std::uint32_t length, std::uint32_t flags,
                      std::uint32_t)
{
    cAudio& a = A();
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        if (!a.bInit) return Fail(BASS_ERROR_INIT, 0u);
    }
    if (!file) return Fail(BASS_ERROR_ILLPARAM, 0u);
    std::vector<unsigned char> data;
    const unsigned char* bytes;
    size_t size;
    if (!SourceBytes(mem, file, offset, length, data, bytes, size)) return Fail(BASS_ERROR_FILEOPEN, 0u);
    if (size == 0) return Fail(BASS_ERROR_FILEFORM, 0u);

    int error = 0;
    openmpt_module* module =
        openmpt_module_create_from_memory2(bytes, size, openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
    if (!module) return Fail(BASS_ERROR_FILEFORM, 0u);
    auto music = std::make_unique<cMusic>();
    // Owned from here on, so the module is destroyed on each later way out that does not file it.
    music->module.reset(module);
    // Game music keeps following its own jumps: no end at the detected song end.
    openmpt_module_set_repeat_count(module, -1);
    // In libopenmpt, -1 is the default volume ramping and 0 turns it off.
    openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH,
                                    (flags & BASS_MUSIC_RAMPS) ? -1 : 0);
    music->duration = openmpt_module_get_duration_seconds(module);
    // Written as a negation so that NaN is caught as well. A length that is invalid or over a day
    // becomes 0, and then BASS_ChannelSetPosition accepts no byte position past the first frame.
    if (!(music->duration >= 0.0) || music->duration > 86400.0) music->duration = 0.0;
    music->orders = openmpt_module_get_num_orders(module);
    // Kept for BASS_ChannelGetInfo; the endless repeat set above does not depend on it.
    music->flags = flags & BASS_SAMPLE_LOOP;
    // Ramps start at 0, so without this the music would be silent.
    music->ResetAttributes();

    return AddLoaded(a, a.musics, std::move(music));
}

bool BASS_MusicFree(HMUSIC handle)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    return a.musics.Remove(handle) ? Ok(true) : Fail(BASS_ERROR_HANDLE);
}

HSTREAM BASS_StreamCreateFile(bool mem, const void* file, QWORD, QWORD, std::uint32_t flags)
{
    cAudio& a = A();
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        if (!a.bInit) return Fail(BASS_ERROR_INIT, 0u);
    }
    // Only decoding from disk is needed: the export reads a file and writes its PCM.
    if (mem || !(flags & BASS_STREAM_DECODE)) return Fail(BASS_ERROR_NOTAVAIL, 0u);
    if (!file) return Fail(BASS_ERROR_FILEOPEN, 0u);
    auto stream = std::make_unique<cStream>();
    // On success the decoder keeps the file open until the stream is freed. The mono flag makes it
    // average the channels on each read.
    const int error = stream->decoder.Open(static_cast<const char*>(file), (flags & BASS_SAMPLE_MONO) != 0);
    if (error) return Fail(error, 0u);
    stream->flags = flags & (BASS_SAMPLE_MONO | BASS_STREAM_DECODE);

    return AddLoaded(a, a.streams, std::move(stream));
}

bool BASS_StreamFree(HSTREAM handle)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    return a.streams.Remove(handle) ? Ok(true) : Fail(BASS_ERROR_HANDLE);
}

bool BASS_ChannelPlay(std::uint32_t handle, bool restart)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (cChannel* ch = a.channels.Find(handle))
    {
        // A channel that played to its end starts again.
        if (restart || ch->voice.AtEnd()) ch->voice.position = 0;
        // A paused or stopped channel that has not reached its end goes on from its position.
        ch->state = e_Playing;
        return Ok(true);
    }
    if (cMusic* m = a.musics.Find(handle))
    {
        // After a mere stop the place is kept; only a restart or a module that ran out rewinds.
        if (restart || m->ended) openmpt_module_set_position_seconds(m->module.get(), 0.0);
        m->ended = false;
        m->state = e_Playing;
        return Ok(true);
    }
    // Decoding streams are not played: their data is fetched with BASS_ChannelGetData.
    if (a.streams.Find(handle)) return Fail(BASS_ERROR_DECODE);
    return Fail(BASS_ERROR_HANDLE);
}

bool BASS_ChannelStop(std::uint32_t handle)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (cPlayable* p = FindPlayable(a, handle))
    {
        // The position stays, so playing again without restart continues from here.
        p->state = e_Stopped;
        return Ok(true);
    }
    if (cStream* s = a.streams.Find(handle))
    {
        s->ended = true;
        return Ok(true);
    }
    return Fail(BASS_ERROR_HANDLE);
}

bool BASS_ChannelPause(std::uint32_t handle)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (cPlayable* p = FindPlayable(a, handle))
    {
        // Pausing something paused or stopped is an error, and leaves its state as it is.
        if (p->state != e_Playing) return Fail(BASS_ERROR_NOPLAY);
        p->state = e_Paused;
        return Ok(true);
    }
    if (a.streams.Find(handle)) return Fail(BASS_ERROR_DECODE);
    return Fail(BASS_ERROR_HANDLE);
}

std::uint32_t BASS_ChannelIsActive(std::uint32_t handle)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    // The two handle groups answer differently: channels and musics give their play state, a
    // stream counts as playing until it has ended.
    if (const cPlayable* p = FindPlayable(a, handle)) return Ok(static_cast<std::uint32_t>(p->state));
    if (const cStream* s = a.streams.Find(handle))
        return Ok(s->ended ? BASS_ACTIVE_STOPPED : BASS_ACTIVE_PLAYING);
    return Fail(BASS_ERROR_HANDLE, BASS_ACTIVE_STOPPED);
}

bool BASS_ChannelGetInfo(std::uint32_t handle, BASS_CHANNELINFO* info)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    // Filled before `info` is tested, so a bad handle is reported ahead of a null pointer.
    BASS_CHANNELINFO result;
    if (const cChannel* ch = a.channels.Find(handle))
    {
        result.freq = static_cast<std::uint32_t>(ch->voice.pcm->rate);
        result.chans = static_cast<std::uint32_t>(ch->voice.pcm->chans);
        result.flags = ch->flags;
        result.ctype = BASS_CTYPE_SAMPLE;
        result.sample = ch->sample;
    }
    else if (const cMusic* m = a.musics.Find(handle))
    {
        // A module has no rate of its own here: it is rendered in stereo at the output rate, and
        // its byte positions count in that format.
        result.freq = static_cast<std::uint32_t>(a.nRate);
        result.chans = 2;
        result.flags = m->flags;
        result.ctype = BASS_CTYPE_MUSIC_MOD;
    }
    else if (const cStream* s = a.streams.Find(handle))
    {
        result.freq = static_cast<std::uint32_t>(s->decoder.Rate());
        result.chans = static_cast<std::uint32_t>(s->decoder.Channels());
        result.flags = s->flags;
        result.ctype = BASS_CTYPE_STREAM;
    }
    else
        return Fail(BASS_ERROR_HANDLE);
    if (!info) return Fail(BASS_ERROR_ILLPARAM);
    *info = result;
    return Ok(true);
}

QWORD BASS_ChannelGetLength(std::uint32_t handle, std::uint32_t mode)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (const cChannel* ch = a.channels.Find(handle))
    {
        if (mode != BASS_POS_BYTE) return Fail(BASS_ERROR_NOTAVAIL, kError64);
        // Bytes of the sample's own PCM at its own rate, not of the resampled output.
        return Ok(QWORD(ch->voice.pcm->frames) * QWORD(ch->voice.pcm->chans) * 2);
    }
    if (const cMusic* m = a.musics.Find(handle))
    {
        if (mode == BASS_POS_MUSIC_ORDER) return Ok(static_cast<QWORD>(m->orders));
        if (mode != BASS_POS_BYTE) return Fail(BASS_ERROR_NOTAVAIL, kError64);
        // Cut to whole frames before multiplying, so the result is a multiple of 4: 1.5 s at 44100
        // Hz is 66150 frames, 264600 bytes.
        return Ok(static_cast<QWORD>(m->duration * a.nRate) * 4);
    }
    if (const cStream* s = a.streams.Find(handle))
    {
        if (mode != BASS_POS_BYTE) return Fail(BASS_ERROR_NOTAVAIL, kError64);
        // Rests on the frame count in the file's header, so the amount actually decoded may
        // differ.
        return Ok(s->decoder.Frames() * static_cast<QWORD>(s->decoder.Channels()) * 2);
    }
    return Fail(BASS_ERROR_HANDLE, kError64);
}

QWORD BASS_ChannelGetPosition(std::uint32_t handle, std::uint32_t mode)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (const cChannel* ch = a.channels.Find(handle))
    {
        if (mode != BASS_POS_BYTE) return Fail(BASS_ERROR_NOTAVAIL, kError64);
        // A looping voice may stand past the end until the next block wraps it, so the frame is
        // limited to the length.
        return Ok(QWORD(std::min(ch->voice.Frame(), ch->voice.pcm->frames)) * QWORD(ch->voice.pcm->chans) *
                  2);
    }
    if (const cMusic* m = a.musics.Find(handle))
    {
        openmpt_module* mod = m->module.get();
        if (mode == BASS_POS_MUSIC_ORDER)
        {
            // A negative answer becomes 0, as it would spoil the packed value below.
            const int order = std::max(0, openmpt_module_get_current_order(mod));
            const int row = std::max(0, openmpt_module_get_current_row(mod));
            // The order is in the low 16 bits and the row in the high 16: order 5, row 32 gives
            // 0x00200005.
            return Ok(QWORD(MAKELONG(static_cast<std::uint32_t>(order), static_cast<std::uint32_t>(row))));
        }
        if (mode != BASS_POS_BYTE) return Fail(BASS_ERROR_NOTAVAIL, kError64);
        const double seconds = std::max(0.0, openmpt_module_get_position_seconds(mod));
        return Ok(static_cast<QWORD>(seconds * a.nRate) * 4);
    }
    if (const cStream* s = a.streams.Find(handle))
    {
        if (mode != BASS_POS_BYTE) return Fail(BASS_ERROR_NOTAVAIL, kError64);
        // Counts what has been read so far, in bytes after the optional down-mix.
        return Ok(s->decoder.Position() * static_cast<QWORD>(s->decoder.Channels()) * 2);
    }
    return Fail(BASS_ERROR_HANDLE, kError64);
}

bool BASS_ChannelSetPosition(std::uint32_t handle, QWORD pos, std::uint32_t mode)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (cChannel* ch = a.channels.Find(handle))
    {
        if (mode != BASS_POS_BYTE) return Fail(BASS_ERROR_NOTAVAIL);
        // Rounds down to a whole frame: byte 7 of a stereo sample is frame 1.
        const QWORD frame = pos / (QWORD(ch->voice.pcm->chans) * 2);
        // The frame just past the last is allowed; a channel set there starts from the beginning
        // on the next play.
        if (frame > ch->voice.pcm->frames) return Fail(BASS_ERROR_POSITION);
        // The frame number goes into the upper 32 bits, and the fraction restarts at 0.
        ch->voice.position = frame << 32;
        return Ok(true);
    }
    if (cMusic* m = a.musics.Find(handle))
    {
        openmpt_module* mod = m->module.get();
        if (mode == BASS_POS_MUSIC_ORDER)
        {
            // The same packing that BASS_ChannelGetPosition returns, so a position read there can
            // be set here.
            const int order = static_cast<int>(LOWORD(pos));
            const int row = static_cast<int>(HIWORD(pos));
            if (order >= m->orders) return Fail(BASS_ERROR_POSITION);
            openmpt_module_set_position_order_row(mod, order, row);
        }
        else if (mode == BASS_POS_BYTE)
        {
            // Whole frames first, then seconds: 264600 bytes at 44100 Hz give 1.5 s.
            const double seconds = static_cast<double>(pos / 4) / a.nRate;
            if (seconds > m->duration) return Fail(BASS_ERROR_POSITION);
            openmpt_module_set_position_seconds(mod, seconds);
        }
        else
            return Fail(BASS_ERROR_NOTAVAIL);
        // Without this, the next play would take the module for finished and rewind it, losing the
        // new position.
        m->ended = false;
        return Ok(true);
    }
    if (a.streams.Find(handle)) return Fail(BASS_ERROR_NOTAVAIL);
    return Fail(BASS_ERROR_HANDLE);
}

bool BASS_ChannelSetAttribute(std::uint32_t handle, std::uint32_t attrib, float value)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    cPlayable* p = FindPlayable(a, handle);
    // A stream has a valid handle but no volume or balance, so its error differs from that of an
    // unknown handle.
    if (!p) return Fail(a.streams.Find(handle) ? BASS_ERROR_ILLTYPE : BASS_ERROR_HANDLE);
    // Once accepted, the value is set directly, which also ends a slide in progress.
    if (!ValidAttribute(attrib, value)) return Fail(BASS_ERROR_ILLTYPE);
    (attrib == BASS_ATTRIB_VOL ? p->volume : p->pan).Set(ClampAttribute(attrib, value));
    return Ok(true);
}

bool BASS_ChannelGetAttribute(std::uint32_t handle, std::uint32_t attrib, float* value)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    const cPlayable* p = FindPlayable(a, handle);
    if (!p) return Fail(BASS_ERROR_HANDLE);
    if (attrib != BASS_ATTRIB_VOL && attrib != BASS_ATTRIB_PAN) return Fail(BASS_ERROR_ILLTYPE);
    // During a slide this is the value reached at the end of the last mixed block, not the target.
    if (value) *value = (attrib == BASS_ATTRIB_VOL ? p->volume : p->pan).value;
    return Ok(true);
}

bool BASS_ChannelSlideAttribute(std::uint32_t handle, std::uint32_t attrib, float value, std::uint32_t time)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    cPlayable* p = FindPlayable(a, handle);
    if (!p) return Fail(a.streams.Find(handle) ? BASS_ERROR_ILLTYPE : BASS_ERROR_HANDLE);
    if (!ValidAttribute(attrib, value)) return Fail(BASS_ERROR_ILLTYPE);
    // Milliseconds to output frames: 500 ms at 44100 Hz is 22050. The slide starts from the
    // current value, even in the middle of another slide, and a time of 0 jumps to the target.
    const std::uint64_t frames = std::uint64_t(time) * std::uint64_t(a.nRate) / 1000;
    (attrib == BASS_ATTRIB_VOL ? p->volume : p->pan).Slide(ClampAttribute(attrib, value), frames);
    return Ok(true);
}

bool BASS_ChannelSet3DAttributes(std::uint32_t handle, int mode, float min, float max, int iangle, int oangle,
                                 float outvol)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    cChannel* ch = a.channels.Find(handle);
    if (!ch)
        return Fail(FindPlayable(a, handle) || a.streams.Find(handle) ? BASS_ERROR_NO3D : BASS_ERROR_HANDLE);
    // Only channels of samples loaded as 3D have these settings.
    if (!(ch->flags & BASS_SAMPLE_3D)) return Fail(BASS_ERROR_NO3D);
    if (mode > BASS_3DMODE_OFF) return Fail(BASS_ERROR_ILLPARAM);
    // A negative argument keeps the present setting, here and for the values below; angles are cut
    // to 360 and the outside volume to 1.
    if (mode >= 0) ch->mode3d = mode;
    if (min >= 0.0f) ch->min3d = min;
    if (max >= 0.0f) ch->max3d = max;
    if (iangle >= 0) ch->iangle = std::min(iangle, 360);
    if (oangle >= 0) ch->oangle = std::min(oangle, 360);
    if (outvol >= 0.0f) ch->outvol = std::min(outvol, 1.0f);
    return Ok(true);
}

std::uint32_t BASS_ChannelGetData(std::uint32_t handle, void* buffer, std::uint32_t length)
{
    cAudio& a = A();
    cStream* s;
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        // The lock covers only the lookup. The pointer is used after it is released, so the stream
        // must not be freed during this call.
        s = a.streams.Find(handle);
        if (!s) return Fail(FindPlayable(a, handle) ? BASS_ERROR_NOTAVAIL : BASS_ERROR_HANDLE, kError);
    }
    // Streams are only touched by the main thread: decoding needs no lock.
    if (!buffer) return Fail(BASS_ERROR_ILLPARAM, kError);
    if (s->ended) return Fail(BASS_ERROR_ENDED, kError);
    const std::uint32_t frameBytes = static_cast<std::uint32_t>(s->decoder.Channels()) * 2;
    // Drops the top four bits of the length and rounds down to whole frames: 10 bytes of stereo
    // are 2 frames.
    const int frames = static_cast<int>((length & 0x0FFFFFFF) / frameBytes);
    // Less than one frame was asked for: 0 bytes is a success and does not end the stream.
    if (frames == 0) return Ok(0u);
    const int got = s->decoder.Read(static_cast<std::int16_t*>(buffer), frames);
    if (got < 0)
    {
        s->ended = true;
        return Fail(BASS_ERROR_FILEFORM, kError);
    }
    // A short read still delivers its frames; the next call then reports the end.
    if (got < frames) s->ended = true;
    // The end fell exactly on the border of the previous read, so there is nothing to return.
    if (got == 0) return Fail(BASS_ERROR_ENDED, kError);
    return Ok(static_cast<std::uint32_t>(got) * frameBytes);
}

namespace audio
{

void SetMemoryOutput(bool memory)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    // Ignored while an output is open: the running output keeps its kind until BASS_Free.
    if (!a.bInit) a.bMemory = memory;
}

bool IsMemoryOutput()
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    return a.bMemory;
}

// Does the job of the SDL callback for memory output: each call moves positions and slides on by
// `frames`. While paused it writes silence and still returns the full count; 0 means that nothing
// was written.
int RenderOutput(std::int16_t* out, int frames)
{
    cAudio& a = A();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (!a.bInit || !a.bMemory || !out || frames <= 0) return 0;
    a.Mix(out, frames);
    return frames;
}

} // namespace audio
