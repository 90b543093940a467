// Each loader kind's Read: what it makes in which manager, under which name, and what it leaves alone.
#include <gtest/gtest.h>

#include <fstream>
#include <lua.hpp>

#include "core/native_path.h"
#include "core/script.h"
#include "core/sound.h"
#include "graphics/file3ds_writer.h"
#include "graphics/loader_test_util.h"
#include "graphics/model_shapes.h"
#include "graphics/texture.h"

namespace
{

using orv_test::cLoaderTest;

// Adds file makers and a queue runner to the base fixture. The tests follow one order: write the
// input files under the temporary data folder, make the widget, construct loaders with a bare new,
// call Load, then look into the managers. The tests never delete a loader themselves; constructing
// one is enough for Load to run it.
class LoaderTest : public cLoaderTest
{
protected:
    // A 4 x 4 grey PNG.
    void WriteImage(const std::string& relative)
    {
        // Sixteen bytes are four rows of four one-byte grey pixels; the same picture in RGB would
        // need 48.
        WritePng(relative, false, std::vector<unsigned char>(16, 90));
    }
    void Write3DS(const std::string& relative, const file3ds::cFileDesc& desc)
    {
        const std::string path = Data(relative);
        // The folders up to the last slash are made first, because opening a file for writing does
        // not create them. Data puts a folder in front of the name, so there is a slash to find.
        MakeDirs(path.substr(0, path.find_last_of('/')));
        const std::vector<unsigned char> bytes = file3ds::Write(desc);
        // Building the string from an iterator range keeps the zero bytes of the binary file,
        // where a C string would stop at the first one.
        WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }
    // A box model whose one material names the textures "skin.png" and "shine.png".
    void WriteModel(const std::string& relative)
    {
        file3ds::cFileDesc desc;
        // The second field comes back as the material's diffuse name and the third as its
        // reflection. The pictures are not written here, so a test that wants the textures must
        // write them itself.
        desc.Materials = {{"paint", "skin.png", "shine.png"}};
        desc.Meshes = {shapes::MakeBox("box", vec3(), vec3(2, 2, 2))};
        Write3DS(relative, desc);
    }
    void CopyBundled(const std::string& from, const std::string& to)
    {
        // The source path is relative to the build's generated data and the target to the test's
        // own {StaticPath}, so the bundled file is left untouched.
        const std::string path = Data(to);
        MakeDirs(path.substr(0, path.find_last_of('/')));
        WriteFile(path, ReadFile(std::string(ORV_TEST_BINARY_DIR "/data/") + from));
    }
    // Runs every queued loader.
    void Load()
    {
        // An empty queue does not end the loop while a loader is still current. The limit of 1000
        // updates turns a stuck loader into failed expectations instead of a hang.
        for (int i = 0; i < 1000 && (g_pLoadingWidget->GetQueueLength() || g_pCurrentLoader); ++i)
            Update();
    }
    // Find gives 0 for a name it does not know, so a real entry has a slot other than 0.
    static bool HasTexture(const std::string& name) { return orv::g_pTextureManager->Find(name) != 0; }
};

TEST_F(LoaderTest, TexturesLoadUnderTheirBaseNameOnceAndMissingOnesAreSkipped)
{
    WriteImage("texture/plate.png");
    MakeWidget(false, false);
    // Counted before the loaders run, so that entries the manager already holds do not matter. Of
    // the three loaders only the first may add one.
    const unsigned before = orv::g_pTextureManager->Count();
    new cLoadTexture("{StaticPath}/texture/plate.png");
    new cLoadTexture("{StaticPath}/texture/other/plate.png"); // the key exists: nothing is read
    new cLoadTexture("{StaticPath}/texture/missing.png");
    Load();
    EXPECT_EQ(orv::g_pTextureManager->Count(), before + 1);
    EXPECT_TRUE(HasTexture("plate"));
    EXPECT_FALSE(HasTexture("missing"));
}

TEST_F(LoaderTest, MeshFlagsChooseMeshMaterialAndTexturesWhileBoundsAndScriptAlwaysLoad)
{
    WriteImage("model/skin.png");
    WriteImage("model/shine.png");
    struct cCase
    {
        int flags;
        bool mesh, material, textures;
    };
    // Bit 1 drops the material and with it the textures, bit 2 drops the mesh and bit 4 the
    // textures alone. 3 joins 1 and 2, so neither mesh nor material is made; 8 must behave like 0.
    const cCase cases[] = {{0, true, true, true},  {1, true, false, false},  {2, false, true, true},
                           {4, true, true, false}, {3, false, false, false}, {8, true, true, true}};
    MakeWidget(false, false);
    for (const cCase& c : cases)
    {
        // Each case has its own key, so an entry left by an earlier case cannot satisfy a later
        // one.
        const std::string key = "m" + std::to_string(c.flags);
        SCOPED_TRACE(key);
        WriteModel("model/" + key + ".3ds");
        file3ds::cFileDesc bounds;
        bounds.Meshes = {shapes::MakeBoundBox("hull", vec3(), vec3(2, 2, 2))};
        // The bounds and the script lie beside the model under the same base name; the loader is
        // given just the .3ds path and has to find them from it.
        Write3DS("model/" + key + ".phs", bounds);
        WriteFile(Data("model/" + key + ".lua"), "scripts = (scripts or 0) + 1\n");
        (new cLoadMesh("{StaticPath}/model/" + key + ".3ds"))->SetParameters(c.flags);
        Load();

        EXPECT_EQ(GetMeshes()->Find(key) != 0, c.mesh);
        if (c.mesh)
        {
            EXPECT_EQ(GetMeshes()->GetByName(key)->GetSurfaceCount(), 1u);
        }
        const unsigned slot = GetMaterials()->Find(key);
        // An assertion, not an expectation, since slot 0 must not be read as this case's material
        // below.
        ASSERT_EQ(slot != 0, c.material);
        if (c.material)
        {
            const cMaterial* material = GetMaterials()->GetAt(slot);
            EXPECT_EQ(material->m_nId, static_cast<int>(slot));
            // The file name is kept even when the textures are not wanted: with flags 4 this
            // string is still "skin.png" while both texture pointers are null.
            EXPECT_EQ(material->m_strDiffuse, "skin.png");
            ASSERT_EQ(material->m_pDiffuse != nullptr, c.textures);
            ASSERT_EQ(material->m_pReflection != nullptr, c.textures);
            if (c.textures)
            {
                EXPECT_EQ(material->m_pDiffuse->GetName(), "skin");
                EXPECT_EQ(material->m_pReflection->GetName(), "shine");
            }
        }
        const cBody* body = GetBodies()->GetByName(key);
        // GetByName falls back to the default body for an unknown name, so comparing with the
        // default shows that the body was really made. This holds for flags 3 too, where nothing
        // else is.
        ASSERT_NE(body, GetBodies()->Default());
        EXPECT_EQ(body->GetBoundCount(), 1u);
    }
    // The textures were read once, for the first loader that wanted them.
    unsigned skins = 0;
    // Textures are counted by name because a second copy of "skin" in another slot would not show
    // up through Find.
    for (unsigned i = 0; i < orv::g_pTextureManager->Count(); ++i)
        skins += orv::g_pTextureManager->GetAt(i)->GetName() == "skin";
    EXPECT_EQ(skins, 1u);
    lua_State* L = orv::g_pScript->GetState();
    lua_getglobal(L, "scripts");
    // Each of the six cases ran its own script once, and each run added one to the global,
    // starting from nil taken as 0.
    EXPECT_EQ(lua_tointeger(L, -1), 6);
    lua_pop(L, 1);
    EXPECT_EQ(m_Log.All().find("warning"), std::string::npos) << m_Log.All();
}

TEST_F(LoaderTest, AMeshWhoseModelIsMissingKeepsItsEmptyMeshAndMaterialAndReadsNoBounds)
{
    // The bound file is valid and in its place, so a missing body at the end can only mean that it
    // was not read after the model failed.
    file3ds::cFileDesc bounds;
    bounds.Meshes = {shapes::MakeBoundSphere("hull", vec3(), 1.0f)};
    Write3DS("model/gone.phs", bounds);
    MakeWidget(false, false);
    new cLoadMesh("{StaticPath}/model/gone.3ds");
    Load();
    ASSERT_NE(GetMeshes()->Find("gone"), 0u);
    // The mesh is entered under its key even though the read fails, so a lookup by name finds an
    // empty mesh, not the default one.
    EXPECT_EQ(GetMeshes()->GetByName("gone")->GetSurfaceCount(), 0u);
    EXPECT_NE(GetMaterials()->Find("gone"), 0u);
    EXPECT_EQ(GetBodies()->Find("gone"), 0u);
}

TEST_F(LoaderTest, ABrokenBoundFileIsWarnedAboutAndItsBodyStays)
{
    // The model itself is good, but its pictures are not written; the flag given to the loader
    // below keeps them out of this test.
    WriteModel("model/hulk.3ds");
    WriteFile(Data("model/hulk.phs"), "not a 3ds file");
    MakeWidget(false, false);
    (new cLoadMesh("{StaticPath}/model/hulk.3ds"))->SetParameters(cLoadMesh::e_NoTextures);
    Load();
    // The body's entry outlives the failed read, unlike the case of a missing model, where no body
    // is made.
    EXPECT_NE(GetBodies()->Find("hulk"), 0u);
    EXPECT_NE(m_Log.All().find("warning cLoadMesh: Read: cDataManagerKV::ReadBody failed: " +
                               orv::ShownPath(orv::filename("{StaticPath}/model/hulk.phs"))),
              std::string::npos)
        << m_Log.All();
}

TEST_F(LoaderTest, BrickMaterialsShareATrailingUnderscoreAndFallBackToTheBoxReflection)
{
    WriteImage("texture/brick/brick01.png");
    WriteImage("texture/brick/brick01_.png");
    WriteImage("texture/brick/brick02.png");
    WriteImage("texture/brick/box_.png");
    MakeWidget(false, false);
    // The shared reflection is queued ahead of the brick materials, so that it is loaded by the
    // time brick02 and brick03 fall back on it.
    new cLoadTexture("{StaticPath}/texture/brick/box_.png");
    new cLoadBrickMaterial("{StaticPath}/texture/brick/brick01");
    new cLoadBrickMaterial("{StaticPath}/texture/brick/brick01_"); // the same material: nothing more
    new cLoadBrickMaterial("{StaticPath}/texture/brick/brick02");  // no reflection picture
    new cLoadBrickMaterial("{StaticPath}/texture/brick/brick03");  // no pictures at all
    new cLoadBrickMaterial("{StaticPath}/texture/brick/");         // no name
    Load();
    // One entry for each distinct name, in queue order: "brick01_" folds into "brick01", the path
    // without a name adds nothing, and brick03 is listed although it has no pictures.
    EXPECT_EQ(g_BrickMaterials, (std::vector<orv::string>{"brick01", "brick02", "brick03"}));
    struct cCase
    {
        const char* key;
        const char* diffuse;    // texture name, "" for none
        const char* reflection; // texture name
    };
    for (const cCase& c : {cCase{"brick01", "brick01", "brick01_"}, cCase{"brick02", "brick02", "box_"},
                           cCase{"brick03", "", "box_"}})
    {
        SCOPED_TRACE(c.key);
        const unsigned slot = GetMaterials()->Find(c.key);
        ASSERT_NE(slot, 0u);
        const cMaterial* m = GetMaterials()->GetAt(slot);
        EXPECT_EQ(m->m_nId, static_cast<int>(slot));
        EXPECT_EQ(m->m_strDiffuse, c.key);
        // The string holds the name that was looked for, not the one found: brick02 keeps
        // "brick02_" here while its reflection texture is "box_".
        EXPECT_EQ(m->m_strReflection, std::string(c.key) + "_");
        // A null diffuse is read as an empty name, which is what the table expects for brick03.
        EXPECT_EQ(m->m_pDiffuse ? m->m_pDiffuse->GetName() : "", c.diffuse);
        ASSERT_NE(m->m_pReflection, nullptr);
        EXPECT_EQ(m->m_pReflection->GetName(), c.reflection);
    }
    EXPECT_EQ(GetMaterials()->Find("brick01_"), 0u);
}

TEST_F(LoaderTest, BrickMeshesJoinTheBrickListByName)
{
    WriteModel("model/brick.3ds");
    MakeWidget(false, false);
    (new cLoadBrickMesh("{StaticPath}/model/brick.3ds"))->SetParameters(cLoadMesh::e_NoMaterial);
    // This file is never written, yet its name must still join the list.
    new cLoadBrickMesh("{StaticPath}/model/absent.3ds");
    Load();
    // The absent one is looked up later as the default mesh, which the game skips.
    EXPECT_EQ(g_BrickMeshes, (std::vector<orv::string>{"brick", "absent"}));
    EXPECT_NE(GetMeshes()->Find("brick"), 0u);
    EXPECT_EQ(GetMaterials()->Find("brick"), 0u);
}

TEST_F(LoaderTest, SoundsBecomeBuffersOfTheirBaseName)
{
    ASSERT_NE(orv::g_pSoundManager, nullptr);
    CopyBundled("sound/ball_bat.wav", "sound/hit.wav");
    MakeWidget(false, false);
    (new cLoadSound("{StaticPath}/sound/hit.wav", false))->SetParameters(3);
    new cLoadSound("{StaticPath}/sound/none.wav", false);
    Load();
    EXPECT_NE(orv::g_pSoundManager->m_SoundBuffers.Find("hit"), 0u);
    EXPECT_EQ(orv::g_pSoundManager->m_SoundBuffers.Find("none"), 0u);
}

TEST_F(LoaderTest, TunesOfOneModuleShareItsBufferAndKeepTheirStartOrders)
{
    ASSERT_NE(orv::g_pSoundManager, nullptr);
    CopyBundled("music/music.mod", "music/tunes.mod");
    // The same module under a second name: buffers go by base name, not by content, so "whole"
    // gets a buffer of its own.
    CopyBundled("music/music.mod", "music/whole.mod");
    MakeWidget(false, false);
    // The five tunes start at orders 0, 2, 4, 6 and 8, each two long, all from one file.
    for (int i = 0; i < 5; ++i)
        new cLoadMusic("music00" + std::to_string(i), "{StaticPath}/music/tunes.mod", 2 * i, 2, false);
    // Without a name of its own, the tune takes the file's base name, "whole", for both the music
    // and its buffer.
    new cLoadMusic("{StaticPath}/music/whole.mod", false);
    new cLoadMusic("lost", "{StaticPath}/music/missing.mod", 0, 2, false);
    Load();
    const orv::cSoundManager& sound = *orv::g_pSoundManager;
    EXPECT_EQ(sound.m_MusicBuffers.Count(), 3u) << "the default, tunes and whole";
    const unsigned buffer = sound.m_MusicBuffers.Find("tunes");
    ASSERT_NE(buffer, 0u);
    for (int i = 0; i < 5; ++i)
    {
        const unsigned slot = sound.m_Musics.Find("music00" + std::to_string(i));
        ASSERT_NE(slot, 0u) << i;
        const orv::cMusic* music = sound.m_Musics.GetAt(slot);
        EXPECT_EQ(music->m_iBuffer, buffer);
        EXPECT_EQ(music->m_nStart, 2 * i);
        EXPECT_EQ(music->m_nLength, 2);
    }
    ASSERT_NE(sound.m_Musics.Find("whole"), 0u);
    EXPECT_EQ(sound.m_Musics.GetAt(sound.m_Musics.Find("whole"))->m_iBuffer,
              sound.m_MusicBuffers.Find("whole"));
    // A tune whose module cannot be read is not entered at all, and the buffer count above shows
    // that it leaves no buffer either.
    EXPECT_EQ(sound.m_Musics.Find("lost"), 0u);
}

TEST_F(LoaderTest, TuneNumbersFromScriptsThatWouldWrapAreNegative)
{
    ASSERT_NE(orv::g_pSoundManager, nullptr);
    CopyBundled("music/music.mod", "music/tunes.mod");
    MakeWidget(false, false);
    // 2^32 + 2 is not order 2 nor 2.5 order 2; whole numbers in range pass as they are.
    ASSERT_TRUE(orv::g_pScript->DoString(
        "cLoadMusic('wrapped', '{StaticPath}/music/tunes.mod', 4294967298, 2.5, false)\n"
        "cLoadMusic('plain', '{StaticPath}/music/tunes.mod', 4, 2, false)\n"))
        << m_Log.All();
    // The loaders made by the script calls wait in the same queue as those made with new, so the
    // same call runs them.
    Load();
    const orv::cSoundManager& sound = *orv::g_pSoundManager;
    ASSERT_NE(sound.m_Musics.Find("wrapped"), 0u) << m_Log.All();
    // Cut to 32 bits, 4294967298 would become 2 and pass for a real order; -1 marks it as unusable
    // while the tune is still entered. The length 2.5 is treated likewise, not rounded to 2.
    EXPECT_EQ(sound.m_Musics.GetAt(sound.m_Musics.Find("wrapped"))->m_nStart, -1);
    EXPECT_EQ(sound.m_Musics.GetAt(sound.m_Musics.Find("wrapped"))->m_nLength, -1);
    ASSERT_NE(sound.m_Musics.Find("plain"), 0u);
    EXPECT_EQ(sound.m_Musics.GetAt(sound.m_Musics.Find("plain"))->m_nStart, 4);
    EXPECT_EQ(sound.m_Musics.GetAt(sound.m_Musics.Find("plain"))->m_nLength, 2);
}

TEST_F(LoaderTest, ScenesLoadOnceWithTheirCameras)
{
    file3ds::cFileDesc desc;
    file3ds::cCameraDesc camera;
    camera.strName = "camera";
    camera.vPosition = vec3(0, -50, 40);
    // The scene file holds a camera and no meshes, which is enough for it to load.
    desc.Cameras = {camera};
    Write3DS("scene/menu.3ds", desc);
    MakeWidget(false, false);
    new cLoadScene("{StaticPath}/scene/menu.3ds");
    new cLoadScene("{StaticPath}/scene/menu.3ds");
    Load();
    // The default scene and "menu"; a second read of the same file under a new entry would make
    // three.
    EXPECT_EQ(GetScenes()->Count(), 2u);
    const cScene* scene = GetScenes()->GetByName("menu");
    ASSERT_NE(scene, GetScenes()->Default());
    EXPECT_NE(scene->FindCamera("camera"), 0u);
}

} // namespace
