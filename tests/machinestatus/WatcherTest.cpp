// The ring-mode and profile watcher: its two rules over every sound type, profile and busy status, and the
// rules reached through its watches on the broker's thread.

#include "MachineStatus.h"
#include "MachineStatusFixture.h"
#include "MachineStatusWatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Parvel::Services;
using namespace platform;

// Exercises two rules that pull in opposite directions: one derives the active profile from the
// current sound type, the other derives the sound type from the calendar while the profile is
// Automatic. The first tests call the rules directly, without a watcher, and cover their tables of
// cases. The later ones build a watcher and change the values it watches; the rules then run on
// the broker's thread, so each test settles before it looks at the result.
constexpr const char16_t* kCurrent = u"System\\State\\Appointments\\Current";
constexpr const char16_t* kAllDay = u"System\\State\\Appointments\\Event";
using machinetest::kBusy;
using machinetest::kFree;
using machinetest::kNone;
using machinetest::kOutOfOffice;
using machinetest::kProfiles;
using machinetest::kTentative;

class WatcherTest : public machinetest::MachineStatusFixture {
protected:
    static void SetProfile(const char16_t* profile) {
        SimulateRegistryWrite(HKEY_CURRENT_USER, kProfiles, u"ActiveProfile", profile);
    }
    // The dash stands for a value that is not there and equals none of the profile names, so an
    // absent profile cannot pass for an expected one.
    static std::u16string ProfileText() { return Text(HKEY_CURRENT_USER, kProfiles, u"ActiveProfile").value_or(u"-"); }
    // This changes the simulated setting directly and leaves no entry in the call record, so the
    // set calls counted below come from the code under test.
    static void SetSoundType(DWORD type) { shell_sound_simulation::SetSoundSetting(0, {u"", u"", type}); }
    static DWORD SoundType() { return shell_sound_simulation::GetSoundSetting(0).type; }
    // The match is on the start of the entry, so it counts set calls for sound event 0 and leaves
    // out queries and other events.
    static int SetCalls() {
        const std::vector<std::u16string> calls = shell_sound_simulation::Calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [](const std::u16string& call) { return call.rfind(u"set 0", 0) == 0; }));
    }
    // These are two separate writes. A living watcher may run its rule after the first one, with
    // the new current status and the old all-day one, so the result is certain only after
    // settling.
    static void SetBusy(DWORD current, DWORD allDay) {
        SimulateRegistryWrite(HKEY_CURRENT_USER, kCurrent, u"Busy Status", current);
        SimulateRegistryWrite(HKEY_CURRENT_USER, kAllDay, u"Busy Status", allDay);
    }
};

TEST_F(WatcherTest, TheProfileFollowsTheSoundType) {
    struct Case {
        DWORD type;
        const char16_t* profile;
        const char16_t* expected;
    };
    // No sound forces Silent, even over Automatic. Vibrate and on leave Automatic alone and
    // otherwise correct the profile: vibrate turns Normal into Vibrate, on turns Silent into
    // Normal. Other types, here 1 and 7, change nothing.
    const Case cases[] = {
        {kSoundTypeNone, u"Normal", u"Silent"},       {kSoundTypeNone, u"Automatic", u"Silent"},
        {kSoundTypeNone, u"Vibrate", u"Silent"},      {kSoundTypeNone, u"Silent", u"Silent"},
        {kSoundTypeVibrate, u"Automatic", u"Automatic"}, {kSoundTypeVibrate, u"Normal", u"Vibrate"},
        {kSoundTypeVibrate, u"Silent", u"Vibrate"},   {kSoundTypeOn, u"Vibrate", u"Normal"},
        {kSoundTypeOn, u"Silent", u"Normal"},         {kSoundTypeOn, u"Automatic", u"Automatic"},
        {1, u"Vibrate", u"Vibrate"},                  {7, u"Silent", u"Silent"},
    };
    for (const Case& c : cases) {
        SetProfile(c.profile);
        SetSoundType(c.type);
        MachineStatusWatcher::SyncProfileWithSound();
        EXPECT_EQ(ProfileText(), c.expected) << c.type;
        EXPECT_EQ(SoundType(), c.type) << "the profile's own sound setter finds the type equal";
    }
}

TEST_F(WatcherTest, AFailedSoundQueryChangesNothing) {
    SetProfile(u"Normal");
    SetSoundType(kSoundTypeNone);
    // Without the failure this state would turn Normal into Silent, so the unchanged profile shows
    // that the rule gave up at the query.
    shell_sound_simulation::FailEntry(390, E_INVALIDARG);
    MachineStatusWatcher::SyncProfileWithSound();
    EXPECT_EQ(ProfileText(), u"Normal");

    SetProfile(u"Automatic");
    // A busy appointment under Automatic would normally switch the sound to vibrate. That makes
    // the type still being on a sign of the failed query.
    SetBusy(kBusy, kFree);
    SetSoundType(kSoundTypeOn);
    shell_sound_simulation::FailEntry(390, E_INVALIDARG);
    MachineStatusWatcher::ApplyAutomaticProfile();
    EXPECT_EQ(SoundType(), kSoundTypeOn);
}

TEST_F(WatcherTest, AutomaticVibratesWhileAnAppointmentIsBusyOrTentative) {
    struct Case {
        DWORD current;
        DWORD allDay;
        DWORD expected;
    };
    // One busy or tentative status is enough, whichever of the two appointments has it. Free, none
    // and out of office do not count, so if both are among these the sound goes on.
    const Case cases[] = {
        {kTentative, kFree, kSoundTypeVibrate}, {kBusy, kFree, kSoundTypeVibrate},
        {kFree, kBusy, kSoundTypeVibrate},      {kFree, kTentative, kSoundTypeVibrate},
        {kFree, kFree, kSoundTypeOn},           {kNone, kOutOfOffice, kSoundTypeOn},
        {kOutOfOffice, kNone, kSoundTypeOn},
    };
    SetProfile(u"Automatic");
    for (const Case& c : cases) {
        for (const DWORD before : {kSoundTypeOn, kSoundTypeVibrate, kSoundTypeNone}) {
            SetBusy(c.current, c.allDay);
            SetSoundType(before);
            // The reset empties the call record so that the count covers this round alone. It is
            // followed by setting the type once more, which gives the rule its starting point
            // again.
            shell_sound_simulation::Reset();
            SetSoundType(before);
            MachineStatusWatcher::ApplyAutomaticProfile();
            EXPECT_EQ(SoundType(), c.expected) << c.current << "/" << c.allDay << " from " << before;
            EXPECT_EQ(SetCalls(), before == c.expected ? 0 : 1) << "an equal type makes no set call";
            const shell_sound_simulation::SoundSetting setting = shell_sound_simulation::GetSoundSetting(0);
            if (before != c.expected) {
                EXPECT_EQ(setting.path, u"");
                EXPECT_EQ(setting.name, u"");
            }
        }
    }
}

TEST_F(WatcherTest, OnlyAutomaticTouchesTheSoundType) {
    // Both appointments are busy, so the rule would choose vibrate if it took any of these
    // profiles, the empty text included, for Automatic.
    SetBusy(kBusy, kBusy);
    for (const char16_t* profile : {u"Normal", u"Silent", u"Vibrate", u""}) {
        SetProfile(profile);
        SetSoundType(kSoundTypeOn);
        MachineStatusWatcher::ApplyAutomaticProfile();
        EXPECT_EQ(SoundType(), kSoundTypeOn);
    }
}

TEST_F(WatcherTest, ConstructionRunsBothRulesAndRerunsChangeNothing) {
    SetProfile(u"Vibrate");
    SetSoundType(kSoundTypeNone);
    {
        MachineStatusWatcher watcher;
        ui_.Settle();
        // The first rule turns Vibrate into Silent because there is no sound. The second then
        // finds a profile other than Automatic and leaves the sound alone.
        EXPECT_EQ(ProfileText(), u"Silent");
        const std::size_t calls = shell_sound_simulation::Calls().size();
        MachineStatusWatcher::SyncProfileWithSound();
        MachineStatusWatcher::ApplyAutomaticProfile();
        ui_.Settle();
        EXPECT_EQ(ProfileText(), u"Silent");
        // This covers construction as well as the reruns: the switch to Silent also made no set
        // call, since the type was already the one Silent asks for.
        EXPECT_EQ(SetCalls(), 0);
        EXPECT_GT(shell_sound_simulation::Calls().size(), calls) << "the reruns queried, and only queried";
    }
    ui_.Settle();
}

TEST_F(WatcherTest, SettingAutomaticRunsTheRuleThroughTheProfileWatch) {
    SetProfile(u"Normal");
    SetSoundType(kSoundTypeOn);
    SetBusy(kTentative, kFree);
    MachineStatusWatcher watcher;
    ui_.Settle();
    // The tentative appointment has no effect yet, because the profile is still Normal.
    EXPECT_EQ(SoundType(), kSoundTypeOn);

    // As a page script does: through the item, on the UI thread.
    MachineStatus status;
    status.ActiveProfile.SetValue(Profile::Automatic);
    ui_.Settle();
    // The rules do not chase each other. The second sets vibrate, and the first accepts vibrate
    // under Automatic, so the profile stays as it was chosen.
    EXPECT_EQ(ProfileText(), u"Automatic");
    EXPECT_EQ(SoundType(), kSoundTypeVibrate);

    // The busy status watches follow the calendar.
    SetBusy(kFree, kFree);
    ui_.Settle();
    EXPECT_EQ(SoundType(), kSoundTypeOn);
    EXPECT_EQ(ProfileText(), u"Automatic");
}

TEST_F(WatcherTest, ARingtoneChangeSyncsTheProfile) {
    SetProfile(u"Normal");
    SetSoundType(kSoundTypeOn);
    MachineStatusWatcher watcher;
    SetSoundType(kSoundTypeVibrate);
    // This registry write is what wakes the watch. Its text does not decide the outcome: the rule
    // asks for the sound type, which was set to vibrate just before.
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0", u"Sound", u"\\Windows\\vibrate");
    ui_.Settle();
    EXPECT_EQ(ProfileText(), u"Vibrate");
}

TEST_F(WatcherTest, AfterDestructionNoRuleRuns) {
    SetProfile(u"Normal");
    SetSoundType(kSoundTypeOn);
    { MachineStatusWatcher watcher; }
    // With a watcher alive, this type and the ring tone write after it would turn Normal into
    // Silent. The unchanged profile shows that the watches ended with the watcher.
    SetSoundType(kSoundTypeNone);
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0", u"Sound", u"x");
    ui_.Settle();
    EXPECT_EQ(ProfileText(), u"Normal");
}

}  // namespace
