#pragma once
// A folder's messages in arrival order, addressed by position. Appending a message, finding where one is and
// erasing it cost the same at any folder size, so moving or deleting a mail never searches its folder: each
// message ever appended has a slot, an erased one leaves a hole (holes are swept out once they outnumber the
// messages), the live slots are counted in a Fenwick tree (a position is a count of live slots before), and an
// index finds a message's slot by its entry id. Guarded by the store's lock.

#include "platform/MessageStore.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::message_store {

using mapi::EntryId;

// Entry ids hashed as their bytes: messages are found by id on every call, in constant time at any store size.
struct EntryIdHash {
    std::size_t operator()(const EntryId& id) const;
};

class FolderMessages {
public:
    // Appends the message (one the folder does not hold) at the end.
    void push_back(const EntryId& id);
    std::size_t size() const { return live_; }
    // The message at a position from 0, below size().
    const EntryId& operator[](std::size_t position) const;
    bool Contains(const EntryId& id) const { return slotOf_.count(id) != 0; }
    // Takes the message out; its position until then, none when the folder does not hold it.
    std::optional<std::size_t> Erase(const EntryId& id);

    // Calls `visit` with each message, in order.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
            if (held_[slot]) visit(slots_[slot]);
        }
    }

private:
    // Live slots among [0, end).
    std::uint32_t CountBefore(std::size_t end) const;
    void Compact();

    std::vector<EntryId> slots_;
    std::vector<bool> held_;
    // Fenwick tree over held_ (1-based: counts_[i] counts the live slots (i - lowbit(i), i]).
    std::vector<std::uint32_t> counts_{0};
    std::unordered_map<EntryId, std::size_t, EntryIdHash> slotOf_;
    std::size_t live_ = 0;
};

}  // namespace platform::message_store
