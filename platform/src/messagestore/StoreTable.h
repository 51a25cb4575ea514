#pragma once
// What every table of the store shares: each call takes the store's lock once, is journalled and can be made to
// fail; the kind of table gives its rows.

#include "StoreState.h"

#include <vector>

namespace platform::message_store {

class StoreTable : public mapi::Table {
public:
    HRESULT SetColumns(const std::vector<ULONG>& columns) final;
    HRESULT SortTable(ULONG tag, bool descending) final;
    HRESULT GetRowCount(ULONG* count) final;
    HRESULT QueryRows(std::int32_t count, std::vector<Row>* rows) final;

protected:
    explicit StoreTable(std::vector<ULONG> columns) : columns_(std::move(columns)) {}

    // Each under the store's lock: orders the rows not yet read; how many are left; replaces `rows` with up to
    // `count` of them (projected on the columns; the rows it held may be reused) and moves past them.
    virtual void Sort(StoreState& state, ULONG tag, bool descending) = 0;
    virtual std::size_t RowsLeft(StoreState& state) = 0;
    virtual void ReadRows(StoreState& state, std::size_t count, const std::vector<ULONG>& columns,
                          std::vector<Row>* rows) = 0;

private:
    std::vector<ULONG> columns_;
};

}  // namespace platform::message_store
