// A level as the program holds it: listed with the application object, which deletes it at the end
// after the game application and its services are gone.
#include <gtest/gtest.h>

#include "core/game_test_util.h"
#include "effects/particle_holder.h"
#include "fixtures/scripted_objects.h"
#include "level/game_services.h"
#include "level/level.h"

namespace
{

using LevelLifetimeTest = orv_test::cGameTest;

TEST_F(LevelLifetimeTest, TheApplicationObjectDeletesItsLevelsWithoutServices)
{
    ASSERT_EQ(GetGameServices(), nullptr);
    cLevel* impact = new cLevel("impact");
    cLevel* scroller = new cLevel("scroller");
    EXPECT_EQ(m_pGame->m_Widgets.size(), 2u);
    EXPECT_EQ(m_pGame->m_Widgets[0], impact);
    for (cLevel* level : {impact, scroller})
    {
        cObject* brick = new orv_test::cScriptedObject(level, cObject::e_Brick, cObject::e_ListStatic);
        // An object that looks another up while it goes finds it only while that one lives.
        auto* ball = new orv_test::cScriptedObject(level, cObject::e_Ball, cObject::e_ListMoving);
        ball->onDestroy = [level, id = brick->GetId()](orv_test::cScriptedObject&) { level->GetObject(id)->GetType(); };
        level->SetState(e_lvlPlaying);
        level->Tick();
        level->Update(0.03f);
        level->Render();
    }
    EXPECT_NE(g_pParticles, nullptr);

    // The end of the program, as the fixture's TearDown would do it; the sanitizer watches.
    orv::g_pInput = m_pRealInput;
    m_pRealInput = nullptr;
    delete m_pGame;
    m_pGame = nullptr;
    orv::g_pGame = nullptr;
    EXPECT_EQ(g_pParticles, nullptr) << "gone with the last level";
    EXPECT_EQ(GetLevelCount(), 0);
}

} // namespace
