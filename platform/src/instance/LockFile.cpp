#include "LockFile.h"

#include "platform/Settings.h"
#include "platform/Text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace platform::instance {
namespace {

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

int OpenLockFile(const char16_t* name) {
    const auto folder = settings::PrivateRuntimeFolder();
    if (!folder) return -1;
    const std::string path = (*folder / LockFileName(name)).string();
    // O_NOFOLLOW: the folder is private, but a link in it must still not make us lock something else.
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace platform::instance
