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

// The names a store keeps its unreadable files under: "<file><first>", then "<file><first><numbered>2",
// "<file><first><numbered>3", ... Users and their tools look for these names: a store keeps its set for good.
struct KeptAsideNames {
    const char* first;
    const char* numbered;
};
// "<file>.unreadable", "<file>.unreadable-2", ...: the contacts store and the call log.
inline constexpr KeptAsideNames kUnreadableNames{".unreadable", "-"};
// "<file>.orig", "<file>.orig.2", ...: the messaging store and the forecast cache.
inline constexpr KeptAsideNames kOrigNames{".orig", "."};

// Moves a store file that cannot be read out of the way, to the first name of `names` that is free for it and
// for SQLite's companions ("-wal", "-shm", "-journal"), which go under the same new name. The companions move
// first and the file last, so a crash in between leaves the file where it was, never a new store file beside an
// old log that SQLite would replay into it. Nothing is replaced or deleted. The name the file got; none when the
// file is missing or could not be moved (what had moved is moved back): the file must then not be written over.
std::optional<std::filesystem::path> KeepStoreFileAside(const std::filesystem::path& file,
                                                        const KeptAsideNames& names);

}  // namespace platform
