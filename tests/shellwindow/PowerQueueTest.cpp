// The power queue between render steps: what a poll reads, logs and answers.

#include "ShellWindowFixture.h"

#include "Parvel/PowerQueue.h"
#include "Parvel/ShellEnding.h"

#include "platform/Power.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace shellwindow {
namespace {

using platform::power_simulation::PowerRecord;

class PowerQueueTest : public testkit::ShellFixture {
protected:
    void SetUp() override {
        testkit::ShellFixture::SetUp();
        Parvel::ResetShellState();
        platform::power_simulation::SetBacklight(platform::D0);
        Parvel::OpenPowerQueue();
    }
    void TearDown() override {
        platform::StopPowerNotifications(Parvel::GetShellState().powerNotification);
        platform::CloseHandle(Parvel::GetShellState().powerQueue);
        platform::power_simulation::SetBacklight(platform::D0);
        Parvel::ResetShellState();
        testkit::ShellFixture::TearDown();
    }

    static void Deliver(platform::DWORD type, std::optional<platform::CEDEVICE_POWER_STATE> backlight) {
        PowerRecord record;
        record.message = type;
        record.stateName = u"on";
        record.backlight = backlight;
        platform::power_simulation::DeliverPowerRecord(record);
    }

    std::vector<std::string> PowerLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : log.lines) {
            if (line.find(" power - ") != std::string::npos) lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(PowerQueueTest, AnEmptyQueueAnswersFalseAndLogsNothing) {
    EXPECT_FALSE(Parvel::PollPowerQueue());
    EXPECT_TRUE(PowerLines().empty());
}

TEST_F(PowerQueueTest, RecordsThatLeaveTheBacklightOnAreReadAndDropped) {
    Deliver(platform::PBT_TRANSITION, platform::D1);
    Deliver(platform::PBT_RESUME, std::nullopt);
    Deliver(platform::PBT_POWERSTATUSCHANGE, std::nullopt);
    EXPECT_FALSE(Parvel::PollPowerQueue());
    EXPECT_FALSE(Parvel::PollPowerQueue());
    EXPECT_FALSE(Parvel::PollPowerQueue());
    EXPECT_FALSE(Parvel::PollPowerQueue());
    EXPECT_EQ(PowerLines(), (std::vector<std::string>(3, "0 power - XYZZY")));
}

TEST_F(PowerQueueTest, TheBacklightGoingOffHoldsThePollUntilATransitionFindsItOnAgain) {
    Deliver(platform::PBT_TRANSITION, platform::D4);
    Deliver(platform::PBT_RESUME, std::nullopt);
    Deliver(platform::PBT_TRANSITION, platform::D3);
    Deliver(platform::PBT_TRANSITION, platform::D0);
    Deliver(platform::PBT_TRANSITION, platform::D0);

    EXPECT_TRUE(Parvel::PollPowerQueue());
    const std::vector<std::string> lines = PowerLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "0 power - XYZZY");
    EXPECT_NE(lines[1].find("1 power - [Parvel][Power]["), std::string::npos);
    EXPECT_NE(lines[1].find("] Backlight is off -- suspending render loop."), std::string::npos);
    EXPECT_NE(lines[2].find("] Backlight is back on -- resuming render loop."), std::string::npos);
    // The record after the one that found the backlight on is still waiting.
    EXPECT_FALSE(Parvel::PollPowerQueue());
    EXPECT_EQ(PowerLines().size(), 4u);
}

TEST_F(PowerQueueTest, ABlockedPollWakesWhenTheBacklightComesBack) {
    Deliver(platform::PBT_TRANSITION, platform::D2);
    std::thread later([] { Deliver(platform::PBT_TRANSITION, platform::D0); });
    EXPECT_TRUE(Parvel::PollPowerQueue());
    later.join();
}

// The shell ending (an ending signal's watch, on its own thread) ends a sleep in the dark without the backlight
// coming on, and a transition to dark after that no longer puts the thread to sleep; a new power queue sleeps
// again.
TEST_F(PowerQueueTest, AnEndingShellWakesTheDarkSleepAndSleepsNoMore) {
    Deliver(platform::PBT_TRANSITION, platform::D4);
    std::thread ending([] { Parvel::EndPowerSleep(); });
    EXPECT_FALSE(Parvel::PollPowerQueue());
    ending.join();
    EXPECT_EQ(platform::power_simulation::Backlight(), platform::D4);

    // What is left: perhaps the wake-up record, then the transition; neither sleeps.
    Deliver(platform::PBT_TRANSITION, platform::D3);
    for (int poll = 0; poll < 3; ++poll) EXPECT_FALSE(Parvel::PollPowerQueue());
    std::size_t suspended = 0;
    for (const std::string& line : PowerLines()) {
        suspended += line.find("Backlight is off -- suspending render loop.") != std::string::npos ? 1 : 0;
        EXPECT_EQ(line.find("Backlight is back on"), std::string::npos) << line;
    }
    EXPECT_LE(suspended, 1u) << "only the sleep that was under way";

    platform::StopPowerNotifications(Parvel::GetShellState().powerNotification);
    platform::CloseHandle(Parvel::GetShellState().powerQueue);
    Parvel::OpenPowerQueue();
    Deliver(platform::PBT_TRANSITION, platform::D3);
    std::thread later([] { Deliver(platform::PBT_TRANSITION, platform::D0); });
    EXPECT_TRUE(Parvel::PollPowerQueue());
    later.join();
}

// An ending decided while the thread sleeps in the dark wakes it, and one decided before the power queue was
// opened (a signal during the launch) still keeps every poll awake. Before, opening the queue forgot it and the
// shell slept in the dark for good.
TEST_F(PowerQueueTest, AnEndingDecidedBeforeOrDuringTheDarkSleepEndsIt) {
    Deliver(platform::PBT_TRANSITION, platform::D4);
    std::thread ending([] { Parvel::DecideShellEnding(143); });
    EXPECT_FALSE(Parvel::PollPowerQueue());
    ending.join();

    platform::StopPowerNotifications(Parvel::GetShellState().powerNotification);
    platform::CloseHandle(Parvel::GetShellState().powerQueue);
    Parvel::OpenPowerQueue();
    Deliver(platform::PBT_TRANSITION, platform::D3);
    // Only a poll that sleeps needs the guard, which stops a hung test: the poll would then answer true.
    std::mutex mutex;
    std::condition_variable polled;
    bool done = false;
    std::thread guard([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!polled.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) {
            Deliver(platform::PBT_TRANSITION, platform::D0);
        }
    });
    EXPECT_FALSE(Parvel::PollPowerQueue());
    {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    polled.notify_all();
    guard.join();
}

}  // namespace
}  // namespace shellwindow
