// Lua binding of the splash widget and its pictures, as the splash script fills them.
#include <luabind/luabind.hpp>

#include "app/splash_widget.h"
#include "core/lua_holder.h"

namespace
{

using cNode = cSplashWidget::cNode;

cNode& AddNode(cSplashWidget& widget, float seconds)
{
    return *widget.AddNode(seconds);
}

} // namespace

void BindSplashLua(lua_State* L)
{
    using namespace luabind;
    // The animation node is bound under the same Lua name. luabind finds a class by its C++ type, so
    // both kinds of node keep their own methods; only the global "cNode" names whichever came last,
    // and no script constructs either. Nodes belong to the widget, the widget to the application.
    module(L)[class_<cNode>("cNode").def("AddImage", &cNode::AddImage),
              class_<cSplashWidget, bases<orv::cWidget>, orv::lua_kept<cSplashWidget>>("cSplashWidget")
                  .def("SetBackColor", &cSplashWidget::SetBackColor)
                  .def("AddNode", &AddNode)];
}
