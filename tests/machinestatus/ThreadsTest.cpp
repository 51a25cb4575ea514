// Threads (run under ThreadSanitizer by scripts/test-tsan): short-lived machine status objects made, read and
// destroyed on the notification broker's thread while the UI thread reads its own, the ring-mode watcher's
// rules running there while the UI thread works and while the watcher goes, and the sound operations used from
// two threads at once.

#include "MachineStatus.h"
#include "MachineStatusFixture.h"
#include "MachineStatusWatcher.h"
#include "SoundOperations.h"

#include "kit/MachineProfile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace Parvel::Services;
using namespace platform;

class ThreadsTest : public machinetest::MachineStatusFixture {};

std::atomic<int> g_brokerReads{0};

// The broker's thread, as the ring-mode watcher's rules do: a whole temporary instance for two reads.
void OnProfileChanged(HREGNOTIFY, DWORD_PTR, const BYTE*, UINT) {
    MachineStatus temporary;
    if (temporary.ActiveProfile.GetValue() != Profile::Automatic && temporary.RingVolume.GetValue() <= 100) {
        g_brokerReads.fetch_add(1);
    }
}

TEST_F(ThreadsTest, TemporariesOnTheBrokerThreadWhileTheUiThreadReads) {
    testkit::SeedMachineStatusProfile();
    HREGNOTIFY watch = nullptr;
    ASSERT_EQ(RegistryNotifyCallback(HKEY_CURRENT_USER, u"ControlPanel\\Profiles", u"ActiveProfile", &OnProfileChanged,
                                     0, &watch),
              S_OK);
    g_brokerReads = 0;
    MachineStatus status;
    constexpr int kChanges = 40;
    std::thread writer([] {
        for (int i = 0; i < kChanges; ++i) {
            SimulateRegistryWrite(HKEY_CURRENT_USER, u"ControlPanel\\Profiles", u"ActiveProfile",
                                  i % 2 == 0 ? u"Silent" : u"Normal");
        }
    });
    int uiReads = 0;
    for (int i = 0; i < 200; ++i) {
        uiReads += status.SystemVolume.GetValue() == 100 ? 1 : 0;
        uiReads += status.WifiOn.GetValue() ? 1 : 0;
    }
    writer.join();
    WaitForRegistryNotifications();
    RegistryCloseNotification(watch);
    ui_.Pump();
    EXPECT_EQ(uiReads, 400);
    EXPECT_EQ(g_brokerReads.load(), kChanges);
}

using machinetest::kBusy;
using machinetest::kFree;
using machinetest::kProfiles;
constexpr const char16_t* kCurrentAppointment = u"System\\State\\Appointments\\Current";
constexpr const char16_t* kRingTone = u"ControlPanel\\Sounds\\RingTone0";
constexpr int kCalendarChanges = 40;

// Another program moving the calendar between free and busy (busy last) and touching the ring tone, so that
// both rules run on the broker's thread, one per change.
void ChangeCalendarAndRingTone() {
    for (int i = 0; i < kCalendarChanges; ++i) {
        SimulateRegistryWrite(HKEY_CURRENT_USER, kCurrentAppointment, u"Busy Status", i % 2 == 0 ? kFree : kBusy);
        const std::u16string tone = u"\\tone" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
        SimulateRegistryWrite(HKEY_CURRENT_USER, kRingTone, u"Sound", tone);
    }
}

TEST_F(ThreadsTest, TheWatchersRulesOnTheBrokerThreadWhileTheUiThreadWorks) {
    SimulateRegistryWrite(HKEY_CURRENT_USER, kProfiles, u"ActiveProfile", u"Automatic");
    shell_sound_simulation::SetSoundSetting(0, {u"", u"", kSoundTypeOn});
    MachineStatusWatcher watcher;
    MachineStatus status;
    std::thread calendar(&ChangeCalendarAndRingTone);
    // The UI thread meanwhile reads and writes through its own instance and runs what was posted to it.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(status.ActiveProfile.GetValue(), Profile::Automatic);
        status.SystemVolume.SetValue(static_cast<unsigned>(i % 101));
        if (i % 10 == 0) ui_.Pump();
    }
    calendar.join();
    ui_.Settle();
    EXPECT_EQ(shell_sound_simulation::GetSoundSetting(0).type, kSoundTypeVibrate) << "the last change was busy";
    EXPECT_EQ(Text(HKEY_CURRENT_USER, kProfiles, u"ActiveProfile"), u"Automatic");
}

TEST_F(ThreadsTest, TheWatcherGoesWhileItsRulesRun) {
    SimulateRegistryWrite(HKEY_CURRENT_USER, kProfiles, u"ActiveProfile", u"Automatic");
    shell_sound_simulation::SetSoundSetting(0, {u"", u"", kSoundTypeOn});
    auto watcher = std::make_unique<MachineStatusWatcher>();
    std::thread calendar(&ChangeCalendarAndRingTone);
    // Closing the watches waits for a rule in flight; none runs after.
    watcher.reset();
    calendar.join();
    ui_.Settle();
    const DWORD type = shell_sound_simulation::GetSoundSetting(0).type;
    SimulateRegistryWrite(HKEY_CURRENT_USER, kCurrentAppointment, u"Busy Status",
                          type == kSoundTypeOn ? kBusy : kFree);
    ui_.Settle();
    EXPECT_EQ(shell_sound_simulation::GetSoundSetting(0).type, type);
}

TEST_F(ThreadsTest, SoundFromTwoThreads) {
    auto work = [](unsigned offset) {
        for (unsigned i = 0; i < 50; ++i) {
            ApplySystemVolume((i + offset) % 101);
            ApplyProfileSound(i % 2 == 0 ? Profile::Silent : Profile::Normal);
        }
    };
    std::thread other(work, 7);
    work(0);
    other.join();
    const DWORD type = shell_sound_simulation::GetSoundSetting(0).type;
    EXPECT_TRUE(type == kSoundTypeOn || type == kSoundTypeNone);
}

}  // namespace
