// Every shipped normal level played through headless: the level fed from its theme record over
// stand-in models of the sizes the generated ones have, a ball launched from the bat, and a script
// that keeps the bat under the falling ball (hitting it off-centre, so the ball's angle varies) and
// launches a new ball whenever one is lost, until every brick that must fall has fallen.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

#include "fixtures/level_fixtures.h"
#include "fixtures/shipped_themes.h"
#include "fixtures/test_assets.h"
#include "level/game_services.h"
#include "level/theme_feed.h"
#include "objects/ball.h"
#include "objects/bat.h"

namespace
{

class ShippedPlayTest : public ::testing::Test, public orv_test::cCapturedLog
{
protected:
    static constexpr float c_fStep = 1.0f / 30.0f;
    // Ticks a level may take: 15 game minutes.
    static constexpr int c_nMaxTicks = 30 * 60 * 15;

    void SetUp() override
    {
        orv_test::ResetRunCounters();
        m_Assets.AddPlayAssets();
        m_Themes = orv_test::ReadShippedThemes();
        for (const cTheme& theme : m_Themes)
        {
            for (const std::string& mesh : theme.meshes)
                if (m_Meshes.insert(mesh).second)
                {
                    m_Assets.AddMesh(mesh, {"a"});
                    m_Assets.AddBoxBody(mesh, vec3(4.0f, 2.0f, 1.6f));
                }
            for (const std::string& skin : theme.textures)
                if (m_Skins.insert(skin).second) m_Assets.AddMaterial(skin);
        }
        m_Assets.FillBrickResources(m_Services.bricks);
        m_pLevel.reset(new cLevel("impact"));
    }
    void TearDown() override
    {
        m_pLevel.reset();
        orv_test::ResetRunCounters();
    }

    int TargetBricks()
    {
        int count = 0;
        for (cObject* o = m_pLevel->FindFirst(cObject::e_Brick); o != m_pLevel->GetNullObject();
             o = m_pLevel->FindNext())
            count += m_pLevel->IsTargetBrick(o) ? 1 : 0;
        return count;
    }
    // A brick still to break for the next return of the ball, now and then none (a random return).
    void PickTarget()
    {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        m_Target = vec3();
        m_bTarget = false;
        if (unit(m_Random) < 0.25f)
        {
            m_Aim = (unit(m_Random) * 2.0f - 1.0f) * 3.5f;
            return;
        }
        int seen = 0;
        for (cObject* o = m_pLevel->FindFirst(cObject::e_Brick); o != m_pLevel->GetNullObject();
             o = m_pLevel->FindNext())
            if (m_pLevel->IsTargetBrick(o) && std::uniform_int_distribution<int>(0, seen++)(m_Random) == 0)
            {
                m_Target = o->GetPos();
                m_bTarget = true;
            }
    }
    // Where the ball must meet the bat to fly back at the target: the bat sends it away from a point
    // the bat's height below its centre, through the point it meets.
    float AimAt(const vec3& ball)
    {
        if (!m_bTarget) return m_Aim;
        const float h = gb().fBatH0;
        const float rise = std::max(m_Target.y - ball.y, 1.0f);
        const float d = h * (m_Target.x - ball.x) / rise;
        return std::min(std::max(d, -3.7f), 3.7f);
    }

    // Where the bricks still to break are.
    std::string LeftBricks()
    {
        std::string out;
        for (cObject* o = m_pLevel->FindFirst(cObject::e_Brick); o != m_pLevel->GetNullObject();
             o = m_pLevel->FindNext())
            if (m_pLevel->IsTargetBrick(o))
                out += " (" + std::to_string(o->GetPos().x) + ", " + std::to_string(o->GetPos().y) + ")";
        return out;
    }
    cBat* Bat() { return static_cast<cBat*>(m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->m_BatId))); }

    // Plays the level to its last target brick; the ticks it took, or -1 when time ran out.
    int Play(const cThemeLevel& record)
    {
        cLevelFeed feed;
        feed.bat = "bat";
        feed.bats = {"bat"};
        FeedLevel(*m_pLevel, record, feed);
        m_pLevel->SetState(e_lvlPlaying);
        float lastY = 0.0f;
        for (int tick = 0; tick < c_nMaxTicks; ++tick)
        {
            if (TargetBricks() == 0) return tick;
            cBat* bat = Bat();
            if (bat->GetType() != cObject::e_Bat) return -2 - tick;
            cObject* ball = m_pLevel->FindFirst(cObject::e_Ball);
            if (ball == m_pLevel->GetNullObject())
                m_pLevel->AddBall("attach");
            else if (ball->GetState() == cBall::e_Held)
                bat->ReleaseBalls();
            else
            {
                // Follow the lowest ball; pick a new point of the bat to meet it with at each turn down.
                for (cObject* b = m_pLevel->FindNext(); b != m_pLevel->GetNullObject();
                     b = m_pLevel->FindNext())
                    if (b->GetPos().y < ball->GetPos().y) ball = b;
                const float y = ball->GetPos().y;
                const bool falling = y < lastY;
                if (falling && !m_bFalling) PickTarget();
                m_bFalling = falling;
                lastY = y;
                const float x =
                    std::min(std::max(ball->GetPos().x - AimAt(ball->GetPos()), m_pLevel->m_BatMinX),
                             m_pLevel->m_BatMaxX);
                bat->SetPosXYZ(x, m_pLevel->GetBottom(), 0.0f);
            }
            m_pLevel->Tick();
            m_pLevel->Update(c_fStep);
        }
        return -1;
    }

    orv_test::cFakeGameServices m_Services;
    orv_test::cTestAssetPack m_Assets{m_Log};
    std::unique_ptr<cLevel> m_pLevel;
    std::vector<cTheme> m_Themes;
    std::set<std::string> m_Meshes, m_Skins;
    std::mt19937 m_Random{31u};
    float m_Aim = 0.0f;
    bool m_bFalling = false;
    vec3 m_Target;
    bool m_bTarget = false;
    float c_fAimSign = -1.0f;
};

TEST_F(ShippedPlayTest, EveryNormalLevelCanBeCleared)
{
    ASSERT_FALSE(m_Themes.empty());
    int played = 0;
    for (const cTheme& theme : m_Themes)
        for (const cThemeLevel& level : theme.levels)
        {
            // The scrolling level's falling groups are its own widget's; the plain one cannot play them.
            if (level.scroller) continue;
            // Bosses fight back; the script plays bricks only.
            if (!level.bosses.empty()) continue;
            const int ticks = Play(level);
            EXPECT_GE(ticks, 0) << theme.name << " / " << level.name << ": " << TargetBricks()
                                << " bricks left" << LeftBricks();
            ++played;
            RecordProperty(theme.name + "/" + level.name, ticks / 30); // game seconds it took
        }
    EXPECT_GE(played, 15);
}

} // namespace
