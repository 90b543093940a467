/*
 * Applies materials to a recording device and reads back the culling, alpha test, texture stages
 * and stage transforms they leave. The fixture opens the renderer, then the resource managers,
 * then makes the textures that materials look up by name. A test builds materials from those
 * names, calls Apply or ApplyTexture, and asks the device what it holds or the call log what was
 * sent. Device state carries over from one material to the next, so the order of calls within a
 * test matters.
 */
#include "graphics/material.h"

#include <gtest/gtest.h>

#include "graphics/mesh_draw.h"
#include "render_test_util.h"
#include "resource_test_util.h"

namespace
{

using namespace d3d8gl;
using orv::string;

// Materials applied on the recording device; its state table tells what the stages hold.
class MaterialTest : public orv_test::cRecordRenderTest
{
protected:
    void SetUp() override
    {
        cRecordRenderTest::SetUp();
        ASSERT_EQ(Init(), 0);
        m_pManagers.reset(new orv_test::cResourceManagers(m_Log));
        orv_test::MakeTexture("wood", 8, 8);
        orv_test::MakeTexture("leaf", 8, 8, true);
        orv_test::MakeTexture("chrome", 8, 8);
        // An atlas of two frames side by side along the bottom.
        orv_test::MakeTexture("flame", 16, 8);
        // No pointer is kept here: setting the diffuse "flame" finds this info by the texture's
        // name.
        cTextureInfo* info = new cTextureInfo("flame", false);
        // The lower half of the texture split into 2 columns and 1 row: each frame is 0.5 wide and
        // 0.5 high, at x 0 and x 0.5.
        info->AddNode("burn", rectf(0, 0, 1, 0.5f), 2, 1, 30.0f);
        // The calls made by the setup leave the log, so counts and positions in a test cover its
        // own calls.
        Clear();
    }
    void TearDown() override
    {
        // The managers go first, in reverse order of SetUp, before the base fixture takes down
        // what they were built on.
        m_pManagers.reset();
        cRecordRenderTest::TearDown();
    }

    // A null name leaves that slot unset. The material is returned by value and carries the
    // texture pointers with it.
    static cMaterial Make(const char* diffuse, const char* reflection)
    {
        cMaterial m("m");
        if (diffuse) m.SetDiffuse(diffuse);
        if (reflection) m.SetReflection(reflection);
        return m;
    }
    static Device8& Device() { return *Render().GetDevice(); }
    static DWORD State(D3DRENDERSTATETYPE s)
    {
        DWORD v = 0;
        Device().GetRenderState(s, &v);
        return v;
    }
    static DWORD Stage(DWORD stage, D3DTEXTURESTAGESTATETYPE s)
    {
        DWORD v = 0;
        Device().GetTextureStageState(stage, s, &v);
        return v;
    }
    static bool Bound(DWORD stage, const orv::cTexture* texture)
    {
        // GetTexture adds a reference, which is given back at once; the pointer is then compared
        // but not followed. Bound(stage, nullptr) asks whether the stage is empty.
        Texture8* t = nullptr;
        Device().GetTexture(stage, &t);
        if (t) t->Release();
        return t ==
               (texture && texture->GetDeviceTexture() ? texture->GetDeviceTexture()->m_pTexture : nullptr);
    }
    static mat4 TextureTransform(DWORD stage)
    {
        D3DMATRIX m{};
        Device().GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage), &m);
        mat4 out;
        for (int i = 0; i < 16; ++i)
            out[i] = m.m[i / 4][i % 4];
        return out;
    }
    // The 3 x 3 form a stage with vertex coordinates gets: scale on the diagonal, offset in row 2.
    static mat4 Frame(float w, float h, float x, float y)
    {
        // Two vertex coordinates enter the matrix as (u, v, 1), so row 2 is added: with Frame(0.5,
        // 0.5, 0.5, 0) a u of 1 becomes 0.5 + 0.5 = 1. Element 10 is 0, so even the identity in
        // this form differs from mat4().
        return mat4(w, 0, 0, 0, 0, h, 0, 0, x, y, 0, 0, 0, 0, 0, 1);
    }
    // The identity as a stage with vertex coordinates holds it.
    static mat4 Identity() { return Frame(1, 1, 0, 0); }
    static orv::cTexture* Texture(const char* name) { return orv::g_pTextureManager->GetByName(name); }

    std::unique_ptr<orv_test::cResourceManagers> m_pManagers;
};

TEST_F(MaterialTest, AnAlphaDiffuseDrawsBothSidesWithTheAlphaTest)
{
    const cMaterial leaf = Make("leaf", nullptr), wood = Make("wood", nullptr);
    ASSERT_EQ(leaf.m_pDiffuse, Texture("leaf"));
    EXPECT_EQ(leaf.Apply(0), 0);
    EXPECT_EQ(State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(State(D3DRS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(State(D3DRS_ALPHAFUNC), static_cast<DWORD>(D3DCMP_GREATER));
    // Only alpha above 127 passes: 127 is dropped, 128 is drawn.
    EXPECT_EQ(State(D3DRS_ALPHAREF), 127u);
    EXPECT_TRUE(Bound(0, Texture("leaf")));

    // Applied straight after the leaf, so the opaque material must itself undo the culling and
    // alpha test it finds.
    wood.Apply(0);
    EXPECT_EQ(State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
    EXPECT_EQ(State(D3DRS_ALPHATESTENABLE), 0u);
    EXPECT_TRUE(Bound(0, Texture("wood")));

    // With a reflection the alpha diffuse is culled as opaque.
    Make("leaf", "chrome").Apply(0);
    EXPECT_EQ(State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
    EXPECT_EQ(State(D3DRS_ALPHATESTENABLE), 0u);
    // The diffuse alpha now weighs the reflection against the diffuse colour instead of cutting
    // holes. With an opaque diffuse the reflection is added.
    EXPECT_EQ(Stage(1, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_BLENDCURRENTALPHA));
}

TEST_F(MaterialTest, AReflectionStageIsTakenDownBeforeTheNextMaterialBinds)
{
    Make("wood", "chrome").Apply(0);
    EXPECT_TRUE(Bound(0, Texture("wood")));
    EXPECT_TRUE(Bound(1, Texture("chrome")));
    EXPECT_EQ(Stage(1, D3DTSS_TEXCOORDINDEX), D3DTSS_TCI_CAMERASPACENORMAL);
    EXPECT_EQ(Stage(1, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_ADD));
    EXPECT_EQ(Stage(1, D3DTSS_ALPHAOP), static_cast<DWORD>(D3DTOP_SELECTARG1));
    // A normal's components run from -1 to 1; halving and adding 0.5 brings them to 0 to 1. The
    // generated input has three components, so the offset sits in row 3, not row 2.
    EXPECT_EQ(TextureTransform(1), mat4(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1));
    // The current stage is back at 0, so later calls that act on it don't land on the reflection's
    // stage.
    EXPECT_EQ(Render().GetStage(), 0);

    Clear();
    Make("leaf", nullptr).Apply(0);
    EXPECT_EQ(Stage(1, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_DISABLE));
    EXPECT_EQ(Stage(1, D3DTSS_ALPHAOP), static_cast<DWORD>(D3DTOP_DISABLE));
    EXPECT_EQ(Stage(1, D3DTSS_TEXCOORDINDEX), 0u);
    EXPECT_EQ(TextureTransform(1), Identity());
    EXPECT_TRUE(Bound(1, nullptr));
    // A missing unbind gives a negative position, which would pass the order check, so its
    // presence is asserted first.
    const int unbind = Calls().Find("SetTexture(1, null)");
    const int bind = Calls().Find("SetTexture(0, ");
    ASSERT_GE(unbind, 0) << Calls().Dump();
    EXPECT_LT(unbind, bind) << Calls().Dump();
    EXPECT_EQ(Render().GetStage(), 0);

    // Once down, the stage is left alone.
    Clear();
    Make("wood", nullptr).Apply(0);
    EXPECT_EQ(Calls().Count("SetTexture(1"), 0u) << Calls().Dump();
    EXPECT_EQ(Calls().Count("SetTextureStageState(1"), 0u) << Calls().Dump();
}

TEST_F(MaterialTest, AnAtlasFrameBecomesTheStageTransform)
{
    const cMaterial flame = Make("flame", nullptr);
    ASSERT_NE(flame.m_pTextureInfo, nullptr);
    flame.Apply(1);
    EXPECT_EQ(TextureTransform(0), Frame(0.5f, 0.5f, 0.5f, 0.0f));
    flame.Apply(0);
    EXPECT_EQ(TextureTransform(0), Frame(0.5f, 0.5f, 0.0f, 0.0f));
    // An index beyond the frames is held to the last, below zero to the first.
    flame.Apply(7);
    EXPECT_EQ(TextureTransform(0), Frame(0.5f, 0.5f, 0.5f, 0.0f));
    flame.Apply(-3);
    EXPECT_EQ(TextureTransform(0), Frame(0.5f, 0.5f, 0.0f, 0.0f));

    // A material without an info draws with the identity again.
    Make("wood", nullptr).Apply(0);
    EXPECT_EQ(TextureTransform(0), Identity());
}

TEST_F(MaterialTest, AMaterialWithoutTexturesUnbindsAndKeepsTheStageOperations)
{
    Make("wood", nullptr).Apply(0);
    Clear();
    cMaterial plain("plain");
    // A name without a texture leaves the slot null rather than pointing it at the texture
    // manager's default.
    plain.SetDiffuse("no such texture");
    EXPECT_EQ(plain.m_pDiffuse, nullptr);
    EXPECT_EQ(plain.m_pTextureInfo, nullptr);
    plain.Apply(0);
    EXPECT_TRUE(Bound(0, nullptr));
    EXPECT_EQ(Calls().Count("SetTextureStageState"), 0u) << Calls().Dump();
    // The default material through the null pointer is the same.
    ApplyMaterial(nullptr, 5);
    EXPECT_TRUE(Bound(0, nullptr));
}

TEST_F(MaterialTest, ApplyAndApplyTextureUndoEachOthersStageTransform)
{
    const cMaterial flame = Make("flame", nullptr), wood = Make("wood", nullptr);
    // Apply's atlas frame must not stay for ApplyTexture's plain texture...
    flame.Apply(1);
    wood.ApplyTexture(0);
    EXPECT_EQ(TextureTransform(0), Identity());
    EXPECT_TRUE(Bound(0, Texture("wood")));
    // ...nor ApplyTexture's for Apply's.
    flame.ApplyTexture(1);
    EXPECT_EQ(TextureTransform(0), Frame(0.5f, 0.5f, 0.5f, 0.0f));
    wood.Apply(0);
    EXPECT_EQ(TextureTransform(0), Identity());

    // A reflection-only material leaves stage 0 sphere-mapped; the next ApplyTexture takes the vertex's
    // coordinates back.
    Make(nullptr, "chrome").Apply(0);
    // Without a diffuse the reflection takes stage 0 itself, so its generated coordinates would
    // spoil whatever is bound there next.
    EXPECT_EQ(Stage(0, D3DTSS_TEXCOORDINDEX), D3DTSS_TCI_CAMERASPACENORMAL);
    EXPECT_TRUE(Bound(0, Texture("chrome")));
    flame.ApplyTexture(0);
    EXPECT_EQ(Stage(0, D3DTSS_TEXCOORDINDEX), 0u);
    EXPECT_EQ(TextureTransform(0), Frame(0.5f, 0.5f, 0.0f, 0.0f));
    EXPECT_TRUE(Bound(0, Texture("flame")));

    // ApplyTexture changes neither culling nor the alpha test; with no material it unbinds.
    Make("leaf", nullptr).Apply(0);
    wood.ApplyTexture(0);
    EXPECT_EQ(State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(State(D3DRS_ALPHATESTENABLE), 1u);
    ApplyMaterialTexture(0, nullptr);
    EXPECT_TRUE(Bound(0, nullptr));
}

TEST_F(MaterialTest, CopiesShareTexturesAndTheDumpShowsEverySlot)
{
    cMaterial* wood = new cMaterial("crate");
    wood->m_strDiffuse = "wood";
    wood->SetDiffuse("wood");
    wood->m_strReflection = "gone";
    wood->SetReflection("gone");
    // The manager holds this very object, as the lookup below shows, so it is made on the heap and
    // not deleted here.
    wood->m_nId = GetMaterials()->Add(wood);
    // The copy is alive during the dump, yet wood still counts 1: copying a material adds no
    // reference.
    const cMaterial copy = *wood;
    EXPECT_EQ(copy.m_pDiffuse, wood->m_pDiffuse);
    EXPECT_EQ(GetMaterials()->GetByName("crate"), wood);

    m_Log.entries.clear();
    EXPECT_TRUE(GetMaterials()->Dump());
    EXPECT_EQ(m_Log.entries, (std::vector<string>{
                                 "Materials.\n",
                                 "  +----+-----------------+----------------------+----------------------+\n",
                                 "  |  # |            name |         diffuse(cnt) |      reflection(cnt) |\n",
                                 "  +----+-----------------+----------------------+----------------------+\n",
                                 "  |  0 |         unnamed |                  (0) |                  (0) |\n",
                                 "  |  1 |           crate |              wood(1) |              gone(0) |\n",
                                 "  +----+-----------------+----------------------+----------------------+\n",
                                 "  Total count: 2. Global count: 1\n",
                             }));
    m_Log.entries.clear();
    CreateMaterialManager();
    EXPECT_EQ(m_Log.All(), "warning CreateMaterialManager: Already exist\n");
}

} // namespace
