/*
 * Creates and destroys the global font manager and sets character widths. A cFont adds itself to
 * the manager in its constructor, and only if the manager exists, so CreateFontManager has to run
 * before fonts that should be found by index.
 */
#include "graphics/font.h"

#include <cmath>

#include "core/engine_managers.h"
#include "core/log.h"

namespace orv
{

cFontManager* g_pFontManager = nullptr;

cFont::cFont(const string& name, bool asDefault) : m_strName(name)
{
    for (float& width : m_Widths)
        width = 1.0f;
    if (g_pFontManager) g_pFontManager->Add(this, asDefault);
}

void cFont::SetWidth(unsigned code, float width)
{
    if (code >= e_CharCount) return;
    if (!std::isfinite(width))
    {
        LogWarn("cFont", "SetWidth '%s'. Width of character %i is not a number\n", m_strName,
                static_cast<int>(code));
        return;
    }
    m_Widths[code] = width;
}

const cFont* FindBatchFont(unsigned fontIndex)
{
    if (fontIndex == 0 || !g_pFontManager) return nullptr;
    return g_pFontManager->GetAt(fontIndex);
}

bool CreateFontManager()
{
    if (g_pFontManager)
    {
        LogWarn("CreateFontManager", "Already exist\n");
        return false;
    }
    g_pFontManager = new cFontManager();
    // The pointer is not kept here: the constructor registers the font through g_pFontManager,
    // which must therefore be set first.
    new cFont("unnamed", true);
    LogText("CreateFontManager", "Ok\n");
    return true;
}

void DestroyFontManager()
{
    if (!g_pFontManager) return;
    delete g_pFontManager;
    g_pFontManager = nullptr;
    LogText("DestroyFontManager", "Ok\n");
}

} // namespace orv
