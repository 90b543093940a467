#pragma once
// Our own walk over the chunk tree of a .3ds file, run before lib3ds sees the bytes. lib3ds 1.3 trusts
// every size and count (a sub-chunk of size 0 loops for ever, sizes beyond the parent and face indices
// beyond the vertices are read as they come) and keeps objects sorted by name, while the readers
// depend on file order. The walk checks the whole tree, neutralises what lib3ds would misread, and
// lists the objects in file order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/string.h"

struct cFile3DSIndex
{
    // Lists longer than this, and tracks with more keys, are refused: lib3ds inserts each element
    // into a sorted list, so their cost grows with the square of the count.
    static constexpr unsigned kMaxObjects = 4096;
    static constexpr unsigned kMaxTrackKeys = 16384;

    struct cMeshEntry
    {
        orv::string strName;
        // Faces whose indices reach past the vertex count, ascending; lib3ds sees them pointing at
        // vertex 0 and the conversion leaves them out.
        std::vector<uint32_t> DroppedFaces;
        // Faces lib3ds does not see at all: the object has faces but no vertices.
        unsigned nHiddenFaces = 0;
        // The raw vertex positions in the file (offset of the first float, 0 for none).
        size_t nPointsAt = 0;
        unsigned nPoints = 0;
    };
    struct cLightEntry
    {
        orv::string strName;
        // lib3ds reads a value from this empty flag chunk; the walk takes its presence instead.
        bool bAttenuate = false;
    };

    // The editor section (chunk 0x3D3D) exists; without it the file has no object lists at all.
    bool bEditor = false;
    std::vector<orv::string> Materials;
    std::vector<cMeshEntry> Meshes;
    std::vector<orv::string> Cameras;
    std::vector<cLightEntry> SpotLights;
    std::vector<cLightEntry> OmniLights;

    // The first mesh entry of that name (the one lib3ds returns by name); null when none.
    const cMeshEntry* FindMesh(const orv::string& name) const;
};

// Checks the chunk tree of `bytes` and prepares it for lib3ds in place: chunks no reader of ours needs
// get an id nobody knows (every reader steps over them by their size), keyframer parent links are cut
// (the conversion uses no hierarchy, and lib3ds can link nodes into cycles), and faces that index past
// the vertices are pointed at vertex 0. False, with the reason in `error`, when the tree is broken: a
// size below 6, a chunk beyond its parent or the file, a name without its end, a count that does not
// fit its chunk, or more objects or keys than the limits.
bool IndexFile3DS(std::vector<unsigned char>& bytes, cFile3DSIndex& index, orv::string& error);
