// Sliders and the progress bar: clamping, ranges, non-finite input, thumb placement, dragging
// through the window's own mouse routing.
#include <cfloat>
#include <cmath>
#include <limits>

#include "gui/ctrl_input_test_util.h"
#include "gui/progress_bar_ctrl.h"
#include "gui/slider_ctrl.h"

namespace orv_test
{
namespace
{

using orv::cProgressBarSysCtrl;
using orv::cSliderCtrl;
using orv::cSliderSysCtrl;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The tests share a 200 by 20 track at (100, 200) and a 10 by 30 thumb. With the default range of
// 0 to 100, one unit is two pixels of track, which is where the positions and drag values below
// come from.
class SliderTest : public cCtrlInputTest
{
protected:
    void SetUp() override
    {
        cCtrlInputTest::SetUp();
        slider = new cSliderSysCtrl(w, "slVolume");
        slider->SetSize(10, 30, cCtrl::e_sldImage);
        slider->SetPos(100, 200, 0);
        slider->SetSize(200, 20, 0);
        Watch({cGUI::e_sldChange});
    }
    // The value travels as an unsigned message parameter, so a negative one is expected as its
    // two's complement bits: -8 becomes 0xFFFFFFF8.
    orv::string Change(unsigned value) const { return Line("w", cGUI::e_sldChange, value, slider->GetID()); }
    rectf Thumb() const { return slider->GetThumbRect(); }

    cSliderSysCtrl* slider = nullptr;
};

TEST_F(SliderTest, ValuesAreClampedToTheRangeAndNonFiniteOnesIgnored)
{
    EXPECT_EQ(slider->GetMin(), 0.0f);
    EXPECT_EQ(slider->GetMax(), 100.0f);
    EXPECT_EQ(slider->GetValue(), 50.0f);
    struct
    {
        float in, out;
    } values[] = {{150, 100}, {-5, 0}, {42.5f, 42.5f}, {kNaN, 42.5f}, {kInf, 42.5f}, {-kInf, 42.5f}, {0, 0}};
    // The rows depend on their order. The three non-finite inputs expect 42.5 because the row
    // before them left that value in the slider.
    for (const auto& v : values)
    {
        slider->SetValue(v.in);
        EXPECT_EQ(slider->GetValue(), v.out) << v.in;
        EXPECT_TRUE(std::isfinite(Thumb().x)) << v.in;
    }
    EXPECT_TRUE(Delivered().empty()) << "SetValue does not notify";
}

TEST_F(SliderTest, RangesReclampTheValueAndAnInvertedOneIsEmpty)
{
    struct
    {
        float min, max, value; // set before the range
        float outMin, outMax, outValue;
    } ranges[] = {
        {10, 5, 50, 10, 10, 10},    // min > max: [min, min]
        {0, 10, 50, 0, 10, 10},     // the value comes down with the maximum
        {20, 30, 5, 20, 30, 20},    // and up with the minimum
        {kNaN, 10, 50, 0, 100, 50}, // non-finite bounds change nothing
        {0, kInf, 50, 0, 100, 50},
        {-kInf, kNaN, 50, 0, 100, 50},
        {-FLT_MAX, FLT_MAX, 50, -FLT_MAX, FLT_MAX, 50},
    };
    for (const auto& r : ranges)
    {
        // Each row starts again from 0 to 100, as the row before may have left a range that would
        // clamp r.value too early. The value goes in before the new range, so that SetMinMax
        // itself has to do the clamping.
        slider->SetMinMax(0, 100);
        slider->SetValue(r.value);
        slider->SetMinMax(r.min, r.max);
        EXPECT_EQ(slider->GetMin(), r.outMin) << r.min << " " << r.max;
        EXPECT_EQ(slider->GetMax(), r.outMax) << r.min << " " << r.max;
        EXPECT_EQ(slider->GetValue(), r.outValue) << r.min << " " << r.max;
        // In the last row the length of the range, FLT_MAX less -FLT_MAX, overflows a float to
        // infinity, and the thumb must still get a finite place.
        EXPECT_TRUE(std::isfinite(Thumb().x));
    }
}

TEST_F(SliderTest, TheThumbCentresOnTheValueStaysOnTheTrackAndIsCentredAcrossIt)
{
    struct
    {
        float value;
        float x;
    } cases[] = {{50, 195}, {0, 100}, {100, 290}, {1, 100}, {99, 290}, {25, 145}};
    // The thumb starts at track start plus value share minus half its length: 50 gives 100 + 100 -
    // 5 = 195. Near the ends it is held on the track: 1 would give 97 and becomes 100, while 99
    // would give 293 and becomes 290. Across the track it is centred, 200 + 10 - 15 = 195, so it
    // sticks out on both sides.
    for (const auto& c : cases)
    {
        slider->SetValue(c.value);
        EXPECT_EQ(Thumb(), rectf(c.x, 195, 10, 30)) << c.value;
    }
    // An empty range puts the thumb at the start.
    slider->SetMinMax(7, 7);
    EXPECT_EQ(Thumb().x, 100.0f);
    // A thumb longer than the track: the upper limit wins.
    slider->SetSize(300, 30, cCtrl::e_sldImage);
    // The lower limit is the track's start, 100, and the upper one is the track's end less the
    // thumb, 300 - 300 = 0. They contradict each other, and applying the upper one last gives 0.
    EXPECT_EQ(Thumb().x, 0.0f);
    // A position set by hand lasts until the next layout.
    slider->SetSize(10, 30, cCtrl::e_sldImage);
    slider->SetMinMax(0, 100);
    slider->SetValue(50);
    slider->GetThumb().SetPos(0, 0, 0);
    // The value is 50 already. SetValue has to lay out the thumb even when nothing changes, or it
    // would stay where it was put by hand.
    slider->SetValue(50);
    EXPECT_EQ(Thumb().x, 195.0f);
}

TEST_F(SliderTest, VerticalSlidersPlaceTheThumbUpTheTrackOnlyFromTheNextLayout)
{
    slider->SetSize(20, 200, 0);
    slider->SetSize(30, 10, cCtrl::e_sldImage);
    // This is still the horizontal layout, although both sizes are already those of an upright
    // slider.
    const rectf before = Thumb();
    slider->SetVertical(true);
    EXPECT_TRUE(slider->IsVertical());
    EXPECT_EQ(Thumb(), before);
    slider->SetValue(50);
    // Along the track the centre is 200 + 100 = 300, so the thumb starts at 295. Across it the
    // thumb starts at 100 + 10 - 15 = 95.
    EXPECT_EQ(Thumb(), rectf(95, 295, 30, 10));
    slider->SetValue(100);
    // Unclamped this would be 395. The limit is the track's end less the thumb, 400 - 10 = 390.
    EXPECT_EQ(Thumb(), rectf(95, 390, 30, 10));
}

// The last argument picks the part: the border size reaches the track, the image's size and
// texture rectangle reach the thumb, and 0 stands for the slider's own rectangle, which is the
// track's.
TEST_F(SliderTest, PartsRouteToTheThumbOrTheTrack)
{
    slider->SetSize(4, 5, cCtrl::e_frmBorder);
    EXPECT_EQ(slider->GetTrack().GetBorderSize(), vec2(4, 5));
    EXPECT_EQ(slider->GetBarRect(), rectf(100, 200, 200, 20));
    slider->SetUVPos(0.5f, 0.25f, cCtrl::e_sldImage);
    slider->SetUVSize(0.5f, 0.75f, cCtrl::e_sldImage);
    EXPECT_EQ(slider->GetThumb().GetUVRect(), rectf(0.5f, 0.25f, 0.5f, 0.75f));
    // The thumb's texture calls must leave the track's rectangle at its full default.
    EXPECT_EQ(slider->GetTrack().GetUVRect(), rectf(0, 0, 1, 1));
    slider->OffsetPos(10, 1, 0);
    EXPECT_EQ(slider->GetRect(), rectf(110, 201, 200, 20));
    EXPECT_EQ(Thumb(), rectf(205, 196, 10, 30)) << "the layout follows the track";

    batch.Clear();
    slider->Draw();
    EXPECT_EQ(batch.calls, std::vector<orv::string>({"frame default", "quad default"})) << "the track, then the thumb";
    EXPECT_STREQ(slider->GetTypeName(), "cSliderSysCtrl");
}

TEST_F(SliderTest, DraggingPostsTheClampedValueWhileTheButtonIsDown)
{
    // Not yet focused, a press on the track still moves the thumb under the pointer.
    Press(161, 210);
    EXPECT_TRUE(slider->IsFocused());
    EXPECT_TRUE(slider->IsDragging());
    // The press lies 61 pixels along the track, which is 30.5. The slider keeps the fraction,
    // while the message carries it truncated to 30. Delivered() also empties the journal, so later
    // checks see just what came after.
    EXPECT_EQ(Delivered(), cJournal({Change(30)}));
    EXPECT_EQ(slider->GetValue(), 30.5f);

    cJournal expected;
    for (int x = 100; x <= 360; x += 20)
    {
        MoveTo(x, 215);
        // From 300 on the pointer is past the track's end and the value stays at 100. Below that x
        // - 100 is a multiple of 20, so halving it is exact: 160 gives 30.
        const int value = x >= 300 ? 100 : (x - 100) / 2;
        expected.push_back(Change(static_cast<unsigned>(value)));
    }
    // Far off the control, the active slider still follows.
    MoveTo(150, 500);
    expected.push_back(Change(25));
    EXPECT_EQ(Delivered(), expected);

    Release(150, 500);
    EXPECT_FALSE(slider->IsDragging());
    MoveTo(200, 210);
    // Neither the release nor a move after it posts anything, and the value stays where the last
    // drag left it.
    EXPECT_TRUE(Delivered().empty());
    EXPECT_EQ(slider->GetValue(), 25.0f);

    // Now focused, a press sets the value at once.
    Press(251, 210);
    // The pointer is 151 pixels along the track, which is 75.5 and is posted as 75.
    EXPECT_EQ(Delivered(), cJournal({Change(75)}));
}

TEST_F(SliderTest, AVerticalSliderGrowsUpwardsAndTruncatesTowardsZero)
{
    // SetVertical does not lay out by itself. The size and range calls after it do, so the order
    // matters.
    slider->SetVertical(true);
    slider->SetSize(20, 200, 0);
    slider->SetMinMax(-10, 10);
    slider->GetThumb().SetSize(0, 0, 0);
    Press(110, 299);
    // The press itself: just below the middle, -0.1 truncated to 0.
    cJournal expected{Change(0)};
    struct
    {
        int y;
        int value;
    } moves[] = {{200, -10}, {215, -8}, {285, -1}, {300, 0}, {315, 1}, {390, 9}, {400, 10}};
    // Twenty units over 200 pixels make 0.1 per pixel. At y = 215 the value is -8.5 and is posted
    // as -8, and at 315 it is 1.5 and is posted as 1. Rounding down would give -9 for the first.
    for (const auto& m : moves)
    {
        MoveTo(110, m.y);
        expected.push_back(Change(static_cast<unsigned>(m.value)));
    }
    EXPECT_EQ(Delivered(), expected);
}

TEST_F(SliderTest, ATrackWithoutLengthIgnoresDragsAndHugeValuesPostWithinTheIntRange)
{
    // Hit through the thumb only: the track has no width.
    slider->SetSize(0, 20, 0);
    // With no track length the thumb's upper limit is 100 + 0 - 10 = 90, so it covers x from 90 to
    // 100 and the press at 95 lands on it.
    Press(95, 210);
    ASSERT_TRUE(slider->IsDragging());
    MoveTo(100, 210);
    MoveTo(500, 210);
    EXPECT_TRUE(Delivered().empty());
    EXPECT_EQ(slider->GetValue(), 50.0f);
    // A width that is no number must be refused as well. It fails every ordinary comparison, so a
    // plain test for zero would let it through.
    slider->SetSize(kNaN, 20, 0);
    MoveTo(300, 210);
    EXPECT_TRUE(Delivered().empty());
    EXPECT_EQ(slider->GetValue(), 50.0f);

    slider->SetSize(200, 20, 0);
    slider->SetMinMax(-FLT_MAX, FLT_MAX);
    MoveTo(400, 210);
    MoveTo(10, 210);
    MoveTo(200, 210);
    // The ends of this range lie far outside an int, where a plain conversion is undefined, so the
    // posted values stop at INT_MAX and INT_MIN. The middle must come out as exactly 0 although
    // the length of the range overflows a float.
    EXPECT_EQ(Delivered(), cJournal({Change(2147483647u), Change(0x80000000u), Change(0)}));
    EXPECT_EQ(slider->GetValue(), 0.0f);
}

TEST_F(SliderTest, APlainSliderHasNoTrackAndIsNeverHitOrDragged)
{
    cSliderCtrl* plain = new cSliderCtrl(w, "slPlain");
    EXPECT_EQ(plain->GetRect(), rectf());
    EXPECT_FALSE(plain->HitTest(0, 0));
    // The messages go straight to the control, since the mouse routing would not find it. Even
    // focused and pressed it has no track to turn a position into a value, so it keeps 50.
    plain->OnMessage(cGUI::e_wndSetFocus, 0, 0);
    plain->OnMessage(cGUI::e_wndLButtonDown, 0, At(10, 10));
    plain->OnMessage(cGUI::e_wndMouseMove, 0, At(20, 10));
    EXPECT_TRUE(Delivered().empty());
    EXPECT_EQ(plain->GetValue(), 50.0f);
    EXPECT_EQ(plain->OnMessage(cGUI::e_wndChar, 'a', 0), 1);
    EXPECT_STREQ(plain->GetTypeName(), "cSliderCtrl");
}

class ProgressBarTest : public cCtrlInputTest
{
protected:
    void SetUp() override
    {
        cCtrlInputTest::SetUp();
        bar = new cProgressBarSysCtrl(w, "pbTime");
        bar->SetPos(100, 50, 0);
        bar->SetSize(200, 16, 0);
    }
    cProgressBarSysCtrl* bar = nullptr;
};

// The drawn width and the texture width are both scaled by the value, while hits are tested
// against the size that was set.
TEST_F(ProgressBarTest, TheBarShowsTheFractionOfItsWidthAndTextureButIsHitOverTheFullSize)
{
    EXPECT_EQ(bar->GetValue(), 0.0f);
    bar->SetValue(0.25f);
    EXPECT_EQ(bar->GetRect(), rectf(100, 50, 50, 16));
    // This point is outside the 50 drawn pixels but inside the full 200. The right edge at 300 is
    // already outside.
    EXPECT_TRUE(bar->HitTest(250, 58));
    EXPECT_FALSE(bar->HitTest(300, 58));
    batch.Clear();
    bar->Draw();
    ASSERT_EQ(batch.quads.size(), 1u);
    EXPECT_EQ(batch.quads[0].r, rectf(100, 50, 50, 16));
    EXPECT_EQ(batch.quads[0].uv, rectf(0, 0, 0.25f, 1));

    // The texture extent at value 1 is what SetUVSize gives.
    bar->SetUVPos(0.5f, 0.5f, 0);
    bar->SetUVSize(0.5f, 0.5f, 0);
    // The set width of 0.5 is scaled by the value 0.25 to 0.125. The texture's position and height
    // are not scaled.
    EXPECT_EQ(bar->GetBar().GetUVRect(), rectf(0.5f, 0.5f, 0.125f, 0.5f));
    bar->OffsetPos(10, 10, 0);
    EXPECT_EQ(bar->GetRect(), rectf(110, 60, 50, 16));
    EXPECT_STREQ(bar->GetTypeName(), "cProgressBarSysCtrl");
}

TEST_F(ProgressBarTest, ValuesAreClampedToZeroToOneAndNonFiniteOnesIgnored)
{
    struct
    {
        float in, out;
    } values[] = {{1.5f, 1}, {-0.5f, 0}, {0.5f, 0.5f}, {kNaN, 0.5f}, {kInf, 0.5f}, {-kInf, 0.5f}, {1, 1}};
    // The non-finite rows expect the 0.5 of the row before them, so the order of the rows matters.
    // The width follows at once, for example 200 * 0.5 = 100.
    for (const auto& v : values)
    {
        bar->SetValue(v.in);
        EXPECT_EQ(bar->GetValue(), v.out) << v.in;
        EXPECT_EQ(bar->GetRect().w, 200 * v.out) << v.in;
    }
}

} // namespace
} // namespace orv_test
