/*
 * Drives cSpriteBatch through its public calls on two levels. The first group needs no renderer:
 * it adds quads, frames and text, then reads the runs and vertices back from the batch. The second
 * group gives the batch a renderer over a recording device and checks the calls and render states
 * that Begin, Flush, SetBlendMode and End cause. Everything added stays in the batch until Reset,
 * so a test that loops over cases resets first wherever it counts from vertex 0. Six vertices make
 * one quad, and vertex indices are computed from that throughout.
 */
#include "graphics/sprite_batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/engine_managers.h"
#include "core/file_test_util.h"
#include "graphics/font.h"
#include "graphics/render.h"
#include "graphics/render_test_util.h"
#include "graphics/texture.h"
#include "platform/d3d8_record.h"

namespace
{

using orv::cSpriteBatch;
using orv::string;
using Vertex = cSpriteBatch::cVertex;

// Vertex colours are 0xAARRGGBB, while the codes inside a text are written RRGGBBAA.
constexpr std::uint32_t c_White = 0xFFFFFFFFu;

// Compares raw bytes, which works because the vertex is six 4-byte values (x, y, z, color, u, v)
// with no padding between them. A negative zero in a float would count as not zero.
bool IsZero(const Vertex& v)
{
    static const Vertex zero{};
    return std::memcmp(&v, &zero, sizeof v) == 0;
}

// A plain struct, so that two fixtures with different test base classes can both inherit the batch
// and its shortcuts.
struct cBatchHelpers
{
    // Position, colour and texture rectangle are fixed because the tests that use this look at
    // runs and counts, which depend on the texture index alone.
    void Quad(unsigned texture) { m_Batch.AddQuad(texture, rectf(0, 0, 1, 1), c_White, rectf(0, 0, 1, 1)); }
    // The index runs over the whole batch, not over one run: quad q starts at V(q * 6), and V(q *
    // 6 + 5) is its opposite corner.
    const Vertex& V(unsigned i) const { return m_Batch.GetVertices()[i]; }

    cSpriteBatch m_Batch;
};

// The batch on its own: runs, vertices and text layout need no renderer.
class SpriteBatchTest : public ::testing::Test, public cBatchHelpers
{
protected:
    void SetUp() override { m_pOldSink = orv::SetLogSink(&m_Log); }
    // Runs after every test, including those that created no font manager. The old sink has to go
    // back here because m_Log is destroyed with the fixture right afterwards.
    void TearDown() override
    {
        orv::DestroyFontManager();
        orv::SetLogSink(m_pOldSink);
    }

    orv_test::cCaptureSink m_Log;
    orv::cLogSink* m_pOldSink = nullptr;
};

// The texture is a 16 x 16 grid with v pointing up, so glyph g has u = (g % 16) / 16 and v = (15 -
// g / 16) / 16. Glyph 200 is column 8 of row 12 from the top, which gives u 8/16 and v 3/16.
TEST_F(SpriteBatchTest, GlyphTableCountsCellsFromTheTopLeftOfTheFontTexture)
{
    struct
    {
        unsigned glyph;
        float u, v;
    } const cases[] = {
        {0, 0.0f, 15.0f / 16},        {15, 15.0f / 16, 15.0f / 16}, {16, 0.0f, 14.0f / 16},
        {95, 15.0f / 16, 10.0f / 16}, {200, 8.0f / 16, 3.0f / 16},  {255, 15.0f / 16, 0.0f},
    };
    for (const auto& c : cases)
    {
        const cSpriteBatch::cGlyph& g = cSpriteBatch::GetGlyph(static_cast<unsigned char>(c.glyph));
        EXPECT_FLOAT_EQ(g.u, c.u) << c.glyph;
        EXPECT_FLOAT_EQ(g.v, c.v) << c.glyph;
        EXPECT_FLOAT_EQ(g.w, 1.0f / 16) << c.glyph;
        EXPECT_FLOAT_EQ(g.h, 1.0f / 16) << c.glyph;
    }
}

// Fixes the vertex order other tests build on: vertex 0 is the corner at (x, y), vertex 5 the one
// at (x + w, y + h), and vertices 3 and 4 repeat 2 and 1 for the second triangle.
TEST_F(SpriteBatchTest, AQuadIsTwoTrianglesWithTheTextureRectangleOnItsCorners)
{
    m_Batch.AddQuad(3, rectf(10, 20, 30, 40), 0x80112233u, rectf(0.25f, 0.5f, 0.125f, 0.25f));
    ASSERT_EQ(m_Batch.GetRunCount(), 1u);
    EXPECT_EQ(m_Batch.GetRun(0).texture, 3u);
    EXPECT_EQ(m_Batch.GetRun(0).count, 6);
    // Right edge 10 + 30 = 40, top edge 20 + 40 = 60, u 0.25 + 0.125 = 0.375, v 0.5 + 0.25 = 0.75.
    // These are all exact in binary, so plain equality is enough.
    const float expect[6][4] = {{10, 20, 0.25f, 0.5f},  {40, 20, 0.375f, 0.5f}, {10, 60, 0.25f, 0.75f},
                                {10, 60, 0.25f, 0.75f}, {40, 20, 0.375f, 0.5f}, {40, 60, 0.375f, 0.75f}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(V(i).x, expect[i][0]) << i;
        EXPECT_EQ(V(i).y, expect[i][1]) << i;
        EXPECT_EQ(V(i).z, 0.0f) << i;
        EXPECT_EQ(V(i).u, expect[i][2]) << i;
        EXPECT_EQ(V(i).v, expect[i][3]) << i;
        EXPECT_EQ(V(i).color, 0x80112233u) << i;
    }
}

TEST_F(SpriteBatchTest, ARotatedQuadTurnsItsCornersAboutTheCentre)
{
    // A quarter turn of the square (0, 0)-(2, 2): the corner (0, 0) goes to (2, 0).
    m_Batch.AddRotatedQuad(1, rectf(0, 0, 2, 2), c_White, rectf(0, 0, 1, 1), static_cast<float>(M_PI / 2));
    // Same vertex order as an unrotated quad. The centre is (1, 1), so corner (2, 0) at offset (1,
    // -1) turns to offset (1, 1) and lands on (2, 2). A float cannot hold pi / 2 exactly, hence
    // the tolerance below.
    const float expect[6][2] = {{2, 0}, {2, 2}, {0, 0}, {0, 0}, {2, 2}, {0, 2}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(V(i).x, expect[i][0], 1e-5f) << i;
        EXPECT_NEAR(V(i).y, expect[i][1], 1e-5f) << i;
    }
    // The texture stays on its corners.
    EXPECT_EQ(V(5).u, 1.0f);
    // The last vertex now stands at (0, 2) but keeps the u 1, v 1 it has without rotation, so the
    // image turns with the quad.
    EXPECT_EQ(V(5).v, 1.0f);
}

// The border sizes cut the rectangle and the texture into a 3 x 3 grid. Without the centre that is
// 8 cells or 48 vertices, with it 9 cells or 54.
TEST_F(SpriteBatchTest, AFrameWritesTheEightBorderCellsThenTheCentreWhenAsked)
{
    const rectf r(0, 0, 100, 50), uv(0, 0, 1, 1);
    m_Batch.AddFrame(2, r, vec2(10, 5), c_White, uv, vec2(0.25f, 0.125f), false);
    EXPECT_EQ(m_Batch.GetRun(0).count, 48);
    // Same texture as the first frame, so its cells are appended to run 0 and follow directly at
    // cell 8.
    m_Batch.AddFrame(2, r, vec2(10, 5), c_White, uv, vec2(0.25f, 0.125f), true);
    EXPECT_EQ(m_Batch.GetRun(0).count, 48 + 54);

    // Every cell lies on the grid x 0, 10, 90, 100 / y 0, 5, 45, 50 with u 0, .25, .75, 1 / v 0, .125,
    // .875, 1.
    const float xs[4] = {0, 10, 90, 100}, ys[4] = {0, 5, 45, 50};
    const float us[4] = {0, 0.25f, 0.75f, 1}, vs[4] = {0, 0.125f, 0.875f, 1};
    // Gives the index of the grid line a value lies on, or -1 for none. The assertions in the loop
    // stop on -1 before it can be used as an index.
    auto on = [](const float* grid, float value)
    {
        for (int i = 0; i < 4; ++i)
            if (grid[i] == value) return i;
        return -1;
    };
    bool centreSeen = false;
    // 8 cells of the first frame plus 9 of the second. Vertex 0 of a cell gives its column and
    // row, and vertex 5 must then lie on the next grid lines in position and texture alike.
    for (int cell = 0; cell < 17; ++cell)
    {
        const Vertex& lo = V(cell * 6);
        const Vertex& hi = V(cell * 6 + 5);
        const int i = on(xs, lo.x), j = on(ys, lo.y);
        ASSERT_GE(i, 0) << cell;
        ASSERT_GE(j, 0) << cell;
        EXPECT_EQ(hi.x, xs[i + 1]) << cell;
        EXPECT_EQ(hi.y, ys[j + 1]) << cell;
        EXPECT_EQ(lo.u, us[i]) << cell;
        EXPECT_EQ(lo.v, vs[j]) << cell;
        EXPECT_EQ(hi.u, us[i + 1]) << cell;
        EXPECT_EQ(hi.v, vs[j + 1]) << cell;
        const bool centre = i == 1 && j == 1;
        // The first frame has no centre; the second has it last.
        EXPECT_EQ(centre, cell == 16) << cell;
        centreSeen |= centre;
    }
    EXPECT_TRUE(centreSeen);
}

// A run is a stretch of consecutive quads with one texture. Runs are not sorted or merged later:
// 1, 2, 1, 2 stays four runs, and index 0 separates its neighbours like any other texture.
TEST_F(SpriteBatchTest, RunsFollowTextureChanges)
{
    struct
    {
        const char* name;
        std::vector<unsigned> textures; // one quad each
        std::vector<unsigned> runTextures;
    } const cases[] = {
        {"one texture", {4, 4, 4}, {4}},
        {"alternating", {1, 2, 1, 2}, {1, 2, 1, 2}},
        {"untextured between", {1, 0, 0, 1}, {1, 0, 1}},
    };
    for (const auto& c : cases)
    {
        m_Batch.Reset();
        for (unsigned t : c.textures)
            Quad(t);
        ASSERT_EQ(m_Batch.GetRunCount(), c.runTextures.size()) << c.name;
        // Each run must begin where the one before it ended, so the runs cover the vertices
        // without gap or overlap and add up to six per quad.
        int first = 0;
        for (unsigned i = 0; i < m_Batch.GetRunCount(); ++i)
        {
            EXPECT_EQ(m_Batch.GetRun(i).texture, c.runTextures[i]) << c.name << " run " << i;
            EXPECT_EQ(m_Batch.GetRun(i).first, first) << c.name << " run " << i;
            first += m_Batch.GetRun(i).count;
        }
        EXPECT_EQ(first, static_cast<int>(6 * c.textures.size())) << c.name;
    }
}

TEST_F(SpriteBatchTest, TheRunAfterTheLimitRestartsTheLastRun)
{
    // Alternating between textures 1 and 2 makes every quad open a run. The last one, i = 499, has
    // texture 2.
    for (unsigned i = 0; i < cSpriteBatch::e_MaxRuns; ++i)
        Quad(1 + i % 2);
    ASSERT_EQ(m_Batch.GetRunCount(), 500u);
    EXPECT_EQ(m_Batch.GetRun(499).texture, 2u);
    // The 501st reuses the 500th slot, from where the 499th run ends.
    Quad(1);
    ASSERT_EQ(m_Batch.GetRunCount(), 500u);
    EXPECT_EQ(m_Batch.GetRun(499).texture, 1u);
    // The restarted run begins at vertex 499 * 6 = 2994 again, so the quad that was there is
    // overwritten and lost.
    EXPECT_EQ(m_Batch.GetRun(499).first, 499 * 6);
    EXPECT_EQ(m_Batch.GetRun(499).count, 6);
    // Same texture as the restarted run, so this quad is appended as usual.
    Quad(1);
    EXPECT_EQ(m_Batch.GetRun(499).count, 12);
}

// A request is granted while used + asked stays at or below 65535. So 65529 + 6 fits and 65530 + 6
// does not.
TEST_F(SpriteBatchTest, TheHighestVertexSlotIsNeverUsed)
{
    struct
    {
        unsigned before; // vertices in use
        unsigned asked;
        bool granted;
    } const cases[] = {
        {0, 65535, true},  {0, 65536, false}, {65529, 6, true},
        {65530, 6, false}, {65535, 1, false}, {65535, 0, true},
    };
    for (const auto& c : cases)
    {
        m_Batch.Reset();
        if (c.before)
        {
            ASSERT_NE(m_Batch.AllocVertices(1, c.before), nullptr);
        }
        // Asking for 0 vertices succeeds even when the batch is full, so a non-null result does
        // not mean there is room to write.
        cSpriteBatch::cVertex* v = m_Batch.AllocVertices(1, c.asked);
        EXPECT_EQ(v != nullptr, c.granted) << c.before << " + " << c.asked;
        if (v)
        {
            EXPECT_EQ(v, m_Batch.GetVertices() + c.before);
        }
        // A refused request must leave the count as it was.
        const unsigned total = c.before + (c.granted ? c.asked : 0);
        EXPECT_EQ(m_Batch.GetRun(0).count, static_cast<int>(total)) << c.before << " + " << c.asked;
    }
}

TEST_F(SpriteBatchTest, ATextTakesItsVerticesAtOnceOrNotAtAll)
{
    // 10,922 bytes take 65,532 vertices and fit an empty batch; one byte more never fits.
    const string fits(10922, 'x');
    m_Batch.AddPlainText(1, c_White, fits, vec2(0, 0), 1, 1, 0);
    EXPECT_EQ(m_Batch.GetRun(0).count, 65532);
    m_Batch.Reset();
    m_Batch.AddText(0, vec2(0, 0), 1, fits, 1, 1, 0);
    EXPECT_EQ(m_Batch.GetRun(0).count, 65532);
    // Three vertices are left below the limit, and one glyph needs six.
    m_Batch.AddText(0, vec2(0, 0), 1, "x", 1, 1, 0);
    EXPECT_EQ(m_Batch.GetRun(0).count, 65532) << "no room left for another text";

    m_Batch.Reset();
    // 10,923 bytes would take 65,538 vertices. A text refused this way opens no run, whereas a
    // refused quad can leave an empty one.
    m_Batch.AddPlainText(1, c_White, fits + "x", vec2(0, 0), 1, 1, 0);
    m_Batch.AddText(0, vec2(0, 0), 1, fits + "x", 1, 1, 0);
    EXPECT_EQ(m_Batch.GetRunCount(), 0u);
}

TEST_F(SpriteBatchTest, AnEmptyRunIsTakenOverByTheNextTexture)
{
    // An empty text, then a refused quad after a texture change: neither leaves an empty run behind.
    Quad(1);
    m_Batch.AddText(0, vec2(0, 0), 2, "", 8, 8, 0);
    m_Batch.AddPlainText(3, c_White, "", vec2(0, 0), 8, 8, 0);
    Quad(4);
    ASSERT_EQ(m_Batch.GetRunCount(), 2u);
    EXPECT_EQ(m_Batch.GetRun(1).texture, 4u);
    // The run starts right after the first quad's six vertices, so the empty texts took nothing.
    EXPECT_EQ(m_Batch.GetRun(1).first, 6);

    m_Batch.Reset();
    ASSERT_NE(m_Batch.AllocVertices(1, 65532), nullptr);
    Quad(2); // refused: no room
    ASSERT_EQ(m_Batch.GetRunCount(), 2u);
    // The refused quad still opened a run for texture 2, with no vertices in it. Flush has to skip
    // such a run.
    EXPECT_EQ(m_Batch.GetRun(1).count, 0);
    // Changing the texture while the last run is empty relabels that run instead of opening a
    // third.
    Quad(3); // takes the empty run over, still refused
    ASSERT_EQ(m_Batch.GetRunCount(), 2u);
    EXPECT_EQ(m_Batch.GetRun(1).texture, 3u);
    EXPECT_EQ(m_Batch.GetRun(0).count, 65532);
}

// Each byte of the text owns six vertices, code bytes included, so quad q belongs to byte q. The
// quads of code bytes are all zero and cover no area.
TEST_F(SpriteBatchTest, ColourCodesColourTheGlyphsAndKeepTheirVertices)
{
    const string text = "^FF0000FFred^^ok";
    m_Batch.AddText(0, vec2(100, 50), 7, text, 16, 12, 2);
    ASSERT_EQ(m_Batch.GetRunCount(), 1u);
    ASSERT_EQ(m_Batch.GetRun(0).count, static_cast<int>(text.size() * 6));
    // Quad by quad: 9 code quads, "red" in opaque red, 2 code quads, "ok" in the starting white.
    const std::uint32_t red = 0xFFFF0000u;
    float pen = 100;
    // The 16 bytes are the code at 0 to 8, "red" at 9 to 11, "^^" at 12 and 13, and "ok" at 14 and
    // 15. The pen skips the codes, so "o" stands at 100 + 3 * 18 = 154.
    for (size_t q = 0; q < text.size(); ++q)
    {
        const bool code = q < 9 || q == 12 || q == 13;
        for (int k = 0; k < 6; ++k)
        {
            const Vertex& v = V(q * 6 + k);
            if (code)
            {
                EXPECT_TRUE(IsZero(v)) << "quad " << q;
                continue;
            }
            EXPECT_EQ(v.color, q < 12 ? red : c_White) << "quad " << q;
        }
        if (code) continue;
        // Codes take no room: the glyphs stand one advance (16 + 2) apart.
        const Vertex& corner = V(q * 6);
        EXPECT_EQ(corner.x, pen) << "quad " << q;
        EXPECT_EQ(corner.y, 50.0f) << "quad " << q;
        EXPECT_EQ(V(q * 6 + 5).y, 62.0f) << "quad " << q;
        const cSpriteBatch::cGlyph& g = cSpriteBatch::GetGlyph(static_cast<unsigned char>(text[q]));
        EXPECT_EQ(corner.u, g.u) << "quad " << q;
        EXPECT_EQ(corner.v, g.v) << "quad " << q;
        pen += 18;
    }
}

// "^^" goes back to the colour before the latest code, not to the start of the text: red, green,
// "^^" gives red again. The optional last argument supplies the starting colour and receives the
// one in force at the end, so a following text can continue with it.
TEST_F(SpriteBatchTest, ColourCodeDigitsInEitherCaseAndTheColourCarriedAcrossTexts)
{
    struct
    {
        const char* text;
        std::uint32_t start;
        std::uint32_t glyph; // colour of the last glyph
        std::uint32_t after; // colour handed back
    } const cases[] = {
        {"^00aaFF80x", c_White, 0x8000AAFFu, 0x8000AAFFu},
        {"^00AAff80x", c_White, 0x8000AAFFu, 0x8000AAFFu},
        {"^12345678x^^", 0xFF00FF00u, 0x78123456u, 0xFF00FF00u},
        {"x^^", 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u},
        {"^FF0000FF^00FF00FF^^x", c_White, 0xFFFF0000u, 0xFFFF0000u},
        {"^FFzz00FFx", c_White, 0xFFFF0000u, 0xFFFF0000u}, // a byte that is no digit counts 0
    };
    for (const auto& c : cases)
    {
        m_Batch.Reset();
        std::uint32_t color = c.start;
        const string text = c.text;
        m_Batch.AddText(0, vec2(0, 0), 1, text, 8, 8, 0, &color);
        EXPECT_EQ(color, c.after) << c.text;
        // "x" is no hex digit and occurs once in each text, so its byte position times six is the
        // vertex of the coloured glyph.
        const size_t x = text.find('x');
        EXPECT_EQ(V(x * 6).color, c.glyph) << c.text;
    }
    // Without an in/out colour the text starts white.
    m_Batch.Reset();
    m_Batch.AddText(0, vec2(0, 0), 1, "x", 8, 8, 0);
    EXPECT_EQ(V(0).color, c_White);
}

// A colour code needs eight digits after "^". With fewer bytes left, "^" and the rest become
// ordinary glyphs that take room, here 8 + 1 = 9 each. GetTextSize counts no width for such a
// tail, as TextSizes shows.
TEST_F(SpriteBatchTest, ACodeCutShortByTheEndIsDrawnAsGlyphs)
{
    const string text = "ab^12";
    m_Batch.AddText(0, vec2(0, 0), 1, text, 8, 8, 1);
    ASSERT_EQ(m_Batch.GetRun(0).count, 30);
    for (size_t q = 0; q < text.size(); ++q)
    {
        EXPECT_FALSE(IsZero(V(q * 6))) << q;
        EXPECT_EQ(V(q * 6).x, 9.0f * q) << q;
        EXPECT_EQ(V(q * 6).u, cSpriteBatch::GetGlyph(static_cast<unsigned char>(text[q])).u) << q;
    }
    // A lone "^" at the end too.
    m_Batch.Reset();
    m_Batch.AddText(0, vec2(0, 0), 1, "a^", 8, 8, 0);
    EXPECT_EQ(V(6).u, cSpriteBatch::GetGlyph('^').u);
}

// Where char is signed, byte 0xC8 reads as -56. Both the glyph lookup and the font width lookup
// must treat it as 200.
TEST_F(SpriteBatchTest, HighBytesAreGlyphsAboveOneHundredAndTwentySeven)
{
    ASSERT_TRUE(orv::CreateFontManager());
    orv::cFont* font = new orv::cFont("wide");
    font->SetWidth(200, 0.5f);
    const string text = "\xC8\xC8";
    // The font is the last argument of AddPlainText but the first of AddText. The font made above
    // is index 1.
    m_Batch.AddPlainText(1, c_White, text, vec2(0, 0), 16, 16, 0, 1);
    m_Batch.AddText(1, vec2(0, 20), 1, text, 16, 16, 0);
    for (int q = 0; q < 4; ++q)
    {
        EXPECT_EQ(V(q * 6).u, 0.5f) << q;
        EXPECT_EQ(V(q * 6).v, 3.0f / 16) << q;
    }
    // Width 0.5 of a 16 pixel glyph advances the pen by 8. V(18) is the second glyph of the second
    // text.
    EXPECT_EQ(V(6).x, 8.0f);
    EXPECT_EQ(V(18).x, 8.0f);
    EXPECT_EQ(m_Batch.GetTextSize(1, text, 16, 16, 0).x, 16.0f);
}

// Plain text knows no colour codes, so "^" is a glyph like any other.
TEST_F(SpriteBatchTest, PlainTextDrawsEveryByteAndAdvancesByTheFontWidths)
{
    ASSERT_TRUE(orv::CreateFontManager());
    orv::cFont* font = new orv::cFont("narrow");
    font->SetWidth('i', 0.25f);
    m_Batch.AddPlainText(5, 0xFF00FF00u, "^i^", vec2(10, 20), 12, 12, -4, 1);
    ASSERT_EQ(m_Batch.GetRun(0).count, 18);
    EXPECT_EQ(m_Batch.GetRun(0).texture, 5u);
    // The advance is font width times glyph size plus spacing: 12 - 4 = 8 for "^" and 3 - 4 = -1
    // for "i". The pens are therefore 10, 18 and 17, and a negative spacing can move the pen
    // backwards.
    const float pens[3] = {10, 10 + 12 - 4, 10 + 8 + 3 - 4};
    for (int q = 0; q < 3; ++q)
    {
        EXPECT_EQ(V(q * 6).x, pens[q]) << q;
        // The font width changes the advance, not the quad: the narrow "i" is still drawn 12 wide.
        EXPECT_EQ(V(q * 6 + 5).x, pens[q] + 12) << q;
        EXPECT_EQ(V(q * 6).color, 0xFF00FF00u) << q;
    }
    EXPECT_EQ(V(0).u, cSpriteBatch::GetGlyph('^').u);
    // Font 0 is no font: every width 1.
    m_Batch.Reset();
    m_Batch.AddPlainText(5, c_White, "ii", vec2(0, 0), 12, 12, 0, 0);
    EXPECT_EQ(V(6).x, 12.0f);
}

// The cursor is one ordinary quad with its low corner at the given position, showing the cell of
// the underscore character.
TEST_F(SpriteBatchTest, TheTextCursorIsGlyphNinetyFive)
{
    m_Batch.AddTextCursor(3, vec2(24, 0), c_White, 12, 12);
    const cSpriteBatch::cGlyph& g = cSpriteBatch::GetGlyph(95);
    EXPECT_EQ(V(0).x, 24.0f);
    EXPECT_EQ(V(5).x, 36.0f);
    EXPECT_EQ(V(5).y, 12.0f);
    EXPECT_EQ(V(0).u, g.u);
    EXPECT_EQ(V(5).v, g.v + g.h);
}

// The width is the sum of all advances less one spacing, since nothing follows the last glyph:
// "AB" is 18 + 18 - 2 = 34. With no visible glyph the result is therefore -2 rather than 0.
TEST_F(SpriteBatchTest, TextSizes)
{
    ASSERT_TRUE(orv::CreateFontManager());
    orv::cFont* font = new orv::cFont("half");
    font->SetWidth('A', 0.5f);
    // A different width for "A" in each place tells the lookups apart: 16 for index 0, which uses
    // no font, 8 for font 1 and 4 for the default font.
    orv::g_pFontManager->Default()->SetWidth('A', 0.25f);
    struct
    {
        const char* text;
        unsigned font;
        float width;
    } const cases[] = {
        {"A", 0, 16},
        {"AB", 0, 16 + 2 + 16},
        {"", 0, -2},
        {"A", 1, 8},
        {"AA", 1, 8 + 2 + 8},
        {"A", 7, 4}, // an index beyond the fonts: the default font
        {"^FF0000FFAB", 0, 34},
        {"A^^B", 0, 34},
        {"AB^12", 0, 34}, // a cut-short code takes no room either
        {"AB^", 0, 34},
        {"^", 0, -2},
        {"^^^^", 0, -2},
    };
    for (const auto& c : cases)
    {
        const vec2 size = m_Batch.GetTextSize(c.font, c.text, 16, 10, 2);
        EXPECT_EQ(size.x, c.width) << '"' << c.text << "\" font " << c.font;
        EXPECT_EQ(size.y, 10.0f) << c.text;
    }
}

// The batch over a renderer whose device records every call.
class SpriteBatchRecordTest : public orv_test::cRecordRenderTest, public cBatchHelpers
{
protected:
    void SetUp() override
    {
        cRecordRenderTest::SetUp();
        ASSERT_EQ(Init(), 0);
        // Draws count only inside a scene.
        ASSERT_EQ(Render().Begin(), 0);
        Clear();
    }
    void TearDown() override
    {
        // One test frees the renderer's device itself, and then there is no scene left to end.
        if (Render().HasDevice()) Render().End();
        cRecordRenderTest::TearDown();
    }
};

TEST_F(SpriteBatchRecordTest, BeginSetsUpTheVirtualSpace)
{
    EXPECT_TRUE(m_Batch.Begin(800, 600));
    mat4 ortho;
    ortho.SetOrtho(0, 800, 0, 600, -128, 128);
    const mat4& projection = orv::g_pRender->GetTransform(orv::cRender::e_Projection);
    const mat4& view = orv::g_pRender->GetTransform(orv::cRender::e_View);
    const mat4& world = orv::g_pRender->GetTransform(orv::cRender::e_World);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FLOAT_EQ(projection.m[i], ortho.m[i]) << i;
        EXPECT_FLOAT_EQ(world.m[i], mat4().m[i]) << i;
    }
    // Half a unit left and up in this y-up space. With one unit per pixel this is the usual
    // Direct3D 8 offset that lines texels up with pixels.
    EXPECT_EQ(view.GetTranslation(), vec3(-0.5f, 0.5f, 0.0f));
    EXPECT_EQ(RenderState(d3d8gl::D3DRS_LIGHTING), 0u);
    EXPECT_EQ(RenderState(d3d8gl::D3DRS_CULLMODE), static_cast<d3d8gl::DWORD>(d3d8gl::D3DCULL_NONE));
    EXPECT_EQ(Calls().Count("SetVertexShader(322)"), 1u) << Calls().Dump();
}

// End has to leave the device ready for 3D drawing. The culling it restores depends on where
// drawing goes: clockwise for the window, counter-clockwise while a render target is set.
TEST_F(SpriteBatchRecordTest, EndRestoresCullingTheVertexFormatCacheAndLighting)
{
    orv::cVertexFormat mesh;
    mesh.bPosition = mesh.bNormal = true;
    mesh.nTexCoords = 2;
    std::unique_ptr<orv::cDeviceTexture> target = orv::g_pRender->CreateRenderTarget(64, 64);
    ASSERT_NE(target, nullptr);
    struct
    {
        bool target;
        d3d8gl::D3DCULL cull;
    } const cases[] = {{false, d3d8gl::D3DCULL_CW}, {true, d3d8gl::D3DCULL_CCW}};
    for (const auto& c : cases)
    {
        orv::g_pRender->SetRenderTarget(c.target ? target.get() : nullptr);
        // A 3D pass had sent the mesh format before the 2D layer.
        orv::g_pRender->SetVertexFormat(mesh);
        m_Batch.Begin(800, 600);
        m_Batch.End();
        EXPECT_EQ(RenderState(d3d8gl::D3DRS_CULLMODE), static_cast<d3d8gl::DWORD>(c.cull)) << c.target;
        EXPECT_EQ(RenderState(d3d8gl::D3DRS_LIGHTING), 1u) << c.target;
        // Begin gave the device the batch's own format. If the renderer still remembered the mesh
        // format, it would take the next request for it as already met, and meshes would be drawn
        // with the wrong layout.
        EXPECT_EQ(orv::g_pRender->GetVertexFormat(), orv::cVertexFormat()) << c.target;
        // So the mesh format is sent again.
        Calls().Clear();
        orv::g_pRender->SetVertexFormat(mesh);
        EXPECT_EQ(Calls().Count("SetVertexShader(274)"), 1u) << Calls().Dump();
    }
    // The renderer was handed a raw pointer, so the target is unset before the texture is
    // destroyed.
    orv::g_pRender->SetRenderTarget(nullptr);
    target.reset();
}

TEST_F(SpriteBatchRecordTest, FlushDrawsOneTriangleListPerRunAndSkipsEmptyRuns)
{
    m_Batch.Begin(800, 600);
    Quad(0);
    Quad(0);
    m_Batch.AddText(0, vec2(0, 0), 5, "", 8, 8, 0); // empty text: no run, no draw
    // The empty text left no run, so the frame joins the two quads in run 0: 2 + 9 = 11 quads, or
    // 22 triangles in one call. The 24 in the recorded call is the vertex size in bytes.
    m_Batch.AddFrame(0, rectf(0, 0, 50, 50), vec2(4, 4), c_White, rectf(0, 0, 1, 1), vec2(0.1f, 0.1f), true);
    Calls().Clear();
    m_Batch.Flush();
    // Without a texture manager every index draws untextured.
    EXPECT_EQ(Calls().Matching("DrawPrimitiveUP"),
              (std::vector<std::string>{"DrawPrimitiveUP(4, 22, mem, 24)"}))
        << Calls().Dump();
    // The runs stay: a second flush draws them again.
    m_Batch.Flush();
    EXPECT_EQ(Calls().Count("DrawPrimitiveUP"), 2u);

    // A refused quad after a texture change leaves nothing to draw and nothing to warn about.
    m_Batch.Reset();
    ASSERT_NE(m_Batch.AllocVertices(1, 65532), nullptr);
    Quad(2);
    Calls().Clear();
    m_Batch.Flush();
    // 65532 / 3 = 21844 triangles from run 0, and no call for the empty run 1.
    EXPECT_EQ(Calls().Matching("DrawPrimitiveUP"),
              (std::vector<std::string>{"DrawPrimitiveUP(4, 21844, mem, 24)"}));
    // Neither "Trying to draw empty primitive." nor a failed draw.
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

// 65535 divides by three, so the fullest possible run is still whole triangles: 21845 of them.
TEST_F(SpriteBatchRecordTest, AFullArrayRefusesTheNextQuadAndStillDraws)
{
    m_Batch.Begin(800, 600);
    ASSERT_NE(m_Batch.AllocVertices(0, 65535), nullptr);
    Quad(0);
    EXPECT_EQ(m_Batch.GetRun(0).count, 65535);
    Calls().Clear();
    m_Batch.Flush();
    EXPECT_EQ(Calls().Matching("DrawPrimitiveUP"),
              (std::vector<std::string>{"DrawPrimitiveUP(4, 21845, mem, 24)"}));
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

TEST_F(SpriteBatchRecordTest, AlternatingTexturesDrawOncePerRunUpToTheLimit)
{
    // Texture 1 is beyond the manager's textures: the default one is bound for it.
    ASSERT_TRUE(orv::CreateTextureManager());
    ASSERT_NE(orv::g_pTextureManager->Default()->GetDeviceTexture(), nullptr);
    m_Batch.Begin(800, 600);
    for (unsigned i = 0; i < 501; ++i)
        Quad(i % 2);
    Clear();
    m_Batch.Flush();
    // Runs 0 to 498 alternate 0, 1, 0, ...; the 501st quad restarted run 499 with texture 0.
    EXPECT_EQ(Calls().Count("DrawPrimitiveUP(4, 2, mem, 24)"), 500u);
    // Texture 1 is bound for the odd runs 1 to 497, which makes 249 binds. Run 499 would have been
    // the 250th, but it was restarted without a texture.
    EXPECT_EQ(Calls().Count("SetTexture(0, tex#"), 249u);
    // Untextured runs unbind the stage, which the renderer only sends while something is bound.
    EXPECT_EQ(Calls().Count("SetTexture(0, null)"), 249u);
    const int bind = Calls().Find("SetTexture(0, tex#");
    ASSERT_GE(bind, 0);
    EXPECT_LT(Calls().Find("DrawPrimitiveUP"), bind) << "run 0 is untextured and drawn first";
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
    // The textures give up their device side while the device still exists; the base TearDown
    // comes later.
    orv::TextureManagerOnDeleteContext();
    orv::DestroyTextureManager();
}

// Kind 1 blends by alpha, kind 2 adds, and the other kinds tried here turn blending off. The
// reference is scaled to 0..255 and cut off, so 0.05 gives 12.75 and then 12, and 0.5 gives 127. A
// reference of 0 turns the alpha test off.
TEST_F(SpriteBatchRecordTest, BlendModes)
{
    struct
    {
        int kind;
        float ref;
        d3d8gl::DWORD blend, src, dest, alphaTest, alphaFunc, alphaRef;
    } const cases[] = {
        {1, 0.05f, 1, d3d8gl::D3DBLEND_SRCALPHA, d3d8gl::D3DBLEND_INVSRCALPHA, 1, d3d8gl::D3DCMP_GREATER, 12},
        {2, 0.0f, 1, d3d8gl::D3DBLEND_SRCCOLOR, d3d8gl::D3DBLEND_ONE, 0, 0, 0},
        {0, 0.5f, 0, 0, 0, 1, d3d8gl::D3DCMP_GREATER, 127},
        {7, 0.0f, 0, 0, 0, 0, 0, 0},
    };
    // The cases share one device, so each must also switch off what the one before it switched on.
    // Factors and alpha function are compared just where their feature is enabled.
    for (const auto& c : cases)
    {
        m_Batch.SetBlendMode(c.kind, c.ref);
        EXPECT_EQ(RenderState(d3d8gl::D3DRS_ALPHABLENDENABLE), c.blend) << c.kind;
        if (c.blend)
        {
            EXPECT_EQ(RenderState(d3d8gl::D3DRS_SRCBLEND), c.src) << c.kind;
            EXPECT_EQ(RenderState(d3d8gl::D3DRS_DESTBLEND), c.dest) << c.kind;
        }
        EXPECT_EQ(RenderState(d3d8gl::D3DRS_ALPHATESTENABLE), c.alphaTest) << c.kind;
        if (c.alphaTest)
        {
            EXPECT_EQ(RenderState(d3d8gl::D3DRS_ALPHAFUNC), c.alphaFunc) << c.kind;
            EXPECT_EQ(RenderState(d3d8gl::D3DRS_ALPHAREF), c.alphaRef) << c.kind;
        }
    }
}

// Covers two states: a renderer that has lost its device, and then no renderer object at all.
// Begin returns true even in the second.
TEST_F(SpriteBatchRecordTest, NoRendererDrawsNothingAndNothingBreaks)
{
    orv::g_pRender->Free();
    m_Batch.Begin(800, 600);
    Quad(1);
    m_Batch.Flush();
    m_Batch.End();
    orv::cRender* render = orv::g_pRender;
    orv::g_pRender = nullptr;
    EXPECT_TRUE(m_Batch.Begin(800, 600));
    m_Batch.SetColor(0x80FF0000u);
    m_Batch.SetBlendMode(1, 0.1f);
    m_Batch.SetTransform(mat4());
    m_Batch.Flush();
    m_Batch.End();
    // Put back before TearDown, which still needs the renderer.
    orv::g_pRender = render;
    EXPECT_EQ(Calls().Count("DrawPrimitiveUP"), 0u);
}

} // namespace
