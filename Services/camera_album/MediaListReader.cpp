/*
 * Turns a stream of little-endian UTF-16 bytes into lines, and a line into its fields. NextLine
 * takes units one at a time from Peek, which calls Refill when the buffer runs low; the three
 * share buffer_, position_ and ended_. ParseMediaListLine keeps no state and works on any line it
 * is given.
 */
#include "MediaListReader.h"

#include "MediaItem.h"

#include <algorithm>
#include <limits>

namespace Parvel::Services::CameraAlbum {
namespace {

// The file is read through a buffer of 4096 units, refilled whenever fewer than 1024 remain.
constexpr std::size_t kBufferBytes = 4096 * 2;
constexpr std::size_t kRefillBelowBytes = 1024 * 2;
// Only this much of a line is parsed.
constexpr std::size_t kParsedUnits = 779;
constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kSeparator = u':';

bool IsBlank(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }

// Reads blanks, one sign and digits, and ignores what follows: "12ab" gives 12, and a field
// without digits 0. Values out of range stop at the nearest limit, so 3000000000 gives 2147483647.
std::int32_t ParseInteger(std::u16string_view field) {
    std::size_t i = 0;
    while (i < field.size() && IsBlank(field[i])) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == u'+' || field[i] == u'-')) negative = field[i++] == u'-';
    std::int64_t value = 0;
    // One above the largest positive value, so that a negative number can reach the minimum.
    // Clamping at each digit keeps the 64-bit value from overflowing.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i) {
        value = std::min(value * 10 + (field[i] - u'0'), kLimit);
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, kLimit - 1));
}

// The next field at or after `position`, skipping separators; empty at the end of the line.
std::u16string_view NextField(std::u16string_view line, std::size_t& position) {
    while (position < line.size() && line[position] == kSeparator) ++position;
    const std::size_t start = position;
    while (position < line.size() && line[position] != kSeparator) ++position;
    // Runs of separators count as one, so "a::b" has the fields a and b.
    return line.substr(start, position - start);
}

std::u16string CutToField(std::u16string_view text) {
    return std::u16string(text.substr(0, MediaItem::kLongestField));
}

}  // namespace

MediaListReader::MediaListReader(ReadBytes read) : read_(std::move(read)) {}

void MediaListReader::Refill() {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ = 0;
    while (!ended_ && buffer_.size() < kBufferBytes) {
        const std::size_t kept = buffer_.size();
        buffer_.resize(kBufferBytes);
        const std::size_t read = read_(buffer_.data() + kept, kBufferBytes - kept);
        // The buffer is cut back to what was really read, and never grows past the room offered
        // even if the callback reports more.
        buffer_.resize(kept + std::min(read, kBufferBytes - kept));
        if (read == 0) ended_ = true;
    }
}

std::optional<char16_t> MediaListReader::Peek() {
    if (!ended_ && buffer_.size() - position_ < kRefillBelowBytes) Refill();
    if (buffer_.size() - position_ < 2) return std::nullopt;  // a last odd byte is no unit
    return static_cast<char16_t>(buffer_[position_] | (buffer_[position_ + 1] << 8));
}

// Carriage returns and byte order marks are dropped wherever they stand. A line that reaches
// kLongestLine is returned at once, and its remainder comes out as the next line.
std::u16string MediaListReader::NextLine() {
    std::u16string line;
    while (line.size() < kLongestLine) {
        const std::optional<char16_t> unit = Peek();
        if (!unit) break;
        position_ += 2;
        if (*unit == u'\n') break;
        if (*unit != u'\r' && *unit != kByteOrderMark) line.push_back(*unit);
    }
    return line;
}

std::optional<MediaListLine> ParseMediaListLine(std::u16string_view line) {
    line = line.substr(0, kParsedUnits);
    std::size_t position = 0;
    const std::u16string_view path = NextField(line, position);
    if (path.empty()) return std::nullopt;
    MediaListLine fields;
    fields.path = CutToField(path);
    // position moves on with each call, so the order of these calls is the order of the fields:
    // "x.jpg:5:-2:Sea" gives 5, -2 and "Sea", and "x.jpg" alone gives 0, 0 and an empty text.
    fields.a = ParseInteger(NextField(line, position));
    fields.b = ParseInteger(NextField(line, position));
    fields.text = CutToField(NextField(line, position));
    return fields;
}

}  // namespace Parvel::Services::CameraAlbum
