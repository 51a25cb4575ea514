#pragma once
// The lock file behind a named mutex: one file a name in the private runtime folder, shared by every way of
// opening a named mutex (the single-instance marker and the mutexes that are waited for), so that both see the
// same holder.

#include <filesystem>
#include <string>

namespace platform::instance {

struct OpenedLockFile {
    int descriptor = -1;  // -1 when the runtime folder is not private or the file cannot be opened
    // Where the runtime folder lies (settings::RuntimeFolder::place) as the check just before the open found it.
    std::filesystem::path folderPlace;
};

// Opens (creating when missing) the lock file of the name without locking it. Either way the calling thread's
// named-mutex problem (platform/Mutex.h) is set: why it failed, or empty.
OpenedLockFile OpenLockFile(const char16_t* name);

// Where the lock file of the name lies in the folder.
std::string LockFilePath(const std::filesystem::path& folder, const char16_t* name);

// Sets the calling thread's named-mutex problem for a lock file of the name that could not be locked.
void LockFailed(const char16_t* name, int error);

// The calling thread's named-mutex problem, as the last of the calls above set it.
const std::string& Problem();

}  // namespace platform::instance
