/*
 * The sound manager, its sounds and its music run here over an audio library that writes to
 * memory, so playback is measured in frames and peaks instead of heard. The fixture starts memory
 * audio first and the manager second, because the manager initialises the library itself. The
 * helpers add buffers and music to the manager's tables, and Render moves playback on, so time
 * passes in known steps at 44100 frames a second. Many tests compare the whole captured log, which
 * makes the order and number of messages part of the contract. The manager pointer and the library
 * are global state, and a test that takes either away has to leave something TearDown can handle.
 */
#include "core/sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "file_test_util.h"
#include "platform/audio_test_util.h"
#include "platform/bass.h"

namespace
{

using namespace audio_test;
using orv::cMusic;
using orv::cSound;
using orv::cSoundManager;
using orv::g_pSoundManager;
using orv::string;

// A sound manager over memory output, the log captured.
class SoundManagerTest : public orv_test::cTempHomeTest
{
protected:
    void SetUp() override
    {
        cTempHomeTest::SetUp();
        PrepareMemoryAudio();
        ASSERT_TRUE(orv::CreateSoundManager());
        // Creating the manager logs its own Ok line, which would otherwise stand first in each
        // exact log comparison.
        m_Log.entries.clear();
    }
    void TearDown() override
    {
        // Some tests destroy the manager themselves and leave the pointer null.
        if (g_pSoundManager) orv::DestroySoundManager();
        audio::SetMemoryOutput(false);
        cTempHomeTest::TearDown();
    }

    // A sound buffer of a square tone; its slot.
    static unsigned AddTone(const string& name, int frames, std::uint32_t max = 1,
                            std::uint32_t flags = BASS_SAMPLE_OVER_POS, int chans = 1)
    {
        // At 44100 frames a second a tone of 4410 frames lasts a tenth of a second; max is how
        // many playbacks of it can exist at once.
        const HSAMPLE handle = LoadTone(frames, 16384, max, flags, 44100, chans);
        EXPECT_NE(handle, 0u);
        // The pointer is not kept because the constructor enters the buffer in the manager's
        // table, where Find then gives its slot. Slot 0 is taken by the default entry, so the
        // first tone gets 1.
        new cSoundManager::cSoundBuffer(name, handle);
        return g_pSoundManager->m_SoundBuffers.Find(name);
    }
    static cMusic* AddTune(const string& bufferName, const string& musicName, int start = 0, int length = 0)
    {
        // A module is loaded once for each buffer name, so tunes made with the same name share one
        // handle and therefore one position and one volume.
        if (!g_pSoundManager->m_MusicBuffers.Find(bufferName))
        {
            const HMUSIC handle = LoadModule(TinyModule());
            EXPECT_NE(handle, 0u);
            new cSoundManager::cMusicBuffer(bufferName, handle);
        }
        // The music enters itself in the manager's table; callers use the pointer and don't delete
        // it.
        return new cMusic(musicName, bufferName, start, length);
    }
    static float Volume(std::uint32_t handle)
    {
        // No valid volume is negative, so a failed read can't pass for silence.
        float v = -1.0f;
        EXPECT_TRUE(BASS_ChannelGetAttribute(handle, BASS_ATTRIB_VOL, &v));
        return v;
    }
    static QWORD Order(const cMusic* music)
    {
        // The result packs two numbers: the order in the low word and the row in the high word, so
        // MAKELONG(0, 1) is row 1 of order 0.
        return BASS_ChannelGetPosition(music->GetHandle(), BASS_POS_MUSIC_ORDER);
    }
};

TEST_F(SoundManagerTest, CreateAndDestroyReportEveryCase)
{
    // The default entries fill slot 0 of each container.
    EXPECT_EQ(g_pSoundManager->m_SoundBuffers.Count(), 1u);
    EXPECT_EQ(g_pSoundManager->m_SoundBuffers.Get(0)->m_strName, "unnamed");
    EXPECT_EQ(g_pSoundManager->m_SoundBuffers.Get(0)->m_hSample, 0u);
    EXPECT_EQ(g_pSoundManager->m_MusicBuffers.Get(0)->m_strName, "unnamed");
    EXPECT_EQ(g_pSoundManager->m_Musics.Get(0)->m_strName, "unnamed");
    EXPECT_EQ(g_pSoundManager->m_Musics.Get(0)->GetHandle(), 0u);

    // The refused second create leaves the first manager untouched, which is why the destroy after
    // it succeeds and only the next one fails.
    EXPECT_FALSE(orv::CreateSoundManager());
    EXPECT_TRUE(orv::DestroySoundManager());
    EXPECT_FALSE(orv::DestroySoundManager());
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning CreateSoundManager: Manager already exists\n",
                                                  "text DestroySoundManager: Ok\n",
                                                  "warning DestroySoundManager: Manager does not exist\n"}));

    // A library that can't start leaves the manager in place; the destructor still frees it.
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    m_Log.entries.clear();
    // The test has already initialised the device, so the manager's own BASS_Init fails. The call
    // returns false although the pointer is set, so a caller can't take a non-null pointer as
    // success.
    EXPECT_FALSE(orv::CreateSoundManager());
    EXPECT_NE(g_pSoundManager, nullptr);
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning cSoundManager: Init: BASS_Init\n",
                                                  "warning CreateSoundManager: Init\n"}));
    // With the library gone before the manager, the destructor's own free fails and warns, yet the
    // destroy still counts as done.
    BASS_Free();
    m_Log.entries.clear();
    EXPECT_TRUE(orv::DestroySoundManager());
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning cSoundManager: Free: BASS_Free\n",
                                                  "text DestroySoundManager: Ok\n"}));
    // The failed start and the failed free leave nothing behind that blocks a new manager.
    EXPECT_TRUE(orv::CreateSoundManager());
    EXPECT_EQ(m_Log.entries.back(), "text CreateSoundManager: Ok\n");
}

TEST_F(SoundManagerTest, VolumesAreCheckedAndMusicVolumeAlsoSetsTheMusicChannels)
{
    // Tunes a and b share the channel of "tune", while c has its own.
    cMusic* a = AddTune("tune", "a");
    cMusic* b = AddTune("tune", "b", 1);
    cMusic* c = AddTune("other", "c");
    // This gives c a volume of its own, to show that the global music volume overwrites it.
    BASS_ChannelSetAttribute(c->GetHandle(), BASS_ATTRIB_VOL, 0.9f);

    g_pSoundManager->SetVolume(cSoundManager::e_Sound, 0.4f);
    // The library counts volume from 0 to 10000, so 0.4 becomes 4000.
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_SAMPLE), 4000u);
    // Three bad values for two kinds give the six warnings below. NaN is in the list because it
    // compares false with both limits, so a check for "below 0 or above 1" alone would let it
    // through.
    for (const float bad : {1.2f, -0.1f, std::nanf("")})
    {
        g_pSoundManager->SetVolume(cSoundManager::e_Sound, bad);
        g_pSoundManager->SetVolume(cSoundManager::e_Music, bad);
    }
    EXPECT_EQ(m_Log.entries, std::vector<string>(6, "warning cSoundManager: SetVolume: volume invalid\n"));
    EXPECT_FLOAT_EQ(g_pSoundManager->GetVolume(cSoundManager::e_Sound), 0.4f);
    EXPECT_FLOAT_EQ(g_pSoundManager->GetVolume(cSoundManager::e_Music), 1.0f);

    g_pSoundManager->SetVolume(cSoundManager::e_Music, 0.5f);
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_MUSIC), 5000u);
    EXPECT_EQ(Volume(a->GetHandle()), 0.5f);
    EXPECT_EQ(Volume(b->GetHandle()), 0.5f);
    EXPECT_EQ(Volume(c->GetHandle()), 0.5f);
    // Reading e_All gives the music volume 0.5, not the sound volume 0.4.
    EXPECT_FLOAT_EQ(g_pSoundManager->GetVolume(cSoundManager::e_All), 0.5f);
    // e_All sets nothing.
    g_pSoundManager->SetVolume(cSoundManager::e_All, 0.2f);
    EXPECT_FLOAT_EQ(g_pSoundManager->GetVolume(cSoundManager::e_Music), 0.5f);
    EXPECT_FLOAT_EQ(g_pSoundManager->GetVolume(cSoundManager::e_Sound), 0.4f);
}

TEST_F(SoundManagerTest, MissingBufferWarnsOnceAtBuildAndOnceAtPlay)
{
    {
        cSound sound("no_such_sound");
        EXPECT_EQ(sound.GetChannel(), 0u);
        // Two failed plays leave a single warning in the log, since a sound reports its missing
        // channel only the first time.
        EXPECT_FALSE(sound.Play(false));
        EXPECT_FALSE(sound.Play(true));
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_FALSE(sound.IsLooped());
    }
    EXPECT_EQ(m_Log.entries,
              (std::vector<string>{"warning cSound: constructor: sound buffer not found 'no_such_sound'\n",
                                   "warning cSound: Play: invalid sound (id = 0)\n"}));
    m_Log.entries.clear();

    // The default's own name and indices without a buffer give no channel and no construction warning.
    cSound unnamed("unnamed");
    cSound outOfRange(42u);
    EXPECT_EQ(unnamed.GetChannel(), 0u);
    EXPECT_EQ(outOfRange.GetChannel(), 0u);
    EXPECT_TRUE(m_Log.entries.empty());
    // The warning is counted for each sound, so this one still gets its own after the earlier
    // sound used up its warning.
    EXPECT_FALSE(unnamed.Play(false));
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning cSound: Play: invalid sound (id = 0)\n"}));
}

TEST_F(SoundManagerTest, SoundsPlayTheirBufferAndReplayAfterTheEnd)
{
    const unsigned index = AddTone("ball_bat", 4410);
    ASSERT_EQ(index, 1u);
    cSound sound("ball_bat");
    ASSERT_NE(sound.GetChannel(), 0u);
    EXPECT_EQ(sound.GetBufferIndex(), index);
    // The fixture starts with nothing pending, so adding the tone and building the sound have left
    // a 3D change that waits for Apply3D.
    EXPECT_TRUE(g_pSoundManager->Is3DPending());
    EXPECT_TRUE(sound.Play(false));
    EXPECT_TRUE(sound.IsPlaying());
    // Rendering twice the tone's length shows both the tone and its end: of 8820 frames exactly
    // 4410 sound, at the full amplitude of 16384.
    auto out = Render(8820);
    EXPECT_EQ(Peak(out, 0), 16384);
    EXPECT_EQ(SoundingFrames(out), 4410u);
    EXPECT_FALSE(sound.IsPlaying());
    // Without restart, a sound that ended plays again from its start.
    EXPECT_TRUE(sound.Play(false));
    EXPECT_TRUE(sound.IsPlaying());
    // Position 0 proves a fresh start rather than a channel left at its end.
    EXPECT_EQ(BASS_ChannelGetPosition(sound.GetChannel(), BASS_POS_BYTE), 0u);

    // A temporary sound plays to its end after it is gone, a looped one stops with it.
    Render(8820);
    {
        cSound once(index);
        once.Play(false);
    }
    // The replay above was rendered to its end before the block, so these 4410 frames come from
    // the temporary sound alone.
    EXPECT_EQ(SoundingFrames(Render(8820)), 4410u);
    const unsigned loopIndex = AddTone("attraction", 1000, 1, BASS_SAMPLE_OVER_POS | BASS_SAMPLE_LOOP);
    std::uint32_t channel;
    {
        cSound loop(loopIndex);
        EXPECT_TRUE(loop.IsLooped());
        EXPECT_FALSE(sound.IsLooped());
        loop.Play(true);
        // The channel number is copied out because the sound no longer exists when the channel is
        // checked after the block.
        channel = loop.GetChannel();
        EXPECT_EQ(BASS_ChannelIsActive(channel), BASS_ACTIVE_PLAYING);
    }
    EXPECT_EQ(BASS_ChannelIsActive(channel), BASS_ACTIVE_STOPPED);
    EXPECT_TRUE(m_Log.entries.empty());
}

TEST_F(SoundManagerTest, PauseHoldsALoopUntilThePlayWithoutRestart)
{
    const unsigned index = AddTone("attraction", 1000, 1, BASS_SAMPLE_OVER_POS | BASS_SAMPLE_LOOP);
    cSound loop(index);
    ASSERT_TRUE(loop.Play(true));
    // The loop is 1000 frames long, so 4410 sounding frames mean that it wrapped four times
    // without a gap.
    EXPECT_EQ(SoundingFrames(Render(4410)), 4410u);

    EXPECT_TRUE(loop.Pause());
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_EQ(BASS_ChannelIsActive(loop.GetChannel()), BASS_ACTIVE_PAUSED);
    EXPECT_EQ(SoundingFrames(Render(4410)), 0u);
    // Only a playing channel pauses.
    EXPECT_FALSE(loop.Pause());

    // Play without restart resumes a paused channel, so the caller needs no separate call for it.
    EXPECT_TRUE(loop.Play(false));
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_EQ(SoundingFrames(Render(4410)), 4410u);

    // Without a channel there is nothing to pause, and nothing is said about it.
    cSound none(0u);
    m_Log.entries.clear();
    EXPECT_FALSE(none.Pause());
    EXPECT_TRUE(m_Log.entries.empty());
}

TEST_F(SoundManagerTest, TakeOverStalesTheOldSoundButOnePlaybackIsShared)
{
    // The sample allows three playbacks and these three sounds take them all.
    const unsigned hits = AddTone("hit", 20000, 3);
    cSound a(hits), b(hits), c(hits);
    a.Play(false);
    // Rendering here puts a 500 frames ahead of b and c. Without it all three would be at the same
    // position, and which one is overridden would not be settled.
    Render(500);
    b.Play(false);
    c.Play(false);
    cSound d(hits); // takes over a, which has played longest
    EXPECT_FALSE(a.IsPlaying());
    // The channel now belongs to d, so a stays silent instead of taking it back.
    EXPECT_FALSE(a.Play(false));
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_TRUE(d.Play(false));

    // Every magnet brick keeps its own sound of the one-playback sample: all see it play.
    const unsigned magnet = AddTone("magnetto", 20000);
    // With a single playback the three sounds hold the same channel. That differs from the case
    // above, where a taken-over sound went stale: here starting one makes the others report that
    // they play.
    cSound m1(magnet), m2(magnet), m3(magnet);
    EXPECT_EQ(m1.GetChannel(), m3.GetChannel());
    m2.Play(false);
    EXPECT_TRUE(m1.IsPlaying());
    EXPECT_EQ(BASS_ChannelIsActive(m3.GetChannel()), BASS_ACTIVE_PLAYING);
    EXPECT_TRUE(m_Log.entries.empty());
}

TEST_F(SoundManagerTest, MusicSeeksOnlyWhenItsOrderDiffers)
{
    cMusic* intro = AddTune("music\\m01.mod", "intro");
    // Both names use one module, and the second starts at order 1.
    cMusic* second = AddTune("music\\m01.mod", "second", 1, 7);
    ASSERT_NE(intro->GetHandle(), 0u);
    EXPECT_EQ(intro->GetHandle(), second->GetHandle());
    ASSERT_TRUE(intro->Play());
    Render(44100 * 15 / 100); // into row 1 of order 0
    EXPECT_EQ(Order(intro), MAKELONG(0, 1));
    // The module is already in order 0, where intro starts, so a second Play leaves it at row 1
    // instead of going back to row 0.
    ASSERT_TRUE(intro->Play());
    EXPECT_EQ(Order(intro), MAKELONG(0, 1));
    // The shared channel is in order 0 but second starts at order 1, so this Play does seek, to
    // row 0 of that order.
    ASSERT_TRUE(second->Play());
    EXPECT_EQ(Order(second), MAKELONG(1, 0));
    EXPECT_EQ(BASS_ChannelIsActive(second->GetHandle()), BASS_ACTIVE_PLAYING);
    EXPECT_GT(Peak(Render(4410), 0), 0);

    // Without a buffer the music exists with handle 0. Play, SetVolume and Fade all return false,
    // but only Play writes a warning.
    cMusic* none = new cMusic("silence", "not_loaded");
    EXPECT_EQ(none->GetHandle(), 0u);
    EXPECT_FALSE(none->Play());
    EXPECT_FALSE(none->SetVolume(0.5f));
    EXPECT_FALSE(none->Fade(true, 1.0f));
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning cMusic: Play: invalid music 'silence'\n"}));
}

TEST_F(SoundManagerTest, MusicStartedWhilePausedWaitsForTheOutput)
{
    cMusic* music = AddTune("tune", "tune");
    // This pauses the output as a whole and not the channels, so a channel can be active while its
    // position stands still.
    orv::PauseSoundOutput(true);
    EXPECT_TRUE(g_pSoundManager->IsOutputPaused());
    ASSERT_TRUE(music->Play());
    EXPECT_EQ(BASS_ChannelIsActive(music->GetHandle()), BASS_ACTIVE_PLAYING);
    EXPECT_EQ(Peak(Render(4410), 0), 0);
    // Nothing of the tune is lost during the pause: it is still at byte 0 when the output resumes.
    EXPECT_EQ(BASS_ChannelGetPosition(music->GetHandle(), BASS_POS_BYTE), 0u);
    orv::PauseSoundOutput(false);
    EXPECT_FALSE(g_pSoundManager->IsOutputPaused());
    EXPECT_GT(Peak(Render(4410), 0), 0);
}

TEST_F(SoundManagerTest, FadesSlideToTheirTargetAndSetVolumeEndsThem)
{
    cMusic* music = AddTune("tune", "tune");
    const std::uint32_t h = music->GetHandle();
    music->Play();
    ASSERT_TRUE(music->Fade(false, 1.0f));
    // 22050 frames are half of the one-second fade, so the volume is halfway from 1.0 to 0.
    Render(22050);
    EXPECT_NEAR(Volume(h), 0.5f, 1e-3f);
    Render(22050);
    EXPECT_EQ(Volume(h), 0.0f);
    EXPECT_EQ(Peak(Render(4410), 0), 0);
    // Still playing, silently.
    EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_PLAYING);

    // A fade in starts from 0 and ends at the global music volume.
    g_pSoundManager->SetVolume(cSoundManager::e_Music, 0.6f);
    ASSERT_TRUE(music->Fade(true, 0.5f));
    // Nothing has been rendered since the call, so the start at 0 is set by Fade itself. The 22050
    // frames below then cover the whole half second.
    EXPECT_EQ(Volume(h), 0.0f);
    Render(22050);
    EXPECT_FLOAT_EQ(Volume(h), 0.6f);

    // Negative time is no time.
    ASSERT_TRUE(music->Fade(false, -3.0f));
    EXPECT_EQ(Volume(h), 0.0f);

    // Setting the music volume during a fade wins over the fade.
    music->Fade(true, 1.0f);
    Render(4410);
    g_pSoundManager->SetVolume(cSoundManager::e_Music, 0.8f);
    // A full second is more than the fade had left. If the slide were still running, it would end
    // at 0.6, the global volume when it began, and not at 0.8.
    Render(44100);
    EXPECT_FLOAT_EQ(Volume(h), 0.8f);
    EXPECT_TRUE(music->SetVolume(0.3f));
    EXPECT_FLOAT_EQ(Volume(h), 0.3f);
}

TEST_F(SoundManagerTest, ThreeDSettingsArePendingUntilApplied)
{
    EXPECT_FALSE(g_pSoundManager->Is3DPending());
    EXPECT_TRUE(g_pSoundManager->Set3DSettings(2.0f, 0.5f, 1.5f, false));
    EXPECT_TRUE(g_pSoundManager->Is3DPending());
    g_pSoundManager->Apply3D();
    EXPECT_FALSE(g_pSoundManager->Is3DPending());
    EXPECT_TRUE(g_pSoundManager->Set3DSettings(3.0f, 0.5f, 1.5f, false));
    // Applying at once also settles the change that the call before left pending, and the later
    // distance factor 4.0 is the one read back below.
    EXPECT_TRUE(g_pSoundManager->Set3DSettings(4.0f, 0.5f, 1.5f, true));
    EXPECT_FALSE(g_pSoundManager->Is3DPending());
    float d = 0, r = 0, p = 0;
    EXPECT_TRUE(g_pSoundManager->Get3DSettings(d, r, p));
    EXPECT_EQ(d, 4.0f);
    EXPECT_EQ(r, 0.5f);
    EXPECT_EQ(p, 1.5f);
    // The library refuses NaN, and this failure writes the first of the two warnings below.
    EXPECT_FALSE(g_pSoundManager->Set3DSettings(std::nanf(""), 1.0f, 1.0f, true));
    BASS_Free();
    EXPECT_FALSE(g_pSoundManager->Get3DSettings(d, r, p));
    EXPECT_EQ(m_Log.entries,
              (std::vector<string>{"warning cSoundManager: Set3DSettings: BASS_Set3DFactors\n",
                                   "warning cSoundManager: Get3DSettings: BASS_Get3DFactors\n"}));
    // The manager's destructor frees the library in TearDown, so it has to be running again by
    // then.
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
}

TEST_F(SoundManagerTest, DumpWritesTheTables)
{
    // Samples are 16-bit, so the size is frames times 2 times channels: 5120 mono frames are 10240
    // bytes, or 10.0 Kb.
    AddTone("ball_bat", 5120);                               // 10240 bytes
    AddTone("explosion0", 1024, 1, BASS_SAMPLE_OVER_POS, 2); // 4096 bytes
    AddTone("spatial", 512, 1, BASS_SAMPLE_3D);              // 1024 bytes, shown in blue
    new cSoundManager::cSoundBuffer("failed", 0);            // not listed
    AddTune("music\\m01.mod", "menu", 0, 12);
    AddTune("music\\m01.mod", "boss", 1, 3);
    g_pSoundManager->SetVolume(cSoundManager::e_Sound, 0.4f);
    g_pSoundManager->SetVolume(cSoundManager::e_Music, 0.6f);
    // The size of a music buffer is its playing length in bytes, not the size of its file. Slot 0
    // is the default entry, so the tune's buffer is in slot 1.
    const double musicBytes = static_cast<double>(
        BASS_ChannelGetLength(g_pSoundManager->m_MusicBuffers.Get(1)->m_hMusic, BASS_POS_BYTE));
    ASSERT_GT(musicBytes, 0.0);
    // The engine's formatter truncates the digits it drops.
    auto format = [](const char* f, double kb)
    {
        char line[200];
        // Rounding down to tenths first keeps "%.1f" from rounding up: 3.97 becomes 3.9 here,
        // where a plain "%.1f" would print 4.0.
        std::snprintf(line, sizeof line, f, std::floor(kb * 10.0) / 10.0);
        return string(line);
    };
    m_Log.entries.clear();
    ASSERT_TRUE(g_pSoundManager->Dump(0));
    // The tests below cut this list by position: entries 0 to 8 are the sound table, 9 to 23 the
    // two music tables, 24 the memory total, and the last two the settings. A line added here
    // moves those ranges.
    const std::vector<string> expected = {
        "Sound Buffers. ^1Blue Buffers^6 - mono for using 3D.\n",
        "  +----+------------------------+------------+\n",
        "  |  N |      Buffer name       |   size (Kb)|\n",
        "  +----+------------------------+------------+\n",
        "  |  1 |               ball_bat |      10.0  |\n",
        "  |  2 |             explosion0 |       4.0  |\n",
        "  |  3 | ^1               spatial^6 |       1.0  |\n",
        "  +----+------------------------+------------+\n",
        "Sound buffers count: 3. All buffers size (Kb): 15.0\n",
        "Music Buffers.\n",
        "  +----+-----------------------------------------------------------------+------------+\n",
        "  |  N |                           Buffer file                           |  size (Kb) |\n",
        "  +----+-----------------------------------------------------------------+------------+\n",
        "  |  1 | " + string(63 - 13, ' ') + "music\\m01.mod |" + format("  %8.1f  |\n", musicBytes / 1024),
        "  +----+-----------------------------------------------------------------+------------+\n",
        format("Music buffers count: 1. All music buffers size: %.1f\n", musicBytes / 1024),
        "Musics.\n",
        "  +----+------------------------+--------------+--------------+\n",
        "  |  N |       music name       |    Offset    |    Length    |\n",
        "  +----+------------------------+--------------+--------------+\n",
        "  |  1 |                   menu |           0  |          12  |\n",
        "  |  2 |                   boss |           1  |           3  |\n",
        "  +----+------------------------+--------------+--------------+\n",
        "Musics count: 2\n",
        format("Sound manager occuped %.1f Kb of memory.\n", (15360 + musicBytes) / 1024),
        "Settings:\n",
        "Volumes: sound 0.400, music 0.600\n",
    };
    EXPECT_EQ(m_Log.entries, expected);

    // Kind 1 is the first table, kind 2 the other two; the volumes always close.
    m_Log.entries.clear();
    g_pSoundManager->Dump(1);
    // Nine lines of the sound table and the two settings lines; the memory total is left out.
    EXPECT_EQ(m_Log.entries.size(), 9u + 2u);
    EXPECT_EQ(m_Log.entries[0], expected[0]);
    m_Log.entries.clear();
    g_pSoundManager->Dump(2);
    // The range stops before entry 24, because the memory total is written only for kind 0.
    std::vector<string> music(expected.begin() + 9, expected.begin() + 24);
    music.insert(music.end(), expected.end() - 2, expected.end());
    EXPECT_EQ(m_Log.entries, music);
}

TEST_F(SoundManagerTest, DumpConfigListsTheDevice)
{
    // DumpConfig is static, so it can also be called without a manager, as the second half of the
    // test does.
    ASSERT_TRUE(cSoundManager::DumpConfig());
    EXPECT_EQ(m_Log.entries, (std::vector<string>{
                                 "Sound System:\n",
                                 "  Memory\n",
                                 "  Driver: memory\n",
                                 "  Total hardware memory: 0\n",
                                 "  Free hardware memory: 0\n",
                                 "  The number of free Buffer slots in the hardware: 0\n",
                                 "  The number of free 3D Buffer slots in the hardware: 0\n",
                                 "  The minimum Buffer rate supported by the hardware: 0\n",
                                 "  The maximum Buffer rate supported by the hardware: 0\n",
                                 "  EAX: disabled\n",
                             }));
    m_Log.entries.clear();
    // The manager still exists here, so DumpConfig gets as far as asking the library and fails
    // there. After the destroy it stops earlier, with a message of its own.
    BASS_Free();
    EXPECT_FALSE(cSoundManager::DumpConfig());
    orv::DestroySoundManager();
    EXPECT_FALSE(cSoundManager::DumpConfig());
    EXPECT_EQ(
        m_Log.entries,
        (std::vector<string>{
            "warning cSoundManager: DumpConfig: BASS_GetInfo\n",
            "warning cSoundManager: Free: BASS_Free\n",
            "text DestroySoundManager: Ok\n",
            "warning cSoundManager: DumpConfig: info is unavailable - sound manager was not initialized\n",
        }));
}

TEST_F(SoundManagerTest, DestroyingTheManagerFreesEverySample)
{
    const unsigned index = AddTone("ball_bat", 20000);
    cSound kept(index);
    kept.Play(false);
    // The handle is copied now because the buffer entry goes away with the manager, and the
    // library is asked about it afterwards.
    const HSAMPLE sample = g_pSoundManager->m_SoundBuffers.Get(index)->m_hSample;
    orv::DestroySoundManager();
    BASS_SAMPLE info;
    EXPECT_FALSE(BASS_SampleGetInfo(sample, &info));
    // A sound kept past the manager is harmless.
    EXPECT_FALSE(kept.IsPlaying());
    EXPECT_FALSE(kept.Play(false));
    // Buffers made without a manager give their handle back.
    ASSERT_TRUE(StartMemoryAudio());
    const HSAMPLE orphan = LoadTone(100);
    // No manager table takes this buffer, so the test owns it, unlike the bare new in AddTone.
    std::unique_ptr<cSoundManager::cSoundBuffer> buffer(new cSoundManager::cSoundBuffer("orphan", orphan));
    // The constructor frees the sample and clears its handle, so the buffer does not keep a number
    // the library no longer knows.
    EXPECT_EQ(buffer->m_hSample, 0u);
    EXPECT_FALSE(BASS_SampleGetInfo(orphan, &info));
    EXPECT_EQ(m_Log.entries.back(), "warning cSoundBuffer: constructor: no sound manager for 'orphan'\n");
    // There is no manager left whose destructor would free the library in TearDown.
    BASS_Free();
}

} // namespace
