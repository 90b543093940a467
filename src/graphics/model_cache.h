#pragma once
// The model cache: vertex normals and bounding volumes of a model's surfaces, saved under
// {AppPath}/cache/ so that later starts skip computing them. No header: per surface in order the box
// minimum and maximum, the sphere centre and radius, then one normal per vertex, as floats; last the
// CRC-32 of all that as an int, so that damaged contents are found and rebuilt.
#include <cstddef>
#include <cstdint>

#include "core/filename.h"

class cMesh;
namespace orv
{
class cBitStream;
}

// The cache file of a model: its path under {StaticPath} (any other path without its root) below
// {AppPath}/cache/, its size and CRC-32 after its name ("mesh/box.3ds" gives
// "{AppPath}/cache/mesh/box.3ds.1234.0a1b2c3d"). A model moved or edited so gets a cache of its own even
// when its vertex counts stay.
orv::filename GetModelCachePath(const orv::filename& model, size_t size, uint32_t crc);

// Bytes the cache of the mesh takes: 40 + 12 per vertex for each surface, and 4 of the checksum.
size_t GetModelCacheSize(const cMesh& mesh);
// Fills the surfaces' bounds and normals from a stream of exactly GetModelCacheSize bytes. False
// when the checksum does not match or a value is not finite: the mesh must then be computed anew.
bool ReadModelCache(orv::cBitStream& stream, cMesh& mesh);
// Computes the surfaces' normals and bounds and writes them to the stream.
void ComputeModelCache(cMesh& mesh, orv::cBitStream& stream);
