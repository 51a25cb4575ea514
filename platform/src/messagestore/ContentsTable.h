#pragma once
// A folder's contents table as a view over the folder's list of messages: it holds the positions of its rows in
// that list (a range in folder order, or a permutation once sorted), never a copy of the messages, and reads a
// row's values from the message when the row is read, so later changes of a message show. Its rows are the
// folder's messages when the table was made; one erased since is no longer a row, and the positions of the
// others follow the erasures the store noted while the table was open.

#include "StoreTable.h"

#include <cstdint>
#include <vector>

namespace platform::message_store {

class ContentsTable final : public StoreTable {
public:
    // Under the store's lock: the rows of the folder as it is now.
    ContentsTable(StoreState& state, EntryId folder);
    ~ContentsTable() override;
    ContentsTable(const ContentsTable&) = delete;
    ContentsTable& operator=(const ContentsTable&) = delete;

private:
    void Sort(StoreState& state, ULONG tag, bool descending) override;
    std::size_t RowsLeft(StoreState& state) override;
    void ReadRows(StoreState& state, std::size_t count, const std::vector<ULONG>& columns,
                  std::vector<Row>* rows) override;

    // Moves the positions past every erasure made since the table last looked; drops every row when the store
    // no longer knows them.
    void CatchUp(StoreState& state);
    void Erased(std::size_t position);
    std::size_t Left() const { return sorted_ ? order_.size() - cursor_ : end_ - first_; }

    const EntryId folder_;
    std::uint64_t erasedSeen_;
    // Rows not yet read: positions [first_, end_) in folder order until the table is sorted, then order_ from
    // cursor_ on.
    bool sorted_ = false;
    std::size_t first_ = 0;
    std::size_t end_ = 0;
    std::vector<std::uint32_t> order_;
    std::size_t cursor_ = 0;
};

}  // namespace platform::message_store
