// The renderer's state caches over the recording device: what reaches the device and what is skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "graphics/render_test_util.h"

namespace
{

using namespace d3d8gl;
using orv::cDeviceTexture;
using orv::cImage;
using orv::cRender;
using orv::cVertexFormat;

class RenderStateTest : public orv_test::cRecordRenderTest
{
protected:
    // Init is called with its default second argument, which leaves the recorder and the log
    // empty. The tests can therefore count calls from zero, on a device that already has its
    // default states.
    void SetUp() override
    {
        cRecordRenderTest::SetUp();
        ASSERT_EQ(Init(), 0);
    }
    // Makes a 16 x 16 RGBA texture that the caller owns; address 1 is wrapping.
    static std::unique_ptr<cDeviceTexture> Texture(int filter, int address = 1)
    {
        cDeviceTexture desc;
        desc.m_nWidth = desc.m_nHeight = 16;
        desc.m_Format = cImage::GetFormatInfo(cImage::e_RGBA);
        desc.m_nFilter = filter;
        desc.m_nAddress = address;
        return Render().CreateTexture(desc);
    }
    // The latest recorded call that matches, or an empty string when there is none, so a missing
    // call shows up as a failed comparison and not as a crash.
    static std::string Sent(const std::string& prefix)
    {
        const std::vector<std::string> m = Calls().Matching(prefix);
        return m.empty() ? std::string() : m.back();
    }
};

// Sixteen different values, so an element that is moved, dropped or changed on the way to the
// device can be told from its neighbours.
const mat4 c_Numbers(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);

TEST_F(RenderStateTest, HardwareDefaults)
{
    // The device from SetUp was made with other limits, and its calls are already cleared.
    Render().Free();
    RecordConfig().maxAnisotropy = 8;
    ASSERT_EQ(Init(cRender::cSettings(), false), 0);
    EXPECT_EQ(Calls().Count("SetRenderState(22, 2)"), 1u); // cull clockwise
    EXPECT_EQ(Calls().Count("SetRenderState(7, 0)"), 1u);  // depth test off: the device has a depth buffer
    EXPECT_EQ(Calls().Count("SetRenderState(23, 2)"), 1u); // depth compare less
    EXPECT_EQ(Calls().Count("SetTextureStageState(0, 4, 4)"), 1u);
    // State 24 with 2 turns on texture matrices for two coordinates. State 21 is the anisotropy,
    // set to the device's limit of 8.
    for (int stage = 0; stage < 4; ++stage)
    {
        EXPECT_EQ(Calls().Count("SetTextureStageState(" + std::to_string(stage) + ", 24, 2)"), 1u);
        EXPECT_EQ(Calls().Count("SetTextureStageState(" + std::to_string(stage) + ", 21, 8)"), 1u);
    }

    Render().Free();
    RecordConfig().maxAnisotropy = 1;
    cRender::cSettings noDepth;
    noDepth.bDepthBuffer = false;
    Calls().Clear();
    ASSERT_EQ(Init(noDepth, false), 0);
    // Without a depth buffer the state is left alone, not merely sent as off. An anisotropy limit
    // of 1 is likewise not sent.
    EXPECT_EQ(Calls().Count("SetRenderState(7, "), 0u);
    EXPECT_EQ(Calls().Count("SetTextureStageState(0, 21, "), 0u);
}

// State 7 is the depth test, 23 the comparison and 14 depth writing.
TEST_F(RenderStateTest, DepthSwitchesFollowTheDepthBuffer)
{
    Render().SetDepthTest(true);
    Render().SetDepthCompare(D3DCMP_LESSEQUAL);
    Render().SetDepthWrite(false);
    EXPECT_EQ(Calls().Count("SetRenderState(7, 1)"), 1u);
    EXPECT_EQ(Calls().Count("SetRenderState(23, 4)"), 1u);
    EXPECT_EQ(Calls().Count("SetRenderState(14, 0)"), 1u);

    Render().Free();
    cRender::cSettings noDepth;
    noDepth.bDepthBuffer = false;
    ASSERT_EQ(Init(noDepth), 0);
    Render().SetDepthTest(true);
    // The request is dropped, because this device has no depth buffer to test against.
    EXPECT_EQ(Calls().Count("SetRenderState(7, 1)"), 0u);
}

TEST_F(RenderStateTest, LightingAndCullingFollowTheRenderTarget)
{
    Render().SetLighting(false);
    EXPECT_EQ(RenderState(D3DRS_LIGHTING), 0u);
    Render().SetLighting(true);
    EXPECT_EQ(RenderState(D3DRS_LIGHTING), 1u);

    std::unique_ptr<cDeviceTexture> rt = Render().CreateRenderTarget(64, 64);
    ASSERT_NE(rt, nullptr);
    struct Case
    {
        bool target, on;
        DWORD mode;
    };
    const Case cases[] = {
        {false, true, D3DCULL_CW}, {false, false, D3DCULL_NONE}, // the screen
        {true, true, D3DCULL_CCW}, {true, false, D3DCULL_NONE},  // a target flips the winding
        {false, true, D3DCULL_CW},                               // and back
    };
    for (const Case& c : cases)
    {
        // Must come before SetCulling, which picks the winding by whether a target is bound at
        // that moment.
        Render().SetRenderTarget(c.target ? rt.get() : nullptr);
        Render().SetCulling(c.on);
        EXPECT_EQ(RenderState(D3DRS_CULLMODE), c.mode) << c.target << c.on;
    }
    // Not cached: a repeated switch is sent again, since other code writes these states directly.
    Calls().Clear();
    Render().SetCulling(true);
    Render().SetLighting(true);
    EXPECT_EQ(Calls().Count("SetRenderState(22, 2)"), 1u);
    EXPECT_EQ(Calls().Count("SetRenderState(137, 1)"), 1u);

    // Without a device both return at once.
    rt.reset();
    Render().Free();
    // Nothing to compare here: the calls just have to return without touching the missing device.
    Render().SetCulling(true);
    Render().SetLighting(false);
}

// The format code and the vertex size both come from the same fields, and a format equal to the
// current one is not sent again.
TEST_F(RenderStateTest, VertexFormatCodesAndCache)
{
    struct Case
    {
        bool pos, normal, diffuse;
        int tex;
        DWORD fvf;
        int size;
    };
    // 0x142 is position 0x002, diffuse 0x040 and one coordinate set 0x100, in 12 + 4 + 8 = 24
    // bytes. Two coordinates are the code's default; one adds 0x30000, three 0x10000 and four
    // 0x20000.
    const Case cases[] = {
        {true, false, true, 2, 0x142, 24}, // the 2D batch
        {true, true, false, 2, 0x112, 32}, // meshes
        {true, false, false, 1, 0x30102, 16}, {true, false, false, 3, 0x10102, 24},
        {true, false, false, 4, 0x20102, 28}, {true, false, false, 0, 0x002, 12},
    };
    for (const Case& c : cases)
    {
        cVertexFormat f;
        f.bPosition = c.pos;
        f.bNormal = c.normal;
        f.bDiffuse = c.diffuse;
        f.nTexCoords = c.tex;
        EXPECT_EQ(f.GetFVF(), c.fvf);
        EXPECT_EQ(f.GetSize(), c.size);
        Calls().Clear();
        Render().SetVertexFormat(f);
        EXPECT_EQ(Calls().Count("SetVertexShader(" + std::to_string(c.fvf) + ")"), 1u);
        Render().SetVertexFormat(f);
        EXPECT_EQ(Calls().Count("SetVertexShader("), 1u);
    }
    // An all-zero record only clears the cache: the same format afterwards is sent again.
    const cVertexFormat last = Render().GetVertexFormat();
    Calls().Clear();
    Render().SetVertexFormat(cVertexFormat());
    EXPECT_EQ(Calls().Count("SetVertexShader("), 0u);
    Render().SetVertexFormat(last);
    EXPECT_EQ(Calls().Count("SetVertexShader("), 1u);
}

// Only the copy sent to the device is changed: element 10 goes from 11 to 5.5 and element 14 from
// 15 to 15.5. Storing the changed matrix would apply the change again each time it is resent.
TEST_F(RenderStateTest, ProjectionIsAdjustedWhenSentAndKeptAsGiven)
{
    Render().SetTransform(cRender::e_Projection, c_Numbers);
    EXPECT_EQ(Sent("SetTransform(3, "), "SetTransform(3, [1 2 3 4 5 6 7 8 9 10 5.5 12 13 14 15.5 16])");
    EXPECT_EQ(Render().GetTransform(cRender::e_Projection), c_Numbers);
    EXPECT_EQ(Render().GetTransform(cRender::e_Texture), c_Numbers); // any other kind reads the projection

    // While a render target is bound column 1 is negated; binding and unbinding send it again.
    std::unique_ptr<cDeviceTexture> rt = Render().CreateRenderTarget(64, 64);
    ASSERT_NE(rt, nullptr);
    Calls().Clear();
    Render().SetRenderTarget(rt.get());
    // Elements 1, 5, 9 and 13 turn negative, which flips the picture upside down in the target.
    EXPECT_EQ(Sent("SetTransform(3, "), "SetTransform(3, [1 -2 3 4 5 -6 7 8 9 -10 5.5 12 13 -14 15.5 16])");
    Render().SetTransform(cRender::e_Projection, c_Numbers);
    // One from binding the target and one from this call: an equal projection is not held back.
    EXPECT_EQ(Calls().Count("SetTransform(3, [1 -2 3 4 5 -6 7 8 9 -10 5.5 12 13 -14 15.5 16])"), 2u);
    EXPECT_EQ(Render().GetTransform(cRender::e_Projection), c_Numbers);
    Render().SetRenderTarget(nullptr);
    EXPECT_EQ(Sent("SetTransform(3, "), "SetTransform(3, [1 2 3 4 5 6 7 8 9 10 5.5 12 13 14 15.5 16])");
}

// MultiplyWorld puts the new matrix in front, so it acts on the vertices before the old world
// matrix does.
TEST_F(RenderStateTest, WorldViewAndMultiply)
{
    mat4 view, world, step;
    view.SetTranslationXYZ(0, 0, -10);
    world.SetTranslationXYZ(1, 2, 3);
    step.SetScaling(2, 2, 2);
    Render().SetTransform(cRender::e_View, view);
    Render().SetTransform(cRender::e_World, world);
    EXPECT_EQ(Sent("SetTransform(2, "), "SetTransform(2, [1 0 0 0 0 1 0 0 0 0 1 0 0 0 -10 1])");
    Render().MultiplyWorld(step);
    EXPECT_EQ(Render().GetTransform(cRender::e_World), step * world);
    // The translation stays 1 2 3, because the scaling comes first. In the other order it would
    // read 2 4 6.
    EXPECT_EQ(Sent("SetTransform(256, "), "SetTransform(256, [2 0 0 0 0 2 0 0 0 0 2 0 1 2 3 1])");
    EXPECT_EQ(*Render().GetWorldView(), step * world * view);
}

TEST_F(RenderStateTest, TextureMatrixForms)
{
    // The vertex's own coordinates: the 3 x 3 form with the translation in row 2.
    Render().SetTransform(cRender::e_Texture, c_Numbers);
    // For two coordinates Direct3D 8 takes the third component as 1, so the translation 13 14 15
    // has to move from row 3 to row 2, where it replaces 9 10 11.
    EXPECT_EQ(Sent("SetTransform(16, "), "SetTransform(16, [1 2 3 0 5 6 7 0 13 14 15 0 0 0 0 1])");
    // Generated coordinates take the matrix as it is, on the current stage.
    Render().SetStage(1);
    Render().SetTexCoordSource(D3DTSS_TCI_CAMERASPACENORMAL);
    EXPECT_EQ(Calls().Count("SetTextureStageState(1, 11, 65536)"), 1u);
    Render().SetTexCoordSource(D3DTSS_TCI_CAMERASPACENORMAL);
    // The repeated source is not sent; the count is still that of the first call.
    EXPECT_EQ(Calls().Count("SetTextureStageState(1, 11, "), 1u);
    Render().SetTransform(cRender::e_Texture, c_Numbers);
    // 17 is the texture matrix of stage 1.
    EXPECT_EQ(Sent("SetTransform(17, "), "SetTransform(17, [1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16])");
    // -1 goes back to the vertex's coordinates, and that means set 0 on this stage too, not the
    // set with the stage's number.
    Render().SetTexCoordSource(-1);
    EXPECT_EQ(Calls().Count("SetTextureStageState(1, 11, 0)"), 1u);
    Render().SetStage(0);
    EXPECT_EQ(Render().GetStage(), 0);
}

// The cache compares textures, not their settings, and sends the filter and address states only
// along with a new texture.
TEST_F(RenderStateTest, RebindingTheSameTextureSendsNothingEvenAfterAFilterChange)
{
    std::unique_ptr<cDeviceTexture> a = Texture(cRender::e_FilterLinear);
    std::unique_ptr<cDeviceTexture> b = Texture(cRender::e_FilterTrilinear, D3DTADDRESS_CLAMP);
    ASSERT_TRUE(a && b);
    Calls().Clear();
    Render().SetTexture(a.get());
    EXPECT_EQ(Calls().Count("SetTexture(0, tex#"), 1u);
    // 17 is the filter for shrinking, 16 for enlarging and 18 between mipmap levels. A linear
    // filter gives 2, 2 and 0.
    EXPECT_EQ(Calls().Count("SetTextureStageState(0, 17, 2)"), 1u);
    EXPECT_EQ(Calls().Count("SetTextureStageState(0, 16, 2)"), 1u);
    EXPECT_EQ(Calls().Count("SetTextureStageState(0, 18, 0)"), 1u);
    EXPECT_EQ(Calls().Count("SetTextureStageState(0, 13, "), 0u); // wrap is the stage's default

    Calls().Clear();
    // The texture is still bound, so the new filter does not reach the device by setting the same
    // texture again.
    a->m_nFilter = cRender::e_FilterAnisotropicMip;
    Render().SetTexture(a.get());
    EXPECT_TRUE(Calls().Calls().empty()) << Calls().Dump();

    Render().SetTexture(b.get());
    EXPECT_EQ(Calls().Count("SetTextureStageState(0, 18, 2)"), 1u);
    // Clamping, which is 3, goes to all three directions: states 13, 14 and 25.
    EXPECT_EQ(Calls().Count("SetTextureStageState(0, 13, 3)"), 1u);
    EXPECT_EQ(Calls().Count("SetTextureStageState(0, 14, 3)"), 1u);
    EXPECT_EQ(Calls().Count("SetTextureStageState(0, 25, 3)"), 1u);

    // Null unbinds once; deleting a bound texture unbinds it and the cache forgets it.
    Calls().Clear();
    Render().SetTexture(nullptr);
    Render().SetTexture(nullptr);
    EXPECT_EQ(Calls().Count("SetTexture(0, null)"), 1u);
    Render().SetTexture(a.get());
    Calls().Clear();
    a.reset();
    EXPECT_EQ(Calls().Count("SetTexture(0, null)"), 1u);
    // May be given the memory that the deleted texture had. A cache that still held the old
    // pointer would take it for the bound texture and send nothing.
    std::unique_ptr<cDeviceTexture> c = Texture(cRender::e_FilterLinear);
    Calls().Clear();
    Render().SetTexture(c.get());
    EXPECT_EQ(Calls().Count("SetTexture(0, tex#"), 1u);
}

TEST_F(RenderStateTest, StageOpsAreSentWholeWhenAnyDiffers)
{
    const cRender::cStageOps defaults = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT,
                                         D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT};
    Render().SetTextureStageOps(defaults);
    // The device starts with these operations and the cache knows it, so nothing is sent.
    EXPECT_TRUE(Calls().Calls().empty());
    cRender::cStageOps ops = defaults;
    ops.alphaArg2 = D3DTA_TFACTOR;
    Render().SetTextureStageOps(ops);
    // One field differs, but all six states go out together.
    EXPECT_EQ(Calls().Count("SetTextureStageState(0, "), 6u);
    // State 6 is the second alpha argument, and 3 is the texture factor.
    EXPECT_EQ(Calls().Count("SetTextureStageState(0, 6, 3)"), 1u);
    Render().SetTextureStageOps(ops);
    EXPECT_EQ(Calls().Count("SetTextureStageState(0, "), 6u);

    // The factor is always sent.
    Render().SetTextureFactor(1, 0, 0, 1);
    Render().SetTextureFactor(1, 0, 0, 1);
    // State 60 with the colour packed as ARGB: 1, 0, 0, 1 gives 0xFFFF0000.
    EXPECT_EQ(Calls().Count("SetRenderState(60, " + std::to_string(0xFFFF0000u) + ")"), 2u);
}

// The cache starts where the device does, so a stage beyond the first is neither thought to run nor to
// read another coordinate set than the one the cache says.
TEST_F(RenderStateTest, LaterStagesStartOffOnTheVertexCoordinates)
{
    const cRender::cStageOps off = {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT,
                                    D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT};
    const cRender::cStageOps modulate = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT,
                                         D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT};
    // Starts at 1, because the first stage begins with modulate and not switched off.
    for (int stage = 1; stage < cRender::e_MaxStages; ++stage)
    {
        SCOPED_TRACE(stage);
        // A value the device would not give, so an unanswered query is noticed.
        DWORD index = 99;
        ASSERT_EQ(LastRecordDevice()->GetTextureStageState(DWORD(stage), D3DTSS_TEXCOORDINDEX, &index), D3D_OK);
        EXPECT_EQ(index, 0u);
        Render().SetStage(stage);
        Calls().Clear();
        Render().SetTexCoordSource(-1);
        Render().SetTextureStageOps(off);
        // Both requests match what the cache was started with, so a wrong starting value would
        // show up as a call.
        EXPECT_TRUE(Calls().Calls().empty()) << Calls().Dump();
        Render().SetTextureStageOps(modulate);
        // State 1 is the colour operation and 4 is modulate: a cache that thought the stage was
        // already running would not send it.
        EXPECT_EQ(Calls().Count("SetTextureStageState(" + std::to_string(stage) + ", 1, 4)"), 1u) << Calls().Dump();
    }
    Render().SetStage(0);
}

// A zero for either factor means no blending. The factors of such a request are not stored, so the
// earlier ones are still valid when blending returns.
TEST_F(RenderStateTest, ZeroBlendFactorSwitchesBlendingOff)
{
    Render().SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    // State 27 is the switch, 19 the source factor and 20 the destination factor.
    const std::vector<std::string> on = {"SetRenderState(27, 1)", "SetRenderState(19, 5)",
                                         "SetRenderState(20, 6)"};
    EXPECT_EQ(Calls().Calls(), on);
    Render().SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    EXPECT_EQ(Calls().Calls().size(), 3u);

    // The first pass has a zero destination, the second a zero source. Each ends with blending on
    // again, which the next one relies on.
    for (int zero = 0; zero < 2; ++zero)
    {
        Calls().Clear();
        Render().SetBlend(zero ? 0 : int(D3DBLEND_ONE), zero ? int(D3DBLEND_ONE) : 0);
        EXPECT_EQ(Calls().Calls(), std::vector<std::string>{"SetRenderState(27, 0)"});
        Render().SetBlend(0, 0); // already off
        EXPECT_EQ(Calls().Calls().size(), 1u);
        // On again with the cached factors: only the switch.
        Render().SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        EXPECT_EQ(Calls().Calls().back(), "SetRenderState(27, 1)");
        EXPECT_EQ(Calls().Calls().size(), 2u);
    }
}

TEST_F(RenderStateTest, AlphaTest)
{
    Render().SetAlphaTest(D3DCMP_GREATER, 0.5f);
    // State 15 is the switch, 25 the comparison and 24 the reference: 0.5 * 255 = 127.5, cut to
    // 127.
    const std::vector<std::string> on = {"SetRenderState(15, 1)", "SetRenderState(25, 5)",
                                         "SetRenderState(24, 127)"};
    EXPECT_EQ(Calls().Calls(), on);
    Render().SetAlphaTest(D3DCMP_GREATER, 0.5f);
    EXPECT_EQ(Calls().Calls().size(), 3u);
    // Comparison 0 switches the test off whatever the reference is, and the repeat is not sent.
    Render().SetAlphaTest(0, 0.5f);
    Render().SetAlphaTest(0, 0.5f);
    EXPECT_EQ(Calls().Count("SetRenderState(15, 0)"), 1u);

    // References outside 0..1 are held to the device's range.
    Calls().Clear();
    Render().SetAlphaTest(D3DCMP_GREATER, 7.0f);
    Render().SetAlphaTest(D3DCMP_GREATER, -2.0f);
    // NaN compares false with everything, so a plain pair of limit checks would let it through to
    // the integer conversion. The 0 is sent although the device already holds one from the line
    // before.
    Render().SetAlphaTest(D3DCMP_GREATER, std::numeric_limits<float>::quiet_NaN());
    const std::vector<std::string> refs = Calls().Matching("SetRenderState(24, ");
    const std::vector<std::string> want = {"SetRenderState(24, 255)", "SetRenderState(24, 0)",
                                           "SetRenderState(24, 0)"};
    EXPECT_EQ(refs, want);
}

// Besides the light, SetLight looks after the material: the colour is diffuse while a light is on
// and emissive when none is, so unlit geometry keeps its colour.
TEST_F(RenderStateTest, Lights)
{
    cRender::cLight light;
    light.r = light.g = light.b = 1.0f;
    light.vPosition = vec3(0, 0, 15);
    light.fPoint = 1.0f;
    light.fRange = 200.0f;
    Render().SetLight(light, 0);
    // The leading 1 in the light is the point type. The range of 200 becomes the linear
    // attenuation 1 / 200 = 0.005.
    const std::vector<std::string> first = {
        "LightEnable(0, 1)",
        "SetMaterial({d 1 1 1 1 a 0 0 0 0 e 0 0 0 0})",
        "SetLight(0, {1 1 1 1 pos 0 0 15 dir 0 0 0 att 0 0.005 0})",
    };
    EXPECT_EQ(Calls().Calls(), first);

    // Already on: only the light. A directional one keeps its vector as the direction.
    Calls().Clear();
    // With fPoint at 0 the type changes to 3, directional, and the same vector moves from the
    // position to the direction.
    light.fPoint = 0.0f;
    light.r = 0.5f;
    Render().SetLight(light, 0);
    EXPECT_EQ(Calls().Calls(),
              std::vector<std::string>{"SetLight(0, {3 0.5 1 1 pos 0 0 0 dir 0 0 15 att 0 0.005 0})"});

    // Lit: the material colour goes to the diffuse colour.
    Calls().Clear();
    Render().SetMaterialColor(0.5f, 0.25f, 1.0f, 0.75f);
    EXPECT_EQ(Calls().Calls(),
              std::vector<std::string>{"SetMaterial({d 0.5 0.25 1 0.75 a 0 0 0 0 e 0 0 0 0})"});

    // Switching off a light that is not on changes nothing, the material included; slots above 3 are
    // ignored.
    Calls().Clear();
    // A light with its default values is the request to switch a slot off.
    const cRender::cLight off;
    Render().SetLight(off, 2);
    Render().SetLight(light, 4);
    EXPECT_TRUE(Calls().Calls().empty()) << Calls().Dump();

    // The last light off: white material, emissive now that nothing lights it.
    Render().SetLight(off, 0);
    const std::vector<std::string> last = {"LightEnable(0, 0)",
                                           "SetMaterial({d 0 0 0 1 a 0 0 0 0 e 1 1 1 1})"};
    EXPECT_EQ(Calls().Calls(), last);
    Calls().Clear();
    Render().SetMaterialColor(0.5f, 0.25f, 1.0f, 0.75f);
    // The alpha goes to both colours, while the red, green and blue of the diffuse one stay 0.
    EXPECT_EQ(Calls().Calls(),
              std::vector<std::string>{"SetMaterial({d 0 0 0 0.75 a 0 0 0 0 e 0.5 0.25 1 0.75})"});

    // A light without a distance shines unattenuated.
    Calls().Clear();
    // 1 / range would divide by zero, so the constant factor 1 is used and the light does not fade
    // with distance.
    light.fRange = 0.0f;
    Render().SetLight(light, 1);
    EXPECT_EQ(Sent("SetLight("), "SetLight(1, {3 0.5 1 1 pos 0 0 0 dir 0 0 15 att 1 0 0})");
}

// A draw from memory makes Direct3D 8 drop stream 0 and the index buffer. The cache has to forget
// them too, or the next buffer would be taken as still bound and the draw would have no data.
TEST_F(RenderStateTest, BuffersAreBoundAgainAfterADrawFromMemory)
{
    cVertexFormat mesh;
    mesh.bPosition = mesh.bNormal = true;
    mesh.nTexCoords = 2;
    // Set before the buffers, because the stride sent with the stream comes from the current
    // format: 12 + 12 + 8 = 32 bytes.
    Render().SetVertexFormat(mesh);
    cRender::cBuffer* vb = Render().CreateVertexBuffer(32 * 4);
    cRender::cBuffer* ib = Render().CreateIndexBuffer(12);
    Calls().Clear();
    Render().SetVertexBuffer(vb);
    Render().SetIndexBuffer(ib, 2);
    Render().SetVertexBuffer(vb);
    Render().SetIndexBuffer(ib, 2);
    EXPECT_EQ(Calls().Count("SetStreamSource(0, vb#"), 1u);
    const std::string stream = Sent("SetStreamSource(");
    EXPECT_EQ(stream.substr(stream.size() - 5), ", 32)") << stream; // the mesh stride
    EXPECT_EQ(Calls().Count("SetIndices(ib#"), 1u);
    // The same buffer with base vertex 0 in place of 2: Direct3D 8 sets the base along with the
    // indices, so the pair has to be sent.
    Render().SetIndexBuffer(ib, 0); // another base vertex is sent
    EXPECT_EQ(Calls().Count("SetIndices(ib#"), 2u);

    // First index 3, two triangles, 4 vertices. The device call takes them in another order:
    // vertex range 0 and 4, then start 3 and count 2.
    Render().DrawPrimitives(cRender::e_TriangleList, 3, 2, 4);
    EXPECT_EQ(Calls().Count("DrawIndexedPrimitive(4, 0, 4, 3, 2)"), 1u) << Calls().Dump();

    std::vector<float> vertices(8 * 4, 0.0f);
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    Render().DrawPrimitives(cRender::e_TriangleStrip, 2, 4, vertices.data(), indices);
    EXPECT_EQ(Calls().Count("DrawIndexedPrimitiveUP(5, 0, 4, 2, mem, 101, mem, 32)"), 1u) << Calls().Dump();

    Calls().Clear();
    // The same buffers as before the draw from memory, and still both are sent.
    Render().SetVertexBuffer(vb);
    Render().SetIndexBuffer(ib, 0);
    EXPECT_EQ(Calls().Count("SetStreamSource(0, vb#"), 1u);
    EXPECT_EQ(Calls().Count("SetIndices(ib#"), 1u);

    // Without indices: a plain draw from the stream.
    Render().SetIndexBuffer(nullptr, 0);
    // Without indices the first number is a vertex: start at vertex 1 and draw two lines.
    Render().DrawPrimitives(cRender::e_LineList, 1, 2, 2);
    EXPECT_EQ(Calls().Count("SetIndices(null, 0)"), 1u);
    EXPECT_EQ(Calls().Count("DrawPrimitive(2, 1, 2)"), 1u) << Calls().Dump();
    Render().DrawPrimitives(cRender::e_TriangleFan, 1, 3, vertices.data());
    EXPECT_EQ(Calls().Count("DrawPrimitiveUP(6, 1, mem, 32)"), 1u) << Calls().Dump();

    Render().DeleteBuffer(vb);
    Render().DeleteBuffer(ib);
}

// Either count being zero, or no vertex data, stops a draw before it reaches the device or the
// frame counters. Both ways of drawing, from buffers and from memory, are tried.
TEST_F(RenderStateTest, EmptyDrawsWarnAndSendNothing)
{
    const float v[9] = {};
    Render().DrawPrimitives(cRender::e_TriangleList, 0u, 0u, 3u);
    Render().DrawPrimitives(cRender::e_TriangleList, 0u, 2u, 0u);
    Render().DrawPrimitives(cRender::e_TriangleList, 1, 3, nullptr);
    Render().DrawPrimitives(cRender::e_TriangleList, 1, 0, v);
    EXPECT_EQ(m_Log.entries.size(), 4u);
    for (const std::string& e : m_Log.entries)
        EXPECT_EQ(e, "warning cRender: Trying to draw empty primitive.\n");
    EXPECT_EQ(Calls().Count("Draw"), 0u);
    EXPECT_EQ(Render().GetFrameStats().nCalls, 0);

    // A draw the device refuses is reported with its code.
    m_Log.entries.clear();
    Render().DrawPrimitives(cRender::e_TriangleList, 0, 1, 3); // no stream bound
    ASSERT_EQ(m_Log.entries.size(), 1u);
    // Only the start of the code is compared: 0x8876 opens Direct3D's error codes, and the digits
    // after it are left open.
    EXPECT_EQ(m_Log.entries[0].rfind("warning cRender: DrawPrimitives. DIP return code: 0x8876", 0), 0u)
        << m_Log.entries[0];
}

TEST_F(RenderStateTest, RenderTargetSwitchesAndRestores)
{
    std::unique_ptr<cDeviceTexture> rt = Render().CreateRenderTarget(64, 64);
    ASSERT_NE(rt, nullptr);
    // Nothing saved: restoring does nothing at all (the depth buffer stays attached).
    Calls().Clear();
    Render().SetRenderTarget(nullptr);
    EXPECT_TRUE(Calls().Calls().empty()) << Calls().Dump();

    Render().SetRenderTarget(rt.get());
    EXPECT_TRUE(Render().IsRenderTargetBound());
    // The current surfaces are read from the device once, so that they can be put back later.
    EXPECT_EQ(Calls().Count("GetRenderTarget"), 1u);
    EXPECT_EQ(Calls().Count("SetRenderTarget(tex#"), 1u) << Calls().Dump();
    EXPECT_EQ(Calls().Count("SetRenderState(22, 3)"), 1u); // counter-clockwise while bound
    // A second target keeps the first saved surfaces.
    Render().SetRenderTarget(rt.get());
    // Reading them again would save the target's own surface as the one to go back to, and the
    // back buffer would be lost.
    EXPECT_EQ(Calls().Count("GetRenderTarget"), 1u);
    Render().SetRenderTarget(nullptr);
    EXPECT_FALSE(Render().IsRenderTargetBound());
    EXPECT_EQ(Calls().Count("SetRenderTarget(backbuffer, autodepth)"), 1u) << Calls().Dump();
    EXPECT_EQ(Sent("SetRenderState(22, "), "SetRenderState(22, 2)");

    // With culling off it stays off.
    LastRecordDevice()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Cleared after the direct write, which would otherwise be counted below.
    Calls().Clear();
    Render().SetRenderTarget(rt.get());
    Render().SetRenderTarget(nullptr);
    EXPECT_EQ(Calls().Count("SetRenderState(22, "), 0u);
}

} // namespace
