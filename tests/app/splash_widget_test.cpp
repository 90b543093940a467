// The splash widget: its pictures and script, the fade of each node tick by tick, nodes skipped for a
// missing picture or a time that is no number, script errors, the movie node, and the hand-over to
// the application when all nodes were shown.
#include <cmath>
#include <limits>
#include <lua.hpp>

#include "app/kelvaro_lua.h"
#include "app/splash_widget.h"
#include "core/game.h"
#include "core/game_test_util.h"
#include "core/script.h"
#include "graphics/animation.h"
#include "graphics/image.h"
#include "graphics/texture.h"
#include "splash_test_util.h"

namespace
{

constexpr float c_fStep = orv::c_fFixedStep;

using orv_test::cSplashHost;

class SplashWidgetTest : public orv_test::cGameTest
{
protected:
    void SetUp() override
    {
        cGameTest::SetUp();
        MakeDirs(At("work/data/conf"));
        MakeDirs(At("work/data/texture"));
        ASSERT_EQ(chdir(At("work").c_str()), 0);
        // The game's classes, the animation node among them, as start-up registers them.
        RegisterKelvaroLua(nullptr);
        AddPicture("title");
        AddPicture("makers");
    }
    void TearDown() override
    {
        EXPECT_EQ(chdir("/"), 0);
        cGameTest::TearDown();
    }
    // A 4 x 4 white picture named so.
    static void AddPicture(const char* name)
    {
        orv::cImage image(orv::cImage::e_RGBA, 4, 4, 1);
        for (unsigned i = 0; i < image.GetLevelBytes(0); ++i)
            image.GetLevel(0)[i] = 255;
        new orv::cTexture(name, image);
    }
    // The splash made with this script as conf/splash.lua (none when empty).
    cSplashWidget* MakeSplash(const std::string& script)
    {
        if (!script.empty()) WriteFile(At("work/data/conf/splash.lua"), script);
        return new cSplashWidget(&m_Host); // owned by the application object
    }
    // Ticks until the splash handed over (or the limit); the ticks that took.
    int TicksToEnd(cSplashWidget* splash, int limit = 1000)
    {
        int ticks = 0;
        while (m_Host.ends == 0 && ticks < limit)
        {
            splash->Tick();
            ++ticks;
        }
        return ticks;
    }

    cSplashHost m_Host;
};

TEST_F(SplashWidgetTest, ANodeOfThreeSecondsFadesInShowsAndFadesOutToBlackThenTheNextStarts)
{
    cSplashWidget* splash = MakeSplash("function FillSplash(w)\n"
                                       "  w:AddNode(3):AddImage('title', 0, 0, 800, 600)\n"
                                       "  w:AddNode(1):AddImage('makers', 0, 0, 800, 600)\n"
                                       "end\n");
    ASSERT_EQ(splash->GetNodeCount(), 2u) << m_Log.All();
    EXPECT_FLOAT_EQ(splash->GetFade(), 0.0f) << "from black";

    // Fade-in: a fifteenth per tick, full after half a second.
    for (int tick = 1; tick <= 15; ++tick)
    {
        splash->Tick();
        EXPECT_NEAR(splash->GetFade(), tick / 15.0f, 1e-5f) << "tick " << tick;
    }
    // Full brightness until half a second is left; on that tick the fade-out begins.
    int tick = 15;
    while (!splash->IsFadingOut() && tick < 200)
    {
        splash->Tick();
        ++tick;
        EXPECT_FLOAT_EQ(splash->GetFade(), 1.0f) << "tick " << tick;
    }
    ASSERT_TRUE(splash->IsFadingOut());
    const float left = splash->GetNode(0).fTime;
    EXPECT_LE(left, 0.5f);
    EXPECT_GT(left, 0.5f - c_fStep);
    // Fade-out: a fifteenth per tick, black exactly when the node's time is over.
    int fadeTicks = 0;
    while (splash->GetNodeIndex() == 0 && fadeTicks < 100)
    {
        const float before = splash->GetFade();
        splash->Tick();
        ++fadeTicks;
        if (splash->GetNodeIndex() == 0)
        {
            EXPECT_NEAR(before - splash->GetFade(), 1.0f / 15.0f, 1e-5f);
        }
    }
    EXPECT_EQ(fadeTicks, 15);
    EXPECT_NEAR(splash->GetFade(), 0.0f, 1e-5f) << "ends black";
    EXPECT_LE(splash->GetNode(0).fTime, 0.0f);
    EXPECT_EQ(tick + fadeTicks, 91) << "3 s of ticks, and the one the float steps leave over";

    // The next node fades in from black.
    EXPECT_EQ(splash->GetNodeIndex(), 1u);
    EXPECT_FALSE(splash->IsFadingOut());
    splash->Tick();
    EXPECT_NEAR(splash->GetFade(), 1.0f / 15.0f, 1e-5f);
    EXPECT_EQ(m_Host.ends, 0);
    // A node of one second: in for half, out for half, then the hand-over.
    EXPECT_EQ(TicksToEnd(splash), 30);
    EXPECT_EQ(m_Host.ends, 1);
}

TEST_F(SplashWidgetTest, ThePicturesLastTheirSecondsOfFrameTimeHoweverSlowTheFrames)
{
    // Through the engine's frame routine, which ticks at most once a frame: a slow frame must not
    // stretch the splash, and fast frames must not shorten it.
    // Two seconds of nodes take 63 steps (the float steps leave one over in each node, and the
    // hand-over takes one), so frames of any length end it within a frame or two of 2.1 s.
    const float frames[] = {0.005f, 0.030f, 0.050f, 0.200f};
    for (float frame : frames)
    {
        SCOPED_TRACE(frame);
        m_Host.ends = 0;
        orv::g_fStepAccumulator = 0.0f;
        cSplashWidget* splash = MakeSplash("function FillSplash(w)\n"
                                           "  w:AddNode(1.5):AddImage('title', 0, 0, 800, 600)\n"
                                           "  w:AddNode(0.5):AddImage('makers', 0, 0, 800, 600)\n"
                                           "end\n");
        orv::g_pGame->m_pFocusWidget = splash;
        float seconds = 0.0f;
        float fadeAtOneSecond = -1.0f;
        while (m_Host.ends == 0 && seconds < 10.0f)
        {
            orv::g_pGame->m_fFrameTime = frame;
            orv::g_pGame->Frame();
            seconds += frame;
            // Half a second into the first node's full brightness.
            if (fadeAtOneSecond < 0.0f && seconds >= 0.75f) fadeAtOneSecond = splash->GetFade();
        }
        EXPECT_EQ(m_Host.ends, 1);
        EXPECT_GE(seconds, 63 * c_fStep - 1e-3f) << "never shorter than its steps";
        EXPECT_LE(seconds, 63 * c_fStep + 2 * frame + 1e-3f);
        EXPECT_FLOAT_EQ(fadeAtOneSecond, 1.0f) << "the fade follows the same clock";
        orv::g_pGame->m_pFocusWidget = nullptr;
    }
}

TEST_F(SplashWidgetTest, ANodeNamingAnUnknownPictureIsGoneAfterOneTick)
{
    cSplashWidget* splash = MakeSplash("function FillSplash(w)\n"
                                       "  w:AddNode(3):AddImage('no such picture', 0, 0, 800, 600)\n"
                                       "  local n = w:AddNode(3)\n"
                                       "  n:AddImage('title', 0, 0, 400, 600)\n"
                                       "  n:AddImage('missing', 400, 0, 400, 600)\n"
                                       "  w:AddNode(1):AddImage('makers', 0, 0, 800, 600)\n"
                                       "end\n");
    ASSERT_EQ(splash->GetNodeCount(), 3u) << m_Log.All();
    EXPECT_EQ(splash->GetNode(0).arrTextures, std::vector<int>{0}) << "the default texture";
    EXPECT_EQ(splash->GetNode(1).arrTextures.size(), 2u);
    splash->Tick();
    EXPECT_EQ(splash->GetNodeIndex(), 1u);
    splash->Tick();
    EXPECT_EQ(splash->GetNodeIndex(), 2u) << "one missing picture of two skips the node too";
    EXPECT_EQ(TicksToEnd(splash), 31);
}

TEST_F(SplashWidgetTest, WithoutNodesTheFirstTickEndsTheSplash)
{
    struct cCase
    {
        const char* what;
        const char* script; // empty: no splash.lua
    };
    const cCase cases[] = {
        {"no script", ""},
        {"no FillSplash", "x = 1\n"},
        {"no node", "function FillSplash(w) w:SetBackColor(0.5, 0.5, 0.5) end\n"},
    };
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Host.ends = 0;
        cSplashWidget* splash = MakeSplash(c.script);
        EXPECT_EQ(splash->GetNodeCount(), 0u);
        splash->Tick();
        EXPECT_EQ(m_Host.ends, 1);
        std::remove(At("work/data/conf/splash.lua").c_str());
    }
}

TEST_F(SplashWidgetTest, ATimeThatIsNoNumberCountsAsZero)
{
    cSplashWidget* splash = MakeSplash("function FillSplash(w)\n"
                                       "  w:AddNode(0/0):AddImage('title', 0, 0, 800, 600)\n"
                                       "  w:AddNode(1/0):AddImage('title', 0, 0, 800, 600)\n"
                                       "  w:AddNode(-1/0):AddImage('title', 0, 0, 800, 600)\n"
                                       "end\n");
    splash->AddNode(std::numeric_limits<float>::quiet_NaN())->AddImage("makers", 0, 0, 800, 600);
    ASSERT_EQ(splash->GetNodeCount(), 4u) << m_Log.All();
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(splash->GetNode(i).fTime, 0.0f) << i;
    // One tick each, then the hand-over: loading is not held up for ever.
    EXPECT_EQ(TicksToEnd(splash), 5);
}

TEST_F(SplashWidgetTest, ScriptErrorsAreReportedAndTheNodesMadeSoFarStay)
{
    struct cCase
    {
        const char* what;
        const char* script;
        unsigned nodes;
    };
    const cCase cases[] = {
        {"a chunk that does not compile", "function FillSplash(w) w:AddNode(1 end\n", 0},
        {"an error raised", "function FillSplash(w) w:AddNode(1) error('broken') end\n", 1},
        {"a call without its arguments",
         "function FillSplash(w) w:AddNode(2):AddImage('title', 0, 0, 800, 600) w:AddNode('x', {}) end\n", 1},
        {"an image of the wrong kind",
         "function FillSplash(w) w:AddNode(2):AddImage('title', 0, 0, 800, 600) w:AddNode(1):AddImage(3) end\n", 2},
        {"no widget method", "function FillSplash(w) w:PlayFlash('movie.swf', 2) end\n", 0},
    };
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Log.entries.clear();
        m_Host.ends = 0;
        cSplashWidget* splash = MakeSplash(c.script);
        EXPECT_EQ(splash->GetNodeCount(), c.nodes);
        // The script host reports it where it was raised.
        EXPECT_NE(m_Log.All().find("warning cScript"), std::string::npos) << m_Log.All();
        TicksToEnd(splash);
        EXPECT_EQ(m_Host.ends, 1);
    }
}

TEST_F(SplashWidgetTest, SetBackColorGivesTheApplicationAnOpaqueColour)
{
    MakeSplash("function FillSplash(w) w:SetBackColor(0, 0, 1) end\n");
    EXPECT_EQ(m_Host.m_BackColor, color4(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(SplashWidgetTest, PicturesAreReadFromBesideTheDataFolderAndFromTheSplashFolder)
{
    MakeDirs(At("work/fsdata"));
    MakeDirs(At("work/data/texture/splash/sub"));
    const std::string bundled = ORV_TEST_BINARY_DIR;
    const std::string copy = "cp '" + bundled + "/fsdata/splash1.jpg' '" + bundled + "/fsdata/splash2.jpg' '" +
                             At("work/fsdata/") + "' && cp '" + bundled +
                             "/data/texture/splash/splash_title.png' '" + At("work/data/texture/splash/") +
                             "' && cp '" + bundled + "/fsdata/splash1.jpg' '" +
                             At("work/data/texture/splash/another.jpg") + "'";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    MakeSplash("");
    const orv::cTextureManager& textures = *orv::g_pTextureManager;
    // "fsdata\splash2.jpg" first, then "fsdata\splash1.jpg", then the folder in its order.
    const unsigned second = textures.Find("splash2"), first = textures.Find("splash1");
    const unsigned another = textures.Find("another"), title = textures.Find("splash_title");
    ASSERT_NE(second, 0u) << m_Log.All();
    EXPECT_EQ(first, second + 1);
    EXPECT_EQ(another, second + 2);
    EXPECT_EQ(title, second + 3);
    EXPECT_EQ(textures.Count(), title + 1) << "the folder inside is no picture";
    EXPECT_EQ(textures.GetAt(second)->GetWidth(), 1024u);
    EXPECT_EQ(m_Log.All().find("warning"), std::string::npos) << m_Log.All();
}

TEST_F(SplashWidgetTest, AMovieNodeShowsTheEmptyFlashTextureForItsTime)
{
    cSplashWidget* splash = MakeSplash("function FillSplash(w) w:AddNode(1):AddImage('title', 0, 0, 800, 600) end\n");
    cSplashWidget::cNode* movie = splash->PlayFlash("intro.swf", 1.0f);
    cSplashWidget::cNode* again = splash->PlayFlash("outro.swf", 1.0f);
    const unsigned flash = orv::g_pTextureManager->Find("ShockwaveFlash");
    ASSERT_NE(flash, 0u);
    const orv::cTexture* texture = orv::g_pTextureManager->GetAt(flash);
    EXPECT_EQ(texture->GetWidth(), 512u);
    EXPECT_EQ(texture->GetHeight(), 512u);
    ASSERT_NE(texture->GetImage(), nullptr);
    EXPECT_EQ(texture->GetImage()->m_Format.code, orv::cImage::e_RGBA);
    EXPECT_EQ(texture->GetImage()->GetLevel(0)[3], 0) << "empty";
    EXPECT_EQ(orv::g_pTextureManager->Count(), flash + 1u) << "made once";
    EXPECT_EQ(movie->arrTextures, std::vector<int>{static_cast<int>(flash)});
    EXPECT_EQ(movie->arrRects[0], rectf(0, 0, 800, 600));
    EXPECT_EQ(movie->strMovie, "intro.swf");
    EXPECT_EQ(again->strMovie, "outro.swf");
    EXPECT_NE(m_Log.All().find("intro.swf is not played"), std::string::npos) << m_Log.All();
    // A second each, then the hand-over.
    EXPECT_EQ(TicksToEnd(splash), 30 + 30 + 30 + 1);
}

TEST_F(SplashWidgetTest, SplashNodesAndAnimationNodesShareTheirLuaNameAndBothWork)
{
    ASSERT_TRUE(CreateAnimationManager());
    // Either class bound last owns the global; each node keeps its own methods.
    cSplashWidget* splash = MakeSplash("function FillSplash(w)\n"
                                       "  local a = cAnimations('walker', false)\n"
                                       "  local step = a:Create('walk', 4)\n"
                                       "  step:AddSurface('leg', 2):AddBound('foot', 1)\n"
                                       "  local n = w:AddNode(2)\n"
                                       "  n:AddImage('title', 0, 0, 800, 600)\n"
                                       "  local m = w:AddNode(1)\n"
                                       "  n:AddImage('makers', 100, 100, 50, 50)\n"
                                       "  splashHasSurface = n.AddSurface ~= nil\n"
                                       "  stepHasImage = step.AddImage ~= nil\n"
                                       "end\n");
    ASSERT_EQ(splash->GetNodeCount(), 2u) << m_Log.All();
    // The first node, kept by the script across the second AddNode, got both images.
    EXPECT_EQ(splash->GetNode(0).arrTextures.size(), 2u);
    EXPECT_EQ(splash->GetNode(0).arrRects[1], rectf(100, 100, 50, 50));
    const unsigned found = GetAnimations()->Find("walker");
    ASSERT_NE(found, 0u) << m_Log.All();
    EXPECT_NE(GetAnimations()->GetAt(found)->FindNode("walk"), nullptr);
    lua_State* L = orv::g_pScript->GetState();
    for (const char* name : {"splashHasSurface", "stepHasImage"})
    {
        lua_getglobal(L, name);
        EXPECT_FALSE(lua_toboolean(L, -1)) << name;
        lua_pop(L, 1);
    }
    EXPECT_EQ(m_Log.All().find("error"), std::string::npos) << m_Log.All();
    DestroyAnimationManager();
}

TEST_F(SplashWidgetTest, TheShippedScriptShowsBundledPicturesBriefly)
{
    MakeDirs(At("work/data/texture/splash"));
    const std::string bundled = ORV_TEST_BINARY_DIR;
    const std::string copy = "cp -r '" + bundled + "/fsdata' '" + At("work/") + "' && cp '" + bundled +
                             "/data/texture/splash/'* '" + At("work/data/texture/splash/") + "' && cp '" + bundled +
                             "/data/conf/splash.lua' '" + At("work/data/conf/") + "'";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    cSplashWidget* splash = MakeSplash("");
    ASSERT_GE(splash->GetNodeCount(), 1u) << m_Log.All();
    float seconds = 0.0f;
    for (unsigned i = 0; i < splash->GetNodeCount(); ++i)
    {
        const cSplashWidget::cNode& node = splash->GetNode(i);
        seconds += node.fTime;
        EXPECT_FALSE(node.arrTextures.empty()) << i;
        for (int texture : node.arrTextures)
            EXPECT_NE(texture, 0) << "node " << i << " names a picture that is not bundled";
    }
    // Every start waits for it.
    EXPECT_GT(seconds, 0.0f);
    EXPECT_LE(seconds, 1.6f);
    EXPECT_EQ(m_Log.All().find("warning"), std::string::npos) << m_Log.All();
}

} // namespace
