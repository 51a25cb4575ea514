#pragma once
// Files of the runtime folder that a running program keeps: the rules for a user's runtime directory let a clean-up
// remove files that were not touched for 6 hours unless they carry the sticky bit.

#include <filesystem>

namespace platform::runtime_files {

// Adds the sticky bit to the file or folder at the path (a link is left alone); false when it cannot be set.
bool MarkKept(const std::filesystem::path& path);

// The same for an open file.
bool MarkKept(int descriptor);

}  // namespace platform::runtime_files
