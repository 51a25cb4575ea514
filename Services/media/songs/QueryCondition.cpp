/*
 * Makes a condition hold an integer or its own heap copy of a text, with kind_ telling which of
 * the two is current.
 */
#include "songs/Database.h"

#include <algorithm>
#include <string>

namespace Parvel::Services::Media {

void QueryCondition::setInteger(std::int32_t value) {
    delete[] text_;
    text_ = nullptr;
    kind_ = kInteger;
    integer_ = value;
}

void QueryCondition::setString(const char16_t* text) {
    if (!text) return;
    const std::size_t units = std::char_traits<char16_t>::length(text);
    // Copied before the old text is freed, so a condition can be given its own text.
    auto* copy = new char16_t[units + 1];
    std::copy(text, text + units + 1, copy);
    delete[] text_;
    text_ = copy;
    kind_ = kText;
}

}  // namespace Parvel::Services::Media
