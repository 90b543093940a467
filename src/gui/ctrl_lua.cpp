// The control classes of the GUI's Lua API. A control made by a script joins its window, which owns
// it: Lua never deletes one. cCtrl carries the state and part constants and is registered first,
// so that every derived class inherits them.
#include <luabind/luabind.hpp>

#include "gui/button_ctrl.h"
#include "gui/check_box_ctrl.h"
#include "gui/ctrl.h"
#include "gui/frame_ctrl.h"
#include "gui/gui_lua.h"
#include "gui/gui_lua_detail.h"
#include "gui/image_ctrl.h"
#include "gui/label_ctrl.h"
#include "gui/text_box_ctrl.h"
#include "gui/window.h"

namespace orv
{

namespace
{

// Builds the description of cCtrl; nothing reaches Lua until RegisterGUIControls puts it into a
// module. The methods are bound through pointers to virtual members, so a script's SetPos on a
// check box or a frame runs that class's override, and derived classes need not bind these methods
// again.
luabind::scope BindCtrl()
{
    using namespace luabind;
    // The constants are plain numbers in Lua, so a script combines flags by adding them:
    // e_cbNormal + e_cbPush is 0x8000 + 0x10000 = 0x18000, which holds both bits. Adding the same
    // flag twice carries into another one: e_btnNormal twice is 0x2000, which is e_btnPush.
    return class_<cCtrl, lua_kept<cCtrl>>("cCtrl")
        .enum_("eState")[value("e_None", cCtrl::e_None), value("e_Visibility", cCtrl::e_Visibility),
                         value("e_Disabled", cCtrl::e_Disabled), value("e_Ignorable", cCtrl::e_Ignorable),
                         value("e_All", cCtrl::e_All)]
        .enum_("ePart")[value("e_frmBorder", cCtrl::e_frmBorder), value("e_sldImage", cCtrl::e_sldImage),
                        value("e_lstItems", cCtrl::e_lstItems), value("e_edtFont", cCtrl::e_edtFont),
                        value("e_btnFont", cCtrl::e_btnFont), value("e_btnNormal", cCtrl::e_btnNormal),
                        value("e_btnPush", cCtrl::e_btnPush), value("e_cbFont", cCtrl::e_cbFont),
                        value("e_cbNormal", cCtrl::e_cbNormal), value("e_cbPush", cCtrl::e_cbPush),
                        value("e_liFont", cCtrl::e_liFont), value("e_lstNormal", cCtrl::e_lstNormal),
                        value("e_lstHighlight", cCtrl::e_lstHighlight),
                        value("e_lstSelection", cCtrl::e_lstSelection)]
        .def("__init", &lua_detail::InitControl<cCtrl>)
        .def("GetID", &cCtrl::GetID)
        .def("GetName", &cCtrl::GetName)
        .def("EnableState", &cCtrl::EnableState)
        .def("DisableState", &cCtrl::DisableState)
        .def("GetState", &cCtrl::GetState)
        .def("SetPos", &cCtrl::SetPos)
        .def("SetSize", &cCtrl::SetSize)
        .def("SetUVPos", &cCtrl::SetUVPos)
        .def("SetUVSize", &cCtrl::SetUVSize);
}

} // namespace

// Registration order matters here, since luabind must know a base class before a class that names
// it: cCtrl comes first, and cLabelCtrl, cLabelSysCtrl and cTextBoxSysCtrl follow in the order
// they derive from each other. Insert a new class after its base.
void RegisterGUIControls(lua_State* L)
{
    using lua_detail::Control;
    // SetTexture is bound class by class because cCtrl has none and the signatures differ:
    // cFrameCtrl takes a name, cCheckBoxSysCtrl a name and a part. The two SetColor entries of
    // cLabelSysCtrl form one overloaded Lua method, chosen by the arguments of the call.
    luabind::module(
        L)[BindCtrl(), Control<cImageCtrl, cCtrl>("cImageCtrl").def("SetTexture", &cImageCtrl::SetTexture),
           Control<cLabelCtrl, cCtrl>("cLabelCtrl")
               .def("SetText", &cLabelCtrl::SetText)
               .def("SetAlign", &cLabelCtrl::SetAlign)
               .def("SetTexture", &cLabelCtrl::SetTexture)
               .def("SetSizePrt", &cLabelCtrl::SetSizePrt)
               .def("SetFontPrt", &cLabelCtrl::SetFontPrt),
           Control<cLabelSysCtrl, cLabelCtrl>("cLabelSysCtrl")
               .def("SetColor", &cLabelSysCtrl::SetColor)
               .def("SetColor", &cLabelSysCtrl::SetColorVec),
           Control<cTextBoxSysCtrl, cLabelSysCtrl>("cTextBoxSysCtrl"),
           Control<cFrameCtrl, cCtrl>("cFrameCtrl")
               .def("SetTexture", &cFrameCtrl::SetTexture)
               .def("DrawInnerRect", &cFrameCtrl::DrawInnerRect),
           Control<cButtonSysCtrl, cCtrl>("cButtonSysCtrl")
               .def("SetText", &cButtonSysCtrl::SetText)
               .def("SetSizePrt", &cButtonSysCtrl::SetSizePrt)
               .def("SetFontPrt", &cButtonSysCtrl::SetFontPrt)
               .def("SetColor", &cButtonSysCtrl::SetColor)
               .def("SetTexture", &cButtonSysCtrl::SetTexture),
           Control<cCheckBoxSysCtrl, cCtrl>("cCheckBoxSysCtrl")
               .def("SetText", &cCheckBoxSysCtrl::SetText)
               .def("SetAlign", &cCheckBoxSysCtrl::SetAlign)
               .def("SetSizePrt", &cCheckBoxSysCtrl::SetSizePrt)
               .def("SetFontPrt", &cCheckBoxSysCtrl::SetFontPrt)
               .def("SetColor", &cCheckBoxSysCtrl::SetColor)
               .def("SetTexture", &cCheckBoxSysCtrl::SetTexture)
               .def("SetCheck", &cCheckBoxSysCtrl::SetCheck)
               .def("IsChecked", &cCheckBoxSysCtrl::IsChecked)];
    // Called after the module statement is complete, so the classes above are registered and can
    // serve as bases for what is bound from here on.
    BindValueControlsLua(L);
    BindListControlsLua(L);
}

} // namespace orv
