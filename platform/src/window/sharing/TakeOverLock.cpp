#include "TakeOverLock.h"

#include "../../NamedBy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace platform::window::sharing {
namespace {

// A holder keeps the lock for a few system calls; a wait this long means it is stopped or hung.
constexpr std::chrono::seconds kWaitAtMost{2};
constexpr std::chrono::milliseconds kTryEvery{1};

}  // namespace

std::optional<TakeOverLock> TakeOverLock::Take(const std::filesystem::path& folder, int& error) {
    const auto giveUp = std::chrono::steady_clock::now() + kWaitAtMost;
    for (;;) {
        const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0) {
            error = errno;
            return std::nullopt;
        }
        while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            error = errno;
            if ((error != EWOULDBLOCK && error != EINTR) || std::chrono::steady_clock::now() >= giveUp) {
                ::close(descriptor);
                return std::nullopt;
            }
            std::this_thread::sleep_for(kTryEvery);
        }
        if (NamedBy(descriptor, folder.c_str())) return TakeOverLock(descriptor);
        // The folder was removed (and perhaps put back) while the lock was waited for: the lock on the old one
        // keeps nobody out of the new one.
        ::close(descriptor);
    }
}

TakeOverLock::~TakeOverLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace platform::window::sharing
