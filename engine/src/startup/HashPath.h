#pragma once
// Hashed file names: a device may carry a file under "\windows\" either as it is named or under a name
// made from a hash of its path, all of them directly in the system folder.

#include <optional>
#include <string>
#include <string_view>

namespace ondrel::startup {

// "\windows\%08x_<suffix>" with the name hash of the lower-case canonical form of path. None when the path
// has no canonical form of at most 259 units, or when the path as given (not its canonical form) does not
// begin with "\windows\" (in any case).
std::optional<std::u16string> HashPath(std::u16string_view path, std::u16string_view suffix);

}  // namespace ondrel::startup
