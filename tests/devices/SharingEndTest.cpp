// Ending window sharing: no thread of it is left, requests not yet handed to their windows hear "not taken", and
// sharing can start again.

#include "TempRuntime.h"
#include "kit/ThreadCount.h"

#include "kit/FakeClock.h"
#include "kit/RecordingWindow.h"

#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/WindowSharing.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <optional>

namespace devicestest {
namespace {

using namespace platform;

// A recording window on a thread of its own that handles its messages until the object goes.
class WindowThread {
public:
    explicit WindowThread(testkit::RecordingWindow::Handler handler) {
        std::promise<std::pair<HWND, DWORD>> made;
        thread_ = std::thread([&made, handler = std::move(handler)] {
            testkit::RecordingWindow window;
            window.setHandler(handler);
            made.set_value({window.hwnd(), GetCurrentThreadId()});
            MSG message{};
            while (GetMessage(&message, nullptr, 0, 0) > 0) DispatchMessage(&message);
        });
        std::tie(hwnd_, threadId_) = made.get_future().get();
    }
    ~WindowThread() {
        PostThreadMessage(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    HWND hwnd() const { return hwnd_; }

private:
    std::thread thread_;
    HWND hwnd_ = nullptr;
    DWORD threadId_ = 0;
};

// A sender in another process, as the bytes it writes: an empty WM_COPYDATA of that kind to the recording
// windows' socket, at the default time-out.
int SendRequest(std::uint32_t kind) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, window_sharing::SocketPath(testkit::RecordingWindow::kClassName).c_str());
    EXPECT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const timeval guard{60, 0};  // only stops a hung test
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    const std::uint32_t head[6] = {window_sharing::kRequestMagic, WM_COPYDATA, kind, 0, 0, 0};
    EXPECT_EQ(::send(socket, head, sizeof head, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof head));
    return socket;
}

// What the sender hears, and closes its connection: the window's answer, or nullopt when the connection closed
// without the mark (not taken).
std::optional<std::int64_t> Reply(int socket) {
    std::uint8_t mark = 0;
    std::int64_t answer = 0;
    std::optional<std::int64_t> reply;
    if (::recv(socket, &mark, sizeof mark, 0) == 1 && mark == window_sharing::kTakenMark &&
        ::recv(socket, &answer, sizeof answer, MSG_WAITALL) == static_cast<ssize_t>(sizeof answer)) {
        reply = answer;
    }
    ::close(socket);
    return reply;
}

class SharingEnds : public TempRuntime {};

// The listener's and the delivery thread end and are joined, so none is left running when the process exits. A
// request being handled is answered first; one still waiting for its turn never reaches the window.
TEST_F(SharingEnds, ItsThreadsAreJoinedAndARequestStillWaitingIsNotTaken) {
    const std::size_t before = testkit::Threads();
    std::promise<void> handling;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_TRUE(ShareWindowsWithOtherProcesses());
    std::optional<WindowThread> owner;
    owner.emplace([&](UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_COPYDATA) return std::nullopt;
        const auto kind = reinterpret_cast<const COPYDATASTRUCT*>(lParam)->dwData;
        if (kind == 1) {
            handling.set_value();
            released.wait();
        }
        return static_cast<LRESULT>(10 + kind);
    });
    ASSERT_TRUE(IsWindowShared(owner->hwnd()));

    const int first = SendRequest(1);
    ASSERT_EQ(handling.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const int second = SendRequest(2);  // waits behind the first
    std::thread ending([] { EndWindowSharing(); });
    const auto path = window_sharing::SocketPath(testkit::RecordingWindow::kClassName);
    for (int guard = 0; guard < 6000 && std::filesystem::exists(path); ++guard) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "withdrawn at once";
    release.set_value();
    ending.join();

    EXPECT_EQ(Reply(first), 11) << "the request being handled is answered";
    EXPECT_EQ(Reply(second), std::nullopt) << "not taken";
    EXPECT_FALSE(IsWindowShared(owner->hwnd()));
    owner.reset();
    EXPECT_EQ(testkit::ThreadsOnceSettledAt(before), before);
}

// Ending sharing on the thread whose window a request waits for: that thread takes nothing while it ends
// sharing, so the request is taken back at once, never handled, and its sender hears "not taken". The clock
// stands still, so a request left to its time-out would hold the end for good; the guard then moves the clock
// past it and the test fails instead of hanging.
TEST_F(SharingEnds, ARequestForTheEndingThreadsOwnWindowIsTakenBackAtOnce) {
    testkit::FakeClock clock;
    ASSERT_TRUE(ShareWindowsWithOtherProcesses());
    bool handled = false;
    {
        testkit::RecordingWindow window;
        window.setHandler([&handled](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            handled = handled || message == WM_COPYDATA;
            return std::nullopt;
        });
        ASSERT_TRUE(IsWindowShared(window.hwnd()));
        MSG message{};
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);

        std::promise<void> ended;
        std::future<bool> guard = std::async(std::launch::async, [&clock, done = ended.get_future()] {
            if (done.wait_for(std::chrono::seconds(60)) == std::future_status::ready) return false;
            clock.AdvanceMilliseconds(3600 * 1000);
            return true;
        });
        const int request = SendRequest(3);
        // Returns once the request waits among this thread's sent messages (nothing else comes to this thread).
        EXPECT_EQ(MsgWaitForMessages(120000), static_cast<DWORD>(WAIT_OBJECT_0));
        EndWindowSharing();
        ended.set_value();
        EXPECT_FALSE(guard.get()) << "the end waited for the request's time-out";
        EXPECT_EQ(Reply(request), std::nullopt) << "not taken";
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    }
    EXPECT_FALSE(handled) << "taken back, never handled";
}

// Sharing started again after its end serves as the first time did, and ends as cleanly.
TEST_F(SharingEnds, SharingStartsAgainAfterItsEnd) {
    const std::size_t before = testkit::Threads();
    for (std::uint32_t round = 1; round <= 2; ++round) {
        ASSERT_TRUE(ShareWindowsWithOtherProcesses()) << round;
        {
            const WindowThread owner([](UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                if (message != WM_COPYDATA) return std::nullopt;
                return static_cast<LRESULT>(20 + reinterpret_cast<const COPYDATASTRUCT*>(lParam)->dwData);
            });
            ASSERT_TRUE(IsWindowShared(owner.hwnd())) << round;
            EXPECT_EQ(Reply(SendRequest(round)), 20 + round) << round;
        }
        EndWindowSharing();
        EXPECT_EQ(testkit::ThreadsOnceSettledAt(before), before) << round;
    }
}

}  // namespace
}  // namespace devicestest
