// The level's object registry: lookups by id, counts and searches by type or family, and the
// deferred deletion of queued objects.
#include "level/level.h"
#include "objects/object.h"

bool cLevel::MatchesKind(const cObject* object, unsigned kind)
{
    // A kind with low bits names one type; a bare family mask takes the whole family.
    if (kind < 0x10000u || (kind & 0xFFFFu) != 0) return object->GetType() == kind;
    return object->IsKindOf(kind);
}

cObject* cLevel::GetObject(unsigned id)
{
    return m_Objects.Get(id);
}

cObject* cLevel::GetNullObject()
{
    return m_Objects.First();
}

int cLevel::CountObjects(unsigned kind)
{
    if (kind == 0) return m_Objects.Size() > 0 ? static_cast<int>(m_Objects.Size() - 1) : 0;
    int count = 0;
    for (iterator it = Begin(); it != End(); ++it)
        if (MatchesKind(*it, kind) && !IsRemovalQueued(it.GetId())) ++count;
    return count;
}

bool cLevel::IsObject(unsigned id)
{
    return id != 0 && m_Objects.Contains(id);
}

cObject* cLevel::FindFirst(unsigned kind)
{
    for (m_SearchPos = Begin(); m_SearchPos != End(); ++m_SearchPos)
    {
        if (MatchesKind(*m_SearchPos, kind) && !IsRemovalQueued(m_SearchPos.GetId()))
        {
            m_SearchKind = kind;
            return *m_SearchPos;
        }
    }
    m_SearchKind = 0;
    return GetNullObject();
}

cObject* cLevel::FindNext()
{
    if (m_SearchPos == End()) return GetNullObject();
    for (++m_SearchPos; m_SearchPos != End(); ++m_SearchPos)
        if (MatchesKind(*m_SearchPos, m_SearchKind) && !IsRemovalQueued(m_SearchPos.GetId())) return *m_SearchPos;
    return GetNullObject();
}

cLevel::iterator cLevel::Begin()
{
    return m_Objects.Begin();
}

cLevel::iterator cLevel::End()
{
    return m_Objects.End();
}

void cLevel::RemoveObject(int id)
{
    const unsigned uid = static_cast<unsigned>(id);
    m_Removed.push_back(uid);
    // Ids never given out (negative ones included) name nothing that a search could meet.
    if (uid >= m_Objects.GetNextId()) return;
    if (uid >= m_RemovedMark.size()) m_RemovedMark.resize(uid + 1u, 0);
    m_RemovedMark[uid] = 1;
}

void cLevel::FlushRemoved()
{
    if (m_Removed.empty()) return;
    // By index: a destructor may queue further objects, which go in this same flush.
    for (size_t i = 0; i < m_Removed.size(); ++i)
    {
        const unsigned id = m_Removed[i];
        cObject* object = m_Objects.Get(id);
        if (object && object != GetNullObject())
        {
            // The search must not stand on the object about to go.
            if (m_SearchPos != End() && *m_SearchPos == object) m_SearchPos = End();
            if (!object->Retire()) delete object;
        }
    }
    for (unsigned id : m_Removed)
        if (id < m_RemovedMark.size()) m_RemovedMark[id] = 0;
    m_Removed.clear();
}
