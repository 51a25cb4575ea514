#pragma once
// The runtime folder's lock for taking a socket's path over: a listener that finds its path taken holds it while
// it looks at what lies there, removes a stale socket and links its own, so that no listener removes a socket that
// another linked after its look. The lock is an advisory flock on the folder itself (no file of its own to keep
// or remove), taken by every process of this user that listens in the folder.

#include <filesystem>
#include <optional>

namespace platform::window::sharing {

class TakeOverLock {
public:
    // Locks the folder, waiting up to 2 s on the host's time for another holder; the folder locked is the one the
    // path names when the lock is taken (a folder put back meanwhile is locked in its place). Without the lock,
    // `error` says why: ENOENT when the folder is not there (being removed, or put back), EWOULDBLOCK when another
    // listener held the lock for the whole wait (only one that is stopped or hung holds it that long).
    static std::optional<TakeOverLock> Take(const std::filesystem::path& folder, int& error);

    TakeOverLock(TakeOverLock&& other) noexcept : descriptor_(other.descriptor_) { other.descriptor_ = -1; }
    TakeOverLock& operator=(TakeOverLock&&) = delete;
    TakeOverLock(const TakeOverLock&) = delete;
    TakeOverLock& operator=(const TakeOverLock&) = delete;
    // Releases the lock (closing the folder's descriptor does).
    ~TakeOverLock();

private:
    explicit TakeOverLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

}  // namespace platform::window::sharing
