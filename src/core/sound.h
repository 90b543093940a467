#pragma once
// The sound manager over the audio layer (platform/bass.h): loaded sample and music buffers, named
// musics, global volumes and the 3D factors. One global manager, made by CreateSoundManager before
// the window exists; the window's (de)activation calls PauseSoundOutput.
#include <cstdint>

#include "core/container.h"
#include "core/recycling_heap.h"
#include "core/string.h"

namespace orv
{

class cMusic;

class cSoundManager
{
public:
    enum eStream
    {
        e_All = 0,
        e_Sound = 1,
        e_Music = 2,
    };

    // A loaded sample. Construction registers it in the manager's sound buffers, which own it; make
    // buffers only while the manager exists (without one the handle is freed, with a warning).
    class cSoundBuffer
    {
    public:
        cSoundBuffer(const string& name, std::uint32_t handle, bool asDefault = false);
        cSoundBuffer(cSoundManager& owner, const string& name, std::uint32_t handle, bool asDefault);
        virtual ~cSoundBuffer();
        cSoundBuffer(const cSoundBuffer&) = delete;
        cSoundBuffer& operator=(const cSoundBuffer&) = delete;

        std::uint32_t m_hSample = 0;
        string m_strName;
    };

    // A loaded music module. Construction registers it in the manager's music buffers.
    class cMusicBuffer
    {
    public:
        cMusicBuffer(const string& name, std::uint32_t handle, bool asDefault = false);
        cMusicBuffer(cSoundManager& owner, const string& name, std::uint32_t handle, bool asDefault);
        virtual ~cMusicBuffer();
        cMusicBuffer(const cMusicBuffer&) = delete;
        cMusicBuffer& operator=(const cMusicBuffer&) = delete;

        std::uint32_t m_hMusic = 0;
        string m_strName;
    };

    cSoundManager();
    // Frees the library first, then the musics, the music buffers and the sound buffers.
    virtual ~cSoundManager();
    cSoundManager(const cSoundManager&) = delete;
    cSoundManager& operator=(const cSoundManager&) = delete;

    // The default entries, then the library on device 1 at 44100 Hz; false when it can't start.
    bool Init();

    // Volume 0..1 for e_Sound or e_Music; e_Music also sets every music's channel volume.
    void SetVolume(int stream, float volume);
    // e_Sound gives the sample volume, any other stream the music volume.
    float GetVolume(int stream) const;
    bool Set3DSettings(float distance, float rolloff, float doppler, bool apply);
    bool Get3DSettings(float& distance, float& rolloff, float& doppler) const;
    // Pending 3D changes are applied by the level once per frame.
    bool Is3DPending() const { return m_b3DPending; }
    void Apply3D();
    void Set3DPending() { m_b3DPending = true; }

    // Window focus: paused output keeps every channel where it is.
    void SetOutputPaused(bool paused);
    bool IsOutputPaused() const { return m_bOutputPaused; }

    // Kind 0 all tables, 1 sound buffers, 2 music buffers and musics; the volumes always. True.
    bool Dump(int kind) const;
    // The output device's information; false without a manager or when it can't be read.
    static bool DumpConfig();

    cContainerPtr<cSoundBuffer> m_SoundBuffers{30};
    cContainerPtr<cMusicBuffer> m_MusicBuffers{10};
    cContainerPtr<cMusic> m_Musics{10};

private:
    bool m_b3DPending = false;
    bool m_bOutputPaused = false;
};

extern cSoundManager* g_pSoundManager;

bool CreateSoundManager();
bool DestroySoundManager();
// The output-paused flag set and the output paused, or cleared and started; nothing without a manager.
void PauseSoundOutput(bool pause);

// A playback of a sample buffer on its own channel. Objects play sounds of their own as they act (a
// diving robot), so sounds come from the recycling heap.
class cSound : public cRecycled
{
public:
    // Warns when no buffer has the name (other than the default's "unnamed"); then no channel.
    explicit cSound(const string& bufferName);
    explicit cSound(unsigned bufferIndex);
    // A looped channel is stopped; any other plays to its end.
    virtual ~cSound();
    cSound(const cSound&) = delete;
    cSound& operator=(const cSound&) = delete;

    // Without a channel: false, and a warning the first time.
    bool Play(bool restart);
    // Holds the channel where it is; the next Play without restart goes on from there. False without
    // a channel or when it was not playing.
    bool Pause();
    bool IsPlaying() const;
    bool IsLooped() const;
    // The channel, 0 for none; objects that keep a sound pause it or ask its activity directly.
    std::uint32_t GetChannel() const { return m_hChannel; }
    unsigned GetBufferIndex() const { return m_iBuffer; }

private:
    void Init(unsigned bufferIndex);

    std::uint32_t m_hChannel = 0;
    unsigned m_iBuffer = 0;
    bool m_bInvalidReported = false;
};

// A named way of playing a music buffer from a start order. Construction registers it in the
// manager's musics, which own it.
class cMusic
{
public:
    cMusic(const string& name, const string& bufferName, bool asDefault = false);
    cMusic(const string& name, const string& bufferName, int startOrder, int length, bool asDefault = false);
    cMusic(cSoundManager& owner, const string& name, const string& bufferName, int startOrder, int length,
           bool asDefault);
    virtual ~cMusic() = default;
    cMusic(const cMusic&) = delete;
    cMusic& operator=(const cMusic&) = delete;

    // The module's handle (its channel), 0 for the default buffer.
    std::uint32_t GetHandle() const;
    // From the start order unless already in it; stays paused while the output is paused.
    bool Play();
    bool SetVolume(float volume);
    // Slides from 0 to the global music volume, or to 0, over `seconds` (negative counts as 0).
    bool Fade(bool fadeIn, float seconds);

    string m_strName;
    unsigned m_iBuffer = 0;
    int m_nStart = 0;
    int m_nLength = 0;
};

} // namespace orv
