#include "platform/PersonalFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace platform {

namespace {

// SQLite's files beside a database: its log, the log's index and the rollback journal.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
constexpr int kMostKept = 100;

std::filesystem::path With(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path named = file;
    named += suffix;
    return named;
}

bool Exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// A rename that never replaces what is at the new name.
bool Move(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

std::filesystem::path KeptName(const std::filesystem::path& file, const KeptAsideNames& names, int n) {
    return With(file, n == 1 ? std::string(names.first) : names.first + (names.numbered + std::to_string(n)));
}

// Whether nothing is at the kept name, nor at any companion's name beside it.
bool IsFree(const std::filesystem::path& kept) {
    if (Exists(kept)) return false;
    for (const char* companion : kCompanions) {
        if (Exists(With(kept, companion))) return false;
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> KeepStoreFileAside(const std::filesystem::path& file,
                                                        const KeptAsideNames& names) {
    if (!Exists(file)) return std::nullopt;
    for (int n = 1; n <= kMostKept; ++n) {
        const std::filesystem::path kept = KeptName(file, names, n);
        if (!IsFree(kept)) continue;
        std::vector<const char*> moved;
        bool companionsMoved = true;
        for (const char* companion : kCompanions) {
            const std::filesystem::path from = With(file, companion);
            if (!Exists(from)) continue;
            companionsMoved = Move(from, With(kept, companion));
            if (!companionsMoved) break;
            moved.push_back(companion);
        }
        if (companionsMoved && Move(file, kept)) return kept;
        // The file stays: its companions go back beside it, so that it is whole for whoever looks into it.
        for (const char* companion : moved) Move(With(kept, companion), With(file, companion));
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace platform
