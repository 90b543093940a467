// Lua binding of the fonts, registered with the GUI's API: the font-width script and the GUI files
// make fonts and set their widths. Fonts belong to the font manager, never to Lua.
#include <luabind/luabind.hpp>

#include "core/engine_api.h"
#include "core/lua_holder.h"
#include "core/lua_index.h"
#include "graphics/font.h"

namespace orv
{

namespace
{
// Slots and character codes through cLuaIndex, so that neither a negative nor a huge number wraps
// onto a valid one; anything else is out of range.
cFont* FontAt(const cFontManager& fonts, cLuaIndex index)
{
    return index.Below(fonts.Count()) ? fonts.GetAt(index.value) : fonts.Default();
}
float WidthOf(const cFont& font, cLuaIndex code)
{
    return code.Below(cFont::e_CharCount) ? font.GetWidth(code.value) : 1.0f;
}
void SetWidthOf(cFont& font, cLuaIndex code, float width)
{
    if (code.Below(cFont::e_CharCount)) font.SetWidth(code.value, width);
}
} // namespace

void BindFontLua(lua_State* L)
{
    using namespace luabind;
    module(L)[def("GetFonts", &GetFonts),
              class_<cFontManager>("cFontManager")
                  .def("Find", &cFontManager::Find)
                  .def("Count", &cFontManager::Count)
                  .def("Default", &cFontManager::Default)
                  .def("GetAt", &FontAt),
              class_<cFont, lua_kept<cFont>>("cFont")
                  .def(constructor<const string&>())
                  .def("SetWidth", &SetWidthOf)
                  .def("GetWidth", &WidthOf)];
}

} // namespace orv
