// What lies at a listener's socket path: the device-event listener and the shared windows' listener keep their
// own sockets there, but what another program put in their place (a file, a link, a folder, a live socket) they
// leave as it is, and say so once; they bind again once the path is free, and remove only a socket nobody
// listens on.

#include "TempRuntime.h"

#include "kit/DebugOutputCapture.h"
#include "kit/RecordingWindow.h"
#include "kit/TempRegistry.h"

#include "platform/DeviceEvents.h"
#include "platform/WindowSharing.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace devicestest {
namespace {

namespace fs = std::filesystem;
using namespace platform;

sockaddr_un AddressOf(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// A listening socket of another program at the path; it counts the connections it was offered.
class ForeignListener {
public:
    explicit ForeignListener(const fs::path& path) : socket_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const sockaddr_un address = AddressOf(path);
        bound_ = ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(socket_, 4) == 0;
    }
    ~ForeignListener() { ::close(socket_); }
    ForeignListener(const ForeignListener&) = delete;
    ForeignListener& operator=(const ForeignListener&) = delete;

    bool bound() const { return bound_; }
    // Accepts (and closes) what waits; the connections offered so far.
    int Offered() {
        for (pollfd ready{socket_, POLLIN, 0}; ::poll(&ready, 1, 0) == 1;) {
            ::close(::accept(socket_, nullptr, nullptr));
            ++offered_;
        }
        return offered_;
    }

private:
    int socket_;
    bool bound_ = false;
    int offered_ = 0;
};

// Whether something listens at the path (a connect is answered).
bool Answers(const fs::path& path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(path);
    const bool answered = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answered;
}

// Waits until the condition holds, up to a guard of a minute that only stops a hung test.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > guard) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Something another program put in place of a listener's socket, and a check that it is still there as it
// was put.
struct Placed {
    std::function<bool()> untouched;
    std::optional<ForeignListener> listener;  // for a live socket
};

struct Kind {
    const char* name;
    const char* told;  // how the listener's line names it
    std::function<void(const fs::path&, Placed&)> place;
};

class ListenerPaths : public TempRuntime {
protected:
    void SetUp() override {
        TempRuntime::SetUp();
        output_.emplace();
        registry_.emplace();
        ASSERT_TRUE(device_events::ListenForDeviceEvents());
        ASSERT_TRUE(ShareWindowsWithOtherProcesses());
        window_.emplace();
        ASSERT_TRUE(IsWindowShared(window_->hwnd()));
    }
    void TearDown() override {
        window_.reset();
        EndWindowSharing();
        device_events::StopListeningForDeviceEvents();
        registry_.reset();
        output_.reset();
        TempRuntime::TearDown();
    }

    std::vector<fs::path> paths() const {
        return {runtime() / "devices.sock", window_sharing::SocketPath(testkit::RecordingWindow::kClassName)};
    }
    // The lines of the debug output that name the path and contain the words.
    std::size_t Lines(const fs::path& path, const std::string& words) const {
        const std::string text = output_->utf8();
        std::size_t count = 0;
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = text.substr(start, end - start);
            if (line.find(path.string() + " ") != std::string::npos && line.find(words) != std::string::npos) {
                ++count;
            }
        }
        return count;
    }
    std::string Output() const { return output_->utf8(); }

private:
    std::optional<testkit::DebugOutputCapture> output_;  // outlives the listeners, which write to it
    std::optional<testkit::TempRegistry> registry_;
    std::optional<testkit::RecordingWindow> window_;
};

// Each kind of thing put in place of both sockets while they are listened on: still there as it was put, and
// told once per path, however often the listeners look meanwhile (a live socket counts their looks: each probes
// it). Once the path is free again, the listeners bind there again and are reached.
TEST_F(ListenerPaths, WhatAnotherProgramPutThereIsLeftAloneAndToldOnce) {
    const fs::path elsewhere = base() / "target";
    {
        std::ofstream(elsewhere) << "a file the link leads to";
    }
    const std::vector<Kind> kinds = {
        {"a regular file", "is a regular file",
         [](const fs::path& path, Placed& placed) {
             const fs::path made_aside = path.string() + ".new";
             std::ofstream(made_aside) << "not a socket";
             fs::rename(made_aside, path);
             struct stat made {};
             ::lstat(path.c_str(), &made);
             placed.untouched = [path, made] {
                 struct stat now {};
                 return ::lstat(path.c_str(), &now) == 0 && now.st_ino == made.st_ino && S_ISREG(now.st_mode) &&
                        (now.st_mode & 07777) == (made.st_mode & 07777) && Contents(path) == "not a socket";
             };
         }},
        {"a symbolic link", "is a symbolic link",
         [elsewhere](const fs::path& path, Placed& placed) {
             const fs::path made_aside = path.string() + ".new";
             fs::create_symlink(elsewhere, made_aside);
             fs::rename(made_aside, path);
             placed.untouched = [path, elsewhere] {
                 return fs::is_symlink(path) && fs::read_symlink(path) == elsewhere &&
                        Contents(elsewhere) == "a file the link leads to";
             };
         }},
        {"a folder", "is a folder",
         [](const fs::path& path, Placed& placed) {
             // A folder cannot be renamed over a socket: removed and made, again should the listener bind
             // its socket in between.
             do {
                 fs::remove(path);
             } while (!fs::create_directory(path));
             std::ofstream(path / "inside") << "kept";
             placed.untouched = [path] { return fs::is_directory(path) && Contents(path / "inside") == "kept"; };
         }},
        {"another program's live socket", "is a socket another process listens on",
         [](const fs::path& path, Placed& placed) {
             const fs::path made_aside = path.string() + ".new";
             placed.listener.emplace(made_aside);
             fs::rename(made_aside, path);
             struct stat made {};
             ::lstat(path.c_str(), &made);
             ForeignListener* listener = &*placed.listener;
             placed.untouched = [path, made, listener] {
                 struct stat now {};
                 return listener->bound() && ::lstat(path.c_str(), &now) == 0 && now.st_ino == made.st_ino &&
                        Answers(path);
             };
         }},
    };
    const std::vector<fs::path> all = paths();
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::vector<Placed> placed(all.size());
        // Each put in the socket's place at once (with a rename), so the listener never finds the path free.
        for (std::size_t i = 0; i < all.size(); ++i) kind.place(all[i], placed[i]);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const fs::path& path = all[i];
            ASSERT_TRUE(WaitUntil([&] { return Lines(path, kind.told) > 0; })) << path << "\n" << Output();
            if (placed[i].listener) {
                ASSERT_TRUE(WaitUntil([&] { return placed[i].listener->Offered() >= 2; })) << "looked twice";
            }
            EXPECT_TRUE(placed[i].untouched()) << path;
            EXPECT_EQ(Lines(path, kind.told), 1u) << path << "\n" << Output();
        }
        for (const fs::path& path : all) fs::remove_all(path);
    }

    // Free again: each listener binds its socket there once more.
    for (const fs::path& path : all) {
        EXPECT_TRUE(WaitUntil([&] { return Answers(path); })) << path;
    }
    EXPECT_EQ(device_events::SendDeviceEvent(
                  device_events::RegistryWrite{HKEY_CURRENT_USER, u"Software\\Orvo", u"Reached", DWORD{1}})
                  .delivery,
              device_events::Delivery::CarriedOut);
}

// A socket file nobody listens on (left by a process that died) is the one thing a listener removes from its
// path: it binds its own there, and says nothing.
TEST_F(ListenerPaths, ASocketNobodyListensOnIsReplaced) {
    for (const fs::path& path : paths()) {
        fs::remove(path);
        {
            const ForeignListener stale(path);  // bound, listened on and closed: its file stays
            ASSERT_TRUE(stale.bound()) << path;
        }
        ASSERT_TRUE(fs::exists(fs::symlink_status(path))) << path;
        ASSERT_FALSE(Answers(path));
    }
    for (const fs::path& path : paths()) {
        EXPECT_TRUE(WaitUntil([&] { return Answers(path); })) << path;
        EXPECT_EQ(Lines(path, ""), 0u) << Output();
    }
    EXPECT_EQ(device_events::SendDeviceEvent(
                  device_events::RegistryWrite{HKEY_CURRENT_USER, u"Software\\Orvo", u"Reached", DWORD{1}})
                  .delivery,
              device_events::Delivery::CarriedOut);
}

class WindowsWithdrawn : public TempRuntime {};

// A window made while another live program still listens at its class's path waits for the path to come free
// (that program may be ending). Sharing withdrawn meanwhile, as a program that has decided to end does, must not
// offer the window once the path is free: nothing of this process listens there then, even for a moment.
TEST_F(WindowsWithdrawn, AWindowWaitingForItsPathIsNotOfferedOnceSharingWasWithdrawn) {
    const testkit::DebugOutputCapture output;
    ASSERT_TRUE(ShareWindowsWithOtherProcesses());
    const fs::path path = window_sharing::SocketPath(testkit::RecordingWindow::kClassName);
    std::optional<ForeignListener> holder(std::in_place, path);
    ASSERT_TRUE(holder->bound());

    std::promise<HWND> made;
    std::promise<void> done;
    std::thread maker([&made, finished = done.get_future()] {
        const testkit::RecordingWindow window;
        made.set_value(window.hwnd());
        finished.wait();
    });
    // Its first look at the path reached the holder: the window is waiting for the path.
    ASSERT_TRUE(WaitUntil([&] { return holder->Offered() > 0; }));
    WithdrawSharedWindows();
    holder.reset();  // its socket file stays, now refusing: a stale one, which the waiting window may take
    const HWND window = made.get_future().get();

    EXPECT_FALSE(IsWindowShared(window));
    EXPECT_FALSE(Answers(path));
    EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << "the stale file is removed, no socket of ours bound";
    done.set_value();
    maker.join();
    EndWindowSharing();
}

}  // namespace
}  // namespace devicestest
