#pragma once
// The level's bricks that stand still, drawn from a few vertex buffers instead of one draw each: one
// buffer per material, frame and colour, holding its bricks' meshes already placed in the world. A
// brick joins once it has shown the same mesh, material, frame, colour and place for a few frames
// running (so that bricks whose look keeps changing do not make their buffers be built each frame); a brick
// that moves (a jump, a group), changes its stage or goes away leaves, and the buffers it was in are
// built again. Bricks that are not batched draw themselves as before. Allocates nothing per frame once
// the buffers have their size.
// Each buffer's triangles that face away from every eye in a box around the camera come last and are
// left out of the draw while the camera stays in that box and the device culls them anyway: the same
// picture for less vertex work.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/mat4.h"
#include "core/vec.h"
#include "core/vlist_ptr.h"
#include "graphics/mesh.h"

class cBrick;
class cMaterial;
class cObject;

class cBrickBatches
{
public:
    cBrickBatches();
    ~cBrickBatches();
    cBrickBatches(const cBrickBatches&) = delete;
    cBrickBatches& operator=(const cBrickBatches&) = delete;

    // Finds the bricks to batch among the objects (walk order), brings the changed buffers up to date
    // and draws them: identity world, each buffer with its colour and material, white colour after.
    void Draw(orv::vlist_ptr<cObject>::iterator begin, orv::vlist_ptr<cObject>::iterator end);
    // The objects Draw drew, in walk order: the caller's walk skips them.
    const std::vector<const cObject*>& GetDrawn() const { return m_Drawn; }
    // Buffers built so far (each change of a buffer's bricks builds it once).
    unsigned GetBuildCount() const { return m_nBuilds; }
    // Frames a brick must look the same before it joins a buffer.
    static constexpr unsigned e_SettleFrames = 8;
    // Draws of the last Draw.
    unsigned GetDrawCount() const { return m_nDraws; }
    // Triangles the last Draw sent, and those it left out as facing away.
    unsigned GetSentTriangles() const { return m_nSentTriangles; }
    unsigned GetTrimmedTriangles() const { return m_nTrimmedTriangles; }
    // Leaving out the far sides (on by default); off, every triangle is drawn.
    void SetTrimming(bool on) { m_bTrimming = on; }
private:
    struct cBatch;
    // What a brick shows: equal records draw the same pixels.
    struct cLook
    {
        const cObject* object = nullptr;
        const cMesh* mesh = nullptr;
        const cMaterial* material = nullptr;
        int frame = 0;
        vec3 colour;
        mat4 world;
        cBatch* batch = nullptr; // where this frame's Draw put it; not part of the look
        unsigned still = 0;      // frames it has looked like this before the current one; neither
        size_t vertices = 0;     // of the mesh's surfaces; neither
        bool operator==(const cLook& o) const;
    };

    // Whether Render would draw exactly the mesh with the material and nothing else; fills look.
    static bool Describe(cBrick& brick, cLook& look);
    cBatch& BatchFor(const cLook& look);
    void Build(cBatch& batch);
    // Vertices and indices of every brick of this frame that shows the material or may show it at a
    // later stage, within a buffer's reach.
    void Room(const cMaterial* material, size_t& vertices, size_t& indices) const;
    // Orders the batch's triangles for the eyes around `eye`, seen with `facing` (see EyeFacing), and
    // writes its index buffer.
    void Trim(cBatch& batch, const vec3& eye, float facing);
    // Lets go of every buffer.
    void Release();

    std::vector<cLook> m_Previous, m_Current; // every describable brick, walk order
    std::vector<std::unique_ptr<cBatch>> m_Batches;
    std::vector<const cObject*> m_Drawn;
    unsigned m_nBuilds = 0;
    unsigned m_nDraws = 0;
    unsigned m_nSentTriangles = 0, m_nTrimmedTriangles = 0;
    bool m_bTrimming = true;
};
