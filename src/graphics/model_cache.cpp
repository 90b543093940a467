/*
 * Computes normals and bounds for a mesh, writes them to a stream and reads them back, and builds
 * the cache file's name. The stream holds no counts, so the mesh must already have its surfaces
 * and vertices when it is read. Reader and writer go through the fields in the same order, and
 * GetModelCacheSize must change along with them.
 */
#include "graphics/model_cache.h"

#include <cmath>
#include <cstdio>
#include <zlib.h>

#include "core/bit_stream.h"
#include "core/paths.h"
#include "graphics/mesh.h"

namespace
{

void WriteVector(orv::cBitStream& s, const vec3& v)
{
    s.WriteFloat(v.x);
    s.WriteFloat(v.y);
    s.WriteFloat(v.z);
}

// x and y are read in declarations of their own because the order in which call arguments are
// evaluated is not fixed.
vec3 ReadVector(orv::cBitStream& s)
{
    const float x = s.ReadFloat(), y = s.ReadFloat();
    return vec3(x, y, s.ReadFloat());
}

// The model's path relative to {StaticPath}, or its full path without drive and root, with
// separators as "/" and "." or ".." folders made harmless so the cache stays inside its folder.
orv::string RelativePath(const orv::filename& model)
{
    orv::string path = model.path();
    // The separator after the root is checked too, so a folder whose name merely begins like the
    // root's does not count as inside it.
    const orv::string root = orv::filename(orv::GetPathVar(orv::e_StaticPath)).path();
    if (!root.empty() && path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0 &&
        path[root.size()] == '\\')
        path.erase(0, root.size() + 1);
    else if (path.size() > 1 && path[1] == ':')
        path.erase(0, 2);
    orv::string out;
    for (const orv::string& part : orv::SplitString(path, "\\"))
    {
        if (!out.empty()) out += '/';
        out += part == "." || part == ".." ? orv::string("_") : part;
    }
    return out;
}

bool Finite(const vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The CRC-32 of the stream's first `bytes` bytes.
uint32_t Checksum(const orv::cBitStream& s, size_t bytes)
{
    return static_cast<uint32_t>(crc32(0L, s.GetData().data(), static_cast<uInt>(bytes)));
}

} // namespace

orv::filename GetModelCachePath(const orv::filename& model, size_t size, uint32_t crc)
{
    char key[40];
    std::snprintf(key, sizeof key, ".%zu.%08lx", size, static_cast<unsigned long>(crc));
    return orv::filename(orv::GetPathVar(orv::e_AppPath) + "/cache/" + RelativePath(model) + key);
}

size_t GetModelCacheSize(const cMesh& mesh)
{
    // 40 is ten 4-byte floats and 12 is one normal: a single surface with 8 vertices takes 4 + 40
    // + 96 = 140 bytes.
    size_t size = 4;
    for (const cMesh::cSurface& s : mesh.m_Surfaces)
        size += 40 + 12 * s.m_Vertices.size();
    return size;
}

bool ReadModelCache(orv::cBitStream& stream, cMesh& mesh)
{
    const size_t payload = GetModelCacheSize(mesh) - 4;
    // A wrong size is refused before the mesh is touched; the later failures leave it already
    // overwritten.
    if (stream.GetByteCount() != payload + 4) return false;
    bool finite = true;
    for (cMesh::cSurface& s : mesh.m_Surfaces)
    {
        s.m_vMin = ReadVector(stream);
        s.m_vMax = ReadVector(stream);
        s.m_vCentre = ReadVector(stream);
        s.m_fRadius = stream.ReadFloat();
        finite = finite && Finite(s.m_vMin) && Finite(s.m_vMax) && Finite(s.m_vCentre) &&
                 std::isfinite(s.m_fRadius);
        for (cMesh::cVertex& v : s.m_Vertices)
        {
            v.vNormal = ReadVector(stream);
            finite = finite && Finite(v.vNormal);
        }
    }
    // Reading goes on after a non-finite value, so the stream stands at the checksum here.
    const uint32_t stored = static_cast<uint32_t>(stream.ReadInt());
    return finite && stored == Checksum(stream, payload);
}

// The stream must start empty, since the checksum covers it from its first byte.
void ComputeModelCache(cMesh& mesh, orv::cBitStream& stream)
{
    for (cMesh::cSurface& s : mesh.m_Surfaces)
    {
        s.ComputeNormals();
        s.ComputeBounds();
        WriteVector(stream, s.m_vMin);
        WriteVector(stream, s.m_vMax);
        WriteVector(stream, s.m_vCentre);
        stream.WriteFloat(s.m_fRadius);
        for (const cMesh::cVertex& v : s.m_Vertices)
            WriteVector(stream, v.vNormal);
    }
    // The checksum is taken before WriteInt appends it, so it covers the payload alone, as the
    // reader expects.
    stream.WriteInt(static_cast<int>(Checksum(stream, stream.GetByteCount())));
}
