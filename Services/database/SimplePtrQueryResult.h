#pragma once
// SimplePtrQueryResult<T>: the records a database found at Select time, in store order. It does not follow
// the store (no change events), and the records stay the filling service's to manage.

#include "IQueryResult.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Parvel {

template <class T>
class SimplePtrQueryResult : public database::IQueryResult<T> {
public:
    explicit SimplePtrQueryResult(std::vector<T*> records) : m_Records(std::move(records)) {}

    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(m_Records.size()); }
    // Null at or beyond GetCount.
    T* GetItem(std::uint32_t index) override { return index < m_Records.size() ? m_Records[index] : nullptr; }

private:
    std::vector<T*> m_Records;
};

}  // namespace Parvel
