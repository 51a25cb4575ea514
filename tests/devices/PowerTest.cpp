// The power queue and the backlight.

#include "platform/Messages.h"
#include "platform/Power.h"

#include <gmock/gmock.h>

#include <cstring>
#include <thread>

namespace devicestest {
namespace {

using namespace platform;
using power_simulation::PowerRecord;

// Checks how power records travel from the simulated device to a reader: DeliverPowerRecord puts
// them into the message queues that asked for them, ReadMsgQueue takes them out in order, and the
// backlight changes only with that reading. The fixture gives each test its own queue, subscribed
// with POWER_NOTIFY_ALL, and Read unpacks one record from it. The backlight outlives a test, so it
// is set to D0 before and after each.
constexpr DWORD kRecordSize = 276;

class Power : public testing::Test {
protected:
    void SetUp() override {
        power_simulation::SetBacklight(D0);
        // The 0 before the record size sets no limit on the number of records; the final 1 opens
        // the queue for reading.
        const MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 0, kRecordSize, 1};
        queue_ = CreateMsgQueue(nullptr, &options);
        ASSERT_NE(queue_, nullptr);
        notification_ = RequestPowerNotifications(queue_, POWER_NOTIFY_ALL);
        ASSERT_NE(notification_, nullptr);
    }
    // Runs even when an assertion in SetUp failed, so either handle may still be null here. The
    // notification is stopped before the queue it feeds is closed.
    void TearDown() override {
        StopPowerNotifications(notification_);
        CloseHandle(queue_);
        power_simulation::SetBacklight(D0);
    }

    // The type of the next record, or 0 with the error in GetLastError.
    DWORD Read(DWORD timeout) {
        std::uint8_t buffer[kRecordSize];
        DWORD read = 0;
        // Starts at 1, so the check for 0 shows that the read wrote it.
        DWORD flags = 1;
        if (!ReadMsgQueue(queue_, buffer, sizeof buffer, &read, timeout, &flags)) return 0;
        EXPECT_EQ(flags, 0u);
        POWER_BROADCAST head{};
        std::memcpy(&head, buffer, sizeof head);
        // The head takes 12 bytes and Length counts only the name's bytes behind it: u"on" gives
        // 12 + 4 = 16.
        EXPECT_EQ(read, sizeof head + head.Length);
        return head.Message;
    }

    HANDLE queue_ = nullptr;
    HANDLE notification_ = nullptr;
};

TEST_F(Power, AnEmptyQueueAnswersTimeOutAtOnce) {
    EXPECT_EQ(Read(0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
}

TEST_F(Power, RecordsCarryTheirTypeFlagsAndStateName) {
    power_simulation::DeliverPowerRecord(PowerRecord{PBT_TRANSITION, 0x10, u"on", std::nullopt});
    std::uint8_t buffer[kRecordSize];
    DWORD read = 0;
    // Twelve bytes hold the head but not the 4 bytes of the name, so this read fails and the next
    // one still finds the record.
    EXPECT_FALSE(ReadMsgQueue(queue_, buffer, 12, &read, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER)) << "the record stays";
    ASSERT_TRUE(ReadMsgQueue(queue_, buffer, sizeof buffer, &read, 0, nullptr));
    ASSERT_EQ(read, 16u);
    POWER_BROADCAST head{};
    std::memcpy(&head, buffer, sizeof head);
    EXPECT_EQ(head.Message, PBT_TRANSITION);
    EXPECT_EQ(head.Flags, 0x10u);
    EXPECT_EQ(head.Length, 4u);
    EXPECT_EQ(std::memcmp(buffer + sizeof head, u"on", 4), 0);
}

// The backlight follows the records as a reader takes them; the device's other records pass unchanged.
TEST_F(Power, ScriptedRecordsSetTheBacklightWhenRead) {
    // The rows build on each other: std::nullopt keeps the state the row before left, so D4 lasts
    // through the status change and D3 through the resume.
    const struct {
        PowerRecord record;
        CEDEVICE_POWER_STATE afterRead;
    } script[] = {
        {{PBT_TRANSITION, 0, u"on", std::nullopt}, D0},
        {{PBT_TRANSITION, 0, u"backlightoff", D4}, D4},
        {{PBT_POWERSTATUSCHANGE, 0, u"", std::nullopt}, D4},
        {{PBT_TRANSITION, 0, u"unattended", D3}, D3},
        {{PBT_RESUME, 0, u"", std::nullopt}, D3},
        {{PBT_TRANSITION, 0, u"on", D1}, D1},
    };
    for (const auto& step : script) power_simulation::DeliverPowerRecord(step.record);
    EXPECT_EQ(power_simulation::Backlight(), D0) << "nothing changes before a record is read";
    for (const auto& step : script) {
        EXPECT_EQ(Read(0), step.record.message);
        CEDEVICE_POWER_STATE state = D0;
        ASSERT_EQ(GetDevicePower(u"BKL1:", POWER_NAME, &state), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(state, step.afterRead) << step.record.message;
    }
    CEDEVICE_POWER_STATE state = D0;
    EXPECT_EQ(GetDevicePower(u"BKL2:", POWER_NAME, &state), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Power, ABlockedReaderWakesForTheNextRecord) {
    DWORD type = 0;
    // The record may arrive before or after the reader starts to wait; it is found either way. The
    // join orders the thread's write to type before the check.
    std::thread reader([&] { type = Read(INFINITE); });
    power_simulation::DeliverPowerRecord(PowerRecord{PBT_TRANSITION, 0, u"on", D0});
    reader.join();
    EXPECT_EQ(type, PBT_TRANSITION);
}

TEST_F(Power, MasksAndStoppedNotificationsFilterRecords) {
    // Room for one record: the transition is masked out, the first resume fills the queue and the
    // second is dropped.
    const MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 1, kRecordSize, 1};
    const HANDLE narrow = CreateMsgQueue(nullptr, &options);
    const HANDLE onlyResume = RequestPowerNotifications(narrow, PBT_RESUME);
    power_simulation::DeliverPowerRecord(PowerRecord{PBT_TRANSITION, 0, u"", std::nullopt});
    power_simulation::DeliverPowerRecord(PowerRecord{PBT_RESUME, 0, u"", std::nullopt});
    power_simulation::DeliverPowerRecord(PowerRecord{PBT_RESUME, 0, u"", std::nullopt});
    std::uint8_t buffer[kRecordSize];
    DWORD read = 0;
    EXPECT_TRUE(ReadMsgQueue(narrow, buffer, sizeof buffer, &read, 0, nullptr));
    EXPECT_FALSE(ReadMsgQueue(narrow, buffer, sizeof buffer, &read, 0, nullptr)) << "a full queue drops records";

    EXPECT_TRUE(StopPowerNotifications(onlyResume));
    // The queue was emptied above, so a record still delivered would have room and be read.
    power_simulation::DeliverPowerRecord(PowerRecord{PBT_RESUME, 0, u"", std::nullopt});
    EXPECT_FALSE(ReadMsgQueue(narrow, buffer, sizeof buffer, &read, 0, nullptr));
    CloseHandle(narrow);

    EXPECT_FALSE(StopPowerNotifications(queue_)) << "a queue is not a notification";
    EXPECT_FALSE(ReadMsgQueue(notification_, buffer, sizeof buffer, &read, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
}  // namespace devicestest
