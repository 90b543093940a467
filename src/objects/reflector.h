#pragma once
// The safety bar of the reflector bonus: a glowing strip between two points below the bat line that
// throws back one ball and is gone at the next tick. It has no mesh: two textured layers of quads
// drawn additively, their textures drifting through each other, with sparkles at both ends. The ball
// does the bounce and plays its sound.
#include <memory>

#include "core/vec.h"
#include "graphics/body.h"
#include "graphics/bound.h"
#include "graphics/mesh.h"
#include "objects/object.h"

namespace orv
{
class cTexture;
}
class cShineHandle;

class cReflector : public cObject
{
public:
    static constexpr unsigned e_VertexCount = 12;

    cReflector(cLevel* level, const vec3& a, const vec3& b);
    ~cReflector() override;

    unsigned GetType() const override { return e_Reflector; }
    // Its box whatever the index.
    cBound* GetBound(int index) override;
    int GetBoundCount() const override { return 1; }
    // Scrolls the layers; no base tick, so it stays in e_None until a ball touches it.
    void Tick() override;
    void Render() override {}
    void RenderEffects() override;
    void RenderDebug() override;
    // Balls only.
    bool CanCollide(cObject* other) override;
    void Collide(cObject* other) override;
    // Its response is its own death.
    bool CollideChangesOnlyParties() const override { return true; }

    // Stretches the strip from a to b, centred on the middle, turned along the segment.
    virtual void SetSegment(const vec3& a, const vec3& b);

    const cMesh::cVertex* GetVertices() const { return m_Vertices; }
    const cBox& GetBox() const { return *m_pBox; }
    const cShineHandle* GetEndEmitter(unsigned end) const { return end < 2 ? m_pEnds[end].get() : nullptr; }

private:
    cMesh::cVertex m_Vertices[e_VertexCount];
    orv::cTexture* m_pTexture = nullptr;
    std::unique_ptr<cShineHandle> m_pEnds[2];
    // Holds the collision box alone, so the debug pass draws this reflector's own size.
    cBody m_Body;
    cBox* m_pBox; // owned by the body
};
