#pragma once
// The owning container of named resources; every failed lookup yields the default element in slot 0.
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/string.h"

namespace orv
{

// How the container reads an element's name: GetName() when the type has one, else its m_strName.
// Specialise for a type whose name lives elsewhere.
template <class T, class = void> struct cContainerName
{
    static const string& Of(const T& element) { return element.m_strName; }
};
template <class T> struct cContainerName<T, std::void_t<decltype(std::declval<const T&>().GetName())>>
{
    static const string& Of(const T& element) { return element.GetName(); }
};

template <class T> class cContainerPtr
{
public:
    explicit cContainerPtr(unsigned capacity = 16)
    {
        m_Elements.reserve(capacity);
        m_Elements.emplace_back();
    }
    // Deletes the elements in slot order, slot 0 first.
    ~cContainerPtr()
    {
        for (std::unique_ptr<T>& element : m_Elements)
            element.reset();
    }
    cContainerPtr(const cContainerPtr&) = delete;
    cContainerPtr& operator=(const cContainerPtr&) = delete;

    // Takes ownership. The first element added as default fills slot 0; any other is appended.
    unsigned Add(T* element, bool asDefault = false)
    {
        std::unique_ptr<T> owned(element);
        if (asDefault && m_nNextDefault < m_nDefaultCount)
        {
            const unsigned slot = static_cast<unsigned>(m_nNextDefault++);
            m_Elements[slot] = std::move(owned);
            return slot;
        }
        m_Elements.push_back(std::move(owned));
        return static_cast<unsigned>(m_Elements.size() - 1);
    }

    // The first slot whose element has exactly this name; 0, the default's slot, when none has.
    unsigned Find(const string& name) const
    {
        for (size_t i = 0; i < m_Elements.size(); ++i)
            if (m_Elements[i] && cContainerName<T>::Of(*m_Elements[i]) == name)
                return static_cast<unsigned>(i);
        return 0;
    }

    // Slots including slot 0, so an empty container counts 1.
    unsigned Count() const { return static_cast<unsigned>(m_Elements.size()); }
    T* Default() const { return m_Elements[0].get(); }
    // An empty slot yields the default; an index out of range does too, as in GetAt.
    T* Get(unsigned index) const
    {
        if (index >= m_Elements.size() || !m_Elements[index]) return Default();
        return m_Elements[index].get();
    }
    T* GetAt(unsigned index) const { return Get(index); }
    T* GetByName(const string& name) const { return GetAt(Find(name)); }

private:
    std::vector<std::unique_ptr<T>> m_Elements;
    int m_nNextDefault = 0;
    int m_nDefaultCount = 1;
};

} // namespace orv
