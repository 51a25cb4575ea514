/*
 * Builds the index in a single pass. Each letter's entry starts out as the one before it, so the
 * letters have to be taken in order.
 */
#include "LetterIndex.h"

#include "Bstrlib/BString.h"

#include <algorithm>
#include <optional>

namespace Parvel::Services {

std::vector<std::int32_t> BuildLetterIndex(sqlite3x::command& firstOfLetter, int letterParameter,
                                           const std::vector<std::int64_t>& list) {
    std::vector<std::int32_t> index;
    index.reserve(26);
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        const char16_t prefix[] = {letter, u'%', 0};
        firstOfLetter.bind(letterParameter, Bstrlib::BString(prefix));
        std::int32_t position = index.empty() ? 0 : index.back();
        if (const std::optional<std::int64_t> id = firstOfLetter.execute_int64()) {
            const auto found = std::find(list.rbegin(), list.rend(), *id);
            // A reverse iterator is turned into a forward position here: in a list of 5 ids with
            // the match at position 3, rend() - found is 4, which gives 3.
            if (found != list.rend()) position = static_cast<std::int32_t>(list.rend() - found - 1);
        }
        index.push_back(position);
    }
    return index;
}

}  // namespace Parvel::Services
