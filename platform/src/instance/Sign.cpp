#include "Sign.h"

#include "platform/Text.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace platform::instance {
namespace {

// 64-bit FNV-1a: a stable digest that keeps a long folder path within an abstract socket's name.
std::uint64_t Digest(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// "\0parvel-mutex-<uid>-<digest of folder and name>": the leading zero puts it in the abstract namespace.
sockaddr_un SignAddress(const std::filesystem::path& place, const char16_t* name, socklen_t& length) {
    char text[64];
    const int written = std::snprintf(text, sizeof text, "parvel-mutex-%u-%016llx", static_cast<unsigned>(::geteuid()),
                                      static_cast<unsigned long long>(
                                          Digest(place.string() + std::string(1, '\0') + Utf16ToUtf8(name))));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, text, static_cast<std::size_t>(written));
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<std::size_t>(written));
    return address;
}

// How long a probe may wait for room in the sign's backlog. Any local user may connect to an abstract socket, so
// a flood of connects can keep a live holder's backlog full for moments at a time; the holder's keeper goes on
// accepting, and a probe that waits this long gets in. A socket that never accepts costs one start this much.
constexpr long kProbeWaitMicroseconds = 250'000;

// Whether a process of this user listens on the address: one connect, which a Unix socket completes or refuses at
// once unless the listener's backlog is full, when it waits for room for up to kProbeWaitMicroseconds. A backlog
// that stays full or a bound socket that does not listen tells nothing of its owner, so neither counts as ours:
// another user could otherwise keep every start from taking the mutex.
bool AnsweredByThisUser(const sockaddr_un& address, socklen_t length) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    const timeval wait{0, kProbeWaitMicroseconds};
    bool ours = false;
    if (::setsockopt(probe, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) == 0 &&
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        ucred credentials{};
        socklen_t size = sizeof credentials;
        ours = ::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
               credentials.uid == ::geteuid();
    }
    ::close(probe);
    return ours;
}

}  // namespace

Sign MakeSign(const std::filesystem::path& place, const char16_t* name) {
    socklen_t length = 0;
    const sockaddr_un address = SignAddress(place, name, length);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) return Sign{SignState::NotOurs};
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(socket, SOMAXCONN) == 0) {
        return Sign{SignState::Made, socket};
    }
    const int error = errno;
    ::close(socket);
    if (error == EADDRINUSE && AnsweredByThisUser(address, length)) return Sign{SignState::HeldElsewhere};
    return Sign{SignState::NotOurs};
}

}  // namespace platform::instance
