// The GL device under a display (Xvfb with Mesa's software GL in CI): draws, reads the pixels back and
// checks that they come out as the device semantics say. Skipped without a display.
#include "platform/d3d8_format.h"
#include "platform/d3d8_gl.h"
#include "skip_or_fail.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace d3d8gl;

namespace
{

// Size of the back buffer in Params and of each read-back. At() uses kW as the row length, so
// ReadBack checks both sides before a pixel is looked up.
constexpr UINT kW = 64, kH = 48;
// Must describe cVertex exactly: the position takes bytes 0 to 11, the colour starts at 12 and the
// texture set at 16, 24 bytes in all. Change both together.
constexpr DWORD kFVF2D = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Handed to the device as raw memory with sizeof(cVertex) as the stride, so the order and size of
// the fields are part of the format in kFVF2D.
struct cVertex
{
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

// Channels are 0 to 255 but kept as int, so that the differences taken in RgbNear can go below
// zero.
struct cPixel
{
    int r, g, b, a;
};

D3DMATRIX Identity()
{
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

// Fills the matrix row by row: value number i goes to m[i / 4][i % 4], so the value at index 13
// lands in m[3][1]. Values left out stay 0; more than 16 would write past the matrix.
D3DMATRIX Rows(std::initializer_list<float> values)
{
    D3DMATRIX m{};
    int i = 0;
    for (float v : values)
    {
        m.m[i / 4][i % 4] = v;
        ++i;
    }
    return m;
}

// Points are row vectors multiplied from the left, so the offset belongs in row 3 and not in the
// last column.
D3DMATRIX Translation(float x, float y, float z)
{
    D3DMATRIX m = Identity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// Pixel coordinates of the device (x right, y down, centres on integers) to clip space, z kept.
D3DMATRIX ScreenOrtho(UINT w, UINT h)
{
    // x = 0 goes to -1 and x = w to 1, while y = 0 goes to the top, +1, because the y scale is
    // negative. No half-pixel shift is made here: the device takes integer coordinates as pixel
    // centres, and AddQuad places its edges half a pixel before them.
    return Rows({2.0f / w, 0, 0, 0, 0, -2.0f / h, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1});
}

// What the renderer sends for the engine's projections: depth halved into 0..1.
D3DMATRIX EngineAdjusted(D3DMATRIX m)
{
    // With the orthographic depth range -128..128, m[2][2] is -1/128 and m[3][2] is 0. After the
    // change z' = 0.5 - z / 256, so z = 128 gives 0 and z = -128 gives 1. For a perspective matrix
    // the 0.5 is added before the division by w, which moves the near distance;
    // ProjectionClipsAtTheNearDistanceOfTheAdjustedMatrix checks that.
    m.m[2][2] *= 0.5f;
    m.m[3][2] += 0.5f;
    return m;
}

// The engine's right-handed projections, depth -1..1.
D3DMATRIX EngineOrtho(float l, float r, float b, float t, float n, float f)
{
    // The sides l..r and b..t map to -1..1 with y up, unlike ScreenOrtho. The offsets stand in row
    // 3, and the scale of z is negative because the view looks along -z.
    return Rows({2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0, -(r + l) / (r - l),
                 -(t + b) / (t - b), -(f + n) / (f - n), 1});
}

// fov is the full vertical angle in radians. The -1 in m[2][3] makes w = -z, so only points in
// front of the camera, at negative z, get a positive w.
D3DMATRIX EnginePerspective(float fov, float aspect, float n, float f)
{
    const float s = std::tan(fov / 2);
    return Rows({1 / (s * aspect), 0, 0, 0, 0, 1 / s, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0,
                 -(2 * f * n) / (f - n), 0});
}

// Two triangles covering the pixels x0..x1-1, y0..y1-1 (rows from the top), texture (u0, v0) at the
// top left.
void AddQuad(std::vector<cVertex>& out, float x0, float y0, float x1, float y1, D3DCOLOR c, float z = 0.5f,
             float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1)
{
    // Pixel centres lie on whole numbers, so the edges move half a pixel up and left. A quad from
    // 10 to 11 then spans 9.5 to 10.5 and covers the centre of pixel 10 alone, with no centre
    // lying on an edge.
    x0 -= 0.5f;
    y0 -= 0.5f;
    x1 -= 0.5f;
    y1 -= 0.5f;
    const cVertex a{x0, y0, z, c, u0, v0}, b{x1, y0, z, c, u1, v0}, d{x0, y1, z, c, u0, v1},
        e{x1, y1, z, c, u1, v1};
    // Both triangles run clockwise as seen on the target and share the edge b-d. A pixel centre on
    // that edge is filled by only one of them, so blended quads get no double line there.
    out.insert(out.end(), {a, b, d, d, b, e});
}

// Gives each test a device of its own with default options and states. The usual path is Screen2D
// and Stage for the state, Clear, a draw helper, and then Pixel or ReadBack with At. Whatever a
// test takes from the device it must release before the device goes.
class GLDevice : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The display is asked for first, so SDL's video is not started when there is none. SetUp
        // reads the result for each test of the suite.
        s_bVideo = orv_test::HasXDisplay() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    // Video stays initialised: unloading the GL driver before exit would leave the leak checker with
    // stack frames it cannot name, so the driver's own allocations could not be suppressed.

    void SetUp() override
    {
        ORV_SKIP_UNLESS(s_bVideo, "no display or video: " << SDL_GetError());
        // The options are set before the device is made, because a device is created under the
        // options in force at that time; tests that need others set them and call MakeDevice
        // again.
        SetGLOptions(cGLOptions());
        m_pD3D = GLDirect3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(nullptr, m_pD3D);
        ASSERT_TRUE(MakeDevice());
    }
    void TearDown() override
    {
        // Both pointers may still be null when SetUp stopped early, and the device goes before the
        // object that created it. The options are put back because some tests change them.
        if (m_pDev) m_pDev->Release();
        if (m_pD3D) m_pD3D->Release();
        SetGLOptions(cGLOptions());
    }

    // Without a window the device draws into a hidden one of its own. The automatic depth buffer
    // is what GetDepthStencilSurface returns in the tests and what the depth half of Clear works
    // on.
    D3DPRESENT_PARAMETERS Params(SDL_Window* window = nullptr)
    {
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = kW;
        p.BackBufferHeight = kH;
        p.BackBufferFormat = D3DFMT_A8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_COPY;
        p.hDeviceWindow = window;
        p.Windowed = TRUE;
        p.EnableAutoDepthStencil = TRUE;
        p.AutoDepthStencilFormat = D3DFMT_D24S8;
        return p;
    }
    // Replaces the current device, so its textures, buffers and surfaces have to be released by
    // then. The pointer is cleared before the new call, so TearDown cannot release the old device
    // again if creation fails. States set on the old device do not carry over.
    bool MakeDevice(SDL_Window* window = nullptr)
    {
        if (m_pDev) m_pDev->Release();
        m_pDev = nullptr;
        D3DPRESENT_PARAMETERS p = Params(window);
        return m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                                    &m_pDev) == D3D_OK;
    }

    // Screen-space drawing: pixel coordinates, no lighting, no culling, no depth test, vertex colour.
    void Screen2D(UINT w = kW, UINT h = kH)
    {
        // The projection depends on the target's size, so this is called again after each change
        // to a target of another size. It also turns culling and the depth test off and sets the
        // 2D vertex format; a test that wants other values must set them afterwards. Texture
        // stages are not touched.
        const D3DMATRIX id = Identity(), proj = ScreenOrtho(w, h);
        m_pDev->SetTransform(D3DTS_PROJECTION, &proj);
        m_pDev->SetTransform(D3DTS_VIEW, &id);
        m_pDev->SetTransform(D3DTS_WORLD, &id);
        m_pDev->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_pDev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_pDev->SetRenderState(D3DRS_ZENABLE, FALSE);
        m_pDev->SetVertexShader(kFVF2D);
    }
    // Sets the operation and both arguments for colour and for alpha. The order of the arguments
    // matters for the blending operations: the first is weighted by the alpha and the second by
    // the rest.
    void Stage(DWORD stage, DWORD cop, DWORD c1, DWORD c2, DWORD aop, DWORD a1, DWORD a2)
    {
        m_pDev->SetTextureStageState(stage, D3DTSS_COLOROP, cop);
        m_pDev->SetTextureStageState(stage, D3DTSS_COLORARG1, c1);
        m_pDev->SetTextureStageState(stage, D3DTSS_COLORARG2, c2);
        m_pDev->SetTextureStageState(stage, D3DTSS_ALPHAOP, aop);
        m_pDev->SetTextureStageState(stage, D3DTSS_ALPHAARG1, a1);
        m_pDev->SetTextureStageState(stage, D3DTSS_ALPHAARG2, a2);
    }
    void Clear(D3DCOLOR c)
    {
        // Clears depth to 1 along with the colour, so it needs a target that has a depth buffer. A
        // failed ASSERT in a helper leaves only the helper: the test is marked as failed but goes
        // on.
        ASSERT_EQ(D3D_OK, m_pDev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, c, 1, 0));
    }
    void Draw(const std::vector<cVertex>& v)
    {
        ASSERT_EQ(D3D_OK, m_pDev->BeginScene());
        // The count is in triangles, so the list must hold a multiple of three vertices. The data
        // is passed straight from memory, with no vertex buffer involved.
        ASSERT_EQ(D3D_OK,
                  m_pDev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(v.size() / 3), v.data(), sizeof(cVertex)));
        ASSERT_EQ(D3D_OK, m_pDev->EndScene());
    }
    void DrawQuad(float x0, float y0, float x1, float y1, D3DCOLOR c, float z = 0.5f)
    {
        std::vector<cVertex> v;
        AddQuad(v, x0, y0, x1, y1, c, z);
        Draw(v);
    }
    // Refreshes m_Pixels, which At reads; after another draw, At still shows the old picture until
    // this is called again. The size check keeps At's row length valid.
    void ReadBack()
    {
        UINT w = 0, h = 0;
        ASSERT_TRUE(ReadBackBuffer(m_pDev, m_Pixels, w, h));
        ASSERT_EQ(kW, w);
        ASSERT_EQ(kH, h);
    }
    // Pixel of the last read-back; rows from the top.
    cPixel At(UINT x, UINT y) const
    {
        // Four bytes a pixel in the order B, G, R, A with no gap between rows: pixel (2, 1) starts
        // at (1 * 64 + 2) * 4 = 264.
        const BYTE* p = &m_Pixels[(size_t(y) * kW + x) * 4];
        return {p[2], p[1], p[0], p[3]};
    }
    cPixel Pixel(UINT x, UINT y)
    {
        // Reads the whole target back on each call. To look at several pixels of one picture, call
        // ReadBack once and then At.
        ReadBack();
        return At(x, y);
    }
    // A managed texture from tightly packed rows (row 0 first).
    Texture8* MakeTexture(UINT w, UINT h, D3DFORMAT f, const void* bytes, UINT levels = 1)
    {
        // Only level 0 is filled; with more levels the caller writes the others. The caller owns
        // the texture and must release it, and gets null if creation failed.
        Texture8* t = nullptr;
        EXPECT_EQ(D3D_OK, m_pDev->CreateTexture(w, h, levels, 0, f, D3DPOOL_MANAGED, &t));
        if (!t) return nullptr;
        D3DLOCKED_RECT r{};
        EXPECT_EQ(D3D_OK, t->LockRect(0, &r, nullptr, 0));
        // Source rows are tightly packed but the locked rows may be longer, so each is copied by
        // itself with its own step. For block formats a row is a row of blocks: a 4 x 4 DXT1 level
        // is one row of 8 bytes.
        const UINT row = GetPitch(f, w);
        for (UINT y = 0; y < GetRowCount(f, h); ++y)
            std::memcpy(static_cast<BYTE*>(r.pBits) + y * r.Pitch, static_cast<const BYTE*>(bytes) + y * row,
                        row);
        t->UnlockRect(0);
        return t;
    }
    void DrawTextured(Texture8* t, float x0, float y0, float x1, float y1, D3DCOLOR c = 0xFFFFFFFF)
    {
        // The texture is bound for this draw only. Unbinding it lets the caller release it at once
        // and keeps later plain quads untextured. The default colour is white, so a modulating
        // stage 0 shows the texels unchanged.
        m_pDev->SetTexture(0, t);
        DrawQuad(x0, y0, x1, y1, c);
        m_pDev->SetTexture(0, nullptr);
    }

    static bool s_bVideo;
    Direct3D8* m_pD3D = nullptr;
    Device8* m_pDev = nullptr;
    std::vector<BYTE> m_Pixels;
};
bool GLDevice::s_bVideo = false;

// Compares colour only, with the tolerance included; tests that care about alpha check it
// separately. The result carries both colours, so a failure shows what was read.
testing::AssertionResult RgbNear(const cPixel& p, int r, int g, int b, int tol)
{
    if (std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") is not within "
                                       << tol << " of (" << r << ", " << g << ", " << b << ")";
}
// A macro and not a function, so that a failure is reported at the caller's line and the caller
// can append its own text with <<.
#define EXPECT_RGB_NEAR(p, r, g, b, tol) EXPECT_TRUE(RgbNear((p), (r), (g), (b), (tol)))

TEST_F(GLDevice, ReportsCapsAndFormats)
{
    D3DCAPS8 caps{};
    ASSERT_EQ(D3D_OK, m_pDev->GetDeviceCaps(&caps));
    EXPECT_GE(caps.MaxTextureWidth, 2048u);
    EXPECT_GE(caps.MaxAnisotropy, 1u);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(D3D_OK, m_pD3D->GetAdapterDisplayMode(0, &mode));
    EXPECT_GT(mode.Width, 0u);
    // The hidden window was made with 24-bit depth and stencil.
    EXPECT_EQ(D3D_OK, m_pD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, mode.Format, D3DUSAGE_DEPTHSTENCIL,
                                                D3DRTYPE_SURFACE, D3DFMT_D24S8));
    EXPECT_EQ(D3D_OK,
              m_pD3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, mode.Format, D3DFMT_A8R8G8B8, D3DFMT_D16));
    // The getter hands out a reference of its own, which has to be released here or it would
    // outlive the test.
    Surface8* depth = nullptr;
    ASSERT_EQ(D3D_OK, m_pDev->GetDepthStencilSurface(&depth));
    D3DSURFACE_DESC desc{};
    depth->GetDesc(&desc);
    EXPECT_EQ(kW, desc.Width);
    EXPECT_EQ(D3DFMT_D24S8, desc.Format);
    depth->Release();
}

TEST_F(GLDevice, ClearsTheTargetWithThePackedColour)
{
    Clear(0x80336699);
    const cPixel p = Pixel(5, 5);
    EXPECT_RGB_NEAR(p, 0x33, 0x66, 0x99, 0);
    EXPECT_EQ(0x80, p.a);
    // Rectangles count rows from the top.
    const D3DRECT r{0, 0, int(kW), int(kH / 2)};
    // Covers rows 0 to 23 of 48. The probes lie in row 1 and row 46, so a rectangle counted from
    // the bottom would swap the two colours. The lower half must keep the first clear's colour.
    ASSERT_EQ(D3D_OK, m_pDev->Clear(1, &r, D3DCLEAR_TARGET, 0xFFFF0000, 1, 0));
    ReadBack();
    EXPECT_RGB_NEAR(At(5, 1), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(At(5, kH - 2), 0x33, 0x66, 0x99, 0);
}

TEST_F(GLDevice, VertexColoursAreBgraWords)
{
    Screen2D();
    Clear(0);
    // 0x40102030 is alpha 0x40, red 0x10, green 0x20, blue 0x30. The channels all differ, so any
    // swap of two shows up, and with no tolerance the value must pass through unrounded.
    DrawQuad(0, 0, kW, kH, 0x40102030);
    const cPixel p = Pixel(10, 10);
    EXPECT_RGB_NEAR(p, 0x10, 0x20, 0x30, 0);
    EXPECT_EQ(0x40, p.a);
    // Without a diffuse colour in the format, vertices are opaque white.
    struct cPlain
    {
        // The right angle lies just outside the top left corner and the long side runs from x =
        // 200 to y = 200, beyond the far corner of the 64 x 48 target. One triangle therefore
        // fills it all.
        float x, y, z;
    } tri[3] = {{-1, -1, 0.5f}, {200, -1, 0.5f}, {-1, 200, 0.5f}};
    m_pDev->SetVertexShader(D3DFVF_XYZ);
    m_pDev->BeginScene();
    ASSERT_EQ(D3D_OK, m_pDev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(cPlain)));
    m_pDev->EndScene();
    EXPECT_RGB_NEAR(Pixel(2, 2), 255, 255, 255, 0);
}

TEST_F(GLDevice, ModulatesTextureWithItsSecondArgument)
{
    // Each expected value is the product of the two arguments over 255. In the first case red is
    // 200 * 128 / 255 = 100, green 100 * 255 / 255 = 100 and blue 50 * 64 / 255 = 13. The doubled
    // case gives 64 * 2 = 128 for red and for alpha.
    struct cCase
    {
        const char* what;
        std::uint32_t texel; // A8R8G8B8
        DWORD arg2;
        D3DCOLOR diffuse, factor;
        int r, g, b, a;
        // Last and with a default, so a case names an operation only when it is not the plain
        // product.
        DWORD op = D3DTOP_MODULATE;
    } cases[] = {
        {"texture x diffuse", 0xFFC86432, D3DTA_DIFFUSE, 0xFF80FF40, 0, 100, 100, 13, 255},
        {"texture x diffuse x 2, alpha too", 0x40402010, D3DTA_DIFFUSE, 0xFFFFFFFF, 0, 128, 64, 32, 128,
         D3DTOP_MODULATE2X},
        {"texture x current (the diffuse on stage 0)", 0x80FFFFFF, D3DTA_CURRENT, 0x80406080, 0, 64, 96, 128,
         64},
        {"texture x texture factor", 0xFFC86432, D3DTA_TFACTOR, 0xFFFFFFFF, 0x80808080, 100, 50, 25, 128},
    };
    Screen2D();
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // With a single texel, every texture coordinate reads the same colour, so filtering and
        // addressing cannot affect the result.
        Texture8* t = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &c.texel);
        m_pDev->SetRenderState(D3DRS_TEXTUREFACTOR, c.factor);
        Stage(0, c.op, D3DTA_TEXTURE, c.arg2, c.op, D3DTA_TEXTURE, c.arg2);
        Clear(0);
        DrawTextured(t, 0, 0, kW, kH, c.diffuse);
        const cPixel p = Pixel(7, 7);
        EXPECT_RGB_NEAR(p, c.r, c.g, c.b, 2);
        EXPECT_NEAR(p.a, c.a, 2);
        t->Release();
    }
}

TEST_F(GLDevice, StageWithoutItsTextureShowsThePreviousResult)
{
    Screen2D();
    // The device's default stage 0 reads the texture for colour and alpha; with none bound the
    // diffuse colour comes through, not black.
    Clear(0);
    // No texture is bound and Stage has not been called, so this runs on the state of a new
    // device. A missing texture read as black would turn the colour, and perhaps alpha, to 0.
    DrawQuad(0, 0, kW, kH, 0xC0204080);
    cPixel p = Pixel(3, 3);
    EXPECT_RGB_NEAR(p, 0x20, 0x40, 0x80, 0);
    EXPECT_EQ(0xC0, p.a);
    // Later stages still run after such a stage.
    m_pDev->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF808080);
    // Stage 1 multiplies the texture factor by what stage 0 passed on: 0x20 * 0x80 / 255 = 0x10.
    // It uses no texture itself, so it must run although none is bound to either stage.
    Stage(1, D3DTOP_MODULATE, D3DTA_TFACTOR, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_CURRENT);
    Clear(0);
    DrawQuad(0, 0, kW, kH, 0xFF204080);
    EXPECT_RGB_NEAR(Pixel(3, 3), 0x10, 0x20, 0x40, 2);
}

TEST_F(GLDevice, SecondStageAddsOrBlendsTheReflection)
{
    const std::uint32_t base = 0x40643200;    // alpha 64, (100, 50, 0)
    const std::uint32_t reflect = 0xFF0064C8; // (0, 100, 200)
    // Stage 0 hands on (100, 50, 0) with alpha 64. Adding gives 50 + 100 = 150 for green. The
    // blend takes 64 / 255 = 0.25 of that colour and 0.75 of the reflection: green is 12.5 + 75 =
    // 87 and blue 0.75 * 200 = 150.
    struct cCase
    {
        const char* what;
        DWORD op;
        int r, g, b;
    } cases[] = {
        {"add", D3DTOP_ADD, 100, 150, 200},
        {"blend by the current alpha", D3DTOP_BLENDCURRENTALPHA, 25, 87, 150},
        {"stage 1 disabled", D3DTOP_DISABLE, 100, 50, 0},
    };
    Screen2D();
    Texture8* t0 = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &base);
    Texture8* t1 = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &reflect);
    Stage(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
    m_pDev->SetTexture(0, t0);
    m_pDev->SetTexture(1, t1);
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Colour and alpha are switched off together for the disabled case; otherwise the alpha
        // operation selects the current value, so the reflection's alpha of 255 never replaces the
        // 64.
        const DWORD aop = c.op == D3DTOP_DISABLE ? D3DTOP_DISABLE : D3DTOP_SELECTARG1;
        Stage(1, c.op, D3DTA_CURRENT, D3DTA_TEXTURE, aop, D3DTA_CURRENT, D3DTA_TEXTURE);
        Clear(0);
        DrawQuad(0, 0, kW, kH, 0xFFFFFFFF);
        const cPixel p = Pixel(4, 4);
        EXPECT_RGB_NEAR(p, c.r, c.g, c.b, 2);
        EXPECT_NEAR(p.a, 64, 1); // the diffuse's own alpha is kept
    }
    m_pDev->SetTexture(0, nullptr);
    m_pDev->SetTexture(1, nullptr);
    t0->Release();
    t1->Release();
}

TEST_F(GLDevice, SecondStageBlendsItsTextureOverThePreviousByTheTexturesAlpha)
{
    const std::uint32_t base = 0xFF643200; // (100, 50, 0), opaque
    // At alpha 64 a quarter of the texel covers three quarters of the base: red 0.75 * 100 = 75,
    // green 25 + 37.5 = 62, blue 0.25 * 200 = 50. At alpha 0 the base stays as it is, although the
    // texel still has a colour.
    const std::uint32_t texels[2] = {0x400064C8, 0x000064C8}; // (0, 100, 200) at alpha 64, and clear
    Screen2D();
    Texture8* t0 = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &base);
    Texture8* t1 = MakeTexture(2, 1, D3DFMT_A8R8G8B8, texels);
    Stage(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
    Stage(1, D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_CURRENT,
          D3DTA_CURRENT);
    m_pDev->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0); // both stages on the quad's one set
    m_pDev->SetTexture(0, t0);
    m_pDev->SetTexture(1, t1);
    Clear(0);
    // Two pixels for two texels: the centres fall at u = 0.25 and 0.75, the middle of each texel,
    // so pixel x shows texel x.
    DrawQuad(0, 0, 2, 1, 0xFFFFFFFF);
    ReadBack();
    EXPECT_RGB_NEAR(At(0, 0), 75, 62, 50, 2);
    EXPECT_RGB_NEAR(At(1, 0), 100, 50, 0, 1);
    m_pDev->SetTexture(0, nullptr);
    m_pDev->SetTexture(1, nullptr);
    t0->Release();
    t1->Release();
}

TEST_F(GLDevice, AlphaTestGreaterThan127)
{
    // The alphas are 127 and 128, one on each side of the limit. The test is strictly greater, so
    // the first texel is thrown away and the black of the clear stays; the second is drawn.
    const std::uint32_t texels[2] = {0x7FFFFFFF, 0x80FFFFFF};
    Screen2D();
    Texture8* t = MakeTexture(2, 1, D3DFMT_A8R8G8B8, texels);
    Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
          D3DTA_CURRENT);
    m_pDev->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    m_pDev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    m_pDev->SetRenderState(D3DRS_ALPHAREF, 127);
    Clear(0xFF000000);
    DrawTextured(t, 0, 0, 2, 1);
    ReadBack();
    EXPECT_RGB_NEAR(At(0, 0), 0, 0, 0, 0);
    EXPECT_RGB_NEAR(At(1, 0), 255, 255, 255, 0);
    t->Release();
}

TEST_F(GLDevice, BlendsWithTheSourceFactors)
{
    // Source alpha 0x80 gives red 255 * 128 / 255 = 128 and leaves blue 255 * 127 / 255 = 127. In
    // the additive case the source is multiplied by itself, 100 * 100 / 255 = 39, and the
    // background's 100 is added in full.
    struct cCase
    {
        const char* what;
        DWORD src, dst;
        D3DCOLOR background, colour;
        int r, g, b;
    } cases[] = {
        {"source alpha over", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFF0000FF, 0x80FF0000, 128, 0, 127},
        {"additive source colour", D3DBLEND_SRCCOLOR, D3DBLEND_ONE, 0xFF000064, 0xFF640000, 39, 0, 100},
    };
    Screen2D();
    m_pDev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_pDev->SetRenderState(D3DRS_SRCBLEND, c.src);
        m_pDev->SetRenderState(D3DRS_DESTBLEND, c.dst);
        Clear(c.background);
        DrawQuad(0, 0, kW, kH, c.colour);
        EXPECT_RGB_NEAR(Pixel(9, 9), c.r, c.g, c.b, 2);
    }
}

// The same triangle has to be culled alike on the screen and in a texture target. A vertical flip
// used for only one of them would reverse the winding, so the cull mode has to take it into
// account. The loop runs each mode on both.
TEST_F(GLDevice, CullsByTheWindingSeenOnTheTarget)
{
    // A triangle going top left, top right, bottom right: clockwise as it is seen.
    const cVertex tri[3] = {{-0.5f, -0.5f, 0.5f, 0xFFFFFFFF, 0, 0},
                            {kW - 0.5f, -0.5f, 0.5f, 0xFFFFFFFF, 1, 0},
                            {kW - 0.5f, kH - 0.5f, 0.5f, 0xFFFFFFFF, 1, 1}};
    Texture8* rt = nullptr;
    ASSERT_EQ(D3D_OK,
              m_pDev->CreateTexture(kW, kH, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &rt));
    Surface8* rtSurface = nullptr;
    rt->GetSurfaceLevel(0, &rtSurface);
    Surface8* back = nullptr;
    // The screen's surfaces are fetched before the target is changed, since they are needed to
    // switch back. Each getter adds a reference, which the loop at the end gives up.
    m_pDev->GetRenderTarget(&back);
    Surface8* depth = nullptr;
    m_pDev->GetDepthStencilSurface(&depth);
    struct cCase
    {
        DWORD cull;
        bool drawn;
    } cases[] = {{D3DCULL_NONE, true}, {D3DCULL_CW, false}, {D3DCULL_CCW, true}};
    for (int inTarget = 0; inTarget < 2; ++inTarget)
        for (const cCase& c : cases)
        {
            SCOPED_TRACE(testing::Message()
                         << (inTarget ? "render target" : "screen") << ", cull " << c.cull);
            if (inTarget)
            {
                ASSERT_EQ(D3D_OK, m_pDev->SetRenderTarget(rtSurface, depth));
            }
            Screen2D();
            Clear(0xFF000000);
            // Set after Screen2D, which turns culling off.
            m_pDev->SetRenderState(D3DRS_CULLMODE, c.cull);
            m_pDev->BeginScene();
            ASSERT_EQ(D3D_OK, m_pDev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(cVertex)));
            m_pDev->EndScene();
            if (inTarget)
            {
                // Show the target on the screen as the device samples it.
                ASSERT_EQ(D3D_OK, m_pDev->SetRenderTarget(back, depth));
                Screen2D();
                // Blue differs from both possible results. If the textured quad were not drawn,
                // the blue would show, and a culled triangle's black could not be mistaken for it.
                Clear(0xFF0000FF);
                DrawTextured(rt, 0, 0, kW, kH);
            }
            ReadBack();
            const int expected = c.drawn ? 255 : 0;
            // The long side runs from the top left to the bottom right, so (61, 2) lies inside the
            // triangle and (2, 45) outside. The second probe stays black in every case and would
            // catch a flipped picture.
            EXPECT_RGB_NEAR(At(kW - 3, 2), expected, expected, expected, 0);
            EXPECT_RGB_NEAR(At(2, kH - 3), 0, 0, 0, 0); // outside the triangle
        }
    for (Surface8* s : {rtSurface, back, depth})
        s->Release();
    rt->Release();
}

TEST_F(GLDevice, RenderTargetIsSampledTheRightWayUp)
{
    Texture8* rt = nullptr;
    ASSERT_EQ(D3D_OK,
              m_pDev->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &rt));
    Surface8* target = nullptr;
    rt->GetSurfaceLevel(0, &target);
    Surface8* back = nullptr;
    m_pDev->GetRenderTarget(&back);
    Surface8* depth = nullptr;
    m_pDev->GetDepthStencilSurface(&depth);

    // Into the target: green, with a red top-left quarter and depth working on its own buffer.
    ASSERT_EQ(D3D_OK, m_pDev->SetRenderTarget(target, depth));
    Screen2D(32, 32);
    // Screen2D turned the depth test off, so it goes back on here. Red is drawn first at depth
    // 0.2; blue at 0.6 then fails the test in that quarter and fills the rest. Without working
    // depth, blue would cover everything.
    m_pDev->SetRenderState(D3DRS_ZENABLE, TRUE);
    m_pDev->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    Clear(0xFF00FF00);
    std::vector<cVertex> v;
    AddQuad(v, 0, 0, 16, 16, 0xFFFF0000, 0.2f);
    AddQuad(v, 0, 0, 32, 32, 0xFF0000FF, 0.6f); // behind: hidden wherever the red one is
    Draw(v);

    ASSERT_EQ(D3D_OK, m_pDev->SetRenderTarget(back, depth));
    Screen2D();
    Clear(0xFF000000);
    // 32 texels on 32 pixels, so pixel (x, y) shows texel (x, y), and only an upright, unmirrored
    // target has its red quarter at the top left.
    DrawTextured(rt, 0, 0, 32, 32);
    ReadBack();
    EXPECT_RGB_NEAR(At(2, 2), 255, 0, 0, 0);  // top left
    EXPECT_RGB_NEAR(At(29, 2), 0, 0, 255, 0); // top right
    EXPECT_RGB_NEAR(At(2, 29), 0, 0, 255, 0); // bottom left
    EXPECT_RGB_NEAR(At(40, 2), 0, 0, 0, 0);   // outside the quad

    // Pixel centres in the target lie on integer coordinates too: a one-pixel quad at (5, 3) fills
    // exactly that texel.
    ASSERT_EQ(D3D_OK, m_pDev->SetRenderTarget(target, depth));
    Screen2D(32, 32);
    Clear(0xFF000000);
    DrawQuad(5, 3, 6, 4, 0xFFFFFFFF);
    ASSERT_EQ(D3D_OK, m_pDev->SetRenderTarget(back, depth));
    Screen2D();
    Clear(0xFF000000);
    DrawTextured(rt, 0, 0, 32, 32);
    ReadBack();
    // Looks at all 1024 texels, so a shift, a second lit texel and a flip all fail: upside down,
    // the dot would be in row 31 - 3 = 28.
    for (UINT y = 0; y < 32; ++y)
        for (UINT x = 0; x < 32; ++x)
            EXPECT_EQ(x == 5 && y == 3 ? 255 : 0, At(x, y).r) << "texel " << x << ", " << y;
    for (Surface8* s : {target, back, depth})
        s->Release();
    rt->Release();
}

TEST_F(GLDevice, SixteenBitRenderTargetKeepsItsFormat)
{
    Texture8* rt = nullptr;
    ASSERT_EQ(D3D_OK,
              m_pDev->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R5G6B5, D3DPOOL_DEFAULT, &rt));
    Surface8* target = nullptr;
    rt->GetSurfaceLevel(0, &target);
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    EXPECT_EQ(D3DFMT_R5G6B5, desc.Format);
    Surface8* back = nullptr;
    m_pDev->GetRenderTarget(&back);
    Surface8* depth = nullptr;
    m_pDev->GetDepthStencilSurface(&depth);
    // This target has no depth buffer, so the clear below asks for the colour only; the Clear
    // helper would ask for depth as well.
    ASSERT_EQ(D3D_OK, m_pDev->SetRenderTarget(target, nullptr));
    ASSERT_EQ(D3D_OK, m_pDev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF8000, 1, 0));
    ASSERT_EQ(D3D_OK, m_pDev->SetRenderTarget(back, depth));
    Screen2D();
    Clear(0);
    DrawTextured(rt, 0, 0, 16, 16);
    // Green 128 does not fit six bits: it is stored as 32 of 63 and read back as 32 * 255 / 63 =
    // 130. Red and blue are at the ends of their range and keep their values.
    EXPECT_RGB_NEAR(Pixel(5, 5), 255, 130, 0, 4);
    for (Surface8* s : {target, back, depth})
        s->Release();
    rt->Release();
}

TEST_F(GLDevice, PixelCentresLieOnIntegerCoordinates)
{
    // The 2D batch's setup: the engine's orthographic projection over the target, adjusted by the
    // renderer, and a view moved by (-0.5, +0.5).
    const D3DMATRIX proj = EngineAdjusted(EngineOrtho(0, kW, 0, kH, -128, 128));
    const D3DMATRIX view = Translation(-0.5f, 0.5f, 0), id = Identity();
    m_pDev->SetTransform(D3DTS_PROJECTION, &proj);
    m_pDev->SetTransform(D3DTS_VIEW, &view);
    m_pDev->SetTransform(D3DTS_WORLD, &id);
    m_pDev->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pDev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_pDev->SetRenderState(D3DRS_ZENABLE, FALSE);
    m_pDev->SetVertexShader(kFVF2D);
    // A quad one unit wide from x = 10 to 11, the whole height (y up from the bottom).
    const D3DCOLOR w = 0xFFFFFFFF;
    const cVertex column[6] = {{10, 0, 0, w, 0, 0},  {11, 0, 0, w, 0, 0}, {10, kH, 0, w, 0, 0},
                               {10, kH, 0, w, 0, 0}, {11, 0, 0, w, 0, 0}, {11, kH, 0, w, 0, 0}};
    Clear(0xFF000000);
    m_pDev->BeginScene();
    ASSERT_EQ(D3D_OK, m_pDev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, column, sizeof(cVertex)));
    m_pDev->EndScene();
    ReadBack();
    // Each column must be wholly lit or wholly dark. A shift of half a pixel would light column 9
    // or 11 or lose a row at the top or bottom, so the count would not be 48.
    for (UINT x = 0; x < kW; ++x)
    {
        int lit = 0;
        for (UINT y = 0; y < kH; ++y)
            lit += At(x, y).r == 255;
        EXPECT_EQ(x == 10 ? int(kH) : 0, lit) << "column " << x;
    }
    // A unit square at (10, 5) fills the one pixel whose row is 5 from the bottom.
    const cVertex dot[6] = {{10, 5, 0, w, 0, 0}, {11, 5, 0, w, 0, 0}, {10, 6, 0, w, 0, 0},
                            {10, 6, 0, w, 0, 0}, {11, 5, 0, w, 0, 0}, {11, 6, 0, w, 0, 0}};
    Clear(0xFF000000);
    m_pDev->BeginScene();
    m_pDev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, dot, sizeof(cVertex));
    m_pDev->EndScene();
    ReadBack();
    int lit = 0;
    for (UINT y = 0; y < kH; ++y)
        for (UINT x = 0; x < kW; ++x)
            lit += At(x, y).r == 255;
    // The total proves that no neighbour was lit, and the next check that the one lit pixel is the
    // right one: 48 - 1 - 5 = row 42 from the top.
    EXPECT_EQ(1, lit);
    EXPECT_EQ(255, At(10, kH - 1 - 5).r);
}

TEST_F(GLDevice, ClearResetsDepthWhileDepthWritesAreOff)
{
    Screen2D();
    m_pDev->SetRenderState(D3DRS_ZENABLE, TRUE);
    m_pDev->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    Clear(0xFF000000);
    DrawQuad(0, 0, kW, kH, 0xFFFF0000, 0.2f); // depth 0.2 everywhere
    // glClear obeys GL's depth mask, while a device clear must not. The small quad after this
    // makes the device pass the mask on to GL. If the clear were then masked, depth would stay at
    // 0.2 and the green quad at 0.5 would fail the test.
    m_pDev->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    DrawQuad(0, 0, 1, 1, 0xFFFF0000, 0.1f); // now GL has the write mask off too
    Clear(0xFF000000);                      // depth back to 1 all the same
    DrawQuad(0, 0, kW, kH, 0xFF00FF00, 0.5f);
    EXPECT_RGB_NEAR(Pixel(5, 5), 0, 255, 0, 0);
    // And the write mask still holds for drawing: a nearer quad now is drawn but writes no depth.
    DrawQuad(0, 0, kW, kH, 0xFF0000FF, 0.4f);
    // The blue quad passed at 0.4 but must not have stored it. Depth is still 1, so white at 0.45
    // passes; had blue written its depth, white would be hidden and blue left.
    DrawQuad(0, 0, kW, kH, 0xFFFFFFFF, 0.45f);
    EXPECT_RGB_NEAR(Pixel(5, 5), 255, 255, 255, 0);
}

TEST_F(GLDevice, ProjectionClipsAtTheNearDistanceOfTheAdjustedMatrix)
{
    // The engine's perspective (near 1, far 500) as the renderer sends it starts the picture at a
    // distance of about 3: 2 is clipped, 4 is drawn, and the far end still shows.
    const D3DMATRIX proj = EngineAdjusted(EnginePerspective(0.7853982f, float(kW) / kH, 1, 500));
    const D3DMATRIX id = Identity();
    m_pDev->SetTransform(D3DTS_PROJECTION, &proj);
    m_pDev->SetTransform(D3DTS_VIEW, &id);
    m_pDev->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pDev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_pDev->SetRenderState(D3DRS_ZENABLE, FALSE);
    m_pDev->SetVertexShader(kFVF2D);
    struct cCase
    {
        float distance;
        bool drawn;
    } cases[] = {{2, false}, {2.9f, false}, {3.1f, true}, {4, true}, {400, true}};
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        // Growing with the distance keeps the quad's size on the screen constant, about half the
        // height of the picture. Only clipping can then make the centre pixel dark.
        const float s = 0.2f * c.distance; // the quad covers the centre at any distance
        const D3DCOLOR w = 0xFFFFFFFF;
        // The camera looks along -z, so the distance goes in negated.
        const cVertex q[6] = {{-s, -s, -c.distance, w, 0, 0}, {s, -s, -c.distance, w, 0, 0},
                              {-s, s, -c.distance, w, 0, 0},  {-s, s, -c.distance, w, 0, 0},
                              {s, -s, -c.distance, w, 0, 0},  {s, s, -c.distance, w, 0, 0}};
        Clear(0xFF000000);
        m_pDev->BeginScene();
        ASSERT_EQ(D3D_OK, m_pDev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(cVertex)));
        m_pDev->EndScene();
        EXPECT_EQ(c.drawn ? 255 : 0, Pixel(kW / 2, kH / 2).r);
    }
}

// A 2 x 2 texture: red, green on row 0; blue, white on row 1.
const std::uint32_t kQuadrants[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

TEST_F(GLDevice, TextureMatrixInThreeByThreeFormSelectsAnAtlasFrame)
{
    Screen2D();
    Texture8* t = MakeTexture(2, 2, D3DFMT_A8R8G8B8, kQuadrants);
    // Turns the stage's matrix on for two coordinates; without it the whole texture would appear,
    // all four colours.
    m_pDev->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    struct cCase
    {
        float x, y;
        int r, g, b;
    } frames[] = {{0.5f, 0, 0, 255, 0}, {0, 0.5f, 0, 0, 255}, {0.5f, 0.5f, 255, 255, 255}};
    for (const cCase& f : frames)
    {
        SCOPED_TRACE(testing::Message() << "frame at " << f.x << ", " << f.y);
        // Scale 0.5 with the translation in row 2, as the renderer sends it for vertex coordinates.
        const D3DMATRIX m = Rows({0.5f, 0, 0, 0, 0, 0.5f, 0, 0, f.x, f.y, 1, 0, 0, 0, 0, 1});
        // u' = 0.5 * u + f.x. For the frame at 0.5, the four pixels have u = 0.125 to 0.875 and
        // read 0.5625 to 0.9375, all inside the right texel. Every pixel must therefore have one
        // pure colour.
        m_pDev->SetTransform(D3DTS_TEXTURE0, &m);
        Clear(0);
        DrawTextured(t, 0, 0, 4, 4);
        ReadBack();
        for (UINT y = 0; y < 4; ++y)
            for (UINT x = 0; x < 4; ++x)
                EXPECT_RGB_NEAR(At(x, y), f.r, f.g, f.b, 0);
    }
    t->Release();
}

TEST_F(GLDevice, CameraSpaceNormalsGenerateTextureCoordinates)
{
    struct cNormalVertex
    {
        float x, y, z, nx, ny, nz;
    };
    Screen2D();
    // Replaces the format set by Screen2D. These vertices have no texture coordinates at all, so
    // whatever the stage samples has to come from the normal.
    m_pDev->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
    Texture8* t = MakeTexture(2, 2, D3DFMT_A8R8G8B8, kQuadrants);
    m_pDev->SetTexture(0, t);
    m_pDev->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
    m_pDev->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    // The materials' environment transform, sent as it is for generated coordinates.
    const D3DMATRIX env = Rows({0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1});
    m_pDev->SetTransform(D3DTS_TEXTURE0, &env);
    Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
          D3DTA_CURRENT);
    struct cCase
    {
        float nx, ny;
        int r, g, b;
    } cases[] = {{0.5f, -0.5f, 0, 255, 0}, {-0.5f, 0.5f, 0, 0, 255}, {0.5f, 0.5f, 255, 255, 255}};
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "normal " << c.nx << ", " << c.ny);
        const cNormalVertex q[3] = {{-1, -1, 0.5f, c.nx, c.ny, 0.7f},
                                    {200, -1, 0.5f, c.nx, c.ny, 0.7f},
                                    {-1, 200, 0.5f, c.nx, c.ny, 0.7f}};
        Clear(0);
        m_pDev->BeginScene();
        ASSERT_EQ(D3D_OK, m_pDev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, q, sizeof(cNormalVertex)));
        m_pDev->EndScene();
        EXPECT_RGB_NEAR(Pixel(3, 3), c.r, c.g, c.b, 0);
    }
    m_pDev->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(GLDevice, LightsShineInWorldSpace)
{
    struct cNormalVertex
    {
        float x, y, z, nx, ny, nz;
    };
    // A small square at the origin facing +z fills the target; the camera may be moved to the side
    // with the projection moved back, which must not change the light on it.
    const float e = 0.01f;
    const cNormalVertex q[6] = {{-e, -e, 0, 0, 0, 1}, {e, -e, 0, 0, 0, 1}, {-e, e, 0, 0, 0, 1},
                                {-e, e, 0, 0, 0, 1},  {e, -e, 0, 0, 0, 1}, {e, e, 0, 0, 0, 1}};
    D3DMATERIAL8 mat{};
    mat.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
    D3DLIGHT8 point{};
    point.Type = D3DLIGHT_POINT;
    point.Diffuse = point.Specular = {1, 1, 1, 1};
    point.Ambient = {0, 0, 0, 1};
    point.Position = {0, 0, 4};
    // The square of this range still fits in a float, so it can be compared with a squared
    // distance without overflowing.
    point.Range = std::sqrt(3.4e38f);
    point.Attenuation1 = 0.5f; // 1 / (0.5 x 4): half the light at the square
    // Keeps the point light's colours and attenuation. Attenuation does not apply to a directional
    // light, so the square gets the full material colour: 255, 128, 64.
    D3DLIGHT8 directional = point;
    directional.Type = D3DLIGHT_DIRECTIONAL;
    directional.Direction = {0, 0, -1};
    struct cCase
    {
        const char* what;
        const D3DLIGHT8* light;
        float cameraX;
        int r, g, b;
    } cases[] = {
        {"point light, linear attenuation", &point, 0, 127, 64, 32},
        {"point light, camera moved", &point, 5, 127, 64, 32},
        {"directional light", &directional, 0, 255, 128, 64},
    };
    // Screen2D is not used here because it switches lighting off; the test relies on lighting
    // being on in a new device.
    m_pDev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_pDev->SetRenderState(D3DRS_ZENABLE, FALSE);
    m_pDev->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
    m_pDev->SetMaterial(&mat);
    const D3DMATRIX id = Identity();
    m_pDev->SetTransform(D3DTS_WORLD, &id);
    const D3DLIGHT8* set = nullptr;
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The light is passed only when it changes. In the second case the device has to work out
        // the light's position again because the view changed, with no new SetLight call.
        if (c.light != set)
        {
            ASSERT_EQ(D3D_OK, m_pDev->SetLight(0, c.light));
            ASSERT_EQ(D3D_OK, m_pDev->LightEnable(0, TRUE));
            set = c.light;
        }
        // Only the camera changes for the second case: the light must follow into the new camera space.
        const D3DMATRIX view = Translation(c.cameraX, 0, 0);
        // The scale 1 / e = 100 spreads the square over the whole target, and row 3 takes the
        // camera's offset back: 100 * (x + 5) - 500 = 100 * x. The picture is the same in both
        // camera cases, so a difference in brightness can only come from the lighting.
        const D3DMATRIX proj = Rows({1 / e, 0, 0, 0, 0, 1 / e, 0, 0, 0, 0, 1, 0, -c.cameraX / e, 0, 0.5f, 1});
        m_pDev->SetTransform(D3DTS_VIEW, &view);
        m_pDev->SetTransform(D3DTS_PROJECTION, &proj);
        Clear(0xFF000000);
        m_pDev->BeginScene();
        ASSERT_EQ(D3D_OK, m_pDev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(cNormalVertex)));
        m_pDev->EndScene();
        EXPECT_RGB_NEAR(Pixel(kW / 2, kH / 2), c.r, c.g, c.b, 3);
    }
}

TEST_F(GLDevice, VertexColoursLightAsTheDiffuseMaterial)
{
    struct cLitVertex
    {
        float x, y, z, nx, ny, nz;
        D3DCOLOR c;
    };
    const D3DMATRIX id = Identity(), proj = ScreenOrtho(kW, kH);
    m_pDev->SetTransform(D3DTS_PROJECTION, &proj);
    m_pDev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_pDev->SetRenderState(D3DRS_ZENABLE, FALSE);
    D3DLIGHT8 l{};
    l.Type = D3DLIGHT_DIRECTIONAL;
    l.Diffuse = {1, 1, 1, 1};
    l.Direction = {0, 0, -1};
    m_pDev->SetLight(0, &l);
    m_pDev->LightEnable(0, TRUE);
    D3DMATERIAL8 mat{};
    // A dim grey, unlike the vertex colour. If the vertex colour were ignored, the first draw
    // would give 0.2 * 255 = 51 in each channel, which is what the second draw must give.
    mat.Diffuse = {0.2f, 0.2f, 0.2f, 1};
    m_pDev->SetMaterial(&mat);
    const cLitVertex q[3] = {{-1, -1, 0.5f, 0, 0, 1, 0xFFFF8000},
                             {200, -1, 0.5f, 0, 0, 1, 0xFFFF8000},
                             {-1, 200, 0.5f, 0, 0, 1, 0xFFFF8000}};
    m_pDev->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);
    Clear(0);
    m_pDev->BeginScene();
    m_pDev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, q, sizeof(cLitVertex));
    m_pDev->EndScene();
    EXPECT_RGB_NEAR(Pixel(3, 3), 255, 128, 0, 2);
    // The next draw without vertex colours is lit by the material again, not by the last vertex colour.
    m_pDev->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
    // The same triangle without the colour field, so the stride shrinks too. In GL the current
    // colour outlives a draw; the material has to be put back as the source or the orange would
    // stay.
    struct cNormalVertex
    {
        float x, y, z, nx, ny, nz;
    } p[3] = {{-1, -1, 0.5f, 0, 0, 1}, {200, -1, 0.5f, 0, 0, 1}, {-1, 200, 0.5f, 0, 0, 1}};
    Clear(0);
    m_pDev->BeginScene();
    m_pDev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, p, sizeof(cNormalVertex));
    m_pDev->EndScene();
    EXPECT_RGB_NEAR(Pixel(3, 3), 51, 51, 51, 2);
    (void)id;
}

TEST_F(GLDevice, XRGBTexturesReadAlphaOne)
{
    struct cCase
    {
        D3DFORMAT format;
        int alpha;
    } cases[] = {{D3DFMT_X8R8G8B8, 255}, {D3DFMT_A8R8G8B8, 0}};
    // The same four bytes go into both formats. The unused byte is 0, so an X8 texture that passed
    // it on as alpha would read 0 where 255 is expected.
    const BYTE texel[4] = {30, 20, 10, 0}; // B, G, R, and an X or alpha of 0
    Screen2D();
    Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
          D3DTA_CURRENT);
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << c.format);
        Texture8* t = MakeTexture(1, 1, c.format, texel);
        // The clear's alpha of 0x80 is neither of the two expected values, so a draw that leaves
        // alpha alone fails in both cases.
        Clear(0x80000000);
        DrawTextured(t, 0, 0, kW, kH);
        const cPixel p = Pixel(1, 1);
        EXPECT_RGB_NEAR(p, 10, 20, 30, 0);
        EXPECT_EQ(c.alpha, p.a);
        t->Release();
    }
}

TEST_F(GLDevice, TexturesWithOddRowSizes)
{
    Screen2D();
    Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
          D3DTA_CURRENT);
    // Three texels make rows of 3 or 6 bytes. GL by default takes rows to start at multiples of 4,
    // so an upload that kept this setting would read every row after the first from the wrong
    // place.
    const BYTE l8[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    const BYTE a8l8[12] = {10, 255, 20, 200, 30, 150, 40, 100, 50, 50, 60, 0}; // L, A
    const std::uint16_t r5g6b5[9] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410, 0x001F, 0x07E0, 0xF800};
    struct cCase
    {
        const char* what;
        D3DFORMAT format;
        UINT w, h;
        const void* data;
    } cases[] = {{"L8 3 x 3", D3DFMT_L8, 3, 3, l8},
                 {"A8L8 3 x 2", D3DFMT_A8L8, 3, 2, a8l8},
                 {"R5G6B5 3 x 3", D3DFMT_R5G6B5, 3, 3, r5g6b5}};
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Texture8* t = MakeTexture(c.w, c.h, c.format, c.data);
        Clear(0);
        // The quad is as large as the texture, so each texel is shown by the pixel with the same
        // coordinates.
        DrawTextured(t, 0, 0, float(c.w), float(c.h));
        ReadBack();
        for (UINT y = 0; y < c.h; ++y)
            for (UINT x = 0; x < c.w; ++x)
            {
                SCOPED_TRACE(testing::Message() << "texel " << x << ", " << y);
                const UINT i = y * c.w + x;
                const cPixel p = At(x, y);
                if (c.format == D3DFMT_L8)
                {
                    EXPECT_RGB_NEAR(p, l8[i], l8[i], l8[i], 0);
                    EXPECT_EQ(255, p.a);
                }
                else if (c.format == D3DFMT_A8L8)
                {
                    EXPECT_RGB_NEAR(p, a8l8[2 * i], a8l8[2 * i], a8l8[2 * i], 0);
                    EXPECT_EQ(a8l8[2 * i + 1], p.a);
                }
                else
                {
                    const unsigned w = r5g6b5[i];
                    // Five and six bits are stretched to 0..255: 0x8410 has red 16 and green 32,
                    // giving 131 and 129 here. The integer division rounds down and the driver may
                    // round to nearest, so a difference of 1 is allowed.
                    EXPECT_RGB_NEAR(p, int((w >> 11) * 255 / 31), int(((w >> 5) & 63) * 255 / 63),
                                    int((w & 31) * 255 / 31), 1);
                }
            }
        t->Release();
    }
}

TEST_F(GLDevice, DecodesBlockTexturesWithAndWithoutTheDriver)
{
    // DXT1: red and blue ends, the four colours along row 0. DXT5: white, alpha steps 255 .. 36.
    const BYTE dxt1[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    BYTE dxt5[16] = {255, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x00, 0x00, 0, 0, 0, 0};
    std::uint64_t bits = 0;
    // Sixteen 3-bit indices fill 48 bits, the six bytes after the two alpha ends. They count 0 to
    // 7 twice, so texels 0 and 8 have the same alpha.
    for (int i = 0; i < 16; ++i)
        bits |= std::uint64_t(i % 8) << (3 * i);
    for (int i = 0; i < 6; ++i)
        dxt5[2 + i] = BYTE(bits >> (8 * i));
    for (int software = 0; software < 2; ++software)
    {
        SCOPED_TRACE(software ? "decoded by the device" : "decoded by the driver");
        cGLOptions options;
        // Has to be set before MakeDevice, so a new device is made for each pass. The first pass
        // is left out when the driver cannot take compressed data; the second must then still
        // work.
        options.bNoBlockCompression = software != 0;
        SetGLOptions(options);
        ASSERT_TRUE(MakeDevice());
        if (!software && !UsesBlockCompression(m_pDev)) continue; // no S3TC in this driver
        EXPECT_EQ(software == 0, UsesBlockCompression(m_pDev));
        Screen2D();
        Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
              D3DTA_CURRENT);
        for (D3DFORMAT f : {D3DFMT_DXT1, D3DFMT_DXT5})
        {
            SCOPED_TRACE(f == D3DFMT_DXT1 ? "DXT1" : "DXT5");
            const BYTE* block = f == D3DFMT_DXT1 ? dxt1 : dxt5;
            std::vector<BYTE> expected(4 * 4 * 4);
            // The decoder tested in d3d8_format_test.cpp gives the expected texels for both
            // passes. A driver may round the colours between the ends differently, hence the
            // tolerance of 2.
            DecodeBlocks(f, block, 4, 4, expected.data());
            Texture8* t = MakeTexture(4, 4, f, block);
            Clear(0);
            DrawTextured(t, 0, 0, 4, 4);
            ReadBack();
            for (UINT i = 0; i < 16; ++i)
            {
                const BYTE* e = &expected[i * 4];
                const cPixel p = At(i % 4, i / 4);
                EXPECT_RGB_NEAR(p, e[2], e[1], e[0], 2) << "texel " << i;
                EXPECT_NEAR(p.a, e[3], 2) << "texel " << i;
            }
            t->Release();
        }
    }
}

TEST_F(GLDevice, MipFiltersSampleOnlyTheLevelsATextureHas)
{
    Screen2D();
    Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
          D3DTA_CURRENT);
    m_pDev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    m_pDev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    m_pDev->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    // A single level under a mip filter.
    std::vector<std::uint32_t> red(8 * 8, 0xFFFF0000);
    // GL treats a texture as incomplete if its mip filter expects levels that were never given,
    // and does not sample it properly. The device must limit the filter to the one level there is.
    Texture8* one = MakeTexture(8, 8, D3DFMT_A8R8G8B8, red.data(), 1);
    Clear(0);
    DrawTextured(one, 0, 0, 2, 2);
    EXPECT_RGB_NEAR(Pixel(0, 0), 255, 0, 0, 0);
    one->Release();
    // Two of the chain's four levels; shrunk to a quarter, level 1 (green) is sampled.
    Texture8* two = MakeTexture(8, 8, D3DFMT_A8R8G8B8, red.data(), 2);
    D3DLOCKED_RECT r{};
    // MakeTexture filled level 0 only. Level 1 is 4 x 4 and gets the bytes B = 0, G = 255, R = 0,
    // A = 255 in each texel.
    ASSERT_EQ(D3D_OK, two->LockRect(1, &r, nullptr, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            std::memcpy(static_cast<BYTE*>(r.pBits) + y * r.Pitch + x * 4, "\x00\xFF\x00\xFF", 4);
    two->UnlockRect(1);
    Clear(0);
    // Eight texels on two pixels is a reduction by 4, which calls for level 2. That level does not
    // exist, so the last one, level 1, must be used; red would mean that level 0 was sampled.
    DrawTextured(two, 0, 0, 2, 2);
    EXPECT_RGB_NEAR(Pixel(0, 0), 0, 255, 0, 0);
    two->Release();
}

TEST_F(GLDevice, DrawsFromBuffersWithABaseVertex)
{
    Screen2D();
    std::vector<cVertex> v;
    // Adds four corners in the order top left, top right, bottom left, bottom right. That order
    // works as a strip as it stands and as a list with the indices below. Vertices 0 to 3 are red,
    // 4 to 7 green.
    auto corners = [&](float x0, float x1, D3DCOLOR c)
    {
        v.push_back({x0 - 0.5f, -0.5f, 0.5f, c, 0, 0});
        v.push_back({x1 - 0.5f, -0.5f, 0.5f, c, 0, 0});
        v.push_back({x0 - 0.5f, kH - 0.5f, 0.5f, c, 0, 0});
        v.push_back({x1 - 0.5f, kH - 0.5f, 0.5f, c, 0, 0});
    };
    corners(0, 10, 0xFFFF0000);
    corners(20, 30, 0xFF00FF00);
    VertexBuffer8* vb = nullptr;
    ASSERT_EQ(D3D_OK,
              m_pDev->CreateVertexBuffer(UINT(v.size() * sizeof(cVertex)), 0, 0, D3DPOOL_MANAGED, &vb));
    BYTE* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, v.data(), v.size() * sizeof(cVertex));
    vb->Unlock();
    const std::uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    IndexBuffer8* ib = nullptr;
    ASSERT_EQ(D3D_OK, m_pDev->CreateIndexBuffer(sizeof(idx), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib));
    ib->Lock(0, 0, &p, 0);
    std::memcpy(p, idx, sizeof(idx));
    ib->Unlock();

    m_pDev->SetStreamSource(0, vb, sizeof(cVertex));
    // The base of 4 is added to each index, so the indices 0 to 3 reach the green vertices 4 to 7.
    // The plain draw after it must ignore the base and start at vertex 0, the red ones.
    m_pDev->SetIndices(ib, 4);
    Clear(0);
    m_pDev->BeginScene();
    ASSERT_EQ(D3D_OK, m_pDev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2));
    ASSERT_EQ(D3D_OK, m_pDev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2)); // the first four, as a strip
    m_pDev->EndScene();
    ReadBack();
    EXPECT_RGB_NEAR(At(5, 5), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(At(25, 5), 0, 255, 0, 0);
    EXPECT_RGB_NEAR(At(15, 5), 0, 0, 0, 0);

    // A dynamic buffer refilled with the discard flag draws its new contents.
    VertexBuffer8* dyn = nullptr;
    ASSERT_EQ(D3D_OK,
              m_pDev->CreateVertexBuffer(UINT(4 * sizeof(cVertex)), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0,
                                         D3DPOOL_DEFAULT, &dyn));
    for (D3DCOLOR c : {0xFF0000FFu, 0xFFFFFF00u})
    {
        for (cVertex& x : v)
            x.color = c;
        dyn->Lock(0, 0, &p, D3DLOCK_DISCARD);
        // Copies the second group of corners, the column from 20 to 30. The buffer holds just four
        // vertices, so the base goes back to 0. The second round overwrites data that the first
        // draw has used and must show the new colour.
        std::memcpy(p, v.data() + 4, 4 * sizeof(cVertex));
        dyn->Unlock();
        m_pDev->SetStreamSource(0, dyn, sizeof(cVertex));
        m_pDev->SetIndices(ib, 0);
        Clear(0);
        m_pDev->BeginScene();
        ASSERT_EQ(D3D_OK, m_pDev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2));
        m_pDev->EndScene();
        EXPECT_RGB_NEAR(Pixel(25, 5), int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255), 0);
    }
    // The stream and the indices are unbound before the buffers are released, so the device keeps
    // no binding to them.
    m_pDev->SetStreamSource(0, nullptr, 0);
    m_pDev->SetIndices(nullptr, 0);
    dyn->Release();
    vb->Release();
    ib->Release();
}

TEST_F(GLDevice, RefusedDrawsNeverReachGL)
{
    Screen2D();
    VertexBuffer8* vb = nullptr;
    // Never filled: only its size of four vertices matters, because every draw here has to be
    // refused before any vertex is read.
    ASSERT_EQ(D3D_OK, m_pDev->CreateVertexBuffer(4 * sizeof(cVertex), 0, 0, D3DPOOL_MANAGED, &vb));
    const std::uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    IndexBuffer8* ib = nullptr;
    ASSERT_EQ(D3D_OK, m_pDev->CreateIndexBuffer(sizeof(idx), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib));
    BYTE* p = nullptr;
    ib->Lock(0, 0, &p, 0);
    std::memcpy(p, idx, sizeof(idx));
    ib->Unlock();
    Clear(0);
    m_pDev->BeginScene();
    // No stream: in GL's compatibility profile the offsets would be read as client addresses.
    m_pDev->SetStreamSource(0, nullptr, sizeof(cVertex));
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1));
    m_pDev->SetIndices(ib, 0);
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2));
    m_pDev->SetStreamSource(0, vb, sizeof(cVertex));
    // Two triangles need six indices; from index 3 that would run to 9, and the buffer holds 6.
    EXPECT_EQ(D3DERR_INVALIDCALL,
              m_pDev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 3, 2)); // indices past the end
    // Base 1 plus four vertices reaches 5, one more than the buffer has, although the indices
    // themselves are in range.
    m_pDev->SetIndices(ib, 1);
    EXPECT_EQ(D3DERR_INVALIDCALL,
              m_pDev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2)); // base + count past
    m_pDev->SetIndices(nullptr, 0);
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2));
    m_pDev->EndScene();
    m_pDev->SetStreamSource(0, nullptr, 0);
    vb->Release();
    ib->Release();

    // A buffer whose GL object cannot be made is not made at all, so draws find no stream.
    cGLOptions options;
    options.bFailBufferObjects = true;
    SetGLOptions(options);
    // The old device is replaced, which is why both buffers were released above. The option makes
    // each buffer creation on the new device fail.
    ASSERT_TRUE(MakeDevice());
    Screen2D();
    VertexBuffer8* none = nullptr;
    EXPECT_EQ(D3DERR_OUTOFVIDEOMEMORY, m_pDev->CreateVertexBuffer(256, 0, 0, D3DPOOL_MANAGED, &none));
    EXPECT_EQ(nullptr, none);
    m_pDev->SetStreamSource(0, none, sizeof(cVertex));
    Clear(0);
    m_pDev->BeginScene();
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1));
    m_pDev->EndScene();
    // Still the colour of the clear: the refused draw left no mark on the target.
    EXPECT_RGB_NEAR(Pixel(5, 5), 0, 0, 0, 0);
}

TEST_F(GLDevice, LossAndResetKeepManagedTextures)
{
    Screen2D();
    Texture8* t = MakeTexture(2, 2, D3DFMT_A8R8G8B8, kQuadrants);
    Texture8* rt = nullptr;
    ASSERT_EQ(D3D_OK,
              m_pDev->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &rt));
    // The lost state is walked through step by step: Present fails, the first TestCooperativeLevel
    // still says lost, and the next says that a reset is possible. The order of these calls
    // matters, since the query itself moves the state on.
    m_pDev->SimulateLoss(1);
    EXPECT_EQ(D3DERR_DEVICELOST, m_pDev->Present(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(D3DERR_DEVICELOST, m_pDev->TestCooperativeLevel());
    EXPECT_EQ(D3DERR_DEVICENOTRESET, m_pDev->TestCooperativeLevel());
    D3DPRESENT_PARAMETERS p = Params();
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->Reset(&p)); // the render target is still held
    // A reset is refused while anything from the default pool is held. The managed texture may
    // stay, so only the render target has to go.
    rt->Release();
    ASSERT_EQ(D3D_OK, m_pDev->Reset(&p));
    EXPECT_EQ(D3D_OK, m_pDev->TestCooperativeLevel());
    EXPECT_EQ(D3D_OK, m_pDev->Present(nullptr, nullptr, nullptr, nullptr));
    DWORD cull = 0;
    // Screen2D had switched culling off, so finding the default value again shows that the reset
    // put the states back.
    m_pDev->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(DWORD(D3DCULL_CCW), cull);
    // The managed texture still draws after the reset.
    Screen2D();
    Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
          D3DTA_CURRENT);
    Clear(0);
    // Four texels on four pixels: (1, 0) is the green one, so both the contents and their position
    // came through the reset.
    DrawTextured(t, 0, 0, 2, 2);
    EXPECT_RGB_NEAR(Pixel(1, 0), 0, 255, 0, 0);
    t->Release();
}

TEST_F(GLDevice, ScreenshotIsTheWindowTheRightWayUp)
{
    SDL_Window* window = nullptr;
    // Tries one set of window attributes after another until a window can be made or no set is
    // left; the attributes have to be in place before SDL_CreateWindow.
    for (int attempt = 0; !window && PrepareWindowAttributes(32, true, true, 0, attempt); ++attempt)
        window = SDL_CreateWindow("shot", 40, 30, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(MakeDevice(window));
    const D3DRECT top{0, 0, int(kW), int(kH / 2)}, bottom{0, int(kH / 2), int(kW), int(kH)};
    m_pDev->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000, 1, 0);
    m_pDev->Clear(1, &bottom, D3DCLEAR_TARGET, 0xFF00FF00, 1, 0);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(D3D_OK, m_pDev->GetDisplayMode(&mode));
    Surface8* image = nullptr;
    // The front buffer is copied as an image of the whole display, so the surface needs the
    // display's size and not the window's.
    ASSERT_EQ(D3D_OK, m_pDev->CreateImageSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, &image));
    ASSERT_EQ(D3D_OK, m_pDev->GetFrontBuffer(image));
    int wx = 0, wy = 0;
    // The window may not be where it was asked to be, so its real position is the origin for the
    // probes in the image.
    SDL_GetWindowPosition(window, &wx, &wy);
    D3DLOCKED_RECT r{};
    ASSERT_EQ(D3D_OK, image->LockRect(&r, nullptr, D3DLOCK_READONLY));
    auto at = [&](int x, int y)
    {
        std::uint32_t c;
        std::memcpy(&c, static_cast<const BYTE*>(r.pBits) + y * r.Pitch + x * 4, 4);
        return c;
    };
    EXPECT_EQ(0xFFFF0000u, at(wx + 2, wy + 1));
    EXPECT_EQ(0xFF00FF00u, at(wx + 2, wy + int(kH) - 2));
    // Outside the window the image must be 0. The probe is left out when the window reaches the
    // right edge of the display, where it would read past the row.
    if (wx + int(kW) + 1 < int(mode.Width))
    {
        EXPECT_EQ(0u, at(wx + int(kW) + 1, wy + 1));
    }
    image->UnlockRect();
    image->Release();
    // The device goes before the window it draws into. The pointer is cleared so that TearDown
    // does not release it a second time.
    m_pDev->Release();
    m_pDev = nullptr;
    SDL_DestroyWindow(window);
}

} // namespace
