/*
 * Keeps the process-wide table that ties mount ids to open volume files. Mount hands out a CEGUID
 * whose Data1 is the table key, MountedVolume turns such an id back into the shared volume, and
 * Unmount takes one mount off and removes the entry with the last. All three hold the table's one
 * mutex while they look up or change entries.
 */
#include "EdbStore.h"

#include "platform/Errors.h"

#include <map>

namespace platform::edb {
namespace {

// Marks an id as one of this mount table's; Data1 numbers the mounts.
constexpr DWORD kVolumeMark = 0x45444256;  // "EDBV"

struct Mounted {
    std::filesystem::path file;
    std::shared_ptr<VolumeFile> volume;
    // Mount calls not yet undone by Unmount; at least 1 for an entry in the table.
    unsigned mounts = 0;
};

struct MountTable {
    std::mutex mutex;
    std::map<DWORD, Mounted> byId;
    DWORD nextId = 1;
};

MountTable& Table() {
    static MountTable& table = *new MountTable;  // never destroyed: volumes may be unmounted at exit
    return table;
}

bool IsOurs(const CEGUID* volume) {
    return volume && volume->Data2 == kVolumeMark && volume->Data3 == 0 && volume->Data4 == 0;
}

}  // namespace

std::shared_ptr<VolumeFile> MountedVolume(const CEGUID* volume) {
    MountTable& table = Table();
    const std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = IsOurs(volume) ? table.byId.find(volume->Data1) : table.byId.end();
    if (found == table.byId.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The caller gets its own reference, so the file stays open for it even if another thread
    // unmounts the volume meanwhile.
    return found->second.volume;
}

std::optional<CEGUID> Mount(const std::filesystem::path& file) {
    std::error_code error;
    // Two spellings of one path must meet in one entry, or the file would be opened twice. A path
    // that does not exist passes weakly_canonical, so the file check below is still needed.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(file, error);
    if (error || !std::filesystem::is_regular_file(canonical, error)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    MountTable& table = Table();
    const std::lock_guard<std::mutex> lock(table.mutex);
    for (auto& [id, mounted] : table.byId) {
        if (mounted.file == canonical) {
            ++mounted.mounts;
            return CEGUID{id, kVolumeMark, 0, 0};
        }
    }
    // Opened under the lock, so two threads mounting the same file cannot both miss the entry and
    // open it.
    std::shared_ptr<VolumeFile> volume = VolumeFile::Open(canonical, false);
    if (!volume) return std::nullopt;
    const DWORD id = table.nextId++;
    table.byId.emplace(id, Mounted{canonical, std::move(volume), 1});
    return CEGUID{id, kVolumeMark, 0, 0};
}

bool Unmount(const CEGUID* volume) {
    MountTable& table = Table();
    // Must be declared before the guard: locals go in reverse order, so the lock is released
    // first.
    std::shared_ptr<VolumeFile> last;  // closed outside the lock
    const std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = IsOurs(volume) ? table.byId.find(volume->Data1) : table.byId.end();
    if (found == table.byId.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (--found->second.mounts == 0) {
        last = std::move(found->second.volume);
        table.byId.erase(found);
    }
    return true;
}

}  // namespace platform::edb
