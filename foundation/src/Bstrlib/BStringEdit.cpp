// BString: the in-place changes. Each makes the record unique first; a failure is reported and leaves the
// previous text.

#include "Bstrlib/BString.h"

#include "CharSet.h"
#include "Records.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <algorithm>

namespace Bstrlib {

// The record is made unique even when it already has room, so calling this on a shared string
// copies the text.
void BString::alloc(std::int32_t n) {
    if (!records::Grow(writable(), n)) platform::OutputDebugString(u"BString::Failure in alloc\n");
}

void BString::insert(std::int32_t pos, const BString& text) {
    const char16_t* units = text.data();
    const std::int32_t count = text.length();
    // A negative position is refused before writable() runs, so a shared record is not copied for
    // a call that must fail.
    if (pos < 0 || !records::Insert(writable(), pos, units, count, u' ')) {
        platform::OutputDebugString(u"BString::Failure in insert\n");
    }
}

void BString::insertchrs(std::int32_t pos, std::int32_t count, char16_t fill) {
    if (pos < 0 || count < 0 || !records::InsertFill(writable(), pos, count, fill)) {
        platform::OutputDebugString(u"BString::Failure in insertchrs\n");
    }
}

void BString::replace(std::int32_t pos, std::int32_t len, const BString& text, char16_t fill) {
    const char16_t* units = text.data();
    const std::int32_t count = text.length();
    // Negative arguments never reach the record; they are reported like any other failure, while a
    // result that is too long has its own message.
    const records::ReplaceResult result =
        pos < 0 || len < 0 ? records::ReplaceResult::Failed
                           : records::Replace(writable(), pos, len, units, count, fill);
    if (result == records::ReplaceResult::TooLong) {
        platform::OutputDebugString(u"BString::Failure in replace, result too long.\n");
    } else if (result == records::ReplaceResult::Failed) {
        platform::OutputDebugString(u"BString::Failure in replace\n");
    }
}

void BString::remove(std::int32_t pos, std::int32_t len) {
    if (pos < 0) {
        // The part of the range before the start of the text is cut off: position -2 with length 5
        // removes 3 units from 0. The sum is 64-bit because two large negative values would
        // overflow 32 bits.
        const std::int64_t shortened = std::int64_t{len} + pos;
        // A range that ends before the text, such as position -3 with length 2, becomes -1 and is
        // reported below; one that ends exactly at the start becomes 0 and removes nothing.
        len = shortened < 0 ? -1 : static_cast<std::int32_t>(shortened);
        pos = 0;
    }
    if (len < 0) {
        platform::OutputDebugString(u"BString::Failure in remove\n");
        return;
    }
    // Leaves before writable(), so a call that removes nothing keeps a shared record shared.
    if (len == 0 || pos >= length()) return;
    records::Delete(writable(), pos, len);
}

void BString::trunc(std::int32_t n) {
    if (n < 0) {
        platform::OutputDebugString(u"BString::Failure in trunc\n");
        return;
    }
    // Cutting at or beyond the end changes nothing; the text is never lengthened.
    if (n >= length()) return;
    records::Delete(writable(), n, length() - n);
}

void BString::ltrim(const char16_t* set) {
    // An empty set has no members: trimming with it is a caller's mistake, reported, and removes nothing.
    if (set == nullptr || *set == 0) {
        platform::OutputDebugString(u"BString::Failure in remove\n");
        return;
    }
    // Looks for the first unit that is not in the set. In "  ab" with a set of one space that is
    // index 2, so 2 units go; a negative result means that the whole text belongs to the set and
    // goes.
    const std::int32_t first = FindInSet(View(*this), 0, set, false);
    const std::int32_t count = first < 0 ? length() : first;
    if (count > 0) records::Delete(writable(), 0, count);
}

void BString::rtrim(const char16_t* set) {
    if (set == nullptr || *set == 0 || length() == 0) return;
    // The last unit outside the set is the last one kept: "ab  " gives 1 and is cut to length 2.
    // If there is none, the result -1 becomes a cut to length 0.
    const std::int32_t last = ReverseFindInSet(View(*this), length() - 1, set, false);
    trunc(last + 1);
}

void BString::toupper() {
    // Leaves early so that an empty string gets no record just for this call.
    if (length() == 0) return;
    tagbstring& record = writable();
    std::transform(record.data, record.data + record.length, record.data, platform::ToUpper);
}

void BString::tolower() {
    if (length() == 0) return;
    tagbstring& record = writable();
    std::transform(record.data, record.data + record.length, record.data, platform::ToLower);
}

}  // namespace Bstrlib
