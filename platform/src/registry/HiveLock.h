#pragma once
// The advisory locks of one hive file, in "<hive file>.lock" beside it, shared by every process that uses the
// hive: a process holds the hive (a shared lock) while its registry folder is set, and takes the save lock (an
// exclusive one) around each save, so that saves of several processes follow one another whole. Open file
// description locks: closing another descriptor of the file does not drop them.

#include <chrono>
#include <filesystem>
#include <memory>

namespace platform::registry {

class HiveLock {
public:
    // Opens (and makes, owner-only) the lock file of hiveFile and holds the hive; null when it cannot.
    static std::unique_ptr<HiveLock> Hold(const std::filesystem::path& hiveFile);
    ~HiveLock();
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

    // Whether another process holds the hive too.
    bool HeldElsewhere() const;
    // Takes the save lock, waiting up to `wait` for another process's save; false when it did not come.
    bool LockSave(std::chrono::milliseconds wait);
    void UnlockSave();

private:
    explicit HiveLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform::registry
