/*
 * Turns plain descriptions into the bytes of a .3ds file. Write opens the root chunk and passes
 * one cChunkWriter through the helpers, each of which appends its record to the same buffer.
 * Chunks nest like brackets: Begin puts a header with size 0 on a stack of open chunks, and End
 * fills in the size of the innermost one, so each Begin needs its End in reverse order. Data that
 * belongs directly to a chunk goes in before its child chunks.
 */
#include "graphics/file3ds_writer.h"

#include <cstring>

#include "graphics/file3ds_format.h"

namespace file3ds
{

// The start offset is taken before the header is appended, so End can find the size field and
// count the header in.
void cChunkWriter::Begin(uint16_t id)
{
    m_Open.push_back(m_Bytes.size());
    Header(id, 0);
}

void cChunkWriter::End()
{
    // An End with no open chunk does nothing.
    if (m_Open.empty()) return;
    const size_t start = m_Open.back();
    m_Open.pop_back();
    const uint32_t size = static_cast<uint32_t>(m_Bytes.size() - start);
    // The size sits behind the 16-bit id and is stored low byte first. A chunk holding one Dword
    // has size 10, written as 0A 00 00 00.
    for (int i = 0; i < 4; ++i)
        m_Bytes[start + 2 + i] = static_cast<unsigned char>(size >> (8 * i));
}

// Puts nothing on the stack, so when called directly no End will replace the given size.
void cChunkWriter::Header(uint16_t id, uint32_t size)
{
    Word(id);
    Dword(size);
}

void cChunkWriter::Word(uint16_t v)
{
    // Low byte first: 0xB010 is written as 10 B0.
    Byte(static_cast<uint8_t>(v));
    Byte(static_cast<uint8_t>(v >> 8));
}

void cChunkWriter::Dword(uint32_t v)
{
    Word(static_cast<uint16_t>(v));
    Word(static_cast<uint16_t>(v >> 16));
}

void cChunkWriter::Float(float v)
{
    uint32_t bits;
    // Copies the bit pattern without converting the value: 1.0f becomes 0x3F800000, stored as 00
    // 00 80 3F.
    std::memcpy(&bits, &v, sizeof bits);
    Dword(bits);
}

void cChunkWriter::Vector(const vec3& v)
{
    Float(v.x);
    Float(v.y);
    Float(v.z);
}

void cChunkWriter::String(const orv::string& s)
{
    for (char c : s)
        Byte(static_cast<uint8_t>(c));
    Byte(0);
}

namespace
{

void WriteKeyHead(cChunkWriter& w, const cKey& k)
{
    uint16_t flags = 0;
    if (k.fTension != 0.0f) flags |= e_UseTension;
    if (k.fContinuity != 0.0f) flags |= e_UseContinuity;
    if (k.fBias != 0.0f) flags |= e_UseBias;
    w.Dword(static_cast<uint32_t>(k.nFrame));
    w.Word(flags);
    if (flags & e_UseTension) w.Float(k.fTension);
    if (flags & e_UseContinuity) w.Float(k.fContinuity);
    if (flags & e_UseBias) w.Float(k.fBias);
}

// `value` appends only the key's own data; the head before it is the same for each track kind.
// With no keys the track is still written, 20 bytes long with a count of 0.
template <class K, class F> void WriteTrack(cChunkWriter& w, uint16_t id, const std::vector<K>& keys, F value)
{
    w.Begin(id);
    w.Word(0); // track flags
    w.Dword(0);
    w.Dword(0);
    w.Dword(static_cast<uint32_t>(keys.size()));
    for (const K& k : keys)
    {
        WriteKeyHead(w, k);
        value(k);
    }
    w.End();
}

void WriteVectorTrack(cChunkWriter& w, uint16_t id, const std::vector<cVectorKey>& keys)
{
    WriteTrack(w, id, keys, [&](const cVectorKey& k) { w.Vector(k.v); });
}

void WriteNodeHeader(cChunkWriter& w, const orv::string& name)
{
    w.Begin(e_NodeHeader);
    w.String(name);
    w.Word(0);
    w.Word(0);
    w.Word(kNoParent);
    w.End();
}

// An empty name writes no map chunk at all; otherwise the name chunk is nested in the map chunk.
void WriteMap(cChunkWriter& w, uint16_t id, const orv::string& name)
{
    if (name.empty()) return;
    w.Begin(id);
    w.Begin(e_MapName);
    w.String(name);
    w.End();
    w.End();
}

void WriteMesh(cChunkWriter& w, const cMeshDesc& m)
{
    w.Begin(e_Object);
    w.String(m.strName);
    w.Begin(e_TriMesh);
    w.Begin(e_Points);
    w.Word(static_cast<uint16_t>(m.Points.size()));
    for (const vec3& p : m.Points)
        w.Vector(p);
    w.End();
    // Only this chunk is left out when empty; vertices, axes and faces are written even with a
    // count of 0.
    if (!m.TexCoords.empty())
    {
        w.Begin(e_TexCoords);
        w.Word(static_cast<uint16_t>(m.TexCoords.size()));
        for (const auto& t : m.TexCoords)
        {
            w.Float(t[0]);
            w.Float(t[1]);
        }
        w.End();
    }
    w.Begin(e_LocalAxes);
    for (const vec3& row : m.Axes)
        w.Vector(row);
    w.End();
    w.Begin(e_Faces);
    w.Word(static_cast<uint16_t>(m.Faces.size()));
    for (const auto& f : m.Faces)
    {
        w.Word(f[0]);
        w.Word(f[1]);
        w.Word(f[2]);
        w.Word(7); // all three edges visible
    }
    // Closes the faces, then the mesh, then the object.
    w.End();
    w.End();
    w.End();
}

void WriteCamera(cChunkWriter& w, const cCameraDesc& c)
{
    w.Begin(e_Object);
    w.String(c.strName);
    w.Begin(e_Camera);
    // Eight floats in the order IndexFile3DS expects, 32 bytes with no child chunks.
    w.Vector(c.vPosition);
    w.Vector(c.vTarget);
    w.Float(c.fRoll);
    w.Float(c.fLens);
    w.End();
    w.End();
}

void WriteLight(cChunkWriter& w, const cLightDesc& l)
{
    w.Begin(e_Object);
    w.String(l.strName);
    w.Begin(e_Light);
    w.Vector(l.vPosition);
    w.Begin(e_ColorFloat);
    w.Vector(l.vColour);
    w.End();
    if (l.bAttenuate)
    {
        // The chunk has no data, just its 6-byte header; its presence is the setting.
        w.Begin(e_Attenuate);
        w.End();
    }
    if (l.fOuterRange > 0.0f)
    {
        w.Begin(e_OuterRange);
        w.Float(l.fOuterRange);
        w.End();
    }
    if (l.bSpot)
    {
        // This chunk is what makes the light a spot when read back; without it IndexFile3DS lists
        // an omni light.
        w.Begin(e_Spot);
        w.Vector(l.vTarget);
        w.Float(30.0f); // hot spot
        w.Float(45.0f); // fall-off
        w.End();
    }
    w.End();
    w.End();
}

void WriteNodes(cChunkWriter& w, const cFileDesc& desc)
{
    w.Begin(e_Keyframer);
    w.Begin(e_KeyframerHeader);
    w.Word(5);
    w.String("generated");
    w.Dword(100);
    w.End();
    // One numbering runs through all nodes: with one mesh and one camera, the mesh gets 0, the
    // camera 1 and its target 2.
    uint16_t id = 0;
    const auto nodeId = [&]
    {
        w.Begin(e_NodeId);
        w.Word(id++);
        w.End();
    };
    for (const cMeshDesc& m : desc.Meshes)
    {
        if (!m.bNode) continue;
        w.Begin(e_ObjectNode);
        nodeId();
        WriteNodeHeader(w, m.strName);
        w.Begin(e_Pivot);
        w.Vector(m.vPivot);
        w.End();
        WriteVectorTrack(w, e_PositionTrack, m.Position);
        WriteTrack(w, e_RotationTrack, m.Rotation,
                   [&](const cRotationKey& k)
                   {
                       w.Float(k.fAngle);
                       w.Vector(k.vAxis);
                   });
        WriteVectorTrack(w, e_ScaleTrack, m.Scale);
        w.End();
    }
    for (const cCameraDesc& c : desc.Cameras)
    {
        if (!c.bNode) continue;
        w.Begin(e_CameraNode);
        nodeId();
        WriteNodeHeader(w, c.strName);
        WriteVectorTrack(w, e_PositionTrack, c.Position);
        WriteTrack(w, e_RollTrack, c.Roll, [&](const cScalarKey& k) { w.Float(k.f); });
        w.End();
        // The target node bears the camera's name, so only the chunk id tells the two apart.
        w.Begin(e_TargetNode);
        nodeId();
        WriteNodeHeader(w, c.strName);
        WriteVectorTrack(w, e_PositionTrack, c.Target);
        w.End();
    }
    w.End();
}

} // namespace

std::vector<unsigned char> Write(const cFileDesc& desc)
{
    cChunkWriter w;
    w.Begin(e_Main);
    w.Begin(e_Version);
    w.Dword(3);
    w.End();
    if (desc.bEditor)
    {
        w.Begin(e_Editor);
        w.Begin(e_MeshVersion);
        w.Dword(3);
        w.End();
        for (const cMaterialDesc& m : desc.Materials)
        {
            w.Begin(e_Material);
            w.Begin(e_MaterialName);
            w.String(m.strName);
            w.End();
            WriteMap(w, e_TextureMap, m.strTexture);
            WriteMap(w, e_ReflectionMap, m.strReflection);
            w.End();
        }
        for (const cMeshDesc& m : desc.Meshes)
            WriteMesh(w, m);
        for (const cCameraDesc& c : desc.Cameras)
            WriteCamera(w, c);
        for (const cLightDesc& l : desc.Lights)
            WriteLight(w, l);
        w.End();
    }
    // Checked beforehand so that no empty keyframer section is written. This does not depend on
    // bEditor: nodes are written even when the editor section is left out.
    bool nodes = false;
    for (const cMeshDesc& m : desc.Meshes)
        nodes = nodes || m.bNode;
    for (const cCameraDesc& c : desc.Cameras)
        nodes = nodes || c.bNode;
    if (nodes) WriteNodes(w, desc);
    w.End();
    return w.Bytes();
}

} // namespace file3ds
