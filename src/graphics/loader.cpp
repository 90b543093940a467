/*
 * Defines the load jobs that scripts create, one class per kind of asset. A job registers itself
 * when constructed and does its work later in Read, which puts the results into the global
 * managers under the job's key. ListPictures names in advance the picture files a Read would need,
 * so it has to apply the same tests as that Read. Has is the shared test for assets that are
 * already present, and it is what keeps several jobs from loading the same thing twice.
 */
#include "graphics/loader.h"

#include <memory>

#include "core/file_system.h"
#include "core/log.h"
#include "core/native_path.h"
#include "core/script.h"
#include "core/sound.h"
#include "graphics/body.h"
#include "graphics/body_manager.h"
#include "graphics/data_manager.h"
#include "graphics/data_manager_kv.h"
#include "graphics/data_manager_middle.h"
#include "graphics/loading_widget.h"
#include "graphics/material.h"
#include "graphics/mesh.h"
#include "graphics/mesh_manager.h"
#include "graphics/scene.h"
#include "graphics/texture.h"

cLoadData* g_pCurrentLoader = nullptr;
std::vector<orv::string> g_BrickMeshes;
std::vector<orv::string> g_BrickMaterials;

namespace
{

// Loaders made while no loading widget exists: nobody runs them, but Lua holds them and must not
// free them either, so they stay here until the end.
std::vector<std::unique_ptr<cLoadData>>& Unqueued()
{
    // Built on first use, so it is ready however early a loader is constructed.
    static std::vector<std::unique_ptr<cLoadData>> loaders;
    return loaders;
}

// Whether the container holds an element of that name, the default included (Find alone gives the
// default's slot 0 for a miss too).
template <class T> bool Has(const orv::cContainerPtr<T>* container, const orv::string& name)
{
    // A missing manager counts as not holding the name, so callers that must not go on without one
    // test for it themselves.
    if (!container) return false;
    // Slot 0 means either a miss or the default itself, so only then are names compared: a default
    // called "stone" is found as "stone", while "wood" gives false.
    if (container->Find(name) != 0) return true;
    const T* fallback = container->Default();
    return fallback && orv::cContainerName<T>::Of(*fallback) == name;
}

bool Exists(const orv::filename& file)
{
    return orv::cFileSystem().Exist(file);
}

// A file beside `file`: the same folder with another base name (no extension).
orv::filename Beside(const orv::filename& file, const orv::string& name)
{
    // No separator is put between the two, so dir() has to end with one.
    return orv::filename(file.dir() + name);
}

// Appends a material of that name to the manager, which owns it; its id is its slot.
cMaterial* AddMaterial(cMaterialManager& materials, const orv::string& name)
{
    cMaterial* material = new cMaterial(name);
    // The slot is known only after Add, so the id is set here and not at construction.
    material->m_nId = static_cast<int>(materials.Add(material));
    return material;
}

} // namespace

// Ownership of `this` is handed on, so loaders must be created with new and not deleted by their
// creator. The derived part is not constructed yet at this point, so the receiver may store the
// pointer but not run it.
cLoadData::cLoadData(const orv::string& file, bool asDefault) : m_File(file), m_bDefault(asDefault)
{
    if (g_pLoadingWidget)
    {
        g_pLoadingWidget->AddLoader(this);
        return;
    }
    orv::LogWarn("cLoadData", "cLoadingWidget is unavailable. Memory leak!\n");
    Unqueued().emplace_back(this);
}

cLoadData::~cLoadData() = default;

void cLoadData::Read() {}

void cLoadData::ListPictures(std::vector<orv::filename>&) const {}

// Destroys the loaders that no widget took over. Pointers to them that scripts still hold are dead
// afterwards, so no script may use them after this call.
void DeleteUnqueuedLoaders()
{
    Unqueued().clear();
}

cLoadTexture::cLoadTexture(const orv::string& file) : cLoadData(file) {}

void cLoadTexture::Read()
{
    if (!Has(orv::g_pTextureManager, GetKey())) cDataManagerMiddle::ReadTexture(m_File);
}

void cLoadTexture::ListPictures(std::vector<orv::filename>& files) const
{
    // The same test as in Read, so no picture is listed that Read would then leave unread.
    if (Has(orv::g_pTextureManager, GetKey())) return;
    const orv::filename file = cDataManagerMiddle::FindTextureFile(m_File);
    if (!file.empty()) files.push_back(file);
}

cLoadScene::cLoadScene(const orv::string& file) : cLoadData(file) {}

void cLoadScene::Read()
{
    cSceneManager* scenes = GetScenes();
    if (!scenes || Has(scenes, GetKey())) return;
    cDataManagerMiddle::ReadScene(new cScene(GetKey(), false), m_File);
}

cLoadSound::cLoadSound(const orv::string& file, bool asDefault) : cLoadData(file, asDefault) {}

void cLoadSound::Read()
{
    orv::cDataManager::cSoundRecord record;
    record.m_nMax = m_nParameters;
    // The buffer object is made only after a complete read, so a failed file leaves no entry under
    // the key.
    if (orv::cDataManager::ReadSoundBuffer(&record, m_File) == orv::cDataManager::e_Done)
        new orv::cSoundManager::cSoundBuffer(GetKey(), record.m_hSample, m_bDefault);
}

cLoadMusic::cLoadMusic(const orv::string& file, bool asDefault) : cLoadData(file, asDefault) {}

cLoadMusic::cLoadMusic(const orv::string& musicName, const orv::string& file, int startOrder, int length,
                       bool asDefault)
    : cLoadData(file, asDefault), m_strMusic(musicName), m_nStart(startOrder), m_nLength(length)
{
}

void cLoadMusic::Read()
{
    orv::cSoundManager* sound = orv::g_pSoundManager;
    if (!sound) return;
    const orv::string& key = GetKey();
    // The buffer is shared by key: several loaders may cut different pieces from one file, which
    // is read once, while each of them adds its own cMusic.
    if (!Has(&sound->m_MusicBuffers, key))
    {
        orv::cDataManager::cMusicRecord record;
        // Leaving here means no cMusic is made that refers to a buffer which does not exist.
        if (orv::cDataManager::ReadMusicBuffer(&record, m_File) != orv::cDataManager::e_Done) return;
        new orv::cSoundManager::cMusicBuffer(key, record.m_hMusic, m_bDefault);
    }
    // Without a music name the piece takes the file's key and no start or length is passed on.
    if (m_strMusic.empty())
        new orv::cMusic(key, key, m_bDefault);
    else
        new orv::cMusic(m_strMusic, key, m_nStart, m_nLength, m_bDefault);
}

cLoadMesh::cLoadMesh(const orv::string& file) : cLoadData(file) {}

// Loads a model together with what lies beside it: textures, a .phs body and a .lua script. Mesh
// and material are created first and filled by ReadModel; a part that is switched off by a flag,
// already present or without a manager is passed as null. When ReadModel fails, none of the files
// beside it are looked at.
void cLoadMesh::Read()
{
    const orv::string& key = GetKey();
    cMeshManager* meshes = GetMeshes();
    cMaterialManager* materials = GetMaterials();
    cMesh* mesh = nullptr;
    cMaterial* material = nullptr;
    if (!(m_nFlags & e_NoMesh) && meshes && !Has(meshes, key)) mesh = new cMesh(key, m_bDefault);
    if (!(m_nFlags & e_NoMaterial) && materials && !Has(materials, key))
        material = AddMaterial(*materials, key);

    if (cDataManagerMiddle::ReadModel(m_File, mesh, material) != 0) return;

    if (material)
    {
        // The model reader names it after the file's material.
        material->m_strName = key;
        // The name has to be the key again, as later loaders look the material up by it through
        // Has.
        if (!(m_nFlags & e_NoTextures))
        {
            // Two passes, diffuse then reflection; a material without a texture name keeps none.
            const orv::string names[2] = {material->m_strDiffuse, material->m_strReflection};
            for (int i = 0; i < 2; ++i)
            {
                if (names[i].empty()) continue;
                const orv::filename path = Beside(m_File, names[i]);
                // Textures are looked up by base name without folder, so models in different
                // folders that name the same texture share the one loaded first.
                if (!Has(orv::g_pTextureManager, path.name())) cDataManagerMiddle::ReadTexture(path);
                if (i == 0)
                    material->SetDiffuse(path.name());
                else
                    material->SetReflection(path.name());
            }
        }
    }

    orv::filename bounds = m_File;
    bounds.replace_ext("phs");
    // The body is optional: no file means no cBody, and a failed read is only logged, so the
    // script below still runs.
    if (Exists(bounds))
    {
        cBody* body = new cBody(key, m_bDefault);
        if (cDataManagerKV::ReadBody(body, bounds) != 0)
            orv::LogWarn("cLoadMesh", "Read: cDataManagerKV::ReadBody failed: %s\n", orv::ShownPath(bounds));
    }

    orv::filename script = m_File;
    script.replace_ext("lua");
    // Runs last, so the script finds the mesh, material and body of this key already created.
    if (Exists(script) && orv::g_pScript) orv::g_pScript->LoadFile(script);
}

cLoadBrickMesh::cLoadBrickMesh(const orv::string& file) : cLoadMesh(file) {}

void cLoadBrickMesh::Read()
{
    // The key is listed after the base class has done its work, so the list follows the order in
    // which the loaders run. Repeated keys are not filtered out.
    cLoadMesh::Read();
    // A mesh that failed to load is looked up as the manager's default, which the game skips.
    g_BrickMeshes.push_back(GetKey());
}

cLoadBrickMaterial::cLoadBrickMaterial(const orv::string& file) : cLoadData(file) {}

orv::string cLoadBrickMaterial::MaterialKey() const
{
    // Only one underscore is removed. The name "_" becomes empty, which Read and ListPictures both
    // turn away.
    orv::string key = GetKey();
    // "brick_" and "brick" name the same material.
    if (!key.empty() && key.back() == '_') key.pop_back();
    return key;
}

void cLoadBrickMaterial::ListPictures(std::vector<orv::filename>& files) const
{
    const orv::string key = MaterialKey();
    cMaterialManager* materials = GetMaterials();
    if (!materials || key.empty() || Has(materials, key)) return;
    // Diffuse first, then reflection, the order in which Read asks for them; a picture that is not
    // found is left out.
    for (const orv::string& name : {key, key + "_"})
    {
        const orv::filename file = cDataManagerMiddle::FindTextureFile(Beside(m_File, name));
        if (!file.empty()) files.push_back(file);
    }
}

void cLoadBrickMaterial::Read()
{
    const orv::string key = MaterialKey();
    cMaterialManager* materials = GetMaterials();
    // When both "brick" and "brick_" have a loader, the first one to run makes the material and
    // the second stops here, so the key is listed once.
    if (!materials || key.empty() || Has(materials, key)) return;

    g_BrickMaterials.push_back(key);
    cMaterial* material = AddMaterial(*materials, key);
    material->m_strDiffuse = key;
    material->m_strReflection = key + "_";
    // SetDiffuse is called only when the texture was read; the name set above stays either way.
    if (cDataManagerMiddle::ReadTexture(Beside(m_File, key)) == 0) material->SetDiffuse(key);
    // A brick without a reflection picture of its own uses the shared "box_" instead, which this
    // loader does not load itself.
    if (cDataManagerMiddle::ReadTexture(Beside(m_File, key + "_")) == 0)
        material->SetReflection(key + "_");
    else
        material->SetReflection("box_");
}
