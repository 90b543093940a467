#pragma once
// What the GUI draws with: the operations of the 2D sprite batch that windows, controls and the
// cursor call, and the lookup of textures by name. The engine's sprite batch implements the batch;
// tests put a recording one in its place.
#include <cstdint>

#include "core/mat4.h"
#include "core/rect.h"
#include "core/string.h"
#include "core/vec.h"

namespace orv
{

class cGUIBatch
{
public:
    virtual ~cGUIBatch() = default;

    // An empty batch (run count 0); users reset before they fill.
    virtual void Reset() = 0;
    // 2D drawing in the virtual space w x h, origin bottom left; End returns to 3D drawing.
    virtual bool Begin(float width, float height) = 0;
    virtual void End() = 0;
    // Draws what was added since the reset.
    virtual void Flush() = 0;
    // Kind 1 blends source alpha over inverse source alpha, any other kind blends nothing; an alpha
    // reference above 0 tests alpha greater than it, 0 switches the test off.
    virtual void SetBlendMode(int kind, float alphaRef) = 0;
    // One quad: corner (x, y) takes (u, v), corner (x + w, y + h) takes (u + w, v + h); the ARGB colour
    // multiplies the texture.
    virtual void AddQuad(unsigned texture, const rectf& r, std::uint32_t color, const rectf& uv) = 0;
    // World matrix of the following flushes.
    virtual void SetTransform(const mat4& world) = 0;
    // Tint through the texture stage; 0xFFFFFFFF restores texture x vertex colour.
    virtual void SetColor(std::uint32_t argb) = 0;
    // The quad turned about its centre.
    virtual void AddRotatedQuad(unsigned texture, const rectf& r, std::uint32_t color, const rectf& uv,
                                float angle) = 0;
    // Nine-part frame: corners and edges of the border size on screen and of the UV border size in the
    // texture; the centre cell only when asked.
    virtual void AddFrame(unsigned texture, const rectf& r, const vec2& border, std::uint32_t color,
                          const rectf& uv, const vec2& uvBorder, bool centre) = 0;
    // The font's cursor glyph as a quad at pos.
    virtual void AddTextCursor(unsigned texture, const vec2& pos, std::uint32_t color, float width,
                               float height) = 0;
    // Every byte a glyph, codes included.
    virtual void AddPlainText(unsigned texture, std::uint32_t color, const string& text, const vec2& pos,
                              float glyphWidth, float glyphHeight, float spacing, unsigned font = 0) = 0;
    // Text with colour codes: "^RRGGBBAA" sets the colour, "^^" returns to the one before. color, when
    // given, is the starting colour and receives the final one, so a colour carries across texts.
    virtual void AddText(unsigned font, const vec2& pos, unsigned texture, const string& text,
                         float glyphWidth, float glyphHeight, float spacing,
                         std::uint32_t* color = nullptr) = 0;
    // Width and height of a text as AddText lays it out; codes take no room.
    virtual vec2 GetTextSize(unsigned font, const string& text, float glyphWidth, float glyphHeight,
                             float spacing) const = 0;
};

// Relative width of a character: the font's width for a font index other than 0 (an unknown index
// takes the default font's), 1 for index 0.
float GetFontCharWidth(unsigned font, unsigned char c);
// The size of a text as AddText draws it, measured with the engine's font table: each glyph advances
// by glyph width x relative width + spacing, the last spacing not counted; "^^" and "^" with eight
// characters after it are codes and take no room, a shorter "^" is a glyph. Width 0 without glyphs.
vec2 MeasureText(unsigned font, const string& text, float glyphWidth, float glyphHeight, float spacing);
// How many leading bytes of a text drawn as plain text (every byte a glyph) fit in the width.
size_t FitPlainText(unsigned font, const string& text, float glyphWidth, float spacing, float width);

// The index of a texture in the engine's texture container; 0, the default texture, for a name it
// does not hold. The texture manager installs its lookup; until then every name gives 0.
using TextureFinder = unsigned (*)(const string& name);
// Returns the lookup installed before; null uninstalls.
TextureFinder SetTextureFinder(TextureFinder finder);
unsigned FindTexture(const string& name);

// The GUI's texture 0 is the container's default texture, but the batch draws its index 0
// untextured; an index beyond the container reaches the default there.
constexpr unsigned kBatchDefaultTexture = 0xFFFFFFFFu;
inline unsigned GUIBatchTexture(unsigned guiTexture)
{
    return guiTexture ? guiTexture : kBatchDefaultTexture;
}

} // namespace orv
