#pragma once
// A mesh flying apart where something broke: each surface becomes a fragment that a break physics of
// the level moves for one second, drawn in one colour with one material, each optionally trailing
// fire. It removes itself when the break has run out.
#include <memory>

#include "core/inline_vector.h"
#include "core/vec.h"
#include "effects/break.h"
#include "objects/object.h"

class cEmitterHandle;
class cMaterial;
class cMesh;

class cMeshBreak : public cObject
{
public:
    // `mesh` and `material` are not owned; a null material draws with the default one, a null mesh
    // gives a break without fragments that still runs its second.
    cMeshBreak(cLevel* level, const cMesh* mesh, const cMaterial* material, const vec3& colour);
    ~cMeshBreak() override;

    unsigned GetType() const override { return e_MeshBreak; }
    void Tick() override;
    void Render() override;
    // Reports the death and removes the object on entering e_Death.
    bool OnStateChange(int oldState, int newState) override;
    // Places the trails with the fragments.
    void SetPosXYZ(float x, float y, float z) override;

    // Gives every fragment a fire trail; at most once, right after construction.
    virtual void Start();

    const orv::cBreak& GetBreak() const { return m_Break; }
    unsigned GetTrailCount() const { return static_cast<unsigned>(m_Trails.size()); }
    const cEmitterHandle* GetTrail(unsigned index) const
    {
        return index < m_Trails.size() ? m_Trails[index].get() : nullptr;
    }

private:
    // Translation of fragment i, the identity's when the fragment is gone.
    vec3 FragmentOffset(unsigned index) const;
    void PlaceTrails();

    orv::cBreak m_Break; // owns the part matrices and the physics
    const cMesh* m_pMesh;
    const cMaterial* m_pMaterial;
    vec3 m_Colour;
    // One per fragment, held inline as the break holds its parts.
    orv::cInlineVector<std::unique_ptr<cEmitterHandle>, orv::cBreak::c_nInlineParts> m_Trails;
};
