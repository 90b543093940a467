// The magnet brick's own looping sound: it plays while the magnet turns balls, also with no force.
#include <gtest/gtest.h>

#include "ball_bat_fixture.h"
#include "core/sound.h"
#include "objects/brick_kinds.h"
#include "platform/audio_test_util.h"
#include "platform/bass.h"

namespace
{

using orv_test::cBallBatTest;

// Puts a magnet brick in the ball and bat level with its sound mixed into memory, and checks when
// the loop starts, when it is started again and when the magnet has no sound. SetUp registers a
// generated tone as a sound buffer and hands its id to the services before a brick is added. The
// force is set to zero, so the tests see the sound apart from the turning of the ball.
class MagnetSoundTest : public cBallBatTest
{
protected:
    void SetUp() override
    {
        cBallBatTest::SetUp();
        audio_test::PrepareMemoryAudio();
        ASSERT_TRUE(orv::CreateSoundManager());
        const HSAMPLE handle = audio_test::LoadTone(500, 16384, 1, BASS_SAMPLE_OVER_POS | BASS_SAMPLE_LOOP);
        ASSERT_NE(handle, 0u);
        new orv::cSoundManager::cSoundBuffer("magnetto", handle);
        // The second test puts -1 here before adding its brick, and that magnet gets no sound.
        m_Services.bufferSound = 27;
        m_Services.buffer = static_cast<int>(orv::g_pSoundManager->m_SoundBuffers.Find("magnetto"));
        ASSERT_NE(m_Services.buffer, 0);
        cBalance& balance = m_Services.balance[m_Services.difficulty];
        balance.fDistMagnetto = 10.0f;
        balance.fSpeedMagnettoForce = 0.0f;
    }
    void TearDown() override
    {
        // The base fixture goes first, so whatever it releases still finds the sound manager.
        cBallBatTest::TearDown();
        orv::DestroySoundManager();
        audio::SetMemoryOutput(false);
    }
};

TEST_F(MagnetSoundTest, WithNoForceItOnlyPlaysItsSound)
{
    cMagnetto* magnet = static_cast<cMagnetto*>(
        m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->AddBrick("0,10,0,brick,stone,0,0,0,9"))));
    magnet->Tick();
    magnet->Tick();
    ASSERT_NE(magnet->GetSound(), nullptr);
    EXPECT_FALSE(magnet->GetSound()->IsPlaying()) << "no ball near";

    // The ball is 3 units from the magnet, inside the distance of 10 set above.
    cBall* ball = LiveBall(vec3(3, 10, 0), vec3(0, 1, 0));
    magnet->Tick();
    EXPECT_TRUE(magnet->GetSound()->IsPlaying());
    EXPECT_EQ(ball->GetDirection(), vec3(0, 1, 0));
    EXPECT_GT(audio_test::SoundingFrames(audio_test::Render(2000)), 0u);
    // Played again only once it has stopped: the loop goes on from where it is.
    const_cast<orv::cSound*>(magnet->GetSound())->Pause();
    magnet->Tick();
    EXPECT_TRUE(magnet->GetSound()->IsPlaying());
}

TEST_F(MagnetSoundTest, WithoutItsBufferThereIsNoSound)
{
    m_Services.bufferSound = -1;
    cMagnetto* magnet = static_cast<cMagnetto*>(
        m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->AddBrick("0,10,0,brick,stone,0,0,0,9"))));
    EXPECT_EQ(magnet->GetSound(), nullptr);
    // This is the same ball that starts the sound in the first test, so the ticks must cope with a
    // null sound.
    LiveBall(vec3(3, 10, 0), vec3(0, 1, 0));
    magnet->Tick();
    magnet->Tick();
}

} // namespace
