// Drawing of the brick kinds on the recording device: the ball factory's column, the explosive brick
// that vanishes when it dies, and the flak's parts and effect.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/level_fixtures.h"
#include "fixtures/test_assets.h"
#include "graphics/mesh.h"
#include "objects/brick.h"
#include "objects/brick_kinds.h"
#include "objects/flak.h"

namespace
{

// Fixture for counting draw calls. It fills the recording level with the few meshes, materials and
// bodies the bricks need, makes a brick from its line and counts what one render pass of that
// brick sends to the device.
class BrickKindsRenderTest : public orv_test::cRecordLevelTest
{
protected:
    void SetUp() override
    {
        orv_test::cRecordLevelTest::SetUp();
        m_pAssets.reset(new orv_test::cTestAssetPack(m_Log));
        m_pAssets->AddMesh("brick", {"a"});
        m_pAssets->AddMesh("ball", {"normal"})->m_Surfaces[0].m_fRadius = 0.5f;
        m_pAssets->AddMesh("flak", {"base_wall", "base", "gun"});
        m_pAssets->AddMesh("flak_e", {"effect"});
        m_pAssets->AddMesh("bare", {"base_wall"});
        m_pAssets->AddMaterial("stone");
        m_pAssets->AddMaterial("stone_e");
        m_pAssets->AddMaterial("ball");
        m_pAssets->AddBoxBody("brick", vec3(4, 2, 2));
        m_pAssets->AddBoxBody("flak", vec3(2, 2, 2));
        m_pAssets->AddBoxBody("bare", vec3(2, 2, 2));
        m_pAssets->FillBrickResources(m_pHarness->m_Services.bricks);
    }
    // The order matters: the harness's services were filled from the asset pack, so the harness
    // goes first and the pack after it, and the base class cleans up last.
    void TearDown() override
    {
        m_pHarness.reset();
        m_pAssets.reset();
        orv_test::cRecordLevelTest::TearDown();
    }
    cBrick* Make(const std::string& line)
    {
        // The cast is unchecked and the brick has not been ticked yet. Callers that cast further
        // must give a line whose kind code matches the class, such as 3 for cExplBrick.
        return static_cast<cBrick*>(Level()->GetObject(static_cast<unsigned>(Level()->AddBrick(line))));
    }
    size_t Draws() { return Calls().Count("DrawIndexedPrimitive") + Calls().Count("DrawPrimitive"); }
    size_t RenderDraws(cObject* object, bool effects = false)
    {
        // Drops the calls recorded so far, so that the count covers this one pass and not the
        // setup or an earlier render.
        Clear();
        if (effects)
            object->RenderEffects();
        else
            object->Render();
        return Draws();
    }

    std::unique_ptr<orv_test::cTestAssetPack> m_pAssets;
};

TEST_F(BrickKindsRenderTest, TheFactoryShowsTheBallsLeftAsAColumn)
{
    // The column shows the whole balls left, strength less strike: 3 - 1 gives 2, and 3 - 2.5
    // leaves half a ball, which is not drawn. Strength 0 shows 5. Huge strengths stop at 64, and
    // the last one lies far beyond an int's range, so the limit must hold for such values as well.
    const struct
    {
        const char* strength;
        float strike;
        size_t balls;
    } cases[] = {
        {"3", 0, 3}, {"3", 1, 2},           {"3", 2.5f, 0},
        {"0", 0, 5}, {"1000000000", 0, 64}, {"100000000000000000000000000000000000000", 0, 64},
    };
    for (const auto& c : cases)
    {
        cBrick* factory = Make(std::string("0,0,0,brick,stone,0,0,") + c.strength + ",7");
        factory->SetStrike(c.strike);
        EXPECT_EQ(RenderDraws(factory), c.balls + 1)
            << c.strength << " " << c.strike << ": the balls, then the brick";
    }
}

TEST_F(BrickKindsRenderTest, TheExplosiveBrickVanishesWhenItDies)
{
    cExplBrick* brick = static_cast<cExplBrick*>(Make("0,0,0,brick,stone,0,0,1,3"));
    EXPECT_EQ(RenderDraws(brick), 1u);
    // One hit of 1 uses up the strength of 1. The dead brick is still an object of the level, so
    // both passes are run on it and must draw nothing.
    brick->Hit(1.0f);
    ASSERT_EQ(brick->GetState(), cObject::e_Death);
    EXPECT_EQ(RenderDraws(brick), 0u);
    EXPECT_EQ(RenderDraws(brick, true), 0u);
}

TEST_F(BrickKindsRenderTest, TheFlakDrawsItsPartsAndItsEffect)
{
    cFlak* flak = static_cast<cFlak*>(Make("0,0,0,flak,stone,255,0,0,12"));
    EXPECT_EQ(RenderDraws(flak), 3u) << "wall, base and gun";
    // The flak's colour 255 has no green in it, so a green emissive of 1 shows that the flak put
    // the material back after drawing itself.
    EXPECT_EQ(Material().Emissive.g, 1.0f) << "white again after the flak";
    EXPECT_EQ(RenderDraws(flak, true), 1u);
    // A part the stage mesh lacks is not drawn, and said once.
    m_Log.entries.clear();
    cFlak* bare = static_cast<cFlak*>(Make("0,0,0,bare,stone,0,0,0,12"));
    // The log was emptied just before, so these two entries come from making the bare flak: its
    // mesh has the wall but neither base nor gun.
    ASSERT_EQ(m_Log.entries.size(), 2u);
    EXPECT_EQ(m_Log.entries[0],
              "warning cFlak: SetStrike: surface with name 'base' not found in mesh 'bare'.\n");
    EXPECT_EQ(m_Log.entries[1],
              "warning cFlak: SetStrike: surface with name 'gun' not found in mesh 'bare'.\n");
    // The missing parts are skipped and the wall is still drawn.
    EXPECT_EQ(RenderDraws(bare), 1u);
    EXPECT_EQ(RenderDraws(bare, true), 0u) << "no effect mesh";
}

} // namespace
