// The game application's start-up: the game's managers, the system textures and font widths, the Lua
// classes, the configuration scripts, the splash that opens the loading screen, and loading completion,
// which runs the autoexec script.
#include <lua.hpp>
#include <sys/stat.h>

#include "app/kelvaro.h"
#include "app/locale_kv.h"
#include "app/startup.h"
#include "core/file_system.h"
#include "core/game_test_util.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/script.h"
#include "graphics/font.h"
#include "graphics/loading_widget.h"
#include "graphics/texture.h"

namespace
{

using orv_test::cGameTest;

class StartUpTest : public cGameTest
{
protected:
    void SetUp() override
    {
        cGameTest::SetUp();
        MakeDirs(At("work/data/conf"));
        MakeDirs(At("work/data/texture"));
        // The bundled system textures, font widths, the loading screen's GUI file and the pictures
        // beside the data folder; no splash script, so the splash ends at its first tick.
        const std::string bundled = ORV_TEST_BINARY_DIR "/data/";
        const std::string copy = "cp -r '" + bundled + "texture/system' '" + At("work/data/texture/") +
                                 "' && cp -r '" + bundled + "gui' '" + At("work/data/") + "' && cp '" +
                                 bundled + "conf/sys_font.lua' '" + At("work/data/conf/") + "' && cp -r '" +
                                 ORV_TEST_BINARY_DIR "/fsdata' '" + At("work/") + "'";
        ASSERT_EQ(std::system(copy.c_str()), 0);
        WriteFile(At("work/data/conf/loading.lua"), "-- nothing to load\n");
        // Settings of a windowed display, so start-up does not switch to full screen.
        const std::string conf = orv::GetPathVar(orv::e_AppPath) + "/conf";
        MakeDirs(conf);
        WriteFile(conf + "/settings.lua",
                  "function LoadHardwareSettings() end\nfunction LoadSettings() end\n");
        ASSERT_EQ(chdir(At("work").c_str()), 0);
    }
    void TearDown() override
    {
        delete m_pKelvaro;
        m_pKelvaro = nullptr;
        EXPECT_EQ(chdir("/"), 0);
        cGameTest::TearDown();
    }
    // The Lua global as an integer, 0 when it is not a number.
    static int Global(const char* name)
    {
        lua_State* L = orv::g_pScript->GetState();
        lua_getglobal(L, name);
        const int value = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return value;
    }
    // The game application's start-up; true when its Init gave 0 and system.lua ran without error.
    bool RunStartUp()
    {
        m_pKelvaro = new cKelvaro;
        const size_t failures = CountOf("system.lua");
        return m_pKelvaro->Init() == 0 && CountOf("system.lua") == failures;
    }
    // How often the log names the text in a warning or error line.
    size_t CountOf(const std::string& text) const
    {
        size_t n = 0;
        const std::string log = m_Log.All();
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
    // The first frame has no time yet; the first tick, on the second, ends a splash without nodes.
    void RunPastSplash()
    {
        RunFrame(0.1);
        RunFrame(0.1);
    }
    int Completions() const { return static_cast<int>(CountOf("Game initialization complete. Run game...")); }

    cKelvaro* m_pKelvaro = nullptr;
};

TEST_F(StartUpTest, SystemTexturesComeFirstInTheirOrderAndTheFontGetsItsWidths)
{
    WriteFile(At("work/data/conf/system.lua"), "-- nothing\n");
    EXPECT_TRUE(RunStartUp()) << m_Log.All();
    const char* names[] = {"gui_console0", "gui_console1", "font_system", "gui_system"};
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(orv::g_pTextureManager->GetAt(i + 1)->GetName(), names[i]);
    EXPECT_EQ(orv::g_pLog->m_iConsoleBack0, 1);
    EXPECT_EQ(orv::g_pLog->m_iConsoleBack1, 2);
    EXPECT_EQ(orv::g_pLog->m_iConsoleFont, 3);
    const unsigned font = orv::GetFonts()->Find("font_system");
    ASSERT_NE(font, 0u);
    const orv::cFont* f = orv::GetFonts()->GetAt(font);
    EXPECT_LT(f->GetWidth('i'), f->GetWidth('M'));
    EXPECT_FLOAT_EQ(f->GetWidth('M'), 0.875f);
    EXPECT_FLOAT_EQ(f->GetWidth(' '), 0.5f);
    // Every file was there and every script ran: not one warning.
    EXPECT_EQ(m_Log.All().find("warning"), std::string::npos) << m_Log.All();

    const orv::cFileSystem fs;
    for (const char* folder : {"{AppPath}/cache/", "{AppPath}/conf/", "{UserPath}/Desktop/"})
        EXPECT_TRUE(fs.IsFolder(orv::filename(folder))) << folder;
    struct stat st;
    EXPECT_EQ(stat((orv::GetPathVar(orv::e_UserPath) + "/Desktop").c_str(), &st), 0) << "made as \"Desktop\"";
    EXPECT_TRUE(m_pGame->m_bRunInactive);
    ASSERT_NE(m_pGame->m_pFocusWidget, nullptr);
    EXPECT_EQ(m_pGame->m_pFocusWidget->GetName(), "splash");
    RunPastSplash();
    // Nothing to load: the loading widget, updated in the frame that focused it, completes at once.
    EXPECT_EQ(CountOf("Start loading..."), 1u) << "the splash ends at once";
    EXPECT_EQ(Completions(), 1);
}

TEST_F(StartUpTest, LoadingCompletionRunsAutoexecOnceAndFramesStopRunningInactive)
{
    WriteFile(At("work/data/conf/system.lua"), "-- nothing\n");
    WriteFile(At("work/data/conf/loading.lua"),
              "cLoadTexture('{StaticPath}/texture/system/gui_loading.jpg')\n");
    WriteFile(At("work/data/conf/autoexec.lua"), "autoexec = (autoexec or 0) + 1\n"
                                                 "luaDumpKV2('scene')\n");
    ASSERT_TRUE(RunStartUp());
    for (int i = 0; i < 10; ++i)
        RunFrame(0.1);
    // A script that focuses the loading widget again re-arms it: completion still runs once.
    orv::g_pScript->DoString("theEngine:SetFocusWidget('menu') theEngine:SetFocusWidget('loading')");
    for (int i = 0; i < 20; ++i)
        RunFrame(0.1);
    EXPECT_EQ(Completions(), 1);
    EXPECT_EQ(Global("autoexec"), 1);
    ASSERT_NE(m_pGame->m_pFocusWidget, nullptr);
    EXPECT_EQ(m_pGame->m_pFocusWidget->GetName(), "loading");
    EXPECT_EQ(Global("autoexec"), 1);
    EXPECT_FALSE(m_pGame->m_bRunInactive);
    EXPECT_NE(orv::g_pTextureManager->Find("gui_loading"), 0u);
    // The game's dump with its filter: only the scene table between the two rules.
    const std::string log = m_Log.All();
    const size_t head = log.find("Game Information");
    ASSERT_NE(head, std::string::npos) << log;
    EXPECT_NE(log.find("Scenes.\n", head), std::string::npos);
    EXPECT_EQ(log.find("Meshes.\n", head), std::string::npos);
}

TEST_F(StartUpTest, TheSplashEndsOnce)
{
    WriteFile(At("work/data/conf/system.lua"), "-- nothing\n");
    ASSERT_TRUE(RunStartUp());
    RunPastSplash();
    orv::g_pScript->DoString("theEngine:SetFocusWidget('splash')");
    for (int i = 0; i < 3; ++i)
        RunFrame(0.1);
    EXPECT_EQ(CountOf("End splash screen"), 1u);
    EXPECT_EQ(CountOf("Start loading..."), 1u);
    ASSERT_NE(m_pGame->m_pFocusWidget, nullptr);
    EXPECT_EQ(m_pGame->m_pFocusWidget->GetName(), "splash") << "no second loading screen took over";
}

TEST_F(StartUpTest, ASystemScriptThatFocusesItsOwnWidgetKeepsIt)
{
    WriteFile(At("work/data/conf/system.lua"), "local w = cClearWidget('clear')\n"
                                               "w:SetColor(0.25, 0.5, 0.75)\n"
                                               "theEngine:SetFocusWidget('clear')\n"
                                               "w = nil collectgarbage()\n");
    EXPECT_TRUE(RunStartUp()) << m_Log.All();
    ASSERT_NE(m_pGame->m_pFocusWidget, nullptr);
    EXPECT_EQ(m_pGame->m_pFocusWidget->GetName(), "clear");
    ASSERT_EQ(m_pGame->m_Widgets.size(), 2u) << "the clear widget and the unfocused splash";
    // Collected by Lua, still owned by the application object: frames use it safely.
    RunFrame(0.1);
    RunFrame(0.1);
    EXPECT_EQ(Completions(), 0) << "loading never ran";
    EXPECT_EQ(m_pGame->m_pFocusWidget->GetName(), "clear");
}

TEST_F(StartUpTest, WithoutSystemLuaItReportsFalseAndStillLoads)
{
    EXPECT_FALSE(RunStartUp());
    RunPastSplash();
    EXPECT_EQ(CountOf("Start loading..."), 1u);
    EXPECT_EQ(Completions(), 1);
}

TEST_F(StartUpTest, TheLocaleScriptReplacesGameTextsBeforeTheSystemScriptRuns)
{
    const cLocaleKV saved = g_LocaleKV;
    WriteFile(At("work/data/conf/locale.lua"), "locale.BonusLife = 'VIE'\nlocale.Easy = 'Facile'\n");
    WriteFile(At("work/data/conf/system.lua"), "seen = (locale.BonusLife == 'VIE') and 1 or 0\n");
    EXPECT_TRUE(RunStartUp()) << m_Log.All();
    EXPECT_EQ(Global("seen"), 1);
    EXPECT_EQ(g_LocaleKV.BonusLife, "VIE");
    EXPECT_EQ(DifficultyText(&g_LocaleKV, 0), "Facile");
    EXPECT_EQ(g_LocaleKV.Hard, "Hard");
    g_LocaleKV = saved;
}

// The texts' globals are the locale script's: without it neither exists.
TEST_F(StartUpTest, WithoutTheLocaleScriptThereAreNoLocaleGlobals)
{
    WriteFile(At("work/data/conf/system.lua"), "seen = (locale == nil and orv_locale == nil) and 1 or 0\n");
    EXPECT_TRUE(RunStartUp()) << m_Log.All();
    EXPECT_EQ(Global("seen"), 1);
}

TEST_F(StartUpTest, ABrokenLocaleScriptIsLoggedAndTheDefaultsStay)
{
    const cLocaleKV saved = g_LocaleKV;
    WriteFile(At("work/data/conf/locale.lua"), "locale.Medium = 'Mittel'\nlocale.Hard = = 'x'\n");
    WriteFile(At("work/data/conf/system.lua"), "-- nothing\n");
    EXPECT_TRUE(RunStartUp()) << m_Log.All();
    EXPECT_EQ(g_LocaleKV.Medium, "Medium") << "a chunk that does not compile runs nothing";
    EXPECT_NE(m_Log.All().find("locale.lua"), std::string::npos) << m_Log.All();
    g_LocaleKV = saved;
}

} // namespace
