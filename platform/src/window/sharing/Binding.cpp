#include "Binding.h"

#include "../../runtimefiles/Kept.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace platform::window::sharing {
namespace {

constexpr std::chrono::milliseconds kLookEvery{2000};
constexpr std::chrono::milliseconds kLookWhileFolderMissing{100};

constexpr const char* kLeftAlone = ", not a socket of this program's, and is left as it is";

std::string SystemReason(int error) { return std::generic_category().message(error); }

// What lies at the path, found when a bind met it.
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

InTheWay LookAt(const std::filesystem::path& path, const sockaddr_un& address) {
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

}  // namespace

ListenOutcome ListenAt(const std::filesystem::path& path, int backlog) {
    ListenOutcome outcome;
    if (!PrivateFolder(path.parent_path(), outcome.folderMissing)) return outcome;
    const auto address = Address(path);
    if (!address) {
        outcome.problem = "is too long a path for a socket";
        return outcome;
    }
    // Non-blocking: a peer that connects and goes before it is accepted must not stop the thread in accept.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) {
        outcome.problem = "cannot be listened on: " + SystemReason(errno);
        return outcome;
    }
    const auto* raw = reinterpret_cast<const sockaddr*>(&*address);
    int error = ::bind(socket, raw, sizeof *address) == 0 ? 0 : errno;
    if (error == EADDRINUSE) {
        const InTheWay found = LookAt(path, *address);
        if (!found.stale) {
            ::close(socket);
            outcome.problem = found.problem;
            outcome.live = found.live;
            return outcome;
        }
        error = ::bind(socket, raw, sizeof *address) == 0 ? 0 : errno;
    }
    const std::optional<BoundPath> bound = error == 0 ? IdentifyBound(path) : std::nullopt;
    if (bound && ::listen(socket, backlog) == 0) {
        runtime_files::MarkKept(path);
        outcome.listening = ListeningSocket{socket, *bound};
        return outcome;
    }
    if (error == 0) error = errno;
    ::close(socket);
    if (bound) RemoveIfStillBound(*bound);
    // The folder went between the look at it and the bind: it is being removed, or put back.
    outcome.folderMissing = error == ENOENT;
    if (!outcome.folderMissing) outcome.problem = "cannot be listened on: " + SystemReason(error);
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
