// The level's controls: launching and firing only while playing, the escape screen in any state, the
// bat steered by mouse motion and held arrows within its limits, the cheat mode's free camera, and the
// level music fading in and out with activation.
#include <gtest/gtest.h>

#include <cmath>

#include "core/file_test_util.h"
#include "core/input.h"
#include "core/sound.h"
#include "fixtures/bonus_level.h"
#include "graphics/camera.h"
#include "graphics/scene.h"
#include "platform/audio_test_util.h"
#include "platform/bass.h"
#include "platform/dinput8.h"
#include "platform/sdl_event_test_util.h"
#include "platform/window.h"

namespace
{

using orv::cInput;
using orv_test::ButtonEvent;
using orv_test::KeyEvent;

// Motion as the input layer packs it: x in the low 16 bits, y in the high 16 bits.
int Motion(int dx, int dy)
{
    // Converting to unsigned before the shift keeps a negative dy well defined, and the mask stops
    // the sign bits of a negative dx from overwriting the high half. Motion(-8, 30) gives 0xFFF8
    // in the low half and 0x001E in the high half, together 0x001EFFF8.
    return static_cast<int>((static_cast<unsigned>(dy) << 16) | (static_cast<unsigned>(dx) & 0xFFFFu));
}

// Adds an input object, a bat and known steering limits to the bonus level. The tests reach the
// level in two ways: OnInput hands it one event directly, while Hold changes the device states
// that Update reads for as long as a key or button stays down.
class LevelInputTest : public orv_test::cBonusLevelTest
{
protected:
    void SetUp() override
    {
        // The base comes first because AddBat and m_pLevel depend on it. The device configuration
        // and the message queue are reset before the input object is created, so that nothing left
        // by an earlier test reaches it.
        orv_test::cBonusLevelTest::SetUp();
        dinput8::ResetTestConfig();
        wnd::ResetMessageQueue();
        ASSERT_TRUE(orv::CreateInput());
        m_pBat = AddBat(0.0f);
        m_pLevel->m_BatMinX = -10.0f;
        m_pLevel->m_BatMaxX = 10.0f;
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an ASSERT in SetUp has failed, so the input object
        // may not exist here.
        if (orv::g_pInput) orv::DestroyInput();
        dinput8::ResetTestConfig();
        wnd::ResetMessageQueue();
        orv_test::cBonusLevelTest::TearDown();
    }
    // The events reach the devices as the message pump hands them on; the states follow them.
    static void Hold(const std::vector<SDL_Event>& events)
    {
        // What is pressed here stays held across later calls until a matching release is passed
        // in, so a test can add a second key to the first.
        for (const SDL_Event& e : events)
            wnd::InjectEvent(e);
        wnd::cMessage msg;
        wnd::PeekMessage(&msg, false);
        orv::g_pInput->Poll(nullptr);
    }
    float BatX() const { return m_pBat->GetPos().x; }

    // Belongs to the level, which deletes it at the flush after Remove; the pointer must not be
    // used after that.
    cBat* m_pBat = nullptr;
};

TEST_F(LevelInputTest, SpaceFiresOnlyWhilePlayingAndEscapeOpensTheEscapeScreenAlways)
{
    ASSERT_TRUE(m_pLevel->OnBonus(5));
    // Read after the bonus, so the checks below are relative to this number and assume no fixed
    // supply of shots.
    const float shots = m_pBat->GetGunShots();
    m_pLevel->SetState(e_lvlStart);
    // The key values are DirectInput scan codes: 57 is Space and 1 is Escape. Mouse buttons are
    // numbered 0 for left, 1 for right and 2 for middle.
    m_pLevel->OnInput(cInput::e_KeyDown, 57);
    m_pLevel->OnInput(cInput::e_MouseButtonDown, 0);
    EXPECT_EQ(m_pBat->GetGunShots(), shots) << "no launch and no fire before play";
    m_pLevel->OnInput(cInput::e_KeyDown, 1);
    EXPECT_EQ(m_Services.openedWindows, std::vector<orv::string>{"escape:2"});

    m_pLevel->SetState(e_lvlPlaying);
    m_pLevel->OnInput(cInput::e_KeyDown, 57);
    // The press itself costs one shot at once, without an Update in between; the refire time above
    // 0 is what marks the gun as still held, and the release sets it back to 0.
    EXPECT_EQ(m_pBat->GetGunShots(), shots - 1.0f);
    EXPECT_GT(m_pBat->GetRefireTime(), 0.0f) << "the gun goes on firing while Space is held";
    m_pLevel->OnInput(cInput::e_KeyUp, 57);
    EXPECT_EQ(m_pBat->GetRefireTime(), 0.0f);
    m_pLevel->OnInput(cInput::e_MouseButtonDown, 0);
    EXPECT_EQ(m_pBat->GetGunShots(), shots - 2.0f);
    m_pLevel->OnInput(cInput::e_MouseButtonUp, 0);
    EXPECT_EQ(m_pBat->GetRefireTime(), 0.0f);

    // A right click stops the gun and opens the escape screen as well.
    m_pLevel->OnInput(cInput::e_MouseButtonDown, 0);
    // The left button has not been released, so it is the right click alone that brings the refire
    // time to 0. The second entry in the window list is this click's; the first is from Escape
    // above.
    m_pLevel->OnInput(cInput::e_MouseButtonDown, 1);
    EXPECT_EQ(m_pBat->GetRefireTime(), 0.0f);
    EXPECT_EQ(m_Services.openedWindows, (std::vector<orv::string>{"escape:2", "escape:2"}));

    // Without a bat nothing reaches one, and nothing breaks.
    m_pBat->Remove();
    // Remove only queues the bat; the flush deletes it, so the calls below really run on a level
    // without one.
    m_pLevel->FlushRemoved();
    for (int kind : {cInput::e_KeyDown, cInput::e_KeyUp, cInput::e_MouseButtonDown, cInput::e_MouseButtonUp})
        m_pLevel->OnInput(kind, 0);
    m_pLevel->OnInput(cInput::e_MouseMove, Motion(5, 5));
    m_pLevel->Update(0.1f);
}

TEST_F(LevelInputTest, MouseMotionMovesTheBatByItsXWithinTheLimits)
{
    // At half speed 8 counts move the bat 4 units. From 9, a motion of 100 would lead to 59 and is
    // cut to the limit of 10. The low half has to be read as a signed 16-bit number: taken as
    // unsigned, -8 would be 65528 and drive the bat to the right limit.
    m_Services.settings.fMouseSpeed = 0.5f;
    const struct
    {
        int state;
        int batState;
        float from;
        int value;
        float to;
    } cases[] = {
        {e_lvlPlaying, cObject::e_Life, 0.0f, Motion(8, 0), 4.0f},
        {e_lvlPlaying, cObject::e_Life, 0.0f, Motion(-8, 0), -4.0f}, // negative x moves left
        {e_lvlPlaying, cObject::e_Life, 0.0f, Motion(-8, 30), -4.0f}, // y plays no part
        {e_lvlPlaying, cObject::e_Life, 0.0f, Motion(0, -30), 0.0f},
        {e_lvlFinish, cObject::e_Life, 9.0f, Motion(100, 0), 10.0f},  // held at the limit
        {e_lvlPlaying, cObject::e_Life, -9.0f, Motion(-32768, 0), -10.0f},
        {e_lvlStart, cObject::e_Life, 0.0f, Motion(8, 0), 0.0f},      // not before play
        {e_lvlLostLife, cObject::e_Life, 0.0f, Motion(8, 0), 0.0f},
        {e_lvlPlaying, cBat::e_FlyOff, 0.0f, Motion(8, 0), 0.0f},     // no steering
        {e_lvlPlaying, cBat::e_Destroyed, 0.0f, Motion(8, 0), 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.state << " " << c.batState << " " << c.value);
        m_pLevel->SetState(c.state);
        // The rows share one bat, and the previous row may have left it flying off or destroyed.
        // It is therefore brought back to life before it is placed, and the row's own state is set
        // last, just before the motion.
        m_pBat->SetState(cObject::e_Life);
        m_pBat->SetPosXYZ(c.from, m_pBat->GetPos().y, 0.0f);
        m_pBat->SetState(c.batState);
        m_pLevel->OnInput(cInput::e_MouseMove, c.value);
        EXPECT_FLOAT_EQ(BatX(), c.to);
    }
}

TEST_F(LevelInputTest, HeldArrowsSteerAndTheLimitsHoldEveryFrame)
{
    m_pLevel->SetState(e_lvlPlaying);
    m_pBat->SetState(cObject::e_Life);
    // The arrow moves the bat 100 units a second, so 0.05 seconds take it from 0 to -5.
    Hold({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT)});
    m_pLevel->Update(0.05f);
    EXPECT_FLOAT_EQ(BatX(), -5.0f);
    // Left is still held from the call before, so the steps of -5 and +5 cancel out and the bat
    // stays at -5.
    Hold({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)});
    m_pLevel->Update(0.05f);
    EXPECT_FLOAT_EQ(BatX(), -5.0f) << "both arrows: both steps";
    Hold({KeyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT)});
    // Right alone for a whole second would carry the bat from -5 to 95; the limit stops it at 10.
    m_pLevel->Update(1.0f);
    EXPECT_FLOAT_EQ(BatX(), 10.0f);
    Hold({KeyEvent(SDL_KEYUP, SDL_SCANCODE_RIGHT)});

    // Out of its limits without a key, the bat is put back at the next frame.
    m_pBat->SetPosXYZ(25.0f, m_pBat->GetPos().y, 0.0f);
    m_pLevel->Update(0.01f);
    EXPECT_FLOAT_EQ(BatX(), 10.0f);
}

// Gives the tests the camera of scene 0 to fly around. The camera may belong to a scene manager
// that was there before the test, so its whole value is copied in SetUp and written back in
// TearDown.
class LevelFreeCameraTest : public LevelInputTest
{
protected:
    void SetUp() override
    {
        LevelInputTest::SetUp();
        // Remembers who made the scene manager: one created here is destroyed in TearDown, one
        // found already in place is left alone.
        m_bOwnScenes = GetScenes() == nullptr;
        if (m_bOwnScenes) CreateSceneManager();
        m_pLevel->m_SceneIndex = 0;
        m_pCamera = m_pLevel->GetCurrentCamera();
        ASSERT_NE(m_pCamera, nullptr);
        m_Saved = *m_pCamera;
    }
    // The camera is restored while its scene still exists, then the level goes, and the scene
    // manager it drew the camera from goes last.
    void TearDown() override
    {
        *m_pCamera = m_Saved;
        LevelInputTest::TearDown();
        if (m_bOwnScenes) DestroySceneManager();
    }
    bool m_bOwnScenes = false;
    cCamera* m_pCamera = nullptr;
    cCamera m_Saved;
};

TEST_F(LevelFreeCameraTest, TheMiddleButtonFliesTheCameraOnlyInCheatMode)
{
    m_pLevel->SetState(e_lvlPlaying);
    // Button and key stay held through both halves of the test, so the cheat setting is the only
    // thing that makes the difference below.
    Hold({ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W)});
    m_pLevel->OnInput(cInput::e_MouseMove, Motion(8, -4));
    m_pLevel->Update(0.1f);
    EXPECT_EQ(m_pLevel->m_CamRotate, vec3());
    EXPECT_EQ(m_pCamera->m_vPosition, m_Saved.m_vPosition) << "no cheat mode";

    m_Services.settings.iCheatMode = 1;
    m_Services.settings.fMouseSpeed = 0.5f;
    m_pLevel->OnInput(cInput::e_MouseMove, Motion(8, -4));
    EXPECT_FLOAT_EQ(m_pLevel->m_CamRotate.x, -1.0f);
    EXPECT_FLOAT_EQ(m_pLevel->m_CamRotate.y, -0.5f);
    // Taken between the motion, which sets the rotation speeds, and the Update, which has to turn
    // the camera by them.
    const vec3 forward = m_pCamera->m_vDirection;
    m_pLevel->Update(0.1f);
    // Rotated, then half a unit forward; the speeds decay.
    EXPECT_NE(m_pCamera->m_vDirection, forward);
    EXPECT_NEAR(std::sqrt(Dot(m_pCamera->m_vPosition - m_Saved.m_vPosition,
                              m_pCamera->m_vPosition - m_Saved.m_vPosition)),
                0.5f, 1e-4f);
    // The move speed is left at 0.25, half of the 0.5 units just covered, and the rotation speed
    // at nine tenths of its former -1.
    EXPECT_FLOAT_EQ(m_pLevel->m_CamMove.x, 0.25f);
    EXPECT_FLOAT_EQ(m_pLevel->m_CamRotate.x, -0.9f);

    // Released, the speeds keep their values and nothing moves.
    Hold({ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE), KeyEvent(SDL_KEYUP, SDL_SCANCODE_W)});
    const vec3 at = m_pCamera->m_vPosition;
    // Cheat mode is still on here, so it is the released button that makes both the Update and the
    // motion go without effect.
    m_pLevel->Update(0.1f);
    m_pLevel->OnInput(cInput::e_MouseMove, Motion(8, -4));
    EXPECT_EQ(m_pCamera->m_vPosition, at);
    EXPECT_FLOAT_EQ(m_pLevel->m_CamMove.x, 0.25f);
    EXPECT_FLOAT_EQ(m_pLevel->m_CamRotate.x, -0.9f);

    // Later keys of a pair win.
    Hold({ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A),
          KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D)});
    m_pLevel->Update(0.1f);
    // D gives the same 0.25 along y that W gave along x, so it replaces the value of A instead of
    // cancelling it as the bat's two arrows do.
    EXPECT_FLOAT_EQ(m_pLevel->m_CamMove.y, 0.25f);
    Hold({ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE), KeyEvent(SDL_KEYUP, SDL_SCANCODE_A),
          KeyEvent(SDL_KEYUP, SDL_SCANCODE_D)});
}

TEST_F(LevelFreeCameraTest, ReleasingTheMiddleButtonSnapsTheCameraBackToItsAnimation)
{
    // One pose for all time: (0, -50, 20) looking at the origin.
    m_pCamera->m_PositionTrack.AddPoint(vec3(0, -50, 20), 0.0f);
    m_pCamera->m_TargetTrack.AddPoint(vec3(0, 0, 0), 0.0f);
    m_pCamera->m_UpTrack.AddPoint(vec3(0, 0, 1), 0.0f);
    m_pCamera->m_vPosition = vec3(7, 7, 7);
    // No press comes before this: the release event alone triggers the return to the animation,
    // provided cheat mode is on.
    m_pLevel->OnInput(cInput::e_MouseButtonUp, 2);
    EXPECT_EQ(m_pCamera->m_vPosition, vec3(7, 7, 7)) << "only in cheat mode";
    m_Services.settings.iCheatMode = 1;
    m_pLevel->OnInput(cInput::e_MouseButtonUp, 2);
    EXPECT_EQ(m_pCamera->m_vPosition, vec3(0, -50, 20));
}

// The level music over the memory output of the audio layer.
class LevelMusicTest : public orv_test::cBonusLevelTest
{
protected:
    void SetUp() override
    {
        orv_test::cBonusLevelTest::SetUp();
        // Memory output is switched on before the sound manager is created and off only after it
        // is destroyed, so the manager spends its whole life on it.
        audio_test::PrepareMemoryAudio();
        ASSERT_TRUE(orv::CreateSoundManager());
        for (const char* name : {"music001", "music002"})
        {
            const HMUSIC handle = audio_test::LoadModule(audio_test::TinyModule());
            ASSERT_NE(handle, 0u);
            // The buffer is made first, under the same file name that the cMusic receives next.
            // TearDown deletes neither of them itself; it only destroys the sound manager.
            new orv::cSoundManager::cMusicBuffer(orv::string(name) + ".mod", handle);
            m_Musics.push_back(new orv::cMusic(name, orv::string(name) + ".mod"));
        }
    }
    void TearDown() override
    {
        if (orv::g_pSoundManager) orv::DestroySoundManager();
        audio::SetMemoryOutput(false);
        orv_test::cBonusLevelTest::TearDown();
    }
    static float Volume(std::uint32_t handle)
    {
        // Starts outside the range of a volume, so a failed read cannot pass for silence.
        float v = -1.0f;
        EXPECT_TRUE(BASS_ChannelGetAttribute(handle, BASS_ATTRIB_VOL, &v));
        return v;
    }
    // In order of creation: index 0 is music001, the container's first entry, and index 1 is
    // music002.
    std::vector<orv::cMusic*> m_Musics;
};

TEST_F(LevelMusicTest, ActivationFadesTheLevelsMusicInAndDeactivationOut)
{
    orv::g_pSoundManager->SetVolume(orv::cSoundManager::e_Music, 0.6f);
    // The second entry is chosen on purpose: a lookup that fell back to the first would start the
    // wrong channel, which the check for a stopped music001 would catch.
    m_pLevel->SetMusic("music002");
    m_pLevel->OnActivate();
    EXPECT_EQ(m_Services.openedWindows, std::vector<orv::string>{"impact:2"});
    const std::uint32_t h = m_Musics[1]->GetHandle();
    ASSERT_NE(h, 0u);
    EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_PLAYING);
    EXPECT_EQ(BASS_ChannelIsActive(m_Musics[0]->GetHandle()), BASS_ACTIVE_STOPPED);
    // Rendering is what moves the fade on, so no real time has to pass. The fade lasts one second
    // and ends at the music volume: after half of it the channel stands at 0.3 of 0.6.
    audio_test::Render(22050);
    EXPECT_NEAR(Volume(h), 0.3f, 1e-3f) << "half way up after half a second";
    audio_test::Render(22050);
    EXPECT_FLOAT_EQ(Volume(h), 0.6f);
    EXPECT_GT(audio_test::Peak(audio_test::Render(4410), 0), 0);

    m_pLevel->OnDeactivate();
    // The way out takes a second as well, from 0.6 over 0.3 down to exactly 0, after which the
    // rendered output has to be silent too.
    audio_test::Render(22050);
    EXPECT_NEAR(Volume(h), 0.3f, 1e-3f);
    audio_test::Render(22050);
    EXPECT_EQ(Volume(h), 0.0f);
    EXPECT_EQ(audio_test::Peak(audio_test::Render(4410), 0), 0);
    EXPECT_EQ(m_Services.bonusList.clears, 1) << "the HUD list is emptied";

    // An unknown name fades the container's first entry, which has no channel: nothing happens.
    m_pLevel->SetMusic("no such music");
    m_pLevel->OnActivate();
    m_pLevel->OnDeactivate();
    EXPECT_EQ(Volume(h), 0.0f);
}

} // namespace
