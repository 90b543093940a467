#pragma once
// A list of object ids that may change while it is walked. Walks go by index and re-read the size,
// so ids appended during a walk are visited by it; an id taken out during a walk leaves a 0 in its
// place (0 is the null object, which every walk skips) and the list closes up when the last walk ends.
#include <algorithm>
#include <vector>

class cIdList
{
public:
    size_t size() const { return m_Ids.size(); }
    bool empty() const { return m_Ids.empty(); }
    // 0 for a place left by an id taken out during a walk.
    unsigned operator[](size_t i) const { return m_Ids[i]; }
    bool Contains(unsigned id) const { return id != 0 && std::find(m_Ids.begin(), m_Ids.end(), id) != m_Ids.end(); }

    void Append(unsigned id) { m_Ids.push_back(id); }
    void Reserve(size_t count) { m_Ids.reserve(count); }
    // Takes out every occurrence of the id.
    void Erase(unsigned id)
    {
        if (m_nWalks == 0)
        {
            m_Ids.erase(std::remove(m_Ids.begin(), m_Ids.end(), id), m_Ids.end());
            return;
        }
        for (unsigned& entry : m_Ids)
            if (entry == id)
            {
                entry = 0;
                m_bHoles = true;
            }
    }
    void Clear()
    {
        if (m_nWalks == 0)
        {
            m_Ids.clear();
            return;
        }
        std::fill(m_Ids.begin(), m_Ids.end(), 0u);
        m_bHoles = !m_Ids.empty();
    }

    // Brackets a walk; walks may nest.
    void BeginWalk() { ++m_nWalks; }
    void EndWalk()
    {
        if (m_nWalks > 0 && --m_nWalks == 0 && m_bHoles)
        {
            m_Ids.erase(std::remove(m_Ids.begin(), m_Ids.end(), 0u), m_Ids.end());
            m_bHoles = false;
        }
    }

    // Walks an id list for the length of a scope.
    class cWalk
    {
    public:
        explicit cWalk(cIdList& list) : m_List(list) { m_List.BeginWalk(); }
        ~cWalk() { m_List.EndWalk(); }
        cWalk(const cWalk&) = delete;
        cWalk& operator=(const cWalk&) = delete;

    private:
        cIdList& m_List;
    };

private:
    std::vector<unsigned> m_Ids;
    unsigned m_nWalks = 0;
    bool m_bHoles = false;
};
