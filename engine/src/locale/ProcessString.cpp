#include "ondrel/Locale.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ondrel {

using Bstrlib::BString;

// References are replaced one at a time, always the first one in the text, so that a replacement that
// brings in references has them expanded too. Each unit of the text carries the depth of the expansion it
// came from (0 for the caller's text); a reference takes the deepest depth among its units, and its text
// comes in one level deeper. A reference too deep, or too large to insert, stays as written and the search
// goes on after it: everything before that point is final, so texts that refer to themselves end.
BString Locale::ProcessString(const BString& text) const {
    BString result = text;
    std::vector<std::uint8_t> depths(static_cast<std::size_t>(result.length()), 0);
    const std::int64_t maxLength = std::int64_t{text.length()} + kMaxExpansionGrowth;
    std::int32_t searchFrom = 0;
    for (std::int32_t open = result.find(u"[[", searchFrom); open >= 0; open = result.find(u"[[", searchFrom)) {
        const std::int32_t close = result.find(u"]]", open + 2);
        if (close < 0) {
            break;
        }
        const std::int32_t end = close + 2;
        const auto first = depths.begin() + open;
        const auto last = depths.begin() + end;
        const std::uint8_t depth = *std::max_element(first, last);
        const BString replacement = GetString(result.midstr(open + 2, close - open - 2));
        const std::int64_t length = std::int64_t{result.length()} - (end - open) + replacement.length();
        if (depth >= kMaxExpansionDepth || length > maxLength) {
            searchFrom = end;
            continue;
        }
        result.replace(open, end - open, replacement);
        if (result.length() != length) {
            // The string could not grow (the failure is reported); return it as it stands.
            break;
        }
        depths.insert(depths.erase(first, last), static_cast<std::size_t>(replacement.length()),
                      static_cast<std::uint8_t>(depth + 1));
    }
    return result;
}

}  // namespace ondrel
