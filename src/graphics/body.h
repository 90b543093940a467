#pragma once
// A body: a named, ordered set of owned collision bounds.
#include <memory>
#include <vector>

#include "core/string.h"
#include "graphics/bound.h"

class cBody
{
public:
    // Unnamed and unregistered: the form level objects hold by value.
    cBody() = default;
    // Registers the body with the body manager, which then owns it (so it must be made with new);
    // `asDefault` claims the manager's default slot while it is free.
    cBody(const orv::string& name, bool asDefault);
    // Copies are deep and never registered.
    cBody(const cBody& from) { Copy(from); }
    cBody& operator=(const cBody& from)
    {
        Copy(from);
        return *this;
    }
    cBody(cBody&&) noexcept = default;
    cBody& operator=(cBody&&) noexcept = default;
    virtual ~cBody() = default;

    void Clear();
    // Replaces name and bounds with independent copies of `from`'s.
    void Copy(const cBody& from);

    // An index out of range answers with the default body's sphere, so collisions never lack a bound.
    cBound* GetBound(unsigned index);
    const cBound* GetBound(unsigned index) const;
    unsigned GetBoundCount() const { return static_cast<unsigned>(m_Bounds.size()); }
    // Index of the first bound of that name, -1 when there is none.
    int FindBound(const orv::string& name) const;
    // Later bounds move down by one; an index out of range does nothing.
    void RemoveBound(unsigned index);

    // Debug view: every sphere and box bound as a wire shape at its frame 0, placed by `world` and then
    // by the renderer's current world, which is restored afterwards. Defined with mesh drawing.
    static void Draw(const cBody* body, const mat4& world);

    // The model name for bodies in the manager.
    orv::string m_strName;
    // The index here is the bound index everywhere (objects, animations, collision results). Bounds join
    // through their constructor.
    std::vector<std::unique_ptr<cBound>> m_Bounds;
};

// Bound 0 of the manager's default body: the sphere "unnamed" of radius 10. Before the manager exists
// (or should its default body have lost its bound) a built-in sphere of the same shape stands in.
cBound* GetDefaultBound();
