/*
 * Keeps a model's collision bounds as an ordered, owned list addressed by position. A body built
 * with a name hands itself to the manager, while a default-built or copied one belongs to whoever
 * holds it. Copying clones bound by bound, and an index past the end is answered by the shared
 * default bound.
 */
#include "graphics/body.h"

#include <utility>

#include "core/log.h"
#include "graphics/body_manager.h"

cBody::cBody(const orv::string& name, bool asDefault) : m_strName(name)
{
    cBodyManager* bodies = GetBodies();
    if (!bodies)
    {
        // Nobody would own the body; it stays a plain body of its creator.
        orv::LogError("cBody", "body manager does not exist: %s\n", name);
        return;
    }
    bodies->Add(this, asDefault);
}

void cBody::Clear()
{
    m_strName.clear();
    m_Bounds.clear();
}

void cBody::Copy(const cBody& from)
{
    // Clear would otherwise empty the source before it is read.
    if (&from == this) return;
    Clear();
    m_strName = from.m_strName;
    m_Bounds.reserve(from.m_Bounds.size());
    // Each clone appends itself through its constructor, so the order and indices match the
    // source.
    for (const std::unique_ptr<cBound>& bound : from.m_Bounds)
        bound->Clone(this);
}

cBound* cBody::GetBound(unsigned index)
{
    return index < m_Bounds.size() ? m_Bounds[index].get() : GetDefaultBound();
}

const cBound* cBody::GetBound(unsigned index) const
{
    return index < m_Bounds.size() ? m_Bounds[index].get() : GetDefaultBound();
}

int cBody::FindBound(const orv::string& name) const
{
    for (size_t i = 0; i < m_Bounds.size(); ++i)
        if (m_Bounds[i]->m_strName == name) return static_cast<int>(i);
    return -1;
}

void cBody::RemoveBound(unsigned index)
{
    if (index < m_Bounds.size()) m_Bounds.erase(m_Bounds.begin() + index);
}

cBound* GetDefaultBound()
{
    if (cBodyManager* bodies = GetBodies())
        if (cBody* body = bodies->Default())
            if (!body->m_Bounds.empty()) return body->m_Bounds[0].get();
    // With a null owner no body's list holds this static, so nothing tries to delete it.
    static cSphere s_Fallback(nullptr, "unnamed", 10.0f);
    return &s_Fallback;
}
