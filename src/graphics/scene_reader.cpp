// Scene files: every camera with its tracks, every spot and omni light as a point light.
#include <cmath>
#include <lib3ds/file.h>
#include <lib3ds/light.h>

#include "core/log.h"
#include "core/native_path.h"
#include "graphics/data_manager_middle.h"
#include "graphics/file3ds.h"

namespace
{

const char* const kSender = "cDataManagerMiddle";

} // namespace

// Hands out one light per call, spots before omnis, and moves a cursor kept in the file object, so
// callers repeat it until the result is not 0. The result is 1 once both lists are used up.
int cDataManagerMiddle::ReadLight3DS(orv::cFile3DS* file, cScene::cLight* target)
{
    if (!file)
    {
        orv::LogWarn(kSender, "[ReadLight3DS] File not found\n");
        return 2;
    }
    if (!file->HasLists())
    {
        orv::LogWarn(kSender, "[ReadLight3DS] Omni lights not found in file %s\n", orv::ShownPath(file->m_File));
        return 4;
    }
    const cFile3DSIndex& index = file->m_Index;
    const bool spot = file->m_nNextSpot < index.SpotLights.size();
    if (!spot && file->m_nNextOmni >= index.OmniLights.size()) return 1;
    // Tested before a cursor moves, so a call without a target uses up no light.
    if (!target) return 4;
    const cFile3DSIndex::cLightEntry& entry =
        spot ? index.SpotLights[file->m_nNextSpot++] : index.OmniLights[file->m_nNextOmni++];

    target->m_strName = entry.strName;
    target->m_fPoint = 1.0f;
    target->m_fRange = 200.0f;
    const Lib3dsLight* light = lib3ds_file_light_by_name(file->m_pDatabase, entry.strName.c_str());
    // The entry still counts as read: colour and position stay as the caller passed them in.
    if (!light) return 0;
    target->r = light->color[0];
    target->g = light->color[1];
    target->b = light->color[2];
    target->m_vPosition = vec3(light->position[0], light->position[1], light->position[2]);
    // A range of 0 would make the renderer's linear attenuation 1 / range infinite.
    const float range = light->outer_range;
    if (entry.bAttenuate && std::isfinite(range) && range > 0.0f) target->m_fRange = range;
    return 0;
}

int cDataManagerMiddle::ReadScene(cScene* scene, const orv::filename& file)
{
    orv::cFile3DS* model = OpenFile3DS(file);
    if (!model) return 2;
    if (!scene)
    {
        CloseFile3DS(model);
        return 4;
    }
    cCamera camera;
    // Any result other than 0 ends the loop, so a file without cameras is no error.
    while (ReadCamera3DS(&camera, model) == 0)
    {
        scene->AddCamera(camera);
        // The scene holds a copy, so these tracks can be emptied for the next read.
        camera.m_PositionTrack.Clear();
        camera.m_TargetTrack.Clear();
        camera.m_UpTrack.Clear();
    }
    cScene::cLight light;
    while (ReadLight3DS(model, &light) == 0)
    {
        scene->AddLight(light);
        // Starts afresh, because ReadLight3DS may leave the colour and position untouched.
        light = cScene::cLight();
    }
    CloseFile3DS(model);
    return 0;
}
