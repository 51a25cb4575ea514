#pragma once
// The counted record that BString values share.

#include <atomic>
#include <cstdint>

namespace Bstrlib {

// capacity: units the data block holds, terminator included (at least 1 in a live record).
// length:   units in use, 0 <= length < capacity; data[length] is always 0.
// shareCount: the number of BString values pointing at the record. It is atomic so that copies of one
//             string may be made and dropped on different threads (as with std::shared_ptr); the text
//             itself is not synchronised.
// blockOffset: 0 for a record allocated on its own; otherwise the record was carved from a block shared with
//             other records (see BStringBatch) and this is its distance in bytes from the block's start. It
//             takes what was padding, so the record's size and the places of the other fields are unchanged.
// A record that does not come from BString (a "foreign" record) may be passed to the BString
// constructor and assignment; its shareCount and blockOffset are then ignored.
struct tagbstring {
    std::int32_t capacity;
    std::int32_t length;
    char16_t* data;
    std::atomic<std::int32_t> shareCount;
    std::int32_t blockOffset = 0;
};

}  // namespace Bstrlib
