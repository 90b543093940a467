// The system functions as scripts call them: info, dump_orv15, sound, shot and display.
#include <csignal>
#include <cstdio>
#include <lua.hpp>

#include "core/game.h"
#include "core/script.h"
#include "core/sound.h"
#include "core/system_info.h"
#include "game_test_util.h"
#include "graphics/data_manager.h"
#include "graphics/image.h"
#include "graphics/render.h"
#include "gui/gui.h"
#include "skip_or_fail.h"

namespace
{

using orv::string;

// The application object with a recording device; a real window where a display is asked for.
class cSystemTest : public orv_test::cGameRecordingTest
{
protected:
    void SetUp() override
    {
        cGameRecordingTest::SetUp();
        ASSERT_NE(orv::g_pScript, nullptr);
    }
    void Run(const string& chunk)
    {
        EXPECT_TRUE(orv::g_pScript->DoString(chunk)) << chunk << "\n" << m_Log.All();
    }
    // What the chunk writes to the log.
    string Output(const string& chunk)
    {
        m_Log.entries.clear();
        Run(chunk);
        return m_Log.All();
    }
    // Each case's pieces appear in order, and none of its absent ones.
    struct cBlocks
    {
        const char* call;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    void ExpectBlocks(const std::vector<cBlocks>& cases)
    {
        for (const cBlocks& c : cases)
        {
            const string out = Output(c.call);
            size_t at = 0;
            for (const char* piece : c.present)
            {
                const size_t found = out.find(piece, at);
                EXPECT_NE(found, string::npos) << c.call << ": " << piece << "\n" << out;
                if (found != string::npos) at = found;
            }
            for (const char* piece : c.absent)
                EXPECT_EQ(out.find(piece), string::npos) << c.call << ": " << piece;
        }
    }
    string Desktop() const { return At("Desktop"); }
    bool Has(const string& file) const { return PathExists(Desktop() + "/" + file); }
};

const char* const kSystemHead =
    "-----------------------------  System Information  ----------------------------\n";
const char* const kEngineHead =
    "-----------------------------  Engine Information  ----------------------------\n";
const char* const kClose =
    "-------------------------------------------------------------------------------\n";

TEST_F(cSystemTest, InfoWritesOnlyTheAskedBlocks)
{
    ExpectBlocks({
        {"info('render')",
         {kSystemHead, "Direct3D:\n", kClose},
         {"CPU:", "Operating System:", "Video:", "Resolutions:"}},
        {"info('resource')",
         {kSystemHead, "Resolutions:\n", kClose},
         {"CPU:", "Operating System:", "Video:", "Direct3D:"}},
        {"info('cpu os')",
         {kSystemHead, "CPU:\n  Count: ", "Operating System:\n", kClose},
         {"Video:", "Resolutions:"}},
        {"info('')",
         {kSystemHead, "CPU:", "Operating System:", "Video:", "Resolutions:", "Direct3D:", kClose},
         {}},
    });
    EXPECT_EQ(Output("r = info(nil)"), "");
    lua_getglobal(orv::g_pScript->GetState(), "r");
    EXPECT_TRUE(lua_toboolean(orv::g_pScript->GetState(), -1));
    lua_pop(orv::g_pScript->GetState(), 1);
    // The frequency is measured: never 0 where the counter can be read.
    const string cpu = Output("info('cpu')");
    EXPECT_EQ(cpu.find("Frequency: ~0.000000MGz"), string::npos) << cpu;
}

TEST_F(cSystemTest, DumpWritesTheAskedTables)
{
    ExpectBlocks({
        {"dump_orv15('gui')",
         {kEngineHead, "GUI.\n", kClose},
         {"Textures.", "Vertex Buffer Objects.", "Sound Buffers."}},
        {"dump_orv15('texture vbo')",
         {kEngineHead, "Vertex Buffer Objects.\n", "Textures.\n", kClose},
         {"GUI.", "Musics."}},
        {"dump_orv15('music')", {kEngineHead, "Music Buffers.\n", kClose}, {"Sound Buffers.", "GUI."}},
        {"dump_orv15('')",
         {kEngineHead, "Vertex Buffer Objects.\n", "Textures.\n", "GUI.\n", "Sound Buffers.", "Musics.\n",
          kClose},
         {}},
    });
    EXPECT_EQ(Output("dump_orv15(nil)"), "");
}

TEST_F(cSystemTest, SoundSetsBothVolumes)
{
    ORV_SKIP_UNLESS(orv::g_pSoundManager, "no sound manager");
    Run("assert(sound(0.25, 0.75) == true)");
    EXPECT_FLOAT_EQ(orv::g_pSoundManager->GetVolume(orv::cSoundManager::e_Sound), 0.25f);
    EXPECT_FLOAT_EQ(orv::g_pSoundManager->GetVolume(orv::cSoundManager::e_Music), 0.75f);
}

TEST_F(cSystemTest, ShotTakesTheNextFreeNumber)
{
    InitDevice();
    orv::g_pRender->SetClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    orv::g_pRender->Clear(orv::cRender::e_ClearTarget);
    MakeDirs(Desktop());
    WriteFile(Desktop() + "/orv00.png", "taken");
    WriteFile(Desktop() + "/orv01.png", "taken");
    EXPECT_NE(Output("assert(shot() == true)").find("text COM: Creating Screen Shot orv02.png... Ok\n"),
              string::npos)
        << m_Log.All();
    orv::cImage image;
    ASSERT_EQ(orv::cDataManager::ReadPNG(orv::filename(Desktop() + "/orv02.png"), &image), 0);
    EXPECT_EQ(image.m_Width, 800u);
    EXPECT_EQ(image.m_Height, 600u);
    ASSERT_EQ(image.m_Format.code, orv::cImage::e_RGB);
    // Each channel truncated from value x 255: 51, 102, 153.
    const std::uint8_t* p = image.GetLevel(0) + (300 * 800 + 400) * 3;
    EXPECT_EQ(p[0], 51);
    EXPECT_EQ(p[1], 102);
    EXPECT_EQ(p[2], 153);

    // A hole is filled first.
    std::remove((Desktop() + "/orv01.png").c_str());
    Output("shot()");
    EXPECT_TRUE(Has("orv01.png"));
    EXPECT_FALSE(Has("orv03.png"));
}

TEST_F(cSystemTest, ShotReportsAFullFolderAMissingPictureAndAFailedWrite)
{
    InitDevice();
    // No desktop folder: the file cannot be written.
    EXPECT_NE(
        Output("shot()").find("warning COM: Creating Screen Shot orv00.png failed! Error writing in file.\n"),
        string::npos)
        << m_Log.All();
    MakeDirs(Desktop());
    for (int n = 0; n < 100; ++n)
    {
        WriteFile(Desktop() + "/orv" + (n < 10 ? "0" : "") + std::to_string(n) + ".png", "taken");
    }
    const string full = Output("shot()");
    EXPECT_NE(full.find("warning COM: Destination folder ("), string::npos) << full;
    EXPECT_NE(full.find("Desktop/) is full. Erase it.\n"), string::npos) << full;
    EXPECT_EQ(ReadFile(Desktop() + "/orv99.png"), "taken");

    std::remove((Desktop() + "/orv42.png").c_str());
    orv::g_pRender->Free();
    EXPECT_NE(
        Output("shot()").find("warning COM: Creating Screen Shot orv42.png failed! Can't get buffer data.\n"),
        string::npos)
        << m_Log.All();
    EXPECT_FALSE(Has("orv42.png"));
}

// The same with real windows for `display`, off the screen so that no test that reads the screen
// sees them.
class cDisplayTest : public cSystemTest
{
protected:
    void SetUp() override
    {
        m_szVideoDriver = "offscreen";
        cSystemTest::SetUp();
        ORV_SKIP_UNLESS(m_pGame->CreateWindow(true, 800, 600, 32), "no offscreen windows here");
    }
    std::pair<int, int> ClientSize() const
    {
        int w = 0, h = 0;
        m_pGame->GetClientSize(&w, &h);
        return {w, h};
    }
    // The code of the quit waiting in the queue, -1 without one.
    static long long QueuedQuit()
    {
        wnd::cMessage msg;
        while (wnd::PeekMessage(&msg, true))
            if (msg.message == wnd::WM_QUIT) return static_cast<long long>(msg.wParam);
        return -1;
    }
    static size_t Occurrences(const string& text, const string& piece)
    {
        size_t n = 0;
        for (size_t at = text.find(piece); at != string::npos; at = text.find(piece, at + 1))
            ++n;
        return n;
    }
};

TEST_F(cDisplayTest, SameSettingsDoNothingAndAFailedWindowFallsBack)
{
    EXPECT_EQ(Occurrences(Output("display(true, 800, 600, 0)"), "CreateWindow Started"), 0u);
    const int bits = static_cast<int>(orv::g_WorkingMode.bitsPerPel);
    EXPECT_EQ(
        Occurrences(Output("display(true, 800, 600, " + std::to_string(bits) + ")"), "CreateWindow Started"),
        0u);
    EXPECT_EQ(Occurrences(Output("display(true, 640, 480, 0)"), "CreateWindow Started"), 1u);
    EXPECT_EQ(ClientSize(), std::make_pair(640, 480));

    // A window that cannot be made: an error, and the previous display again.
    const string out = Output("display(true, 0, 480, 0)");
    EXPECT_NE(out.find("error COM: Display: no window for (0, 480, 0)"), string::npos) << out;
    EXPECT_EQ(Occurrences(out, "CreateWindow Started"), 2u);
    ASSERT_NE(orv::g_hWnd, nullptr);
    EXPECT_TRUE(orv::g_pRender->HasDevice());
    EXPECT_EQ(ClientSize(), std::make_pair(640, 480));
    EXPECT_EQ(QueuedQuit(), -1);
}

// A full-screen size the display has no mode for gives the window the desktop's: the window the GUI
// was laid out for comes back instead, and the log says so.
TEST_F(cDisplayTest, ASizeTheWindowDoesNotGetGoesBackToThePreviousDisplay)
{
    const string out = Output("display(false, 4000, 3000, 0)");
    EXPECT_NE(out.find("Display: the window got"), string::npos) << out;
    EXPECT_NE(out.find("instead of 4000x3000, going back to the previous display"), string::npos) << out;
    ASSERT_NE(orv::g_hWnd, nullptr);
    EXPECT_TRUE(m_pGame->IsWindowed());
    EXPECT_EQ(ClientSize(), std::make_pair(800, 600));
    EXPECT_EQ(QueuedQuit(), -1);
}

// The desktop stretching or maximising the window: it is given its size back, and the picture keeps
// the size the screens were laid out for.
TEST_F(cDisplayTest, AStretchedWindowGoesBackToItsSize)
{
    for (wnd::WPARAM kind : {wnd::SIZE_RESTORED, wnd::SIZE_MAXIMIZED})
    {
        orv::WndProc(orv::g_hWnd, wnd::WM_SIZE, kind, (600 << 16) | 1000);
        EXPECT_EQ(orv::g_pRender->m_Viewport, recti(0, 0, 800, 600)) << kind;
        EXPECT_EQ(m_pGame->m_pGUI->m_nViewportWidth, 800) << kind;
        EXPECT_EQ(ClientSize(), std::make_pair(800, 600)) << kind;
    }
    EXPECT_NE(m_Log.All().find("Window kept at 800x600"), string::npos);
}

// Made before the switch, a close ends the program from the new window: a close signal, delivered
// by the switch itself, and the window's own close.
// A window of the X display: only a real display has gamma ramps.
class cGammaTest : public cSystemTest
{
protected:
    void SetUp() override
    {
        m_szVideoDriver = "x11";
        cSystemTest::SetUp();
        ORV_SKIP_UNLESS(orv_test::HasXDisplay() && m_pGame->CreateWindow(true, 320, 240, 32), "no X display");
    }
};

TEST_F(cGammaTest, TheGammaSetReadsBackUnchangedAtEveryRoundTrip)
{
    // The settings file carries the exponent from exit to start: it must not creep.
    ASSERT_TRUE(m_pGame->SetGamma(1.3f)) << "no gamma ramp on this display";
    for (int exit = 0; exit < 20; ++exit)
    {
        const float read = m_pGame->GetGamma();
        ASSERT_EQ(read, 1.3f) << "after " << exit << " round trips";
        ASSERT_TRUE(m_pGame->SetGamma(read));
    }
}

TEST_F(cDisplayTest, ACloseOutlivesTheNewWindow)
{
    wnd::InstallCloseSignals();
    for (bool signal : {false, true})
    {
        SCOPED_TRACE(signal ? "signal" : "window's close");
        wnd::ResetMessageQueue();
        if (signal)
            std::raise(SIGTERM);
        else
            wnd::PostMessage(orv::g_hWnd, wnd::WM_CLOSE, 0, 0);
        const int width = signal ? 800 : 640;
        orv::Display(true, width, 480, 0);
        ASSERT_NE(orv::g_hWnd, nullptr);
        EXPECT_EQ(ClientSize(), std::make_pair(width, 480));
        EXPECT_EQ(QueuedQuit(), 0);
    }
}

TEST_F(cDisplayTest, WhenNoWindowCanBeMadeTheProgramQuitsWithOne)
{
    d3d8gl::RecordConfig().nFailCreateDevice = 1000;
    const string out = Output("display(true, 640, 480, 0)");
    EXPECT_NE(out.find("error COM: Display: the previous display cannot be made again either"), string::npos)
        << out;
    EXPECT_EQ(orv::g_hWnd, nullptr);
    EXPECT_EQ(QueuedQuit(), 1);
}

} // namespace
