// Cameras of .3ds scene files with their keyframe tracks.
#include <lib3ds/camera.h>
#include <lib3ds/file.h>
#include <lib3ds/node.h>

#include "core/log.h"
#include "core/native_path.h"
#include "graphics/camera.h"
#include "graphics/data_manager_middle.h"
#include "graphics/file3ds.h"

namespace
{

const char* const kSender = "cDataManagerMiddle";

// Keyframe frames as seconds; negative frames from a broken file count as frame 0.
float Knot(const Lib3dsTcb& tcb)
{
    // Tracks run at 30 frames a second, so frame 45 becomes 1.5 seconds.
    return tcb.frame < 0 ? 0.0f : static_cast<float>(tcb.frame) / 30.0f;
}

// Copies the node's position keys into the track, or adds the still value at time 0 when there are
// none. The track therefore ends up with at least one point, which cCamera::GetView needs before
// it uses the tracks.
void AddKeys(curve_CatmullRomSpline<vec3>& track, const Lib3dsNode* node, const Lib3dsLin3Track* keys,
             const float* still)
{
    if (node)
        for (const Lib3dsLin3Key* k = keys->keyL; k; k = k->next)
            track.AddPoint(vec3(k->value[0], k->value[1], k->value[2]), Knot(k->tcb));
    if (!track.GetCount()) track.AddPoint(vec3(still[0], still[1], still[2]), 0.0f);
}

} // namespace

// Reads one camera per call, moving the file's m_nNextCamera cursor on. Returns 0 when a camera
// was read, 1 when none are left, 2 without a file, and 4 without lists or a target camera. Keys
// are added to whatever the tracks already hold, so pass a fresh camera.
int cDataManagerMiddle::ReadCamera3DS(cCamera* camera, orv::cFile3DS* file)
{
    if (!file)
    {
        orv::LogWarn(kSender, "[ReadCamera3DS] File not found\n");
        return 2;
    }
    if (!file->HasLists())
    {
        orv::LogWarn(kSender, "[ReadCamera3DS] Cameras not found in file %s\n", orv::ShownPath(file->m_File));
        return 4;
    }
    const std::vector<orv::string>& names = file->m_Index.Cameras;
    if (file->m_nNextCamera >= names.size()) return 1;
    // Tested before the cursor moves, so a call without a target does not skip a camera.
    if (!camera) return 4;
    const orv::string& name = names[file->m_nNextCamera++];
    Lib3dsFile* db = file->m_pDatabase;
    const Lib3dsCamera* object = lib3ds_file_camera_by_name(db, name.c_str());
    const Lib3dsNode* node = lib3ds_file_node_by_name(db, name.c_str(), LIB3DS_CAMERA_NODE);
    const Lib3dsNode* target = lib3ds_file_node_by_name(db, name.c_str(), LIB3DS_TARGET_NODE);
    const float origin[3] = {0.0f, 0.0f, 0.0f};

    // A camera without a keyframer node is named after its object.
    camera->m_strName = node ? orv::string(node->name) : name;
    AddKeys(camera->m_PositionTrack, node, node ? &node->data.camera.pos_track : nullptr,
            object ? object->position : origin);
    AddKeys(camera->m_TargetTrack, target, target ? &target->data.target.pos_track : nullptr,
            object ? object->target : origin);
    if (node)
        for (const Lib3dsLin1Key* k = node->data.camera.roll_track.keyL; k; k = k->next)
        {
            const float t = Knot(k->tcb);
            // Roll turns about the line of sight at the key's own time, so the position and target
            // tracks must be filled first.
            const vec3 d =
                (camera->m_TargetTrack.GetValue(t) - camera->m_PositionTrack.GetValue(t)).Normalize();
            const mat4 roll = mat4().SetRotationAxisXYZ(k->value * 0.017453292f, d.x, d.y, d.z);
            // World up is turned without being made perpendicular to the view; LookAt does that
            // when the track is played.
            camera->m_UpTrack.AddPoint(TransformCoord(vec3(0.0f, 0.0f, 1.0f), roll), t);
        }
    if (!camera->m_UpTrack.GetCount()) camera->m_UpTrack.AddPoint(vec3(0.0f, 0.0f, 1.0f), 0.0f);
    return 0;
}
