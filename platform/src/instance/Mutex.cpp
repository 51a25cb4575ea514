#include "platform/Mutex.h"

#include "../handles/HandleTable.h"
#include "LockFile.h"
#include "platform/Errors.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

class NamedMutex final : public handles::HandleObject {
public:
    explicit NamedMutex(int descriptor) : descriptor_(descriptor) {}
    ~NamedMutex() override {
        if (descriptor_ >= 0) ::close(descriptor_);  // drops the lock when this handle held it
    }
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

private:
    int descriptor_;
};

}  // namespace

HANDLE CreateMutex(const void*, BOOL, const char16_t* name) {
    if (name == nullptr || *name == 0) {
        SetLastError(ERROR_SUCCESS);
        return handles::Open(std::make_shared<NamedMutex>(-1));
    }
    const int descriptor = instance::OpenLockFile(name);
    if (descriptor < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    if (!held && errno != EWOULDBLOCK) {
        instance::LockFailed(name, errno);
        ::close(descriptor);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const HANDLE handle = handles::Open(std::make_shared<NamedMutex>(descriptor));
    SetLastError(held ? ERROR_SUCCESS : static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    return handle;
}

std::string NamedMutexProblem() { return instance::Problem(); }

BOOL ReleaseMutex(HANDLE mutex) {
    if (handles::FindAs<NamedMutex>(mutex) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return 1;
}

}  // namespace platform
