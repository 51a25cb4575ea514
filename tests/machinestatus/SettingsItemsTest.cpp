// The communication settings items: which items can be used in and out of flight mode, the order of their
// change events, what is read for each, and the records shared with collections.

#include "MachineStatusFixture.h"
#include "SettingsItemManager.h"

#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Parvel::Services::CommunicationsSettings;
using namespace platform;

// Checks how the manager decides which communication settings are usable, starting from a state in
// which all five items are. A test changes flight mode, the radios or the synchronisation flag,
// lets the queued work on the UI thread run, and then looks at the flags, the change events and
// the records. The recorder keeps the event types in the order they arrive, which several tests
// compare. Changes reach a manager through posted work, so flags read before the queue has run are
// still the old ones.
struct Recorder {
    void OnChanged(int type) { types.push_back(type); }
    std::vector<int> types;
};

class SettingsItemsTest : public machinetest::MachineStatusFixture {
protected:
    // Both radios are on and synchronisation is configured, so each requirement holds and a test
    // has to take away just the one it is about. Settling here finishes the work these changes
    // posted before a test makes its manager.
    SettingsItemsTest() {
        wireless_simulation::SetDevices({{u"Phone", kRadioDevicePhone, true}, {u"WLAN", kRadioDeviceWifi, true}});
        SetSyncConfigured(true);
        ui_.Settle();
    }
    // The write goes through the simulated registry and wakes the watch of a living manager, which
    // queues a re-evaluation for the UI thread. Settle the queue before expecting new flags.
    static void SetSyncConfigured(bool configured) {
        SimulateRegistryWrite(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"ActiveSyncConfigured",
                              DWORD{configured ? 1u : 0u});
    }
    // The flags come in the order of the manager's list, so {true, false, true, true, true} means
    // that Phone alone is unusable.
    static std::vector<bool> Flags(SettingsItemManager& manager) {
        std::vector<bool> flags;
        for (const int type : {SettingType::AirplaneMode, SettingType::Phone, SettingType::Bluetooth,
                               SettingType::WiFi, SettingType::MicrosoftPush}) {
            flags.push_back(manager.GetEnabled(type));
        }
        return flags;
    }
    // Each query of the flight mode leaves one "flight read" entry, which makes the count a
    // measure of how many requirements were really evaluated.
    static int FlightReads() {
        const std::vector<std::u16string> calls = wireless_simulation::Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), u"flight read"));
    }
};

TEST_F(SettingsItemsTest, TheItemsAndTheirRequirements) {
    SettingsItemManager manager;
    const auto collection = manager.GetAllSettingsItems();
    ASSERT_EQ(collection->GetCount(), 5u);
    // The order inside each requirement list matters as well as its content: evaluation stops at
    // the first requirement that is false, so flight mode is the last thing checked for push mail.
    const std::vector<std::pair<SettingType::Value, std::vector<SettingsRequirements::Value>>> expected = {
        {SettingType::AirplaneMode, {}},
        {SettingType::Phone, {SettingsRequirements::AirplaneModeOff}},
        {SettingType::Bluetooth, {SettingsRequirements::AirplaneModeOff}},
        {SettingType::WiFi, {SettingsRequirements::AirplaneModeOff}},
        {SettingType::MicrosoftPush,
         {SettingsRequirements::InternetAccess, SettingsRequirements::Synchronization,
          SettingsRequirements::AirplaneModeOff}},
    };
    for (std::uint32_t index = 0; index < 5; ++index) {
        EXPECT_EQ(collection->GetItem(index)->Type, expected[index].first);
        EXPECT_EQ(collection->GetItem(index)->Requirements, expected[index].second);
    }
    EXPECT_THROW(collection->GetItem(5), std::out_of_range);
    // The largest index must fail like the first one past the end, with the same exception type
    // and the text "vector". The explicit failure catches the case where nothing is thrown.
    try {
        collection->GetItem(0xFFFFFFFF);
        ADD_FAILURE();
    } catch (const std::out_of_range& failure) {
        EXPECT_STREQ(failure.what(), "vector");
    }
    // Types that have no item in the list answer false; asking for them does not throw.
    EXPECT_FALSE(manager.GetEnabled(SettingType::DataConnections));
    EXPECT_FALSE(manager.GetEnabled(SettingType::NONE));
}

TEST_F(SettingsItemsTest, InFlightModeOnlyFlightModeIsUsableAndLeavingItEnablesFourInListOrder) {
    ASSERT_EQ(os_services::Entry278(0), S_OK);
    ui_.Settle();
    SettingsItemManager manager;
    // The queue is not run between construction and this check, so the constructor itself has
    // evaluated the items.
    EXPECT_EQ(Flags(manager), (std::vector<bool>{true, false, false, false, false}));
    Recorder recorder;
    manager.OnEnabledChanged.Connect(&recorder, &Recorder::OnChanged);
    manager.UpdateEnabled();
    EXPECT_TRUE(recorder.types.empty()) << "a rerun changes nothing";

    ASSERT_EQ(os_services::Entry278(1), S_OK);
    ui_.Settle();
    // Events report changes only. Flight mode was usable before and after, so it has no entry,
    // while the other four go from false to true one after another in list order.
    EXPECT_EQ(recorder.types, (std::vector<int>{SettingType::Phone, SettingType::Bluetooth, SettingType::WiFi,
                                                SettingType::MicrosoftPush}));
    EXPECT_EQ(Flags(manager), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(SettingsItemsTest, PushMailStopsAtTheFirstFalseRequirement) {
    wireless_simulation::SetDevices({{u"Phone", kRadioDevicePhone, true}, {u"WLAN", kRadioDeviceWifi, false}});
    SetSyncConfigured(false);
    ui_.Settle();
    SettingsItemManager manager;
    ui_.Settle();
    // The reset starts a fresh call record and the devices are set up again after it. Settling
    // before the direct call keeps other work out of the count below.
    wireless_simulation::Reset();
    wireless_simulation::SetDevices({{u"Phone", kRadioDevicePhone, true}, {u"WLAN", kRadioDeviceWifi, false}});
    ui_.Settle();
    manager.UpdateEnabled();
    EXPECT_FALSE(manager.GetEnabled(SettingType::MicrosoftPush));
    // A fourth read would mean that push mail had gone on to its flight mode requirement although
    // synchronisation, which comes before it, is false.
    EXPECT_EQ(FlightReads(), 3) << "Phone, Bluetooth and WiFi read flight mode; push mail stops at synchronisation";
}

TEST_F(SettingsItemsTest, CollectionsShareTheRecordsAndFireNothing) {
    SettingsItemManager manager;
    const auto collection = manager.GetAllSettingsItems();
    const std::shared_ptr<SettingsItem> wifi = collection->GetItemHandle(3);
    int events = 0;
    struct Counter {
        int* count;
        void OnReset() { ++*count; }
        void OnRange(std::uint32_t, std::uint32_t) { ++*count; }
    } counter{&events};
    collection->CollectionReset.Connect(&counter, &Counter::OnReset);
    collection->ItemsReplaced.Connect(&counter, &Counter::OnRange);
    EXPECT_TRUE(collection->GetItem(1)->Enabled);

    ASSERT_EQ(os_services::Entry278(0), S_OK);
    ui_.Settle();
    // The collection was fetched before the change and still shows the new flag, because it refers
    // to the manager's own records and holds no copies.
    EXPECT_FALSE(collection->GetItem(1)->Enabled);
    EXPECT_FALSE(wifi->Enabled);
    // A changed flag is not announced by the collection. Code that shows these items has to listen
    // to the manager's OnEnabledChanged.
    EXPECT_EQ(events, 0);
    EXPECT_EQ(collection->GetReferenceCount(), 1);
}

TEST_F(SettingsItemsTest, RecordsOutliveTheirManagerWithTheirLastFlags) {
    boost::intrusive_ptr<SettingsItemCollection> collection;
    std::shared_ptr<SettingsItem> push;
    {
        SettingsItemManager manager;
        collection = manager.GetAllSettingsItems();
        push = collection->GetItemHandle(4);
    }
    EXPECT_TRUE(collection->GetItem(2)->Enabled);
    // Collection and records are owned separately. With the manager and now the collection gone,
    // the handle alone keeps this record alive.
    collection.reset();
    EXPECT_TRUE(push->Enabled);
    EXPECT_EQ(push->Requirements.size(), 3u);
}

TEST_F(SettingsItemsTest, ADeadManagerDropsItsQueuedReevaluation) {
    auto manager = std::make_unique<SettingsItemManager>();
    // The queue has to be empty here, or the count of one taken at the end would include work from
    // the construction.
    ui_.Settle();
    SetSyncConfigured(false);
    // This wait lets the broker's thread post its request before the manager goes. Without it the
    // manager could be destroyed first and there would be nothing to drop.
    WaitForRegistryNotifications();
    manager.reset();
    EXPECT_EQ(ui_.Pump(), 1) << "the queued request is taken, dropped unrun";
}

TEST_F(SettingsItemsTest, AFailingFlightModeQueryLeavesTheLaterRecordsAsTheyWere) {
    SettingsItemManager manager;
    ASSERT_EQ(Flags(manager), (std::vector<bool>{true, true, true, true, true}));
    ASSERT_EQ(os_services::Entry278(0), S_OK);
    // The registry notifications are awaited but the UI queue is not run, so the flags still date
    // from before flight mode and the direct call below has changes to make.
    WaitForRegistryNotifications();
    Recorder recorder;
    manager.OnEnabledChanged.Connect(&recorder, &Recorder::OnChanged);
    // Phone's read succeeds, Bluetooth's fails.
    wireless_simulation::FailEntry(277, E_INVALIDARG, 2);
    EXPECT_THROW(manager.UpdateEnabled(), std::runtime_error);
    EXPECT_EQ(recorder.types, std::vector<int>{SettingType::Phone});
    // Phone was updated and announced before the exception and is not rolled back. Bluetooth and
    // the items after it keep true although flight mode is on.
    EXPECT_EQ(Flags(manager), (std::vector<bool>{true, false, true, true, true}));

    // Through the watch the failure is reported and the UI thread goes on.
    std::u16string output;
    // The sink writes into a local string by reference, so the previous sink has to be put back
    // before that string goes out of scope.
    const DebugOutputSink previous = SetDebugOutputSink([&](std::u16string_view text) { output += text; });
    wireless_simulation::FailEntry(277, E_INVALIDARG, 1);
    SetSyncConfigured(false);
    ui_.Settle();
    SetDebugOutputSink(previous);
    EXPECT_NE(output.find(u"SettingsItemManager::UpdateEnabled failed: Failed to get the flight mode state."),
              std::u16string::npos);
}

}  // namespace
