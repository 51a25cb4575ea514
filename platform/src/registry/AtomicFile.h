#pragma once
// Writing files so that readers (and a crash) see either the old or the new contents, never a mix, and so
// that a finished write survives a power cut.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::registry {

// Writes contents to a temporary file of its own beside file (readable and writable by its owner only), syncs
// it, renames it over file and syncs the folder, creating the folder when missing. On failure error describes
// the fault, and file is unchanged unless only the folder's sync failed (the new contents are then in place but
// may not survive a power cut).
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error);

// The same for a file that must not exist yet: an existing file is never replaced (false, and error says so).
bool CreateFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error);

}  // namespace platform::registry
