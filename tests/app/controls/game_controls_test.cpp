// The game's own controls of the menus: table rows, links, animated and rotating images, the
// highlighted button, slider and check box, the logo button and the level image list.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/controls/animation_ctrl.h"
#include "app/controls/highlight_ctrl.h"
#include "app/controls/level_list_ctrl.h"
#include "app/controls/link_ctrl.h"
#include "app/controls/logo_button_ctrl.h"
#include "app/controls/table_ctrl.h"
#include "app/controls/tile_grid.h"
#include "app/screens/screen_test_util.h"
#include "core/engine_managers.h"
#include "graphics/image.h"
#include "graphics/texture.h"
#include "gui/gui_draw.h"
#include "platform/window.h"

namespace
{

using orv::cGUI;
using orv::cWindow;
using orv::string;
using orv_test::cQuad;

// Drives the menu controls without a real screen: a test creates a control in the window w, sends
// it GUI messages by hand and compares its state or what it drew into batch. SetUp builds on the
// base fixture, then registers texture names with fixed ids and installs host, which records
// cursor requests. TearDown undoes this in reverse order, so the screen layer no longer points at
// host when the fixture goes away. Time passes only through timer messages, which makes colours,
// frames and angles exact numbers. Log entries and the window journal stand in for sounds and
// clicks.
class GameControlsTest : public orv_test::cGUITest
{
protected:
    void SetUp() override
    {
        cGUITest::SetUp();
        // The ids are arbitrary but distinct, and the tests compare drawn textures with them: 3
        // for table text, 7 for a level image, 9 for the block. A name added here needs an id of
        // its own.
        m_Textures.emplace(std::map<string, unsigned>{{"font_system", 3}, {"ilist_levels", 7}, {"block", 9}});
        SetScreenHost(&host);
        w = MakeWindow("start1");
    }
    void TearDown() override
    {
        SetScreenHost(nullptr);
        m_Textures.reset();
        cGUITest::TearDown();
    }
    // One GUI timer message of `ms` milliseconds to the control.
    static void Tick(orv::cCtrl* c, unsigned ms = 33) { c->OnMessage(cGUI::e_wndTimer, ms, 0); }
    // Empties the batch before drawing, so that quads, texts and calls hold this one control's
    // output and an index such as quads[0] means its first quad. Results of an earlier draw are
    // gone afterwards.
    void DrawOnly(orv::cCtrl* c)
    {
        batch.Clear();
        c->Draw();
    }

    orv_test::cJournalHost host;
    cWindow* w = nullptr;
    // Held in an optional because the names have to be registered after the base SetUp and
    // withdrawn before the base TearDown, not when the fixture object is built and destroyed.
    std::optional<orv_test::cTestTextures> m_Textures;
};

TEST_F(GameControlsTest, TableRowsDrawTheirCellsAtTheColumnOffsets)
{
    cTableCtrl* table = new cTableCtrl(w, "lstScores");
    table->SetPos(100, 100, 0);
    table->SetSize(500, 200, 0);
    // The last argument picks what is sized: 0 is the list itself, e_lstItems its rows. The rows
    // here are 500 by 20 inside a list 200 high.
    table->SetSize(500, 20, orv::cCtrl::e_lstItems);
    table->SetTexture("font_system", orv::cCtrl::e_lstItems);
    table->SetSizePrt(8, 12, 1);
    table->InsertItem(0, "1\tAnna\t12000", 0);
    // Two tabs in a row give no empty cell.
    table->InsertItem(1, "2\t\tBen\t900", 0);
    // Has only two cells, so with three columns it draws two texts and nothing for the missing
    // third.
    table->InsertItem(2, "3\tCleo", 0);

    struct cCase
    {
        std::vector<float> cols;
        std::vector<std::vector<string>> rows; // the cells drawn, row by row
    };
    // The same three rows are laid out again for each set of columns. With {0, 150} the third cell
    // is dropped, and without columns nothing is drawn, although the rows keep their text.
    const cCase cases[] = {
        {{0, 150, 300}, {{"1", "Anna", "12000"}, {"2", "Ben", "900"}, {"3", "Cleo"}}},
        {{0, 150}, {{"1", "Anna"}, {"2", "Ben"}, {"3", "Cleo"}}},
        {{}, {{}, {}, {}}},
    };
    for (const cCase& c : cases)
    {
        // The columns change after the rows were inserted, so drawing has to follow the current
        // columns and not those known at insertion.
        table->SetCols(c.cols);
        for (unsigned r = 0; r < 3; ++r)
        {
            DrawOnly(table->GetItem(r));
            const auto* row = static_cast<const cTableItemCtrl*>(table->GetItem(r));
            // An ASSERT, because the loop below indexes both the expected cells and the column
            // offsets by the number of texts drawn; a surplus text would read past their ends.
            ASSERT_EQ(batch.texts.size(), c.rows[r].size());
            for (size_t i = 0; i < batch.texts.size(); ++i)
            {
                const orv_test::cText& t = batch.texts[i];
                EXPECT_EQ(t.text, c.rows[r][i]);
                EXPECT_TRUE(t.plain);
                EXPECT_EQ(t.texture, 3u);
                // A cell starts at the row's text origin plus its column's offset. With columns
                // {0, 150, 300}, "Anna" stands 150 right of "1", and "Ben" too, as the doubled tab
                // does not move it to the third column.
                EXPECT_EQ(t.pos.x, row->GetTextRect().x + c.cols[i]);
                EXPECT_EQ(t.pos.y, row->GetTextRect().y);
                EXPECT_EQ(t.glyphWidth, 8.0f);
                EXPECT_EQ(t.glyphHeight, 12.0f);
            }
        }
    }
    EXPECT_EQ(table->GetItem(0)->GetRect().x, 100.0f);
    EXPECT_STREQ(table->GetItem(0)->GetTypeName(), "cTableItemCtrl");
}

TEST_F(GameControlsTest, ATableCellLongerThanItsColumnIsCutBeforeTheNextColumn)
{
    cTableCtrl* table = new cTableCtrl(w, "lstScores");
    table->SetPos(100, 100, 0);
    table->SetSize(300, 200, 0);
    table->SetSize(300, 20, orv::cCtrl::e_lstItems);
    table->SetTexture("font_system", orv::cCtrl::e_lstItems);
    table->SetSizePrt(8, 12, 1);
    // The first column is 60 wide and the second 90 (60 to 150). The third has no successor, so
    // the row's own right edge limits it.
    table->SetCols({0, 60, 150});
    table->InsertItem(0, "Christabellas\t1234567890123456789012345678901234567890\tHard", 0);
    table->InsertItem(1, "Ann\t900\tEasy", 0);
    const auto* row = static_cast<const cTableItemCtrl*>(table->GetItem(0));
    // The room from the start of the text to the row's right edge, in the same relative units as
    // the column offsets. It serves as the limit for the last cell.
    const float textWidth = row->GetRect().x + row->GetRect().w - row->GetTextRect().x;

    struct cCase
    {
        unsigned row;
        std::vector<string> drawn;
    };
    // 9 px a glyph: the 56 px up to half a glyph before the score's column hold 6 of the name's; the
    // last cell ends with the row.
    const cCase cases[] = {{0, {"Christ", "123456789", "Hard"}}, {1, {"Ann", "900", "Easy"}}};
    // For the second column, 90 less half a glyph of 4 leaves 86, which holds 9 glyphs of 9 px
    // (81) but not 10 (90). Hence "123456789". The short row shows that cells which fit are left
    // whole.
    for (const cCase& c : cases)
    {
        DrawOnly(table->GetItem(c.row));
        ASSERT_EQ(batch.texts.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
        {
            const orv_test::cText& t = batch.texts[i];
            // Taken relative to the text origin to be comparable with GetCols. Row 0 gives the
            // origin for both cases, which works because only the horizontal position is used and
            // the rows share it.
            const float x = t.pos.x - row->GetTextRect().x;
            const float end = x + orv::MeasureText(0, t.text, 8.0f, 12.0f, 1.0f).x;
            // The i < 2 test also keeps GetCols from being read one past its third entry.
            EXPECT_LE(end, i < 2 ? table->GetCols()[i + 1] : textWidth) << t.text;
            EXPECT_EQ(t.text, c.drawn[i]);
        }
    }
}

TEST_F(GameControlsTest, ALinkGlidesToItsHighlightUnderTheMouseShowsTheHandAndClicksOnRelease)
{
    cLinkCtrl* link = new cLinkCtrl(w, "lnkSite");
    link->SetColor(0.5f, 0.5f, 0.5f, cLinkCtrl::e_lnkNormal);
    EXPECT_EQ(link->GetColor(), PackColor(0.5f, 0.5f, 0.5f, 1.0f)) << "the normal colour shows at once";
    link->SetColor(1.0f, 0.5f, 0.5f, cLinkCtrl::e_lnkHighlight);
    // Setting the highlight colour only stores the goal; the shown colour starts to move after the
    // mouse enters.
    EXPECT_EQ(link->GetColor(), PackColor(0.5f, 0.5f, 0.5f, 1.0f));

    link->OnMessage(cGUI::e_wndMouseEnter, 0, 0);
    EXPECT_EQ(host.calls, (std::vector<string>{"cursor hand"}));
    // Distance 0.5 at speed 2: a quarter of a second.
    Tick(link, 125);
    // Only red differs between the two colours. After 0.125 s at speed 2 it has risen by 0.25,
    // from 0.5 to 0.75; the second tick of the same length reaches 1.0.
    EXPECT_EQ(link->GetColor(), PackColor(0.75f, 0.5f, 0.5f, 1.0f));
    Tick(link, 125);
    EXPECT_EQ(link->GetColor(), PackColor(1.0f, 0.5f, 0.5f, 1.0f));
    link->OnMessage(cGUI::e_wndMouseLeave, 0, 0);
    // The calls are not cleared in between, so the list holds the hand from the entry as well as
    // the pointer from the leave.
    EXPECT_EQ(host.calls, (std::vector<string>{"cursor hand", "cursor pointer"}));
    // The way back has the same length and speed, so one tick of 250 ms covers 0.5 in a single
    // step.
    Tick(link, 250);
    EXPECT_EQ(link->GetColor(), PackColor(0.5f, 0.5f, 0.5f, 1.0f));

    // A release alone clicks, at the next GUI step, as a button would.
    gui.ShowWindow("start1");
    // Showing the window may have journalled messages of its own. Clearing them and keeping only
    // e_btnClick lets the comparison below be exact.
    journal.clear();
    WF(w)->Only({cGUI::e_btnClick});
    link->OnMessage(cGUI::e_wndLButtonUp, 0, 0);
    // The release only queues the click; it reaches the window during this update, so the journal
    // must be read afterwards.
    gui.Update(1.0f / 30.0f);
    EXPECT_EQ(journal, (orv_test::cJournal{orv_test::Line("start1", cGUI::e_btnClick, 0, link->GetID())}));
    EXPECT_EQ(link->OnMessage(cGUI::e_wndChar, 'a', 0), 1);
}

TEST_F(GameControlsTest, AnAnimationShowsTheFramesOfItsSheetRowByRowFromTheTop)
{
    cAnimationCtrl* anim = new cAnimationCtrl(w, "anLogo");
    // Until the first frame step the whole texture shows.
    EXPECT_EQ(anim->GetUVRect(), rectf(0, 0, 1, 1));
    anim->SetTileset(4, 2, 8.0f);
    // Setting the sheet does not select a frame yet; the rectangle stays as it was until the first
    // step.
    EXPECT_EQ(anim->GetUVRect(), rectf(0, 0, 1, 1));
    struct cStep
    {
        unsigned ms;
        int frame;
        rectf uv;
    };
    // At 8 frames per second a frame lasts 125 ms, so 500 ms advance four frames. Texture v runs
    // upwards, so the top row has v = 0.5. Frame 5 is column 1 of the lower row: u = 1 * 0.25, v =
    // 0. From frame 7 one more step returns to 0.
    const cStep steps[] = {
        {125, 1, {0.25f, 0.5f, 0.25f, 0.5f}}, {500, 5, {0.25f, 0.0f, 0.25f, 0.5f}},
        {250, 7, {0.75f, 0.0f, 0.25f, 0.5f}}, {125, 0, {0.0f, 0.5f, 0.25f, 0.5f}}, // wraps
    };
    for (const cStep& s : steps)
    {
        Tick(anim, s.ms);
        EXPECT_EQ(anim->GetCounter().m_nFrame, s.frame);
        EXPECT_EQ(anim->GetUVRect(), s.uv) << s.frame;
    }
    // The rectangle has to reach the drawn quad as well, not just the getter. The animation stands
    // on frame 0 after the wrap.
    DrawOnly(anim);
    ASSERT_EQ(batch.quads.size(), 1u);
    EXPECT_EQ(batch.quads[0].uv, rectf(0.0f, 0.5f, 0.25f, 0.5f));

    // No speed, a negative one or one that is not a number: 30 frames per second.
    for (float fps : {0.0f, -5.0f, NAN})
    {
        anim->SetTileset(4, 2, fps);
        EXPECT_FLOAT_EQ(anim->GetCounter().m_fFramePeriod, 1.0f / 30.0f) << fps;
    }
    // One frame never changes the picture.
    anim->SetUVSize(1, 1, 0);
    // The whole-texture rectangle is put back by hand, so the check after a full second shows that
    // a sheet of one frame leaves it alone.
    anim->SetUVPos(0, 0, 0);
    anim->SetTileset(1, 1, 30.0f);
    Tick(anim, 1000);
    EXPECT_EQ(anim->GetUVRect(), rectf(0, 0, 1, 1));
}

TEST_F(GameControlsTest, AnAnimationGridFromAScriptIsKeptBetweenOneAndTheCap)
{
    cAnimationCtrl* anim = new cAnimationCtrl(w, "anBroken");
    struct cCase
    {
        int columns, rows, frames;
    };
    // Columns and rows are limited separately, before they are multiplied: -3 by 2 becomes 1 by 2,
    // two frames. Multiplied first, 65536 by 65536 would be 2^32 and overflow a 32-bit int.
    const cCase cases[] = {
        {0, 0, 1}, {-3, 2, 2}, {65536, 65536, kMaxTileGridSide * kMaxTileGridSide}, {2147483647, 1, kMaxTileGridSide}};
    for (const cCase& c : cases)
    {
        anim->SetTileset(c.columns, c.rows, 30.0f);
        EXPECT_EQ(anim->GetCounter().m_nFrameCount, c.frames) << c.columns << " x " << c.rows;
        Tick(anim, 100);
        const rectf uv = anim->GetUVRect();
        // A grid side of zero would make the frame's size a division by zero, so the rectangle
        // must stay finite with a positive size after a step has been taken.
        EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y) && uv.w > 0 && uv.h > 0);
    }
}

TEST_F(GameControlsTest, ARotatingImageTurnsUntintedAndStartsAgainPast64Pi)
{
    cRotateImageCtrl* image = new cRotateImageCtrl(w, "imStar");
    // A grey that must not show: the quad below is still drawn in opaque white.
    image->SetColor(0.2f, 0.2f, 0.2f);
    image->SetSpeed(1.0f);
    Tick(image, 500);
    EXPECT_FLOAT_EQ(image->GetAngle(), 0.5f);
    DrawOnly(image);
    EXPECT_EQ(batch.calls, (std::vector<string>{"rquad default 0.5"}));
    EXPECT_EQ(batch.quads[0].color, 0xFFFFFFFFu);

    image->SetSpeed(100.0f);
    // The angle goes from 0.5 by 100 * 2 s to 200.5, just short of 64 pi, which is about 201.06.
    Tick(image, 2000);
    EXPECT_FLOAT_EQ(image->GetAngle(), 200.5f);
    // Another 100 * 0.01 s gives 201.5, past the limit. The angle becomes exactly 0 and not the
    // remainder of about 0.44.
    Tick(image, 10);
    EXPECT_EQ(image->GetAngle(), 0.0f) << "past 64 pi the angle starts again";
    image->SetSpeed(-100.0f);
    // From 0 by -100 * 3 s. The size of -300 is beyond 64 pi too, but the limit applies only to
    // the positive side.
    Tick(image, 3000);
    EXPECT_FLOAT_EQ(image->GetAngle(), -300.0f) << "a negative angle is kept";
}

TEST_F(GameControlsTest, HighlightControlsAreDimmedUntilTheMouseEntersAndClickOnThePress)
{
    cButtonHighlightCtrl* button = new cButtonHighlightCtrl(w, "btStart");
    cCheckBoxHighlightCtrl* box = new cCheckBoxHighlightCtrl(w, "cbMusic");
    cSliderHighlightCtrl* slider = new cSliderHighlightCtrl(w, "slGamma");
    const std::uint32_t dim = PackColor(0.9f, 0.9f, 0.9f, 1.0f), full = 0xFFFFFFFFu;
    // Collects the colours of both pictures of the three controls, six in all, so that one
    // comparison catches a picture that a control forgot to tint.
    auto colours = [&] {
        return std::vector<std::uint32_t>{button->GetNormalFrame().GetColor(), button->GetPushedFrame().GetColor(),
                                          box->GetUncheckedImage().GetColor(), box->GetCheckedImage().GetColor(),
                                          slider->GetThumb().GetColor(), slider->GetTrack().GetColor()};
    };
    EXPECT_EQ(colours(), std::vector<std::uint32_t>(6, dim));
    for (orv::cCtrl* c : std::initializer_list<orv::cCtrl*>{button, box, slider})
        c->OnMessage(cGUI::e_wndMouseEnter, 0, 0);
    EXPECT_EQ(colours(), std::vector<std::uint32_t>(6, full));
    for (orv::cCtrl* c : std::initializer_list<orv::cCtrl*>{button, box, slider})
        c->OnMessage(cGUI::e_wndMouseLeave, 0, 0);
    EXPECT_EQ(colours(), std::vector<std::uint32_t>(6, dim));

    // The press asks for the click sound (not there here: the sound layer says so); the button
    // still clicks on the release and the check box toggles.
    m_Log.entries.clear();
    button->OnMessage(cGUI::e_wndLButtonDown, 0, 0);
    EXPECT_NE(m_Log.All().find("'click'"), string::npos) << m_Log.All();
    // Cleared between the presses; otherwise the button's entry would satisfy the check for the
    // box, or fail the one for the slider.
    m_Log.entries.clear();
    box->OnMessage(cGUI::e_wndLButtonDown, 0, 0);
    EXPECT_NE(m_Log.All().find("'click'"), string::npos) << m_Log.All();
    EXPECT_TRUE(box->IsChecked());
    m_Log.entries.clear();
    slider->OnMessage(cGUI::e_wndLButtonDown, 0, 0);
    EXPECT_EQ(m_Log.All().find("'click'"), string::npos) << "the slider makes no sound";
}

TEST_F(GameControlsTest, WithoutItsPicturesTheLogoButtonIsHiddenAndDisabled)
{
    // Neither logo_na nor logo_a is among the fixture's textures. The constructor itself looks for
    // them, so the states are already set when it returns.
    cButtonLogoCtrl* logo = new cButtonLogoCtrl(w, "btLogo");
    EXPECT_FALSE(logo->GetState(orv::cCtrl::e_Visibility));
    EXPECT_TRUE(logo->GetState(orv::cCtrl::e_Disabled));
}

TEST_F(GameControlsTest, TheLogoButtonTakesItsPicturesSizesAndSwapsThemUnderTheMouse)
{
    // The texture manager's own lookup replaces the test's.
    orv::SetTextureFinder(m_Textures->Previous());
    // The manager has to exist before the two textures are made, and both textures before the
    // control, whose constructor looks them up by name.
    ASSERT_TRUE(orv::CreateTextureManager());
    new orv::cTexture("logo_na", orv::cImage(orv::cImage::e_RGBA, 128, 64, 1));
    new orv::cTexture("logo_a", orv::cImage(orv::cImage::e_RGBA, 128, 64, 1));
    cButtonLogoCtrl* logo = new cButtonLogoCtrl(w, "btLogo");
    EXPECT_TRUE(logo->GetState(orv::cCtrl::e_Visibility));
    logo->SetPos(10, 20, 0);
    logo->SetSize(500, 500, 0);
    EXPECT_EQ(logo->GetRect(), rectf(10, 20, 128, 64)) << "the size is the picture's";
    // The rectangle ends at 10 + 128 = 138 and 20 + 64 = 84, so (137, 83) lies just inside and 139
    // just outside. Had the size of 500 been taken, both points would hit.
    EXPECT_TRUE(logo->HitTest(137, 83));
    EXPECT_FALSE(logo->HitTest(139, 83));
    const unsigned normal = orv::FindTexture("logo_na"), active = orv::FindTexture("logo_a");
    DrawOnly(logo);
    EXPECT_EQ(batch.quads.at(0).texture, normal);
    logo->OnMessage(cGUI::e_wndMouseEnter, 0, 0);
    DrawOnly(logo);
    EXPECT_EQ(batch.quads.at(0).texture, active);
    EXPECT_EQ(batch.quads.at(0).r, rectf(10, 20, 128, 64));
    logo->OnMessage(cGUI::e_wndMouseLeave, 0, 0);
    DrawOnly(logo);
    EXPECT_EQ(batch.quads.at(0).texture, normal);
    // A press opens the page: without the shortcut file nothing happens.
    logo->OnMessage(cGUI::e_wndLButtonDown, 0, 0);
    orv::DestroyTextureManager();
}

TEST_F(GameControlsTest, TheLevelListNumbersBrightensAndBlocksItsItems)
{
    cImageListCtrl* list = new cImageListCtrl(w, "ilLevels");
    list->SetPos(0, 0, 0);
    list->SetSize(300, 100, 0);
    list->SetSize(100, 100, orv::cCtrl::e_lstItems);
    list->InsertImage(0, "ilist_levels", rectf(0, 0.5f, 0.5f, 0.5f), 0);
    list->InsertImage(1, "ilist_levels", rectf(0.5f, 0.5f, 0.5f, 0.5f), 0);
    list->InsertImage(2, "ilist_levels", rectf(0, 0, 0.5f, 0.5f), 0);
    list->SetBlockTexture("block", 0.5f, 0, 0.5f, 0.5f);
    // These pointers are used only before the insertion at the front further down; from then on
    // the indexes of the items are shifted by one.
    auto* first = static_cast<cImageListItemCtrl*>(list->GetItem(0));
    auto* second = static_cast<cImageListItemCtrl*>(list->GetItem(1));

    // Without a font no numbers; items at half brightness.
    DrawOnly(first);
    ASSERT_EQ(batch.quads.size(), 1u);
    EXPECT_EQ(batch.quads[0].texture, 7u);
    EXPECT_EQ(batch.quads[0].color, PackColor(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_TRUE(batch.texts.empty());

    list->SetFontTexture("font_system", "font_system", 10, 10, 0);
    // The font was set after the images were inserted and still applies to them. The number is the
    // index at insertion plus one, and the second item starts at x = 100, which gives 105 with the
    // margin.
    DrawOnly(second);
    ASSERT_EQ(batch.texts.size(), 1u);
    EXPECT_EQ(batch.texts[0].text, "2");
    EXPECT_EQ(batch.texts[0].pos, vec2(105, 5)) << "5 units in from the bottom-left corner";

    // Under the mouse the brightness rises to 1 in half a second.
    first->OnMessage(cGUI::e_wndMouseEnter, 0, 0);
    // The timer message goes to the list, which hands the time on to its items. From 0.5 at 1 per
    // second, 250 ms give 0.75.
    list->OnMessage(cGUI::e_wndTimer, 250, 0);
    EXPECT_FLOAT_EQ(first->GetBrightness(), 0.75f);
    list->OnMessage(cGUI::e_wndTimer, 250, 0);
    EXPECT_FLOAT_EQ(first->GetBrightness(), 1.0f);

    // Disabled: the block over it, the brightness frozen, not selectable.
    list->SetItemDisabled(1, true);
    EXPECT_TRUE(list->IsItemDisabled(1));
    EXPECT_FALSE(list->IsItemDisabled(0));
    // The list has only items 0 to 2. An index past the end reads as not disabled, and disabling
    // it in the next line must do no harm.
    EXPECT_FALSE(list->IsItemDisabled(3));
    list->SetItemDisabled(3, true);
    second->OnMessage(cGUI::e_wndMouseEnter, 0, 0);
    list->OnMessage(cGUI::e_wndTimer, 500, 0);
    EXPECT_FLOAT_EQ(second->GetBrightness(), 0.5f);
    DrawOnly(second);
    // Quads are kept in drawing order: the image first, then the block on top with the same
    // rectangle.
    ASSERT_EQ(batch.quads.size(), 2u);
    EXPECT_EQ(batch.quads[1].texture, 9u);
    EXPECT_EQ(batch.quads[1].uv, rectf(0.5f, 0, 0.5f, 0.5f));
    EXPECT_EQ(batch.quads[1].r, second->GetRect());
    list->SelectItem(1, true, false);
    EXPECT_FALSE(list->IsSelectedItem(1));

    // Selected: full brightness whatever the fader says.
    list->SelectItem(2, true, false);
    // This item never had the mouse over it, so its white comes from the selection alone.
    DrawOnly(list->GetItem(2));
    EXPECT_EQ(batch.quads[0].color, 0xFFFFFFFFu);
    // A later insertion at the front does not renumber.
    list->InsertImage(0, "ilist_levels", rectf(0, 0, 1, 1), 0);
    // The item that was first now has index 1 but still shows "1": its number was fixed when it
    // was inserted.
    DrawOnly(list->GetItem(1));
    EXPECT_EQ(batch.texts.at(0).text, "1");
}

} // namespace
