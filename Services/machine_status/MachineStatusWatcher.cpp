/*
 * Keeps the active profile and the device's sound type in step. One rule carries the sound type
 * over into the profile; the other, active only while the profile is Automatic, derives the sound
 * type from the busy status of the appointments. Both run once at construction and then again from
 * registry notifications on the broker's thread. Each run builds its own short-lived
 * MachineStatus, because the watcher's items belong to another thread. The two rules settle
 * instead of chasing each other, since each acts only on a difference and the first leaves
 * Automatic alone unless the sound is off.
 */
#include "MachineStatusWatcher.h"

#include "SoundOperations.h"

#include "platform/DebugOutput.h"
#include "platform/ShellSound.h"
#include "platform/Text.h"

#include <exception>
#include <optional>

namespace Parvel::Services {
namespace {

constexpr platform::DWORD kSoundEvent = 0;

// A tentative appointment counts as busy; OutOfOffice does not, nor do Free and None.
bool IsBusy(BusyStatus::Value status) { return status == BusyStatus::Busy || status == BusyStatus::Tentative; }

// A rule runs on the broker's thread, where nothing above it could handle a failure (no main dispatcher to
// build the temporary machine status with, once the application is going): it is reported and dropped.
template <class Rule>
void RunOnBrokerThread(Rule rule, const char16_t* name) {
    // The exception must end here, since the caller is the notification broker's thread.
    try {
        rule();
    } catch (const std::exception& failure) {
        platform::OutputDebugString(u"MachineStatusWatcher::" + std::u16string(name) + u" failed: " +
                                    platform::Utf8ToUtf16(failure.what()) + u"\r\n");
    }
}

}  // namespace

// The order matters: with the sound off, the first rule turns Automatic into Silent, and the
// second then has nothing to do. Run the other way round, the second would switch the sound back
// on or to vibrate. The watches are registered last, after this first alignment.
MachineStatusWatcher::MachineStatusWatcher() {
    SyncProfileWithSound();
    ApplyAutomaticProfile();
    ActiveProfile.RegisterNotification(&OnProfileOrBusyStatusChanged, 0, notifications_[0]);
    CurrentAppointmentBusyStatus.RegisterNotification(&OnProfileOrBusyStatusChanged, 0, notifications_[1]);
    AllDayAppointmentBusyStatus.RegisterNotification(&OnProfileOrBusyStatusChanged, 0, notifications_[2]);
    CurrentRingtonePath.RegisterNotification(&OnRingtoneChanged, 0, notifications_[3]);
}

MachineStatusWatcher::~MachineStatusWatcher() {
    // Slots that hold no registration are skipped, and closed ones are reset to null.
    for (platform::HREGNOTIFY& notification : notifications_) {
        if (notification != nullptr) platform::RegistryCloseNotification(notification);
        notification = nullptr;
    }
}

// Nothing changes when the sound type cannot be read. Otherwise none gives Silent, vibrate gives
// Vibrate and on gives Normal, and the profile is written only if it differs.
void MachineStatusWatcher::SyncProfileWithSound() {
    MachineStatus status;
    const Profile::Value profile = status.ActiveProfile.GetValue();
    const std::optional<platform::DWORD> type = QuerySoundType();
    if (!type) return;
    // This is tested before Automatic, so switching the sound off ends the automatic profile as
    // well.
    if (*type == platform::kSoundTypeNone) {
        if (profile != Profile::Silent) status.ActiveProfile.SetValue(Profile::Silent);
        return;
    }
    // Vibrate and on are the two types the automatic rule sets itself; without this return its own
    // change would replace Automatic with Vibrate or Normal.
    if (profile == Profile::Automatic) return;
    if (*type == platform::kSoundTypeVibrate) {
        if (profile != Profile::Vibrate) status.ActiveProfile.SetValue(Profile::Vibrate);
    } else if (*type == platform::kSoundTypeOn && profile != Profile::Normal) {
        status.ActiveProfile.SetValue(Profile::Normal);
    }
}

// One busy appointment is enough: a Free current appointment beside a Tentative all-day one gives
// vibrate. Only when neither is busy does the sound go on.
void MachineStatusWatcher::ApplyAutomaticProfile() {
    MachineStatus status;
    if (status.ActiveProfile.GetValue() != Profile::Automatic) return;
    const bool busy =
        IsBusy(status.CurrentAppointmentBusyStatus.GetValue()) || IsBusy(status.AllDayAppointmentBusyStatus.GetValue());
    const platform::DWORD wanted = busy ? platform::kSoundTypeVibrate : platform::kSoundTypeOn;
    const std::optional<platform::DWORD> type = QuerySoundType();
    // Without a readable type, or with the wanted one already set, the sound is left untouched and
    // no further change is set off.
    if (!type || *type == wanted) return;
    platform::SNDFILEINFO info{};
    info.sstType = wanted;
    platform::shell_library::Entry389(kSoundEvent, &info, 0);
}

// The notification is only a trigger: its data is ignored and the rule reads the current state
// afresh.
void MachineStatusWatcher::OnRingtoneChanged(platform::HREGNOTIFY, platform::DWORD_PTR, const platform::BYTE*,
                                             platform::UINT) {
    RunOnBrokerThread(&SyncProfileWithSound, u"SyncProfileWithSound");
}

// Shared by the three watches on the profile and the two busy statuses, since a change in any of
// them can alter the wanted sound type.
void MachineStatusWatcher::OnProfileOrBusyStatusChanged(platform::HREGNOTIFY, platform::DWORD_PTR,
                                                        const platform::BYTE*, platform::UINT) {
    RunOnBrokerThread(&ApplyAutomaticProfile, u"ApplyAutomaticProfile");
}

}  // namespace Parvel::Services
