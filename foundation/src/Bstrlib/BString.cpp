// BString: construction, sharing, assignment, access and copy-on-write.

#include "Bstrlib/BString.h"

#include "Records.h"

#include "platform/DebugOutput.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

namespace Bstrlib {
namespace {

// Length of zero-terminated text, or -1 when it is too long for a string (kMaxLength units or more, which
// leaves no room for the terminator and the growth of the first append).
std::int64_t MeasureText(const char16_t* text) {
    const std::size_t length = std::char_traits<char16_t>::length(text);
    return length >= static_cast<std::size_t>(records::kMaxLength) ? -1 : static_cast<std::int64_t>(length);
}

}  // namespace

tagbstring* BString::NewRecord(std::int32_t capacity) { return records::Create(capacity); }

// A string that holds the only share frees the record without the locked decrement: no other string points at
// the record, so no other thread can be changing its count.
void BString::release() noexcept {
    // The decrement is acquire-release so that the thread taking the count from 1 to 0 sees
    // everything the other holders did with the record before it is destroyed. fetch_sub returns
    // the count before the decrement, hence the comparison with 1.
    if (record_ != nullptr && (record_->shareCount.load(std::memory_order_acquire) == 1 ||
                               record_->shareCount.fetch_sub(1, std::memory_order_acq_rel) == 1)) {
        records::Destroy(record_);
    }
    // Cleared whether or not the record was freed, so a second release, such as the destructor's
    // after an explicit one, does nothing.
    record_ = nullptr;
}

// Gives this string a record of its own before a change, so that strings sharing the old one keep
// their text. A count of 1 or no record needs no copy. When the copy cannot grow, std::bad_alloc
// is thrown while this string still holds its old share and text.
void BString::MakeUnique() {
    if (record_ == nullptr || record_->shareCount.load(std::memory_order_acquire) < 2) return;
    tagbstring* copy = NewRecord(8);
    // One unit more than the length, for the terminator; the sum is taken in 64 bits so that it
    // cannot overflow.
    if (!records::Grow(*copy, std::int64_t{record_->length} + 1)) {
        records::Destroy(copy);
        throw std::bad_alloc();
    }
    records::CopyInto(*copy, record_->data, record_->length);
    // Only after the copy: dropping the share may free the record that the units were read from.
    release();
    record_ = copy;
}

// The gate for in-place changes: returns a record held by this string alone, creating an empty one
// when there was none. The record may be a new one, so a data pointer taken earlier need not point
// into it.
tagbstring& BString::writable() {
    if (record_ == nullptr) {
        record_ = NewRecord(8);
    } else {
        MakeUnique();
    }
    return *record_;
}

// ---- construction ---------------------------------------------------------------------------------------------

BString::BString(const char16_t* text) {
    // Null text is reported but not thrown: the string stays without a record, which reads as
    // length 0 and empty text.
    if (text == nullptr) {
        platform::OutputDebugString(u"BString::Failure in (char *) constructor\n");
        return;
    }
    const std::int64_t length = MeasureText(text);
    if (length < 0) {
        platform::OutputDebugString(u"BString::Failure in (char *) constructor, string too large\n");
        return;
    }
    // Room for the terminator is included: "abc" asks for 4 units.
    record_ = NewRecord(static_cast<std::int32_t>(length + 1));
    records::CopyInto(*record_, text, static_cast<std::int32_t>(length));
}

BString::BString(std::int32_t minimumCapacity, const char16_t* text) {
    if (text == nullptr) {
        platform::OutputDebugString(u"BString::Failure in (int len, char *) constructor\n");
        return;
    }
    const std::int64_t length = MeasureText(text);
    if (length < 0) {
        platform::OutputDebugString(u"BString::Failure in (char *) constructor, string too large\n");
        return;
    }
    // The minimum counts the terminator too: "abc" with a minimum of 10 asks for 10 units, with a
    // minimum of 2 it asks for 4.
    record_ = NewRecord(std::max(static_cast<std::int32_t>(length + 1), minimumCapacity));
    records::CopyInto(*record_, text, static_cast<std::int32_t>(length));
}

// Takes exactly count units, NULs included, where the constructors from zero-terminated text stop
// at the first one. Bad arguments give an empty string without a report; null units are accepted
// with a count of 0.
BString::BString(const char16_t* units, std::int32_t count) {
    if (count < 0 || count > records::kMaxLength || (units == nullptr && count > 0)) return;
    record_ = NewRecord(count + 1);
    records::CopyInto(*record_, units, count);
}

BString::BString(char16_t unit) : record_(NewRecord(2)) { records::CopyInto(*record_, &unit, 1); }

// Copying shares the record and only raises its count; the units are copied later, if one of the
// holders changes its text. A relaxed increment is enough because the other string's share keeps
// the record alive meanwhile.
BString::BString(const BString& other) noexcept : record_(other.record_) {
    if (record_ != nullptr) record_->shareCount.fetch_add(1, std::memory_order_relaxed);
}

// The share changes hands without touching the count, and the source is left as an empty string.
BString::BString(BString&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}

// Copies the units into a new record instead of sharing the given one, whose owner is not a
// BString. A negative or too large length, or null data with a positive length, gives an empty
// string.
BString::BString(const tagbstring& record) {
    if (record.length < 0 || record.length > records::kMaxLength ||
        (record.data == nullptr && record.length > 0)) {
        return;
    }
    record_ = NewRecord(record.length + 1);
    records::CopyInto(*record_, record.data, record.length);
}

BString::~BString() { release(); }

// ---- access ---------------------------------------------------------------------------------------------------

const char16_t* BString::data() const noexcept { return record_ != nullptr ? record_->data : u""; }

std::int32_t BString::length() const noexcept { return record_ != nullptr ? record_->length : 0; }

std::int32_t BString::capacity() const noexcept { return record_ != nullptr ? record_->capacity : 0; }

// The caller may write through the result, so a shared record is copied first, even if the caller
// only reads. The index is checked before that, so a bad one copies nothing. A later change of the
// string may move its units and leave the reference dangling.
char16_t& BString::at(std::int32_t i) {
    if (i < 0 || i >= length()) {
        platform::OutputDebugString(u"BString::character index out of bounds\n");
        // Each out-of-range call hands out a freshly zeroed scratch unit, so writes through it are lost.
        thread_local char16_t scratch;
        scratch = 0;
        return scratch;
    }
    return writable().data[i];
}

char16_t BString::at(std::int32_t i) const {
    if (i < 0 || i >= length()) {
        platform::OutputDebugString(u"BString::character index out of bounds\n");
        return 0;
    }
    return record_->data[i];
}

// The quiet counterpart of at(): an index out of range gives 0 without a debug message.
char16_t BString::operator[](std::int32_t i) const noexcept {
    return i >= 0 && i < length() ? record_->data[i] : 0;
}

// ---- assignment -----------------------------------------------------------------------------------------------

BString& BString::operator=(const BString& other) noexcept {
    // Equal records cover self-assignment and strings that already share. Otherwise the local copy
    // takes its share first, and after the swap its destructor drops the old one.
    if (record_ != other.record_) {
        BString copy(other);
        std::swap(record_, copy.record_);
    }
    return *this;
}

BString& BString::operator=(BString&& other) noexcept {
    // Without this test a self-move would release the record and then take the null left behind.
    if (this != &other) {
        release();
        record_ = std::exchange(other.record_, nullptr);
    }
    return *this;
}

// The new record is built before the old share is dropped: the text may lie inside this string's block.
BString& BString::operator=(const char16_t* text) {
    // Null text counts as length 0, so assigning it empties the string without the "too large"
    // report.
    const std::int64_t length = text != nullptr ? MeasureText(text) : 0;
    if (length < 0) {
        platform::OutputDebugString(u"BString::Failure in =(const char *) operator, string too large\n");
        release();
        return *this;
    }
    tagbstring* record = NewRecord(8);
    if (!records::Append(*record, text, static_cast<std::int32_t>(length))) {
        records::Destroy(record);
        // A failed assignment leaves the string empty, not with its previous text.
        platform::OutputDebugString(u"BString::Failure in =(const char *) operator\n");
        release();
        return *this;
    }
    release();
    record_ = record;
    return *this;
}

BString& BString::operator=(char16_t unit) {
    tagbstring* record = NewRecord(8);
    records::CopyInto(*record, &unit, 1);
    release();
    record_ = record;
    return *this;
}

BString& BString::operator=(const tagbstring& record) {
    if (record.length < 0 || (record.data == nullptr && record.length > 0)) {
        platform::OutputDebugString(u"BString::Failure in =(tagbstring) operator, badly formed tagbstring\n");
        release();
        return *this;
    }
    // The copy is complete before the old share is dropped, since the given record or its data may
    // belong to this string.
    tagbstring* copy = NewRecord(8);
    if (!records::Append(*copy, record.data, record.length)) {
        records::Destroy(copy);
        platform::OutputDebugString(u"BString::Failure in =(tagbstring) operator\n");
        release();
        return *this;
    }
    release();
    record_ = copy;
    return *this;
}

}  // namespace Bstrlib
