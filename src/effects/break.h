#pragma once
// A mesh flying apart: one matrix per part (a surface of the mesh) and a physics object that moves,
// spins and shrinks every part for a fixed time. The owner sets the parts and the physics, starts the
// break and advances it from its fixed step, drawing the parts while it is active.
#include <memory>

#include "core/inline_vector.h"
#include "core/mat4.h"
#include "core/recycling_heap.h"
#include "core/vec.h"

namespace orv
{

class cBreak
{
public:
    // How the parts move; the break owns it and deletes it through this base. Every break makes
    // one, so they come from the recycling heap.
    class cPhysics : public cRecycled
    {
    public:
        virtual ~cPhysics() = default;
        // Called for every part by Start, in index order.
        virtual void InitPart(unsigned index, mat4& part) = 0;
        // Called for every part by each Update, in index order.
        virtual void UpdatePart(float dt, unsigned index, mat4& part) = 0;

        float m_fTimeLeft = 0.0f; // 0: not running
        vec3 m_vCentre;           // the point the parts refer to; set by the owner before Start
    };

    cBreak() = default;
    cBreak(const cBreak&) = delete;
    cBreak& operator=(const cBreak&) = delete;
    virtual ~cBreak();

    // A copy of the matrix as part `index`; the list grows with empty entries to reach it.
    void SetPart(unsigned index, const mat4& part);
    void SetPhysics(std::unique_ptr<cPhysics> physics) { m_pPhysics = std::move(physics); }
    cPhysics* GetPhysics() const { return m_pPhysics.get(); }

    // Runs the physics for `time` seconds from now; nothing without physics.
    void Start(float time);
    // 0 idle (no physics, or not running); 1 running; 2 the time is up, the parts are gone.
    int Update(float dt);
    // Index -1: the break runs; otherwise also that part exists.
    bool IsActive(int index) const;
    // Every part deleted; the list keeps its length.
    void ClearParts();

    unsigned GetPartCount() const { return static_cast<unsigned>(m_Parts.size()); }
    // Null for an index without a part.
    const mat4* GetPart(unsigned index) const
    {
        return index < m_Parts.size() && m_Parts[index].bPresent ? &m_Parts[index].matrix : nullptr;
    }

    // Parts a break holds without a heap block of its own: a brick's pieces fit.
    static constexpr std::size_t c_nInlineParts = 16;

private:
    struct cPart
    {
        mat4 matrix;
        bool bPresent = false;
    };
    cInlineVector<cPart, c_nInlineParts> m_Parts;
    std::unique_ptr<cPhysics> m_pPhysics;
};

} // namespace orv
