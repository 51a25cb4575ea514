#pragma once
// Parvel::Services::CommunicationsSettings::SettingsItemManager: the communication settings items (flight
// mode, phone, Bluetooth, Wi-Fi, push mail) and whether each can be used now. It watches the radio and
// synchronisation values of its own MachineStatus and re-evaluates the items on the UI thread after each
// change; OnEnabledChanged fires with the type of every item whose state changed.
//
// UI thread only, except the broker's callback, which only posts. Needs a registered main dispatcher.

#include "MachineStatus.h"
#include "SettingsItemCollection.h"

#include "platform/RegistryNotify.h"
#include "tarnwell/ThreadDispatcher.h"
#include "tarnwell/event.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include <array>

namespace Parvel::Services::CommunicationsSettings {

class SettingsItemManager {
public:
    // Fires with the SettingType of an item whose enabled flag changed.
    tarnwell::LuaEvent<int> OnEnabledChanged;

    // Builds the items, watches FlightModeOff, PhoneRadioOn, WifiOn, DataRadioOn and SyncConfigured, then
    // evaluates once (items found usable fire now, before anyone can listen). Throws what the first evaluation
    // throws (the flight-mode query).
    SettingsItemManager();
    // Ends the watches and drops a queued re-evaluation; collections keep the records with their last flags.
    virtual ~SettingsItemManager();
    SettingsItemManager(const SettingsItemManager&) = delete;
    SettingsItemManager& operator=(const SettingsItemManager&) = delete;

    // A new collection over the manager's own records.
    boost::intrusive_ptr<SettingsItemCollection> GetAllSettingsItems();
    // The enabled flag of the first item of that type; false when there is none.
    bool GetEnabled(int type) const;
    // Evaluates the items in list order, each requirement in order until one fails; an item whose flag changes
    // fires OnEnabledChanged. A failing flight-mode query throws: the items evaluated so far keep their new
    // flags, the rest their old ones.
    void UpdateEnabled();

private:
    static void OnRegistryChanged(platform::HREGNOTIFY, platform::DWORD_PTR context, const platform::BYTE*,
                                  platform::UINT);
    // The posted re-evaluation: its failure is reported, as nothing on the UI thread's loop could handle it.
    void UpdateEnabledFromWatch();
    bool Holds(SettingsRequirements::Value requirement);
    // Closes the watches (waiting for a callback in flight) and drops the queued re-evaluations.
    void EndWatches() noexcept;

    boost::shared_ptr<SettingsItemList> items_;
    std::array<platform::HREGNOTIFY, 5> notifications_{};
    MachineStatus status_;
    const CThreadDispatcher::ClientId clientId_;
};

}  // namespace Parvel::Services::CommunicationsSettings
