// Lua binding of the fonts, registered with the GUI's API: the font-width script and the GUI files
// make fonts and set their widths. Fonts belong to the font manager, never to Lua.
#include <luabind/luabind.hpp>

#include <cmath>

#include "core/engine_api.h"
#include "core/lua_holder.h"
#include "graphics/font.h"

namespace orv
{

namespace
{
// Numbers from scripts are taken whole, so that neither a negative nor a huge one wraps onto a valid
// index or character code; anything else is out of range.
bool ToIndex(double number, unsigned limit, unsigned* index)
{
    if (!(number >= 0.0 && number < static_cast<double>(limit)) || std::floor(number) != number) return false;
    *index = static_cast<unsigned>(number);
    return true;
}

cFont* FontAt(const cFontManager& fonts, double number)
{
    unsigned index = 0;
    return ToIndex(number, fonts.Count(), &index) ? fonts.GetAt(index) : fonts.Default();
}
float WidthOf(const cFont& font, double number)
{
    unsigned code = 0;
    return ToIndex(number, cFont::e_CharCount, &code) ? font.GetWidth(code) : 1.0f;
}
void SetWidthOf(cFont& font, double number, float width)
{
    unsigned code = 0;
    if (ToIndex(number, cFont::e_CharCount, &code)) font.SetWidth(code, width);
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
