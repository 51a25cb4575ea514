#pragma once
// The lock file behind a named mutex: one file a name in the private runtime folder, shared by every way of
// opening a named mutex (the single-instance marker and the mutexes that are waited for), so that both see the
// same holder.

#include <filesystem>
#include <string>

namespace platform::instance {

// Opens (creating when missing) the lock file of the name without locking it: the descriptor, or -1 when the
// runtime folder is not private or the file cannot be opened. Either way the calling thread's named-mutex
// problem (platform/Mutex.h) is set: why it failed, or empty.
int OpenLockFile(const char16_t* name);

// Where the lock file of the name lies in the folder.
std::string LockFilePath(const std::filesystem::path& folder, const char16_t* name);

// Sets the calling thread's named-mutex problem for a lock file of the name that could not be locked.
void LockFailed(const char16_t* name, int error);

// The calling thread's named-mutex problem, as the last of the calls above set it.
const std::string& Problem();

}  // namespace platform::instance
