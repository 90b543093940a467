// The sound manager as scripts see it.
#include <gtest/gtest.h>

#include "core/engine_api.h"
#include "core/sound.h"
#include "platform/audio_test_util.h"
#include "platform/bass.h"
#include "script_test_util.h"

namespace
{

// These tests run Lua chunks through the script host and check what the sound API gives back, then
// often compare it with the C++ manager directly. The fixture adds memory audio, a sound manager
// and the engine API on top of the script host. TearDown takes them away in reverse, so the host
// outlives the manager that scripts reach.
class SoundLuaTest : public orv_test::cScriptTest
{
protected:
    void SetUp() override
    {
        cScriptTest::SetUp();
        audio_test::PrepareMemoryAudio();
        ASSERT_TRUE(orv::CreateSoundManager());
        orv::RegisterEngineAPI(orv::g_pScript);
        m_Log.entries.clear();
    }
    void TearDown() override
    {
        // DumpAndMissingManager destroys the manager itself, and a second destroy would only log a
        // warning.
        if (orv::g_pSoundManager) orv::DestroySoundManager();
        audio::SetMemoryOutput(false);
        cScriptTest::TearDown();
    }
};

TEST_F(SoundLuaTest, VolumesByStreamKind)
{
    EXPECT_EQ(Eval("local s = GetSound(); s:SetVolume(cSoundManager.e_Sound, 0.25);"
                   "s:SetVolume(cSoundManager.e_Music, 0.5);"
                   "r = s:GetVolume(cSoundManager.e_Sound) .. ' ' .. s:GetVolume(cSoundManager.e_Music)"),
              "0.25 0.5");
    EXPECT_FLOAT_EQ(orv::g_pSoundManager->GetVolume(orv::cSoundManager::e_Sound), 0.25f);
    // Joining the three constants pins their order: 0, 1 and 2 give "012".
    EXPECT_EQ(Eval("r = cSoundManager.e_All .. cSoundManager.e_Sound .. cSoundManager.e_Music"), "012");
}

TEST_F(SoundLuaTest, StreamNumbersThatAliasAStreamAreNone)
{
    ASSERT_TRUE(Run("GetSound():SetVolume(cSoundManager.e_Sound, 0.25)"));
    // 2^32 + 1 is not e_Sound, nor 1.5, -2^32 + 1 or NaN: the sound volume stays.
    for (const char* stream : {"4294967297", "1.5", "-4294967295", "0/0", "1e300", "2^63 + 1"})
    {
        EXPECT_TRUE(Run(orv::string("GetSound():SetVolume(") + stream + ", 0.75)")) << stream;
        EXPECT_FLOAT_EQ(orv::g_pSoundManager->GetVolume(orv::cSoundManager::e_Sound), 0.25f) << stream;
    }
}

TEST_F(SoundLuaTest, SettingsThreeDComeBackAsFourResults)
{
    // The first result is a success flag, so the three factors start at the second.
    EXPECT_EQ(Eval("local s = GetSound(); local ok = s:SetSettings3D(2, 0.5, 3, true);"
                   "local got, d, r2, dop = s:GetSettings3D();"
                   "r = tostring(ok) .. ' ' .. tostring(got) .. ' ' .. d .. ' ' .. r2 .. ' ' .. dop"),
              "true true 2 0.5 3");
}

TEST_F(SoundLuaTest, DumpAndMissingManager)
{
    EXPECT_EQ(Eval("r = tostring(GetSound():Dump(cSoundManager.e_All))"), "true");
    orv::DestroySoundManager();
    // GetSound looks for the manager at each call, so a script gets nil once it is gone.
    EXPECT_EQ(Eval("r = tostring(GetSound())"), "nil");
}

} // namespace
