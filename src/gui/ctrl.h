#pragma once
// The base of every GUI control: the link to its window and GUI, a name, state bits, an id (its
// index in the window's control list) and the virtual operations through which the window's
// default handler draws, hit-tests and feeds it. The part selector of the setters lets a composite
// control route a call to one of the controls it is built from.
#include "core/rect.h"
#include "core/string.h"

namespace orv
{

class cGUI;
class cWindow;

class cCtrl
{
public:
    enum eState
    {
        e_None = 0,
        e_Visibility = 2, // painted, hit-tested and offered messages
        e_Disabled = 4,   // gets no left press
        e_Ignorable = 8,  // painted only; on list items: selected
        e_All = -1,
    };

    enum ePart
    {
        e_frmBorder = 0x2,
        e_sldImage = 0x4,
        e_lstItems = 0x8,
        e_edtFont = 0x400,
        e_btnFont = 0x800,
        e_btnNormal = 0x1000,
        e_btnPush = 0x2000,
        e_cbFont = 0x4000,
        e_cbNormal = 0x8000,
        e_cbPush = 0x10000,
        e_liFont = 0x20000,
        e_lstNormal = 0x40000,
        e_lstHighlight = 0x80000,
        e_lstSelection = 0x100000,
    };

    // With a parent the control joins the end of its control list and takes the index as its id;
    // without one (member controls of composites, list items) it takes the application's GUI.
    cCtrl(cWindow* parent, const string& name);
    virtual ~cCtrl();
    cCtrl(const cCtrl&) = delete;
    cCtrl& operator=(const cCtrl&) = delete;

    virtual void Draw();
    // 0 handled, nonzero not. The base forwards mouse entry and exit to its window (lparam = id) and
    // reports everything but characters as handled.
    virtual int OnMessage(unsigned msg, unsigned wparam, unsigned lparam);
    virtual void UpdateLayout();
    virtual const string& GetName() const;
    virtual unsigned GetID() const;
    virtual void SetPos(float x, float y, int part);
    virtual void OffsetPos(float dx, float dy, int part);
    virtual void SetSize(float w, float h, int part);
    virtual void SetUVPos(float u, float v, int part);
    virtual void SetUVSize(float w, float h, int part);
    virtual bool HitTest(float x, float y) const;
    virtual rectf GetRect() const;
    virtual void EnableState(int bits);
    virtual void DisableState(int bits);
    // Whether any of the bits is set.
    virtual bool GetState(int bits) const;
    // The class name without namespace, for the GUI's window table.
    virtual const char* GetTypeName() const;

    cWindow* GetParent() const { return m_pParent; }
    cGUI* GetGUI() const { return m_pGUI; }
    // Member controls and list items have no window: their owner hands them its GUI, so they draw
    // with the owner's batch.
    void SetGUI(cGUI* gui) { m_pGUI = gui; }
    // Visible and not ignorable: the window hands it messages.
    bool IsUsable() const { return GetState(e_Visibility) && !GetState(e_Ignorable); }
    // Marks the control as held by a list (a window's, a list control's items), whose owner deletes
    // it; false when some list holds it already, so no control is owned twice.
    bool Join();
    bool IsJoined() const { return m_bJoined; }

protected:
    // A notification posted to the parent window (delivered at the next GUI update) with lparam =
    // this control's id; a control without a window notifies nobody.
    void PostToParent(unsigned msg, unsigned wparam) const;

    cWindow* m_pParent;
    cGUI* m_pGUI;
    string m_strName;
    int m_nState = e_Visibility;
    unsigned m_nID = 0;

private:
    bool m_bJoined = false;
};

} // namespace orv
