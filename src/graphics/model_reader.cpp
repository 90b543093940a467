// Models: the first material and the meshes of a .3ds file, completed through the model cache.
#include <lib3ds/file.h>
#include <lib3ds/material.h>

#include "core/bit_stream.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/native_path.h"
#include "graphics/data_manager_middle.h"
#include "graphics/file3ds.h"
#include "graphics/material.h"
#include "graphics/mesh.h"
#include "graphics/model_cache.h"

namespace
{

const char* const kSender = "cDataManagerMiddle";

} // namespace

// Each successful call takes the next name from the file's material list, so repeated calls on one
// open file walk through it. The result is 0 when a material was taken, 1 when the list is used
// up, 2 for a null file, and 4 when the file has no lists or there is no target. A null target
// does not use up a name.
int cDataManagerMiddle::ReadMaterial3DS(orv::cFile3DS* file, cMaterial* target)
{
    if (!file)
    {
        orv::LogWarn(kSender, "[ReadMaterial3DS] File not found\n");
        return 2;
    }
    if (!file->HasLists())
    {
        orv::LogWarn(kSender, "[ReadMaterial3DS] Materials not found in file %s\n", orv::ShownPath(file->m_File));
        return 4;
    }
    const std::vector<orv::string>& names = file->m_Index.Materials;
    if (file->m_nNextMaterial >= names.size()) return 1;
    if (!target) return 4;
    const orv::string& name = names[file->m_nNextMaterial++];
    target->m_strName = name;
    // A listed name that the database cannot find still counts as read: both texture names become
    // empty and the result is 0.
    const Lib3dsMaterial* material = lib3ds_file_material_by_name(file->m_pDatabase, name.c_str());
    target->m_strDiffuse = material ? material->texture1_map.name : "";
    target->m_strReflection = material ? material->reflection_map.name : "";
    return 0;
}

int cDataManagerMiddle::ReadModel(const orv::filename& file, cMesh* mesh, cMaterial* material)
{
    orv::cFile3DS* model = OpenFile3DS(file);
    if (!model) return 2;

    const orv::filename cachePath = GetModelCachePath(file, model->m_nSize, model->m_nCrc);
    orv::cBitStream cache;
    if (orv::cFileSystem().Exist(cachePath)) orv::LoadBitStream(&cache, cachePath);

    if (material) ReadMaterial3DS(model, material);
    if (mesh)
    {
        ReadMesh3DS(mesh, model);
        // The expected size is worked out from the mesh, so it can be asked for only after
        // ReadMesh3DS has run. With no cache file the stream stays at zero bytes, which is why the
        // rebuild below reports a wrong size only above zero.
        const bool sized = cache.GetByteCount() == GetModelCacheSize(*mesh);
        if (!sized || !ReadModelCache(cache, *mesh))
        {
            if (sized)
                orv::LogWarn(kSender, "ReadModel. Damaged cache rebuilt: %s\n", orv::ShownPath(file));
            else if (cache.GetByteCount() > 0)
                orv::LogWarn(kSender, "ReadModel. Unexpected size of cache: %s\n", orv::ShownPath(file));
            // Rejected bytes must go first, because the new cache is built in the same stream and
            // then saved from it.
            cache.Clear();
            ComputeModelCache(*mesh, cache);
            orv::filename folder(cachePath.dir());
            orv::cFileSystem().CreateFolder(folder);
            // The cache can always be rebuilt, and a file of the wrong size is refused: no syncs.
            orv::SaveBitStream(&cache, cachePath, orv::e_SaveUnsynced);
        }
        mesh->UpdateBounds();
        mesh->CreateBuffers();
    }
    CloseFile3DS(model);
    return 0;
}
