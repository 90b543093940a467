#pragma once
// The 2D sprite and text batch: textured, coloured quads of the 2D layer (GUI, cursor, console,
// splash) collected in one vertex array and drawn in runs, one draw per run of quads that share a
// texture. Text comes from a 16 x 16 glyph grid of a font texture, with inline colour codes. The
// space is the GUI's virtual one: x to the right, y up, origin at the bottom left.
#include <cstdint>
#include <memory>

#include "core/mat4.h"
#include "core/rect.h"
#include "core/string.h"
#include "core/vec.h"
#include "gui/gui_draw.h"

namespace orv
{

class cSpriteBatch : public cGUIBatch
{
public:
    // The 2D vertex format: position, diffuse, two texture floats (24 bytes).
    struct cVertex
    {
        float x, y, z;
        std::uint32_t color; // ARGB
        float u, v;
    };

    // Consecutive vertices drawn with one texture; texture 0 draws untextured.
    struct cRun
    {
        unsigned texture;
        int first;
        int count;
    };

    // One cell of the glyph grid.
    struct cGlyph
    {
        float u, v, w, h;
    };

    static constexpr unsigned e_MaxVertices = 65536;
    static constexpr unsigned e_MaxRuns = 500;
    static constexpr unsigned char e_CursorGlyph = 95;

    cSpriteBatch();
    ~cSpriteBatch() override;
    cSpriteBatch(const cSpriteBatch&) = delete;
    cSpriteBatch& operator=(const cSpriteBatch&) = delete;

    // Users reset before they fill: no runs.
    void Reset() override { m_nRunCount = 0; }
    // Orthographic w x h with the half-pixel offset, identity world, no lighting, no culling; true.
    bool Begin(float width, float height) override;
    // Back to 3D drawing: culling as the bound target needs, vertex-format cache cleared, lighting on.
    void End() override;
    // Draws the runs in order; the runs stay.
    void Flush() override;
    // World matrix of the following flushes.
    void SetTransform(const mat4& world) override;
    // Kind 1 alpha blending, 2 additive, other kinds none; a reference other than 0 tests alpha
    // greater than it.
    void SetBlendMode(int kind, float alphaRef) override;
    // Tint through the texture stage; 0xFFFFFFFF restores texture x vertex colour.
    void SetColor(std::uint32_t argb) override;

    // Room for count vertices drawn with the texture, or null when the array is full.
    cVertex* AllocVertices(unsigned texture, unsigned count);
    void AddQuad(unsigned texture, const rectf& r, std::uint32_t color, const rectf& uv) override;
    // The quad turned about its centre.
    void AddRotatedQuad(unsigned texture, const rectf& r, std::uint32_t color, const rectf& uv,
                        float angle) override;
    // Nine-part frame: corners and edges of the border size on screen and of the UV border size in the
    // texture; the centre cell only when asked.
    void AddFrame(unsigned texture, const rectf& r, const vec2& border, std::uint32_t color, const rectf& uv,
                  const vec2& uvBorder, bool centre) override;
    // Glyph 95 as a quad.
    void AddTextCursor(unsigned texture, const vec2& pos, std::uint32_t color, float width,
                       float height) override;
    // Every byte a glyph; the pen advances by glyph width x character width + spacing.
    void AddPlainText(unsigned texture, std::uint32_t color, const string& text, const vec2& pos,
                      float glyphWidth, float glyphHeight, float spacing, unsigned font = 0) override;
    // Text with colour codes: "^RRGGBBAA" sets the colour, "^^" returns to the one before. color, when
    // given, is the starting colour and receives the final one, so a colour carries across texts.
    void AddText(unsigned font, const vec2& pos, unsigned texture, const string& text, float glyphWidth,
                 float glyphHeight, float spacing, std::uint32_t* color = nullptr) override;
    // Width and height of a text as AddText lays it out; codes take no room.
    vec2 GetTextSize(unsigned font, const string& text, float glyphWidth, float glyphHeight,
                     float spacing) const override;

    unsigned GetRunCount() const { return m_nRunCount; }
    const cRun& GetRun(unsigned i) const { return m_Runs[i]; }
    const cVertex* GetVertices() const { return m_Vertices.get(); }
    static const cGlyph& GetGlyph(unsigned char g);

private:
    std::unique_ptr<cVertex[]> m_Vertices;
    std::unique_ptr<cRun[]> m_Runs;
    unsigned m_nRunCount = 0;
};

} // namespace orv
