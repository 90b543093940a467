#pragma once
// A shown, active window "w" whose function journals only the messages a test asks for, with the
// mouse and keyboard driven through the GUI's own entry points in virtual coordinates.
#include "gui/gui_test_util.h"

namespace orv_test
{

// A list item that takes the rectangle its list lays out.
class cRowProbe : public cProbeCtrl
{
public:
    cRowProbe(const orv::string& name, cJournal* journal) : cProbeCtrl(nullptr, name, rectf(), journal) {}
    void SetPos(float x, float y, int) override
    {
        m_Rect.x = x;
        m_Rect.y = y;
    }
    void SetSize(float w, float h, int) override
    {
        m_Rect.w = w;
        m_Rect.h = h;
    }
};

class cCtrlInputTest : public cGUITest
{
protected:
    void SetUp() override
    {
        cGUITest::SetUp();
        cInjectedCursor::x = 799; // away from every control until a test moves it
        cInjectedCursor::y = 599;
        w = MakeWindow("w");
        gui.ShowWindow("w");
        WF(w)->Only({0xFFFF});
        journal.clear();
    }
    // Journal these window messages only.
    void Watch(std::initializer_list<unsigned> messages) { WF(w)->Only(messages); }
    void MoveTo(int x, int y)
    {
        cInjectedCursor::x = PixelX(x);
        cInjectedCursor::y = PixelY(y);
        gui.OnMouseMove(PixelX(x), PixelY(y));
    }
    void Press(int x, int y)
    {
        MoveTo(x, y);
        gui.OnMouseButton(0, 0, PixelX(x), PixelY(y));
    }
    void Release(int x, int y) { gui.OnMouseButton(1, 0, PixelX(x), PixelY(y)); }
    // Delivers what was posted and returns the journal since the last call.
    cJournal Delivered()
    {
        gui.Update(0.0f);
        cJournal lines;
        lines.swap(journal);
        return lines;
    }
    static unsigned At(int x, int y) { return orv::PackGUIPosition(x, y); }

    cWindow* w = nullptr;
};

} // namespace orv_test
