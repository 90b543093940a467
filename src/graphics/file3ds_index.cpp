/*
 * Checks a .3ds chunk tree held in memory and edits it in place, filling the index on the way.
 * IndexFile3DS runs one cWalker: Run picks the root, and Children passes each chunk's data range
 * down to the handler for its kind, one nested call per level. Positions are absolute offsets into
 * the byte vector, and edits overwrite bytes without moving them, so offsets and sizes stay valid
 * throughout. A failed check returns false through every level and leaves its reason in
 * m_strError.
 */
#include "graphics/file3ds_index.h"

#include "core/format.h"
#include "graphics/file3ds_format.h"

using namespace file3ds;

// The result points into Meshes, so it holds only until that vector changes or the index is reset.
const cFile3DSIndex::cMeshEntry* cFile3DSIndex::FindMesh(const orv::string& name) const
{
    for (const cMeshEntry& m : Meshes)
        if (m.strName == name) return &m;
    return nullptr;
}

namespace
{

// lib3ds reads names into 64-byte buffers and fails on longer ones.
constexpr size_t kMaxName = 64;

// Keeps references to the caller's bytes and index, which must outlive it. One object serves one
// run, since the node counter and the lists only grow.
class cWalker
{
public:
    cWalker(std::vector<unsigned char>& bytes, cFile3DSIndex& index) : m_Bytes(bytes), m_Index(index) {}

    bool Run()
    {
        if (m_Bytes.size() < 6) return Fail("no chunk header", 0);
        const uint16_t id = Word(0);
        const uint32_t size = Dword(2);
        // The root may be shorter than the vector: with a size of 100 in 120 bytes, the walk
        // covers 6 to 100 and leaves the tail alone.
        if (size < 6 || size > m_Bytes.size()) return Fail("root chunk size does not match the file", 0);
        // An editor section may itself be the root; its data is then walked directly and no
        // keyframer section is looked for.
        if (id == e_Editor) return Editor(6, size);
        if (id != e_Main && id != e_Library && id != e_Project) return Fail("not a 3D Studio file", 0);
        return Children(6, size,
                        [&](uint16_t child, size_t at, size_t b, size_t e)
                        {
                            if (child == e_Editor) return Editor(b, e);
                            if (child == e_Keyframer) return Keyframer(b, e);
                            return Skip(at);
                        });
    }

    orv::string m_strError;

private:
    // Reads low byte first and checks no bounds: callers must already know that both bytes exist.
    // The bytes 10 46 give 0x4610.
    uint16_t Word(size_t at) const { return static_cast<uint16_t>(m_Bytes[at] | (m_Bytes[at + 1] << 8)); }
    uint32_t Dword(size_t at) const
    {
        // Both halves are widened before the shift, so a high word of 0x8000 or more does not
        // shift into the sign of an int.
        return static_cast<uint32_t>(Word(at)) | (static_cast<uint32_t>(Word(at + 2)) << 16);
    }
    void SetWord(size_t at, uint16_t v)
    {
        m_Bytes[at] = static_cast<unsigned char>(v);
        m_Bytes[at + 1] = static_cast<unsigned char>(v >> 8);
    }

    // The result is false in every case, so a check can end in `|| Fail(...)` and a handler can
    // return the call directly.
    bool Fail(const char* what, size_t at)
    {
        const orv::cFormatArg reason(what), offset(static_cast<int>(at));
        orv::FormatString(m_strError, "%s at byte %d", &reason, &offset);
        return false;
    }
    bool Skip(size_t at)
    {
        // Only the id changes. The size field stays, so the chunk takes the same room and later
        // siblings keep their offsets.
        SetWord(at, e_Skipped);
        return true;
    }
    // The subtraction is unsigned, so b must not lie beyond e. Comparing the room left, instead of
    // computing b + bytes, also avoids wrapping.
    bool Need(size_t b, size_t e, size_t bytes, const char* what) { return e - b >= bytes || Fail(what, b); }
    // Called with the count after the new element is added: 4096 passes, 4097 fails.
    bool Count(size_t n, const char* what, size_t at)
    {
        return n <= cFile3DSIndex::kMaxObjects || Fail(what, at);
    }

    // Calls visit(id, chunk start, data begin, data end) for each chunk in [b, e); every chunk must
    // lie inside, so lib3ds's walk over the same range ends exactly at e.
    template <class F> bool Children(size_t b, size_t e, F visit)
    {
        size_t pos = b;
        while (pos < e)
        {
            if (e - pos < 6) return Fail("chunk header cut off", pos);
            const uint16_t id = Word(pos);
            const uint32_t size = Dword(pos + 2);
            // A size of at least 6 also guarantees that pos moves forward, so the loop ends.
            if (size < 6) return Fail("chunk size below 6", pos);
            if (size > e - pos) return Fail("chunk reaches past its parent", pos);
            // The visitor may overwrite the id at pos; the step below uses the size read
            // beforehand and is not affected.
            if (!visit(id, pos, pos + 6, pos + size)) return false;
            pos += size;
        }
        return true;
    }
    // Renames the direct children only. Their headers must still fit the range, but what lies
    // inside them is not examined.
    bool SkipAll(size_t b, size_t e)
    {
        return Children(b, e, [&](uint16_t, size_t at, size_t, size_t) { return Skip(at); });
    }

    // A zero-terminated name at b, short enough for lib3ds; `end` receives the offset after it.
    bool Name(size_t b, size_t e, orv::string& out, size_t& end)
    {
        // The terminating zero counts towards the 64 bytes, so 63 characters pass and 64 fail. A
        // chunk with 10 bytes left is searched for those 10 only; an empty range goes straight to
        // the failure.
        const size_t limit = e - b < kMaxName ? e : b + kMaxName;
        for (size_t i = b; i < limit; ++i)
            if (m_Bytes[i] == 0)
            {
                out.assign(reinterpret_cast<const char*>(&m_Bytes[b]), i - b);
                end = i + 1;
                return true;
            }
        return Fail("name without its end", b);
    }

    bool Editor(size_t b, size_t e)
    {
        // Set before the children are walked, so an editor section with nothing in it still counts
        // as present.
        m_Index.bEditor = true;
        return Children(b, e,
                        [&](uint16_t id, size_t at, size_t cb, size_t ce)
                        {
                            if (id == e_Material) return Material(cb, ce);
                            if (id == e_Object) return Object(cb, ce);
                            return Skip(at);
                        });
    }

    bool Material(size_t b, size_t e)
    {
        // Stays empty when the material has no name chunk; the material is listed all the same,
        // which keeps the list in step with the file.
        orv::string name;
        const bool ok =
            Children(b, e,
                     [&](uint16_t id, size_t at, size_t cb, size_t ce)
                     {
                         size_t end;
                         if (id == e_MaterialName) return Name(cb, ce, name, end);
                         // Inside a map only the file name keeps its id; other settings of the map
                         // are renamed.
                         if (id == e_TextureMap || id == e_ReflectionMap)
                             return Children(cb, ce,
                                             [&](uint16_t mapId, size_t mapAt, size_t mb, size_t me)
                                             {
                                                 orv::string map;
                                                 size_t mapEnd;
                                                 if (mapId == e_MapName) return Name(mb, me, map, mapEnd);
                                                 return Skip(mapAt);
                                             });
                         return Skip(at);
                     });
        if (!ok) return false;
        m_Index.Materials.push_back(name);
        return Count(m_Index.Materials.size(), "too many materials", b);
    }

    bool Object(size_t b, size_t e)
    {
        orv::string name;
        size_t after;
        if (!Name(b, e, name, after)) return false;
        // Children start right after the object's name. Each mesh, light or camera chunk among
        // them adds its own entry under that name, and an object with none of these adds nothing.
        return Children(after, e,
                        [&](uint16_t id, size_t at, size_t cb, size_t ce)
                        {
                            if (id == e_TriMesh) return Mesh(name, cb, ce);
                            if (id == e_Light) return Light(name, cb, ce);
                            if (id == e_Camera) return Camera(name, cb, ce);
                            return Skip(at);
                        });
    }

    bool Mesh(const orv::string& name, size_t b, size_t e)
    {
        cFile3DSIndex::cMeshEntry entry;
        entry.strName = name;
        // lib3ds keeps the last list of each kind; the faces are checked against the last points.
        std::vector<size_t> faceChunks;
        size_t facesAt = 0;
        unsigned faceCount = 0;
        const bool ok = Children(
            b, e,
            [&](uint16_t id, size_t at, size_t cb, size_t ce)
            {
                switch (id)
                {
                case e_Points:
                {
                    if (!Need(cb, ce, 2, "vertex count cut off")) return false;
                    entry.nPoints = Word(cb);
                    entry.nPointsAt = cb + 2;
                    // Three floats per vertex after the count: 8 vertices need 2 + 96 = 98 bytes.
                    return Need(cb, ce, 2 + 12 * size_t(entry.nPoints), "vertices do not fit their chunk");
                }
                case e_Faces:
                {
                    if (!Need(cb, ce, 2, "face count cut off")) return false;
                    faceCount = Word(cb);
                    facesAt = cb + 2;
                    faceChunks.push_back(at);
                    // Each face takes four words, three corners and a flag word, so 12 faces need
                    // 2 + 96 = 98 bytes. Chunks that follow the list inside the same chunk are
                    // renamed.
                    const size_t list = 2 + 8 * size_t(faceCount);
                    return Need(cb, ce, list, "faces do not fit their chunk") && SkipAll(cb + list, ce);
                }
                case e_TexCoords:
                    // The first check must come before the second, which reads the count to work
                    // out the room for two floats per vertex.
                    return Need(cb, ce, 2, "texture coordinate count cut off") &&
                           Need(cb, ce, 2 + 8 * size_t(Word(cb)),
                                "texture coordinates do not fit their chunk");
                case e_LocalAxes:
                    // Four vectors of three floats: 4 * 12 = 48 bytes.
                    return Need(cb, ce, 48, "local axes cut off");
                default:
                    return Skip(at);
                }
            });
        if (!ok) return false;
        // Decided after the whole mesh has been walked, because the vertex chunk may come after
        // the faces.
        if (faceCount > 0 && entry.nPoints == 0)
        {
            // lib3ds would compute face normals from a vertex list that does not exist.
            for (size_t at : faceChunks)
                Skip(at);
            entry.nHiddenFaces = faceCount;
        }
        else
            for (unsigned k = 0; k < faceCount; ++k)
            {
                bool bad = false;
                for (size_t corner = 0; corner < 3; ++corner)
                {
                    // Faces are 8 bytes apart and corners 2: corner 1 of face 2 lies at facesAt +
                    // 16 + 2.
                    const size_t at = facesAt + 8 * size_t(k) + 2 * corner;
                    if (Word(at) >= entry.nPoints)
                    {
                        // Vertex 0 exists here, as a mesh with faces but no vertices took the
                        // other branch. With 4 vertices an index of 3 stays, while 4 becomes 0 and
                        // the face is recorded as dropped.
                        SetWord(at, 0);
                        bad = true;
                    }
                }
                // Recorded once per face however many corners were bad, and in ascending order
                // because k only rises.
                if (bad) entry.DroppedFaces.push_back(k);
            }
        m_Index.Meshes.push_back(std::move(entry));
        return Count(m_Index.Meshes.size(), "too many meshes", b);
    }

    bool Light(const orv::string& name, size_t b, size_t e)
    {
        cFile3DSIndex::cLightEntry entry;
        entry.strName = name;
        // The kind of light shows only in a child chunk, so the list to add to is chosen after the
        // children are walked.
        bool spot = false;
        // The position is raw data in front of the child chunks, which is why the walk below
        // starts at b + 12.
        if (!Need(b, e, 12, "light position cut off")) return false;
        const bool ok =
            Children(b + 12, e,
                     [&](uint16_t id, size_t at, size_t cb, size_t ce)
                     {
                         switch (id)
                         {
                         case e_ColorFloat:
                             return Need(cb, ce, 12, "light colour cut off");
                         case e_OuterRange:
                             return Need(cb, ce, 4, "light range cut off");
                         case e_Attenuate:
                             // The presence is noted before the id is overwritten; afterwards the
                             // chunk can no longer be recognised.
                             entry.bAttenuate = true;
                             return Skip(at);
                         case e_Spot:
                             spot = true;
                             // The target's three floats and two more floats come first, 20 bytes;
                             // chunks behind them are renamed.
                             return Need(cb, ce, 20, "spot light cut off") && SkipAll(cb + 20, ce);
                         default:
                             return Skip(at);
                         }
                     });
        if (!ok) return false;
        auto& list = spot ? m_Index.SpotLights : m_Index.OmniLights;
        list.push_back(entry);
        return Count(list.size(), "too many lights", b);
    }

    bool Camera(const orv::string& name, size_t b, size_t e)
    {
        // Position, target, roll and lens are eight floats, 32 bytes, ahead of the camera's own
        // child chunks.
        if (!Need(b, e, 32, "camera cut off") || !SkipAll(b + 32, e)) return false;
        m_Index.Cameras.push_back(name);
        return Count(m_Index.Cameras.size(), "too many cameras", b);
    }

    bool Keyframer(size_t b, size_t e)
    {
        return Children(b, e,
                        [&](uint16_t id, size_t at, size_t cb, size_t ce)
                        {
                            if (id == e_ObjectNode || id == e_CameraNode || id == e_TargetNode)
                                return Count(++m_nNodes, "too many keyframer nodes", at) &&
                                       Node(id, at, cb, ce);
                            return Skip(at);
                        });
    }

    // `start` is the offset of the node's own header, needed to rename the whole node once its
    // children have been seen.
    bool Node(uint16_t kind, size_t start, size_t b, size_t e)
    {
        bool header = false;
        const bool ok =
            Children(b, e,
                     [&](uint16_t id, size_t at, size_t cb, size_t ce)
                     {
                         if (id == e_NodeHeader)
                         {
                             orv::string name;
                             size_t after;
                             if (!Name(cb, ce, name, after) || !Need(after, ce, 6, "node header cut off"))
                                 return false;
                             // Three words follow the name and the parent is the third, hence the
                             // offset of 4 and the 6 bytes asked for above.
                             SetWord(after + 4, kNoParent);
                             header = true;
                             return true;
                         }
                         // The last argument is the bytes of one key's value: 12 for a vector, 16
                         // for an angle with its axis, 4 for a roll. Tracks that do not belong to
                         // the node's kind are renamed below.
                         if (id == e_PositionTrack) return Track(cb, ce, 12);
                         if (kind == e_ObjectNode)
                         {
                             if (id == e_Pivot) return Need(cb, ce, 12, "pivot cut off");
                             if (id == e_RotationTrack) return Track(cb, ce, 16);
                             if (id == e_ScaleTrack) return Track(cb, ce, 12);
                         }
                         if (kind == e_CameraNode && id == e_RollTrack) return Track(cb, ce, 4);
                         return Skip(at);
                     });
        // Without a header lib3ds leaves the parent id at 0, which names the first node, perhaps this
        // one; and nothing could find a nameless node anyway.
        if (ok && !header) Skip(start);
        return ok;
    }

    // Flags, two unused words of 32 bits, the key count; each key a frame, its flags, one float per
    // flag bit, then the value.
    bool Track(size_t b, size_t e, size_t valueSize)
    {
        // 2 bytes of flags, 8 unused and 4 for the key count make 14, which puts the count at b +
        // 10.
        if (!Need(b, e, 14, "track header cut off")) return false;
        const int32_t keys = static_cast<int32_t>(Dword(b + 10));
        if (keys < 0 || static_cast<uint32_t>(keys) > cFile3DSIndex::kMaxTrackKeys)
            return Fail("key count out of range", b);
        size_t pos = b + 14;
        for (int32_t k = 0; k < keys; ++k)
        {
            // The frame and flags must be readable before the key's full size is known, so each
            // key is checked twice.
            if (!Need(pos, e, 6, "key cut off")) return false;
            const unsigned flags = Word(pos + 4) & 0x1F;
            // A position key with flags 0x05 takes 6 + 12 + 4 + 4 = 26 bytes.
            size_t size = 6 + valueSize;
            for (unsigned bit = 1; bit <= 0x10; bit <<= 1)
                if (flags & bit) size += 4;
            if (!Need(pos, e, size, "key cut off")) return false;
            pos += size;
        }
        return true;
    }

    std::vector<unsigned char>& m_Bytes;
    cFile3DSIndex& m_Index;
    size_t m_nNodes = 0;
};

} // namespace

bool IndexFile3DS(std::vector<unsigned char>& bytes, cFile3DSIndex& index, orv::string& error)
{
    // Drops whatever the caller's index held, since the walk appends to its lists.
    index = cFile3DSIndex();
    cWalker walker(bytes, index);
    if (walker.Run()) return true;
    error = walker.m_strError;
    // A failed walk may have filled some lists already; the caller gets an empty index instead.
    // Edits made to the bytes before the failure remain.
    index = cFile3DSIndex();
    return false;
}
