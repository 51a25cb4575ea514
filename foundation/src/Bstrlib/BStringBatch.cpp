/*
 * Makes strings from UTF-8 whose records are carved one after another from a shared block, so that
 * many small strings need few allocations. FromUTF8 passes a RecordSource that routes the
 * converter's record requests back to the batch. Requests above kLargestCarved get a record of
 * their own. When a request does not fit the rest of the block, the batch leaves that block,
 * handing over the count of records carved from it, and starts another.
 */
#include "Bstrlib/BStringBatch.h"

#include "Records.h"
#include "Utf8Records.h"

#include <algorithm>

namespace Bstrlib {

struct BStringBatch::RecordSource {
    BStringBatch& batch;
    tagbstring* Create(std::int32_t capacity) { return batch.Create(capacity); }
    void Drop(tagbstring* record) noexcept { batch.Drop(record); }
};

BStringBatch::~BStringBatch() { LeaveBlock(); }

BString BStringBatch::FromUTF8(std::string_view utf8) {
    RecordSource source{*this};
    // The one local string is returned, so it is built in the caller's place and never moved.
    BString text;
    text.record_ = records::FromUtf8(utf8, source);
    return text;
}

tagbstring* BStringBatch::Create(std::int32_t capacity) {
    const std::size_t bytes = records::CarvedSize(capacity);
    if (bytes > kLargestCarved) return records::Create(capacity);
    if (block_ == nullptr || blockBytes_ - used_ < bytes) StartBlock(bytes);
    tagbstring* record = records::CreateAt(*block_, used_, capacity);
    used_ += bytes;
    ++carved_;
    return record;
}

void BStringBatch::Drop(tagbstring* record) noexcept {
    // Offset 0 marks a record with its own allocation; carved ones lie behind the block's header.
    if (record->blockOffset == 0) {
        records::Destroy(record);
        return;
    }
    // The last record carved: its bytes are carved again by the next one.
    used_ = static_cast<std::size_t>(record->blockOffset);
    --carved_;
    record->~tagbstring();
}

void BStringBatch::StartBlock(std::size_t leastBytes) {
    LeaveBlock();
    while (nextBlockBytes_ < records::kSharedBlockHeader + leastBytes) nextBlockBytes_ *= 2;
    block_ = records::CreateSharedBlock(nextBlockBytes_);
    blockBytes_ = nextBlockBytes_;
    used_ = records::kSharedBlockHeader;
    carved_ = 0;
    // Each new block doubles the size of the next, up to kLargestBlockBytes.
    nextBlockBytes_ = std::min(2 * nextBlockBytes_, kLargestBlockBytes);
}

void BStringBatch::LeaveBlock() noexcept {
    if (block_ == nullptr) return;
    records::LeaveSharedBlock(*block_, carved_);
    block_ = nullptr;
}

}  // namespace Bstrlib
