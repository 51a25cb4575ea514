#pragma once
// Files that hold a user's personal data (message and contact stores, caches of what the user looked at, the
// trace file): readable by their owner only, and never silently replaced when they cannot be read.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Makes file readable and writable by its owner only: creates it empty with that mode when it is missing, and
// narrows the mode of one that exists. False, with the reason in `error` when given, when neither can be done.
bool MakePersonalFile(const std::filesystem::path& file, std::string* error = nullptr);

// Moves a store file that cannot be read out of the way, to the first free name of "<file>.orig", "<file>.orig.2",
// ..., together with SQLite's companions ("-wal", "-shm", "-journal") under the same new name. The name the file
// got; none when it could not be moved (the file must then not be written over). A missing file gives none too.
std::optional<std::filesystem::path> KeepStoreFileAside(const std::filesystem::path& file);

}  // namespace platform
