/*
 * Redirects paths in the system folder to names built from a hash. ondrelInitializeHashPaths
 * checks the suffix and installs a callback; the callback passes each path it is given to
 * HashPath, which returns the hashed name or nothing. Lower-casing before hashing gives one name
 * to all spellings of a path that differ only in case.
 */
#include "startup/HashPath.h"

#include "ondrel/NameHash.h"
#include "ondrel/Startup.h"
#include "platform/DevicePath.h"
#include "platform/Text.h"

#include <cstddef>

namespace ondrel::startup {
namespace {

constexpr std::size_t kMaxPath = 260;  // units, the terminator included
constexpr std::size_t kMaxSuffix = 250;
constexpr std::u16string_view kSystemFolder = u"\\windows\\";

bool StartsWithSystemFolder(std::u16string_view path) {
    if (path.size() < kSystemFolder.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kSystemFolder.size(); ++i) {
        // Only the path is lowered, so kSystemFolder itself has to stay in lower case.
        if (platform::ToLower(path[i]) != kSystemFolder[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::u16string> HashPath(std::u16string_view path, std::u16string_view suffix) {
    auto canonical = platform::CanonicalDevicePath(path);
    if (!canonical || canonical->size() >= kMaxPath || !StartsWithSystemFolder(path)) {
        return std::nullopt;
    }
    for (char16_t& unit : *canonical) {
        unit = platform::ToLower(unit);
    }
    return platform::Format(u"\\windows\\%08x_%s", NameHash(canonical->c_str()), std::u16string(suffix));
}

}  // namespace ondrel::startup

int ondrelInitializeHashPaths(const char16_t* suffix) {
    if (suffix == nullptr) {
        return 0;
    }
    const std::u16string_view text(suffix);
    if (text.size() > ondrel::startup::kMaxSuffix) {
        return 0;
    }
    // The callback owns a copy of the suffix, so the caller's buffer may go once this returns.
    platform::SetPathRedirection([stored = std::u16string(text)](std::u16string_view path) {
        return ondrel::startup::HashPath(path, stored);
    });
    return 1;
}
