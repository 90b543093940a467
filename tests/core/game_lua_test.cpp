// The Lua class cGame as scripts see it through "theEngine".
#include <lua.hpp>

#include "core/script.h"
#include "game_test_util.h"

namespace
{

class cGameLuaTest : public orv_test::cGameTest
{
protected:
    // Runs the chunk and returns the global "r" as text.
    std::string Eval(const std::string& chunk)
    {
        // A failed chunk is reported but does not stop the test, and "r" then still holds what an
        // earlier chunk left there.
        EXPECT_TRUE(orv::g_pScript->DoString(chunk)) << chunk << "\n" << m_Log.All();
        lua_State* L = orv::g_pScript->GetState();
        lua_getglobal(L, "r");
        const char* s = lua_tostring(L, -1);
        // lua_tostring gives null for booleans, tables and nil, so chunks wrap such results in
        // tostring(). The text is copied before the pop, after which Lua may collect it.
        const std::string value = s ? s : "nil";
        lua_pop(L, 1);
        return value;
    }
};

TEST_F(cGameLuaTest, PathEnumerationAndMembers)
{
    ASSERT_NE(orv::g_pScript, nullptr);
    // Lua's ".." turns each number into text, so one comparison checks all four values and their
    // order.
    EXPECT_EQ(Eval("r = cGame.e_ExePath .. cGame.e_StaticPath .. cGame.e_AppPath .. cGame.e_UserPath"),
              "0123");
    EXPECT_EQ(Eval("local w, h = theEngine:GetClientSize() r = type(w) .. ' ' .. type(h)"), "number number");
    EXPECT_EQ(Eval("r = tostring(theEngine:IsWindowed())"), "true");
    Eval("theEngine:SetWindowTitle('Other title') theEngine:EnableConsole(true) r = "
         "theEngine:PauseWidget(true)");
    EXPECT_EQ(m_pGame->m_strTitle, "Other title");
    EXPECT_TRUE(m_pGame->m_bConsoleEnabled);
    EXPECT_EQ(m_pGame->m_nPause, 1);
    EXPECT_EQ(Eval("r = tostring(theGUI ~= nil)"), "true");
    // No script can make a second engine object.
    EXPECT_EQ(Eval("r = tostring(pcall(function() return cGame() end))"), "false");
}

TEST_F(cGameLuaTest, ExitPostsTheQuitWithItsCode)
{
    // Codes the system cannot keep end with 1 and a warning, never wrapped to 0 (256) or another code.
    const struct
    {
        // Lua source, not a number: "2^31" and "0/0" are evaluated by the script, which lets the
        // table pass huge values, NaN and infinity.
        const char* code;
        unsigned expected;
        bool warned;
    } cases[] = {{"37", 37, false}, {"0", 0, false},   {"255", 255, false},     {"256", 1, true},
                 {"-1", 1, true},   {"2^31", 1, true}, {"4294967296", 1, true}, {"1e300", 1, true},
                 {"0/0", 1, true},  {"3.5", 1, true},  {"-math.huge", 1, true}};
    for (const auto& c : cases)
    {
        // Without this, a warning from an earlier row would count for this one.
        m_Log.entries.clear();
        Eval(std::string("theEngine:Exit(") + c.code + ")");
        wnd::cMessage msg;
        ASSERT_TRUE(wnd::PeekMessage(&msg, true)) << c.code;
        EXPECT_EQ(msg.message, wnd::WM_QUIT) << c.code;
        EXPECT_EQ(msg.wParam, c.expected) << c.code;
        EXPECT_EQ(m_Log.All().find("outside 0..255") != std::string::npos, c.warned) << c.code << m_Log.All();
        // Leaves no quit message behind for the next row to read.
        wnd::ResetMessageQueue();
    }
}

TEST_F(cGameLuaTest, SetFocusWidgetFromScript)
{
    // The pointer is not kept, as the script finds the widget by its name.
    new orv_test::cRecordingWidget("menu");
    Eval("theEngine:SetFocusWidget('menu')");
    ASSERT_NE(m_pGame->m_pFocusWidget, nullptr);
    EXPECT_EQ(m_pGame->m_pFocusWidget->GetName(), "menu");
}

TEST_F(cGameLuaTest, InfoWritesTheSectionsAsked)
{
    m_Log.entries.clear();
    Eval("info('cpu os video')");
    const std::string all = m_Log.All();
    const char* const order[] = {
        "System Information", "CPU:\n  Count: ", "Operating System:\n  ",
        "Video:\n  Adapter: ", "---------------------------------------------------------------"};
    size_t at = 0;
    for (const char* piece : order)
    {
        // Each search starts where the last piece was found, so the sections must also appear in
        // this order.
        const size_t found = all.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << "\n" << all;
        at = found;
    }
    // Emptied again, or the CPU section from the first call would still be found below.
    m_Log.entries.clear();
    Eval("info('res')");
    EXPECT_EQ(m_Log.All().find("CPU:"), std::string::npos);
    EXPECT_NE(m_Log.All().find("Resolutions:\n    1) 1024x 768, 32 - "), std::string::npos) << m_Log.All();
}

} // namespace
