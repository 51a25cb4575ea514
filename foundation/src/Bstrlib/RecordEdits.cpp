// Editing routines on records: append, insert, fill, replace, delete.

#include "Records.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Bstrlib::records {
namespace {

// The ranges must not overlap, which callers ensure by first copying units that lie in the
// record's own block.
void Copy(char16_t* target, const char16_t* source, std::int64_t count) {
    if (count > 0) std::memcpy(target, source, static_cast<std::size_t>(count) * sizeof(char16_t));
}

// The capacity must exceed length, since the terminator is written behind the last unit.
void SetLength(tagbstring& record, std::int64_t length) {
    record.length = static_cast<std::int32_t>(length);
    record.data[record.length] = 0;
}

}  // namespace

void MoveUnits(char16_t* target, const char16_t* source, std::int64_t count) noexcept {
    if (count > 0) std::memmove(target, source, static_cast<std::size_t>(count) * sizeof(char16_t));
}

void CopyInto(tagbstring& record, const char16_t* units, std::int32_t count) noexcept {
    // There is no IsInside check here, so the units may overlap the block and need the overlapping
    // move.
    MoveUnits(record.data, units, count);
    SetLength(record, count);
}

bool Append(tagbstring& record, const char16_t* units, std::int32_t count) {
    if (count < 0) return false;
    if (count == 0) return true;
    // Grow may free the block that units points into, so they are copied out first. The copy lies
    // outside the block, so the nested call does not come here again.
    if (IsInside(record, units)) {
        const std::u16string copy(units, static_cast<std::size_t>(count));
        return Append(record, copy.data(), count);
    }
    // Summed in 64 bits; Grow refuses a result that does not fit 32 bits.
    const std::int64_t length = std::int64_t{record.length} + count;
    if (!Grow(record, length + 1)) return false;
    Copy(record.data + record.length, units, count);
    SetLength(record, length);
    return true;
}

bool Insert(tagbstring& record, std::int32_t pos, const char16_t* units, std::int32_t count, char16_t fill) {
    // A negative count has to be refused before it is cast to a size for the copy below.
    if (pos < 0 || count < 0) return false;
    if (IsInside(record, units)) {
        const std::u16string copy(units, static_cast<std::size_t>(count));
        return Insert(record, pos, copy.data(), count, fill);
    }
    const std::int64_t oldLength = record.length;
    // Inserting 2 units at 5 into a text of 3 gives max(3, 5) + 2 = 7: units 3 and 4 become fill
    // and the new ones take 5 and 6.
    const std::int64_t length = std::max<std::int64_t>(oldLength, pos) + count;
    if (!Grow(record, length + 1)) return false;
    if (pos > oldLength) {
        std::fill(record.data + oldLength, record.data + pos, fill);
    } else {
        // The tail must move before the new units are written over its old place.
        MoveUnits(record.data + pos + count, record.data + pos, oldLength - pos);
    }
    Copy(record.data + pos, units, count);
    SetLength(record, length);
    return true;
}

bool InsertFill(tagbstring& record, std::int32_t pos, std::int32_t count, char16_t fill) {
    if (pos < 0 || count < 0) return false;
    const std::int64_t oldLength = record.length;
    const std::int64_t length = std::max<std::int64_t>(oldLength, pos) + count;
    if (!Grow(record, length + 1)) return false;
    if (pos > oldLength) {
        // Gap and inserted run hold the same unit, so one fill from the old end to the new end
        // covers both.
        std::fill(record.data + oldLength, record.data + length, fill);
    } else {
        MoveUnits(record.data + pos + count, record.data + pos, oldLength - pos);
        std::fill(record.data + pos, record.data + pos + count, fill);
    }
    SetLength(record, length);
    return true;
}

ReplaceResult Replace(tagbstring& record, std::int32_t pos, std::int32_t len, const char16_t* units,
                      std::int32_t count, char16_t fill) {
    if (pos < 0 || len < 0 || count < 0) return ReplaceResult::Failed;
    if (IsInside(record, units)) {
        const std::u16string copy(units, static_cast<std::size_t>(count));
        return Replace(record, pos, len, copy.data(), count, fill);
    }
    const std::int64_t oldLength = record.length;
    // Added in 64 bits so that a huge len cannot wrap. With length 5, pos 3, len 9 and count 1,
    // the text ends at 4.
    if (std::int64_t{pos} + len >= oldLength) {
        const std::int64_t length = std::int64_t{pos} + count;
        if (!Grow(record, length + 1)) return ReplaceResult::Failed;
        if (pos > oldLength) std::fill(record.data + oldLength, record.data + pos, fill);
        Copy(record.data + pos, units, count);
        SetLength(record, length);
        return ReplaceResult::Done;
    }
    const std::int64_t length = oldLength - len + count;
    // Only a replacement inside the text reports TooLong; one that reaches the end gets Failed
    // from Grow instead.
    if (length > kMaxLength) return ReplaceResult::TooLong;
    if (!Grow(record, length + 1)) return ReplaceResult::Failed;
    // Replacing 3 units at 2 by 5 in a text of 10 moves the tail of 5 units from 5 to 7, before
    // the copy fills 2 to 6.
    MoveUnits(record.data + pos + count, record.data + pos + len, oldLength - pos - len);
    Copy(record.data + pos, units, count);
    SetLength(record, length);
    return ReplaceResult::Done;
}

void Delete(tagbstring& record, std::int32_t pos, std::int32_t len) noexcept {
    // Nothing to delete, or pos at or behind the end: the record stays as it is.
    if (len == 0 || pos >= record.length) return;
    if (std::int64_t{pos} + len >= record.length) {
        SetLength(record, pos);
        return;
    }
    // The test above has shown that pos + len lies below the length, so 32-bit sums are enough
    // here.
    MoveUnits(record.data + pos, record.data + pos + len, record.length - pos - len);
    SetLength(record, record.length - len);
}

}  // namespace Bstrlib::records
