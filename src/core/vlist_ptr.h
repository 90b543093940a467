#pragma once
// An owning registry that hands out ids in sequence and finds elements by them. The first element
// added is the fallback every failed lookup returns; it survives Clear and goes with the registry.
// Positions stay valid while other elements come and go, so walks may add elements as they run.
// The list's nodes are kept for reuse when elements leave, so that a registry that has held as many
// elements as it holds now (or was given room for them with Reserve) allocates nothing to add one.
#include <iterator>
#include <list>
#include <vector>

namespace orv
{

template <class T> class vlist_ptr
{
    struct cEntry
    {
        T* pElement;
        unsigned id;
    };
    using list_type = std::list<cEntry>;

public:
    // A position in registration order; dereferences to the element pointer.
    class iterator
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T* const&;

        iterator() = default;
        reference operator*() const { return m_It->pElement; }
        T* operator->() const { return m_It->pElement; }
        unsigned GetId() const { return m_It->id; }
        iterator& operator++()
        {
            ++m_It;
            return *this;
        }
        iterator operator++(int)
        {
            iterator old = *this;
            ++m_It;
            return old;
        }
        iterator& operator--()
        {
            --m_It;
            return *this;
        }
        bool operator==(const iterator& o) const { return m_It == o.m_It; }
        bool operator!=(const iterator& o) const { return m_It != o.m_It; }

    private:
        friend class vlist_ptr;
        explicit iterator(typename list_type::iterator it) : m_It(it) {}
        typename list_type::iterator m_It;
    };

    vlist_ptr() = default;
    vlist_ptr(const vlist_ptr&) = delete;
    vlist_ptr& operator=(const vlist_ptr&) = delete;
    virtual ~vlist_ptr()
    {
        Clear();
        if (!m_List.empty())
        {
            T* first = m_List.front().pElement;
            m_List.clear();
            m_Index.clear();
            delete first;
        }
    }

    // Appends the element and gives it the next id.
    unsigned Add(T* element)
    {
        typename list_type::iterator pos;
        if (m_Spare.empty())
            pos = m_List.insert(m_List.end(), cEntry{element, m_NextId});
        else
        {
            pos = m_Spare.begin();
            *pos = cEntry{element, m_NextId};
            m_List.splice(m_List.end(), m_Spare, pos);
        }
        if (m_NextId < m_Index.size())
            m_Index[m_NextId] = pos;
        else
            m_Index.push_back(pos);
        return m_NextId++;
    }

    // Unlinks the element of the id without deleting it. Ignored while clearing, for an unknown id
    // and for one already removed.
    void Remove(unsigned id)
    {
        if (m_Clearing || m_List.empty() || id >= m_NextId || m_Index[id] == m_List.end()) return;
        m_Spare.splice(m_Spare.begin(), m_List, m_Index[id]);
        m_Index[id] = m_List.end();
    }

    // Room for `count` elements and `ids` ids in all (the first element and removed ones included)
    // before Add allocates again.
    void Reserve(size_t count, size_t ids)
    {
        for (size_t n = m_List.size() + m_Spare.size(); n < count; ++n)
            m_Spare.emplace_back();
        m_Index.reserve(ids);
    }

    // The element of the id, the first element for an unknown or removed id, null when empty.
    T* Get(unsigned id) const
    {
        if (T* found = Find(id)) return found;
        return m_List.empty() ? nullptr : m_List.front().pElement;
    }
    // The element of the id or null.
    T* Find(unsigned id) const
    {
        if (id >= m_NextId || m_Index[id] == m_List.end()) return nullptr;
        return m_Index[id]->pElement;
    }
    bool Contains(unsigned id) const
    {
        T* found = Find(id);
        return found && found != m_List.front().pElement;
    }
    T* First() const { return m_List.empty() ? nullptr : m_List.front().pElement; }

    // The element after the first, or End.
    iterator Begin()
    {
        auto it = m_List.begin();
        if (it != m_List.end()) ++it;
        return iterator(it);
    }
    iterator End() { return iterator(m_List.end()); }

    // Elements, the first included.
    size_t Size() const { return m_List.size(); }
    unsigned GetNextId() const { return m_NextId; }
    bool IsClearing() const { return m_Clearing; }

    // Deletes every element but the first; ids start again at 1. Each element leaves the list before
    // it is deleted, so a destructor that looks others up finds only elements still alive.
    void Clear()
    {
        if (m_List.empty()) return;
        m_Clearing = true;
        for (auto it = std::next(m_List.begin()); it != m_List.end(); it = std::next(m_List.begin()))
        {
            const cEntry entry = *it;
            m_Spare.splice(m_Spare.begin(), m_List, it);
            if (entry.id < m_Index.size()) m_Index[entry.id] = m_List.end();
            delete entry.pElement;
        }
        m_Index.resize(1);
        m_Index[0] = m_List.begin();
        m_NextId = 1;
        m_Clearing = false;
    }

private:
    list_type m_List;
    list_type m_Spare; // nodes of elements gone, for the next ones
    std::vector<typename list_type::iterator> m_Index;
    unsigned m_NextId = 0;
    bool m_Clearing = false;
};

} // namespace orv
