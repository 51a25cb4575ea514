#pragma once
// Parvel::Services::MachineStatusWatcher keeps the shell's sound setting of sound event 0 and the ActiveProfile
// item in step for the application's whole life: a sound type changed elsewhere moves the profile, and the
// Automatic profile makes the sound type follow the calendar's busy status.
//
// The application makes exactly one (through its hooks). Its four watches call the rules on the registry
// broker's thread; each rule works on a temporary MachineStatus of its own and changes only what differs, so a
// rule's own change that notifies a watch again changes nothing more.

#include "MachineStatus.h"

#include "platform/RegistryNotify.h"

#include <array>

namespace Parvel::Services {

class MachineStatusWatcher : public MachineStatus {
public:
    // Runs both rules once, then watches ActiveProfile, the two appointment busy statuses (for
    // ApplyAutomaticProfile) and CurrentRingtonePath (for SyncProfileWithSound). A watch whose registration
    // fails stays inactive. Needs a registered main dispatcher.
    MachineStatusWatcher();
    // Closes the watches (waiting for a rule in flight), then the machine status goes.
    ~MachineStatusWatcher() override;

    // The profile follows the sound type: none makes Silent (also from Automatic); otherwise, unless the profile
    // is Automatic, vibrate makes Vibrate and on makes Normal. A failed sound query changes nothing.
    static void SyncProfileWithSound();
    // With the Automatic profile, the sound type becomes vibrate while the current or else the all-day
    // appointment is Busy or Tentative, on otherwise; set only when it differs. A failed query changes nothing.
    static void ApplyAutomaticProfile();

private:
    // The broker's callbacks: they ignore their arguments and run one rule.
    static void OnRingtoneChanged(platform::HREGNOTIFY, platform::DWORD_PTR, const platform::BYTE*, platform::UINT);
    static void OnProfileOrBusyStatusChanged(platform::HREGNOTIFY, platform::DWORD_PTR, const platform::BYTE*,
                                             platform::UINT);

    // ActiveProfile, CurrentAppointmentBusyStatus, AllDayAppointmentBusyStatus, CurrentRingtonePath.
    std::array<platform::HREGNOTIFY, 4> notifications_{};
};

}  // namespace Parvel::Services
