/*
 * Runs each public call of a table in one order: take the store's mutex, report the call to Enter,
 * and return at once if Enter answers a failure; otherwise touch the columns or hand over to the
 * derived table's Sort, RowsLeft or ReadRows. Those run with the mutex held, so locking it again
 * there would deadlock.
 */
#include "StoreTable.h"

#include <string>

namespace platform::message_store {

HRESULT StoreTable::SetColumns(const std::vector<ULONG>& columns) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (auto failure = state.Enter(Call::SetColumns, "SetColumns " + std::to_string(columns.size()))) return *failure;
    // A failed call leaves the earlier columns in force.
    columns_ = columns;
    return S_OK;
}

HRESULT StoreTable::SortTable(ULONG tag, bool descending) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (auto failure = state.Enter(Call::SortTable, "SortTable " + Hex(tag) + (descending ? " 1" : " 0")))
        return *failure;
    Sort(state, tag, descending);
    return S_OK;
}

HRESULT StoreTable::GetRowCount(ULONG* count) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (auto failure = state.Enter(Call::GetRowCount, "GetRowCount")) return *failure;
    *count = static_cast<ULONG>(RowsLeft(state));
    return S_OK;
}

HRESULT StoreTable::QueryRows(std::int32_t count, std::vector<Row>* rows) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (auto failure = state.Enter(Call::QueryRows, "QueryRows " + std::to_string(count))) return *failure;
    // Refused before the cast below, where -1 would become a huge size_t.
    if (count < 0) return mapi::kInvalidParameter;
    ReadRows(state, static_cast<std::size_t>(count), columns_, rows);
    return S_OK;
}

}  // namespace platform::message_store
