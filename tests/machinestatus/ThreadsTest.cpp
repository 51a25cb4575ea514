// Threads (run under ThreadSanitizer by scripts/test-tsan): short-lived machine status objects made, read and
// destroyed on the notification broker's thread while the UI thread reads its own, and the sound operations
// used from two threads at once.

#include "MachineStatus.h"
#include "MachineStatusFixture.h"
#include "SoundOperations.h"

#include "kit/MachineProfile.h"

#include <gtest/gtest.h>

#include <atomic>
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
