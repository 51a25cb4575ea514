// The computing methods: next alarm on a fixed clock, the current appointment's end, the push-mail documents
// and refresh, synchronisation and the phone number.

#include "MachineStatus.h"
#include "MachineStatusFixture.h"
#include "NextAlarm.h"
#include "Synchronization.h"

#include "kit/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Parvel::Services;
using namespace platform;
using machinetest::Utc;

// Alarm masks count the days from Monday in bit 0 to Sunday in bit 6, whereas SYSTEMTIME counts
// from Sunday as 0. Day 1 therefore matches 0x01 and day 0 matches 0x40.
constexpr unsigned char kMonday = 0x01;
constexpr unsigned char kTuesday = 0x02;
constexpr unsigned char kSunday = 0x40;

// The date fields stay zero, so an alarm time has year 0; a later test uses this to see that the
// whole value was copied.
Time TimeOfDay(int hour, int minute) {
    SYSTEMTIME time{};
    time.wHour = static_cast<std::uint16_t>(hour);
    time.wMinute = static_cast<std::uint16_t>(minute);
    return Time(time);
}

// SYSTEMTIME's third field is the weekday and its fourth the day of the month. The date stays 4
// March 2024, a Monday, whatever weekday is passed, so these values suit code that goes by the
// weekday.
SYSTEMTIME Now(int dayOfWeek, int hour, int minute) {
    SYSTEMTIME now{2024, 3, static_cast<std::uint16_t>(dayOfWeek), 4, static_cast<std::uint16_t>(hour),
                   static_cast<std::uint16_t>(minute), 0, 0};
    return now;
}

class ComputedTest : public machinetest::MachineStatusFixture {
protected:
    // Writes one clock's values in the form the alarm reader expects. The key name is a single
    // digit, so clock must be 0 to 9. The time is minutes after midnight, low byte first: 11:00 is
    // 660, stored as 0x94, 0x02.
    static void SetClock(int clock, bool on, int minutes, unsigned char days) {
        const std::u16string path = u"SOFTWARE\\Microsoft\\Clock\\" + std::u16string(1, static_cast<char16_t>(u'0' + clock));
        SimulateRegistryWrite(HKEY_LOCAL_MACHINE, path, u"AlarmFlags", REG_BINARY,
                              {static_cast<BYTE>(on ? 1 : 0), 0});
        SimulateRegistryWrite(HKEY_LOCAL_MACHINE, path, u"AlarmTime", REG_BINARY,
                              {static_cast<BYTE>(minutes & 0xFF), static_cast<BYTE>(minutes >> 8)});
        SimulateRegistryWrite(HKEY_LOCAL_MACHINE, path, u"AlarmDays", REG_BINARY, {days});
    }
};

TEST(NextAlarmTest, Choices) {
    struct Case {
        const char* name;
        SYSTEMTIME now;
        std::vector<AlarmEntry> entries;
        std::optional<std::pair<int, int>> next;
    };
    // An alarm counts if it is due later today, or tomorrow at a time before now's. On Monday at
    // 10:00, Tuesday 9:30 is 23.5 hours away and counts, but Tuesday 10:30 is 24.5 hours away and
    // does not. Today goes before tomorrow, so 11:00 beats Tuesday's 8:00 although its hour is
    // larger. On Sunday, tomorrow wraps round to Monday's bit. Mask 0x7F holds all seven days.
    const Case cases[] = {
        {"equal to now counts as later today", Now(1, 10, 0), {{TimeOfDay(10, 0), kMonday}}, std::make_pair(10, 0)},
        {"tomorrow before now's time", Now(1, 10, 0), {{TimeOfDay(9, 30), kTuesday}}, std::make_pair(9, 30)},
        {"tomorrow after now's time is too far", Now(1, 10, 0), {{TimeOfDay(10, 30), kTuesday}}, std::nullopt},
        {"today's later alarm wins", Now(1, 10, 0), {{TimeOfDay(11, 0), kMonday}, {TimeOfDay(8, 0), kTuesday}},
         std::make_pair(11, 0)},
        {"Sunday's masks", Now(0, 10, 0), {{TimeOfDay(9, 0), kMonday}, {TimeOfDay(9, 0), kSunday}},
         std::make_pair(9, 0)},
        {"Sunday later today", Now(0, 8, 0), {{TimeOfDay(9, 15), kSunday}}, std::make_pair(9, 15)},
        {"mask 0 is never a candidate", Now(1, 10, 0), {{TimeOfDay(11, 0), 0}}, std::nullopt},
        {"none on", Now(1, 10, 0), {}, std::nullopt},
        {"earliest of today's", Now(1, 6, 0), {{TimeOfDay(9, 0), kMonday}, {TimeOfDay(7, 0), 0x7F}},
         std::make_pair(7, 0)},
    };
    for (const Case& c : cases) {
        const std::optional<Time> next = FindNextAlarm(c.entries, c.now);
        ASSERT_EQ(next.has_value(), c.next.has_value()) << c.name;
        if (next) {
            EXPECT_EQ(next->GetSystemTime().wHour, c.next->first) << c.name;
            EXPECT_EQ(next->GetMinute(), c.next->second) << c.name;
        }
    }
    // Weekdays run from 0 to 6. The list is empty here, so the weekday is checked even when there
    // is no alarm to compare.
    EXPECT_THROW(FindNextAlarm({}, Now(7, 10, 0)), std::runtime_error);
}

TEST_F(ComputedTest, GetNextAlarmReadsTheThreeClocks) {
    // The fixture's clock: Monday 4 March 2024, 10:00.
    SetClock(0, true, 11 * 60, kMonday);
    // This clock is off. At 10:30 it would come before clock 0's 11:00, so the result shows that
    // the flag is respected.
    SetClock(1, false, 10 * 60 + 30, kMonday);
    SetClock(2, true, 8 * 60, kTuesday);
    MachineStatus status;
    // The 1999 date marks the output, so a copied alarm and an untouched value can be told apart
    // by the year.
    Time next(SYSTEMTIME{1999, 1, 0, 1, 1, 1, 0, 0});
    ASSERT_TRUE(status.GetNextAlarm(next));
    EXPECT_EQ(next.GetSystemTime().wHour, 11);
    EXPECT_EQ(next.GetYear(), 0) << "the whole alarm time is copied";

    // Clock 1 was off already, so no alarm is left. The same status object must notice this, as it
    // is not made again.
    SetClock(0, false, 11 * 60, kMonday);
    SetClock(2, false, 8 * 60, kTuesday);
    const Time before(SYSTEMTIME{1999, 1, 0, 1, 1, 1, 0, 0});
    next = before;
    EXPECT_FALSE(status.GetNextAlarm(next));
    EXPECT_EQ(next.GetYear(), 1999) << "left unchanged";
}

TEST_F(ComputedTest, CurrentAppointmentExpiry) {
    MachineStatus status;
    EXPECT_FALSE(status.IsCurrentAppointmentExpired()) << "no key";
    const std::u16string path = u"System\\State\\Appointments\\Current";
    // An end time is a FILETIME of eight bytes; seven cannot hold one and count as no appointment.
    SimulateRegistryWrite(HKEY_CURRENT_USER, path, u"End Time", REG_BINARY, {1, 2, 3, 4, 5, 6, 7});
    EXPECT_FALSE(status.IsCurrentAppointmentExpired()) << "shorter than 8 bytes";

    // Stores the 64-bit time with its low byte first, byte i taking bits 8i to 8i+7, and then one
    // byte more than the reader needs.
    auto writeEnd = [&path](const FILETIME& end) {
        const std::uint64_t units = FileTimeToUInt64(end);
        std::vector<BYTE> bytes(8);
        for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<BYTE>(units >> (8 * i));
        bytes.push_back(0xEE);  // longer data: the first eight bytes count
        SimulateRegistryWrite(HKEY_CURRENT_USER, path, u"End Time", REG_BINARY, bytes);
    };
    writeEnd(Utc(2024, 3, 4, 9, 59));
    EXPECT_TRUE(status.IsCurrentAppointmentExpired());
    // The fixture's clock stands at 10:00, so this end equals now; the comparison is strict, and
    // one minute earlier was already over.
    writeEnd(Utc(2024, 3, 4, 10, 0));
    EXPECT_FALSE(status.IsCurrentAppointmentExpired()) << "ending now is not yet over";
}

TEST_F(ComputedTest, PushMailDocumentsByteForByte) {
    EXPECT_EQ(PushMailQueryDocument(),
              u"<wap-provisioningdoc>\n"
              u"\t<characteristic type=\"Sync\">\n"
              u"\t\t<characteristic type=\"Connection\">\n"
              u"\t\t\t<parm-query name=\"Server\"/>\n"
              u"\t\t</characteristic>\n"
              u"\t\t<characteristic type=\"Settings\">\n"
              u"\t\t\t<parm-query name=\"PeakFrequency\"/>\n"
              u"\t\t\t<parm-query name=\"OffPeakFrequency\"/>\n"
              u"\t\t</characteristic>\n"
              u"\t</characteristic>\n"
              u"</wap-provisioningdoc>\n");
    MachineStatus status;
    // Each SetValue sends one document: off writes 0 to both frequencies and on writes -1 to both.
    // Off goes first, so it is sent[0].
    status.PushMailOn.SetValue(false);
    status.PushMailOn.SetValue(true);
    const auto sent = device_management_simulation::SentDocuments();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0],
              u"<wap-provisioningdoc>\n"
              u"\t<characteristic type=\"Sync\">\n"
              u"\t\t<characteristic type=\"Settings\">\n"
              u"\t\t\t<parm name=\"PeakFrequency\" value=\"0\"/>\n"
              u"\t\t\t<parm name=\"OffPeakFrequency\" value=\"0\"/>\n"
              u"\t\t</characteristic>\n"
              u"\t</characteristic>\n"
              u"</wap-provisioningdoc>\n");
    EXPECT_NE(sent[1].find(u"\t\t\t<parm name=\"PeakFrequency\" value=\"-1\"/>\n"), std::u16string::npos);
    EXPECT_NE(sent[1].find(u"\t\t\t<parm name=\"OffPeakFrequency\" value=\"-1\"/>\n"), std::u16string::npos);
    EXPECT_EQ(device_management_simulation::Calls(), (std::vector<std::u16string>{u"config 1", u"config 1"}));
}

TEST_F(ComputedTest, PushMailAnswers) {
    struct Case {
        const char* name;
        device_management_simulation::ConfigAnswer answer;
        int result;
        DWORD pushMailOn;
        DWORD configured;
    };
    // The result is 1 when either frequency is -1, and 0 when a document came but neither is, as
    // with 15. It is -1 when the call fails, gives no document or has an empty server value; that
    // last case wins over its own PeakFrequency of -1. The registry's configured value is 0 just
    // for the -1 results.
    const Case cases[] = {
        {"empty server value", {S_OK, u"<parm name=\"Server\" value=\"\"/><parm name=\"PeakFrequency\" value=\"-1\"/>"},
         -1, 0, 0},
        {"off-peak only", {S_OK, u"<parm name=\"PeakFrequency\" value=\"0\"/><parm name=\"OffPeakFrequency\" value=\"-1\"/>"},
         1, 1, 1},
        {"peak", {S_OK, u"<parm name=\"PeakFrequency\" value=\"-1\"/>"}, 1, 1, 1},
        {"neither", {S_OK, u"<parm name=\"PeakFrequency\" value=\"15\"/>"}, 0, 0, 1},
        {"no document", {S_OK, std::nullopt}, -1, 0, 0},
        {"call fails", {E_INVALIDARG, u"<x/>"}, -1, 0, 0},
    };
    for (const Case& c : cases) {
        device_management_simulation::QueueConfigAnswer(c.answer);
        EXPECT_EQ(QueryPushMailSetting(), c.result) << c.name;
        // The answer is queued a second time because SyncPushMailRegistry makes a query of its
        // own.
        device_management_simulation::QueueConfigAnswer(c.answer);
        SyncPushMailRegistry();
        // The cases share one registry, so zeros must really be written: "neither" has to clear
        // the PushMailOn that "peak" set, and "no document" clears the configured value left by
        // "neither".
        EXPECT_EQ(Dword(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"PushMailOn"), c.pushMailOn) << c.name;
        EXPECT_EQ(Dword(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"ActiveSyncConfigured"), c.configured)
            << c.name;
    }
}

TEST_F(ComputedTest, ForceRegistrySyncReachesTheWatchedItems) {
    MachineStatus status;
    struct Counter {
        int changes = 0;
        void OnChanged() { ++changes; }
    } counter;
    // The handler is connected before the sync starts, or the one change it has to count could
    // pass unseen.
    status.SyncConfigured.OnValueChanged.Connect(&counter, &Counter::OnChanged);
    // A frequency of 0 means configured but not pushing, so SyncConfigured turns true while
    // PushMailOn stays false.
    device_management_simulation::QueueConfigAnswer({S_OK, u"<parm name=\"PeakFrequency\" value=\"0\"/>"});
    status.ForceRegistrySync();
    MachineStatus::StopRegistrySync();
    // The change reaches the handler through the UI thread's queue, so the count is read after
    // Settle.
    ui_.Settle();
    EXPECT_EQ(counter.changes, 1);
    EXPECT_TRUE(status.SyncConfigured.GetValue());
    EXPECT_FALSE(status.PushMailOn.GetValue());
}

TEST_F(ComputedTest, SynchronizationStartsAndStops) {
    MachineStatus status;
    status.Synchronizing.SetValue(true);
    EXPECT_TRUE(status.Synchronizing.GetValue());
    status.Synchronizing.SetValue(false);
    EXPECT_FALSE(status.Synchronizing.GetValue());
    // The whole call list is compared, so the two GetValue reads must not have started or stopped
    // anything.
    EXPECT_EQ(device_management_simulation::Calls(), (std::vector<std::u16string>{u"sync start", u"sync stop"}));
}

TEST_F(ComputedTest, PhoneNumber) {
    // The capture opens before the first lookup, so the checks at the end cover the output of
    // every lookup in this test.
    testkit::DebugOutputCapture debug;
    EXPECT_EQ(MachineStatus::GetPhoneNumber(), u"") << "no lines";
    // The wanted line stands second, which shows that it is chosen by its name and not by its
    // position.
    telephony_simulation::SetLines({{u"Data Line", u"+100"}, {u"Cellular Line", u"+4455512345"}});
    EXPECT_EQ(MachineStatus::GetPhoneNumber(), u"+4455512345");
    telephony_simulation::SetLines({{u"Data Line", u"+100"}});
    EXPECT_EQ(MachineStatus::GetPhoneNumber(), u"") << "no \"Cellular Line\"";
    telephony_simulation::SetLines({{u"Cellular Line", u""}});
    EXPECT_EQ(MachineStatus::GetPhoneNumber(), u"") << "no address";
    // 400 characters are meant to overflow the first buffer; the full text must come back, not a
    // cut one.
    const std::u16string longName(400, u'7');
    telephony_simulation::SetLines({{u"Cellular Line", longName}});
    EXPECT_EQ(MachineStatus::GetPhoneNumber(), longName.c_str()) << "a structure that needs more room grows once";
    telephony_simulation::FailEntry(telephony_simulation::Call::Initialize, LINEERR_OPERATIONFAILED);
    EXPECT_EQ(MachineStatus::GetPhoneNumber(), u"");
    // Counted after successful, empty and failed lookups alike, so a path that returned without
    // closing its telephony session would leave the number above 0.
    EXPECT_EQ(telephony_simulation::OpenApplications(), 0);
    // The 400-digit name would show up as a run of sevens, and the first number by its prefix.
    EXPECT_EQ(debug.utf8().find("7777"), std::string::npos) << "the number is never logged";
    EXPECT_EQ(debug.utf8().find("+44"), std::string::npos);
}

}  // namespace
