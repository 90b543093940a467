/*
 * Plays samples and module music through the BASS library and keeps their handles in the
 * containers of one global manager. Buffers and musics add themselves to those containers when
 * constructed, and index 0 holds a silent placeholder that stands for "not found". A cSound takes
 * its own channel from a sample buffer, while a cMusic stores a buffer index and shares that
 * buffer's handle with other musics using it. The manager must exist first, then the buffers, then
 * the sounds and musics that look them up by name. Volume, 3D factors and output pause are global
 * state set through the manager.
 */
#include "core/sound.h"

#include "core/log.h"
#include "platform/bass.h"

namespace orv
{

// Non-null does not mean that BASS is running: the pointer stays set when Init fails, so code here
// also checks the handles.
cSoundManager* g_pSoundManager = nullptr;

namespace
{

const char* const kManager = "cSoundManager";
// Name of the placeholders at index 0. Asking for a sound by this name gives a mute cSound without
// the "not found" warning.
const char* const kUnnamed = "unnamed";

// The global volume of an option as 0..1; a value above 10000 (the error value among them) is 0.
float ConfigVolume(std::uint32_t option)
{
    const std::uint32_t value = BASS_GetConfig(option);
    return value > 10000 ? 0.0f : static_cast<float>(value) / 10000.0f;
}

// Bytes of a loaded sample, 0 when its handle is no longer valid.
double SampleBytes(std::uint32_t handle, bool& is3D)
{
    BASS_SAMPLE info;
    // Written before the query, so that the flag is defined on failure too: Dump passes an
    // uninitialised bool and reads it whatever the result.
    is3D = false;
    if (!BASS_SampleGetInfo(handle, &info)) return 0.0;
    is3D = (info.flags & BASS_SAMPLE_3D) != 0;
    return info.length;
}

double MusicBytes(std::uint32_t handle)
{
    // BASS reports an error as a QWORD with all bits set. Taken as a length it would be about
    // 1.8e19 bytes and swamp the totals in Dump, so it counts as 0.
    const QWORD length = BASS_ChannelGetLength(handle, BASS_POS_BYTE);
    return length == ~QWORD(0) ? 0.0 : static_cast<double>(length);
}

// One plain line of a dump to the console and the HTML log.
template <class... T> void Print(const char* format, const T&... args)
{
    // LogPrint is called with exactly eight argument pointers, so a shorter list is padded with
    // g_ArgNone. With three arguments p[0] to p[2] point into a, and p[3] to p[7] at g_ArgNone.
    static_assert(sizeof...(T) <= 8, "at most eight arguments");
    // The extra element keeps the array from having size zero when a line has no arguments. The
    // pointers in p refer to this local array, so it has to live until LogPrint returns.
    const cFormatArg a[sizeof...(T) + 1] = {detail::MakeArg(args)...};
    const cFormatArg* p[8];
    for (size_t i = 0; i < 8; ++i)
        p[i] = i < sizeof...(T) ? &a[i] : &g_ArgNone;
    LogPrint(format, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
}

// Hands a new buffer to the manager's container; without a manager its handle is freed at once.
template <class T>
void Register(cContainerPtr<T>* container, T* buffer, std::uint32_t& handle, bool asDefault,
              const char* sender, bool (*release)(std::uint32_t))
{
    if (container)
    {
        container->Add(buffer, asDefault);
        return;
    }
    // Without a container the buffer object still exists, but nothing here keeps it. The handle is
    // a reference to the buffer's own member: zeroing it after the release stops the buffer's
    // destructor from freeing the same handle again.
    LogWarn(sender, "constructor: no sound manager for '%s'\n", buffer->m_strName);
    if (handle) release(handle);
    handle = 0;
}

} // namespace

// ---- buffers

cSoundManager::cSoundBuffer::cSoundBuffer(const string& name, std::uint32_t handle, bool asDefault)
    : m_hSample(handle), m_strName(name)
{
    // The handle member is already initialised here and goes in by reference, so Register can
    // clear it when there is no manager.
    Register(g_pSoundManager ? &g_pSoundManager->m_SoundBuffers : nullptr, this, m_hSample, asDefault,
             "cSoundBuffer", BASS_SampleFree);
}

cSoundManager::cSoundBuffer::cSoundBuffer(cSoundManager& owner, const string& name, std::uint32_t handle,
                                          bool asDefault)
    : m_hSample(handle), m_strName(name)
{
    // Adds to the given manager instead of the global one, so Init can create its placeholders
    // without relying on g_pSoundManager.
    owner.m_SoundBuffers.Add(this, asDefault);
}

cSoundManager::cSoundBuffer::~cSoundBuffer()
{
    // Zero for the placeholder and for a buffer whose handle Register has already released.
    if (m_hSample) BASS_SampleFree(m_hSample);
}

cSoundManager::cMusicBuffer::cMusicBuffer(const string& name, std::uint32_t handle, bool asDefault)
    : m_hMusic(handle), m_strName(name)
{
    Register(g_pSoundManager ? &g_pSoundManager->m_MusicBuffers : nullptr, this, m_hMusic, asDefault,
             "cMusicBuffer", BASS_MusicFree);
}

cSoundManager::cMusicBuffer::cMusicBuffer(cSoundManager& owner, const string& name, std::uint32_t handle,
                                          bool asDefault)
    : m_hMusic(handle), m_strName(name)
{
    owner.m_MusicBuffers.Add(this, asDefault);
}

cSoundManager::cMusicBuffer::~cMusicBuffer()
{
    if (m_hMusic) BASS_MusicFree(m_hMusic);
}

// ---- manager

cSoundManager::cSoundManager() = default;

// The body frees the library; the members then go in reverse order of declaration: the musics, the
// music buffers, the sound buffers.
cSoundManager::~cSoundManager()
{
    // BASS_Free releases the samples and musics itself. The buffer destructors that run afterwards
    // pass handles that are already gone, and they ignore the result.
    if (!BASS_Free()) LogWarn(kManager, "Free: BASS_Free\n");
}

bool cSoundManager::Init()
{
    // The placeholders come before BASS_Init, so index 0 is filled even when the device cannot be
    // opened. The music buffer must precede the music, whose constructor looks its buffer up by
    // name.
    new cSoundBuffer(*this, kUnnamed, 0, true);
    new cMusicBuffer(*this, kUnnamed, 0, true);
    new cMusic(*this, kUnnamed, kUnnamed, 0, 0, true);
    // The window does not exist yet: the output is not tied to one.
    if (!BASS_Init(1, 44100, 0, nullptr, nullptr))
    {
        LogWarn(kManager, "Init: BASS_Init\n");
        return false;
    }
    // Set together with BASS_Start, so the flag that cMusic::Play reads agrees with the real state
    // of the output.
    m_bOutputPaused = false;
    BASS_Start();
    return true;
}

void cSoundManager::SetVolume(int stream, float volume)
{
    // Written so that NaN is refused too.
    if (!(volume >= 0.0f && volume <= 1.0f))
    {
        LogWarn(kManager, "SetVolume: volume invalid\n");
        return;
    }
    // BASS takes global volumes as 0 to 10000 and the fraction is cut off: 0.5 becomes 5000,
    // 0.12345 becomes 1234. A stream other than e_Sound and e_Music changes nothing.
    const std::uint32_t n = static_cast<std::uint32_t>(volume * 10000.0f);
    if (stream == e_Sound)
    {
        if (!BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, n))
            LogWarn(kManager, "SetVolume: BASS_SetConfig( BASS_CONFIG_GVOL_SAMPLE )\n");
    }
    else if (stream == e_Music)
    {
        if (!BASS_SetConfig(BASS_CONFIG_GVOL_MUSIC, n))
            LogWarn(kManager, "SetVolume: BASS_SetConfig( BASS_CONFIG_GVOL_MUSIC )\n");
        // The channels too, so music loudness goes with the square of the setting.
        for (unsigned i = 1; i < m_Musics.Count(); ++i)
        {
            // Index 0 is the placeholder and is skipped. At a setting of 0.5 the channel gets 0.5
            // on top of the global 0.5, so the music plays at 0.25. Musics that share a buffer
            // write the same value to the same channel.
            const std::uint32_t handle = m_Musics.Get(i)->GetHandle();
            if (handle) BASS_ChannelSetAttribute(handle, BASS_ATTRIB_VOL, volume);
        }
    }
}

float cSoundManager::GetVolume(int stream) const
{
    // Any stream other than e_Sound reads the music volume, whereas SetVolume ignores unknown
    // streams. The value comes from BASS, so it has SetVolume's rounding.
    return ConfigVolume(stream == e_Sound ? BASS_CONFIG_GVOL_SAMPLE : BASS_CONFIG_GVOL_MUSIC);
}

bool cSoundManager::Set3DSettings(float distance, float rolloff, float doppler, bool apply)
{
    if (!BASS_Set3DFactors(distance, rolloff, doppler))
    {
        LogWarn(kManager, "Set3DSettings: BASS_Set3DFactors\n");
        return false;
    }
    if (!apply)
        m_b3DPending = true;
    else
        Apply3D();
    return true;
}

bool cSoundManager::Get3DSettings(float& distance, float& rolloff, float& doppler) const
{
    if (!BASS_Get3DFactors(&distance, &rolloff, &doppler))
    {
        LogWarn(kManager, "Get3DSettings: BASS_Get3DFactors\n");
        return false;
    }
    return true;
}

void cSoundManager::Apply3D()
{
    // BASS holds 3D changes back until BASS_Apply3D. The flag saves that call when nothing has
    // changed since the last one.
    if (!m_b3DPending) return;
    BASS_Apply3D();
    m_b3DPending = false;
}

void cSoundManager::SetOutputPaused(bool paused)
{
    // Remembered because cMusic::Play has to pause the output again when a music is started during
    // a pause.
    m_bOutputPaused = paused;
    if (paused)
        BASS_Pause();
    else
        BASS_Start();
}

// Kind 0 prints everything, 1 the sound buffers, 2 the music buffers and musics. Any other value
// leaves just the settings, which are printed in every case.
bool cSoundManager::Dump(int kind) const
{
    double soundBytes = 0.0;
    double musicBytes = 0.0;
    if (kind == 0 || kind == 1)
    {
        const char* const frame = "  +----+------------------------+------------+\n";
        Print("Sound Buffers. ^1Blue Buffers^6 - mono for using 3D.\n");
        Print(frame);
        Print("  |  N |      Buffer name       |   size (Kb)|\n");
        Print(frame);
        int count = 0;
        for (unsigned i = 1; i < m_SoundBuffers.Count(); ++i)
        {
            const cSoundBuffer* buffer = m_SoundBuffers.Get(i);
            // Buffers without a handle are left out but the N column stays the container index, so
            // numbers can have gaps: with handles at 1 and 3 the table shows 1 and 3 and the count
            // is 2.
            if (!buffer->m_hSample) continue;
            bool is3D;
            const double bytes = SampleBytes(buffer->m_hSample, is3D);
            // The colour codes stand outside the %22s field, so they do not use up its width and
            // the columns stay aligned.
            Print(is3D ? "  | %2i | ^1%22s^6 |  %8.1f  |\n" : "  | %2i | %22s |  %8.1f  |\n",
                  static_cast<int>(i), buffer->m_strName, bytes / 1024.0);
            soundBytes += bytes;
            ++count;
        }
        Print(frame);
        Print("Sound buffers count: %i. All buffers size (Kb): %.1f\n", count, soundBytes / 1024.0);
    }
    if (kind == 0 || kind == 2)
    {
        const char* const bufferFrame =
            "  +----+-----------------------------------------------------------------+------------+\n";
        Print("Music Buffers.\n");
        Print(bufferFrame);
        Print("  |  N |                           Buffer file                           |  size (Kb) |\n");
        Print(bufferFrame);
        int count = 0;
        for (unsigned i = 1; i < m_MusicBuffers.Count(); ++i)
        {
            const cMusicBuffer* buffer = m_MusicBuffers.Get(i);
            // Unlike the sound table, a music buffer without a handle is still listed and counted,
            // with size 0.0.
            const double bytes = MusicBytes(buffer->m_hMusic);
            Print("  | %2i | %63s |  %8.1f  |\n", static_cast<int>(i), buffer->m_strName, bytes / 1024.0);
            musicBytes += bytes;
            ++count;
        }
        Print(bufferFrame);
        Print("Music buffers count: %i. All music buffers size: %.1f\n", count, musicBytes / 1024.0);

        const char* const musicFrame = "  +----+------------------------+--------------+--------------+\n";
        Print("Musics.\n");
        Print(musicFrame);
        Print("  |  N |       music name       |    Offset    |    Length    |\n");
        Print(musicFrame);
        for (unsigned i = 1; i < m_Musics.Count(); ++i)
        {
            const cMusic* music = m_Musics.Get(i);
            Print("  | %2i | %22s |  %10i  |  %10i  |\n", static_cast<int>(i), music->m_strName,
                  music->m_nStart, music->m_nLength);
        }
        Print(musicFrame);
        // The placeholder at index 0 is not counted: a container of four entries gives 3.
        Print("Musics count: %i\n", static_cast<int>(m_Musics.Count()) - 1);
    }
    if (kind == 0) Print("Sound manager occuped %.1f Kb of memory.\n", (soundBytes + musicBytes) / 1024.0);
    Print("Settings:\n");
    Print("Volumes: sound %.3f, music %.3f\n", GetVolume(e_Sound), GetVolume(e_Music));
    return true;
}

bool cSoundManager::DumpConfig()
{
    if (!g_pSoundManager)
    {
        LogWarn(kManager, "DumpConfig: info is unavailable - sound manager was not initialized\n");
        return false;
    }
    BASS_INFO info;
    if (!BASS_GetInfo(&info))
    {
        LogWarn(kManager, "DumpConfig: BASS_GetInfo\n");
        return false;
    }
    Print("Sound System:\n");
    const std::uint32_t device = BASS_GetDevice();
    BASS_DEVICEINFO deviceInfo;
    // 0xFFFFFFFF is the error value of BASS_GetDevice. The device lines are then left out and the
    // rest of the dump goes on.
    if (device != 0xFFFFFFFFu && BASS_GetDeviceInfo(device, &deviceInfo))
    {
        Print("  %s\n", deviceInfo.name);
        Print("  Driver: %s\n", deviceInfo.driver);
    }
    struct cCapability
    {
        std::uint32_t flag;
        const char* line;
    };
    // These lines are passed to Print as the format itself, so a percent sign in a new entry would
    // have to be escaped.
    static const cCapability kCapabilities[] = {
        {BASS_CAPS_EMULATED,
         "  The device's drivers do not have DirectSound support, so it is being emulated\n"},
        {BASS_CAPS_CERTIFIED, "  The device driver has been certified by Microsoft\n"},
        {BASS_CAPS_HW_MONO, "  Mono Buffers are supported by hardware mixing\n"},
        {BASS_CAPS_HW_STEREO, "  Stereo Buffers are supported by hardware mixing\n"},
        {BASS_CAPS_HW_8BIT, "  8-bit Buffers are supported by hardware mixing\n"},
        {BASS_CAPS_HW_16BIT, "  16-bit Buffers are supported by hardware mixing\n"},
    };
    for (const cCapability& c : kCapabilities)
        if (info.flags & c.flag) Print(c.line);
    Print("  Total hardware memory: %i\n", info.hwsize);
    Print("  Free hardware memory: %i\n", info.hwfree);
    Print("  The number of free Buffer slots in the hardware: %i\n", info.freesam);
    Print("  The number of free 3D Buffer slots in the hardware: %i\n", info.free3d);
    Print("  The minimum Buffer rate supported by the hardware: %i\n", info.minrate);
    Print("  The maximum Buffer rate supported by the hardware: %i\n", info.maxrate);
    Print("  EAX: %s\n", info.eax ? "enabled" : "disabled");
    return true;
}

bool CreateSoundManager()
{
    // False has two meanings here: a manager was already there, or the new one failed in Init.
    // After a failed Init the manager remains, so another attempt is refused until
    // DestroySoundManager has run.
    if (g_pSoundManager)
    {
        LogWarn("CreateSoundManager", "Manager already exists\n");
        return false;
    }
    g_pSoundManager = new cSoundManager;
    if (!g_pSoundManager->Init())
    {
        // The manager stays: sounds then have no channels and stay silent.
        LogWarn("CreateSoundManager", "Init\n");
        return false;
    }
    LogText("CreateSoundManager", "Ok\n");
    return true;
}

bool DestroySoundManager()
{
    if (!g_pSoundManager)
    {
        LogWarn("DestroySoundManager", "Manager does not exist\n");
        return false;
    }
    delete g_pSoundManager;
    g_pSoundManager = nullptr;
    LogText("DestroySoundManager", "Ok\n");
    return true;
}

void PauseSoundOutput(bool pause)
{
    if (g_pSoundManager) g_pSoundManager->SetOutputPaused(pause);
}

// ---- sounds

cSound::cSound(const string& bufferName)
{
    // Find gives 0 both for an unknown name and for the placeholder itself. Comparing the name at
    // index 0 tells them apart, so the warning is kept for names that really are missing.
    const unsigned index = g_pSoundManager ? g_pSoundManager->m_SoundBuffers.Find(bufferName) : 0;
    if (index == 0 && (!g_pSoundManager || g_pSoundManager->m_SoundBuffers.Get(0)->m_strName != bufferName))
    {
        LogWarn("cSound", "constructor: sound buffer not found '%s'\n", bufferName);
        return;
    }
    Init(index);
}

cSound::cSound(unsigned bufferIndex)
{
    Init(bufferIndex);
}

void cSound::Init(unsigned bufferIndex)
{
    if (!g_pSoundManager) return;
    cSoundManager::cSoundBuffer* buffer = g_pSoundManager->m_SoundBuffers.Get(bufferIndex);
    // The default buffer has no sample, so the sound stays without a channel; Play then reports it
    // once and the other methods return false.
    if (buffer == g_pSoundManager->m_SoundBuffers.Default()) return;
    m_iBuffer = bufferIndex;
    // False allows BASS to recycle a channel already in use by this sample, where the sample's
    // flags permit it, instead of insisting on a new one.
    m_hChannel = BASS_SampleGetChannel(buffer->m_hSample, false);
    if (!m_hChannel) LogWarn("cSound", "Init: BASS_SampleGetChannel '%s'\n", buffer->m_strName);
    BASS_SAMPLE info;
    if (m_hChannel && BASS_SampleGetInfo(buffer->m_hSample, &info) && (info.flags & BASS_SAMPLE_3D))
    {
        // A value of -1 leaves a setting as it is, so the call sets the normal 3D mode and keeps
        // the distances, cone angles and outer volume taken from the sample. It is made for 3D
        // samples alone, because BASS refuses it on other channels.
        if (!BASS_ChannelSet3DAttributes(m_hChannel, BASS_3DMODE_NORMAL, -1.0f, -1.0f, -1, -1, -1.0f))
            LogWarn("cSound", "Init: BASS_ChannelSet3DAttributes '%s'\n", buffer->m_strName);
    }
    g_pSoundManager->Set3DPending();
}

cSound::~cSound()
{
    // A looped channel would never end by itself once its owner is gone. A one-shot sound is left
    // to play out, so a short-lived cSound can start an effect and be destroyed at once.
    if (IsLooped()) BASS_ChannelStop(m_hChannel);
}

bool cSound::Play(bool restart)
{
    if (m_hChannel) return BASS_ChannelPlay(m_hChannel, restart);
    // Warned about once per object, so that a caller retrying in a loop does not flood the log.
    if (!m_bInvalidReported)
    {
        LogWarn("cSound", "Play: invalid sound (id = %i)\n", static_cast<int>(m_iBuffer));
        m_bInvalidReported = true;
    }
    return false;
}

bool cSound::Pause()
{
    return m_hChannel && BASS_ChannelPause(m_hChannel);
}

bool cSound::IsPlaying() const
{
    return m_hChannel && BASS_ChannelIsActive(m_hChannel) == BASS_ACTIVE_PLAYING;
}

bool cSound::IsLooped() const
{
    BASS_CHANNELINFO info;
    // A missing channel counts as not looped, which is why the destructor needs no handle check of
    // its own.
    return m_hChannel && BASS_ChannelGetInfo(m_hChannel, &info) && (info.flags & BASS_SAMPLE_LOOP);
}

// ---- musics

cMusic::cMusic(const string& name, const string& bufferName, bool asDefault)
    : cMusic(name, bufferName, 0, 0, asDefault)
{
}

cMusic::cMusic(const string& name, const string& bufferName, int startOrder, int length, bool asDefault)
    : m_strName(name), m_nStart(startOrder), m_nLength(length)
{
    if (!g_pSoundManager)
    {
        LogWarn("cMusic", "constructor: no sound manager for '%s'\n", name);
        return;
    }
    // The index is fixed here, so the buffer has to be registered before the music. An unknown
    // name gives index 0 without a warning; the failure shows later, when Play finds the
    // placeholder's zero handle.
    m_iBuffer = g_pSoundManager->m_MusicBuffers.Find(bufferName);
    g_pSoundManager->m_Musics.Add(this, asDefault);
}

cMusic::cMusic(cSoundManager& owner, const string& name, const string& bufferName, int startOrder, int length,
               bool asDefault)
    : m_strName(name), m_nStart(startOrder), m_nLength(length)
{
    m_iBuffer = owner.m_MusicBuffers.Find(bufferName);
    owner.m_Musics.Add(this, asDefault);
}

std::uint32_t cMusic::GetHandle() const
{
    // Looked up on each call instead of being stored. Musics built on the same buffer get the same
    // BASS channel, so a seek, volume change or fade made through one of them affects the others.
    return g_pSoundManager ? g_pSoundManager->m_MusicBuffers.Get(m_iBuffer)->m_hMusic : 0;
}

bool cMusic::Play()
{
    const std::uint32_t handle = GetHandle();
    if (!handle)
    {
        LogWarn("cMusic", "Play: invalid music '%s'\n", m_strName);
        return false;
    }
    const QWORD position = BASS_ChannelGetPosition(handle, BASS_POS_MUSIC_ORDER);
    // The low word of the position is the order, the high word the row. With m_nStart 12, a
    // channel at order 12, row 30 is not moved and continues from there, while one at order 13
    // goes back to order 12, row 0.
    if (LOWORD(position) != static_cast<std::uint32_t>(m_nStart) &&
        !BASS_ChannelSetPosition(handle, MAKELONG(static_cast<std::uint32_t>(m_nStart), 0),
                                 BASS_POS_MUSIC_ORDER))
    {
        LogWarn("cMusic", "Play: BASS_ChannelSetPosition\n");
        return false;
    }
    // No restart is requested, because that would rewind the module to its beginning and undo the
    // seek above.
    if (!BASS_ChannelPlay(handle, false)) return false;
    // The music waits for the window's activation.
    if (g_pSoundManager->IsOutputPaused()) BASS_Pause();
    return true;
}

bool cMusic::SetVolume(float volume)
{
    const std::uint32_t handle = GetHandle();
    // Sets the channel's own volume, which BASS multiplies by the global music volume. It lasts
    // until cSoundManager::SetVolume or a fade writes to the same channel.
    return handle && BASS_ChannelSetAttribute(handle, BASS_ATTRIB_VOL, volume);
}

bool cMusic::Fade(bool fadeIn, float seconds)
{
    const std::uint32_t handle = GetHandle();
    if (!handle) return false;
    // A fade-in begins from silence whatever the channel's level was; a fade-out slides from the
    // current level.
    if (fadeIn) BASS_ChannelSetAttribute(handle, BASS_ATTRIB_VOL, 0.0f);
    // The target is the value cSoundManager::SetVolume gives the channels, so a finished fade-in
    // is as loud as music that never faded. A fade-out ends at 0 but does not stop the channel.
    const float target = fadeIn ? ConfigVolume(BASS_CONFIG_GVOL_MUSIC) : 0.0f;
    // Negative and NaN times count as 0; a day is the longest fade.
    const float clamped = seconds > 0.0f ? (seconds < 86400.0f ? seconds : 86400.0f) : 0.0f;
    // 1.5 seconds become 1500 ms. The one-day limit gives 86,400,000, which fits in 32 bits, so
    // the conversion cannot overflow.
    const std::uint32_t ms = static_cast<std::uint32_t>(clamped * 1000.0f);
    return BASS_ChannelSlideAttribute(handle, BASS_ATTRIB_VOL, target, ms);
}

} // namespace orv
