#include "platform/Mutex.h"

#include "../handles/HandleTable.h"
#include "LockFile.h"
#include "NamedMutex.h"
#include "Sign.h"
#include "platform/DebugOutput.h"
#include "platform/Errors.h"
#include "platform/Text.h"

#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

namespace platform {

namespace instance {

NamedMutex::NamedMutex(std::u16string name, int lockFile, int sign, bool held)
    : name_(std::move(name)), lockFile_(lockFile), sign_(sign), held_(held) {}

NamedMutex::~NamedMutex() {
    // The sign goes first: an opener that locks the file in between finds the sign still answering and looks
    // again, never the other way round (no sign while the lock is still held would look like a removed lock).
    if (sign_ >= 0) ::close(sign_);
    if (lockFile_ >= 0) ::close(lockFile_);  // drops the lock when this handle held it
}

void NamedMutex::ReplaceLockFile(int lockFile) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (lockFile_ >= 0) ::close(lockFile_);
    lockFile_ = lockFile;
}

}  // namespace instance

namespace {

// Tells once per process that a held name has no sign: a lock file removed meanwhile lets a second holder in.
void SayNoSign(const char16_t* name) {
    static std::atomic<bool> said{false};
    if (said.exchange(true)) return;
    OutputDebugString(Utf8ToUtf16("Named mutex " + Utf16ToUtf8(name) +
                                  ": its sign of life cannot be made (another user's socket has its name); if its "
                                  "lock file is removed, another holder may start\n")
                          .c_str());
}

}  // namespace

HANDLE CreateMutex(const void*, BOOL, const char16_t* name) {
    if (name == nullptr || *name == 0) {
        SetLastError(ERROR_SUCCESS);
        return handles::Open(std::make_shared<instance::NamedMutex>(u"", -1, -1, false));
    }
    const instance::OpenedLockFile opened = instance::OpenLockFile(name);
    const int descriptor = opened.descriptor;
    if (descriptor < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    if (!held && errno != EWOULDBLOCK) {
        instance::LockFailed(name, errno);
        ::close(descriptor);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    int sign = -1;
    if (held) {
        // The lock file may be a new one that replaced a holder's removed file: the sign still tells. It is named
        // after the folder's place as the check before the open found it, never after a later look that could find
        // its parent gone.
        const instance::Sign made = instance::MakeSign(opened.folderPlace, name);
        switch (made.state) {
            case instance::SignState::Made:
                sign = made.socket;
                break;
            case instance::SignState::HeldElsewhere:
                ::flock(descriptor, LOCK_UN);
                held = false;
                break;
            case instance::SignState::NotOurs:
                SayNoSign(name);
                break;
        }
    }
    const HANDLE handle = handles::Open(std::make_shared<instance::NamedMutex>(name, descriptor, sign, held));
    SetLastError(held ? ERROR_SUCCESS : static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    return handle;
}

std::string NamedMutexProblem() { return instance::Problem(); }

BOOL ReleaseMutex(HANDLE mutex) {
    if (handles::FindAs<instance::NamedMutex>(mutex) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return 1;
}

}  // namespace platform
