// Fonts as scripts reach them: the container from GetFonts, fonts made by scripts, and character
// codes and slots that are out of range.
#include <gtest/gtest.h>

#include "gui_lua_test_util.h"

namespace
{

using orv::string;
using orv_test::cGUILuaTest;

TEST_F(cGUILuaTest, FontsMadeByScriptsBelongToTheFontManager)
{
    ASSERT_TRUE(
        Run("local f = cFont('narrow') f:SetWidth(65, 0.5) f = nil collectgarbage() collectgarbage()"))
        << m_Log.All();
    const unsigned slot = orv::g_pFontManager->Find("narrow");
    ASSERT_NE(slot, 0u);
    EXPECT_EQ(Eval("local fonts = GetFonts() r = fonts:Find('narrow') .. ' ' .. fonts:Count() .. ' ' .. "
                   "fonts:Find('none') .. ' ' .. fonts:GetAt(fonts:Find('narrow')):GetWidth(65)"),
              std::to_string(slot) + " " + std::to_string(orv::g_pFontManager->Count()) + " 0 0.5");
    orv::DestroyScript();
    EXPECT_EQ(orv::g_pFontManager->GetAt(slot)->GetWidth(65), 0.5f);
}

TEST_F(cGUILuaTest, FontSlotsAndCodesOutOfRangeNeverReachAnother)
{
    ASSERT_TRUE(Run("f = cFont('wide') f:SetWidth(65, 2) f:SetWidth(1, 3)"));
    // Slot 1 is 'wide'; the default answers for every other number, 2^32 + 1 included.
    for (const char* slot : {"-1", "99", "4294967297", "1.5"})
        EXPECT_EQ(Eval(string("local fonts = GetFonts() r = tostring(fonts:GetAt(") + slot +
                       ") == nil) .. fonts:GetAt(" + slot + "):GetWidth(65) .. fonts:Default():GetWidth(65)"),
                  "false11")
            << slot;
    EXPECT_EQ(Eval("r = GetFonts():GetAt(1):GetWidth(65)"), "2");
    // Codes above 255 are 1.0 and ignored; 2^32 + 65 is not 'A', nor 2^32 + 1 code 1.
    EXPECT_EQ(Eval("f:SetWidth(300, 0.25) f:SetWidth(4294967361, 0.25) f:SetWidth(-1, 0.25)\n"
                   "r = f:GetWidth(300) .. f:GetWidth(65) .. f:GetWidth(4294967297) .. f:GetWidth(1)"),
              "1213");
}

} // namespace
