// The shared asset pack reads brick stages from names the way the game does; its stage vectors stay
// bounded whatever the names say.
#include <gtest/gtest.h>

#include "fixtures/level_fixtures.h"
#include "fixtures/test_assets.h"
#include "graphics/mesh_manager.h"

namespace
{

class TestAssetPackTest : public orv_test::cEmptyLevelTest
{
protected:
    orv_test::cTestAssetPack m_Assets{m_Log};
};

TEST_F(TestAssetPackTest, BrickStagesFromNames)
{
    cMesh* stage0 = m_Assets.AddMesh("brick", {"a"});
    cMesh* stage3 = m_Assets.AddMesh("brick_3", {"a"});
    cMesh* effect = m_Assets.AddMesh("brick_e", {"a"});
    cMesh* only2 = m_Assets.AddMesh("pillar_2", {"a"});
    cMaterial* skin1 = m_Assets.AddMaterial("stone_1");
    cMaterial* skinEffect = m_Assets.AddMaterial("stone_E_1");
    cBrickResources maps;
    m_Assets.FillBrickResources(maps);

    EXPECT_EQ(maps.meshStages["brick"], (std::vector<cMesh*>{stage0, stage0, stage0, stage3}));
    EXPECT_EQ(maps.effectMeshes["brick"], effect);
    // A missing stage 0 stays the default mesh; later gaps repeat the stage below.
    EXPECT_EQ(maps.meshStages["pillar"], (std::vector<cMesh*>{GetMeshes()->Default(), GetMeshes()->Default(), only2}));
    EXPECT_EQ(maps.materialStages["stone"], (std::vector<cMaterial*>{GetMaterials()->Default(), skin1}));
    EXPECT_EQ(maps.effectMaterials["stone"], skinEffect);
}

TEST_F(TestAssetPackTest, StageIndicesAreBounded)
{
    m_Assets.AddMesh("brick_-1", {"a"});
    m_Assets.AddMesh("brick_2000000000", {"a"});
    m_Log.entries.clear();
    cBrickResources maps;
    m_Assets.FillBrickResources(maps);
    EXPECT_EQ(maps.meshStages["brick"].size(), static_cast<size_t>(c_nNameIndexMax) + 1);
    ASSERT_EQ(m_Log.entries.size(), 1u);
    EXPECT_NE(m_Log.entries[0].find("brick_2000000000"), std::string::npos) << m_Log.entries[0];
}

} // namespace
