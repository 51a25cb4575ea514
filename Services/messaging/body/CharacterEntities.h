#pragma once

#include <cstddef>
#include <string>

namespace Parvel::Services::Messaging {

// Replaces the character entities of mail HTML (a fixed table of 142 named and numeric references) in UTF-8
// text from the given position on, in one pass from left to right: a replaced character is never read again,
// so "&amp;lt;" gives "&lt;". Entities outside the table stay as written; matching is exact, case included.
void ReplaceCharacterEntities(std::string& text, std::size_t from = 0);

}  // namespace Parvel::Services::Messaging
