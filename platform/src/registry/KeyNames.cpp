/*
 * Holds the rules for key and value names: how they compare without regard to case, how a path
 * splits into names, and which names are refused.
 */
#include "KeyNames.h"

#include "platform/Text.h"

#include <algorithm>

namespace platform::registry {
namespace {

bool HasLineBreak(std::u16string_view name) {
    return std::any_of(name.begin(), name.end(), [](char16_t unit) { return unit == u'\r' || unit == u'\n'; });
}

char16_t FoldUnit(char16_t unit) {
    if (unit >= 0x80) return ToLower(unit);
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

}  // namespace

std::u16string FoldCase(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& unit : folded) unit = FoldUnit(unit);
    return folded;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    // Folding works unit by unit and never changes the length, so names of different lengths
    // cannot match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && FoldUnit(a[i]) != FoldUnit(b[i])) return false;
    }
    return true;
}

// The names are views into path, so its text must outlive them. One leading backslash is dropped:
// \A\B gives A and B, while an empty path or a lone backslash gives no names and succeeds. On an
// error, names may hold the parts before the bad one.
LONG SplitKeyPath(std::u16string_view path, std::vector<std::u16string_view>& names) {
    names.clear();
    if (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
    if (path.empty()) return ERROR_SUCCESS;
    names.reserve(static_cast<std::size_t>(std::count(path.begin(), path.end(), u'\\')) + 1);
    for (;;) {
        const std::size_t end = path.find(u'\\');
        const std::u16string_view name = path.substr(0, end);
        if (name.empty()) return ERROR_BADKEY;
        if (name.size() > kMaxKeyNameLength || HasLineBreak(name)) return ERROR_INVALID_PARAMETER;
        names.push_back(name);
        if (end == std::u16string_view::npos) return ERROR_SUCCESS;
        path.remove_prefix(end + 1);
    }
}

LONG CheckValueName(std::u16string_view name) {
    // An empty name passes.
    return name.size() > kMaxValueNameLength || HasLineBreak(name) ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

}  // namespace platform::registry
