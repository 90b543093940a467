// The codecs' Lua API: luaSaveWAV and the class cDataManager.
#include <gtest/gtest.h>

#include "core/engine_api.h"
#include "core/script_test_util.h"
#include "platform/audio_test_util.h"
#include "platform/bass.h"

namespace
{

class DataManagerLuaTest : public orv_test::cScriptTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the binding below needs its Lua state; TearDown goes the
        // opposite way and ends with the base.
        cScriptTest::SetUp();
        ASSERT_TRUE(audio_test::StartMemoryAudio());
        orv::BindDataManagerLua(L);
    }
    void TearDown() override
    {
        BASS_Free();
        audio::SetMemoryOutput(false);
        cScriptTest::TearDown();
    }
};

TEST_F(DataManagerLuaTest, SaveWAVReportsTheExport)
{
    // 2205 frames at 22050 Hz are a tenth of a second of mono sound.
    audio_test::WriteBytes(At("voice.wav"),
                           audio_test::EncodeSound(22050, 1, audio_test::Square(2205, 1, 1000)));
    const orv::string call =
        "r = tostring(luaSaveWAV('" + At("voice.wav") + "', '" + At("Export.wav") + "', true))";
    EXPECT_EQ(Eval(call), "true");
    // The script asked for Export.wav, but the file is read back under a lower-case name.
    const orv::string wav = ReadFile(At("export.wav"));
    // A 44-byte header, then 2205 samples of 2 bytes.
    ASSERT_EQ(wav.size(), 44u + 2205u * 2u);
    // One channel at 22050 Hz: 44100 bytes a second, 2 bytes a frame.
    EXPECT_EQ(static_cast<unsigned char>(wav[28]) | static_cast<unsigned char>(wav[29]) << 8, 44100);
    EXPECT_EQ(wav[32], 2);

    // A missing source must come back as false, not as a script error.
    EXPECT_EQ(Eval("r = tostring(luaSaveWAV('" + At("missing.wav") + "', '" + At("x.wav") + "', false))"),
              "false");
    EXPECT_EQ(Eval("r = type(cDataManager)"), "userdata");
}

} // namespace
