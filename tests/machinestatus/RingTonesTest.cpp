// Ring tones: the list, the current ring tone and its setting, and the preview player with its log lines.

#include "RingToneManager.h"

#include "kit/ShellFixture.h"

#include "platform/Library.h"
#include "platform/ShellSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Parvel::Services::Ringtones;
using namespace platform;

// Runs a ring tone manager against a simulated shell, sound player and library loader, and judges
// it by three traces: the values it returns, the calls the simulations recorded and the lines it
// logged. The simulations keep their state outside the fixture, so setup clears them and writes
// two small sound files that previews can open. A test prepares the simulated shell first, then
// calls the manager, then compares whole call or log sequences. Order and number of calls
// therefore matter as much as the end state.
class RingTonesTest : public testkit::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        shell_sound_simulation::Reset();
        // The player and loader records are compared as complete lists, so a call left over from
        // another test would make an unrelated comparison fail.
        sound_simulation::ClearCalls();
        library_simulation::ClearCalls();
        ASSERT_TRUE(testkit::WriteDeviceFile(u"\\Ring1.wma", {1, 2, 3}));
        ASSERT_TRUE(testkit::WriteDeviceFile(u"\\Ring2.wma", {4, 5, 6}));
    }
    void TearDown() override {
        shell_sound_simulation::Reset();
        ShellFixture::TearDown();
    }
    // The ring-tone lines of the log, without their line feeds.
    std::vector<std::string> Lines() const {
        // The prefix "0 parvelmain - " is 15 characters long, and 16 is that prefix plus the line
        // feed. "0 parvelmain - Ringtones: SndStop\n" has 34 characters, so substr(15, 18) yields
        // "Ringtones: SndStop". A change to the prefix needs the filter and both numbers changed
        // together.
        std::vector<std::string> lines;
        for (const std::string& line : log.lines) {
            if (line.rfind("0 parvelmain - Ringtones: ", 0) != 0) continue;
            EXPECT_EQ(line.back(), '\n');
            lines.push_back(line.substr(15, line.size() - 16));
        }
        return lines;
    }
};

// A running shell offers the sound files of its tones folder: ".wav" files in any case, by name, named without
// the extension; other files and folders stay out, and a missing folder offers nothing.
TEST_F(RingTonesTest, TheTonesFolderOffersItsSoundFiles) {
    // This makes a folder whose own name ends in ".wav". Matching by extension alone would list
    // it, and the file written inside it below would show up if subfolders were searched.
    MakeHostFolder("Rings/older.wav");
    ASSERT_TRUE(testkit::WriteDeviceFile(u"\\Rings\\Quiet Pond.wav", {1}));
    ASSERT_TRUE(testkit::WriteDeviceFile(u"\\Rings\\harbour bell.WAV", {2}));
    ASSERT_TRUE(testkit::WriteDeviceFile(u"\\Rings\\notes.txt", {3}));
    ASSERT_TRUE(testkit::WriteDeviceFile(u"\\Rings\\older.wav\\inside.wav", {4}));
    shell_sound_simulation::OfferSoundFilesOfFolder(u"\\Rings");
    RingToneManager manager;
    const auto tones = manager.GetAllRingtones();
    ASSERT_EQ(tones->GetCount(), 2u);
    // Sorting by code unit would put "Quiet Pond" first, since 'Q' is 0x51 and 'h' is 0x68. The
    // expected order therefore holds only for a comparison that ignores case.
    EXPECT_EQ(Bstrlib::View(tones->GetItem(0)->DisplayName), u"harbour bell");
    EXPECT_EQ(Bstrlib::View(tones->GetItem(0)->FilePath), u"\\Rings\\harbour bell.WAV");
    EXPECT_EQ(Bstrlib::View(tones->GetItem(1)->DisplayName), u"Quiet Pond");

    // The same manager is asked again, so an empty answer also shows that it queries the shell on
    // each request and does not hand back its earlier list.
    shell_sound_simulation::OfferSoundFilesOfFolder(u"\\Nowhere");
    EXPECT_EQ(manager.GetAllRingtones()->GetCount(), 0u);
}

TEST_F(RingTonesTest, TheListKeepsTheFilesInThePlatformsOrder) {
    // The on and vibrate entries carry no file and must drop out without leaving gaps: "Ring 2" is
    // at index 2 in the shell's list and at index 1 in the manager's.
    shell_sound_simulation::SetSoundFiles(1, {{u"\\Ring1.wma", u"Ring 1", 1},
                                              {u"", u"On", kSoundTypeOn},
                                              {u"\\Ring2.wma", u"Ring 2", 1},
                                              {u"", u"Vibrate", kSoundTypeVibrate}});
    RingToneManager manager;
    const auto tones = manager.GetAllRingtones();
    ASSERT_EQ(tones->GetCount(), 2u);
    EXPECT_EQ(Bstrlib::View(tones->GetItem(0)->DisplayName), u"Ring 1");
    EXPECT_EQ(Bstrlib::View(tones->GetItem(0)->FilePath), u"\\Ring1.wma");
    EXPECT_EQ(Bstrlib::View(tones->GetItem(1)->DisplayName), u"Ring 2");
    EXPECT_THROW(tones->GetItem(2), std::out_of_range);
    // A count of one means the caller holds the sole reference; the manager keeps none to a list
    // it has handed out.
    EXPECT_EQ(tones->GetReferenceCount(), 1);
    EXPECT_EQ(shell_sound_simulation::Calls().front(), u"list 1 0xFFFFFFFF");

    shell_sound_simulation::FailEntry(388, E_INVALIDARG);
    EXPECT_EQ(manager.GetAllRingtones()->GetCount(), 0u) << "a failed query gives an empty list";
}

TEST_F(RingTonesTest, CurrentRingToneReadsAndSetsSoundEventOne) {
    shell_sound_simulation::SetSoundSetting(1, {u"\\Ring1.wma", u"Ring 1", 1});
    RingToneManager manager;
    RingTone current = manager.GetCurrentRingtone();
    EXPECT_EQ(Bstrlib::View(current.DisplayName), u"Ring 1");
    EXPECT_EQ(Bstrlib::View(current.FilePath), u"\\Ring1.wma");

    // The display name is filled in on purpose, so that the empty name read back below proves it
    // was dropped and not merely absent.
    manager.SetCurrentRingtone({Bstrlib::BString(u"ignored"), Bstrlib::BString(u"\\Ring2.wma")});
    const shell_sound_simulation::SoundSetting setting = shell_sound_simulation::GetSoundSetting(1);
    EXPECT_EQ(setting.path, u"\\Ring2.wma");
    EXPECT_EQ(setting.name, u"") << "the display name is not passed";
    EXPECT_EQ(setting.type, 1u);
    // The last recorded call is still the set, although the setting was read back in between:
    // reading through the simulation leaves no entry in the record.
    EXPECT_EQ(shell_sound_simulation::Calls().back(), u"set 1 1 0");

    // 259 units fit with the terminator; 260 would be cut into another file's name, so nothing is set.
    const std::u16string longest(259, u'a');
    manager.SetCurrentRingtone({Bstrlib::BString(), Bstrlib::BString(longest.c_str())});
    EXPECT_EQ(shell_sound_simulation::GetSoundSetting(1).path, longest);
    // A different letter makes a shortened write visible: 259 units of 'b' would not compare equal
    // to the 259 units of 'a' stored before.
    const std::u16string tooLong(260, u'b');
    manager.SetCurrentRingtone({Bstrlib::BString(), Bstrlib::BString(tooLong.c_str())});
    EXPECT_EQ(shell_sound_simulation::GetSoundSetting(1).path, longest);

    shell_sound_simulation::FailEntry(390, E_INVALIDARG);
    current = manager.GetCurrentRingtone();
    EXPECT_EQ(current.DisplayName.length(), 0);
    EXPECT_EQ(current.FilePath.length(), 0);
    // There is one line per call, five in all. The refused path and the failed query log theirs
    // too, so a line shows that a call was made, not that it succeeded.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Ringtones: GetCurrentRingtone", "Ringtones: SetCurrentRingtone",
                                                 "Ringtones: SetCurrentRingtone", "Ringtones: SetCurrentRingtone",
                                                 "Ringtones: GetCurrentRingtone"}));
}

TEST_F(RingTonesTest, PlayingTwiceClosesAndStopsTheFirstPreview) {
    RingToneManager manager;
    manager.PlayRingtone({Bstrlib::BString(u"1"), Bstrlib::BString(u"\\Ring1.wma")});
    manager.PlayRingtone({Bstrlib::BString(u"2"), Bstrlib::BString(u"\\Ring2.wma")});
    // The second preview logs its own "Playing" line before it stops the first, and the first is
    // closed and stopped before the second file is opened. The nested stop writes its own "Done"
    // line in the middle. The texts are compared letter for letter, so the spelling "PlayRington"
    // is part of what is checked.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "Ringtones: Playing \\Ring1.wma", "Ringtones: SndOpen",
                           "Ringtones: SndPlayAsync", "Ringtones: Done PlayRington",
                           "Ringtones: Playing \\Ring2.wma", "Ringtones: SndClose", "Ringtones: SndStop",
                           "Ringtones: Done StopPlayingRingtone", "Ringtones: SndOpen", "Ringtones: SndPlayAsync",
                           "Ringtones: Done PlayRington"}));
    EXPECT_EQ(sound_simulation::Calls(),
              (std::vector<std::u16string>{u"open \\Ring1.wma", u"play \\Ring1.wma 0",
                                           u"close \\Ring1.wma", u"stop process",
                                           u"open \\Ring2.wma", u"play \\Ring2.wma 0"}));
    // Two opens and one close leave a single sound open, the second.
    EXPECT_EQ(sound_simulation::OpenSoundCount(), 1u);
}

TEST_F(RingTonesTest, StoppingWithNothingOpenStillStops) {
    RingToneManager manager;
    manager.StopPlayingRingtone();
    // With no open sound there is no SndClose line, but the stop call is made all the same.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Ringtones: SndStop", "Ringtones: Done StopPlayingRingtone"}));
    EXPECT_EQ(sound_simulation::Calls(), std::vector<std::u16string>{u"stop process"});
}

TEST_F(RingTonesTest, AMissingFilePlaysNothing) {
    RingToneManager manager;
    manager.PlayRingtone({Bstrlib::BString(), Bstrlib::BString(u"\\Missing.wma")});
    // A failed open skips SndPlayAsync, yet the closing "Done" line is still written.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Ringtones: Playing \\Missing.wma", "Ringtones: SndOpen",
                                                 "Ringtones: Done PlayRington"}));
    EXPECT_EQ(sound_simulation::OpenSoundCount(), 0u);
    manager.StopPlayingRingtone();
    EXPECT_EQ(Lines().at(3), "Ringtones: SndStop") << "the failed open left the manager idle";
}

TEST_F(RingTonesTest, TheDecoderLibraryIsAbsentAndReleasedAsNullAtDestruction) {
    {
        // The inner scope ends the manager's life before the checks, because the library is
        // released and the preview closed in its destructor.
        RingToneManager manager;
        manager.PlayRingtone({Bstrlib::BString(), Bstrlib::BString(u"\\Ring1.wma")});
    }
    // The load yields null here, and the destructor passes that null on to the release call
    // instead of skipping it. Playing goes on without the library.
    EXPECT_EQ(library_simulation::Calls(),
              (std::vector<std::u16string>{u"load \"WMA9ProDecoder.dll\"", u"free null"}));
    EXPECT_EQ(sound_simulation::OpenSoundCount(), 0u) << "destruction stops the preview";
}

}  // namespace
