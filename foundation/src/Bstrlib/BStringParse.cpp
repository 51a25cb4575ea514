// BString: extraction, joining, splitting and number parsing.

#include "Bstrlib/BString.h"

#include "Records.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <algorithm>
#include <string_view>

namespace Bstrlib {
namespace {

constexpr char16_t kSplitSeparator = u'&';

// The text up to its first NUL, as the scanner reads it.
std::u16string_view ScanView(const BString& text) { return text.data(); }

}  // namespace

// Joins the pieces with the separator between them; empty pieces still get theirs. An empty list
// gives an empty string.
BString::BString(const BStringList& pieces, char16_t separator) {
    if (pieces.empty()) return;
    // One reservation for the whole result: each piece with a separator, plus the terminator.
    std::int64_t reservation = 1;
    // "ab" and "c" reserve 1 + 3 + 2 = 6 units; the result "ab&c" with its terminator needs 5,
    // since the last piece has no separator after it. The 64-bit sum lets the limit be tested
    // before any narrowing.
    for (const BString& piece : pieces) reservation += std::int64_t{piece.length()} + 1;
    if (reservation > records::kMaxLength) {
        platform::OutputDebugString(u"BString::Failure in (BStringList) constructor, too long\n");
        return;
    }
    record_ = NewRecord(8);
    if (!records::Grow(*record_, reservation)) {
        platform::OutputDebugString(u"BString::Failure in (BStringList) constructor\n");
        release();
        return;
    }
    bool first = true;
    for (const BString& piece : pieces) {
        // The results of the appends are not checked because the reservation already covers each
        // unit written here.
        if (!first) records::Append(*record_, &separator, 1);
        records::Append(*record_, piece.data(), piece.length());
        first = false;
    }
}

// Clips the range to the text: position -2 with length 5 gives the first 3 units. A start at or
// past the end leaves no count and gives an empty string. The 64-bit values keep the sums from
// overflowing.
BString BString::midstr(std::int32_t pos, std::int32_t len) const {
    std::int64_t start = pos;
    std::int64_t count = len;
    if (start < 0) {
        count += start;
        start = 0;
    }
    count = std::min<std::int64_t>(count, std::int64_t{length()} - start);
    if (count <= 0) return BString();
    return BString(data() + start, static_cast<std::int32_t>(count));
}

// Adds the pieces behind what the list already holds and returns the size of the whole list, not
// the number of pieces added. Empty pieces are kept: "a&&b" gives "a", "" and "b", and an empty
// text gives one empty piece.
std::size_t BString::Split(BStringList& list) const {
    const std::u16string_view text = View(*this);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find(kSplitSeparator, start), text.size());
        list.emplace_back(text.data() + start, static_cast<std::int32_t>(end - start));
        // Ends only when no separator was found, so a separator at the very end still yields a
        // last empty piece.
        if (end == text.size()) break;
        start = end + 1;
    }
    return list.size();
}

tarnwell::optional<std::int32_t> BString::ToOptionalLong() const {
    // The device's long is 32 bits.
    std::int32_t value = 0;
    // Any result other than one converted value, such as for empty text, gives an optional without
    // a value.
    if (platform::Scan(ScanView(*this), u"%ld", &value) != 1) return {};
    return value;
}

tarnwell::optional<std::int32_t> BString::ToOptionalInt() const {
    std::int32_t value = 0;
    if (platform::Scan(ScanView(*this), u"%d", &value) != 1) return {};
    return value;
}

tarnwell::optional<std::uint32_t> BString::ToOptionalUInt() const {
    // An unsigned number has no sign: "-1" is not read as 4294967295.
    const std::u16string_view text = ScanView(*this);
    // The sign may follow leading spaces, as in "  -1", so these are skipped before the test.
    const auto first = std::find_if_not(text.begin(), text.end(), platform::IsSpace);
    if (first != text.end() && *first == u'-') return {};
    std::uint32_t value = 0;
    if (platform::Scan(text, u"%u", &value) != 1) return {};
    return value;
}

// On failure out keeps its previous value, so a caller can set a default there beforehand.
bool BString::ToInt(std::int32_t& out) const {
    const tarnwell::optional<std::int32_t> parsed = ToOptionalInt();
    if (parsed.HasValue) out = parsed.Value;
    return parsed.HasValue;
}

}  // namespace Bstrlib
