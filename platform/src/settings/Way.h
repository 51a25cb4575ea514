#pragma once
// The way to the runtime folder, judged step by step by who can change each step: every folder passed and every
// link followed from the root down to the folder's parent, each looked at as it is (lstat), never through a link.

#include <filesystem>
#include <string>

namespace platform::settings {

struct WayVerdict {
    // Where the folder lies: its parent with every link resolved, then its own name. Set when the way is sound.
    std::filesystem::path place;
    // Empty when the way is sound; else what follows "the runtime folder <path> cannot be ": "made: <the system's
    // reason>" when the parent does not resolve (missing, not a folder, too many links), or "used: <the step and
    // why another user could change it>".
    std::string problem;
};

// Walks to the parent of `folder` (relative to the working folder when relative; the folder itself is not looked
// at). A link is followed only when its owner is trusted (platform/src/settings/Trust.h), and then the steps of its
// target are judged the same way. A folder passed is refused when its owner is not trusted, when users other than
// its owner may write it without the sticky bit (which keeps each entry to its owner), or when its group may write
// it without the sticky bit and the group holds another user or the folder has an access list.
WayVerdict JudgeWay(const std::filesystem::path& folder);

// A mode as the sentences write it: four octal digits ("0775").
std::string OctalMode(unsigned mode);

}  // namespace platform::settings
