#pragma once
// Whether a host path under the device root stays there once the host's symbolic links are followed.

#include <filesystem>
#include <string>

namespace platform::devicepath {

// The root with its own links resolved (as far as it exists), which mapped paths are checked against.
std::filesystem::path ResolvedRoot(const std::filesystem::path& root);

// relative: the mapped path below the root, plain names separated by '/' (no "", "." or ".."). True when every
// link on its way resolves to a place under resolvedRoot; a link that leads nowhere counts as leaving. Names
// that do not exist (yet) stay where they are written.
bool StaysUnderRoot(const std::filesystem::path& resolvedRoot, const std::string& relative);

// The quick answer for a name that exists as written: true when it exists and no link lies on its way (which
// leaves nothing to check); false when it is missing, a link lies on its way, or the host cannot tell at once.
bool ExistsWithoutLinks(const std::filesystem::path& resolvedRoot, const std::string& relative);

}  // namespace platform::devicepath
