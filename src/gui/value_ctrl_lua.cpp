// Lua binding of the controls for values: progress bars, sliders and edit fields.
#include <luabind/luabind.hpp>

#include "gui/edit_ctrl.h"
#include "gui/gui_lua.h"
#include "gui/gui_lua_detail.h"
#include "gui/progress_bar_ctrl.h"
#include "gui/slider_ctrl.h"

namespace orv
{

namespace
{

// A length that is not a whole number in the unsigned range would alias another one.
void SetMaxLength(cEditCtrl& edit, cLuaIndex length)
{
    // A bad argument leaves the field's present limit as it was and is only logged, so the script
    // goes on.
    if (length.valid)
        edit.SetMaxLength(length.value);
    else
        LogWarn("cEditCtrl", "SetMaxLength: %s is not a length\n", length.Text());
}

} // namespace

// Registers the value controls for scripts in the global scope, as the module is given no name.
// The quoted strings are what scripts write, so renaming one breaks the scripts that use it.
void BindValueControlsLua(lua_State* L)
{
    using lua_detail::Control;
    // A base stands before the class derived from it, as luabind needs it registered first:
    // cSliderCtrl before cSliderSysCtrl, cEditCtrl before cEditSysCtrl. The derived entries list
    // only what they add. Most methods are bound as member pointers, so a virtual one still
    // reaches the override of the object's real class; SetMaxLength goes through the free function
    // above, which takes the field as its first argument and checks the length.
    luabind::module(L)[Control<cProgressBarSysCtrl, cCtrl>("cProgressBarSysCtrl")
                           .def("SetTexture", &cProgressBarSysCtrl::SetTexture)
                           .def("SetValue", &cProgressBarSysCtrl::SetValue)
                           .def("GetValue", &cProgressBarSysCtrl::GetValue),
                       Control<cSliderCtrl, cCtrl>("cSliderCtrl")
                           .def("SetValue", &cSliderCtrl::SetValue)
                           .def("GetValue", &cSliderCtrl::GetValue)
                           .def("SetMinMax", &cSliderCtrl::SetMinMax)
                           .def("GetMin", &cSliderCtrl::GetMin)
                           .def("GetMax", &cSliderCtrl::GetMax)
                           .def("SetVertical", &cSliderCtrl::SetVertical)
                           .def("IsVertical", &cSliderCtrl::IsVertical),
                       Control<cSliderSysCtrl, cSliderCtrl>("cSliderSysCtrl")
                           .def("SetTexture", &cSliderSysCtrl::SetTexture),
                       Control<cEditCtrl, cCtrl>("cEditCtrl")
                           .def("SetText", &cEditCtrl::SetText)
                           .def("GetText", &cEditCtrl::GetText)
                           .def("SetMaxLength", &SetMaxLength),
                       Control<cEditSysCtrl, cEditCtrl>("cEditSysCtrl")
                           .def("SetAlign", &cEditSysCtrl::SetAlign)
                           .def("SetSizePrt", &cEditSysCtrl::SetSizePrt)
                           .def("SetFontPrt", &cEditSysCtrl::SetFontPrt)
                           .def("SetColor", &cEditSysCtrl::SetColor)
                           .def("SetTexture", &cEditSysCtrl::SetTexture)];
}

} // namespace orv
