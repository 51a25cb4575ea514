#pragma once
// List: the engine's growable array of pointers. It grows its capacity by a fixed step of 8 and reports a
// failure to grow, or an index outside the list, as an engine assertion and carries on. A list does not own
// its elements: the owner deletes them before the list goes.

#include "ondrel/Debug.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

namespace ondrel {

template <class T, class Allocator = std::allocator<T*>>
class List {
public:
    static constexpr std::int32_t kGrowBy = 8;

    List() = default;
    virtual ~List() {
        if (m_pData != nullptr) {
            m_Allocator.deallocate(m_pData, static_cast<std::size_t>(m_nCapacity));
        }
    }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // Appends the pointer; false (after an assertion report) when the storage can't grow.
    bool Add(T* item) {
        if (m_nSize == m_nCapacity && !Grow()) {
            return false;
        }
        m_pData[m_nSize] = item;
        ++m_nSize;
        return true;
    }

    std::int32_t GetCount() const { return m_nSize; }
    std::int32_t GetCapacity() const { return m_nCapacity; }
    bool IsEmpty() const { return m_nSize == 0; }

    // The element at `value`; an index outside 0 ... count - 1 is reported and gives nullptr.
    T* operator[](std::int32_t value) const {
        if (!ONDREL_ASSERT(value >= 0 && value < m_nSize, u"List", 103)) {
            return nullptr;
        }
        return m_pData[value];
    }

    // Orders the elements by `less` over element pointers.
    template <class Less>
    void Sort(Less less) {
        std::sort(begin(), end(), less);
    }

    // Forgets every element (the storage stays for reuse).
    void Clear() { m_nSize = 0; }

    T** begin() { return m_pData; }
    T** end() { return m_pData + m_nSize; }
    T* const* begin() const { return m_pData; }
    T* const* end() const { return m_pData + m_nSize; }

private:
    bool Grow() {
        const std::int64_t wanted = std::int64_t{m_nCapacity} + kGrowBy;
        T** storage = nullptr;
        if (wanted <= std::numeric_limits<std::int32_t>::max()) {
            try {
                storage = m_Allocator.allocate(static_cast<std::size_t>(wanted));
            } catch (const std::bad_alloc&) {
                storage = nullptr;
            }
        }
        if (storage == nullptr) {
            ONDREL_ASSERT(false, u"List", 156);
            return false;
        }
        if (m_pData != nullptr) {
            std::copy(m_pData, m_pData + m_nSize, storage);
            m_Allocator.deallocate(m_pData, static_cast<std::size_t>(m_nCapacity));
        }
        m_pData = storage;
        m_nCapacity = static_cast<std::int32_t>(wanted);
        return true;
    }

    Allocator m_Allocator;
    T** m_pData = nullptr;
    std::int32_t m_nSize = 0;
    std::int32_t m_nCapacity = 0;
};

}  // namespace ondrel
