#pragma once
// UTF-8 decoded straight into a string's record, without a buffer in between: one way for strings made alone
// (__UTF8ToBString) and strings made in a batch (BStringBatch), which differ only in where records come from.

#include "Records.h"

#include "platform/Text.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Bstrlib::records {

// Widens bytes into units unit for unit and tells whether they were all ASCII, in which case the units are the
// text.
bool WidenAscii(std::string_view bytes, char16_t* units);

// The record of the text (one share), or null when the text is empty, too long for a string or not UTF-8. Most
// text is ASCII: it is widened into a record of its length in one pass. Other text is decoded into a record of
// the exact length it decodes to. Records come from source.Create(capacity), which may throw; one that is not
// kept goes back through source.Drop(record), always the last one source made.
template <class RecordSource>
tagbstring* FromUtf8(std::string_view bytes, RecordSource& source) {
    constexpr auto kLongest = static_cast<std::size_t>(kMaxLength);
    if (bytes.empty()) return nullptr;
    if (bytes.size() <= kLongest) {
        tagbstring* record = source.Create(static_cast<std::int32_t>(bytes.size() + 1));
        if (WidenAscii(bytes, record->data)) {
            record->length = static_cast<std::int32_t>(bytes.size());
            record->data[bytes.size()] = 0;
            return record;
        }
        source.Drop(record);
    }
    const std::size_t units = platform::Utf16UnitCount(bytes);
    if (units > kLongest) return nullptr;
    tagbstring* record = source.Create(static_cast<std::int32_t>(units + 1));
    const std::optional<std::size_t> written = platform::Utf8ToUtf16Strict(bytes, record->data);
    if (!written) {
        source.Drop(record);
        return nullptr;
    }
    record->length = static_cast<std::int32_t>(*written);
    record->data[*written] = 0;
    return record;
}

}  // namespace Bstrlib::records
