/*
 * Finds textures by name through one installed function pointer and measures text by summing glyph
 * widths. Both text functions walk the bytes from the left, but only MeasureText skips colour
 * codes. FitPlainText counts their bytes as glyphs.
 */
#include "gui/gui_draw.h"

#include "graphics/font.h"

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

float GetFontCharWidth(unsigned font, unsigned char c)
{
    return font ? GetCharWidth(FindBatchFont(font), c) : 1.0f;
}

size_t FitPlainText(unsigned font, const string& text, float glyphWidth, float spacing, float width)
{
    const cFont* f = font ? FindBatchFont(font) : nullptr;
    float pen = 0.0f;
    for (size_t j = 0; j < text.size(); ++j)
    {
        pen += glyphWidth * GetCharWidth(f, static_cast<unsigned char>(text[j]));
        // Tested before the spacing is added, so the last glyph needs no gap after it: glyphs 10
        // wide with spacing 2 fit twice in 22.
        if (pen > width) return j;
        pen += spacing;
    }
    return text.size();
}

vec2 MeasureText(unsigned font, const string& text, float glyphWidth, float glyphHeight, float spacing)
{
    const cFont* f = font ? FindBatchFont(font) : nullptr;
    const size_t n = text.size();
    float width = 0.0f;
    bool glyphs = false;
    size_t j = 0;
    while (j < n)
    {
        // Tested first, since "^^" with seven more bytes would otherwise pass as a nine-byte
        // colour code.
        if (text[j] == '^' && j + 1 < n && text[j + 1] == '^')
            j += 2;
        else if (text[j] == '^' && j + 8 < n)
            j += 9;
        else
        {
            width += glyphWidth * GetCharWidth(f, static_cast<unsigned char>(text[j])) + spacing;
            glyphs = true;
            ++j;
        }
    }
    // Without the flag, a text of codes alone would measure minus one spacing.
    return vec2(glyphs ? width - spacing : 0.0f, glyphHeight);
}

} // namespace orv
