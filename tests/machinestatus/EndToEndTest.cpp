// Changes reaching scripts' handlers: a switch made by the radio layer arrives as one OnValueChanged on the UI
// thread, and a machine status destroyed with a change queued runs nothing.

#include "MachineStatus.h"
#include "MachineStatusFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Parvel::Services;
using namespace platform;

// Follows a change from its source to a handler connected to an item's OnValueChanged. The watcher
// connects itself to WifiOn, counts its calls and reads the item again inside the handler, so
// lastRead shows what a script would see at that moment. Delivery waits until the test settles or
// pumps the UI thread, which lets each test look at the state between the change and its handlers.
struct WifiWatcher {
    explicit WifiWatcher(MachineStatus& status) : status(status) {
        status.WifiOn.OnValueChanged.Connect(this, &WifiWatcher::OnChanged);
    }
    void OnChanged() {
        ++fired;
        lastRead = status.WifiOn.GetValue();
    }
    MachineStatus& status;
    int fired = 0;
    bool lastRead = false;
};

class EndToEndTest : public machinetest::MachineStatusFixture {};

TEST_F(EndToEndTest, ARadioSwitchFiresTheItemOnce) {
    wireless_simulation::SetDevices({{u"{98C5250D-C29A-4985-AE5F-AFE5367E5006}\\TNETWLN1", kRadioDeviceWifi, false}});
    ui_.Settle();
    MachineStatus status;
    WifiWatcher watcher(status);
    EXPECT_FALSE(status.WifiOn.GetValue());

    status.WifiOn.SetValue(true);
    EXPECT_EQ(watcher.fired, 0) << "handlers run on the UI thread's turn";
    ui_.Settle();
    EXPECT_EQ(watcher.fired, 1);
    EXPECT_TRUE(watcher.lastRead);
    EXPECT_TRUE(status.WifiOn.GetValue());
}

TEST_F(EndToEndTest, ADestroyedMachineStatusRunsNoQueuedChange) {
    int fired = 0;
    {
        MachineStatus status;
        struct Counter {
            int* fired;
            void OnChanged() { ++*fired; }
        } counter{&fired};
        status.MissedCalls.OnValueChanged.Connect(&counter, &Counter::OnChanged);
        SimulateRegistryWrite(HKEY_CURRENT_USER, u"System\\State\\Phone", u"Missed Call Count", DWORD{4});
        // The wait puts the change in the UI queue while status is still alive; the end of the
        // block then destroys status with that entry pending.
        WaitForRegistryNotifications();
    }
    // The entry still takes its turn on the queue, so the count is 1 although Counter is not
    // called.
    EXPECT_EQ(ui_.Pump(), 1) << "the queued change is taken and dropped";
    EXPECT_EQ(fired, 0);
}

}  // namespace
