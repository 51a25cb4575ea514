// SendMessageTimeout: an answer in time, or giving up on a thread that does not take its messages.

#include "kit/FakeClock.h"
#include "kit/RecordingWindow.h"

#include "platform/Messages.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace devicestest {
namespace {

using namespace platform;

constexpr UINT kAsk = WM_APP + 3;

// Moves the fake clock on in steps of 100 ms while it lives, so a sender's time-out runs out without the test
// waiting for it.
class ClockRunning {
public:
    explicit ClockRunning(testkit::FakeClock& clock)
        : thread_([this, &clock] {
              while (!done_.load()) {
                  clock.AdvanceMilliseconds(100);
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~ClockRunning() {
        done_.store(true);
        thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

TEST(SendMessageTimeout, AnswersInTimeOrGivesUp) {
    testkit::FakeClock clock;
    testkit::RecordingWindow own;
    own.setHandler([](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return message == kAsk ? std::optional<LRESULT>(42) : std::nullopt;
    });
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeout(own.hwnd(), kAsk, 0, 0, 0, 1000, &result));
    EXPECT_EQ(result, 42u) << "a window of this thread answers at once";

    // A thread that owns a window but takes no message until it is told to.
    std::promise<HWND> made;
    std::promise<void> pump;
    std::thread busy([&] {
        testkit::RecordingWindow window;
        window.setHandler([](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            return message == kAsk ? std::optional<LRESULT>(7) : std::nullopt;
        });
        made.set_value(window.hwnd());
        pump.get_future().wait();
        MSG msg{};
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        EXPECT_EQ(window.messages(kAsk).size(), 1u) << "a message that timed out is still handled";
    });
    const HWND other = made.get_future().get();
    std::optional<ClockRunning> time(std::in_place, clock);
    result = 99;
    const std::int64_t start = clock.Counter();
    EXPECT_FALSE(SendMessageTimeout(other, kAsk, 0, 0, 0, 500, &result));
    time.reset();
    EXPECT_EQ(result, 0u);
    EXPECT_GE(clock.Counter() - start, MillisecondsToTicks(500));
    pump.set_value();
    busy.join();

    EXPECT_FALSE(SendMessageTimeout(other, kAsk, 0, 0, 0, 500, &result)) << "the window is gone";
}

// A sender that gave up frees its data record and bytes; the receiver that runs later reads the message's own
// copy of both.
TEST(SendMessageTimeout, ACopyDataThatTimedOutCarriesItsOwnData) {
    testkit::FakeClock clock;
    std::promise<HWND> made;
    std::promise<void> pump;
    std::vector<std::string> received;
    std::thread busy([&] {
        testkit::RecordingWindow window;
        window.setHandler([&received](UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message != WM_COPYDATA) return std::nullopt;
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            received.emplace_back(static_cast<const char*>(data->lpData), data->cbData);
            received.back() += "/" + std::to_string(data->dwData);
            return 1;
        });
        made.set_value(window.hwnd());
        pump.get_future().wait();
        MSG msg{};
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    });
    const HWND other = made.get_future().get();
    std::optional<ClockRunning> time(std::in_place, clock);
    for (const char* text : {"first", "second"}) {
        auto bytes = std::make_unique<std::string>(text);
        const auto data = std::make_unique<COPYDATASTRUCT>(
            COPYDATASTRUCT{bytes->size(), static_cast<DWORD>(bytes->size()), bytes->data()});
        DWORD_PTR result = 0;
        EXPECT_FALSE(SendMessageTimeout(other, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(data.get()), 0, 500, &result));
        bytes->assign(bytes->size(), 'x');  // what a freed buffer might hold next
    }
    time.reset();
    pump.set_value();
    busy.join();
    EXPECT_EQ(received, (std::vector<std::string>{"first/5", "second/6"})) << "each as it was sent, once";
}

}  // namespace
}  // namespace devicestest
