#include "platform/Mutex.h"

#include "../handles/HandleTable.h"
#include "platform/Errors.h"
#include "platform/Settings.h"
#include "platform/Text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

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

// A file name that carries any mutex name: letters, digits, '-' and '_' stay, every other byte of the UTF-8
// form becomes %XX, so names never reach outside the folder and distinct names never share a file.
std::string LockFileName(const char16_t* name) {
    std::string file = "mutex-";
    for (const unsigned char byte : Utf16ToUtf8(name)) {
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '_') {
            file.push_back(static_cast<char>(byte));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            file += escaped;
        }
    }
    return file + ".lock";
}

}  // namespace

HANDLE CreateMutex(const void*, BOOL, const char16_t* name) {
    if (name == nullptr || *name == 0) {
        SetLastError(ERROR_SUCCESS);
        return handles::Open(std::make_shared<NamedMutex>(-1));
    }
    const auto folder = settings::PrivateRuntimeFolder();
    if (!folder) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const std::string path = (*folder / LockFileName(name)).string();
    // O_NOFOLLOW: the folder is private, but a link in it must still not make us lock something else.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    if (!held && errno != EWOULDBLOCK) {
        ::close(descriptor);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const HANDLE handle = handles::Open(std::make_shared<NamedMutex>(descriptor));
    SetLastError(held ? ERROR_SUCCESS : static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex) {
    if (handles::FindAs<NamedMutex>(mutex) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return 1;
}

}  // namespace platform
