#pragma once
// The chunk ids of the .3ds format that the walk, the writer and the readers deal with. A chunk is a
// 16-bit id and a 32-bit size that counts its own 6-byte header, all little-endian.
#include <cstdint>

namespace file3ds
{

enum eChunk : uint16_t
{
    e_Main = 0x4D4D,
    e_Library = 0x3DAA, // material library files
    e_Project = 0xC23D, // project files
    e_Version = 0x0002,
    e_ColorFloat = 0x0010,

    e_Editor = 0x3D3D,
    e_MeshVersion = 0x3D3E,
    e_Material = 0xAFFF,
    e_MaterialName = 0xA000,
    e_TextureMap = 0xA200,
    e_ReflectionMap = 0xA220,
    e_MapName = 0xA300,
    e_Object = 0x4000,
    e_TriMesh = 0x4100,
    e_Points = 0x4110,
    e_Faces = 0x4120,
    e_TexCoords = 0x4140,
    e_LocalAxes = 0x4160,
    e_Light = 0x4600,
    e_Spot = 0x4610,
    e_Attenuate = 0x4625,
    e_OuterRange = 0x465A,
    e_Camera = 0x4700,

    e_Keyframer = 0xB000,
    e_KeyframerHeader = 0xB00A,
    e_ObjectNode = 0xB002,
    e_CameraNode = 0xB003,
    e_TargetNode = 0xB004,
    e_NodeHeader = 0xB010,
    e_NodeId = 0xB030,
    e_Pivot = 0xB013,
    e_PositionTrack = 0xB020,
    e_RotationTrack = 0xB021,
    e_ScaleTrack = 0xB022,
    e_RollTrack = 0xB024,

    // An id no reader knows: readers step over such a chunk by its size.
    e_Skipped = 0xFFFF,
};

// Key flag bits: each set bit adds one float after the frame and the flags, in this order.
enum eKeyFlag : uint16_t
{
    e_UseTension = 0x01,
    e_UseContinuity = 0x02,
    e_UseBias = 0x04,
    e_UseEaseTo = 0x08,
    e_UseEaseFrom = 0x10,
};

// Node headers name no parent with this id.
constexpr uint16_t kNoParent = 0xFFFF;

} // namespace file3ds
