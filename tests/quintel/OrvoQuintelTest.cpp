// The favourite contacts: slots by carousel position, the launcher's actions, missed calls marked as seen,
// watches turned into events on the UI thread, and the watch that cannot register.

#include "OrvoQuintel.h"
#include "RegistryNotify.h"

#include "kit/DebugOutputCapture.h"
#include "kit/FakeClock.h"
#include "kit/TempRegistry.h"
#include "kit/UiThread.h"

#include "platform/Launch.h"
#include "platform/RegistryNotify.h"

#include <gtest/gtest.h>

namespace quinteltest {
namespace {

using namespace platform;
using Parvel::Operator::Vexo::Quintel::OrvoQuintel;
using Parvel::Operator::Vexo::Quintel::Quinset_MOP_CALL;
using Parvel::Operator::Vexo::Quintel::Quinset_MOP_OPEN;
using Parvel::Operator::Vexo::Quintel::RegistryNotify;

// Runs the favourite contacts object against a temporary registry, a simulated launcher and a UI
// thread pumped by hand. Tests write registry values, then read them back through the object or
// look at the launches and registry changes it caused. A watched change takes two steps:
// WaitForRegistryNotifications lets the watch notice it and post to the UI thread, and Pump runs
// the posted handler, which fires the event. Tests of events therefore need the write, the wait
// and the pump in that order.
constexpr const char16_t* kParvel = u"\\Software\\Orvo\\Quinset\\Parvel";
constexpr const char16_t* kQuinsetApp = u"\\Software\\Orvo\\Quinset\\QuinsetApp";

// Any result other than S_OK reads as "<absent>", so a missing value can be told from an empty
// one.
std::u16string ReadText(const std::u16string& path, const char16_t* name) {
    char16_t buffer[64] = {};
    return RegistryGetString(HKEY_LOCAL_MACHINE, path.c_str(), name, buffer, 64) == S_OK ? buffer : u"<absent>";
}

struct Counter {
    int calls = 0;
    // The events tested here pass 1 as their value, so each call checks that as well as being
    // counted.
    void OnEvent(int value) {
        EXPECT_EQ(value, 1);
        ++calls;
    }
};

class OrvoQuintelTest : public ::testing::Test {
protected:
    testkit::TempRegistry registry_;
    uithread::UiThread ui_;
};

TEST_F(OrvoQuintelTest, PositionsReadTheirSlotsAndStayInRange) {
    for (int slot = 0; slot < 5; ++slot) {
        const std::u16string key = std::u16string(kParvel) + u"\\" + std::u16string(1, char16_t(u'0' + slot));
        RegistrySetString(HKEY_LOCAL_MACHINE, key.c_str(), u"Name", (u"Contact " + std::u16string(1, u'0' + slot)).c_str());
        RegistrySetDWORD(HKEY_LOCAL_MACHINE, key.c_str(), u"MissedCallCount", static_cast<DWORD>(10 + slot));
    }
    testkit::DebugOutputCapture output;
    const OrvoQuintel quintel;
    struct Case {
        int position;
        int slot;
    };
    // Positions run against the slots and wrap at five: slot = (5 - position mod 5) mod 5.
    // Position 7 leaves 2 and gives slot 3; -1 counts as 4 and gives slot 1. The smallest int
    // counts as 2 and also gives slot 3, which a plain negation would overflow on.
    const Case cases[] = {{0, 0}, {1, 4}, {2, 3}, {4, 1}, {5, 0}, {-1, 1}, {7, 3}, {-2147483647 - 1, 3}};
    for (const Case& c : cases) {
        const std::u16string expected = u"Contact " + std::u16string(1, char16_t(u'0' + c.slot));
        EXPECT_EQ(quintel.GetContactName(c.position), Bstrlib::BString(expected.c_str())) << c.position;
        EXPECT_EQ(quintel.GetMissedCallCount(c.position), 10 + c.slot) << c.position;
    }
    EXPECT_EQ(output.text().find(u"Contact "), std::u16string::npos) << "names are not traced in clear";
    // Each seeded name is nine characters long, and the trace carries that 9 in place of the text.
    EXPECT_NE(output.text().find(u"OrvoQuintel OrvoQuintel::GetContactName() 4 9\r\n"), std::u16string::npos);
    // Nothing was written for these two settings, so the values are the ones used when the
    // registry has none.
    EXPECT_EQ(quintel.GetCarouselThreshold(), 110u);
    EXPECT_EQ(quintel.GetWheelFilterCount(), 10u);
}

TEST_F(OrvoQuintelTest, ActionsStartTheLauncher) {
    launch_simulation::ClearLaunches();
    {
        const OrvoQuintel quintel;
        quintel.NotifyQuinsetService(2, Quinset_MOP_CALL);
        quintel.NotifyQuinsetService(0, 42);
    }
    // Written after the first object is gone, so its two launches use the default launcher and
    // only the object built next starts other.exe.
    RegistrySetString(HKEY_LOCAL_MACHINE, kParvel, u"ContactCardLaunch", u"\\Windows\\other.exe");
    const OrvoQuintel quintel;
    // Position 4 is slot 1. Operation 0 does launch, with the action text "open", whereas
    // Quinset_MOP_OPEN is expected to launch nothing in the test below.
    quintel.NotifyQuinsetService(4, 0);
    const auto launches = launch_simulation::Launches();
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[0].image, u"\\Windows\\quintelLauncher.exe");
    EXPECT_EQ(launches[0].commandLine, u"-open 3 -mop:Call");
    EXPECT_EQ(launches[0].flags, 16u);
    EXPECT_EQ(launches[1].commandLine, u"-open 0 -mop:") << "an unknown operation has no action text";
    EXPECT_EQ(launches[2].image, u"\\Windows\\other.exe");
    EXPECT_EQ(launches[2].commandLine, u"-open 1 -mop:open");
}

TEST_F(OrvoQuintelTest, OpenMarksMissedCallsAsSeen) {
    launch_simulation::ClearLaunches();
    const std::u16string data = std::u16string(kQuinsetApp) + u"\\Contact_12\\Data";
    for (const char16_t* sum : {u"3", u"0"}) {
        // Pos_3 names the contact held by slot 3, here 12, and that leads to the key
        // Contact_12\Data where the missed calls are kept as text.
        RegistrySetString(HKEY_LOCAL_MACHINE, kQuinsetApp, u"Pos_3", u"12");
        RegistrySetString(HKEY_LOCAL_MACHINE, data.c_str(), u"MissedCallsSum", sum);
        HKEY key = nullptr;
        RegCreateKeyEx(HKEY_LOCAL_MACHINE, data.c_str(), &key, nullptr);
        // The first round leaves "3" in this value. Without deleting it, the round with a sum of 0
        // could not show that nothing was written.
        RegDeleteValue(key, u"MissedCallsPrev");
        RegCloseKey(key);

        const OrvoQuintel quintel;
        quintel.NotifyQuinsetService(2, Quinset_MOP_OPEN);  // slot 3
        if (std::u16string(sum) == u"3") {
            EXPECT_EQ(ReadText(data, u"MissedCallsPrev"), u"3");
            EXPECT_EQ(ReadText(data, u"MissedCallsSum"), u"0");
        } else {
            EXPECT_EQ(ReadText(data, u"MissedCallsPrev"), u"<absent>") << "nothing written for a sum of 0";
        }
    }
    EXPECT_TRUE(launch_simulation::Launches().empty()) << "OPEN starts nothing";
}

TEST_F(OrvoQuintelTest, EachFormatChangeFiresOnce) {
    OrvoQuintel quintel;
    Counter formats, minimize;
    quintel.OnTimeDateFmtUpdate.Connect(&formats, &Counter::OnEvent);
    quintel.OnMinimizeModeUpdate.Connect(&minimize, &Counter::OnEvent);
    RegistrySetString(HKEY_LOCAL_MACHINE, u"nls\\overrides", u"STFmt", u"HH:mm");
    WaitForRegistryNotifications();
    ui_.Pump();
    EXPECT_EQ(formats.calls, 1);
    RegistrySetString(HKEY_LOCAL_MACHINE, u"nls\\overrides", u"STFmt", u"HH:mm");
    // Only this write changes anything, so the two writes together raise the count by one, from 1
    // to 2.
    RegistrySetString(HKEY_LOCAL_MACHINE, u"nls\\overrides", u"SSDte", u"d/M");
    WaitForRegistryNotifications();
    ui_.Pump();
    EXPECT_EQ(formats.calls, 2) << "the same text again is no change";

    RegistrySetDWORD(HKEY_LOCAL_MACHINE, kParvel, u"MinimizeEnabled", 1);
    WaitForRegistryNotifications();
    EXPECT_FALSE(quintel.GetMinimizedEnabled()) << "the flag changes on the UI thread";
    ui_.Pump();
    EXPECT_TRUE(quintel.GetMinimizedEnabled());
    EXPECT_EQ(minimize.calls, 1);
}

TEST_F(OrvoQuintelTest, HandlerPostedBeforeDestructionNeverRuns) {
    Counter formats;
    testkit::DebugOutputCapture output;
    {
        OrvoQuintel quintel;
        quintel.OnTimeDateFmtUpdate.Connect(&formats, &Counter::OnEvent);
        RegistrySetString(HKEY_LOCAL_MACHINE, u"nls\\overrides", u"STFmt", u"h:mm");
        // The change has been noticed and its handler posted by the time the object is destroyed
        // at the end of this block; the pump below then meets a message whose object is gone.
        WaitForRegistryNotifications();
    }
    ui_.Pump();
    EXPECT_EQ(formats.calls, 0);
    // The missing trace shows that the handler itself did not run, not merely that its event
    // reached nobody.
    EXPECT_EQ(output.text().find(u"MainThreadTimeDateFmt"), std::u16string::npos);
}

TEST(RegistryNotifyTest, WatchThatCannotRegisterRetriesTwiceAndStaysOff) {
    testkit::TempRegistry registry;
    testkit::FakeClock clock;
    testkit::DebugOutputCapture output;
    int calls = 0;
    // The doubled separator leaves an empty part in the path, so registration fails on each try.
    RegistryNotify watch(HKEY_LOCAL_MACHINE, u"Bad\\\\Path", u"Value", [&] { ++calls; });
    EXPECT_NE(watch.Start(), S_OK);
    EXPECT_FALSE(watch.started());
    // The pauses between tries go through the fake clock, two of them adding up to 400 ms, so the
    // test does not really wait.
    EXPECT_EQ(clock.sleepCalls(), 2);
    EXPECT_EQ(clock.sleptMilliseconds(), 400);
    EXPECT_EQ(output.text(), u"OrvoQuintel RegistryNotify::Start() error Bad\\\\Path Value do retry\r\n"
                             u"OrvoQuintel RegistryNotify::Start() error Bad\\\\Path Value do retry failed\r\n");
    // Writing to the parent key that does exist shows that the failed watch did not settle on it
    // instead.
    RegistrySetDWORD(HKEY_LOCAL_MACHINE, u"Bad", u"Value", 1);
    WaitForRegistryNotifications();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(RegistryNotify(nullptr, u"a", u"b", [] {}).Start(), E_INVALIDARG);
    EXPECT_EQ(RegistryNotify(HKEY_LOCAL_MACHINE, u"a", u"", [] {}).Start(), E_INVALIDARG);
}

}  // namespace
}  // namespace quinteltest
