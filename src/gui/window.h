#pragma once
// A GUI window: a named, ordered list of controls with the window function that handles its
// messages, and the per-window input state the default handler works with.
#include <vector>

#include "core/string.h"

namespace orv
{

class cCtrl;
class cGUI;
class cWindowFunction;

class cWindow
{
public:
    // Takes the function (a plain default handler when null), makes the placeholder control
    // "unnamed" at index 0 and registers with the GUI, which sends e_wndCreate.
    cWindow(cWindowFunction* function, cGUI* gui);
    // The controls first, index 0 upwards, then the window function.
    ~cWindow();
    cWindow(const cWindow&) = delete;
    cWindow& operator=(const cWindow&) = delete;

    unsigned GetID() const { return m_nID; }
    cGUI* GetGUI() const { return m_pGUI; }
    const string& GetName() const { return m_strName; }
    void SetName(const string& name) { m_strName = name; }
    // The flags only: the GUI's shown-active count is not touched.
    bool IsActive() const { return m_bActive; }
    void SetActive(bool active) { m_bActive = active; }
    bool IsModal() const { return m_bModal; }
    void SetModal(bool modal) { m_bModal = modal; }
    cWindowFunction* GetFunction() const { return m_pFunction; }

    // The new control's index; 0 for null or for a control already held by a list (warned).
    unsigned AddControl(cCtrl* ctrl);
    // The first control of that name (case-sensitive); 0, the placeholder, when none has it.
    unsigned FindControl(const string& name) const;
    // The first control of that name, null when none has it.
    cCtrl* FindControlByName(const string& name) const;
    // The first control of that name as a T (its class or one derived from it); null when none has
    // the name or it is of another class, as when a GUI file gives the name to another kind.
    template <class T> T* FindControlAs(const string& name) const
    {
        return dynamic_cast<T*>(FindControlByName(name));
    }
    // The placeholder for an index out of range (warned).
    cCtrl* GetControl(unsigned index) const;
    unsigned GetControlCount() const { return static_cast<unsigned>(m_Controls.size()); }
    // Moves the keyboard focus (e_wndKillFocus, e_wndSetFocus); null for none. A control that is
    // not in this window is ignored (warned).
    void SetActiveControl(cCtrl* ctrl);

    unsigned m_nID = 0; // index in the GUI's window list
    cGUI* m_pGUI;
    string m_strName;
    std::vector<cCtrl*> m_Controls; // owned; index 0 is the placeholder
    cCtrl* m_pActiveCtrl = nullptr;
    cCtrl* m_pHoverCtrl = nullptr;
    cCtrl* m_pFocusToRestore = nullptr; // had the focus when a modal window covered this one
    float m_fHoverTime = -1.0f;   // seconds until e_wndHover; -1 off
    cWindowFunction* m_pFunction; // owned
    bool m_bActive = false;
    bool m_bModal = false;
};

} // namespace orv
