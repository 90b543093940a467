// The bat's pull on falling balls: the tether quad and the looping attraction sound, and that both go
// wherever the tether is dropped.
#include <gtest/gtest.h>

#include "ball_bat_fixture.h"
#include "core/sound.h"
#include "platform/audio_test_util.h"
#include "platform/bass.h"

namespace
{

using orv_test::cBallBatTest;

// Runs the ball and bat arena with a real sound manager on in-memory audio, so the tests can ask
// the BASS channel itself whether the pull is heard. The fake services link one game sound to the
// one buffer made in SetUp.
class BallAttractionTest : public cBallBatTest
{
protected:
    void SetUp() override
    {
        cBallBatTest::SetUp();
        audio_test::PrepareMemoryAudio();
        ASSERT_TRUE(orv::CreateSoundManager());
        // The tone loops, so a silent channel later means the ball paused it, not that the sample
        // ran out.
        const HSAMPLE handle = audio_test::LoadTone(1000, 16384, 1, BASS_SAMPLE_OVER_POS | BASS_SAMPLE_LOOP);
        ASSERT_NE(handle, 0u);
        new orv::cSoundManager::cSoundBuffer("attraction", handle);
        // GetSoundBuffer answers this number with the buffer found below and every other number
        // with 0, which is why a buffer id of 0 is refused.
        m_Services.bufferSound = 22;
        m_Services.buffer = static_cast<int>(orv::g_pSoundManager->m_SoundBuffers.Find("attraction"));
        ASSERT_NE(m_Services.buffer, 0);
        m_Log.entries.clear();
    }
    void TearDown() override
    {
        // Clears the level first, so the balls go while the sound manager behind their sounds
        // still exists.
        cBallBatTest::TearDown();
        orv::DestroySoundManager();
        audio::SetMemoryOutput(false);
    }

    static bool Sounding(const cBall* ball)
    {
        const orv::cSound* sound = ball->GetAttractionSound();
        return sound && sound->IsPlaying();
    }
    // Asks BASS directly, because a false IsPlaying cannot tell a paused channel from a stopped
    // one.
    static bool Paused(const cBall* ball)
    {
        const orv::cSound* sound = ball->GetAttractionSound();
        return sound && BASS_ChannelIsActive(sound->GetChannel()) == BASS_ACTIVE_PAUSED;
    }
};

TEST_F(BallAttractionTest, AFallingBallIsPulledToTheBatAndItsSoundStopsWhenTheMagnetCatchesIt)
{
    cBat* bat = AddBat();
    m_pLevel->m_TimeBatAttraction = 20.0f;
    m_pLevel->m_TimeMagnet = 20.0f;
    cBall* ball = LiveBall(vec3(12, -5, 0), vec3(0, -1, 0));
    Step();
    ASSERT_GE(ball->GetTetherSlot(), 0);
    // Kept now, because the ball forgets its slot when it drops the tether.
    const unsigned quad = static_cast<unsigned>(ball->GetTetherSlot());
    EXPECT_TRUE(Yoyo().IsUsed(quad));
    EXPECT_TRUE(Sounding(ball));
    Step();
    // Turned towards the bat, which stands to its left.
    EXPECT_LT(ball->GetDirection().x, 0.0f);

    int steps = 0;
    // Gives up after 60 steps, two seconds at c_fStep; the assertion after the loop then reports
    // the miss.
    while (ball->GetState() != cBall::e_Held && steps++ < 60)
        Step();
    ASSERT_EQ(ball->GetState(), cBall::e_Held);
    EXPECT_TRUE(bat->HasBall(ball->GetId()));
    EXPECT_EQ(m_Services.Played(11), 1);
    EXPECT_EQ(ball->GetTetherSlot(), cBall::e_NoTether);
    EXPECT_FALSE(Yoyo().IsUsed(quad));
    EXPECT_FALSE(Sounding(ball));
    EXPECT_TRUE(Paused(ball));
    EXPECT_EQ(audio_test::SoundingFrames(audio_test::Render(2000)), 0u);
}

TEST_F(BallAttractionTest, ABallPutBackOnTheBatFromOutsideLetsGoOfItsTether)
{
    AddBat();
    m_pLevel->m_TimeBatAttraction = 20.0f;
    cBall* ball = LiveBall(vec3(50, -2, 0), vec3(0, -1, 0));
    ball->SetSpeed(1.0f);
    Step();
    ASSERT_GE(ball->GetTetherSlot(), 0);
    const unsigned quad = static_cast<unsigned>(ball->GetTetherSlot());
    ASSERT_TRUE(Sounding(ball));
    // Five seconds of play. No magnet time is set here, unlike in the test above.
    Step(150);
    ASSERT_EQ(ball->GetState(), cBall::e_Held);
    EXPECT_EQ(ball->GetTetherSlot(), cBall::e_NoTether);
    EXPECT_FALSE(Yoyo().IsUsed(quad));
    EXPECT_TRUE(Paused(ball));
}

TEST_F(BallAttractionTest, ATetherWithoutAQuadIsStillATether)
{
    AddBat();
    // Uses up every quad, so the ball's tether gets e_NoSlot, a value distinct from e_NoTether.
    for (unsigned i = 0; i < cYoyoEffect::e_Capacity; ++i)
        Yoyo().Alloc();
    m_pLevel->m_TimeBatAttraction = 20.0f;
    cBall* ball = LiveBall(vec3(12, -5, 0), vec3(0, -1, 0));
    Step();
    EXPECT_EQ(ball->GetTetherSlot(), static_cast<int>(orv::cSpriteBuffer::e_NoSlot));
    EXPECT_NE(ball->GetTetherSlot(), cBall::e_NoTether);
    EXPECT_TRUE(Sounding(ball));
    // A quad freed meanwhile is not taken: the tether goes on as it began, its sound not restarted.
    Yoyo().Free(3);
    // Moves the loop off its start; at position 0 a restarted sound would look the same as one
    // left running.
    audio_test::Render(500);
    const QWORD position = BASS_ChannelGetPosition(ball->GetAttractionSound()->GetChannel(), BASS_POS_BYTE);
    Step();
    EXPECT_EQ(ball->GetTetherSlot(), static_cast<int>(orv::cSpriteBuffer::e_NoSlot));
    EXPECT_FALSE(Yoyo().IsUsed(3));
    // Nothing is rendered between the two readings, so only a restart or seek could change the
    // position.
    EXPECT_EQ(BASS_ChannelGetPosition(ball->GetAttractionSound()->GetChannel(), BASS_POS_BYTE), position);
    // The bonus running out drops it.
    m_pLevel->m_TimeBatAttraction = 0.0f;
    Step();
    EXPECT_EQ(ball->GetTetherSlot(), cBall::e_NoTether);
    EXPECT_TRUE(Paused(ball));
}

} // namespace
