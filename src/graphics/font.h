#pragma once
// Fonts: a font is only the table of its 256 character widths, in units of the glyph width; the
// glyphs are the 16 x 16 cells of a font texture drawn by the sprite batch. Every font lives in the
// global font manager, whose slot 0 is the font "unnamed" with every width 1.0.
#include "core/container.h"
#include "core/string.h"

namespace orv
{

class cFont
{
public:
    static constexpr unsigned e_CharCount = 256;

    // Every width 1.0. Adds itself to the font manager, which owns it from then on (as default it
    // fills the reserved slot 0, otherwise it is appended); without a manager the caller owns it.
    cFont(const string& name, bool asDefault = false);
    cFont(const cFont&) = delete;
    cFont& operator=(const cFont&) = delete;

    const string& GetName() const { return m_strName; }
    // 1.0 for codes above 255.
    float GetWidth(unsigned code) const { return code < e_CharCount ? m_Widths[code] : 1.0f; }
    // Codes above 255 are ignored; so is a width that is not a finite number, with a warning, since
    // it would put every following glyph nowhere.
    void SetWidth(unsigned code, float width);

    string m_strName;
    float m_Widths[e_CharCount];
};

class cFontManager : public cContainerPtr<cFont>
{
public:
    cFontManager() : cContainerPtr<cFont>(15) {}
};

// The one font manager, null when there is none; GetFonts is what scripts reach it by.
extern cFontManager* g_pFontManager;
inline cFontManager* GetFonts()
{
    return g_pFontManager;
}

// The width of a character as the sprite batch measures it: font index 0 means no font (every
// width 1.0); any other index goes through GetAt, so an unknown one falls back to the default font.
const cFont* FindBatchFont(unsigned fontIndex);
inline float GetCharWidth(const cFont* font, unsigned char code)
{
    return font ? font->m_Widths[code] : 1.0f;
}

} // namespace orv
