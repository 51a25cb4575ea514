#pragma once
// Replacing a file so that readers (and a crash) see either the old or the new contents, never a mix.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::registry {

// Writes contents to a temporary file beside file, syncs it and renames it over file, creating the folder
// when missing. On failure file is unchanged and error describes the fault.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error);

}  // namespace platform::registry
