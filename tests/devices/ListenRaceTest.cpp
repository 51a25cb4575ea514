// The one bind that every listener's socket goes through, met by another listener at the same moment or by what
// lies at the path already: one socket at the path, the one that answers, and no name of its making left behind.

#include "TempRuntime.h"

#include "../../platform/src/window/sharing/Binding.h"

#include "platform/Settings.h"
#include "platform/ThreadStart.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace devicestest {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using window::sharing::ListenAt;
using window::sharing::ListenOutcome;

// A blocking connect to the path; the connected socket, or -1.
int ConnectTo(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return socket;
    ::close(socket);
    return -1;
}

// Whether a connect to the path reached this listening socket: it has the connection to accept (waited for up
// to a guard that only a hang reaches).
bool Reaches(const fs::path& path, int listening) {
    const int client = ConnectTo(path);
    if (client < 0) return false;
    pollfd waiting{listening, POLLIN, 0};
    const bool reached = ::poll(&waiting, 1, 30000) == 1;
    const int accepted = reached ? ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    if (accepted >= 0) ::close(accepted);
    ::close(client);
    return accepted >= 0;
}

// Leaves at the path what a listener that died leaves: a socket file nobody listens on.
void PlaceStaleSocket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int stale = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::listen(stale, 4);
    ::close(stale);
}

// The names in the folder, but for the ones named.
std::vector<std::string> OtherNames(const fs::path& folder, const std::vector<std::string>& expected) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) names.push_back(name);
    }
    return names;
}

class ListenRace : public TempRuntime {
protected:
    void SetUp() override {
        TempRuntime::SetUp();
        ASSERT_TRUE(settings::PrivateRuntimeFolder());
        folder_ = settings::RuntimeFolderPath();
    }
    const fs::path& folder() const { return folder_; }

private:
    fs::path folder_;
};

// Two listeners start at one free path at the same moment: one takes it, the other finds it live (so it waits
// or tells it, as any listener at a live path does), and the one that took it is reached there. A socket used to
// appear at its path between its bind and its listen, refusing connections meanwhile: the other listener took it
// for stale, removed it and bound its own, and both listened, one of them unreachable (in about two rounds of five).
TEST_F(ListenRace, OfTwoListenersAtAFreePathOneTakesItAndIsReached) {
    constexpr int kRounds = 500;
    int bothListened = 0;
    int unreached = 0;
    for (int round = 0; round < kRounds && bothListened + unreached < 5; ++round) {
        const fs::path path = folder() / ("race-" + std::to_string(round) + ".sock");
        std::atomic<int> ready{0};
        ListenOutcome outcomes[2];
        const auto listen = [&](int listener) {
            // Both call at once, as far as the processors let them.
            ready.fetch_add(1);
            while (ready.load() < 2) std::this_thread::yield();
            outcomes[listener] = ListenAt(path, 4);
        };
        std::thread first = platform::StartThread(listen, 0);
        std::thread second = platform::StartThread(listen, 1);
        first.join();
        second.join();

        const int listening = (outcomes[0].listening ? 1 : 0) + (outcomes[1].listening ? 1 : 0);
        if (listening == 2) ++bothListened;
        ASSERT_GE(listening, 1) << "round " << round << ": " << outcomes[0].problem << " / " << outcomes[1].problem;
        const ListenOutcome& taker = outcomes[0].listening ? outcomes[0] : outcomes[1];
        const ListenOutcome& other = outcomes[0].listening ? outcomes[1] : outcomes[0];
        if (listening == 1) {
            EXPECT_TRUE(other.live) << "round " << round << ": " << other.problem;
        }
        if (!Reaches(path, taker.listening->socket)) ++unreached;
        for (const ListenOutcome& outcome : outcomes) {
            if (outcome.listening) ::close(outcome.listening->socket);
        }
        fs::remove(path);
    }
    EXPECT_EQ(bothListened, 0) << "rounds where both listened";
    EXPECT_EQ(unreached, 0) << "rounds where the listener at the path was not the one reached";
    EXPECT_EQ(OtherNames(folder(), {}), std::vector<std::string>{}) << "nothing of the listeners' left";
}

// Four listeners meet one stale socket at the path at the same moment (a program that died, and its next starts):
// one takes the path over and is reached there, the others find it live. Each used to act on its own look at the
// stale socket: one that looked before another removed it and linked its new socket could remove that new one in
// turn and link its own, so both listened and the first was unreachable (10 rounds of 3,000); and one whose probe
// met the path just removed told "a socket this program cannot connect to" (in most runs within 20 rounds).
TEST_F(ListenRace, OfListenersMeetingOneStaleSocketOneTakesItAndIsReached) {
    constexpr int kListeners = 4;
    constexpr int kRounds = 300;
    int notOne = 0;
    int notLive = 0;
    int unreached = 0;
    std::string problem;  // the first a listener that did not take the path told, when it was not that it is live
    for (int round = 0; round < kRounds && notOne + notLive + unreached < 5; ++round) {
        const fs::path path = folder() / ("stale-" + std::to_string(round) + ".sock");
        PlaceStaleSocket(path);
        std::atomic<int> ready{0};
        ListenOutcome outcomes[kListeners];
        const auto listen = [&](int listener) {
            ready.fetch_add(1);
            while (ready.load() < kListeners) std::this_thread::yield();
            outcomes[listener] = ListenAt(path, 4);
        };
        std::vector<std::thread> threads;
        for (int listener = 0; listener < kListeners; ++listener) {
            threads.push_back(platform::StartThread(listen, listener));
        }
        for (std::thread& thread : threads) thread.join();

        const ListenOutcome* taker = nullptr;
        int listening = 0;
        bool allLive = true;
        for (const ListenOutcome& outcome : outcomes) {
            if (outcome.listening) {
                ++listening;
                taker = &outcome;
            } else if (!outcome.live) {
                allLive = false;
                if (problem.empty()) problem = "round " + std::to_string(round) + ": " + outcome.problem;
            }
        }
        ASSERT_NE(taker, nullptr) << "round " << round << ": nobody took the path; " << problem;
        if (listening != 1) ++notOne;
        if (!allLive) ++notLive;
        if (listening == 1 && !Reaches(path, taker->listening->socket)) ++unreached;
        for (const ListenOutcome& outcome : outcomes) {
            if (outcome.listening) ::close(outcome.listening->socket);
        }
        fs::remove(path);
    }
    EXPECT_EQ(notOne, 0) << "rounds where more than one listened";
    EXPECT_EQ(notLive, 0) << "rounds where a listener that did not take the path did not find it live; " << problem;
    EXPECT_EQ(unreached, 0) << "rounds where the one listening was not reached at the path";
    EXPECT_EQ(OtherNames(folder(), {}), std::vector<std::string>{}) << "nothing of the listeners' left";
}

// What lies at the path already: left as it is and named, and nothing of the attempt left in the folder; a
// socket nobody listens on is the one thing replaced, by a socket that is reached.
TEST_F(ListenRace, WhatLiesAtThePathDecidesAndNothingIsLeftBehind) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> place;
        const char* problem;  // empty: the path is taken
    };
    int foreign = -1;  // a live socket of another program's, for its case
    const Case cases[] = {
        {"nothing", [](const fs::path&) {}, ""},
        {"a socket nobody listens on", PlaceStaleSocket, ""},
        {"a regular file", [](const fs::path& path) { std::ofstream(path) << "kept"; }, "is a regular file"},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }, "is a folder"},
        {"a dangling link", [](const fs::path& path) { fs::create_symlink("nowhere", path); }, "is a symbolic link"},
        {"a named pipe", [](const fs::path& path) { ::mkfifo(path.c_str(), 0600); }, "is a named pipe"},
        {"another program's live socket",
         [&foreign](const fs::path& path) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
             foreign = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
             ::bind(foreign, reinterpret_cast<const sockaddr*>(&address), sizeof address);
             ::listen(foreign, 4);
         },
         "is a socket another process listens on"},
    };
    const fs::path path = folder() / "kept.sock";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.place(path);
        struct stat placed {};
        const bool anything = ::lstat(path.c_str(), &placed) == 0;
        const ListenOutcome outcome = ListenAt(path, 4);
        EXPECT_EQ(OtherNames(folder(), {"kept.sock"}), std::vector<std::string>{}) << "nothing else in the folder";
        if (*c.problem == '\0') {
            ASSERT_TRUE(outcome.listening) << outcome.problem;
            struct stat status {};
            ASSERT_EQ(::lstat(path.c_str(), &status), 0);
            EXPECT_EQ(status.st_ino, outcome.listening->bound.inode);
            EXPECT_NE(status.st_mode & S_ISVTX, 0u) << "kept from the folder's clean-up";
            EXPECT_TRUE(Reaches(path, outcome.listening->socket));
            ::close(outcome.listening->socket);
        } else {
            EXPECT_FALSE(outcome.listening);
            EXPECT_EQ(outcome.problem.rfind(c.problem, 0), 0u) << outcome.problem;
            struct stat still {};
            ASSERT_TRUE(anything);
            EXPECT_EQ(::lstat(path.c_str(), &still), 0);
            EXPECT_EQ(still.st_ino, placed.st_ino) << "left as it is";
        }
        if (foreign >= 0) ::close(foreign);
        foreign = -1;
        fs::remove_all(path);
    }
}

}  // namespace
}  // namespace devicestest
