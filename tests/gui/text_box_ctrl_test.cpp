// Text boxes: wrapping at spaces and line feeds, the line limit of the height (also for heights and
// character sizes that are no numbers), colour codes, line placement, moving and drawing.
#include <climits>
#include <cmath>
#include <limits>

#include "gui/gui_test_util.h"
#include "gui/text_box_ctrl.h"

namespace orv_test
{
namespace
{

using orv::cAlign;
using orv::cTextBoxSysCtrl;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Characters are 10 by 10 without spacing unless a test changes that, so a text of n characters is
// 10n wide and a box of height h has room for h / 10 lines.
class TextBoxTest : public cGUITest
{
protected:
    void SetUp() override
    {
        cGUITest::SetUp();
        w = MakeWindow("w");
        box = new cTextBoxSysCtrl(w, "tbHelp");
        box->SetSizePrt(10, 10, 0);
    }
    // Position, size and text are all set on each call, so one box can serve a whole table without
    // keeping anything from the row before.
    void Lay(const orv::string& text, float width, float height, float x = 100, float y = 200)
    {
        box->SetPos(x, y, 0);
        box->SetSize(width, height, 0);
        box->SetText(text);
    }

    cWindow* w = nullptr;
    cTextBoxSysCtrl* box = nullptr;
};

// A line fits when it is narrower than the box, not when it is equal: "aaa bbb" is 70 wide and
// fits in 71 but not in 70. A ^ with eight characters after it is a code of no width, so
// "^FF0000FFab cd" measures 50. With fewer than eight after it, the ^ counts as a character.
TEST_F(TextBoxTest, WordsWrapAtSpacesAndLineFeedsWithinTheWidthAndTheHeight)
{
    using Lines = std::vector<orv::string>;
    struct
    {
        const char* what;
        const char* text;
        float width, height;
        Lines lines;
    } cases[] = {
        {"two words, room for one", "aaa bbb", 50, 20, {"aaa", "bbb"}},
        {"two words fit", "aaa bbb", 71, 20, {"aaa bbb"}},
        {"a line as wide as the box does not fit", "aaa bbb", 70, 20, {"aaa", "bbb"}},
        {"a first word as wide as the box leaves the first line empty",
         "aaaaa b",
         50,
         30,
         {"", "aaaaa", "b"}},
        {"two spaces stay two", "a  b", 100, 20, {"a  b"}},
        {"spaces at a line's start are dropped", "  a", 100, 20, {"a"}},
        {"a line feed ends a line although the words fit", "a\nb", 100, 30, {"a", "b"}},
        {"a line feed at the end gives an empty last line", "a\n", 100, 30, {"a", ""}},
        {"lines beyond the height are dropped", "a b c", 15, 20, {"a", "b"}},
        {"a box lower than a character keeps one line", "aaa bbb ccc", 50, 5, {"aaa"}},
        {"without height one line", "aaa bbb", 50, 0, {"aaa"}},
        {"a negative height keeps one line", "aaa bbb", 50, -30, {"aaa"}},
        {"a height that is no number keeps one line", "aaa bbb", 50, kNaN, {"aaa"}},
        {"an infinite height keeps one line", "aaa bbb", 50, kInf, {"aaa"}},
        {"a huge height keeps every line", "a b c d", 15, 3e38f, {"a", "b", "c", "d"}},
        {"a colour code takes no width", "^FF0000FFab cd", 51, 20, {"^FF0000FFab cd"}},
        {"the code is not split from its word", "ab ^FF0000FFcd", 50, 20, {"ab", "^FF0000FFcd"}},
        {"^^ and seven more characters are one code", "^^1234567x yy", 41, 20, {"^^1234567x yy"}},
        {"a ^ near the end is a character", "ab ^12", 61, 20, {"ab ^12"}},
        {"a ^ near the end takes its width", "ab ^12", 60, 20, {"ab", "^12"}},
        {"a code ending at the last character", "ab ^FF0000FF", 31, 20, {"ab ^FF0000FF"}},
        {"empty text", "", 100, 20, {""}},
    };
    for (const auto& c : cases)
    {
        Lay(c.text, c.width, c.height);
        EXPECT_EQ(box->GetLines(), c.lines) << c.what;
        // Drawing takes a position for each line, so the two lists must keep the same length, also
        // for empty text, which still gives one empty line.
        EXPECT_EQ(box->GetLinePositions().size(), box->GetLines().size()) << c.what;
    }
}

// The quotient is cut to whole lines: 25 / 10 gives 2. One too large for an int stops at INT_MAX,
// since converting it would be undefined, while an infinite or undefined quotient and sizes of
// zero or less give 0.
TEST_F(TextBoxTest, TheLineLimitIsTheHeightInCharactersOrNoneForSizesThatAreNoNumbers)
{
    struct
    {
        float h, ch;
        int lines;
    } cases[] = {
        {25, 10, 2},         {9.99f, 10, 0},         {30, 10, 3},        {10, 0, 0},
        {10, -1, 0},         {10, kNaN, 0},          {kNaN, 10, 0},      {kInf, 10, 0},
        {10, kInf, 0},       {-10, 10, 0},           {1e10f, 1e-30f, 0}, // the quotient overflows to infinity
        {3e38f, 1, INT_MAX}, {1e9f, 1e-3f, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cTextBoxSysCtrl::GetMaxLineCount(c.h, c.ch), c.lines) << c.h << " / " << c.ch;

    // A character height of 0 keeps one line and stays defined.
    box->SetSizePrt(10, 0, 0);
    Lay("aaa bbb", 50, 100);
    // The limit is 0 here, but the box keeps its first line anyway and drops "bbb".
    EXPECT_EQ(box->GetLines(), std::vector<orv::string>({"aaa"}));
}

TEST_F(TextBoxTest, TheTextGetsItsFinalSpaceOnce)
{
    Lay("aaa bbb", 50, 20);
    // Layout appends a space to the stored text, which callers can see through GetText. Wrapping
    // again must find it there, or the text would grow with every resize.
    EXPECT_EQ(box->GetText(), "aaa bbb ");
    box->SetSize(60, 20, 0);
    EXPECT_EQ(box->GetText(), "aaa bbb ");
    Lay("a\n", 100, 30);
    // A text that ends in a line feed gets no space, as one would stand on the empty last line.
    EXPECT_EQ(box->GetText(), "a\n");
}

TEST_F(TextBoxTest, LinesAreStackedFromTheBlocksBottomAndAlignedEachByItsWidth)
{
    box->SetSizePrt(10, 10, 2); // advances of 12, a word of n letters 12n
    Lay("aaaa bb", 60, 50);     // "aaaa" 48, "bb" 24: two lines, bottom left
    // The y axis points up, so the first line has the larger y. The block is two lines of 10 high
    // and stands on the bottom at 200, which puts the lines at 210 and 200.
    std::vector<vec2> expected = {{100, 210}, {100, 200}};
    EXPECT_EQ(box->GetLinePositions(), expected);
    EXPECT_EQ(box->GetTextRect(), rectf(100, 200, 46, 20)); // widest line less one spacing

    box->SetAlign(cAlign::e_Right | cAlign::e_Top);
    // The spacing after a line's last letter does not count, which leaves 46 and 22. Each line is
    // shifted by its own width, and the block of 20 moves up to 200 + 50 - 20 = 230.
    expected = {{100 + 60 - 46, 240}, {100 + 60 - 22, 230}};
    EXPECT_EQ(box->GetLinePositions(), expected);
    EXPECT_EQ(box->GetTextRect(), rectf(114, 230, 46, 20));

    box->SetAlign(cAlign::e_Center | cAlign::e_Middle);
    // Half of the free space goes to each side: (60 - 46) / 2 = 7, (60 - 22) / 2 = 19, and (50 -
    // 20) / 2 = 15 upwards.
    expected = {{100 + 7, 225}, {100 + 19, 215}};
    EXPECT_EQ(box->GetLinePositions(), expected);
    EXPECT_EQ(box->GetTextRect(), rectf(107, 215, 46, 20));

    // The whole rectangle is hit, not only the text.
    EXPECT_TRUE(box->HitTest(101, 249));
    // The right edge, 100 + 60, is already outside.
    EXPECT_FALSE(box->HitTest(160, 249));
}

TEST_F(TextBoxTest, MovingKeepsTheBreaksWhileResizingWrapsAgain)
{
    Lay("aaa bbb", 50, 20);
    box->SetPos(300, 100, 0); // the same breaks, moved
    std::vector<vec2> expected = {{300, 110}, {300, 100}};
    EXPECT_EQ(box->GetLinePositions(), expected);
    EXPECT_EQ(box->GetRect(), rectf(300, 100, 50, 20));
    EXPECT_EQ(box->GetTextRect(), rectf(300, 100, 30, 20));

    // Seven characters need 70, which fits in 100, so the two lines become one again.
    box->SetSize(100, 20, 0);
    EXPECT_EQ(box->GetLines(), std::vector<orv::string>({"aaa bbb"}));
    box->OffsetPos(-100, 0, 0);
    EXPECT_EQ(box->GetLinePositions(), std::vector<vec2>({{200, 100}}));
}

// A code colours the text after it, and wrapping may put that text on a later line. The colour the
// batch reports after one line is therefore the starting colour of the next.
TEST_F(TextBoxTest, LinesAreDrawnFirstToLastWithTheColourPassedOn)
{
    box->SetColor(1, 1, 1);
    Lay("^FF0000FFaaa bbb", 50, 20);
    const unsigned red = 0xFFFF0000u;
    batch.textColorOut = &red; // what the first line's code leaves
    box->Draw();
    ASSERT_EQ(batch.texts.size(), 2u);
    // The code stays in the line's text, since it is the batch that has to act on it.
    EXPECT_EQ(batch.texts[0].text, "^FF0000FFaaa");
    EXPECT_EQ(batch.texts[0].pos, vec2(100, 210));
    EXPECT_EQ(batch.texts[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(batch.texts[1].text, "bbb");
    EXPECT_EQ(batch.texts[1].pos, vec2(100, 200));
    EXPECT_EQ(batch.texts[1].color, red);
}

} // namespace
} // namespace orv_test
