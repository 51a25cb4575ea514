#pragma once
// The side table of hidden files: the host paths (relative to the device root) of every file and folder marked
// hidden, kept in one file at the device root. The file layer keeps it in step when it moves or deletes.

#include <filesystem>

namespace platform::hidden {

bool IsHidden(const std::filesystem::path& hostPath);
// Marks or unmarks; false when the table cannot be written.
bool SetHidden(const std::filesystem::path& hostPath, bool hidden);
// The entry (and those below it, for a folder) goes with a deleted or moved name.
void Forget(const std::filesystem::path& hostPath);
void Moved(const std::filesystem::path& from, const std::filesystem::path& to);
// Whether a host path is the table's own file (which listings leave out).
bool IsSideTable(const std::filesystem::path& hostPath);

}  // namespace platform::hidden
