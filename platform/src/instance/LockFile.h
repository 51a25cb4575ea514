#pragma once
// The lock file behind a named mutex: one file an name in the private runtime folder, shared by every way of
// opening a named mutex (the single-instance marker and the mutexes that are waited for), so that both see the
// same holder.

namespace platform::instance {

// Opens (creating when missing) the lock file of the name without locking it: the descriptor, or -1 when the
// runtime folder is not private or the file cannot be opened.
int OpenLockFile(const char16_t* name);

}  // namespace platform::instance
