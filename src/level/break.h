#pragma once
// A mesh that flies apart: one matrix per part and the physics that moves, spins and shrinks them
// for a fixed time. Robots hold one by value, the mesh-break object holds one; the level hands out
// the physics (cLevel::CreateBreakPhysics). The bodies live with the mesh-breaking code.
#include <memory>
#include <vector>

#include "core/mat4.h"
#include "core/vec.h"

namespace orv
{

class cBreak
{
public:
    // Moves the parts of one break. A new one has no time left, a zero centre and no fragments.
    class cPhysics
    {
    public:
        virtual ~cPhysics() = default;
        // Prepares part `index` before the first update.
        virtual void InitPart(int index, mat4& part) = 0;
        virtual void UpdatePart(float dt, int index, mat4& part) = 0;

        float m_fTimeLeft = 0.0f; // seconds; 0 while the break is not running
        vec3 m_Center;            // the point radial and collapsing breaks refer to
    };

    cBreak() = default;
    cBreak(const cBreak&) = delete;
    cBreak& operator=(const cBreak&) = delete;
    virtual ~cBreak();

    // Grows the part list to index + 1 when needed and stores a copy of the matrix there.
    void SetPart(unsigned index, const mat4& part);
    // Takes ownership; the physics it replaces is deleted.
    void SetPhysics(cPhysics* physics);
    cPhysics* GetPhysics() const { return m_pPhysics.get(); }
    // Without physics nothing; otherwise the physics gets the time and prepares every present part.
    void Start(float seconds);
    // 0: nothing runs; 1: running; 2: just ended (parts cleared).
    int Update(float dt);
    // -1: a break runs; otherwise also that part is present.
    bool IsActive(int index) const;
    // Deletes every part; the list keeps its length.
    void ClearParts();
    unsigned GetPartCount() const { return static_cast<unsigned>(m_Parts.size()); }
    const mat4* GetPart(unsigned index) const { return index < m_Parts.size() ? m_Parts[index].get() : nullptr; }

private:
    std::vector<std::unique_ptr<mat4>> m_Parts;
    std::unique_ptr<cPhysics> m_pPhysics;
};

} // namespace orv
