// Mesh objects of an open .3ds file as the surfaces of a mesh, with their per-frame placements.
#include <cstring>
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include "core/log.h"
#include "core/native_path.h"
#include "graphics/data_manager_middle.h"
#include "graphics/file3ds.h"
#include "graphics/keyframe_track.h"
#include "graphics/mesh.h"

namespace
{

const char* const kSender = "cDataManagerMiddle";

// Frame numbers come from the file unchecked; longer motions are cut (5 minutes at 30 frames a
// second), since every frame costs a matrix per surface.
constexpr uint32_t kMaxFrames = 9000;

// Copies the tcb part of a lib3ds key and leaves Value for the caller to fill. Frame numbers are
// signed there but unsigned here, so a negative one becomes 0; a plain cast would turn -1 into
// 4294967295.
template <class T, class K> cTrackKey<T> Head(const K* k)
{
    cTrackKey<T> key;
    key.nFrame = k->tcb.frame < 0 ? 0u : static_cast<uint32_t>(k->tcb.frame);
    key.nFlags = k->tcb.flags;
    key.fTension = k->tcb.tens;
    key.fContinuity = k->tcb.cont;
    key.fBias = k->tcb.bias;
    key.fEaseTo = k->tcb.ease_to;
    key.fEaseFrom = k->tcb.ease_from;
    return key;
}

void CopyTrack(const Lib3dsLin3Track& track, cVectorTrack& out)
{
    for (const Lib3dsLin3Key* k = track.keyL; k; k = k->next)
    {
        out.push_back(Head<vec3>(k));
        out.back().Value = vec3(k->value[0], k->value[1], k->value[2]);
    }
}

// Expects an object node, since it reads node.data.object; ConvertObject asks for that type when
// it looks the node up. Keys are appended, so the motion must start empty.
void CopyMotion(const Lib3dsNode& node, cMotion& motion)
{
    const Lib3dsObjectData& d = node.data.object;
    motion.vPivot = vec3(d.pivot[0], d.pivot[1], d.pivot[2]);
    CopyTrack(d.pos_track, motion.Position);
    CopyTrack(d.scl_track, motion.Scale);
    for (const Lib3dsQuatKey* k = d.rot_track.keyL; k; k = k->next)
    {
        motion.Rotation.push_back(Head<cAxisAngle>(k));
        // The axis is kept and the angle changes sign: a key of 0.5 about z is stored as -0.5
        // about z.
        motion.Rotation.back().Value = {vec3(k->axis[0], k->axis[1], k->axis[2]), -k->angle};
    }
}

// Expands along the first row of the 3x3 axes; the translation row plays no part. Below zero means
// mirrored axes: a diagonal of 1, 1, -1 gives -1.
float Determinant(const Lib3dsMatrix m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Puts each float together from four little-endian bytes, so neither host byte order nor alignment
// matters: 00 00 80 3F gives 0x3F800000, which is 1.0. The caller must make sure that 12 bytes are
// there from `at` on.
vec3 RawPoint(const std::vector<unsigned char>& bytes, size_t at)
{
    float v[3];
    for (int i = 0; i < 3; ++i)
    {
        uint32_t bits = 0;
        for (int b = 0; b < 4; ++b)
            bits |= static_cast<uint32_t>(bytes[at + 4 * i + b]) << (8 * b);
        std::memcpy(&v[i], &bits, sizeof bits);
    }
    return vec3(v[0], v[1], v[2]);
}

void ConvertObject(orv::cFile3DS& file, const orv::string& name, cMesh::cSurface& s)
{
    s.m_strName = name;
    // The geometry changes, so an earlier upload no longer matches it.
    s.m_pVertexBuffer = s.m_pIndexBuffer = nullptr;
    s.m_nBaseVertex = s.m_nStartIndex = 0;
    s.m_nPrimitive = orv::cRender::e_TriangleList;

    Lib3dsMesh* mesh = lib3ds_file_mesh_by_name(file.m_pDatabase, name.c_str());
    const cFile3DSIndex::cMeshEntry* entry = file.m_Index.FindMesh(name);
    // Both are needed: the lib3ds mesh for the geometry, the index entry for the raw points and
    // the dropped faces. On failure the surface keeps its name and one frame but no geometry, so
    // drawing skips it.
    if (!mesh || !entry)
    {
        orv::LogError(kSender, "[ReadMesh3DS] Mesh object %s missing from the database: %s\n", name,
                      orv::ShownPath(file.m_File));
        s.m_Vertices.clear();
        s.m_Indices.clear();
        s.m_Frames.assign(1, mat4());
        return;
    }

    // lib3ds mirrors the vertices of an object whose axes are left-handed; the conversion wants them
    // as the file holds them.
    const bool raw = Determinant(mesh->matrix) < 0.0f && entry->nPointsAt && entry->nPoints == mesh->points;
    s.m_Vertices.resize(mesh->points);
    for (unsigned j = 0; j < mesh->points; ++j)
    {
        cMesh::cVertex& v = s.m_Vertices[j];
        // A point is three 4-byte floats, so point 2 starts 24 bytes after nPointsAt. The equal
        // counts that raw requires keep j within the file's own array.
        v.vPosition = raw ? RawPoint(file.m_Bytes, entry->nPointsAt + 12 * size_t(j))
                          : vec3(mesh->pointL[j].pos[0], mesh->pointL[j].pos[1], mesh->pointL[j].pos[2]);
        if (j < mesh->texels)
        {
            v.u = mesh->texelL[j][0];
            v.v = mesh->texelL[j][1];
        }
    }

    const std::vector<uint32_t>& dropped = entry->DroppedFaces;
    s.m_Indices.clear();
    s.m_Indices.reserve(3 * size_t(mesh->faces));
    // Walks the dropped list in step with k, which needs its face numbers ascending and without
    // repeats. With 5 faces and {1, 3} dropped, faces 0, 2 and 4 remain and give 9 indices.
    size_t next = 0;
    for (unsigned k = 0; k < mesh->faces; ++k)
    {
        if (next < dropped.size() && dropped[next] == k)
        {
            ++next;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            s.m_Indices.push_back(mesh->faceL[k].points[c]);
    }
    const unsigned lost = static_cast<unsigned>(dropped.size()) + entry->nHiddenFaces;
    if (lost)
        orv::LogWarn(kSender,
                     "[ReadMesh3DS] %d faces of %s refer to vertices it does not have, dropped: %s\n",
                     static_cast<int>(lost), name, orv::ShownPath(file.m_File));

    mat4 local(mesh->matrix[0][0], mesh->matrix[0][1], mesh->matrix[0][2], 0, //
               mesh->matrix[1][0], mesh->matrix[1][1], mesh->matrix[1][2], 0, //
               mesh->matrix[2][0], mesh->matrix[2][1], mesh->matrix[2][2], 0, //
               mesh->matrix[3][0], mesh->matrix[3][1], mesh->matrix[3][2], 1);
    // ComputeFrames gets the inverse, which takes the vertices from their placement in the file
    // back to the object's own axes, where the keys can move them.
    local.Invert();

    const Lib3dsNode* node = lib3ds_file_node_by_name(file.m_pDatabase, name.c_str(), LIB3DS_OBJECT_NODE);
    if (!node)
    {
        // Without keyframer data the vertices are where they are meant to be drawn.
        s.m_Frames.assign(1, mat4());
        return;
    }
    cMotion motion;
    CopyMotion(*node, motion);
    uint32_t count = GetFrameCount(motion);
    if (count > kMaxFrames)
    {
        orv::LogWarn(kSender, "[ReadMesh3DS] Motion of %s has %d frames, cut to %d: %s\n", name,
                     static_cast<int>(count > 0x7fffffffu ? 0x7fffffffu : count),
                     static_cast<int>(kMaxFrames), orv::ShownPath(file.m_File));
        count = kMaxFrames;
    }
    ComputeFrames(local, motion, count, s.m_Frames);
}

} // namespace

int cDataManagerMiddle::ReadMesh3DS(cMesh* mesh, orv::cFile3DS* file)
{
    if (!file)
    {
        orv::LogWarn(kSender, "[ReadMesh3DS] File not found\n");
        return 2;
    }
    if (!file->HasLists())
    {
        orv::LogWarn(kSender, "[ReadMesh3DS] Meshes not found in file %s\n", orv::ShownPath(file->m_File));
        return 4;
    }
    const std::vector<cFile3DSIndex::cMeshEntry>& objects = file->m_Index.Meshes;
    // One successful call converts the whole list, so a further call on the same file returns 1
    // and leaves the mesh alone, as does a file with an empty list. This test comes before the
    // null check on mesh.
    if (file->m_nNextMesh >= objects.size()) return 1;
    if (!mesh) return 4;
    mesh->m_Surfaces.resize(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        ConvertObject(*file, objects[i].strName, mesh->m_Surfaces[i]);
    file->m_nNextMesh = static_cast<unsigned>(objects.size());
    return 0;
}
