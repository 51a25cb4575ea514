// The runtime files' keeper (platform/RuntimeFiles.h): one thread that answers probes of the held mutex's sign at
// once and looks at the files every few seconds.

#include "platform/RuntimeFiles.h"

#include "../instance/LockFile.h"
#include "../instance/NamedMutex.h"
#include "../NamedBy.h"
#include "Kept.h"
#include "platform/DebugOutput.h"
#include "platform/EventCounter.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/ThreadStart.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

// How often the files are looked at: well within the few seconds a start waits for a shell to reach.
constexpr std::chrono::milliseconds kLookEvery{2000};
// A start that locks a new lock file holds it only while it probes the sign (0.25 s at most); the keeper tries
// this often, this far apart, before it counts the lock as another process's.
constexpr int kLockTries = 25;
constexpr int kLockTryMilliseconds = 20;
// Probes of the sign answered per wake at most. Any local user may connect to the sign (an abstract socket): a
// flood of connects then costs the keeper turns, never its stop or its look at the files.
constexpr int kProbesPerWake = 32;

constexpr mode_t kFolderMode = S_ISVTX | 0700;

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
};

std::optional<Identity> FolderIdentity(const std::filesystem::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    return Identity{status.st_dev, status.st_ino};
}

}  // namespace

struct RuntimeFilesKeeper::Keeping {
    std::shared_ptr<instance::NamedMutex> mutex;  // held by this process, or null
    std::filesystem::path folder = settings::RuntimeFolderPath();
    std::optional<Identity> folderIdentity = FolderIdentity(folder);
    int stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::set<std::string> said;  // problems told and not yet mended
    std::thread thread;

    // Waits the milliseconds, answering the sign's probes; false once told to stop. Each wake answers a bounded
    // number of probes and looks at the stop and the time before it answers more.
    bool Wait(int milliseconds) {
        const int sign = mutex != nullptr ? mutex->SignSocket() : -1;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until -
                                                                                    std::chrono::steady_clock::now());
            pollfd watched[2] = {{stop, POLLIN, 0}, {sign, POLLIN, 0}};
            const int ready = ::poll(watched, 2, static_cast<int>(std::max<std::int64_t>(0, left.count())));
            if (ready > 0 && watched[0].revents != 0) return false;
            if (ready > 0 && (watched[1].revents & POLLIN) != 0) AnswerProbes(sign);
            if (std::chrono::steady_clock::now() >= until) return true;
        }
    }

    // A probe has learnt all it needs from the connect: its connection is closed unread.
    static void AnswerProbes(int sign) {
        for (int answered = 0; answered < kProbesPerWake; ++answered) {
            const int probe = ::accept4(sign, nullptr, nullptr, SOCK_CLOEXEC);
            if (probe < 0) return;
            ::close(probe);
        }
    }

    // The folder: the same one, with its mode; or, gone or replaced, made again (or the one found adopted when it
    // passes the check).
    std::optional<std::string> KeepFolder(std::vector<std::string>& mended) {
        const std::optional<Identity> now = FolderIdentity(folder);
        if (now && folderIdentity && now->device == folderIdentity->device && now->inode == folderIdentity->inode) {
            struct stat status {};
            if (::lstat(folder.c_str(), &status) != 0 || (status.st_mode & 07777) == kFolderMode) return std::nullopt;
            if (::chmod(folder.c_str(), kFolderMode) != 0) {
                return "the runtime folder " + folder.string() + " cannot be made private again";
            }
            mended.push_back("the runtime folder " + folder.string() + " made private again");
            return std::nullopt;
        }
        const settings::RuntimeFolder checked = settings::CheckRuntimeFolder();
        if (!checked.problem.empty()) return checked.problem;
        folderIdentity = FolderIdentity(folder);
        runtime_files::MarkKept(folder);
        mended.push_back("the runtime folder " + folder.string() + " put back");
        return std::nullopt;
    }

    // The lock file: the one this process holds locked, else a new one locked in its place.
    std::optional<std::string> KeepLockFile(std::vector<std::string>& mended) {
        if (mutex == nullptr) return std::nullopt;
        const std::string path = instance::LockFilePath(folder, mutex->Name().c_str());
        const bool same = mutex->WithLockFile([&path](int descriptor) { return NamedBy(descriptor, path.c_str()); });
        if (same) return std::nullopt;
        const int descriptor = instance::OpenLockFile(mutex->Name().c_str()).descriptor;
        if (descriptor < 0) return instance::Problem();
        for (int tries = 0; ::flock(descriptor, LOCK_EX | LOCK_NB) != 0; ++tries) {
            if (tries + 1 == kLockTries || !Wait(kLockTryMilliseconds)) {
                ::close(descriptor);
                return "the lock file " + path + " cannot be locked again: another process holds it";
            }
        }
        runtime_files::MarkKept(descriptor);
        mutex->ReplaceLockFile(descriptor);
        mended.push_back("the lock file " + path + " put back");
        return std::nullopt;
    }

    void LookOnce() {
        std::vector<std::string> problems;
        std::vector<std::string> mended;
        if (std::optional<std::string> problem = KeepFolder(mended)) {
            problems.push_back(std::move(*problem));
        } else {
            // The sockets are their listeners' own to keep (window/sharing/Binding.h): bound again once the folder
            // is back.
            if (std::optional<std::string> lock = KeepLockFile(mended)) problems.push_back(std::move(*lock));
        }
        for (const std::string& line : mended) Say(line);
        std::set<std::string> still;
        for (const std::string& problem : problems) {
            if (said.count(problem) == 0) Say("not put back: " + problem);
            still.insert(problem);
        }
        said.swap(still);
    }

    static void Say(const std::string& text) {
        OutputDebugString(Utf8ToUtf16("Runtime files: " + text + "\n").c_str());
    }

    void Run() {
        if (mutex != nullptr) mutex->WithLockFile([](int descriptor) { return runtime_files::MarkKept(descriptor); });
        runtime_files::MarkKept(folder);
        while (Wait(static_cast<int>(kLookEvery.count()))) LookOnce();
    }
};

RuntimeFilesKeeper::RuntimeFilesKeeper(HANDLE heldMutex) : keeping_(std::make_unique<Keeping>()) {
    const auto mutex = handles::FindAs<instance::NamedMutex>(heldMutex);
    if (mutex != nullptr && mutex->Held()) keeping_->mutex = mutex;
    if (keeping_->stop < 0) return;  // no way to stop a thread: none is started
    keeping_->thread = platform::StartThread([keeping = keeping_.get()] { keeping->Run(); });
}

RuntimeFilesKeeper::~RuntimeFilesKeeper() {
    if (keeping_->thread.joinable()) {
        AddToEventCounter(keeping_->stop);
        keeping_->thread.join();
    }
    if (keeping_->stop >= 0) ::close(keeping_->stop);
}

}  // namespace platform
