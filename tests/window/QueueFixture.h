#pragma once
// Common ground of the window-system tests: a fake clock for the whole test, and a clean thread queue after it.

#include "kit/FakeClock.h"

#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace windowtest {

// The filter value that selects thread messages only.
inline platform::HWND ThreadMessagesOnly() {
    return reinterpret_cast<platform::HWND>(static_cast<std::intptr_t>(-1));
}

class QueueFixture : public ::testing::Test {
protected:
    // Thread messages and a quit request left by a test would leak into the next test on this thread.
    void TearDown() override {
        platform::MSG msg{};
        while (platform::PeekMessage(&msg, ThreadMessagesOnly(), 0, 0, platform::PM_REMOVE)) {
        }
    }

    // Retrieves and dispatches until nothing is waiting; returns what was retrieved.
    static std::vector<platform::MSG> Pump() {
        std::vector<platform::MSG> taken;
        platform::MSG msg{};
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
            taken.push_back(msg);
            if (msg.message == platform::WM_QUIT) break;
            platform::DispatchMessage(&msg);
        }
        return taken;
    }

    static std::vector<platform::UINT> Numbers(const std::vector<platform::MSG>& messages) {
        std::vector<platform::UINT> numbers;
        for (const platform::MSG& m : messages) numbers.push_back(m.message);
        return numbers;
    }

    testkit::FakeClock clock_;
};

}  // namespace windowtest
