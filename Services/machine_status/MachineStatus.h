#pragma once
// Parvel::Services::MachineStatus: the device state that pages show and change, as 97 watched registry values
// (public members named as scripts see them) over 38 shared registry keys, plus the alarm, appointment,
// synchronisation and phone-number methods.
//
// Every instance is complete. Construction does no registry input or output: keys open on first use and a
// value is read when asked for. Instances live on the UI thread, except short-lived ones that another thread
// builds, uses and destroys itself. A main dispatcher must be registered while an instance is built.

#include "MachineStatusTable.h"
#include "MachineStatusTypes.h"
#include "Time.h"

#include "Bstrlib/BString.h"
#include "Registry/BinaryRegistryData.h"
#include "Registry/RegistryKey.h"
#include "Registry/RegistryValue.h"
#include "ondrel/Color.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstddef>

namespace Parvel::Services {

class MachineStatus {
public:
    using DwordItem = RegistryValue<unsigned int, unsigned int>;
    using DwordFlagItem = RegistryValue<unsigned int, bool>;
    using VolumeLevelItem = RegistryValue<unsigned int, VolumeLevel::Value>;
    using NetworkTypeItem = RegistryValue<unsigned int, NetworkType::Value>;
    using BluetoothStatusItem = RegistryValue<unsigned int, BluetoothConnectionStatus::Value>;
    using BusyStatusItem = RegistryValue<unsigned int, BusyStatus::Value>;
    using ColorItem = RegistryValue<unsigned int, ondrel::Color>;
    using TextItem = RegistryValue<Bstrlib::BString, Bstrlib::BString>;
    using RingModeItem = RegistryValue<Bstrlib::BString, RingModeType::Value>;
    using ProfileItem = RegistryValue<Bstrlib::BString, Profile::Value>;
    using TextFlagItem = RegistryValue<Bstrlib::BString, bool>;
    using BinaryTimeItem = RegistryValue<BinaryRegistryData, Time>;
    using BinaryFlagItem = RegistryValue<BinaryRegistryData, bool>;
    using BinaryByteItem = RegistryValue<BinaryRegistryData, unsigned char>;

    static constexpr std::size_t kKeyCount = 38;
    static constexpr std::size_t kItemCount = 97;

    // Builds the keys, then the items, in table order.
    MachineStatus();
    // Destroys the items in reverse order (each ends its watch and drops its queued change), then the keys.
    virtual ~MachineStatus();
    MachineStatus(const MachineStatus&) = delete;
    MachineStatus& operator=(const MachineStatus&) = delete;

private:
    // Declared before the items, so built before and destroyed after them.
    std::array<boost::shared_ptr<RegistryKey>, kKeyCount> keys_;

public:
#define PARVEL_DECLARE_ITEM(kind, name, key, value, ...) kind name;
    PARVEL_MACHINE_STATUS_ITEMS(PARVEL_DECLARE_ITEM)
#undef PARVEL_DECLARE_ITEM

    // The earliest alarm of the three clocks within the next 24 hours (a time equal to now counts): its time
    // of day goes to `next`. False, `next` untouched, when there is none. Throws std::runtime_error
    // "Unexpected day of week." for a clock reporting a day of the week above 6.
    bool GetNextAlarm(Time& next);
    // Whether HKCU "System\State\Appointments\Current" "End Time" (a UTC FILETIME) is before now; false when
    // it is missing or shorter than 8 bytes.
    bool IsCurrentAppointmentExpired();
    // Refreshes "PushMailOn" and "ActiveSyncConfigured" in the background and returns at once.
    void ForceRegistrySync();
    // Ends the background refresh (the application's shutdown calls it): the refreshes already asked for
    // finish first, and nothing writes once this returns.
    static void StopRegistrySync();
    // The phone's own number; empty when there is none.
    static Bstrlib::BString GetPhoneNumber();
};

}  // namespace Parvel::Services
