// Lua binding of the game's controls: each is made by a GUI file with (window, name), joins that
// window, which owns it, and is never deleted by Lua.
#include "app/controls/game_controls_lua.h"

#include <luabind/luabind.hpp>

#include "app/controls/animation_ctrl.h"
#include "app/controls/bonus_list_ctrl.h"
#include "app/controls/highlight_ctrl.h"
#include "app/controls/level_list_ctrl.h"
#include "app/controls/link_ctrl.h"
#include "app/controls/logo_button_ctrl.h"
#include "app/controls/robots2life_ctrl.h"
#include "app/controls/table_ctrl.h"
#include "gui/gui_lua_detail.h"

namespace
{

// The control as an image control; nil for a control of another class.
orv::cImageCtrl* ToImageCtrl(orv::cCtrl* ctrl)
{
    // Checked at run time, so a script holding a plain control can reach the image methods.
    // Controls derived from cImageCtrl, such as cAnimationCtrl and cRotateImageCtrl, pass as well,
    // and a null pointer stays null.
    return dynamic_cast<orv::cImageCtrl*>(ctrl);
}

} // namespace

// Adds the classes to the given Lua state. Each names its engine base class, through which scripts
// reach the inherited methods, so the engine's own controls need to be registered in the same
// state first.
void RegisterGameControlsLua(lua_State* L)
{
    using namespace luabind;
    using orv::lua_detail::Control;
    using orv::lua_detail::cIndexed;
    // The module has no name, so the function and the classes become Lua globals. Enum values
    // belong to their class, as in cLinkCtrl.e_lnkNormal, which lets two classes both have an
    // ePart. A class listed without a def adds no methods of its own: cBonusListCtrl can be
    // created by a GUI file, but AddBonus is not bound here, so bonuses are added from C++.
    // InsertItem of cTableCtrl is bound through the cIndexed adapter, unlike SetCols, which is
    // bound directly.
    module(L)[def("luaToImageCtrl", &ToImageCtrl),
              Control<cRobots2LifeCtrl, orv::cCtrl>("cRobots2LifeCtrl")
                  .enum_("ePart")[value("e_effStart", cRobots2LifeCtrl::e_effStart),
                                  value("e_effFinish", cRobots2LifeCtrl::e_effFinish),
                                  value("e_effImage", cRobots2LifeCtrl::e_effImage),
                                  value("e_effEffect", cRobots2LifeCtrl::e_effEffect)]
                  .def("SetTexture", &cRobots2LifeCtrl::SetTexture),
              Control<cCheckBoxHighlightCtrl, orv::cCheckBoxSysCtrl>("cCheckBoxHighlightCtrl"),
              Control<cSliderHighlightCtrl, orv::cSliderSysCtrl>("cSliderHighlightCtrl"),
              Control<cButtonLogoCtrl, orv::cCtrl>("cButtonLogoCtrl"),
              Control<cButtonHighlightCtrl, orv::cButtonSysCtrl>("cButtonHighlightCtrl"),
              Control<cRotateImageCtrl, orv::cImageCtrl>("cRotateImageCtrl")
                  .def("SetSpeed", &cRotateImageCtrl::SetSpeed),
              Control<cAnimationCtrl, orv::cImageCtrl>("cAnimationCtrl")
                  .def("SetTileset", &cAnimationCtrl::SetTileset),
              Control<cLinkCtrl, orv::cLabelCtrl>("cLinkCtrl")
                  .enum_("ePart")[value("e_lnkNormal", cLinkCtrl::e_lnkNormal),
                                  value("e_lnkHighlight", cLinkCtrl::e_lnkHighlight)]
                  .def("SetColor", &cLinkCtrl::SetColor),
              Control<cBonusListCtrl, orv::cListCtrl>("cBonusListCtrl"),
              Control<cImageListCtrl, orv::cImageListSysCtrl>("cImageListCtrl")
                  .def("SetFontTexture", &cImageListCtrl::SetFontTexture)
                  .def("SetBlockTexture", &cImageListCtrl::SetBlockTexture),
              Control<cTableCtrl, orv::cListSysCtrl>("cTableCtrl")
                  .def("InsertItem", &cIndexed<&cTableCtrl::InsertItem>::Call)
                  .def("SetCols", &cTableCtrl::SetCols)];
}
