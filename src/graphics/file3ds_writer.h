#pragma once
// Writes .3ds files from plain descriptions: the models, bound files and scenes our generator makes,
// and the files the readers' tests build (the low-level writer also crafts broken chunk trees).
#include <array>
#include <cstdint>
#include <vector>

#include "core/string.h"
#include "core/vec.h"

namespace file3ds
{

// Chunks are written as they are opened and closed; End fills in the size.
class cChunkWriter
{
public:
    void Begin(uint16_t id);
    void End();
    // A header with a size of the caller's choice, for files that must be broken.
    void Header(uint16_t id, uint32_t size);

    void Byte(uint8_t v) { m_Bytes.push_back(v); }
    void Word(uint16_t v);
    void Dword(uint32_t v);
    void Float(float v);
    void Vector(const vec3& v);
    void String(const orv::string& s); // with its terminating zero

    const std::vector<unsigned char>& Bytes() const { return m_Bytes; }

private:
    std::vector<unsigned char> m_Bytes;
    std::vector<size_t> m_Open;
};

// Keys: frame numbers are signed in the file. Tension, continuity and bias are written when non-zero.
struct cKey
{
    int32_t nFrame = 0;
    float fTension = 0.0f, fContinuity = 0.0f, fBias = 0.0f;
};
struct cVectorKey : cKey
{
    vec3 v;
};
struct cRotationKey : cKey
{
    vec3 vAxis{0.0f, 0.0f, 1.0f};
    float fAngle = 0.0f; // radians, as the file holds them
};
struct cScalarKey : cKey
{
    float f = 0.0f;
};

struct cMaterialDesc
{
    orv::string strName;
    orv::string strTexture;    // first texture map; none when empty
    orv::string strReflection; // reflection map; none when empty
};

struct cMeshDesc
{
    orv::string strName;
    std::vector<vec3> Points;
    std::vector<std::array<float, 2>> TexCoords;
    std::vector<std::array<uint16_t, 3>> Faces;
    // Local coordinate system: x, y and z axis, origin.
    std::array<vec3, 4> Axes{vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 0, 1), vec3(0, 0, 0)};
    // A keyframer node with the tracks below.
    bool bNode = false;
    vec3 vPivot;
    std::vector<cVectorKey> Position, Scale;
    std::vector<cRotationKey> Rotation;
};

struct cCameraDesc
{
    orv::string strName;
    vec3 vPosition, vTarget;
    float fRoll = 0.0f, fLens = 50.0f;
    // Camera and target nodes with the tracks below.
    bool bNode = false;
    std::vector<cVectorKey> Position, Target;
    std::vector<cScalarKey> Roll; // degrees
};

struct cLightDesc
{
    orv::string strName;
    vec3 vPosition;
    vec3 vColour{1.0f, 1.0f, 1.0f};
    bool bSpot = false;
    vec3 vTarget; // of a spot light
    bool bAttenuate = false;
    float fOuterRange = 0.0f; // written when positive
};

struct cFileDesc
{
    bool bEditor = true; // without it the file holds no editor section at all
    std::vector<cMaterialDesc> Materials;
    std::vector<cMeshDesc> Meshes;
    std::vector<cCameraDesc> Cameras;
    std::vector<cLightDesc> Lights;
};

// Materials, then mesh, camera and light objects, each in the given order; a keyframer section when
// an object has a node.
std::vector<unsigned char> Write(const cFileDesc& desc);

} // namespace file3ds
