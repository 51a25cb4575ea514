/*
 * Keeps a fixed list of settings items and works out from the machine status which of them can be
 * used. A registry change reaches OnRegistryChanged, which only posts to the main dispatcher;
 * there UpdateEnabled evaluates the requirements again and fires OnEnabledChanged for each item
 * whose flag changed. The items are shared with the collections handed out. EndWatches must run
 * before the manager goes, because watches and posted calls hold a plain pointer to it.
 */
#include "SettingsItemManager.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <exception>

namespace Parvel::Services::CommunicationsSettings {
namespace {

using Requirement = SettingsRequirements::Value;

// The items start as not enabled, and the constructor's first evaluation sets the real flags.
// AirplaneMode has no requirements, so it becomes enabled there and stays so.
SettingsItemList MakeItems() {
    return {
        {SettingType::AirplaneMode, {}, false},
        {SettingType::Phone, {SettingsRequirements::AirplaneModeOff}, false},
        {SettingType::Bluetooth, {SettingsRequirements::AirplaneModeOff}, false},
        {SettingType::WiFi, {SettingsRequirements::AirplaneModeOff}, false},
        {SettingType::MicrosoftPush,
         {SettingsRequirements::InternetAccess, SettingsRequirements::Synchronization,
          SettingsRequirements::AirplaneModeOff},
         false},
    };
}

}  // namespace

SettingsItemManager::SettingsItemManager()
    : items_(new SettingsItemList(MakeItems())), clientId_(CThreadDispatcher::GetMainDispatcher().NewClientId()) {
    const auto context = reinterpret_cast<platform::DWORD_PTR>(this);
    // The watches are registered before the first evaluation, so a change made in between is still
    // reported.
    status_.FlightModeOff.RegisterNotification(&OnRegistryChanged, context, notifications_[0]);
    status_.PhoneRadioOn.RegisterNotification(&OnRegistryChanged, context, notifications_[1]);
    status_.WifiOn.RegisterNotification(&OnRegistryChanged, context, notifications_[2]);
    status_.DataRadioOn.RegisterNotification(&OnRegistryChanged, context, notifications_[3]);
    status_.SyncConfigured.RegisterNotification(&OnRegistryChanged, context, notifications_[4]);
    try {
        UpdateEnabled();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the watches must be ended
        // here; otherwise they would call into a destroyed object.
        EndWatches();
        throw;
    }
}

SettingsItemManager::~SettingsItemManager() { EndWatches(); }

// The order matters: closing the watches first stops new posts, then Cancel removes the calls
// already queued under this client id. The dispatcher may be gone by then, so it is looked up and
// may be null.
void SettingsItemManager::EndWatches() noexcept {
    for (platform::HREGNOTIFY& notification : notifications_) {
        if (notification != nullptr) platform::RegistryCloseNotification(notification);
        notification = nullptr;
    }
    if (CThreadDispatcher* dispatcher = CThreadDispatcher::FindMainDispatcher()) dispatcher->Cancel(clientId_);
}

boost::intrusive_ptr<SettingsItemCollection> SettingsItemManager::GetAllSettingsItems() {
    return boost::intrusive_ptr<SettingsItemCollection>(new SettingsItemCollection(items_));
}

bool SettingsItemManager::GetEnabled(int type) const {
    for (const SettingsItem& item : *items_) {
        if (item.Type == type) return item.Enabled;
    }
    // A type without an item, such as DataConnections, counts as not enabled.
    return false;
}

bool SettingsItemManager::Holds(Requirement requirement) {
    switch (requirement) {
        case SettingsRequirements::AirplaneModeOff: return status_.FlightModeOff.GetValue();
        // Either radio is enough: with Wi-Fi off and the phone radio on this still holds.
        case SettingsRequirements::InternetAccess: return status_.WifiOn.GetValue() || status_.PhoneRadioOn.GetValue();
        case SettingsRequirements::Synchronization: return status_.SyncConfigured.GetValue();
        case SettingsRequirements::CellularRadioOn: return status_.PhoneRadioOn.GetValue();
    }
    // Reached for numbers outside the enumeration; they count as met and so never disable an item.
    return true;
}

void SettingsItemManager::UpdateEnabled() {
    for (SettingsItem& item : *items_) {
        bool enabled = true;
        for (const Requirement requirement : item.Requirements) {
            // Stops at the first unmet requirement. For MicrosoftPush with Wi-Fi on but no
            // synchronization set up, the second one fails and AirplaneModeOff is not read.
            enabled = Holds(requirement);
            if (!enabled) break;
        }
        if (enabled != item.Enabled) {
            // Stored before the event, so a handler that calls GetEnabled for this type sees the
            // new value; later items in the list may still hold their old one.
            item.Enabled = enabled;
            OnEnabledChanged.Invoke(item.Type);
        }
    }
}

void SettingsItemManager::UpdateEnabledFromWatch() {
    try {
        UpdateEnabled();
    } catch (const std::exception& failure) {
        platform::OutputDebugString(u"SettingsItemManager::UpdateEnabled failed: " +
                                    platform::Utf8ToUtf16(failure.what()) + u"\r\n");
    }
}

void SettingsItemManager::OnRegistryChanged(platform::HREGNOTIFY, platform::DWORD_PTR context, const platform::BYTE*,
                                            platform::UINT) {
    auto* manager = reinterpret_cast<SettingsItemManager*>(context);
    // The client id ties the posted call to this manager, which lets EndWatches cancel it while
    // the captured pointer is still valid.
    CThreadDispatcher::PostToMainDispatcher(manager->clientId_, [manager] { manager->UpdateEnabledFromWatch(); });
}

}  // namespace Parvel::Services::CommunicationsSettings
