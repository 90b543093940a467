// Image and frame controls: drawing through the batch, the part selectors of the frame, the strict
// hit test, nine-part frames in the real sprite batch, and the base answers every control keeps.
#include "graphics/sprite_batch.h"
#include "gui/button_ctrl.h"
#include "gui/check_box_ctrl.h"
#include "gui/frame_ctrl.h"
#include "gui/gui_test_util.h"
#include "gui/image_ctrl.h"
#include "gui/label_ctrl.h"
#include "gui/text_box_ctrl.h"

namespace orv_test
{
namespace
{

using orv::cButtonSysCtrl;
using orv::cCheckBoxSysCtrl;
using orv::cFrameCtrl;
using orv::cImageCtrl;
using orv::cTextBoxSysCtrl;

// Each test starts with one active window and two known texture names, so a draw can be checked by
// index: "brick" must arrive as 4 and "frame" as 7. Controls are made by the tests themselves, so
// the first one added to the window gets ID 1 and the second ID 2.
class ImageFrameTest : public cGUITest
{
protected:
    void SetUp() override
    {
        // The base part runs first because it captures the log and gives the GUI its recording
        // batch and its injected cursor.
        cGUITest::SetUp();
        // "brick" and "frame" are registered textures; every other name is not.
        m_Textures.emplace(std::map<orv::string, unsigned>{{"brick", 4}, {"frame", 7}});
        w = MakeWindow("w");
    }
    void TearDown() override
    {
        // The previous texture lookup comes back before the base part gives up the captured log,
        // the reverse of the order in SetUp.
        m_Textures.reset();
        cGUITest::TearDown();
    }

    cWindow* w = nullptr;
    // The holder swaps the lookup in its constructor and cannot be copied, so the optional lets
    // SetUp build it in place and TearDown end it at a chosen moment.
    std::optional<orv_test::cTestTextures> m_Textures;
};

TEST_F(ImageFrameTest, AnImageDrawsOneQuadWithItsTextureColourAndUVRectangle)
{
    cImageCtrl* image = new cImageCtrl(w, "imLogo");
    EXPECT_EQ(image->GetID(), 1u);
    EXPECT_EQ(image->GetUVRect(), rectf(0, 0, 1, 1));
    image->SetPos(10, 20, 0);
    image->SetSize(30, 40, 0);
    // The offset adds to the position already set: 10 + 5 and 20 - 5 give the corner (15, 15)
    // expected below, with the size unchanged.
    image->OffsetPos(5, -5, 0);
    image->SetUVPos(0.25f, 0.5f, 0);
    image->SetUVSize(0.5f, 0.25f, 0);
    image->SetColor(1, 0.5f, 0);
    image->SetTexture("brick");
    image->Draw();
    ASSERT_EQ(batch.quads.size(), 1u);
    EXPECT_EQ(batch.quads[0].texture, 4u);
    EXPECT_EQ(batch.quads[0].r, rectf(15, 15, 30, 40));
    EXPECT_EQ(batch.quads[0].uv, rectf(0.25f, 0.5f, 0.5f, 0.25f));
    // A channel is scaled by 255 and truncated, so 0.5 becomes 127.5 and then 7F, not 80.
    EXPECT_EQ(batch.quads[0].color, 0xFFFF7F00u); // alpha always 1
    EXPECT_EQ(image->GetRect(), rectf(15, 15, 30, 40));

    // An unknown name selects the default texture, which is still drawn.
    image->SetTexture("no such texture");
    batch.Clear();
    image->Draw();
    ASSERT_EQ(batch.quads.size(), 1u);
    EXPECT_EQ(batch.quads[0].texture, orv::kBatchDefaultTexture);
    // The control itself keeps index 0 for the default texture; only the batch receives the
    // special constant in its place. The miss is also silent, as the empty log shows.
    EXPECT_EQ(image->GetTexture(), 0u);
    EXPECT_TRUE(m_Log.entries.empty());
}

// The last argument of the size setters picks a part: 0 means the whole frame, and the border flag
// leaves the outer rectangle alone. Both halves are read back, so a setter that wrote to the wrong
// part would fail here.
TEST_F(ImageFrameTest, TheFramesBorderPartSizesOnlyTheBorder)
{
    cFrameCtrl* frame = new cFrameCtrl(w, "frBack");
    frame->SetTexture("frame");
    frame->SetPos(100, 50, 0);
    frame->SetSize(200, 80, 0);
    frame->SetSize(8, 6, cCtrl::e_frmBorder);
    frame->SetUVPos(0.5f, 0, 0);
    frame->SetUVSize(0.5f, 0.5f, 0);
    // A further part flag beside the border flag does not stop the border from being selected.
    frame->SetUVSize(0.125f, 0.0625f, cCtrl::e_frmBorder | cCtrl::e_btnNormal);
    EXPECT_EQ(frame->GetRect(), rectf(100, 50, 200, 80));
    EXPECT_EQ(frame->GetBorderSize(), vec2(8, 6));
    EXPECT_EQ(frame->GetBorderUVSize(), vec2(0.125f, 0.0625f));
    EXPECT_EQ(frame->GetUVRect(), rectf(0.5f, 0, 0.5f, 0.5f));

    // The first draw happens before any option is changed, so it records the defaults: centre
    // drawn, colour white. The second records the centre switched off and opaque blue.
    frame->Draw();
    frame->DrawInnerRect(false);
    frame->SetColor(0, 0, 1);
    frame->Draw();
    ASSERT_EQ(batch.frames.size(), 2u);
    const cFrame& inner = batch.frames[0];
    EXPECT_EQ(inner.texture, 7u);
    EXPECT_EQ(inner.r, rectf(100, 50, 200, 80));
    EXPECT_EQ(inner.border, vec2(8, 6));
    EXPECT_EQ(inner.uv, rectf(0.5f, 0, 0.5f, 0.5f));
    EXPECT_EQ(inner.uvBorder, vec2(0.125f, 0.0625f));
    EXPECT_TRUE(inner.centre);
    EXPECT_EQ(inner.color, 0xFFFFFFFFu);
    EXPECT_FALSE(batch.frames[1].centre);
    EXPECT_EQ(batch.frames[1].color, 0xFF0000FFu);
}

TEST_F(ImageFrameTest, FramesInTheSpriteBatchAreEightQuadsOrNineWithTheCentre)
{
    // A real batch replaces the recording one, since the recorder notes a frame as a single call
    // and cannot show how it is cut into quads.
    orv::cSpriteBatch sprites;
    gui.SetBatch(&sprites);
    cFrameCtrl* frame = new cFrameCtrl(w, "frBack");
    frame->SetPos(10, 20, 0);
    frame->SetSize(100, 50, 0);
    frame->SetSize(10, 5, cCtrl::e_frmBorder);
    frame->SetUVSize(0.25f, 0.25f, cCtrl::e_frmBorder);

    struct
    {
        bool inner;
        // A quad is two triangles of three vertices, so nine cells make 54 vertices and eight make
        // 48.
        int vertices;
    } cases[] = {{true, 9 * 6}, {false, 8 * 6}};
    for (const auto& c : cases)
    {
        // Without the reset the second case would add its vertices to those of the first.
        sprites.Reset();
        frame->DrawInnerRect(c.inner);
        frame->Draw();
        // All cells of a frame share one texture, so they are expected to join into a single run.
        ASSERT_EQ(sprites.GetRunCount(), 1u) << c.inner;
        EXPECT_EQ(sprites.GetRun(0).count, c.vertices) << c.inner;
        // Every cell lies in the frame's rectangle and together they reach its four sides.
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (int i = 0; i < c.vertices; ++i)
        {
            const orv::cSpriteBatch::cVertex& v = sprites.GetVertices()[i];
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            bottom = std::min(bottom, v.y);
            top = std::max(top, v.y);
        }
        EXPECT_EQ(left, 10.0f);
        EXPECT_EQ(right, 110.0f);
        // Position (10, 20) plus size 100 x 50 puts the far sides at 110 and 70. The border of 10
        // x 5 lies inside these sides and does not widen them.
        EXPECT_EQ(bottom, 20.0f);
        EXPECT_EQ(top, 70.0f);
    }
    // The GUI points at the local batch, so the fixture's own is put back before the local goes
    // out of scope.
    gui.SetBatch(&batch);
}

TEST_F(ImageFrameTest, APointOnAnEdgeIsOutsideEveryRectangularControl)
{
    cImageCtrl* image = new cImageCtrl(w, "im");
    cFrameCtrl* frame = new cFrameCtrl(w, "fr");
    cButtonSysCtrl* button = new cButtonSysCtrl(w, "bt");
    cTextBoxSysCtrl* box = new cTextBoxSysCtrl(w, "tb");
    cCtrl* controls[] = {image, frame, button, box};
    // All four controls cover x from 100 to 150 and y from 200 to 220, so one table of points
    // serves them all.
    for (cCtrl* c : controls)
    {
        c->SetPos(100, 200, 0);
        c->SetSize(50, 20, 0);
    }
    struct
    {
        float x, y;
        bool hit;
    } points[] = {
        {125, 210, true},  {100.01f, 200.01f, true}, {149.99f, 219.99f, true}, {100, 210, false},
        {150, 210, false}, {125, 200, false},        {125, 220, false},        {99, 210, false},
    };
    for (cCtrl* c : controls)
        for (const auto& p : points)
            EXPECT_EQ(c->HitTest(p.x, p.y), p.hit) << c->GetTypeName() << " " << p.x << "," << p.y;

    // A zero-sized or negative rectangle is never hit.
    image->SetSize(0, 0, 0);
    frame->SetSize(-50, -20, 0);
    EXPECT_FALSE(image->HitTest(100, 200));
    // At (100, 200) with size -50 x -20 the frame would span 50 to 100 and 180 to 200 if it were
    // flipped. The point is the middle of that span and still misses.
    EXPECT_FALSE(frame->HitTest(75, 190));
}

TEST_F(ImageFrameTest, ControlsAnswerCharactersAsUnhandledAndTellTheirWindowAboutTheMouse)
{
    cImageCtrl* image = new cImageCtrl(w, "im");
    cFrameCtrl* frame = new cFrameCtrl(w, "fr");
    WF(w)->Only({cGUI::e_wndMouseEnter, cGUI::e_wndMouseLeave});
    for (cCtrl* c : {static_cast<cCtrl*>(image), static_cast<cCtrl*>(frame)})
    {
        EXPECT_EQ(c->OnMessage(cGUI::e_wndChar, 'a', 0), 1) << c->GetTypeName();
        for (unsigned msg :
             {cGUI::e_wndTimer, cGUI::e_wndKeyDown, cGUI::e_wndLButtonDown, cGUI::e_wndMouseMove})
            EXPECT_EQ(c->OnMessage(msg, 0, 0), 0) << c->GetTypeName() << " " << msg;
        EXPECT_TRUE(c->GetState(cCtrl::e_All));
        EXPECT_FALSE(c->GetState(cCtrl::e_Disabled));
    }
    journal.clear();
    frame->OnMessage(cGUI::e_wndMouseEnter, 0, 0);
    image->OnMessage(cGUI::e_wndMouseLeave, 0, 0);
    // The window hears of the mouse with the control's ID as lparam: 2 for the frame, made second,
    // and 1 for the image.
    EXPECT_EQ(journal,
              cJournal({Line("w", cGUI::e_wndMouseEnter, 0, 2), Line("w", cGUI::e_wndMouseLeave, 0, 1)}));

    // Without a window a control tells nobody and draws with the GUI it is handed.
    cImageCtrl loose(nullptr, "");
    EXPECT_EQ(loose.OnMessage(cGUI::e_wndMouseEnter, 0, 0), 0);
    // With no parent to take a GUI from, the control must be given one before it can reach a
    // batch.
    loose.SetGUI(&gui);
    batch.Clear();
    loose.Draw();
    EXPECT_EQ(batch.calls, std::vector<orv::string>({"quad default"}));
}

TEST_F(ImageFrameTest, TypeNamesNameEachClass)
{
    const std::pair<cCtrl*, const char*> cases[] = {
        {new cImageCtrl(w, ""), "cImageCtrl"},
        {new cFrameCtrl(w, ""), "cFrameCtrl"},
        {new orv::cLabelCtrl(w, ""), "cLabelCtrl"},
        {new orv::cLabelSysCtrl(w, ""), "cLabelSysCtrl"},
        {new cTextBoxSysCtrl(w, ""), "cTextBoxSysCtrl"},
        {new cButtonSysCtrl(w, ""), "cButtonSysCtrl"},
        {new cCheckBoxSysCtrl(w, ""), "cCheckBoxSysCtrl"},
    };
    // The strings are compared by content, because equal literals need not share an address.
    for (const auto& c : cases)
        EXPECT_STREQ(c.first->GetTypeName(), c.second);
}

} // namespace
} // namespace orv_test
