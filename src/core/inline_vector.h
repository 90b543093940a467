#pragma once
// A vector whose first N elements live inside it: a short list costs no heap block, and an object
// that holds one is made without allocating. Beyond N the elements move to the heap for good.
// Only the few operations its users need; T is default-constructible and movable.
#include <cstddef>
#include <utility>
#include <vector>

namespace orv
{

template <class T, std::size_t N> class cInlineVector
{
public:
    std::size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    T* data() { return m_bHeap ? m_Heap.data() : m_Inline; }
    const T* data() const { return m_bHeap ? m_Heap.data() : m_Inline; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + m_Size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_Size; }

    // New elements are value-initialised, as std::vector's are.
    void resize(std::size_t n)
    {
        if (m_bHeap)
            m_Heap.resize(n);
        else if (n <= N)
            for (std::size_t i = m_Size; i < n; ++i)
                m_Inline[i] = T();
        else
        {
            m_Heap.reserve(n);
            for (std::size_t i = 0; i < m_Size; ++i)
                m_Heap.push_back(std::move(m_Inline[i]));
            m_Heap.resize(n);
            m_bHeap = true;
        }
        m_Size = n;
    }
    void clear() { resize(0); }

private:
    T m_Inline[N];
    std::vector<T> m_Heap;
    std::size_t m_Size = 0;
    bool m_bHeap = false;
};

} // namespace orv
