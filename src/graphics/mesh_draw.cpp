/*
 * Sends meshes, wire shapes, quads and text to the global renderer; without a renderer the draw
 * functions return and draw nothing. A mesh draw sets the world for each surface from its current
 * frame, then the surface draws from the pool buffers or from memory. Body drawing goes through
 * the same surface draw, with a unit sphere and a unit box scaled to each bound. The Build
 * functions only fill vertex and index lists and leave the renderer alone. Body and text drawing
 * put the world transform back afterwards, while mesh drawing does not.
 */
#include "graphics/mesh_draw.h"

#include <algorithm>
#include <cmath>

#include "graphics/animation.h"
#include "graphics/body.h"
#include "graphics/material.h"
#include "graphics/render.h"
#include "graphics/texture.h"

using namespace d3d8gl;
using orv::cRender;

namespace
{

mat4 Scaling(float x, float y, float z)
{
    return mat4().SetScaling(x, y, z);
}

} // namespace

void SetMeshColor(float r, float g, float b)
{
    if (orv::g_pRender) orv::g_pRender->SetMaterialColor(r, g, b, 1.0f);
}

void ApplyMaterial(const cMaterial* material, int frame)
{
    if (material)
    {
        material->Apply(frame);
        return;
    }
    // With no manager yet, a temporary default-constructed cMaterial is applied, so the previous
    // draw's material does not stay in force.
    if (const cMaterialManager* materials = GetMaterials())
        materials->Default()->Apply(0);
    else
        cMaterial().Apply(0);
}

void ApplyMaterialTexture(int frame, const cMaterial* material)
{
    if (material)
        material->ApplyTexture(frame);
    else if (orv::g_pRender)
        orv::g_pRender->SetTexture(nullptr);
}

void cMesh::cSurface::Draw(const cSurface* s)
{
    cRender* render = orv::g_pRender;
    // A surface without vertices or indices has nothing to draw from either place.
    if (!s || !render || !s->HasGeometry()) return;
    const unsigned primitives = s->GetPrimitiveCount();
    const unsigned vertices = static_cast<unsigned>(s->m_Vertices.size());
    // Both buffers are set even when null, so that those of the surface drawn before do not stay
    // bound. The base vertex goes with the index buffer, which lets the 16-bit indices stay
    // relative to the surface: with base 5000, index 3 means pool vertex 5003.
    render->SetVertexBuffer(s->m_pVertexBuffer);
    render->SetIndexBuffer(s->m_pIndexBuffer, static_cast<unsigned>(s->m_nBaseVertex));
    if (s->m_pVertexBuffer || s->m_pIndexBuffer)
        render->DrawPrimitives(s->m_nPrimitive, static_cast<unsigned>(s->m_nStartIndex), primitives,
                               vertices);
    else
        render->DrawPrimitives(s->m_nPrimitive, primitives, vertices, s->m_Vertices.data(),
                               s->m_Indices.data());
}

void cMesh::Draw(const cMesh* mesh, const mat4& world, const cAnimations* animations)
{
    cRender* render = orv::g_pRender;
    if (!mesh || !render) return;
    for (size_t i = 0; i < mesh->m_Surfaces.size(); ++i)
    {
        const cSurface& s = mesh->m_Surfaces[i];
        // Unsigned, so a negative frame also becomes the last.
        unsigned k = 0;
        // Surfaces beyond the end of the set's list stay at frame 0. The clamp below holds the
        // last frame: with 30 frames, 45 and -1 (4294967295 as unsigned) both give 29. The empty
        // test must come first, because size() - 1 would wrap.
        if (animations && animations->m_SurfaceFrames.size() > i)
            k = static_cast<unsigned>(animations->m_SurfaceFrames[i]);
        const mat4& frame =
            s.m_Frames.empty() ? g_Identity : s.m_Frames[std::min<size_t>(k, s.m_Frames.size() - 1)];
        // Vectors multiply from the left, so the frame places the surface within the object before
        // world places the object.
        render->SetTransform(cRender::e_World, frame * world);
        cSurface::Draw(&s);
    }
}

// --- Debug shapes ---

bool BuildBoxSurface(const vec3& max, cMesh::cSurface& s, const vec3& min)
{
    s.m_Frames.assign(1, mat4());
    // The 17 indices make 16 segments: the box's 12 edges, four of them passed twice to keep the
    // strip unbroken.
    s.m_nPrimitive = cRender::e_LineStrip;
    vec3 nmin = min, nmax = max;
    nmin.Normalize();
    nmax.Normalize();
    s.m_Vertices.resize(8);
    // Each corner picks min or max per axis, for the normal as for the position. Corner 5 has hx
    // and hz set but not hy, so it lies at (max.x, min.y, max.z).
    for (int i = 0; i < 8; ++i)
    {
        // Corners 0..3 go round the min-z face from min, 4..7 round the max-z face.
        const bool hx = i % 4 == 1 || i % 4 == 2, hy = i % 4 >= 2, hz = i >= 4;
        cMesh::cVertex& v = s.m_Vertices[static_cast<size_t>(i)];
        v.vPosition = vec3(hx ? max.x : min.x, hy ? max.y : min.y, hz ? max.z : min.z);
        v.vNormal = vec3(hx ? nmax.x : nmin.x, hy ? nmax.y : nmin.y, hz ? nmax.z : nmin.z);
        v.u = hx ? 1.0f : 0.0f;
        v.v = hy ? 1.0f : 0.0f;
    }
    // One strip that passes every edge.
    s.m_Indices = {0, 1, 2, 6, 7, 4, 0, 3, 2, 1, 5, 4, 7, 3, 2, 6, 5};
    s.m_vMin = min;
    s.m_vMax = max;
    s.m_vCentre = (min + max) * 0.5f;
    s.m_fRadius = (min - s.m_vCentre).Length();
    return true;
}

// Vertex 0 is the +z pole, 49 the -z pole, and vertex j of ring i has index 8 * i + j + 1, so ring
// 2, vertex 3 is 20. Positions are the unit normals times the radius.
bool BuildSphereSurface(cMesh::cSurface& s, float radius)
{
    s.m_Frames.assign(1, mat4());
    s.m_nPrimitive = cRender::e_LineStrip;
    s.m_Vertices.assign(50, cMesh::cVertex());
    s.m_Vertices[0].vNormal = vec3(0.0f, 0.0f, 1.0f);
    s.m_Vertices[0].v = 0.5f;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 8; ++j)
        {
            // The steps are pi/7, as six rings cut the way from pole to pole into seven parts, and
            // pi/4 for eight vertices round a ring.
            const float theta = static_cast<float>(i + 1) * 0.44879895f;
            const float phi = static_cast<float>(j) * 0.7853982f;
            cMesh::cVertex& v = s.m_Vertices[static_cast<size_t>(8 * i + j + 1)];
            v.vNormal =
                vec3(std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta), std::cos(theta));
            v.u = static_cast<float>(i + 1) * 0.125f;
            v.v = static_cast<float>(j) * 0.125f;
        }
    s.m_Vertices[49].vNormal = vec3(0.0f, 0.0f, -1.0f);
    s.m_Vertices[49].u = 1.0f;
    s.m_Vertices[49].v = 0.5f;
    for (cMesh::cVertex& v : s.m_Vertices)
        v.vPosition = v.vNormal * radius;

    s.m_Indices.clear();
    // One pole, six closed rings of 9, the other pole, then seven meridians of 7: 1 + 54 + 1 + 49
    // = 105.
    s.m_Indices.reserve(105);
    s.m_Indices.push_back(0);
    // Each ring closed on its first vertex; the steps between rings draw meridian 0.
    for (uint16_t i = 0; i < 6; ++i)
    {
        for (uint16_t j = 1; j <= 8; ++j)
            s.m_Indices.push_back(static_cast<uint16_t>(8 * i + j));
        s.m_Indices.push_back(static_cast<uint16_t>(8 * i + 1));
    }
    s.m_Indices.push_back(49);
    // The other seven meridians, alternately up to the top pole and down to the bottom one.
    for (uint16_t j = 1; j < 8; ++j)
    {
        // The strip stands at the bottom pole here, so odd meridians must climb and even ones
        // descend. For j = 1 the indices are 42, 34, 26, 18, 10, 2 and then pole 0.
        const bool up = j % 2 == 1;
        for (int k = 0; k < 6; ++k)
        {
            const int ring = up ? 5 - k : k;
            s.m_Indices.push_back(static_cast<uint16_t>(8 * ring + j + 1));
        }
        s.m_Indices.push_back(up ? 0 : 49);
    }
    s.m_vMin = vec3(-radius, -radius, -radius);
    s.m_vMax = vec3(radius, radius, radius);
    s.m_vCentre = vec3();
    s.m_fRadius = radius;
    return true;
}

void cBody::Draw(const cBody* body, const mat4& world)
{
    cRender* render = orv::g_pRender;
    if (!body || !render) return;
    // Built once, kept for the program's lifetime.
    static cMesh::cSurface s_Sphere, s_Box;
    if (s_Sphere.m_Indices.empty() || s_Box.m_Indices.empty())
    {
        BuildSphereSurface(s_Sphere, 1.0f);
        BuildBoxSurface(vec3(1.0f, 1.0f, 1.0f), s_Box, vec3(-1.0f, -1.0f, -1.0f));
    }
    const mat4 saved = render->GetTransform(cRender::e_World);
    // The body's world is applied inside the world already set, which is why that one is read
    // first and restored after the loop.
    const mat4 base = world * saved;
    for (const std::unique_ptr<cBound>& bound : body->m_Bounds)
    {
        const mat4 placed = bound->GetFrame(0) * base;
        if (bound->GetType() == cBound::e_btSphere)
        {
            const float r = static_cast<const cSphere&>(*bound).m_Radius;
            render->SetTransform(cRender::e_World, Scaling(r, r, r) * placed);
            cMesh::cSurface::Draw(&s_Sphere);
        }
        else if (bound->GetType() == cBound::e_btBox)
        {
            // The unit box spans -1 to 1, so it is scaled by half the size: a size of 4 gives -2
            // to 2. Bounds of other types than sphere and box are not drawn.
            const vec3 half = static_cast<const cBox&>(*bound).m_Sizes * 0.5f;
            render->SetTransform(cRender::e_World, Scaling(half.x, half.y, half.z) * placed);
            cMesh::cSurface::Draw(&s_Box);
        }
    }
    render->SetTransform(cRender::e_World, saved);
}

// --- Quads and text ---

void DrawQuad(float xa, float ya, float xb, float yb, float ua, float va, float ub, float vb)
{
    if (!orv::g_pRender) return;
    const cTextVertex vertices[4] = {{vec3(xa, ya, 0.0f), ua, va},
                                     {vec3(xb, ya, 0.0f), ub, va},
                                     {vec3(xb, yb, 0.0f), ub, vb},
                                     {vec3(xa, yb, 0.0f), ua, vb}};
    // The corners above go round the rectangle, but a strip needs them in zigzag: 0, 1, 3, 2 gives
    // the triangles 0-1-3 and 1-3-2, which together cover it.
    static const uint16_t c_Indices[4] = {0, 1, 3, 2};
    orv::g_pRender->DrawPrimitives(cRender::e_TriangleStrip, 2, 4, vertices, c_Indices);
}

namespace
{

// One character cell in texture coordinates: its lowest u and v, then its width and height. The
// table is indexed by character code.
struct cGlyph
{
    float u, v, w, h;
};

// A 16 x 16 grid of character cells, the first row of codes at the top of the texture.
const cGlyph* GlyphTable()
{
    static cGlyph s_Table[256];
    static bool s_bBuilt = false;
    if (!s_bBuilt)
    {
        // v grows upwards, so the row is counted down from 1. Code 65 is column 1, row 4: u =
        // 0.0625 and v = 1 - 5/16 = 0.6875.
        for (int c = 0; c < 256; ++c)
            s_Table[c] = {static_cast<float>(c % 16) / 16.0f, 1.0f - static_cast<float>(c / 16 + 1) / 16.0f,
                          1.0f / 16.0f, 1.0f / 16.0f};
        s_bBuilt = true;
    }
    return s_Table;
}

// The system font by name: the texture in a fixed slot is another one when the font failed to load.
orv::cDeviceTexture* FontTexture()
{
    orv::cTextureManager* textures = orv::g_pTextureManager;
    if (!textures) return nullptr;
    orv::cTexture* font = textures->GetAt(textures->Find("font_system"));
    return font ? font->GetDeviceTexture() : nullptr;
}

// Four vertices per glyph: a byte count 16-bit indices still reach.
constexpr size_t c_MaxTextLength = 0x10000 / 4;

} // namespace

void BuildText3D(const char* text, float size, const vec3& right, const vec3& up,
                 std::vector<cTextVertex>& vertices, std::vector<uint16_t>& indices)
{
    vertices.clear();
    indices.clear();
    if (!text) return;
    const cGlyph* glyphs = GlyphTable();
    // The pen starts a quarter size to the left and moves three quarters per glyph: at size 8 the
    // glyphs begin at -2, 4 and 10 along `right`.
    const vec3 r = right * size, u = up * size;
    // Glyphs are one size wide and overlap by a quarter.
    const vec3 advance = right * (-size / 4.0f) + r;
    vec3 pen = right * (-size / 4.0f);
    // The last glyph allowed is k = 16383, whose vertices are 65532 to 65535, the highest a 16-bit
    // index can name.
    for (size_t k = 0; text[k] && k < c_MaxTextLength; ++k)
    {
        // Without the cast, bytes above 127 would be negative indices where char is signed.
        const cGlyph& g = glyphs[static_cast<unsigned char>(text[k])];
        vertices.push_back({pen, g.u, g.v});
        vertices.push_back({pen + r, g.u + g.w, g.v});
        vertices.push_back({pen + r + u, g.u + g.w, g.v + g.h});
        vertices.push_back({pen + u, g.u, g.v + g.h});
        const uint16_t b = static_cast<uint16_t>(4 * k);
        for (uint16_t i : {0, 1, 3, 3, 1, 2})
            indices.push_back(static_cast<uint16_t>(b + i));
        pen += advance;
    }
}

void DrawText3D(const char* text, float size, const vec3& position)
{
    cRender* render = orv::g_pRender;
    if (!render || !text || !*text) return;
    render->SetDepthWrite(false);
    render->SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    render->SetTexture(FontTexture());

    const mat4 saved = render->GetTransform(cRender::e_World);
    // The translation has to be set before GetWorldView is read below, so that the axes belong to
    // the text's own space.
    render->SetTransform(cRender::e_World, mat4().SetTranslation(position) * saved);
    const orv::cVertexFormat format = render->GetVertexFormat();
    orv::cVertexFormat textFormat;
    textFormat.bPosition = true;
    textFormat.nTexCoords = 2;
    render->SetVertexFormat(textFormat);

    // The camera's right and up directions in the text's space.
    const mat4& m = *render->GetWorldView();
    // With row vectors, columns 0 and 1 of the world-view matrix are the camera's x and y axes as
    // seen from the text; an unrotated view gives (1, 0, 0) and (0, 1, 0).
    const vec3 right(m(0, 0), m(1, 0), m(2, 0)), up(m(0, 1), m(1, 1), m(2, 1));
    // Rebuilt per call into lists that keep their room.
    static std::vector<cTextVertex> s_Vertices;
    static std::vector<uint16_t> s_Indices;
    BuildText3D(text, size, right, up, s_Vertices, s_Indices);
    const unsigned glyphs = static_cast<unsigned>(s_Vertices.size() / 4);
    render->DrawPrimitives(cRender::e_TriangleList, 2 * glyphs, 4 * glyphs, s_Vertices.data(),
                           s_Indices.data());

    // Format and world return to their saved values, but blending and depth writes go to fixed
    // ones and the font texture stays bound. Callers that need other settings must set them again.
    render->SetVertexFormat(format);
    render->SetTransform(cRender::e_World, saved);
    render->SetBlend(0, 0);
    render->SetDepthWrite(true);
}
