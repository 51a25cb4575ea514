#include "HiveLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace platform::registry {
namespace {

// The lock file's bytes: one for the save lock, one for the holders.
constexpr off_t kSaveByte = 0;
constexpr off_t kHoldByte = 1;

struct flock Range(short type, off_t start) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = 1;
    return range;
}

bool Set(int fd, short type, off_t start) {
    struct flock range = Range(type, start);
    while (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<HiveLock> HiveLock::Hold(const std::filesystem::path& hiveFile) {
    std::filesystem::path file = hiveFile;
    file += ".lock";
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    std::unique_ptr<HiveLock> lock(new HiveLock(fd));
    // Holders wait for nobody: a save never holds this byte.
    if (::fchmod(fd, 0600) != 0 || !Set(fd, F_RDLCK, kHoldByte)) return nullptr;
    return lock;
}

HiveLock::~HiveLock() { ::close(fd_); }

bool HiveLock::HeldElsewhere() const {
    // Our own lock never conflicts with a lock asked for through the same open file.
    struct flock probe = Range(F_WRLCK, kHoldByte);
    return ::fcntl(fd_, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

bool HiveLock::LockSave(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (Set(fd_, F_WRLCK, kSaveByte)) return true;
        if ((errno != EAGAIN && errno != EACCES) || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void HiveLock::UnlockSave() { Set(fd_, F_UNLCK, kSaveByte); }

}  // namespace platform::registry
