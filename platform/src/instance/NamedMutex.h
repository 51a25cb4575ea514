#pragma once
// The object behind a named mutex's handle (platform/Mutex.h): its lock file's descriptor, locked while this
// handle holds the name, and the sign of the held name (Sign.h). The runtime files' keeper swaps the lock file
// for a new one when the old one was removed or replaced.

#include "../handles/HandleTable.h"

#include <mutex>
#include <string>

namespace platform::instance {

class NamedMutex final : public handles::HandleObject {
public:
    // Takes ownership of both descriptors (-1: none). `held`: this handle holds the name.
    NamedMutex(std::u16string name, int lockFile, int sign, bool held);
    ~NamedMutex() override;
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    const std::u16string& Name() const { return name_; }
    bool Held() const { return held_; }
    // The sign's listening socket while held with a sign; -1 otherwise.
    int SignSocket() const { return sign_; }

    // Calls `use` with the lock file's descriptor under the object's lock; its result.
    template <class Use>
    auto WithLockFile(Use use) {
        std::lock_guard<std::mutex> lock(mutex_);
        return use(lockFile_);
    }
    // Puts a new locked lock file in place of the old one, which is closed.
    void ReplaceLockFile(int lockFile);

private:
    const std::u16string name_;
    std::mutex mutex_;  // guards lockFile_
    int lockFile_;
    const int sign_;
    const bool held_;
};

}  // namespace platform::instance
