#pragma once
// The audio library boundary: the operations, records and constants the sound code calls, with the
// names, argument order and results of a version-2.4 audio library interface. Built on our own mixer
// (platform/audio_mixer.h) over SDL2 audio output; samples and decoding streams are read by
// libsndfile, music modules by libopenmpt. All calls come from the main thread; the mixer runs on
// SDL's audio thread. There is no spatialisation: 3D factors and 3D channel modes are only kept.
#include <cstdint>

using QWORD = std::uint64_t;
using HSAMPLE = std::uint32_t;
using HCHANNEL = std::uint32_t;
using HMUSIC = std::uint32_t;
using HSTREAM = std::uint32_t;

// Error codes of BASS_ErrorGetCode.
constexpr int BASS_OK = 0;
constexpr int BASS_ERROR_MEM = 1;
constexpr int BASS_ERROR_FILEOPEN = 2;
constexpr int BASS_ERROR_HANDLE = 5;
constexpr int BASS_ERROR_FORMAT = 6;
constexpr int BASS_ERROR_POSITION = 7;
constexpr int BASS_ERROR_INIT = 8;
constexpr int BASS_ERROR_START = 9;
constexpr int BASS_ERROR_ALREADY = 14;
constexpr int BASS_ERROR_NOCHAN = 18;
constexpr int BASS_ERROR_ILLTYPE = 19;
constexpr int BASS_ERROR_ILLPARAM = 20;
constexpr int BASS_ERROR_NO3D = 21;
constexpr int BASS_ERROR_DEVICE = 23;
constexpr int BASS_ERROR_NOPLAY = 24;
constexpr int BASS_ERROR_NOTAVAIL = 37;
constexpr int BASS_ERROR_DECODE = 38;
constexpr int BASS_ERROR_FILEFORM = 41;
constexpr int BASS_ERROR_ENDED = 45;
constexpr int BASS_ERROR_UNKNOWN = -1;

// Configuration options: global volumes 0..10000 (both start at 10000).
constexpr std::uint32_t BASS_CONFIG_GVOL_SAMPLE = 4;
constexpr std::uint32_t BASS_CONFIG_GVOL_MUSIC = 6;

// Sample, stream and music flags.
constexpr std::uint32_t BASS_SAMPLE_MONO = 2;
constexpr std::uint32_t BASS_SAMPLE_LOOP = 4;
constexpr std::uint32_t BASS_SAMPLE_3D = 8;
constexpr std::uint32_t BASS_SAMPLE_OVER_VOL = 0x10000;
constexpr std::uint32_t BASS_SAMPLE_OVER_POS = 0x20000;
constexpr std::uint32_t BASS_SAMPLE_OVER_DIST = 0x30000;
constexpr std::uint32_t BASS_STREAM_DECODE = 0x200000;
constexpr std::uint32_t BASS_MUSIC_RAMPS = 0x400;
constexpr std::uint32_t BASS_MUSIC_SURROUND2 = 0x1000;
constexpr std::uint32_t BASS_MUSIC_PRESCAN = 0x20000;

// Channel activity.
constexpr std::uint32_t BASS_ACTIVE_STOPPED = 0;
constexpr std::uint32_t BASS_ACTIVE_PLAYING = 1;
constexpr std::uint32_t BASS_ACTIVE_PAUSED = 3;

// Channel attributes.
constexpr std::uint32_t BASS_ATTRIB_VOL = 2;
constexpr std::uint32_t BASS_ATTRIB_PAN = 3;

// Position and length modes: bytes of 16-bit output, or a music's order (low word) and row (high word).
constexpr std::uint32_t BASS_POS_BYTE = 0;
constexpr std::uint32_t BASS_POS_MUSIC_ORDER = 1;

// 3D channel modes.
constexpr int BASS_3DMODE_NORMAL = 0;
constexpr int BASS_3DMODE_RELATIVE = 1;
constexpr int BASS_3DMODE_OFF = 2;

// Capability flags of BASS_INFO (this mixer reports none of them).
constexpr std::uint32_t BASS_CAPS_EMULATED = 0x20;
constexpr std::uint32_t BASS_CAPS_CERTIFIED = 0x40;
constexpr std::uint32_t BASS_CAPS_HW_MONO = 0x100;
constexpr std::uint32_t BASS_CAPS_HW_STEREO = 0x200;
constexpr std::uint32_t BASS_CAPS_HW_8BIT = 0x400;
constexpr std::uint32_t BASS_CAPS_HW_16BIT = 0x800;

// Channel types of BASS_CHANNELINFO.
constexpr std::uint32_t BASS_CTYPE_SAMPLE = 1;
constexpr std::uint32_t BASS_CTYPE_STREAM = 0x10000;
constexpr std::uint32_t BASS_CTYPE_MUSIC_MOD = 0x20000;

constexpr std::uint32_t MAKELONG(std::uint32_t low, std::uint32_t high)
{
    return (low & 0xFFFF) | (high & 0xFFFF) << 16;
}
constexpr std::uint32_t LOWORD(QWORD value)
{
    return static_cast<std::uint32_t>(value & 0xFFFF);
}
constexpr std::uint32_t HIWORD(QWORD value)
{
    return static_cast<std::uint32_t>(value >> 16 & 0xFFFF);
}

struct BASS_INFO
{
    std::uint32_t flags = 0;   // BASS_CAPS_*
    std::uint32_t hwsize = 0;  // total hardware memory
    std::uint32_t hwfree = 0;  // free hardware memory
    std::uint32_t freesam = 0; // free hardware sample slots
    std::uint32_t free3d = 0;  // free hardware 3D sample slots
    std::uint32_t minrate = 0; // minimum and maximum hardware sample rates
    std::uint32_t maxrate = 0;
    bool eax = false;
    std::uint32_t freq = 0; // output rate
};

struct BASS_DEVICEINFO
{
    const char* name = nullptr;
    const char* driver = nullptr;
    std::uint32_t flags = 0;
};

struct BASS_SAMPLE
{
    std::uint32_t freq = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    std::uint32_t flags = 0;
    std::uint32_t length = 0; // bytes of 16-bit PCM: frames x chans x 2
    std::uint32_t max = 0;
    std::uint32_t chans = 0;
};

struct BASS_CHANNELINFO
{
    std::uint32_t freq = 0;
    std::uint32_t chans = 0;
    std::uint32_t flags = 0;
    std::uint32_t ctype = 0;
    HSAMPLE sample = 0; // the sample of a sample channel
};

// Output. Device 1 (or -1) is the default output at `freq` Hz; win and clsid are accepted and unused.
bool BASS_Init(int device, std::uint32_t freq, std::uint32_t flags, void* win, const void* clsid);
bool BASS_Free();
bool BASS_Start();
bool BASS_Pause();
int BASS_ErrorGetCode();
bool BASS_GetInfo(BASS_INFO* info);
// The current device, (DWORD)-1 when none.
std::uint32_t BASS_GetDevice();
bool BASS_GetDeviceInfo(std::uint32_t device, BASS_DEVICEINFO* info);
bool BASS_SetConfig(std::uint32_t option, std::uint32_t value);
// (DWORD)-1 on error.
std::uint32_t BASS_GetConfig(std::uint32_t option);

// 3D factors: kept, and "applied" by BASS_Apply3D; a negative factor leaves the current one.
bool BASS_Set3DFactors(float distf, float rollf, float doppf);
bool BASS_Get3DFactors(float* distf, float* rollf, float* doppf);
void BASS_Apply3D();

// Samples: decoded whole from memory (or a disk path when mem is false); max playbacks 1..65535.
HSAMPLE BASS_SampleLoad(bool mem, const void* file, QWORD offset, std::uint32_t length, std::uint32_t max,
                        std::uint32_t flags);
bool BASS_SampleFree(HSAMPLE handle);
bool BASS_SampleGetInfo(HSAMPLE handle, BASS_SAMPLE* info);
// A channel for a new playback of the sample, stopped at position 0 with default attributes. With
// max 1 it is always the sample's one channel. With more, a new channel is made until max exist,
// then one that is not playing is reused, then (with an override flag) the playing one with the
// highest position is taken over; a reused or taken-over channel gets a new handle.
HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, bool onlynew);

// Music modules from memory (or a disk path); they follow their own pattern jumps without end.
// They render at the output rate whatever `freq` says; BASS_MUSIC_RAMPS keeps volume ramping on.
HMUSIC BASS_MusicLoad(bool mem, const void* file, QWORD offset, std::uint32_t length, std::uint32_t flags,
                      std::uint32_t freq);
bool BASS_MusicFree(HMUSIC handle);

// Decoding streams from a disk path (BASS_STREAM_DECODE is required), optionally down-mixed to mono.
HSTREAM BASS_StreamCreateFile(bool mem, const void* file, QWORD offset, QWORD length, std::uint32_t flags);
bool BASS_StreamFree(HSTREAM handle);

// Channels: sample channels and musics play; decoding streams only deliver data.
bool BASS_ChannelPlay(std::uint32_t handle, bool restart);
bool BASS_ChannelStop(std::uint32_t handle);
bool BASS_ChannelPause(std::uint32_t handle);
// BASS_ACTIVE_*; a decoding stream is playing until its end. An invalid handle gives stopped.
std::uint32_t BASS_ChannelIsActive(std::uint32_t handle);
bool BASS_ChannelGetInfo(std::uint32_t handle, BASS_CHANNELINFO* info);
// (QWORD)-1 on failure.
QWORD BASS_ChannelGetLength(std::uint32_t handle, std::uint32_t mode);
QWORD BASS_ChannelGetPosition(std::uint32_t handle, std::uint32_t mode);
bool BASS_ChannelSetPosition(std::uint32_t handle, QWORD pos, std::uint32_t mode);
// Setting an attribute ends a running slide of it; a new slide replaces a running one. Slides run on
// the mixer's clock for every channel, playing or not, and stand still while the output is paused.
bool BASS_ChannelSetAttribute(std::uint32_t handle, std::uint32_t attrib, float value);
bool BASS_ChannelGetAttribute(std::uint32_t handle, std::uint32_t attrib, float* value);
bool BASS_ChannelSlideAttribute(std::uint32_t handle, std::uint32_t attrib, float value, std::uint32_t time);
// Only channels of 3D samples; -1 (or a negative value) leaves a value unchanged.
bool BASS_ChannelSet3DAttributes(std::uint32_t handle, int mode, float min, float max, int iangle, int oangle,
                                 float outvol);
// Decoding streams: up to `length` bytes of 16-bit interleaved PCM; (DWORD)-1 at the end or on error.
std::uint32_t BASS_ChannelGetData(std::uint32_t handle, void* buffer, std::uint32_t length);

namespace audio
{

// Test seam: with memory output set before BASS_Init, no device is opened and the mix is pulled by
// RenderOutput instead of SDL's audio thread.
void SetMemoryOutput(bool memory);
bool IsMemoryOutput();
// Mixes `frames` stereo frames of 16-bit output into `out` as the device would, advancing channels
// and slides. 0 (and nothing written) unless initialised with memory output.
int RenderOutput(std::int16_t* out, int frames);

} // namespace audio
