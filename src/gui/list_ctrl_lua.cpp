// Lua binding of the lists: the list base, text lists, image lists and the toolbar. Every index
// argument is checked (cIndexed), so a negative or huge number is an index past the end.
#include <luabind/luabind.hpp>

#include "gui/gui_lua.h"
#include "gui/gui_lua_detail.h"
#include "gui/image_list_ctrl.h"
#include "gui/list_ctrl.h"
#include "gui/list_sys_ctrl.h"

namespace orv
{

// Registers the list classes with luabind, each through Control, which supplies the (window, name)
// constructor and leaves deletion to the window. Bases come before the classes derived from them,
// and cCtrl must already be registered when this runs, because luabind looks a base up when it
// registers the derived class.
void BindListControlsLua(lua_State* L)
{
    using lua_detail::cIndexed;
    using lua_detail::Control;
    // Methods that take an index go through cIndexed and rely on the method's own range check:
    // DeleteItem(-1) does nothing, GetItemData(-1) returns 0, and InsertImage(-1, ...) appends,
    // because InsertCtrl clamps to the count. A new method with an index needs the same wrapper
    // and such a check. The others are bound directly; member pointers still dispatch virtually,
    // so GetVisibleCount on an image list counts grid cells. InsertCtrl is not bound, so scripts
    // add items through InsertItem or InsertImage, and the toolbar inherits the latter.
    luabind::module(L)[Control<cListCtrl, cCtrl>("cListCtrl")
                           .def("DeleteItem", &cIndexed<&cListCtrl::DeleteItem>::Call)
                           .def("DeleteAllItems", &cListCtrl::DeleteAllItems)
                           .def("GetItemCount", &cListCtrl::GetItemCount)
                           .def("SetItemData", &cIndexed<&cListCtrl::SetItemData>::Call)
                           .def("GetItemData", &cIndexed<&cListCtrl::GetItemData>::Call)
                           .def("GetSelectedItem", &cIndexed<&cListCtrl::GetSelectedItem>::Call)
                           .def("IsSelectedItem", &cIndexed<&cListCtrl::IsSelectedItem>::Call)
                           .def("SelectItem", &cIndexed<&cListCtrl::SelectItem>::Call)
                           .def("SetMultiselect", &cListCtrl::SetMultiselect)
                           .def("IsMultiselect", &cListCtrl::IsMultiselect)
                           .def("GetVisibleCount", &cListCtrl::GetVisibleCount)
                           .def("SetFirstVisible", &cIndexed<&cListCtrl::SetFirstVisible>::Call)
                           .def("GetFirstVisible", &cListCtrl::GetFirstVisible)
                           .def("EnsureVisible", &cIndexed<&cListCtrl::EnsureVisible>::Call)
                           .def("IsVisible", &cIndexed<&cListCtrl::IsVisible>::Call),
                       Control<cListSysCtrl, cListCtrl>("cListSysCtrl")
                           .def("SetTexture", &cListSysCtrl::SetTexture)
                           .def("SetSizePrt", &cListSysCtrl::SetSizePrt)
                           .def("SetFontPrt", &cListSysCtrl::SetFontPrt)
                           .def("SetAlign", &cListSysCtrl::SetAlign)
                           .def("SetColor", &cListSysCtrl::SetColor)
                           .def("InsertItem", &cIndexed<&cListSysCtrl::InsertItem>::Call)
                           .def("SetItemText", &cIndexed<&cListSysCtrl::SetItemText>::Call)
                           .def("GetItemText", &cIndexed<&cListSysCtrl::GetItemText>::Call),
                       // Image lists and toolbars are filled with pictures: index, texture name,
                       // texture rectangle (a rectf) and data.
                       Control<cImageListSysCtrl, cListCtrl>("cImageListSysCtrl")
                           .def("InsertImage", &cIndexed<&cImageListSysCtrl::InsertImage>::Call),
                       Control<cToolbarSysCtrl, cImageListSysCtrl>("cToolbarSysCtrl")];
}

} // namespace orv
