// The eventfd counter by which one thread wakes another: what is added is taken whole, once; a counter that cannot
// take more and a descriptor that was never made cost nothing.

#include "platform/EventCounter.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

namespace {

class Counter {
public:
    explicit Counter(int flags) : descriptor_(::eventfd(0, EFD_CLOEXEC | flags)) {}
    ~Counter() { ::close(descriptor_); }
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;
    int descriptor() const { return descriptor_; }
    bool Readable() const {
        pollfd watched{descriptor_, POLLIN, 0};
        return ::poll(&watched, 1, 0) == 1;
    }

private:
    int descriptor_;
};

TEST(EventCounter, WhatIsAddedIsTakenWholeAndOnce) {
    const Counter counter(EFD_NONBLOCK);
    ASSERT_GE(counter.descriptor(), 0);
    EXPECT_EQ(platform::TakeEventCount(counter.descriptor()), 0u);
    platform::AddToEventCounter(counter.descriptor());
    platform::AddToEventCounter(counter.descriptor(), 5);
    EXPECT_TRUE(counter.Readable());
    EXPECT_EQ(platform::TakeEventCount(counter.descriptor()), 6u);
    EXPECT_FALSE(counter.Readable());
    EXPECT_EQ(platform::TakeEventCount(counter.descriptor()), 0u);
}

TEST(EventCounter, AWakeFromAnotherThreadEndsAPoll) {
    const Counter counter(0);
    std::thread waker([&counter] { platform::AddToEventCounter(counter.descriptor()); });
    pollfd watched{counter.descriptor(), POLLIN, 0};
    EXPECT_EQ(::poll(&watched, 1, 10'000), 1);
    waker.join();
    EXPECT_EQ(platform::TakeEventCount(counter.descriptor()), 1u);
}

TEST(EventCounter, AFullCounterAndAMissingDescriptorAreLeftAsTheyAre) {
    const Counter counter(EFD_NONBLOCK);
    constexpr std::uint64_t kMost = 0xFFFF'FFFF'FFFF'FFFEu;  // the most an eventfd holds
    platform::AddToEventCounter(counter.descriptor(), kMost);
    platform::AddToEventCounter(counter.descriptor());  // refused by the full counter: returns all the same
    EXPECT_TRUE(counter.Readable());
    EXPECT_EQ(platform::TakeEventCount(counter.descriptor()), kMost);
    platform::AddToEventCounter(-1);
}

}  // namespace
