#pragma once
// Rules for key and value names: splitting paths, limits, and the case folding used for comparison.

#include "platform/Registry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;
constexpr std::size_t kMaxValueSize = 1024 * 1024;

// A null text is the empty text.
inline std::u16string_view View(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// The form in which names are compared (each unit lower-cased, independent of the locale).
std::u16string FoldCase(std::u16string_view name);
// Whether two names are equal in their folded forms (without making them).
bool SameName(std::u16string_view a, std::u16string_view b);

// Splits a sub-key path into key names, accepting one leading '\'; an empty path gives no names.
// ERROR_BADKEY for an empty name, ERROR_INVALID_PARAMETER for a name that is too long or holds a line break.
LONG SplitKeyPath(std::u16string_view path, std::vector<std::u16string_view>& names);

// ERROR_INVALID_PARAMETER for a value name that is too long or holds a line break.
LONG CheckValueName(std::u16string_view name);

}  // namespace platform::registry
