/*
 * Serves a folder's rows from stored positions, which go stale when messages are erased. Sorting,
 * counting and reading therefore begin with CatchUp, which replays the noted erasures before a
 * position is used. The first sort turns the unread range into an explicit permutation, and later
 * reads and sorts work on that from the cursor. These methods use the state they are given without
 * locking, while the destructor takes the store's lock itself, so destroying a table with that
 * lock held would deadlock.
 */
#include "ContentsTable.h"

#include "Rows.h"

#include <algorithm>
#include <numeric>

namespace platform::message_store {

namespace {

// The rows' order by their keys, stable: rows of equal keys keep their folder order. Folders mostly hold their
// messages in the order of the key (delivery time) already, so a list in order, or in exact reverse order of the
// asked direction, is recognised in one pass without sorting.
std::vector<std::uint32_t> SortedOrder(const std::vector<const PropValue*>& keys, bool descending) {
    // Descending swaps the arguments instead of negating the result, so equal keys still count as
    // equal.
    const auto before = [&](std::size_t a, std::size_t b) {
        return descending ? Less(*keys[b], *keys[a]) : Less(*keys[a], *keys[b]);
    };
    std::vector<std::uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0u);
    bool inOrder = true;
    bool reversed = true;
    // Equal neighbours clear neither flag: ascending, 1 1 2 stays in order, 3 2 2 stays reversed,
    // and 1 3 2 clears both and is sorted.
    for (std::size_t i = 1; i < keys.size() && (inOrder || reversed); ++i) {
        if (before(i, i - 1)) inOrder = false;
        if (before(i - 1, i)) reversed = false;
    }
    if (inOrder) return order;
    if (reversed) {
        // Reversed as a whole, then each run of equal keys back to folder order.
        std::reverse(order.begin(), order.end());
        // Keys 3 2a 2b 1 become 1 2b 2a 3 by the full reversal, and 1 2a 2b 3 once the run of 2s
        // is turned round.
        for (std::size_t start = 0; start < order.size();) {
            std::size_t end = start + 1;
            while (end < order.size() && !before(order[start], order[end])) ++end;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(start),
                         order.begin() + static_cast<std::ptrdiff_t>(end));
            start = end;
        }
        return order;
    }
    std::stable_sort(order.begin(), order.end(), before);
    return order;
}

}  // namespace

ContentsTable::ContentsTable(StoreState& state, EntryId folder)
    : StoreTable({mapi::tags::kEntryId}), folder_(std::move(folder)), erasedSeen_(state.messagesErased) {
    // Messages appended later lie at or past this end and do not become rows. at() throws for an
    // unknown folder, so the caller checks for it first.
    end_ = state.folders.at(folder_).messages.size();
    state.OpenTable();
}

ContentsTable::~ContentsTable() {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.CloseTable();
}

void ContentsTable::CatchUp(StoreState& state) {
    // Oldest first, since each noted position refers to the list as it stood at that erasure:
    // erasing 2 and then 2 again removes the original 2 and 3.
    for (; erasedSeen_ < state.messagesErased; ++erasedSeen_) {
        const StoreState::Erasure* erasure = state.FindErasure(erasedSeen_);
        if (!erasure) {
            first_ = end_ = 0;
            order_.clear();
            cursor_ = 0;
            erasedSeen_ = state.messagesErased;
            return;
        }
        if (erasure->folder == folder_) Erased(erasure->position);
    }
}

void ContentsTable::Erased(std::size_t position) {
    if (!sorted_) {
        // Range [2, 5) becomes [1, 4) when 1 is erased and [2, 4) when 3 is; a position at or past
        // the end changes nothing.
        if (position < first_) --first_;
        if (position < end_) --end_;
        return;
    }
    const auto left = order_.begin() + static_cast<std::ptrdiff_t>(cursor_);
    // Removed before the others shift, or the next position would take this number and be dropped
    // too. Unread 4 1 3 with 3 erased becomes 4 1, then 3 1.
    order_.erase(std::remove(left, order_.end(), static_cast<std::uint32_t>(position)), order_.end());
    for (auto row = order_.begin() + static_cast<std::ptrdiff_t>(cursor_); row != order_.end(); ++row) {
        if (*row > position) --*row;
    }
}

void ContentsTable::Sort(StoreState& state, ULONG tag, bool descending) {
    CatchUp(state);
    const auto folder = state.folders.find(folder_);
    if (folder == state.folders.end()) return;
    std::vector<std::uint32_t> rows;
    if (sorted_) {
        // Just the unread rows are sorted; rows already read do not come back.
        rows.assign(order_.begin() + static_cast<std::ptrdiff_t>(cursor_), order_.end());
    } else {
        rows.resize(end_ - first_);
        std::iota(rows.begin(), rows.end(), static_cast<std::uint32_t>(first_));
    }
    // The keys point into the messages, read once; an entry id key is the one value made for the sort.
    static const PropValue kMissing;
    std::vector<PropValue> entryKeys;
    // Reserved in full because keys holds pointers into this vector, and growing it would leave
    // them dangling.
    if (tag == mapi::tags::kEntryId) entryKeys.reserve(rows.size());
    std::vector<const PropValue*> keys;
    keys.reserve(rows.size());
    for (std::uint32_t position : rows) {
        const EntryId& id = folder->second.messages[position];
        const auto message = state.messages.find(id);
        if (message == state.messages.end()) {
            // A placeholder keeps keys as long as rows, whose elements the sorted indexes pick.
            keys.push_back(&kMissing);
        } else if (tag == mapi::tags::kEntryId) {
            keys.push_back(&entryKeys.emplace_back(ValueOf(id, message->second, tag)));
        } else {
            keys.push_back(&Lookup(message->second.properties, tag));
        }
    }
    order_.clear();
    // Maps indexes back to folder positions: rows 4 5 6 in the order 2 0 1 give 6 4 5.
    for (std::uint32_t index : SortedOrder(keys, descending)) order_.push_back(rows[index]);
    cursor_ = 0;
    sorted_ = true;
}

std::size_t ContentsTable::RowsLeft(StoreState& state) {
    CatchUp(state);
    return Left();
}

void ContentsTable::ReadRows(StoreState& state, std::size_t count, const std::vector<ULONG>& columns,
                             std::vector<Row>* rows) {
    CatchUp(state);
    std::size_t filled = 0;
    const auto folder = state.folders.find(folder_);
    if (folder != state.folders.end()) {
        const FolderMessages& messages = folder->second.messages;
        const std::vector<std::size_t> byTag = ColumnsByTag(columns);
        while (filled < count && Left() > 0) {
            const std::size_t position = sorted_ ? order_[cursor_++] : first_++;
            const EntryId& id = messages[position];
            const auto message = state.messages.find(id);
            if (message == state.messages.end()) continue;
            // Row objects the caller passes in are reused, and the surplus is cut off at the end.
            if (filled == rows->size()) rows->emplace_back();
            ProjectMessageInto(id, message->second, columns, byTag, (*rows)[filled++]);
        }
    }
    rows->resize(filled);
}

}  // namespace platform::message_store
