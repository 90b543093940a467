// The least start-up: widgets that scripts make belong to the application object.
#include <lua.hpp>

#include "../core/game_test_util.h"
#include "app/startup.h"
#include "core/script.h"

namespace
{

using orv_test::cGameTest;

TEST_F(cGameTest, StartUpRunsSystemLuaAndScriptsMakeClearWidgets)
{
    MakeDirs(At("work/data/conf"));
    WriteFile(At("work/data/conf/system.lua"), "local w = cClearWidget('clear')\n"
                                               "w:SetColor(0.25, 0.5, 0.75)\n"
                                               "theEngine:SetFocusWidget('clear')\n"
                                               "w = nil collectgarbage()\n");
    ASSERT_EQ(chdir(At("work").c_str()), 0);
    EXPECT_TRUE(RunStartUp()) << m_Log.All();
    ASSERT_NE(m_pGame->m_pFocusWidget, nullptr);
    EXPECT_EQ(m_pGame->m_pFocusWidget->GetName(), "clear");
    ASSERT_EQ(m_pGame->m_Widgets.size(), 1u);
    // Collected by Lua, still owned by the application object: frames use it safely.
    RunFrame(0.1);
    RunFrame(0.1);
    ASSERT_EQ(chdir("/"), 0);
}

TEST_F(cGameTest, StartUpWithoutSystemLuaReportsFalse)
{
    ASSERT_EQ(chdir(m_Root.c_str()), 0);
    EXPECT_FALSE(RunStartUp());
    EXPECT_EQ(m_pGame->m_pFocusWidget, nullptr);
    ASSERT_EQ(chdir("/"), 0);
}

} // namespace
