// Sound and volume operations: what reaches the wave device, the sound setting and the control panel's values.

#include "MachineStatus.h"
#include "MachineStatusFixture.h"
#include "SoundOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Parvel::Services;
using namespace platform;

// Calls the sound operations with percentages, profiles and switches, and compares what they leave
// in three places: the simulated wave device, the sound setting of event 0 and the control panel's
// registry values. Most checks are tables whose rows sit at the edges of a rounding or clamping
// rule. The last test goes through a machine status item, which joins the setter, the stored
// volume and the reading back.
constexpr const char16_t* kShellOverrides = u"ControlPanel\\Notifications\\ShellOverrides";
constexpr const char16_t* kRing = u"ControlPanel\\SoundCategories\\Ring";

class SoundTest : public machinetest::MachineStatusFixture {};

TEST_F(SoundTest, SystemVolumeSetsTheWaveDeviceAndTheSavedNibbles) {
    struct Case {
        unsigned percent;
        DWORD wave;
        DWORD saved;
    };
    // Each 16-bit half of the wave value is percent * 0xFFFF / 100, cut to a whole number: 1 gives
    // 655, or 0x028F, and 50 gives 32767, or 0x7FFF. The saved value repeats one nibble eight
    // times, percent * 15 / 100 cut down but at least 1 above zero: 50 gives 7, and 1 gives 1.
    // Anything over 100 counts as 100, as the row for 250 shows.
    const Case cases[] = {{100, 0xFFFFFFFF, 0xFFFFFFFF}, {1, 0x028F028F, 0x11111111}, {0, 0, 0},
                          {50, 0x7FFF7FFF, 0x77777777}, {250, 0xFFFFFFFF, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        ApplySystemVolume(c.percent);
        EXPECT_EQ(shell_sound_simulation::WaveVolume(), c.wave) << c.percent;
        EXPECT_EQ(Dword(HKEY_CURRENT_USER, kShellOverrides, u"SavedVolume"), c.saved) << c.percent;
    }
    EXPECT_EQ(shell_sound_simulation::Calls().front(), u"wave 0 0xFFFFFFFF");
}

TEST_F(SoundTest, RingVolumeWritesItsStepAndNibbles) {
    struct Case {
        unsigned percent;
        DWORD initial;
        DWORD saved;
    };
    // The step is percent / 20 cut down, but at least 1 above zero: 19 gives 1, 99 gives 4 and
    // only 100 reaches 5. The nibble follows percent * 15 / 100 with the same lower limit, so 19
    // gives 2 and 20 gives 3 while both share step 1.
    const Case cases[] = {{0, 0, 0},          {1, 1, 0x11111111},  {19, 1, 0x22222222},
                          {20, 1, 0x33333333}, {99, 4, 0xEEEEEEEE}, {100, 5, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        ApplyRingVolume(c.percent);
        EXPECT_EQ(Dword(HKEY_CURRENT_USER, kRing, u"InitVol"), c.initial) << c.percent;
        EXPECT_EQ(Dword(HKEY_CURRENT_USER, kShellOverrides, u"SavedRingerVolume"), c.saved) << c.percent;
    }
}

TEST_F(SoundTest, RingVolumeTurnsTheSoundOnOnlyAboveZero) {
    shell_sound_simulation::SetSoundSetting(0, {u"", u"", kSoundTypeNone});
    ApplyRingVolume(0);
    EXPECT_EQ(shell_sound_simulation::GetSoundSetting(0).type, kSoundTypeNone);
    // Volume zero does not even query the sound setting; a silent ringer stays as it was found.
    EXPECT_TRUE(shell_sound_simulation::Calls().empty());
    ApplyRingVolume(50);
    EXPECT_EQ(shell_sound_simulation::GetSoundSetting(0).type, kSoundTypeOn);
}

TEST_F(SoundTest, ReadRingVolumeFallsBackToTheInitialStep) {
    EXPECT_EQ(ReadRingVolume(0), 0u);
    SimulateRegistryWrite(HKEY_CURRENT_USER, kRing, u"InitVol", DWORD{3});
    // One step stands for 20 percent, so step 3 reads as 60. The step counts only when the volume
    // passed in is zero: 0x8000 below is half of the 16-bit range and gives 50 despite the stored
    // 3.
    EXPECT_EQ(ReadRingVolume(0), 60u);
    EXPECT_EQ(ReadRingVolume(0x8000), 50u);
    MachineStatus status;
    EXPECT_EQ(status.RingVolume.GetValue(), 60u);
}

TEST_F(SoundTest, EventSoundsOnReachesFiveClassesOffReachesAll) {
    const std::u16string base = u"ControlPanel\\Notifications\\";
    SimulateRegistryWrite(HKEY_CURRENT_USER, base + u"{F55615D6-D29E-4db8-8C75-98125D1A7253}", u"Options", DWORD{8});
    SimulateRegistryWrite(HKEY_CURRENT_USER, base + u"Other", u"Options", DWORD{9});
    // Switching on sets bit 0 and keeps the other bits, so 8 becomes 9. A class that has no value
    // yet gets one, here 1.
    ApplyEventSounds(true);
    EXPECT_EQ(Dword(HKEY_CURRENT_USER, (base + u"{F55615D6-D29E-4db8-8C75-98125D1A7253}").c_str(), u"Options"), 9u);
    EXPECT_EQ(Dword(HKEY_CURRENT_USER, (base + u"{15F11F90-8A5F-454c-89FC-BA9B7AAB0CAD}").c_str(), u"Options"), 1u);
    EXPECT_EQ(Dword(HKEY_CURRENT_USER, (base + u"Other").c_str(), u"Options"), 9u) << "not one of the five";

    // Switching off clears bit 0 in each class found under the key, also outside the five, and
    // keeps the rest: 9 becomes 8. The fallback 99 is odd, so a value that is not there fails the
    // check instead of passing as off.
    ApplyEventSounds(false);
    for (const char16_t* name : {u"{F55615D6-D29E-4db8-8C75-98125D1A7253}", u"{A877D661-239C-47a7-9304-0D347F580408}",
                                 u"Other"}) {
        EXPECT_EQ(Dword(HKEY_CURRENT_USER, (base + name).c_str(), u"Options").value_or(99) & 1u, 0u)
            << std::string(name, name + 10);
    }
    EXPECT_EQ(Dword(HKEY_CURRENT_USER, (base + u"Other").c_str(), u"Options"), 8u);
}

TEST_F(SoundTest, EventSoundsOffWithoutTheNotificationsKeyChangesNothing) {
    ApplyEventSounds(false);
    HKEY key = nullptr;
    // Opening must still fail, which shows that switching off did not create the key on its way.
    EXPECT_NE(RegOpenKeyEx(HKEY_CURRENT_USER, u"ControlPanel\\Notifications", &key), ERROR_SUCCESS);
}

TEST_F(SoundTest, ProfileSoundQueriesAndSetsOnlyWhatDiffers) {
    struct Case {
        DWORD current;
        Profile::Value profile;
        std::vector<std::u16string> calls;
        DWORD after;
    };
    // Automatic makes no call at all, not even a query. The other profiles query first and set
    // only when the type differs, so the vibrate row ends after its query.
    const Case cases[] = {
        {kSoundTypeOn, Profile::Automatic, {}, kSoundTypeOn},
        {kSoundTypeVibrate, Profile::Vibrate, {u"query 0"}, kSoundTypeVibrate},
        {kSoundTypeOn, Profile::Silent, {u"query 0", u"set 0 3 0"}, kSoundTypeNone},
        {kSoundTypeNone, Profile::Normal, {u"query 0", u"set 0 0 0"}, kSoundTypeOn},
    };
    for (const Case& c : cases) {
        // The whole call list is compared for each row, so the record has to start empty every
        // time. The setting is put in place afterwards and does not appear in it.
        shell_sound_simulation::Reset();
        shell_sound_simulation::SetSoundSetting(0, {u"\\Windows\\a.wav", u"a", c.current});
        ApplyProfileSound(c.profile);
        EXPECT_EQ(shell_sound_simulation::Calls(), c.calls) << c.profile;
        EXPECT_EQ(shell_sound_simulation::GetSoundSetting(0).type, c.after) << c.profile;
    }
    shell_sound_simulation::Reset();
    shell_sound_simulation::SetSoundSetting(0, {u"", u"", kSoundTypeOn});
    shell_sound_simulation::FailEntry(390, E_INVALIDARG);
    ApplyProfileSound(Profile::Silent);
    EXPECT_EQ(shell_sound_simulation::GetSoundSetting(0).type, kSoundTypeOn) << "a failed query stops";
}

TEST_F(SoundTest, SettingAVolumeItemRunsTheSetterAndWrites) {
    MachineStatus status;
    // 40 * 15 / 100 is exactly 6 and 40 / 20 is exactly 2, and both lead back to 40. With 50 the
    // nibble would be 7 and the step 2, and neither stands for 50.
    status.RingVolume.SetValue(40);
    EXPECT_EQ(Dword(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Ringer"), 0x66666666u);
    EXPECT_EQ(Dword(HKEY_CURRENT_USER, kRing, u"InitVol"), 2u);
    EXPECT_EQ(status.RingVolume.GetValue(), 40u) << "40 is one of the percentages that read back unchanged";
}

}  // namespace
