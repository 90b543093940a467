// The generated data folder loaded through the loading widget and its own loading script on the
// OpenGL device: every entry of the generators' checklist is in the managers with the parts it lists,
// and a level of the generated models (bricks of several kinds, a bat, a ball, robots, a boss) under
// each level scene, and the menu's backdrop, are drawn and saved as pictures for a look. Needs a
// display.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/file_system.h"
#include "fixtures/shipped_themes.h"
#include "graphics/bound.h"
#include "graphics/loaded_data_gl_test_util.h"
#include "graphics/material.h"
#include "graphics/mesh_draw.h"
#include "graphics/mesh_manager.h"
#include "graphics/texture.h"

namespace
{

using orv::cRender;

class BundledDataGLTest : public orv_test::cLoadedDataGLTest
{
protected:
    // Draws the named surfaces of a mesh (all when none are named) with a material (the one applied
    // before when the name is empty) at a place.
    void Draw(const char* mesh, const char* material, const mat4& world, std::vector<std::string> surfaces = {},
              const cAnimations* animations = nullptr)
    {
        const cMesh* m = GetMeshes()->GetByName(mesh);
        ASSERT_NE(m, GetMeshes()->Default()) << mesh;
        if (*material) ApplyMaterial(GetMaterials()->GetByName(material), 0);
        if (surfaces.empty())
        {
            cMesh::Draw(m, world, animations);
            return;
        }
        for (const cMesh::cSurface& s : m->m_Surfaces)
            if (std::find(surfaces.begin(), surfaces.end(), s.m_strName) != surfaces.end())
            {
                orv::g_pRender->SetTransform(cRender::e_World, s.m_Frames.front() * world);
                cMesh::cSurface::Draw(&s);
            }
    }

    // The frame saved as bundled_<name>.png in the build folder, with the many colours of a lit,
    // textured scene.
    void SaveAndCheckFrame(const std::string& name)
    {
        EXPECT_GT(SaveFrame("bundled_" + name), 30u) << "see " ORV_TEST_BINARY_DIR "/bundled_" << name << ".png";
    }
};

struct cEntry
{
    std::string strKind, strName, strParts;
    std::vector<std::string> Parts;
};

std::vector<cEntry> ReadChecklist()
{
    std::ifstream in(ORV_TEST_SOURCE_DIR "/tools/checklist.txt");
    std::vector<cEntry> entries;
    for (std::string line; std::getline(in, line);)
    {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        cEntry e;
        words >> e.strKind >> e.strName >> e.strParts;
        std::istringstream list(e.strParts);
        for (std::string part; std::getline(list, part, ',');)
            e.Parts.push_back(part);
        entries.push_back(e);
    }
    return entries;
}

template <class T>
bool HasNamed(const std::vector<T>& items, const std::string& name)
{
    for (const T& item : items)
        if (item.m_strName == name) return true;
    return false;
}

TEST_F(BundledDataGLTest, EveryChecklistEntryIsLoadedWithItsParts)
{
    Load();
    const std::string log = m_Log.All();
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("failed"), std::string::npos) << log;
    const std::vector<cEntry> checklist = ReadChecklist();
    ASSERT_GT(checklist.size(), 100u);
    for (const cEntry& e : checklist)
    {
        const std::string what = e.strKind + " " + e.strName;
        if (e.strKind == "texture")
        {
            EXPECT_NE(orv::g_pTextureManager->Find(e.strName), 0u) << what;
            if (e.strParts.empty()) continue;
            const cTextureInfo* info = GetTextureInfos()->GetByName(e.strName);
            ASSERT_NE(info, GetTextureInfos()->Default()) << what;
            EXPECT_EQ(info->GetNode().m_Frames.size(), std::stoul(e.strParts)) << what;
        }
        else if (e.strKind == "mesh")
        {
            const cMesh* mesh = GetMeshes()->GetByName(e.strName);
            ASSERT_NE(mesh, GetMeshes()->Default()) << what;
            EXPECT_FALSE(mesh->m_Surfaces.empty()) << what;
            for (const std::string& part : e.Parts)
                EXPECT_TRUE(HasNamed(mesh->m_Surfaces, part)) << what << " lacks " << part;
        }
        else if (e.strKind == "material")
        {
            EXPECT_NE(GetMaterials()->Find(e.strName), 0u) << what;
        }
        else if (e.strKind == "body")
        {
            cBody* body = GetBodies()->GetByName(e.strName);
            ASSERT_NE(body, GetBodies()->Default()) << what;
            EXPECT_GT(body->GetBoundCount(), 0u) << what;
            for (const std::string& part : e.Parts)
            {
                bool found = false;
                for (unsigned i = 0; i < body->GetBoundCount(); ++i)
                    found = found || body->GetBound(i)->m_strName == part;
                EXPECT_TRUE(found) << what << " lacks " << part;
            }
        }
        else if (e.strKind == "anim")
        {
            const cAnimations* set = GetAnimations()->GetByName(e.strName);
            ASSERT_NE(set, GetAnimations()->Default()) << what;
            for (const std::string& part : e.Parts)
                EXPECT_TRUE(set->HasAnimation(part)) << what << " lacks " << part;
        }
        else if (e.strKind == "scene")
        {
            const cScene* scene = GetScenes()->GetByName(e.strName);
            ASSERT_NE(scene, GetScenes()->Default()) << what;
            EXPECT_NE(scene->FindCamera(e.strParts), 0u) << what;
            EXPECT_FALSE(scene->m_Lights.empty()) << what;
        }
        else if (e.strKind == "file")
        {
            EXPECT_TRUE(orv::cFileSystem().Exist(orv::filename("{StaticPath}/" + e.strName))) << what;
        }
    }
    // The robots' walk and the kamikaze's attack drive frames their keyframes have.
    const cMesh* kamikaze = GetMeshes()->GetByName("rob03");
    for (const cMesh::cSurface& s : kamikaze->m_Surfaces)
        EXPECT_TRUE(s.m_strName != "l_hand" || s.m_Frames.size() == 60u) << s.m_Frames.size();
}

// What the shipped themes name is loaded: brick meshes with a body of their name, skins, and scenes
// with the camera the level selects.
TEST_F(BundledDataGLTest, TheShippedThemesNameLoadedBricksSkinsAndScenes)
{
    Load();
    const std::vector<cTheme> themes = orv_test::ReadShippedThemes();
    ASSERT_FALSE(themes.empty());
    for (const cTheme& theme : themes)
    {
        SCOPED_TRACE(theme.name);
        for (const std::string& mesh : theme.meshes)
        {
            EXPECT_NE(GetMeshes()->GetByName(mesh), GetMeshes()->Default()) << mesh;
            EXPECT_NE(GetBodies()->GetByName(mesh), GetBodies()->Default()) << mesh;
        }
        for (const std::string& skin : theme.textures)
            EXPECT_NE(GetMaterials()->Find(skin), 0u) << skin;
        for (const cThemeLevel& level : theme.levels)
        {
            const cScene* scene = GetScenes()->GetByName(level.scene);
            ASSERT_NE(scene, GetScenes()->Default()) << level.name << ": " << level.scene;
            EXPECT_NE(scene->FindCamera("camera"), 0u) << level.name;
        }
    }
}

TEST_F(BundledDataGLTest, ALevelUnderEachLevelSceneAndTheMenuBackdropAreDrawnAndSaved)
{
    Load();
    // The capsule's band shows the picture of its kind, as the capsule draws it.
    cMaterial kind("kind");
    kind.SetDiffuse("bonus_gun");
    kind.SetReflection("bonus_reflection");
    cRender& render = *orv::g_pRender;
    for (const char* name : {"level01", "level02", "level03"})
    {
        cScene* scene = GetScenes()->GetByName(name);
        ASSERT_NE(scene, GetScenes()->Default()) << name;
        ASSERT_EQ(render.Begin(), 0);
        render.SetClearColor(0.04f, 0.05f, 0.12f, 1);
        render.Clear(cRender::e_ClearTarget | cRender::e_ClearZBuffer);
        render.SetDepthTest(true);
        orv::cVertexFormat format;
        format.bPosition = format.bNormal = true;
        format.nTexCoords = 2;
        render.SetVertexFormat(format);
        scene->SetCamera("camera");
        scene->Apply();
        SetMeshColor(1, 1, 1);

        // Four rows of bricks of every kind, each kind in a skin of its own, above the bat line at -30.
        const char* kinds[] = {"brick01", "brick02", "brick03", "metal", "stone", "stone_1", "stone_2",
                               "gate", "oneway", "transmitter", "flak", "magnet"};
        const char* skins[] = {"red", "blue", "green", "gold", "steel", "violet", "red_1", "blue_2"};
        for (int i = 0; i < 48; ++i)
        {
            const float x = -24.75f + 4.5f * static_cast<float>(i % 12), y = 6.0f + 2.6f * static_cast<float>(i / 12);
            Draw(kinds[(i + i / 12) % 12], skins[(i + i / 12 * 3) % 8], mat4().SetTranslation(vec3(x, y, 0)));
        }
        // The robots walking in front of the bricks and a boss behind them.
        const char* robots[] = {"rob01", "rob02", "rob03", "rob04"};
        for (int i = 0; i < 4; ++i)
        {
            cAnimations walk = *GetAnimations()->GetByName(robots[i]);
            walk.Play("base", 3, true);
            walk.Update(0.3f + 0.2f * static_cast<float>(i));
            mat4 place = mat4().SetRotationZ(-1.5707964f + 0.4f * static_cast<float>(i - 2));
            place.m[12] = -18.0f + 12.0f * static_cast<float>(i);
            place.m[13] = -6.0f;
            Draw(robots[i], robots[i], place, {}, &walk);
        }
        mat4 boss = mat4().SetRotationZ(-1.5707964f);
        boss.m[13] = 26.0f;
        Draw("boss01", "boss01", boss);
        // The bat with its third guns and laser, the ball above it and a falling capsule.
        Draw("bat01", "bat01", mat4().SetTranslation(vec3(0, -30, 0)), {"bat", "base", "gun03", "laser03", "cannon"});
        Draw("ball", "ball", mat4().SetTranslation(vec3(4, -22, 0)), {"normal"});
        Draw("bonus", "bonus", mat4().SetTranslation(vec3(-10, -16, 0)), {"border"});
        ApplyMaterial(&kind, 0);
        Draw("bonus", "", mat4().SetTranslation(vec3(-10, -16, 0)), {"base"});
        scene->DisableLights();
        render.End();

        SaveAndCheckFrame(name);
    }
    // The menu's backdrop: the ring of slabs turning around its core under the menu scene.
    cScene* menu = GetScenes()->GetByName("gui00");
    ASSERT_NE(menu, GetScenes()->Default());
    ASSERT_EQ(render.Begin(), 0);
    render.Clear(cRender::e_ClearTarget | cRender::e_ClearZBuffer);
    menu->SetCamera("camera");
    menu->Apply();
    cAnimations backdrop = *GetAnimations()->GetByName("gui00");
    backdrop.Play("base", 3, true);
    backdrop.Play("core", 3, true);
    backdrop.Update(2.0f);
    Draw("gui00", "gui00", mat4(), {}, &backdrop);
    menu->DisableLights();
    render.End();
    SaveAndCheckFrame("gui00");
    EXPECT_EQ(m_Log.All().find("not found"), std::string::npos) << m_Log.All();
}

} // namespace
