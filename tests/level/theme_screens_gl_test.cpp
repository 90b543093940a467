// A boss level with gates of each shipped theme played on the generated data and photographed under
// the GL window: the level fed as the game feeds it, the ball launched and kept in play, run until
// robots have walked out of the gates, then drawn through the level's own passes and saved to
// screenshots/<theme>.png in the build tree. The picture must show the bat, the ball, the robots, the
// boss and the bricks where the camera puts them: at each of their projected positions the frame
// differs from the same view with the level emptied. Needs a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/input.h"
#include "fixtures/fake_game_services.h"
#include "fixtures/loaded_data_gl.h"
#include "fixtures/shipped_themes.h"
#include "fixtures/test_assets.h"
#include "graphics/camera.h"
#include "level/impact.h"
#include "level/theme.h"
#include "level/theme_feed.h"
#include "objects/ball.h"
#include "objects/bat.h"
#include "objects/robot.h"

namespace
{

using orv::cRender;

constexpr int c_nKeySpace = 57;
// Robots rise out of their gates only after their kinds' periods: up to a minute of play.
constexpr int c_nMaxTicks = 30 * 60;

// The level of the theme with a boss and at least one gate; null when there is none.
const cThemeLevel* BossLevelWithGates(const cTheme& theme)
{
    for (const cThemeLevel& level : theme.levels)
    {
        if (level.scroller || level.bosses.empty()) continue;
        for (const orv::string& line : level.bricks)
        {
            const std::vector<orv::string> fields = orv::SplitString(line, ",");
            if (fields.size() >= 9 && orv::StrToInt(fields[8]) == 8) return &level;
        }
    }
    return nullptr;
}

class ThemeScreensGLTest : public orv_test::cLoadedDataGLTest
{
protected:
    ThemeScreensGLTest()
    {
        m_nWidth = 640;
        m_nHeight = 480;
    }
    void FreeTestObjects() override { m_pLevel.reset(); }

    // A robot of the gates' kinds standing in the playfield, out of its gate.
    static bool IsOut(cObject* object)
    {
        return object->IsKindOf(cObject::e_GateRobot) && object->GetType() != cObject::e_Boss &&
               object->GetState() == cObject::e_Life;
    }
    int RobotsOut()
    {
        int n = 0;
        for (cLevel::iterator it = m_pLevel->Begin(); it != m_pLevel->End(); ++it)
            n += IsOut(*it);
        return n;
    }
    cBall* BallInPlay()
    {
        const float above = m_pLevel->GetBottom() + 4.0f;
        for (cObject* o = m_pLevel->FindFirst(cObject::e_Ball); o != m_pLevel->GetNullObject();
             o = m_pLevel->FindNext())
            if (o->GetPos().y > above) return static_cast<cBall*>(o);
        return nullptr;
    }
    // One step of a player who launches every new ball and keeps the bat under the ball. The bosses
    // hold still once they have come in: a scripted player would not outlive their attacks long
    // enough for the gates to send robots.
    void PlayStep(int tick)
    {
        for (cObject* o = m_pLevel->FindFirst(cObject::e_Boss); o != m_pLevel->GetNullObject();
             o = m_pLevel->FindNext())
            if (o->GetState() == cObject::e_Life) static_cast<cRobot*>(o)->SetFrozen(true);
        cBat* bat = m_pLevel->GetBat();
        if (bat && m_pLevel->GetState() == e_lvlPlaying && bat->GetState() == cObject::e_Life)
        {
            if (cBall* ball = BallInPlay())
            {
                const float x =
                    std::min(std::max(ball->GetPos().x, m_pLevel->m_BatMinX), m_pLevel->m_BatMaxX);
                bat->SetPosXYZ(x, bat->GetPos().y, bat->GetPos().z);
            }
            else if (tick % 15 == 0)
            {
                m_pLevel->OnInput(orv::cInput::e_KeyDown, c_nKeySpace);
                m_pLevel->OnInput(orv::cInput::e_KeyUp, c_nKeySpace);
            }
        }
        m_pLevel->Tick();
        m_pLevel->Update(1.0f / 30.0f);
    }

    // Where the level's camera puts a point on the frame, top row first; false behind the camera.
    bool Project(const vec3& p, int& x, int& y) const
    {
        const float* m = m_ViewProjection.m;
        const float cx = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
        const float cy = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
        const float cw = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
        if (cw <= 0.0f) return false;
        x = static_cast<int>(std::lround((cx / cw + 1.0f) * 0.5f * static_cast<float>(m_nWidth)));
        y = static_cast<int>(std::lround((1.0f - cy / cw) * 0.5f * static_cast<float>(m_nHeight)));
        return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight;
    }
    // Pixels within `radius` of the point's projection that differ plainly between the two frames.
    int Differing(const orv::cImage& shot, const orv::cImage& empty, const vec3& p, int radius = 2) const
    {
        int cx = 0, cy = 0;
        if (!Project(p, cx, cy)) return -1;
        int n = 0;
        for (int y = std::max(cy - radius, 0); y <= std::min(cy + radius, m_nHeight - 1); ++y)
            for (int x = std::max(cx - radius, 0); x <= std::min(cx + radius, m_nWidth - 1); ++x)
            {
                const uint8_t* a = PixelAt(shot, x, y);
                const uint8_t* b = PixelAt(empty, x, y);
                n += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
            }
        return n;
    }
    void DrawFrame(orv::cImage& image)
    {
        cRender& render = *orv::g_pRender;
        ASSERT_EQ(render.Begin(), 0);
        m_pLevel->Render();
        render.End();
        ReadFrame(image);
    }

    std::unique_ptr<orv_test::cFakeGameServices> m_pServices;
    std::unique_ptr<cImpact> m_pLevel;
    mat4 m_ViewProjection;
};

TEST_F(ThemeScreensGLTest, ABossLevelOfEachThemeShowsItsBricksBatBallRobotsAndBoss)
{
    Load();
    m_pServices.reset(new orv_test::cFakeGameServices);
    orv_test::FillBrickResourcesFromManagers(m_pServices->bricks);
    m_pLevel.reset(new cImpact);
    ASSERT_EQ(std::system("mkdir -p '" ORV_TEST_BINARY_DIR "/screenshots'"), 0);

    const std::vector<cTheme> themes = orv_test::ReadShippedThemes();
    ASSERT_EQ(themes.size(), 3u);
    for (const cTheme& theme : themes)
    {
        SCOPED_TRACE(theme.name);
        const cThemeLevel* record = BossLevelWithGates(theme);
        ASSERT_NE(record, nullptr) << "every theme has a boss level with gates";
        SCOPED_TRACE(record->name);
        cLevelFeed feed;
        feed.background = "back01";
        feed.bat = "bat01";
        feed.bats = {"bat01", "bat02"};
        FeedLevel(*m_pLevel, *record, feed);
        ASSERT_TRUE(m_pLevel->IsBossLevel());

        // Until a robot has been out of its gate for two seconds with the ball in play.
        int tick = 0, out = 0;
        for (; tick < c_nMaxTicks && (tick < 90 || out < 60 || !BallInPlay()); ++tick)
        {
            PlayStep(tick);
            out = RobotsOut() > 0 ? out + 1 : 0;
        }
        ASSERT_GT(RobotsOut(), 0) << "after " << tick << " ticks";
        ASSERT_NE(BallInPlay(), nullptr);
        ASSERT_GT(m_pLevel->CountObjects(cObject::e_Boss), 0);

        orv::cImage shot, empty;
        DrawFrame(shot);
        ASSERT_EQ(shot.GetLevelWidth(0), static_cast<unsigned>(m_nWidth));
        ASSERT_EQ(shot.GetLevelHeight(0), static_cast<unsigned>(m_nHeight));
        const std::string path = ORV_TEST_BINARY_DIR "/screenshots/" + theme.name + ".png";
        EXPECT_EQ(orv::cDataManager::WritePNG(&shot, orv::filename(path)), 0) << path;
        EXPECT_GT(CountColours(shot), 30u) << "a lit, textured level shows many colours: see " << path;

        cCamera* camera = m_pLevel->GetCurrentCamera();
        ASSERT_NE(camera, nullptr);
        m_ViewProjection = camera->GetView(-1.0f) * camera->GetProjection();
        struct cShown
        {
            std::string what;
            vec3 pos;
            int radius;
        };
        std::vector<cShown> shown;
        int bricks = 0;
        for (cLevel::iterator it = m_pLevel->Begin(); it != m_pLevel->End(); ++it)
        {
            cObject* object = *it;
            if (object->GetType() == cObject::e_Bat)
                shown.push_back({"bat", object->GetPos(), 3});
            else if (object == BallInPlay())
                shown.push_back({"ball", object->GetPos(), 1});
            else if (object->GetType() == cObject::e_Boss)
                shown.push_back({"boss", static_cast<cRobot*>(object)->GetRenderPos(), 4});
            else if (IsOut(object))
                shown.push_back({"robot", static_cast<cRobot*>(object)->GetRenderPos(), 2});
            else if (object->IsKindOf(cObject::e_Brick) && object->GetState() != cObject::e_Death)
            {
                shown.push_back({"brick", object->GetPos(), 2});
                ++bricks;
            }
        }
        ASSERT_GT(bricks, 0);

        // The same view with every object gone: the background and nothing else.
        m_pLevel->Clear();
        DrawFrame(empty);
        // Behind the objects the background is the one of the emptied view: on a grid over the frame
        // most points show the same.
        int points = 0, changed = 0;
        for (int y = 4; y < m_nHeight; y += 16)
            for (int x = 4; x < m_nWidth; x += 16)
            {
                const uint8_t* a = PixelAt(shot, x, y);
                const uint8_t* b = PixelAt(empty, x, y);
                changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
                ++points;
            }
        EXPECT_LT(changed * 4, points) << changed << " of " << points << " points differ: see " << path;
        for (const cShown& s : shown)
            EXPECT_GT(Differing(shot, empty, s.pos, s.radius), 0)
                << s.what << " at " << s.pos.x << ", " << s.pos.y << ", " << s.pos.z << " is not seen in "
                << path;
        m_pLevel->SetState(e_lvlNone);
    }
    EXPECT_EQ(m_Log.All().find("not found"), std::string::npos) << m_Log.All();
}

} // namespace
