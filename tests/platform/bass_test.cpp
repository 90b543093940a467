/*
 * Checks the BASS audio calls by feeding them generated sounds and modules, rendering a chosen
 * number of frames to memory and comparing samples, byte positions, states and error codes. The
 * usual path is tone, sample handle, channel, play, render, so time moves with the frames
 * rendered: 44100 of them are one second. Positions are in bytes of the source data, two per frame
 * for a mono 16-bit tone. Decoding streams skip the mixer and are read directly with
 * BASS_ChannelGetData. The last test opens a device under SDL's dummy driver instead and has to
 * wait in real time.
 */
#include "platform/bass.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>
#include <unistd.h>

#include "platform/audio_test_util.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace
{

using namespace audio_test;

// GoogleTest names the suite after the fixture class, so this empty subclass gives the mixer tests
// a suite of their own. Each test gets a new fixture object, whose SetUp initialises the library
// and sets both global volumes back to 10000, so a test may leave them changed.
class MixerTest : public audio_test::cMemoryAudioTest
{
};

// ---- samples: level, length, rate, channels

TEST_F(MixerTest, ToneKeepsItsPeakAndLength)
{
    // The defaults give 44100 Hz mono, amplitude 16384, one channel and a half period of 50
    // frames. 4410 frames are 0.1 s.
    const HSAMPLE sample = LoadTone(4410);
    ASSERT_NE(sample, 0u);
    BASS_SAMPLE info;
    ASSERT_TRUE(BASS_SampleGetInfo(sample, &info));
    EXPECT_EQ(info.length, 4410u * 2);
    EXPECT_EQ(info.freq, 44100u);
    EXPECT_EQ(info.chans, 1u);
    EXPECT_EQ(info.max, 1u);
    EXPECT_EQ(info.flags, BASS_SAMPLE_OVER_POS);

    // A channel is handed out stopped, which leaves time to set its volume or pan before the play
    // call.
    const HCHANNEL ch = BASS_SampleGetChannel(sample, false);
    ASSERT_NE(ch, 0u);
    EXPECT_EQ(BASS_ChannelIsActive(ch), BASS_ACTIVE_STOPPED);
    ASSERT_TRUE(BASS_ChannelPlay(ch, false));
    EXPECT_EQ(BASS_ChannelIsActive(ch), BASS_ACTIVE_PLAYING);
    // Twice the length of the tone is rendered, so the point where it ends lies inside the buffer.
    const auto out = Render(8820);
    // A mono sample at the output rate comes out unchanged on both sides, and ends with its data.
    EXPECT_EQ(Peak(out, 0), 16384);
    EXPECT_EQ(Peak(out, 1), 16384);
    // The output is interleaved stereo, so the left side of frame i is out[2 * i]. The square wave
    // is positive for frames 0 to 49 and turns negative at frame 50.
    EXPECT_EQ(out[0], 16384);
    EXPECT_EQ(out[2 * 50], -16384);
    // A square wave has no zero samples, so the last frame that is not silent marks the exact end
    // of the data.
    EXPECT_EQ(SoundingFrames(out), 4410u);
    EXPECT_EQ(BASS_ChannelIsActive(ch), BASS_ACTIVE_STOPPED);
}

TEST_F(MixerTest, SamplesAtOtherRatesAndChannelCountsAreConverted)
{
    // 22050 Hz lasts twice as many output frames.
    const HSAMPLE slow = LoadTone(1000, 12000, 1, BASS_SAMPLE_OVER_POS, 22050);
    ASSERT_NE(slow, 0u);
    const HCHANNEL a = BASS_SampleGetChannel(slow, false);
    BASS_CHANNELINFO info;
    ASSERT_TRUE(BASS_ChannelGetInfo(a, &info));
    EXPECT_EQ(info.freq, 22050u);
    EXPECT_EQ(info.ctype, BASS_CTYPE_SAMPLE);
    EXPECT_EQ(info.sample, slow);
    BASS_ChannelPlay(a, false);
    auto out = Render(4000);
    // 1000 frames at 22050 Hz fill 1000 * 44100 / 22050 = 2000 output frames. Two frames of slack
    // are left for the rate conversion at the end.
    EXPECT_NEAR(static_cast<double>(SoundingFrames(out)), 2000.0, 2.0);
    EXPECT_EQ(Peak(out, 0), 12000);

    // A stereo sample keeps its sides apart.
    std::vector<std::int16_t> pcm;
    for (int i = 0; i < 1000; ++i)
    {
        pcm.push_back(8000);
        pcm.push_back(-3000);
    }
    const HSAMPLE stereo = LoadSample(EncodeSound(44100, 2, pcm));
    ASSERT_NE(stereo, 0u);
    const HCHANNEL b = BASS_SampleGetChannel(stereo, false);
    BASS_ChannelPlay(b, false);
    out = Render(100);
    // Index 20 is the left side of frame 10 and 21 its right side. Different levels with opposite
    // signs would reveal swapped or mixed sides.
    EXPECT_EQ(out[20], 8000);
    EXPECT_EQ(out[21], -3000);
}

// ---- volumes and pan

TEST_F(MixerTest, GainIsChannelVolumeTimesGlobalVolumeAndPanBalances)
{
    // One row of input and the peaks expected from it. Pan only lowers the side it moves away
    // from: at 0.5 the left side is 16384 * (1 - 0.5) = 8192 and the right stays full, at -0.25
    // the right is 16384 * 0.75 = 12288.
    struct cCase
    {
        float volume;
        std::uint32_t global;
        float pan;
        int left;
        int right;
    };
    const cCase cases[] = {
        {1.0f, 10000, 0.0f, 16384, 16384},   {0.5f, 10000, 0.0f, 8192, 8192},
        {0.5f, 5000, 0.0f, 4096, 4096},      {1.0f, 0, 0.0f, 0, 0},
        {1.0f, 10000, -1.0f, 16384, 0},      {1.0f, 10000, 0.5f, 8192, 16384},
        {1.0f, 10000, -0.25f, 16384, 12288},
    };
    const HSAMPLE sample = LoadTone(2000);
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "volume " << c.volume << " global " << c.global << " pan " << c.pan);
        // The sample has a single channel, so every row gets the same one again. Each row sets all
        // three values itself, and so does not depend on what the row before it left behind.
        const HCHANNEL ch = BASS_SampleGetChannel(sample, false);
        ASSERT_TRUE(BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, c.global));
        ASSERT_TRUE(BASS_ChannelSetAttribute(ch, BASS_ATTRIB_VOL, c.volume));
        ASSERT_TRUE(BASS_ChannelSetAttribute(ch, BASS_ATTRIB_PAN, c.pan));
        // Restarting puts the channel at frame 0, and 1000 of the tone's 2000 frames are rendered,
        // so the peak is taken well before the end.
        BASS_ChannelPlay(ch, true);
        const auto out = Render(1000);
        EXPECT_EQ(Peak(out, 0), c.left);
        EXPECT_EQ(Peak(out, 1), c.right);
        BASS_ChannelStop(ch);
    }
}

TEST_F(MixerTest, ConfigRangeAndAttributeChecks)
{
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_SAMPLE), 10000u);
    // A global volume above 10000 is refused and the old value stays, unlike channel attributes,
    // which are held at their limits. The error code is read straight after the failing call,
    // before another call can change it.
    EXPECT_FALSE(BASS_SetConfig(BASS_CONFIG_GVOL_MUSIC, 10001));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_MUSIC), 10000u);
    // An unknown option has no error value of its own type to return, so all bits set stands for
    // failure.
    EXPECT_EQ(BASS_GetConfig(99), 0xFFFFFFFFu);

    const HCHANNEL ch = BASS_SampleGetChannel(LoadTone(100), false);
    // NaN compares false with any limit, so it is refused outright instead of being held at one as
    // -2 is below.
    EXPECT_FALSE(BASS_ChannelSetAttribute(ch, BASS_ATTRIB_VOL, std::nanf("")));
    EXPECT_FALSE(BASS_ChannelSetAttribute(ch, 1, 0.5f)); // frequency is not supported
    // Volumes below 0 and pans outside -1..1 are held at their limits.
    EXPECT_TRUE(BASS_ChannelSetAttribute(ch, BASS_ATTRIB_VOL, -2.0f));
    EXPECT_TRUE(BASS_ChannelSetAttribute(ch, BASS_ATTRIB_PAN, 3.0f));
    // Starts at a value that neither attribute can give here, so a getter that wrote nothing would
    // show up.
    float value = 9.0f;
    EXPECT_TRUE(BASS_ChannelGetAttribute(ch, BASS_ATTRIB_VOL, &value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(BASS_ChannelGetAttribute(ch, BASS_ATTRIB_PAN, &value));
    EXPECT_EQ(value, 1.0f);
}

// ---- slides

TEST_F(MixerTest, SlideIsLinearOnTheMixerClockAndReachesItsTarget)
{
    // The loop flag is set because the whole test must hear a playing channel, whatever the length
    // of the tone.
    const HSAMPLE sample = LoadTone(200000, 16384, 1, BASS_SAMPLE_OVER_POS | BASS_SAMPLE_LOOP);
    const HCHANNEL ch = BASS_SampleGetChannel(sample, false);
    BASS_ChannelPlay(ch, false);
    ASSERT_TRUE(BASS_ChannelSlideAttribute(ch, BASS_ATTRIB_VOL, 0.0f, 1000));
    // The slide runs for 1000 ms, which is 44100 frames. Half of them take the volume from 1 to
    // 0.5.
    Render(22050);
    float v = 0.0f;
    BASS_ChannelGetAttribute(ch, BASS_ATTRIB_VOL, &v);
    EXPECT_NEAR(v, 0.5f, 1e-3f);
    // The output falls with it.
    auto out = Render(2205);
    // Over these 2205 frames the volume goes from 0.5 to about 0.45, so the peak lies at the
    // start, near 16384 * 0.5 = 8192.
    EXPECT_NEAR(Peak(out, 0), 8192, 200);
    // 22050 + 2205 + 19845 makes exactly 44100 frames, so the slide has just finished and the
    // volume must be 0, not merely close to it.
    Render(22050 - 2205);
    BASS_ChannelGetAttribute(ch, BASS_ATTRIB_VOL, &v);
    EXPECT_EQ(v, 0.0f);
    out = Render(1000);
    EXPECT_EQ(Peak(out, 0), 0);
    // Still playing, silently.
    EXPECT_EQ(BASS_ChannelIsActive(ch), BASS_ACTIVE_PLAYING);
}

TEST_F(MixerTest, SlidesRunForStoppedChannelsAndAreReplacedOrEnded)
{
    // The channel is never played in this test, so every change of value below comes from the
    // mixer clock alone.
    const HCHANNEL ch = BASS_SampleGetChannel(LoadTone(1000), false);
    float v = 0.0f;
    // A slide started before play moves on regardless.
    BASS_ChannelSlideAttribute(ch, BASS_ATTRIB_VOL, 0.0f, 100);
    Render(4410);
    BASS_ChannelGetAttribute(ch, BASS_ATTRIB_VOL, &v);
    EXPECT_EQ(v, 0.0f);

    // A new slide replaces a running one.
    BASS_ChannelSlideAttribute(ch, BASS_ATTRIB_VOL, 1.0f, 1000);
    Render(4410);
    BASS_ChannelSlideAttribute(ch, BASS_ATTRIB_VOL, 0.0f, 1000);
    // The first slide had 39690 frames left. Rendering 44100 lets both slides run out, so a first
    // one still alive would have taken part in the final value.
    Render(44100);
    BASS_ChannelGetAttribute(ch, BASS_ATTRIB_VOL, &v);
    EXPECT_EQ(v, 0.0f);

    // Setting the value ends the slide: it is not overridden later.
    BASS_ChannelSlideAttribute(ch, BASS_ATTRIB_VOL, 1.0f, 1000);
    Render(4410);
    BASS_ChannelSetAttribute(ch, BASS_ATTRIB_VOL, 0.25f);
    // Again long enough for the slide to have reached 1.0, had it survived the set call.
    Render(44100);
    BASS_ChannelGetAttribute(ch, BASS_ATTRIB_VOL, &v);
    EXPECT_EQ(v, 0.25f);

    // A slide of 0 ms is immediate; pan slides too.
    BASS_ChannelSlideAttribute(ch, BASS_ATTRIB_PAN, -1.0f, 0);
    BASS_ChannelGetAttribute(ch, BASS_ATTRIB_PAN, &v);
    EXPECT_EQ(v, -1.0f);
}

// ---- playback states and output pause

TEST_F(MixerTest, PlayRestartPauseResumeAndReplayAfterTheEnd)
{
    // The tone is 4410 frames, or 8820 bytes. The positions checked below are frames rendered
    // times two: 1000 frames give 2000.
    const HCHANNEL ch = BASS_SampleGetChannel(LoadTone(4410), false);
    BASS_ChannelPlay(ch, false);
    Render(1000);
    EXPECT_EQ(BASS_ChannelGetPosition(ch, BASS_POS_BYTE), 2000u);
    // Play without restart while playing changes nothing; restart goes back to 0.
    EXPECT_TRUE(BASS_ChannelPlay(ch, false));
    EXPECT_EQ(BASS_ChannelGetPosition(ch, BASS_POS_BYTE), 2000u);
    EXPECT_TRUE(BASS_ChannelPlay(ch, true));
    EXPECT_EQ(BASS_ChannelGetPosition(ch, BASS_POS_BYTE), 0u);

    Render(500);
    ASSERT_TRUE(BASS_ChannelPause(ch));
    EXPECT_EQ(BASS_ChannelIsActive(ch), BASS_ACTIVE_PAUSED);
    // Pausing works only on a playing channel. A second pause fails with BASS_ERROR_NOPLAY and
    // leaves the channel paused.
    EXPECT_FALSE(BASS_ChannelPause(ch));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOPLAY);
    EXPECT_EQ(Peak(Render(500), 0), 0);
    BASS_ChannelPlay(ch, false); // resumes where it paused
    EXPECT_EQ(BASS_ChannelGetPosition(ch, BASS_POS_BYTE), 1000u);

    // Only 3910 frames were left after the resume at frame 500, so 5000 run past the end and the
    // channel stops by itself.
    Render(5000);
    EXPECT_EQ(BASS_ChannelIsActive(ch), BASS_ACTIVE_STOPPED);
    // A channel that ended plays again from its start without restart.
    EXPECT_TRUE(BASS_ChannelPlay(ch, false));
    EXPECT_EQ(BASS_ChannelGetPosition(ch, BASS_POS_BYTE), 0u);
    EXPECT_EQ(Peak(Render(100), 0), 16384);

    // Stop keeps the position: play goes on from there.
    BASS_ChannelStop(ch);
    // Stopping by call differs from running out: the 100 frames just played, 200 bytes, are kept
    // as the place to resume, while an ended channel goes back to 0.
    EXPECT_EQ(BASS_ChannelIsActive(ch), BASS_ACTIVE_STOPPED);
    BASS_ChannelPlay(ch, false);
    EXPECT_EQ(BASS_ChannelGetPosition(ch, BASS_POS_BYTE), 200u);
    EXPECT_TRUE(BASS_ChannelSetPosition(ch, 4000, BASS_POS_BYTE));
    // 9000 lies beyond the 8820 bytes of data and is refused, while 4000 is inside and accepted.
    EXPECT_FALSE(BASS_ChannelSetPosition(ch, 9000, BASS_POS_BYTE));
}

TEST_F(MixerTest, LoopedSampleWrapsAround)
{
    const HSAMPLE sample = LoadTone(1000, 16384, 1, BASS_SAMPLE_OVER_POS | BASS_SAMPLE_LOOP);
    const HCHANNEL ch = BASS_SampleGetChannel(sample, false);
    BASS_CHANNELINFO info;
    BASS_ChannelGetInfo(ch, &info);
    EXPECT_TRUE(info.flags & BASS_SAMPLE_LOOP);
    BASS_ChannelPlay(ch, false);
    const auto out = Render(3500);
    EXPECT_EQ(SoundingFrames(out), 3500u);
    // Frame 1000 is frame 0 again, 2050 is frame 50.
    EXPECT_EQ(out[2 * 1000], 16384);
    EXPECT_EQ(out[2 * 2050], -16384);
    EXPECT_EQ(BASS_ChannelIsActive(ch), BASS_ACTIVE_PLAYING);
    // 3500 frames are three full rounds of 1000 and 500 more. The position counts within the
    // sample, so it is 500 * 2 = 1000 bytes and not 7000.
    EXPECT_EQ(BASS_ChannelGetPosition(ch, BASS_POS_BYTE), 1000u);
}

TEST_F(MixerTest, PausedOutputIsSilentAndFreezesChannelsAndSlides)
{
    const HCHANNEL ch = BASS_SampleGetChannel(LoadTone(44100), false);
    BASS_ChannelPlay(ch, false);
    BASS_ChannelSlideAttribute(ch, BASS_ATTRIB_VOL, 0.0f, 1000);
    // 441 frames are 10 ms: position 882 bytes, and 1% of the slide done, which leaves a volume of
    // 0.99. Both must still hold after the paused render.
    Render(441);
    ASSERT_TRUE(BASS_Pause());
    const auto out = Render(4410);
    EXPECT_EQ(Peak(out, 0), 0);
    EXPECT_EQ(Peak(out, 1), 0);
    EXPECT_EQ(BASS_ChannelGetPosition(ch, BASS_POS_BYTE), 882u);
    float v = 0.0f;
    BASS_ChannelGetAttribute(ch, BASS_ATTRIB_VOL, &v);
    EXPECT_NEAR(v, 0.99f, 1e-4f);

    // Playing while paused succeeds and marks the channel, but the output stays paused.
    const HCHANNEL other = BASS_SampleGetChannel(LoadTone(1000), false);
    EXPECT_TRUE(BASS_ChannelPlay(other, false));
    EXPECT_EQ(BASS_ChannelIsActive(other), BASS_ACTIVE_PLAYING);
    EXPECT_EQ(Peak(Render(100), 0), 0);

    ASSERT_TRUE(BASS_Start());
    // The first channel goes on at frame 441 and the other starts at frame 0, so both are in a
    // positive half period for nine frames and add up to about 32600. Neither alone gets above
    // 16384, so this shows that both sound.
    EXPECT_GT(Peak(Render(100), 0), 16384);
    EXPECT_EQ(BASS_ChannelGetPosition(ch, BASS_POS_BYTE), 1082u);
}

// ---- channel rules

TEST_F(MixerTest, TakeOverReusesIdleChannelsFirstThenTheLongestPlayingAndStalesItsHandle)
{
    // Three channels, started at different times so that their positions differ. When the fourth
    // is asked for, a is 500 frames in, b is 200 in and c2 is at 0.
    const HSAMPLE sample = LoadTone(20000, 16384, 3);
    const HCHANNEL a = BASS_SampleGetChannel(sample, false);
    BASS_ChannelPlay(a, false);
    Render(300);
    const HCHANNEL b = BASS_SampleGetChannel(sample, false);
    BASS_ChannelPlay(b, false);
    Render(200);
    const HCHANNEL c = BASS_SampleGetChannel(sample, false);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);

    // c never played: it is reused before any playing channel is taken over.
    const HCHANNEL c2 = BASS_SampleGetChannel(sample, false);
    EXPECT_NE(c2, c);
    // The reused channel comes back under a new handle. The old one reads as stopped and fails in
    // calls that change state, so its former owner cannot disturb the new playback.
    EXPECT_EQ(BASS_ChannelIsActive(c), BASS_ACTIVE_STOPPED);
    EXPECT_FALSE(BASS_ChannelPlay(c, false));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    BASS_ChannelPlay(c2, false);

    // All three play: the one furthest on (a) is taken over, fresh at position 0.
    const HCHANNEL d = BASS_SampleGetChannel(sample, false);
    ASSERT_NE(d, 0u);
    // Only a has lost its channel. The state query gives no error for a stale handle, so the set
    // call below is what proves it dead.
    EXPECT_EQ(BASS_ChannelIsActive(a), BASS_ACTIVE_STOPPED);
    EXPECT_FALSE(BASS_ChannelSetAttribute(a, BASS_ATTRIB_VOL, 0.5f));
    EXPECT_EQ(BASS_ChannelIsActive(b), BASS_ACTIVE_PLAYING);
    EXPECT_EQ(BASS_ChannelIsActive(c2), BASS_ACTIVE_PLAYING);
    EXPECT_EQ(BASS_ChannelIsActive(d), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(BASS_ChannelGetPosition(d, BASS_POS_BYTE), 0u);
    // Only new channels asked: none left.
    EXPECT_EQ(BASS_SampleGetChannel(sample, true), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOCHAN);
}

TEST_F(MixerTest, SingleChannelSampleHandsOutTheSameChannelAndRestartsIt)
{
    const HSAMPLE sample = LoadTone(20000);
    const HCHANNEL a = BASS_SampleGetChannel(sample, false);
    BASS_ChannelSetAttribute(a, BASS_ATTRIB_VOL, 0.5f);
    BASS_ChannelPlay(a, false);
    Render(1000);
    const HCHANNEL b = BASS_SampleGetChannel(sample, false);
    // With a limit of one the handle stays the same, unlike the take-over among several channels.
    // A caller holding the older copy therefore controls the new playback as well.
    EXPECT_EQ(a, b);
    // A new playback: back at the start with default attributes, waiting for its play.
    EXPECT_EQ(BASS_ChannelIsActive(a), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(BASS_ChannelGetPosition(a, BASS_POS_BYTE), 0u);
    float v = 0.0f;
    BASS_ChannelGetAttribute(a, BASS_ATTRIB_VOL, &v);
    EXPECT_EQ(v, 1.0f);
    BASS_ChannelPlay(b, false);
    EXPECT_EQ(BASS_ChannelIsActive(a), BASS_ACTIVE_PLAYING);
}

TEST_F(MixerTest, WithoutOverrideFlagAFullSampleGivesNoChannel)
{
    // Flags of 0 leave out BASS_SAMPLE_OVER_POS, so once both channels play there is no rule for
    // taking one over.
    const HSAMPLE sample = LoadTone(20000, 16384, 2, 0);
    BASS_ChannelPlay(BASS_SampleGetChannel(sample, false), false);
    BASS_ChannelPlay(BASS_SampleGetChannel(sample, false), false);
    EXPECT_EQ(BASS_SampleGetChannel(sample, false), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOCHAN);
}

TEST_F(MixerTest, FreedSamplesAndFreedLibraryLeaveNoLiveHandles)
{
    const HSAMPLE sample = LoadTone(20000, 16384, 2);
    const HCHANNEL a = BASS_SampleGetChannel(sample, false);
    BASS_ChannelPlay(a, false);
    // The sample is freed while its channel plays. That ends the channel too, and a second free
    // fails because the handle is already dead.
    ASSERT_TRUE(BASS_SampleFree(sample));
    EXPECT_EQ(BASS_ChannelIsActive(a), BASS_ACTIVE_STOPPED);
    EXPECT_FALSE(BASS_ChannelPlay(a, false));
    EXPECT_FALSE(BASS_SampleFree(sample));
    EXPECT_EQ(Peak(Render(100), 0), 0);

    // A new sample in the freed slot does not answer to the old handles.
    const HSAMPLE again = LoadTone(100);
    EXPECT_NE(again, sample);
    BASS_SAMPLE info;
    EXPECT_FALSE(BASS_SampleGetInfo(sample, &info));

    const HSAMPLE kept = LoadTone(100);
    const HCHANNEL keptChannel = BASS_SampleGetChannel(kept, false);
    // The sample and its channel are left unfreed on purpose, so BASS_Free has to end them.
    // Handles must not come alive again after the next BASS_Init, nor be given out a second time.
    ASSERT_TRUE(BASS_Free());
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    EXPECT_FALSE(BASS_ChannelPlay(keptChannel, false));
    EXPECT_FALSE(BASS_SampleGetInfo(kept, &info));
    const HSAMPLE fresh = LoadTone(100);
    EXPECT_NE(fresh, 0u);
    EXPECT_NE(fresh, kept);
}

// ---- broken input

TEST_F(MixerTest, BrokenSampleDataGivesNoHandle)
{
    const std::string wav = EncodeSound(44100, 1, Square(1000, 1, 1000));
    // The fourth case gives its length, 16, explicitly: without it the string would stop at the
    // first zero byte inside the RIFF header.
    const std::string cases[] = {
        "",
        "not a sound file at all, just some text that goes on for a while",
        wav.substr(0, 30),                                                    // header cut off
        std::string("RIFF\x10\0\0\0WAVEfmt ", 16) + std::string(100, '\xff'), // nonsense format chunk
        EncodeSound(44100, 1, {}),                                            // no frames
    };
    for (const std::string& bytes : cases)
    {
        // The cases hold binary data, so the size is what identifies the failing one in the
        // output.
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(LoadSample(bytes), 0u);
        EXPECT_NE(BASS_ErrorGetCode(), BASS_OK);
    }
    // Three refusals that do not depend on the sound data: a null memory pointer, good data with a
    // limit of zero channels, and a file that does not exist.
    EXPECT_EQ(BASS_SampleLoad(true, nullptr, 0, 10, 1, 0), 0u);
    EXPECT_EQ(BASS_SampleLoad(true, wav.data(), 0, static_cast<std::uint32_t>(wav.size()), 0, 0), 0u);
    EXPECT_EQ(BASS_SampleLoad(false, "/nonexistent/file.wav", 0, 0, 1, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
    // A data chunk that claims more than the file holds plays what is there.
    std::string truncated = wav.substr(0, wav.size() - 500);
    // 500 bytes are 250 frames, so 750 of the 1000 remain after the intact header.
    EXPECT_NE(LoadSample(truncated), 0u);
}

TEST_F(MixerTest, CallsBeforeInitAndOnBadHandlesFail)
{
    // The library is initialised here, so these failures come from the handles alone. Each return
    // type has its own failure value: false, stopped, or all bits set in 32 or 64 bits.
    EXPECT_FALSE(BASS_ChannelPlay(0, false));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_EQ(BASS_ChannelIsActive(0x12345678), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(BASS_ChannelGetLength(0, BASS_POS_BYTE), ~QWORD(0));
    EXPECT_EQ(BASS_ChannelGetData(0, nullptr, 100), 0xFFFFFFFFu);
    EXPECT_FALSE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);

    ASSERT_TRUE(BASS_Free());
    EXPECT_FALSE(BASS_Free());
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    EXPECT_EQ(BASS_GetDevice(), 0xFFFFFFFFu);
    BASS_INFO info;
    EXPECT_FALSE(BASS_GetInfo(&info));
    EXPECT_FALSE(BASS_Start());
    // Encoding the tone is libsndfile's work and still succeeds, so the zero comes from the load
    // call.
    EXPECT_EQ(LoadTone(100), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    std::int16_t out[4];
    // Called directly because the Render helper expects to get every frame it asks for, and here
    // there must be none.
    EXPECT_EQ(audio::RenderOutput(out, 2), 0);
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
}

// ---- 3D factors

TEST_F(MixerTest, ThreeDFactorsAreKeptAndNegativeOnesLeaveTheCurrent)
{
    float d = 0, r = 0, p = 0;
    ASSERT_TRUE(BASS_Get3DFactors(&d, &r, &p));
    EXPECT_EQ(d, 1.0f);
    // The -1 in the middle means leave as it is, so the second factor is still 1 afterwards while
    // the other two change.
    ASSERT_TRUE(BASS_Set3DFactors(2.0f, -1.0f, 0.5f));
    BASS_Apply3D();
    ASSERT_TRUE(BASS_Get3DFactors(&d, &r, &p));
    EXPECT_EQ(d, 2.0f);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(p, 0.5f);
    EXPECT_FALSE(BASS_Set3DFactors(std::nanf(""), 1, 1));

    // 3D attributes only for channels of 3D (mono) samples.
    const HCHANNEL flat = BASS_SampleGetChannel(LoadTone(100), false);
    EXPECT_FALSE(BASS_ChannelSet3DAttributes(flat, BASS_3DMODE_NORMAL, -1, -1, -1, -1, -1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NO3D);
    // The flag is given when the sample is loaded, and channels take it from their sample. A
    // stereo sound with the same flag gets no handle at all, as the last check shows.
    const HSAMPLE spatial = LoadTone(100, 1000, 1, BASS_SAMPLE_3D);
    ASSERT_NE(spatial, 0u);
    EXPECT_TRUE(BASS_ChannelSet3DAttributes(BASS_SampleGetChannel(spatial, false), BASS_3DMODE_NORMAL, -1, -1,
                                            -1, -1, -1));
    EXPECT_EQ(LoadTone(100, 1000, 1, BASS_SAMPLE_3D, 44100, 2), 0u);
}

// ---- music modules

TEST_F(MixerTest, ModulePlaysAndLoopsThroughItsOrders)
{
    const std::string mod = audio_test::TinyModule();
    const HMUSIC music = BASS_MusicLoad(true, mod.data(), 0, static_cast<std::uint32_t>(mod.size()),
                                        BASS_MUSIC_PRESCAN | BASS_MUSIC_SURROUND2 | BASS_MUSIC_RAMPS, 44100);
    ASSERT_NE(music, 0u);
    // One pass is four rows of 0.12 s.
    EXPECT_NEAR(static_cast<double>(BASS_ChannelGetLength(music, BASS_POS_BYTE)), 0.48 * 44100 * 4,
                4 * 441.0);
    // The byte length is 0.48 s * 44100 frames * 4 bytes per stereo frame = 84672, with 10 ms of
    // slack. The same call counts orders when given the other position mode.
    EXPECT_EQ(BASS_ChannelGetLength(music, BASS_POS_MUSIC_ORDER), 2u);
    BASS_CHANNELINFO info;
    ASSERT_TRUE(BASS_ChannelGetInfo(music, &info));
    EXPECT_EQ(info.chans, 2u);
    // The loop flag is not set: the song goes round because of the jump in its own second pattern.
    EXPECT_EQ(info.flags & BASS_SAMPLE_LOOP, 0u);

    ASSERT_TRUE(BASS_ChannelPlay(music, false));
    // Four passes: the order goes 0, 1, 0, 1, ... and the music never stops.
    std::vector<int> orders;
    int quiet = 0;
    for (int step = 0; step < 40; ++step)
    {
        // Each step is 0.05 s and an order lasts 0.24 s, so no order can fall between two looks.
        // The 40 steps make 2 s, a little over four passes.
        const auto out = Render(2205);
        if (Peak(out, 0) == 0 && Peak(out, 1) == 0) ++quiet;
        // The low word holds the order. The high word is dropped, since it would make entries
        // differ within one order.
        const int order = static_cast<int>(LOWORD(BASS_ChannelGetPosition(music, BASS_POS_MUSIC_ORDER)));
        if (orders.empty() || orders.back() != order) orders.push_back(order);
    }
    EXPECT_EQ(quiet, 0);
    // About eight orders pass in 2 s, so seven leaves a margin. Repeats were left out on
    // collecting, so the list must strictly alternate.
    ASSERT_GE(orders.size(), 7u);
    for (size_t i = 0; i < orders.size(); ++i)
        EXPECT_EQ(orders[i], static_cast<int>(i % 2)) << i;
    EXPECT_EQ(BASS_ChannelIsActive(music), BASS_ACTIVE_PLAYING);

    // Orders can be chosen; one past the end is refused.
    EXPECT_TRUE(BASS_ChannelSetPosition(music, MAKELONG(1, 0), BASS_POS_MUSIC_ORDER));
    EXPECT_EQ(BASS_ChannelGetPosition(music, BASS_POS_MUSIC_ORDER), MAKELONG(1, 0));
    EXPECT_FALSE(BASS_ChannelSetPosition(music, MAKELONG(2, 0), BASS_POS_MUSIC_ORDER));
    ASSERT_TRUE(BASS_MusicFree(music));
    EXPECT_EQ(BASS_ChannelIsActive(music), BASS_ACTIVE_STOPPED);
}

TEST_F(MixerTest, SilentMusicStillMovesOnAndGlobalMusicVolumeScales)
{
    const std::string mod = audio_test::TinyModule();
    const HMUSIC music = LoadModule(mod);
    ASSERT_NE(music, 0u);
    BASS_ChannelPlay(music, false);
    // The reference peak at full volume. 4410 frames are 0.1 s, which stays inside the first row
    // of 0.12 s, and restarting before each later render measures the same part of the tune.
    const int loud = std::max(Peak(Render(4410), 0), 1);

    BASS_SetConfig(BASS_CONFIG_GVOL_MUSIC, 5000);
    BASS_ChannelSetAttribute(music, BASS_ATTRIB_VOL, 0.5f);
    BASS_ChannelPlay(music, true);
    // 5000 of 10000 globally times 0.5 on the channel gives 0.25, a quarter of the reference. The
    // slack covers rounding and small differences in the module's rendering.
    EXPECT_NEAR(Peak(Render(4410), 0), loud / 4.0, loud * 0.02 + 2);

    BASS_ChannelSetAttribute(music, BASS_ATTRIB_VOL, 0.0f);
    BASS_ChannelPlay(music, true);
    EXPECT_EQ(Peak(Render(44100 * 3 / 10), 0), 0);
    // 0.3 s in: the third row, in order 1.
    EXPECT_EQ(BASS_ChannelGetPosition(music, BASS_POS_MUSIC_ORDER), MAKELONG(1, 0));
}

TEST_F(MixerTest, BrokenModulesGiveNoHandle)
{
    const std::string mod = audio_test::TinyModule();
    // Text without a module's structure, zeros without the "M.K." tag at byte 1080, and a real
    // module cut at byte 600, inside its sample table.
    const std::string cases[] = {
        "this is plain text and no music module of any kind, not even close to one",
        std::string(2000, '\0'),
        mod.substr(0, 600),
    };
    for (const std::string& bytes : cases)
    {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(LoadModule(bytes), 0u);
    }
    // The data is a good module but its length is given as 0, so it must be refused for the
    // length.
    EXPECT_EQ(BASS_MusicLoad(true, mod.data(), 0, 0, 0, 44100), 0u);
}

// ---- decoding streams

class StreamTest : public audio_test::cMemoryAudioTest
{
protected:
    // The audio layer is started first, then a folder is made for this test's sound files. An
    // empty path means there is no folder, and the test stops there.
    void SetUp() override
    {
        cMemoryAudioTest::SetUp();
        m_Folder.emplace("orv_stream_test");
        m_Dir = m_Folder->Path();
        ASSERT_FALSE(m_Dir.empty());
    }
    void TearDown() override
    {
        m_Folder.reset();
        cMemoryAudioTest::TearDown();
    }
    // Optional so that the folder object can be created in SetUp and ended in TearDown, not
    // together with the fixture. m_Dir is taken from it and is only of use while it exists.
    std::optional<orv_test::cTempDir> m_Folder;
    std::string m_Dir;
};

TEST_F(StreamTest, DecodesTheWholeFileInPiecesAndEnds)
{
    std::vector<std::int16_t> pcm;
    // The right side is the negative of the left, so each frame can be told apart and a mono mix
    // has to cancel to zero.
    for (int i = 0; i < 3000; ++i)
    {
        pcm.push_back(static_cast<std::int16_t>(i));
        pcm.push_back(static_cast<std::int16_t>(-i));
    }
    const std::string path = m_Dir + "/Tone.wav";
    audio_test::WriteBytes(path, EncodeSound(32000, 2, pcm));

    for (const bool mono : {false, true})
    {
        SCOPED_TRACE(mono);
        // The stream keeps the file's 32000 Hz. A conversion to the output rate of 44100 would
        // change the number of frames counted below.
        const HSTREAM s = BASS_StreamCreateFile(false, path.c_str(), 0, 0,
                                                BASS_STREAM_DECODE | (mono ? BASS_SAMPLE_MONO : 0));
        ASSERT_NE(s, 0u);
        BASS_CHANNELINFO info;
        ASSERT_TRUE(BASS_ChannelGetInfo(s, &info));
        EXPECT_EQ(info.freq, 32000u);
        const std::uint32_t chans = mono ? 1 : 2;
        EXPECT_EQ(info.chans, chans);
        EXPECT_EQ(BASS_ChannelGetLength(s, BASS_POS_BYTE), 3000u * chans * 2);
        EXPECT_FALSE(BASS_ChannelPlay(s, false));
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DECODE);

        std::vector<std::int16_t> got;
        std::int16_t buffer[10000];
        int reads = 0;
        // A decoding stream counts as playing while it has data left, though it was never started.
        // The limit of 100 reads keeps a stream that never ends from hanging the test.
        while (BASS_ChannelIsActive(s) == BASS_ACTIVE_PLAYING && reads < 100)
        {
            // The length is in bytes while the buffer counts 16-bit values, hence n / 2 below.
            // Stereo has 12000 bytes and arrives as 5000, 5000 and 2000; mono has 6000 and arrives
            // as 5000 and 1000.
            const std::uint32_t n = BASS_ChannelGetData(s, buffer, 5000);
            ++reads;
            if (n == 0xFFFFFFFFu) break;
            EXPECT_EQ(n % (chans * 2), 0u);
            got.insert(got.end(), buffer, buffer + n / 2);
        }
        ASSERT_EQ(got.size(), 3000u * chans);
        EXPECT_EQ(BASS_ChannelIsActive(s), BASS_ACTIVE_STOPPED);
        // Reading past the end is an error with its own code, not a read of zero bytes.
        EXPECT_EQ(BASS_ChannelGetData(s, buffer, 5000), 0xFFFFFFFFu);
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ENDED);
        if (mono)
            EXPECT_EQ(got[2999], 0); // (i + -i) / 2
        else
            EXPECT_EQ(got[2 * 2999 + 1], -2999);
        EXPECT_TRUE(BASS_StreamFree(s));
        EXPECT_FALSE(BASS_StreamFree(s));
    }
}

TEST_F(StreamTest, MissingOrBrokenFilesGiveNoStream)
{
    const std::string broken = m_Dir + "/broken.wav";
    audio_test::WriteBytes(broken, "RIFF and nothing that follows makes any sense");
    EXPECT_EQ(BASS_StreamCreateFile(false, (m_Dir + "/missing.wav").c_str(), 0, 0, BASS_STREAM_DECODE), 0u);
    EXPECT_EQ(BASS_StreamCreateFile(false, broken.c_str(), 0, 0, BASS_STREAM_DECODE), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
    // Only decoding streams exist.
    audio_test::WriteBytes(broken, EncodeSound(8000, 1, Square(100, 1, 10)));
    // The file now holds a proper sound, so the missing BASS_STREAM_DECODE flag is the reason for
    // this refusal, and the next line opens the same file with it.
    EXPECT_EQ(BASS_StreamCreateFile(false, broken.c_str(), 0, 0, 0), 0u);
    EXPECT_NE(BASS_StreamCreateFile(false, broken.c_str(), 0, 0, BASS_STREAM_DECODE), 0u);
}

// ---- the device under SDL's dummy driver

TEST(AudioDeviceTest, DummyDriverOpensAndMixesOnItsOwnThread)
{
    // SDL picks its audio driver from this variable when audio starts, so it has to be set before
    // BASS_Init. The test uses no fixture, since that would switch to memory output.
    const orv_test::cScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audio::SetMemoryOutput(false);
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode() << " " << SDL_GetError();
    EXPECT_EQ(BASS_GetDevice(), 1u);
    BASS_DEVICEINFO device;
    ASSERT_TRUE(BASS_GetDeviceInfo(1, &device));
    EXPECT_STREQ(device.driver, "dummy");
    EXPECT_STRNE(device.name, "");
    BASS_INFO info;
    ASSERT_TRUE(BASS_GetInfo(&info));
    EXPECT_EQ(info.flags, 0u);
    EXPECT_FALSE(info.eax);
    std::int16_t out[4];
    EXPECT_EQ(audio::RenderOutput(out, 2), 0); // the device pulls the mix, not the test

    // A short sound is played to its end by the audio thread.
    const std::string wav = EncodeSound(44100, 1, Square(441, 1, 1000));
    const HSAMPLE sample = BASS_SampleLoad(true, wav.data(), 0, static_cast<std::uint32_t>(wav.size()), 1, 0);
    const HCHANNEL ch = BASS_SampleGetChannel(sample, false);
    ASSERT_TRUE(BASS_ChannelPlay(ch, false));
    // The sound lasts 10 ms, but when the audio thread runs is not up to the test, so it looks
    // every 20 ms and gives up after 500 looks, about 10 s.
    for (int i = 0; i < 500 && BASS_ChannelIsActive(ch) == BASS_ACTIVE_PLAYING; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(BASS_ChannelIsActive(ch), BASS_ACTIVE_STOPPED);
    // After the end the position stays at the end of the data, 441 frames * 2 bytes, until the
    // channel is played again.
    EXPECT_EQ(BASS_ChannelGetPosition(ch, BASS_POS_BYTE), 882u);
    EXPECT_TRUE(BASS_Free());
}

} // namespace
