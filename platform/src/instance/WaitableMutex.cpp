/*
 * Lets processes take turns under a name by locking its lock file with flock. Opening yields a
 * handle without taking the lock; waiting polls for it until the time runs out, and releasing
 * unlocks while the handle stays open for another wait. Each open has its own lock, so two handles
 * of one name exclude each other even within one process.
 */
#include "platform/WaitableMutex.h"

#include "../handles/HandleTable.h"
#include "LockFile.h"
#include "platform/Clock.h"
#include "platform/Errors.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

namespace platform {
namespace {

// How often a waiter looks again: the holder is another process, which tells nobody when it lets go.
constexpr DWORD kPollMilliseconds = 10;

class WaitableMutex final : public handles::HandleObject {
public:
    explicit WaitableMutex(int descriptor) : descriptor_(descriptor) {}
    ~WaitableMutex() override { ::close(descriptor_); }
    WaitableMutex(const WaitableMutex&) = delete;
    WaitableMutex& operator=(const WaitableMutex&) = delete;

    // A handle that already holds the lock takes it again at once, and a single Release undoes all
    // its takes.
    bool TryTake() const { return ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0; }
    void Release() const { ::flock(descriptor_, LOCK_UN); }

private:
    int descriptor_;
};

}  // namespace

HANDLE OpenWaitableMutex(const char16_t* name) {
    if (name == nullptr || *name == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const int descriptor = instance::OpenLockFile(name).descriptor;
    if (descriptor < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return handles::Open(std::make_shared<WaitableMutex>(descriptor));
}

MutexWait WaitForWaitableMutex(HANDLE mutex, DWORD milliseconds) {
    const auto object = handles::FindAs<WaitableMutex>(mutex);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return MutexWait::Failed;
    }
    const DWORD start = GetTickCount();
    for (;;) {
        // Trying before looking at the clock gives a wait of 0 one attempt.
        if (object->TryTake()) return MutexWait::Taken;
        const DWORD waited = GetTickCount() - start;
        if (waited >= milliseconds) return MutexWait::TimedOut;
        // The last sleep is cut to the time left: 25 ms sleeps about 10, 10 and 5.
        Sleep(std::min(kPollMilliseconds, milliseconds - waited));
    }
}

BOOL ReleaseWaitableMutex(HANDLE mutex) {
    const auto object = handles::FindAs<WaitableMutex>(mutex);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    object->Release();
    return 1;
}

}  // namespace platform
