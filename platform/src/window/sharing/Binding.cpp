#include "Binding.h"
#include "TakeOverLock.h"

#include "../../runtimefiles/Kept.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

namespace platform::window::sharing {
namespace {

constexpr std::chrono::milliseconds kLookEvery{2000};
constexpr std::chrono::milliseconds kLookWhileFolderMissing{100};
// Links tried at a path whose stale socket was removed (a listener that finds the path free links without the
// take-over lock, and may take it in between).
constexpr int kLinkAttempts = 3;
// Temporary names tried for a new socket.
constexpr int kNameAttempts = 8;

constexpr const char* kLeftAlone = ", not a socket of this program's, and is left as it is";

std::string SystemReason(int error) { return std::generic_category().message(error); }

// What lies at the path, found when a link met it.
struct InTheWay {
    bool stale = false;  // a socket that refused a connection, removed now (or the path went meanwhile)
    std::string problem;
    bool live = false;
};

std::string KindOf(mode_t mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    return "a file of another kind";
}

// Looks at the path under the take-over lock, so the socket removed is the one that refused: another listener
// removes the path only under the same lock, and its owner only while it still listens on it.
InTheWay LookAt(const std::filesystem::path& path, const sockaddr_un& address, const TakeOverLock&) {
    struct stat found {};
    if (::lstat(path.c_str(), &found) != 0) return InTheWay{true, {}, false};  // gone meanwhile: the path is free
    if (!S_ISSOCK(found.st_mode)) return InTheWay{false, "is " + KindOf(found.st_mode) + kLeftAlone, false};
    const Connection probe = ConnectWithin(address, 0);
    if (probe.socket >= 0) ::close(probe.socket);
    switch (probe.reach) {
        case Reach::Refused:
            // Nobody listens on it: a stale socket. It goes only while the path still names the file that refused.
            RemoveIfStillBound(BoundPath{path, found.st_dev, found.st_ino});
            return InTheWay{true, {}, false};
        case Reach::Connected:
        case Reach::Busy:
            return InTheWay{false, "is a socket another process listens on, and is left as it is", true};
        case Reach::Failed:
            break;
    }
    // Its owner may have removed it between the look and the connect, on its way out: then the path is free.
    struct stat still {};
    if (::lstat(path.c_str(), &still) != 0 && errno == ENOENT) return InTheWay{true, {}, false};
    return InTheWay{false, "is a socket this program cannot connect to, and is left as it is", false};
}

// Whether the folder is a real folder of this user that only this user may enter; `missing` when it is not there.
bool PrivateFolder(const std::filesystem::path& folder, bool& missing) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        missing = errno == ENOENT;
        return false;
    }
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

// A socket that listens at a temporary name of its own in the folder, before it is linked to its path.
struct PrivatelyListening {
    int socket;
    std::filesystem::path temporary;
    dev_t device;
    ino_t inode;

    // The socket at the path it was linked to; its temporary name goes.
    ListeningSocket LinkedAt(const std::filesystem::path& path) {
        ::unlink(temporary.c_str());
        return ListeningSocket{socket, BoundPath{path, device, inode}};
    }
    // Neither the socket nor its temporary name are wanted any more.
    void Abandon() {
        ::unlink(temporary.c_str());
        ::close(socket);
    }
};

// A temporary name in the folder, drawn at random. Never longer than a socket's own name ("devices.sock",
// "window-<CLASS>.sock"), so that it fits an address wherever the path does.
std::filesystem::path TemporaryName(const std::filesystem::path& folder) {
    char name[16];
    std::snprintf(name, sizeof name, ".l%08x", static_cast<unsigned>(std::random_device{}()));
    return folder / name;
}

// A non-blocking socket bound at a temporary name in the folder and listening with the backlog, carrying the
// sticky bit (so no clean-up of the runtime folder removes it while it is listened on); nullopt with the reason
// in `error` when it cannot be made.
std::optional<PrivatelyListening> ListenPrivately(const std::filesystem::path& folder, int backlog, int& error) {
    // Non-blocking: a peer that connects and goes before it is accepted must not stop the thread in accept.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) {
        error = errno;
        return std::nullopt;
    }
    std::filesystem::path temporary;
    error = EADDRINUSE;
    // Another name is tried when one is taken (by a listener of this user making its own at that moment).
    for (int attempt = 0; attempt < kNameAttempts && error == EADDRINUSE; ++attempt) {
        temporary = TemporaryName(folder);
        const std::optional<sockaddr_un> address = Address(temporary);
        error = !address ? ENAMETOOLONG
                : ::bind(socket, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 ? 0
                                                                                                    : errno;
    }
    if (error != 0) {
        ::close(socket);
        return std::nullopt;
    }
    struct stat status {};
    if (::listen(socket, backlog) != 0 || ::lstat(temporary.c_str(), &status) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        ::close(socket);
        return std::nullopt;
    }
    runtime_files::MarkKept(temporary);
    return PrivatelyListening{socket, temporary, status.st_dev, status.st_ino};
}

}  // namespace

ListenOutcome ListenAt(const std::filesystem::path& path, int backlog) {
    ListenOutcome outcome;
    if (!PrivateFolder(path.parent_path(), outcome.folderMissing)) return outcome;
    const auto address = Address(path);
    if (!address) {
        outcome.problem = "is too long a path for a socket";
        return outcome;
    }
    int error = 0;
    std::optional<PrivatelyListening> own = ListenPrivately(path.parent_path(), backlog, error);
    const auto linkOwn = [&] { return ::link(own->temporary.c_str(), path.c_str()) == 0 ? 0 : errno; };
    // The socket listens already, so it appears at the path ready to answer: the link fails if anything lies
    // there, and what lies there and refuses a connection was not left by a listener on its way up (one that
    // bound there and had yet to listen, which a second listener used to take for stale and replace).
    if (own) error = linkOwn();
    // The path is taken: what lies there is looked at, removed when stale and linked over under the take-over
    // lock. Listeners that met one stale socket used to act each on its own look, so one could remove the socket
    // another had just linked in its place.
    const bool taken = own && error == EEXIST;
    std::optional<TakeOverLock> lock = taken ? TakeOverLock::Take(path.parent_path(), error) : std::nullopt;
    if (taken && !lock && error == EWOULDBLOCK) {
        // Another listener held the lock for the whole wait: it is taking the path over, or stopped there.
        own->Abandon();
        outcome.problem = "is being taken over by another process, and is left to it";
        outcome.live = true;
        return outcome;
    }
    for (int attempt = 0; lock && attempt < kLinkAttempts; ++attempt) {
        const InTheWay found = LookAt(path, *address, *lock);
        if (!found.stale) {
            own->Abandon();
            outcome.problem = found.problem;
            outcome.live = found.live;
            return outcome;
        }
        error = linkOwn();
        if (error != EEXIST) break;
    }
    if (error != 0) {
        if (own) own->Abandon();
        // The folder went between the look at it and the bind, the lock or the link: it is being removed, or put
        // back.
        outcome.folderMissing = error == ENOENT;
        if (!outcome.folderMissing) outcome.problem = "cannot be listened on: " + SystemReason(error);
        return outcome;
    }
    outcome.listening = own->LinkedAt(path);
    return outcome;
}

std::string ProblemLine(const char* who, const std::filesystem::path& path, const std::string& problem,
                        const char* cost) {
    return std::string(who) + ": " + path.string() + " " + problem + "; " + cost;
}

void TellOnce(std::string& told, const char* who, const std::filesystem::path& path, const std::string& problem,
              const char* cost) {
    const std::string line = problem.empty() ? std::string() : ProblemLine(who, path, problem, cost);
    if (!line.empty() && line != told) OutputDebugString(Utf8ToUtf16(line + "\n").c_str());
    told = line;
}

int LookSchedule::MillisecondsLeft() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(next_ - std::chrono::steady_clock::now()).count();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, kLookEvery.count()));
}

void LookSchedule::Looked(bool soon) {
    next_ = std::chrono::steady_clock::now() + (soon ? kLookWhileFolderMissing : kLookEvery);
}

}  // namespace platform::window::sharing
