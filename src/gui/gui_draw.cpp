#include "gui/gui_draw.h"

namespace orv
{

namespace
{
TextureFinder s_pTextureFinder = nullptr;
}

TextureFinder SetTextureFinder(TextureFinder finder)
{
    const TextureFinder previous = s_pTextureFinder;
    s_pTextureFinder = finder;
    return previous;
}

unsigned FindTexture(const string& name)
{
    return s_pTextureFinder ? s_pTextureFinder(name) : 0;
}

} // namespace orv
