// A listener that never accepts, its backlog full: whoever connects to it (a device-event sender, a start whose
// window's path it holds, a search for a window of another process) gives up within its own time limit, on the
// clock in force, and reports the failure.

#include "TempRuntime.h"

#include "kit/FakeClock.h"
#include "kit/RecordingWindow.h"

#include "platform/DeviceEvents.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "platform/WindowSharing.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace devicestest {
namespace {

using namespace platform;
using namespace std::chrono_literals;

// What each of these callers documents as its time limit.
constexpr DWORD kTimeLimitMilliseconds = 10000;

// A listener at the path that never accepts, with a backlog of none: one connected client fills it, and every
// later connect finds it full (a blocking one waits there for as long as the listener lives).
class NeverAccepting {
public:
    explicit NeverAccepting(const std::filesystem::path& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        const auto* raw = reinterpret_cast<const sockaddr*>(&address);
        listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(listening_, raw, sizeof address) != 0 || ::listen(listening_, 0) != 0) return;
        for (int attempt = 0; attempt < 64 && !full_; ++attempt) {
            const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (::connect(client, raw, sizeof address) == 0) {
                clients_.push_back(client);
                continue;
            }
            full_ = errno == EAGAIN;
            ::close(client);
        }
    }
    ~NeverAccepting() {
        Release();
        for (const int client : clients_) ::close(client);
    }
    NeverAccepting(const NeverAccepting&) = delete;
    NeverAccepting& operator=(const NeverAccepting&) = delete;

    bool full() const { return full_; }
    // Closes the listening socket: a connect blocked in its backlog is refused then and returns.
    void Release() {
        if (listening_ >= 0) ::close(listening_);
        listening_ = -1;
    }

private:
    int listening_ = -1;
    std::vector<int> clients_;
    bool full_ = false;
};

class FullBacklog : public TempRuntime {
protected:
    void SetUp() override {
        TempRuntime::SetUp();
        ASSERT_TRUE(settings::PrivateRuntimeFolder());
    }

    // Runs the call on a thread of its own while the fake clock moves a second every 10 ms of real time, and
    // answers whether it returned before a generous real guard (when it has not, the listener is closed, which
    // ends a connect blocked in its backlog, so the thread is joined either way). `advanced` is the fake time
    // that had passed when it returned.
    static bool ReturnsInTime(NeverAccepting& listener, const std::function<void()>& call, DWORD& advanced) {
        testkit::FakeClock clock;
        std::atomic<std::int64_t> returnedAt{-1};
        std::future<void> done = std::async(std::launch::async, [&] {
            call();
            returnedAt = clock.Counter();
        });
        const auto guard = std::chrono::steady_clock::now() + 30s;
        while (done.wait_for(10ms) != std::future_status::ready) {
            if (std::chrono::steady_clock::now() > guard) {
                listener.Release();
                done.wait();
                return false;
            }
            clock.AdvanceMilliseconds(1000);
        }
        advanced = static_cast<DWORD>(returnedAt * 1000 / clock.Frequency());
        return true;
    }
};

TEST_F(FullBacklog, EveryConnectGivesUpWithinItsOwnTimeLimit) {
    const struct {
        const char* what;
        std::filesystem::path path;
        std::function<bool()> gaveUp;
    } cases[] = {
        {"a device event", runtime() / "devices.sock",
         [] {
             return device_events::SendDeviceEvent(device_events::HomeKey{}).delivery ==
                    device_events::Delivery::NotCarriedOut;
         }},
        {"the take-over of a held window path", window_sharing::SocketPath(testkit::RecordingWindow::kClassName),
         [] {
             const bool shared = ShareWindowsWithOtherProcesses();
             bool reached = false;
             {
                 const testkit::RecordingWindow window;
                 reached = IsWindowShared(window.hwnd());
             }
             EndWindowSharing();
             return shared && !reached;
         }},
        {"a window of another process", window_sharing::SocketPath(u"ParvelTestShell"),
         [] { return FindWindow(u"ParvelTestShell", nullptr) == nullptr; }},
    };
    for (const auto& c : cases) {
        NeverAccepting listener(c.path);
        ASSERT_TRUE(listener.full()) << c.what;
        bool gaveUp = false;
        DWORD advanced = 0;
        EXPECT_TRUE(ReturnsInTime(listener, [&] { gaveUp = c.gaveUp(); }, advanced)) << c.what << " hangs";
        EXPECT_TRUE(gaveUp) << c.what;
        EXPECT_GE(advanced, kTimeLimitMilliseconds) << c.what << ": tried for its whole time limit";
    }
}

}  // namespace
}  // namespace devicestest
