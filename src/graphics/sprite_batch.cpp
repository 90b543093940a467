/*
 * Collects 2D quads and glyphs as triangles in one fixed vertex array and draws them run by run.
 * The Add methods reserve their space through AllocVertices, which extends the last run or opens
 * another when the texture changes. Begin sets the projection and render states that Flush draws
 * under, and End switches to those of 3D drawing. Blending, tint and world matrix belong to the
 * renderer and not to a run, so they hold for a whole flush. Flush keeps the runs, and only Reset
 * empties the batch.
 */
#include "graphics/sprite_batch.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/engine_managers.h"
#include "core/log.h"
#include "graphics/font.h"
#include "graphics/render.h"
#include "graphics/texture.h"

namespace orv
{

using namespace d3d8gl;

namespace
{

// Flush passes the array as raw memory with the stride of Format2D, so padding in the struct would
// shift every vertex after the first.
static_assert(sizeof(cSpriteBatch::cVertex) == 24, "the 2D vertex format is 24 bytes");

// Shared by every batch; the first constructor fills it.
cSpriteBatch::cGlyph s_Glyphs[256];
bool s_bGlyphsFilled = false;

// Glyph 65, for example, is column 1 of row 4: u = 1/16 = 0.0625 and v = 1 - 5/16 = 0.6875, the
// lower edge of its cell.
void FillGlyphs()
{
    // Glyph 0 is the top left cell of the font texture: rows are stored bottom-up, so v grows upward.
    for (unsigned i = 0; i < 256; ++i)
        s_Glyphs[i] = {static_cast<float>(i % 16) / 16.0f, 1.0f - static_cast<float>(i / 16 + 1) / 16.0f,
                       1.0f / 16.0f, 1.0f / 16.0f};
    s_bGlyphsFilled = true;
}

// Has to describe the fields of cVertex in their order; nTexCoords counts floats, here u and v.
cVertexFormat Format2D()
{
    cVertexFormat f;
    f.bPosition = true;
    f.bDiffuse = true;
    f.nTexCoords = 2;
    return f;
}

// Two triangles: (x, y), (x + w, y), (x, y + h), (x, y + h), (x + w, y), (x + w, y + h).
inline void WriteQuad(cSpriteBatch::cVertex* v, float x, float y, float w, float h, std::uint32_t color,
                      float u, float t, float uw, float th)
{
    v[0] = {x, y, 0.0f, color, u, t};
    v[1] = {x + w, y, 0.0f, color, u + uw, t};
    v[2] = {x, y + h, 0.0f, color, u, t + th};
    v[3] = v[2];
    v[4] = v[1];
    v[5] = {x + w, y + h, 0.0f, color, u + uw, t + th};
}

inline void WriteGlyph(cSpriteBatch::cVertex* v, float x, float y, float w, float h, std::uint32_t color,
                       unsigned char g)
{
    const cSpriteBatch::cGlyph& c = s_Glyphs[g];
    WriteQuad(v, x, y, w, h, color, c.u, c.v, c.w, c.h);
}

// Bytes other than hexadecimal digits count as 0.
inline unsigned HexDigit(unsigned char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// "RRGGBBAA" as the word AARRGGBB.
std::uint32_t ParseColorCode(const unsigned char* s)
{
    std::uint32_t rgba = 0;
    for (int i = 0; i < 8; ++i)
        rgba = rgba << 4 | HexDigit(s[i]);
    // Alpha moves from the lowest byte to the highest: "FF8000C0" is read as FF8000C0 and returned
    // as C0FF8000.
    return rgba >> 8 | rgba << 24;
}

// Vertices a text of n bytes takes, or 0 when it can never fit the array (so no count overflows).
inline unsigned TextVertices(size_t n)
{
    // The limit is 65535 / 6 = 10922 bytes, which take 65532 vertices. An empty text gives 0 too,
    // so callers handle both cases with one test.
    return n <= (cSpriteBatch::e_MaxVertices - 1) / 6 ? static_cast<unsigned>(n * 6) : 0;
}

// Resolved at draw time, so a run needs to hold only an index. A missing manager, texture or
// device texture gives null, and the run is drawn untextured.
cDeviceTexture* BatchTexture(unsigned index)
{
    if (!g_pTextureManager) return nullptr;
    const cTexture* texture = g_pTextureManager->GetAt(index);
    return texture ? texture->GetDeviceTexture() : nullptr;
}

} // namespace

// Neither array is initialised; the run count of 0 marks their contents as not yet valid.
cSpriteBatch::cSpriteBatch() : m_Vertices(new cVertex[e_MaxVertices]), m_Runs(new cRun[e_MaxRuns])
{
    if (!s_bGlyphsFilled) FillGlyphs();
}

cSpriteBatch::~cSpriteBatch() = default;

const cSpriteBatch::cGlyph& cSpriteBatch::GetGlyph(unsigned char g)
{
    // This static method can be called before any batch has been constructed, so it fills the
    // table as well.
    if (!s_bGlyphsFilled) FillGlyphs();
    return s_Glyphs[g];
}

bool cSpriteBatch::Begin(float width, float height)
{
    if (!g_pRender) return true;
    mat4 projection, view;
    projection.SetOrtho(0.0f, width, 0.0f, height, -128.0f, 128.0f);
    g_pRender->SetTransform(cRender::e_Projection, projection);
    // Half-pixel offset, so texels land on pixels.
    view.SetTranslationXYZ(-0.5f, 0.5f, 0.0f);
    g_pRender->SetTransform(cRender::e_View, view);
    g_pRender->SetTransform(cRender::e_World, mat4());
    g_pRender->SetVertexFormat(Format2D());
    if (Device8* device = g_pRender->GetDevice())
    {
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }
    return true;
}

// Begin saves nothing, so the states are set to fixed values here. The three matrices of Begin
// stay in the renderer until someone sets others.
void cSpriteBatch::End()
{
    if (!g_pRender) return;
    // A bound render target flips y in the projection, and with it the winding.
    if (Device8* device = g_pRender->GetDevice())
        device->SetRenderState(D3DRS_CULLMODE, g_pRender->IsRenderTargetBound() ? D3DCULL_CCW : D3DCULL_CW);
    // All zero: the next 3D format is sent again.
    g_pRender->SetVertexFormat(cVertexFormat());
    if (Device8* device = g_pRender->GetDevice()) device->SetRenderState(D3DRS_LIGHTING, TRUE);
}

void cSpriteBatch::Flush()
{
    if (!g_pRender || !g_pRender->HasDevice()) return;
    // The stride of a draw from memory is the cached format's.
    g_pRender->SetVertexFormat(Format2D());
    for (unsigned i = 0; i < m_nRunCount; ++i)
    {
        const cRun& run = m_Runs[i];
        // A run opened by an empty text or a refused allocation holds no triangle.
        if (run.count < 3) continue;
        // Index 0 is never looked up in the texture manager; it stands for no texture.
        g_pRender->SetTexture(run.texture ? BatchTexture(run.texture) : nullptr);
        g_pRender->DrawPrimitives(cRender::e_TriangleList, static_cast<unsigned>(run.count) / 3,
                                  static_cast<unsigned>(run.count), &m_Vertices[run.first]);
    }
}

void cSpriteBatch::SetTransform(const mat4& world)
{
    if (g_pRender) g_pRender->SetTransform(cRender::e_World, world);
}

void cSpriteBatch::SetBlendMode(int kind, float alphaRef)
{
    if (!g_pRender) return;
    if (kind == 1)
        g_pRender->SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    else if (kind == 2)
        g_pRender->SetBlend(D3DBLEND_SRCCOLOR, D3DBLEND_ONE);
    else
        g_pRender->SetBlend(0, 0);
    // Each call sets the alpha test as well as the blending, so a reference of 0 also removes the
    // test of an earlier call.
    if (alphaRef != 0.0f)
        g_pRender->SetAlphaTest(D3DCMP_GREATER, alphaRef);
    else
        g_pRender->SetAlphaTest(0, 0.0f);
}

// The operations come as two triples, colour first and then alpha. Each multiplies the texture by
// one other argument, so a tint takes the place of the vertex value in its triple instead of
// multiplying with it.
void cSpriteBatch::SetColor(std::uint32_t argb)
{
    if (!g_pRender) return;
    constexpr DWORD texture = D3DTA_TEXTURE, current = D3DTA_CURRENT, factor = D3DTA_TFACTOR;
    constexpr DWORD modulate = D3DTOP_MODULATE;
    if (argb == 0xFFFFFFFFu)
    {
        g_pRender->SetTextureStageOps({modulate, texture, current, modulate, texture, current});
        return;
    }
    const unsigned a = argb >> 24, r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
    g_pRender->SetTextureFactor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    // A triple the tint leaves at full strength keeps the vertex value. 0xFFFF0000 gives texture
    // times red with the vertex alpha; 0x80FFFFFF gives texture times vertex colour with the alpha
    // scaled by 128/255; 0x80FF0000 replaces both.
    if (a == 0xFF)
        g_pRender->SetTextureStageOps({modulate, texture, factor, modulate, texture, current});
    else if (r == 0xFF && g == 0xFF && b == 0xFF)
        g_pRender->SetTextureStageOps({modulate, texture, current, modulate, texture, factor});
    else
        g_pRender->SetTextureStageOps({modulate, texture, factor, modulate, texture, factor});
}

// The run grows by count at once, so the caller must write every vertex it asked for, or Flush
// draws whatever the array held before.
cSpriteBatch::cVertex* cSpriteBatch::AllocVertices(unsigned texture, unsigned count)
{
    // Only the last run is compared, since merging with an earlier one would change the drawing
    // order: textures 1, 1, 2, 1 make three runs.
    if (m_nRunCount == 0 || m_Runs[m_nRunCount - 1].texture != texture)
    {
        // An empty last run is taken over rather than kept: it would only use up a run slot.
        if (m_nRunCount == 0 || m_Runs[m_nRunCount - 1].count != 0)
        {
            // At the limit the last run is restarted.
            if (m_nRunCount < e_MaxRuns) ++m_nRunCount;
            cRun& run = m_Runs[m_nRunCount - 1];
            // A run starts where the one before it ends: after a first run of 12 vertices the
            // second starts at 12. At the run limit this gives the last run its old start again,
            // so new vertices overwrite the ones it held.
            run.first = m_nRunCount > 1 ? m_Runs[m_nRunCount - 2].first + m_Runs[m_nRunCount - 2].count : 0;
        }
        cRun& run = m_Runs[m_nRunCount - 1];
        run.texture = texture;
        run.count = 0;
    }
    cRun& run = m_Runs[m_nRunCount - 1];
    // The end stays below e_MaxVertices, so the subtraction in the test cannot wrap, and a huge
    // count cannot overflow a sum. With 65532 vertices in use, 3 more are accepted and 4 are
    // refused.
    const unsigned end = static_cast<unsigned>(run.first + run.count);
    // The highest slot is never used.
    if (count >= e_MaxVertices - end) return nullptr;
    cVertex* v = &m_Vertices[end];
    run.count += static_cast<int>(count);
    return v;
}

void cSpriteBatch::AddQuad(unsigned texture, const rectf& r, std::uint32_t color, const rectf& uv)
{
    if (cVertex* v = AllocVertices(texture, 6))
        WriteQuad(v, r.x, r.y, r.w, r.h, color, uv.x, uv.y, uv.w, uv.h);
}

void cSpriteBatch::AddRotatedQuad(unsigned texture, const rectf& r, std::uint32_t color, const rectf& uv,
                                  float angle)
{
    cVertex* v = AllocVertices(texture, 6);
    if (!v) return;
    WriteQuad(v, r.x, r.y, r.w, r.h, color, uv.x, uv.y, uv.w, uv.h);
    // The angle is in radians, and with y up a positive one turns counterclockwise. The texture
    // coordinates stay as they are, so the image turns with the quad.
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    const float c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < 6; ++i)
    {
        // Both offsets are taken before x is overwritten, because the new y needs the old x.
        const float dx = v[i].x - cx, dy = v[i].y - cy;
        v[i].x = cx + dx * c - dy * s;
        v[i].y = cy + dx * s + dy * c;
    }
}

void cSpriteBatch::AddFrame(unsigned texture, const rectf& r, const vec2& border, std::uint32_t color,
                            const rectf& uv, const vec2& uvBorder, bool centre)
{
    // Six vertices for each of nine cells, or of eight without the centre.
    cVertex* v = AllocVertices(texture, centre ? 54 : 48);
    if (!v) return;
    // Four cut lines bound three columns: x = 10, width 100 and border 8 give 10, 18, 102 and 110.
    // The other three arrays work the same way, so cell (i, j) has matching corners on screen and
    // in the texture.
    const float xs[4] = {r.x, r.x + border.x, r.x + r.w - border.x, r.x + r.w};
    const float ys[4] = {r.y, r.y + border.y, r.y + r.h - border.y, r.y + r.h};
    const float us[4] = {uv.x, uv.x + uvBorder.x, uv.x + uv.w - uvBorder.x, uv.x + uv.w};
    const float vs[4] = {uv.y, uv.y + uvBorder.y, uv.y + uv.h - uvBorder.y, uv.y + uv.h};
    auto cell = [&](int i, int j)
    {
        WriteQuad(v, xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j], color, us[i], vs[j],
                  us[i + 1] - us[i], vs[j + 1] - vs[j]);
        // Moves on to the next cell, so the number of calls must match the vertices reserved
        // above.
        v += 6;
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (i != 1 || j != 1) cell(i, j);
    if (centre) cell(1, 1);
}

void cSpriteBatch::AddTextCursor(unsigned texture, const vec2& pos, std::uint32_t color, float width,
                                 float height)
{
    const cGlyph& g = s_Glyphs[e_CursorGlyph];
    AddQuad(texture, rectf(pos.x, pos.y, width, height), color, rectf(g.u, g.v, g.w, g.h));
}

void cSpriteBatch::AddPlainText(unsigned texture, std::uint32_t color, const string& text, const vec2& pos,
                                float glyphWidth, float glyphHeight, float spacing, unsigned font)
{
    const unsigned count = TextVertices(text.size());
    if (count == 0) return;
    cVertex* v = AllocVertices(texture, count);
    if (!v) return;
    const cFont* f = FindBatchFont(font);
    float x = pos.x;
    for (const char ch : text)
    {
        const unsigned char g = static_cast<unsigned char>(ch);
        WriteGlyph(v, x, pos.y, glyphWidth, glyphHeight, color, g);
        v += 6;
        // The quad keeps the full glyph width and only the pen step is scaled: width 16, character
        // width 0.5 and spacing 1 advance by 9.
        x += glyphWidth * GetCharWidth(f, g) + spacing;
    }
}

void cSpriteBatch::AddText(unsigned font, const vec2& pos, unsigned texture, const string& text,
                           float glyphWidth, float glyphHeight, float spacing, std::uint32_t* color)
{
    const size_t n = text.size();
    // Counts the bytes of colour codes too, so one reservation serves the whole text; their share
    // is blanked below.
    const unsigned count = TextVertices(n);
    if (count == 0) return;
    cVertex* v = AllocVertices(texture, count);
    if (!v) return;
    const cFont* f = FindBatchFont(font);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
    std::uint32_t current = color ? *color : 0xFFFFFFFFu;
    std::uint32_t previous = current;
    float x = pos.x;
    size_t j = 0;
    while (j < n)
    {
        // Tested first, or the second caret would be taken for the first digit of a colour code.
        if (s[j] == '^' && j + 1 < n && s[j + 1] == '^')
        {
            // Just one earlier colour is remembered and it stays as it is here, so a second "^^"
            // in a row changes nothing.
            current = previous;
            // Six equal corners make triangles without area, which draw nothing. The run already
            // counts these vertices, so they cannot be left unwritten.
            std::memset(static_cast<void*>(v), 0, 2 * 6 * sizeof(cVertex));
            v += 2 * 6;
            j += 2;
        }
        else if (s[j] == '^' && j + 8 < n)
        {
            // The code spans nine bytes, the caret and eight digits, and the condition keeps the
            // last digit at j + 8 inside the text.
            previous = current;
            current = ParseColorCode(s + j + 1);
            std::memset(static_cast<void*>(v), 0, 9 * 6 * sizeof(cVertex));
            v += 9 * 6;
            j += 9;
        }
        else
        {
            WriteGlyph(v, x, pos.y, glyphWidth, glyphHeight, current, s[j]);
            v += 6;
            x += glyphWidth * GetCharWidth(f, s[j]) + spacing;
            ++j;
        }
    }
    if (color) *color = current;
}

vec2 cSpriteBatch::GetTextSize(unsigned font, const string& text, float glyphWidth, float glyphHeight,
                               float spacing) const
{
    const cFont* f = FindBatchFont(font);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    float width = 0.0f;
    size_t j = 0;
    // A skipped code can carry j beyond n, which simply ends the loop.
    while (j < n)
    {
        if (s[j] == '^')
        {
            // A code takes no room, even one cut short by the end of the text.
            j += (j + 1 < n && s[j + 1] == '^') ? 2 : 9;
            continue;
        }
        width += glyphWidth * GetCharWidth(f, s[j]) + spacing;
        ++j;
    }
    // Takes off the spacing behind the last glyph: three glyphs of width 10 with spacing 2 sum to
    // 36 and measure 34.
    return vec2(width - spacing, glyphHeight);
}

// If the second array cannot be allocated, the first is released by its unique_ptr before the
// handler runs. The caller owns the result and must expect null.
cSpriteBatch* NewSpriteBatch()
{
    try
    {
        return new cSpriteBatch();
    }
    catch (const std::bad_alloc&)
    {
        LogError("cSpriteBatch", "Can't allocate the vertex array\n");
        return nullptr;
    }
}

void DeleteSpriteBatch(cSpriteBatch* batch)
{
    delete batch;
}

} // namespace orv
