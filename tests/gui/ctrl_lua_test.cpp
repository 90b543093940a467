// The control classes as scripts see them: made in a window with the next id, inheriting the
// constants, and each bound method reaching the control's own operation; index arguments checked.
#include <gtest/gtest.h>

#include <map>

#include "gui/button_ctrl.h"
#include "gui/check_box_ctrl.h"
#include "gui/edit_ctrl.h"
#include "gui/frame_ctrl.h"
#include "gui/image_ctrl.h"
#include "gui/image_list_ctrl.h"
#include "gui/label_ctrl.h"
#include "gui/list_sys_ctrl.h"
#include "gui/progress_bar_ctrl.h"
#include "gui/slider_ctrl.h"
#include "gui/text_box_ctrl.h"
#include "gui_lua_test_util.h"

namespace
{

using orv::cCtrl;
using orv::cWindow;
using orv::string;

// Textures by name as the texture manager would give them.
const char* const c_Classes[] = {"cCtrl",
                                 "cImageCtrl",
                                 "cLabelCtrl",
                                 "cLabelSysCtrl",
                                 "cTextBoxSysCtrl",
                                 "cFrameCtrl",
                                 "cProgressBarSysCtrl",
                                 "cSliderCtrl",
                                 "cSliderSysCtrl",
                                 "cEditCtrl",
                                 "cEditSysCtrl",
                                 "cButtonSysCtrl",
                                 "cCheckBoxSysCtrl",
                                 "cListCtrl",
                                 "cListSysCtrl",
                                 "cImageListSysCtrl",
                                 "cToolbarSysCtrl"};

// Scripts reach the test window through the Lua global w and C++ through the window member, so a
// test can build controls in a chunk and then read them back with the controls' own getters. A
// binding that reached the wrong operation would show up as a wrong value on the C++ side.
class CtrlLuaTest : public orv_test::cGUILuaTest
{
protected:
    void SetUp() override
    {
        cGUILuaTest::SetUp();
        // These names must be known before a chunk calls SetTexture with them. The ids 3 to 6
        // differ, so an expected id also tells which name was looked up: 3 can come from 'bar' but
        // not from 'thumb'.
        m_Textures.emplace(std::map<string, unsigned>{{"bar", 3}, {"font", 4}, {"frame", 5}, {"thumb", 6}});
        window = MakeWindow("screen");
        ASSERT_TRUE(Run("w = theGUI:GetWindow('screen')"));
    }
    void TearDown() override
    {
        // The optional lets the textures end at a chosen moment, before the base fixture is taken
        // down, in the reverse of the order in SetUp.
        m_Textures.reset();
        cGUILuaTest::TearDown();
    }
    // Looks a control up by both name and C++ class. A miss is recorded with the name but does not
    // leave the function, so null can reach the caller; callers that dereference the result at
    // once depend on the chunk before them having made that control.
    template <class T> T* Find(const string& name) const
    {
        T* ctrl = window->FindControlAs<T>(name);
        EXPECT_NE(ctrl, nullptr) << name;
        return ctrl;
    }

    cWindow* window = nullptr;
    std::optional<orv_test::cTestTextures> m_Textures;
};

TEST_F(CtrlLuaTest, EveryClassIsMadeInItsWindowWithTheNextIdAndOutlivesTheState)
{
    // Each class name is called as a constructor and just the id is kept. Dropping the table and
    // collecting twice removes the Lua values, so the controls listed further down must be held by
    // the window and not by the script.
    string chunk = "local made = {}\n";
    for (const char* cls : c_Classes)
        chunk += string("made[#made + 1] = ") + cls + "(w, 'x" + cls + "'):GetID()\n";
    chunk += "r = table.concat(made, ' ') made = nil collectgarbage() collectgarbage()";
    EXPECT_EQ(Eval(chunk), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17");
    // A window starts with an unnamed cCtrl holding id 0, so the class at index i gets id i + 1:
    // cImageCtrl, at index 1, is listed as "cImageCtrl xcImageCtrl 2".
    std::vector<string> expected{"cCtrl unnamed 0"};
    for (size_t i = 0; i < std::size(c_Classes); ++i)
        expected.push_back(string(c_Classes[i]) + " x" + c_Classes[i] + " " + std::to_string(i + 1));
    EXPECT_EQ(Controls(*window), expected);

    // A control found again comes back as its own class, so its own methods are there.
    EXPECT_EQ(
        Eval(
            "local c = w:GetControl(w:FindControl('xcLabelSysCtrl')) c:SetText('again') c:SetColor(1, 0, 0)\n"
            "r = c:GetName()"),
        "xcLabelSysCtrl");
    EXPECT_EQ(Find<orv::cLabelSysCtrl>("xcLabelSysCtrl")->GetText(), "again");

    for (const char* cls : c_Classes)
    {
        // pcall keeps the constructor's error inside Lua, so the chunk itself succeeds and the
        // message can be read from the global err. The message has to begin its complaint with the
        // class's own name, which shows that the check works for derived classes too.
        ASSERT_TRUE(Run(string("ok, err = pcall(") + cls + ", nil, 'orphan')"));
        EXPECT_EQ(Global("ok"), "nil") << cls; // false is not a string
        EXPECT_NE(Global("err").find(string(cls) + ": a control needs a window"), string::npos)
            << Global("err");
    }
    // Seventeen classes plus the unnamed control. The refused constructor calls above have added
    // nothing to the window.
    EXPECT_EQ(window->GetControlCount(), std::size(c_Classes) + 1);
    // Ending the Lua state while the window still lives must leave the same names, classes and ids
    // in the same order.
    orv::DestroyScript();
    EXPECT_EQ(Controls(*window), expected);
}

TEST_F(CtrlLuaTest, EveryClassInheritsTheStateAndPartConstants)
{
    // The constants are read through each class's own table, so a class that is not linked to its
    // base in Lua would yield nil and fail in the concatenation. The value -1 has every bit set,
    // and 1048576 is 2 to the 20th.
    for (const char* cls : c_Classes)
        EXPECT_EQ(Eval(string("r = ") + cls + ".e_All .. ' ' .. " + cls + ".e_Visibility .. ' ' .. " + cls +
                       ".e_lstSelection"),
                  "-1 2 1048576")
            << cls;
    // The state is cleared with the constant taken from cImageCtrl and queried with the one from
    // cCtrl, so both spellings have to mean the same value. Scripts get a boolean back, hence
    // tostring.
    EXPECT_EQ(Eval("local c = cImageCtrl(w, 'i') c:DisableState(cImageCtrl.e_All) r = "
                   "tostring(c:GetState(cCtrl.e_All))"),
              "false");
}

TEST_F(CtrlLuaTest, ImagesFramesLabelsAndTextBoxes)
{
    // The pointer is not kept because the font is found by name through g_pFontManager below. It
    // has to exist before the chunk runs, since SetFontPrt('thin') looks it up.
    new orv::cFont("thin");
    // The third argument of SetSize chooses the part: 0 sizes the control itself, while
    // e_frmBorder sets the frame's border and is read back as GetBorderSize.
    ASSERT_TRUE(
        Run("local i = cImageCtrl(w, 'image') i:SetTexture('bar') i:SetPos(10, 20, 0) i:SetSize(30, 40, 0)\n"
            "local f = cFrameCtrl(w, 'frame') f:SetTexture('frame') f:DrawInnerRect(false)\n"
            "f:SetSize(4, 5, cCtrl.e_frmBorder)\n"
            "local l = cLabelCtrl(w, 'label') l:SetTexture('font') l:SetFontPrt('thin')\n"
            "l:SetSizePrt(10, 12, 1) l:SetAlign(cAlign.Right + cAlign.Top) l:SetText('hello')\n"
            "local s = cLabelSysCtrl(w, 'sys') s:SetColor(1, 0, 0)\n"
            "local v = cLabelSysCtrl(w, 'vec') v:SetColor(vec3(0, 0, 1))\n"
            "local t = cTextBoxSysCtrl(w, 'box') t:SetSize(40, 100, 0) t:SetText('one two three')"))
        << m_Log.All();
    const orv::cImageCtrl* image = Find<orv::cImageCtrl>("image");
    EXPECT_EQ(image->GetTexture(), 3u);
    EXPECT_EQ(image->GetRect(), rectf(10, 20, 30, 40));
    const orv::cFrameCtrl* frame = Find<orv::cFrameCtrl>("frame");
    EXPECT_EQ(frame->GetTexture(), 5u);
    EXPECT_FALSE(frame->IsInnerDrawn());
    EXPECT_EQ(frame->GetBorderSize(), vec2(4, 5));
    const orv::cLabelCtrl* label = Find<orv::cLabelCtrl>("label");
    EXPECT_EQ(label->GetText(), "hello");
    EXPECT_EQ(label->GetTexture(), 4u);
    EXPECT_EQ(label->GetFont(), orv::g_pFontManager->Find("thin"));
    // The comparison above would also hold if both sides were 0, so this rules out a font that was
    // not found.
    EXPECT_NE(label->GetFont(), 0u);
    EXPECT_EQ(label->GetCharWidth(), 10.0f);
    EXPECT_EQ(label->GetCharHeight(), 12.0f);
    EXPECT_EQ(label->GetCharSpacing(), 1.0f);
    // The script adds two alignment flags, and their sum has to arrive unchanged.
    EXPECT_EQ(label->GetAlign(), 12);
    // SetColor takes either three numbers or one vec3. Components from 0 to 1 become bytes under a
    // full alpha byte: (1, 0, 0) gives FF FF 00 00 and (0, 0, 1) gives FF 00 00 FF.
    EXPECT_EQ(Find<orv::cLabelSysCtrl>("sys")->GetColor(), 0xFFFF0000u);
    EXPECT_EQ(Find<orv::cLabelSysCtrl>("vec")->GetColor(), 0xFF0000FFu);
    // Just the first 13 characters, the whole length of "one two three", are compared; whatever
    // the text box holds after them is left open.
    EXPECT_EQ(Find<orv::cTextBoxSysCtrl>("box")->GetText().compare(0, 13, "one two three"), 0);
    // The plain label has no colour setters.
    ExpectError("w:GetControl(w:FindControl('label')):SetColor(1, 1, 1)", "SetColor");
}

TEST_F(CtrlLuaTest, ButtonsCheckBoxesProgressBarsSlidersAndEdits)
{
    // Controls built from parts take the part as the last argument of SetTexture, so the button's
    // 'frame' goes to its normal frame and 'font' to its caption. The values checked / high /
    // slider / edit are left in globals for the C++ side, and high is read before the second
    // SetValue replaces it.
    ASSERT_TRUE(Run(
        "local b = cButtonSysCtrl(w, 'button') b:SetText('Go') b:SetSizePrt(9, 11, 0)\n"
        "b:SetTexture('frame', cCtrl.e_btnNormal) b:SetTexture('font', cCtrl.e_btnFont) b:SetColor(0, 1, 0)\n"
        "local c = cCheckBoxSysCtrl(w, 'check') c:SetText('On') c:SetCheck(true)\n"
        "c:SetTexture('thumb', cCtrl.e_cbPush)\n"
        "checked = tostring(c:IsChecked())\n"
        "local p = cProgressBarSysCtrl(w, 'progress') p:SetTexture('bar') p:SetSize(200, 10, 0)\n"
        "p:SetValue(2) high = p:GetValue() p:SetValue(0.25)\n"
        "local s = cSliderSysCtrl(w, 'slider') s:SetMinMax(0, 10) s:SetValue(4) s:SetVertical(true)\n"
        "s:SetTexture('thumb', cCtrl.e_sldImage)\n"
        "slider = s:GetValue() .. ' ' .. s:GetMin() .. ' ' .. s:GetMax() .. ' ' .. tostring(s:IsVertical())\n"
        "local e = cEditSysCtrl(w, 'edit') e:SetMaxLength(3) e:SetText('abc') e:SetTexture('font', "
        "cCtrl.e_edtFont)\n"
        "e:SetColor(0, 0, 1) e:SetAlign(cAlign.Center) e:SetSizePrt(7, 8, 0) edit = e:GetText()"))
        << m_Log.All();
    auto* button = Find<orv::cButtonSysCtrl>("button");
    EXPECT_EQ(button->GetText(), "Go");
    EXPECT_EQ(button->GetNormalFrame().GetTexture(), 5u);
    EXPECT_EQ(button->GetCaption().GetTexture(), 4u);
    EXPECT_EQ(button->GetCaption().GetColor(), 0xFF00FF00u);
    // SetSizePrt on the button sizes the characters of its caption, not the button.
    EXPECT_EQ(button->GetCaption().GetCharWidth(), 9.0f);
    EXPECT_EQ(Global("checked"), "true");
    auto* check = Find<orv::cCheckBoxSysCtrl>("check");
    EXPECT_TRUE(check->IsChecked());
    EXPECT_EQ(check->GetText(), "On");
    EXPECT_EQ(check->GetCheckedImage().GetTexture(), 6u);
    // The progress value 2 was cut down to 1, the top of its range.
    EXPECT_EQ(Global("high"), "1");
    // The bar's rectangle shrinks with its value: 200 wide at 0.25 is 50.
    EXPECT_EQ(Find<orv::cProgressBarSysCtrl>("progress")->GetRect().w, 50.0f);
    EXPECT_EQ(Global("slider"), "4 0 10 true");
    EXPECT_EQ(Find<orv::cSliderSysCtrl>("slider")->GetThumb().GetTexture(), 6u);
    EXPECT_EQ(Global("edit"), "abc");
    auto* edit = Find<orv::cEditSysCtrl>("edit");
    EXPECT_EQ(edit->GetLabel().GetTexture(), 4u);
    EXPECT_EQ(edit->GetLabel().GetColor(), 0xFF0000FFu);

    // A length that is no whole number in range would alias another one: refused, the old one kept.
    m_Log.entries.clear();
    // 4294967298 is 2^32 + 2 and would turn into a length of 2 if cut to 32 bits, while -1 would
    // turn into the largest unsigned length. Each call has to log one entry, and the log was
    // cleared first so that two is the exact count.
    ASSERT_TRUE(
        Run("local e = w:GetControl(w:FindControl('edit')) e:SetMaxLength(-1) e:SetMaxLength(4294967298)"));
    EXPECT_EQ(edit->GetMaxLength(), 3u);
    EXPECT_EQ(m_Log.entries.size(), 2u) << m_Log.All();
    EXPECT_NE(m_Log.All().find("SetMaxLength: -1 is not a length"), string::npos) << m_Log.All();
}

TEST_F(CtrlLuaTest, ListIndicesFromLuaNeverAliasAnItem)
{
    // The list stays in the global l because the later chunks go on using it. On insertion, -1 and
    // a position far past the end both append, which gives a, b, c with data 10, 11, 12.
    ASSERT_TRUE(
        Run("l = cListSysCtrl(w, 'list') l:SetSize(100, 100, 0) l:SetSize(100, 10, cCtrl.e_lstItems)\n"
            "l:SetTexture('font', cCtrl.e_lstItems) l:SetColor(1, 0, 0, cCtrl.e_lstNormal)\n"
            "l:InsertItem(0, 'a', 10) l:InsertItem(-1, 'b', 11) l:InsertItem(1e12, 'c', 12)\n"
            "l:SetItemText(1, 'B') l:SetMultiselect(true)"))
        << m_Log.All();
    EXPECT_EQ(Eval("r = l:GetItemCount() .. l:GetItemText(0) .. l:GetItemText(1) .. l:GetItemText(2)"),
              "3aBc");
    // Item 1 is not reached by 2^32 + 1, nor item 0 by 2^32 or 0.5.
    EXPECT_EQ(
        Eval("r = l:GetItemData(1) .. ' ' .. l:GetItemData(4294967297) .. ' ' .. l:GetItemData(-1) .. ' ' .. "
             "'[' .. l:GetItemText(4294967296) .. l:GetItemText(0.5) .. ']'"),
        "11 0 0 []");
    // Cut to 32 bits, the first two indices would be 1 and 2, which exist. DeleteItem(-1) has to
    // do nothing, although -1 means the end for InsertItem. The last call is a proper selection,
    // so that the next check has something to find.
    ASSERT_TRUE(Run("l:SetItemData(4294967297, 99) l:SelectItem(4294967298, true, false) l:DeleteItem(-1)\n"
                    "l:SelectItem(2, true, false)"));
    // Three items remain and item 1 keeps its data 11. The first selected item is 2; asking for
    // selection number -1 gives 3, which equals the item count and so is no item's index.
    EXPECT_EQ(Eval("r = l:GetItemCount() .. ' ' .. l:GetItemData(1) .. ' ' .. l:GetSelectedItem(0) .. ' ' .. "
                   "l:GetSelectedItem(-1) .. ' ' .. tostring(l:IsSelectedItem(2)) .. "
                   "tostring(l:IsSelectedItem(-1))"),
              "3 11 2 3 truefalse");
    // Bad scroll positions leave the first visible item at 0. The visible count is the number of
    // rows that fit, 100 / 10 = 10, and not the three items present. 4294967296 would be item 0 if
    // cut to 32 bits, yet it is reported as not visible.
    EXPECT_EQ(
        Eval(
            "l:SetFirstVisible(-1) l:EnsureVisible(-1) r = l:GetFirstVisible() .. tostring(l:IsVisible(0)) "
            ".. "
            "tostring(l:IsVisible(4294967296)) .. ' ' .. l:GetVisibleCount() .. tostring(l:IsMultiselect())"),
        "0truefalse 10true");
    // Later items move down after a deletion, so 'B' is now item 0.
    EXPECT_EQ(Eval("l:DeleteItem(0) r = l:GetItemCount() .. l:GetItemText(0)"), "2B");
    EXPECT_EQ(Eval("l:DeleteAllItems() r = l:GetItemCount()"), "0");
}

TEST_F(CtrlLuaTest, ImageListsAndToolbarsAreFilledWithPictures)
{
    // Every inserted picture carries a texture name, a UV rectangle and a data number; the data
    // numbers are what later tell the order of the items.
    ASSERT_TRUE(
        Run("local i = cImageListSysCtrl(w, 'images') i:InsertImage(0, 'thumb', rectf(0, 0, 0.5, 0.5), 7)\n"
            "local t = cToolbarSysCtrl(w, 'tools') t:InsertImage(-1, 'bar', rectf(0, 0, 1, 1), 1)\n"
            "t:InsertImage(0, 'frame', rectf(0, 0, 1, 1), 2)\n"
            "r = i:GetItemCount() .. i:GetItemData(0) .. t:GetItemCount() .. t:GetItemData(0) .. "
            "t:GetItemData(1)"))
        << m_Log.All();
    // One image with data 7; the toolbar's second image went in front of the first.
    EXPECT_EQ(Global("r"), "1"
                           "7"
                           "2"
                           "2"
                           "1");
    // The cast is unchecked and relies on an image list keeping its pictures as cImageCtrl.
    // Texture 6 is 'thumb', so the name given to InsertImage reached the item.
    EXPECT_EQ(
        static_cast<const orv::cImageCtrl*>(Find<orv::cImageListSysCtrl>("images")->GetItem(0))->GetTexture(),
        6u);
    // The text list's insertion is not an image list's.
    ExpectError("w:GetControl(w:FindControl('images')):InsertItem(0, 'text', 1)", "InsertItem");
}

} // namespace
