// The launcher's player controller in a process of its own, so that its first command carries the shared
// counter's first number: commands through the audio program's mailbox, the program's values as texts and
// numbers, and starting the program.

#include "player/PlayerController.h"

#include "audio/CommandMailbox.h"
#include "kit/DebugOutputCapture.h"
#include "kit/FakeClock.h"
#include "kit/FreshProcess.h"
#include "kit/TempRegistry.h"
#include "kit/UiThread.h"
#include "platform/AudioEngineSimulator.h"
#include "platform/Launch.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"
#include "tarnwell/ProcessWide.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Bstrlib::BString;
using Orvo::Services::Launcher::PlayerController;
namespace Media = Parvel::Services::Media;

// Each test gets a registry, an output capture, a UI thread and a controller. The controller is
// declared last and is also reset in the teardown, so it goes while the registry it reads and the
// thread its notifications use still exist.
class PlayerControllerTest : public testing::Test {
protected:
    void SetUp() override {
        platform::HKEY key = nullptr;
        // The key must exist before a command is sent, because sending opens it and fails when it
        // is absent.
        ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, Media::kInformationKey, &key, nullptr), 0);
        platform::RegCloseKey(key);
        controller_.emplace();
        // Drops whatever was printed during the setup, so tests can compare the captured text as a
        // whole.
        output_.clear();
    }
    void TearDown() override { controller_.reset(); }

    // Writes a value the way the audio program would, from outside the controller, which sees it
    // only through the registry.
    static void Publish(const char16_t* name, platform::DWORD value) {
        platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, Media::kInformationKey, name, value);
    }
    static void Publish(const char16_t* name, std::u16string_view text) {
        platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, Media::kInformationKey, name, text);
    }
    static void Unpublish(const char16_t* name) {
        platform::SimulateRegistryDeleteValue(platform::HKEY_LOCAL_MACHINE, Media::kInformationKey, name);
    }
    static std::optional<platform::DWORD> CommandWord() {
        platform::DWORD word = 0;
        // A negative result means the value could not be read, which is kept apart from a command
        // word of zero.
        if (platform::RegistryGetDWORD(platform::HKEY_LOCAL_MACHINE, Media::kInformationKey, u"command", &word) < 0) {
            return std::nullopt;
        }
        return word;
    }
    // Whether the hive file, as the last flush wrote it, holds the command word.
    bool Flushed(platform::DWORD word) const {
        char line[32];
        // The hive file stores the word as eight lowercase hex digits, so 0x00010003 is searched
        // for as 00010003 after the dword prefix. The line takes 24 characters and its ending
        // zero, which fits the 32 bytes.
        std::snprintf(line, sizeof line, "\"command\"=dword:%08x", word);
        return registry_.readHiveFile(platform::HKEY_LOCAL_MACHINE).find(line) != std::string::npos;
    }

    testkit::TempRegistry registry_;
    testkit::DebugOutputCapture output_;
    uithread::UiThread ui_;
    std::optional<PlayerController> controller_;
};

// The shared counter is the process's: the story runs in a process of its own, where nothing has used it yet.
TEST_F(PlayerControllerTest, PlayAndPauseWriteTheFirstCommandWordsAndFlushEach) {
    testkit::InFreshProcess([this] {
        EXPECT_TRUE(controller_->Play());
        // The low 16 bits hold the command and the high 16 bits the counter. Play is command 1
        // with number 0; the Pause below is command 3 with number 1, hence 0x00010003.
        EXPECT_EQ(CommandWord(), 0x00000001u);
        EXPECT_TRUE(Flushed(0x00000001u));
        EXPECT_EQ(output_.utf8(),
                  "[PlayerController::Play]\r\n"
                  "+[PlayerController::SetCommand] cmd: 1\r\n"
                  "[PlayerController::SetCommand] open MY_MUSIC_ENG_INFORMATION_SUBKEY successfully.\r\n"
                  "[PlayerController::SetCommand] set command to 1 (1)successfully.\r\n"
                  "-[PlayerController::SetCommand] cmd: 1\r\n");
        EXPECT_TRUE(controller_->Pause());
        EXPECT_EQ(CommandWord(), 0x00010003u);
        EXPECT_TRUE(Flushed(0x00010003u));
    });
}

TEST_F(PlayerControllerTest, CommandsShareTheCounterWithOtherSendersSoEveryWordDiffers) {
    struct Case {
        bool (PlayerController::*command)();
        std::uint16_t id;
    };
    for (const Case& c : {Case{&PlayerController::Play, 1}, Case{&PlayerController::PlayNextSong, 5},
                          Case{&PlayerController::PlayPreviousSong, 7}, Case{&PlayerController::LoadAllSongs, 2}}) {
        // Asking for the number already uses it up. If it is n, the other sender's command carries
        // n + 1 and the controller's n + 2, which the checks below rely on.
        const std::uint16_t next = Media::NextCommandSequence();  // another sender's command
        Media::SendCommand(c.id);
        const platform::DWORD theirs = *CommandWord();
        EXPECT_TRUE(((*controller_).*c.command)());
        const platform::DWORD ours = *CommandWord();
        EXPECT_NE(ours, theirs) << c.id;
        // The cast brings the sum back to 16 bits, as the counter is: after 65535 comes 0, not
        // 65536.
        EXPECT_EQ(theirs, Media::CommandWord(c.id, static_cast<std::uint16_t>(next + 1)));
        EXPECT_EQ(ours, Media::CommandWord(c.id, static_cast<std::uint16_t>(next + 2)));
    }
    EXPECT_NE(output_.utf8().find("_[PlayerController::LoadAllSongs] Success? 1\r\n"), std::string::npos);
}

TEST_F(PlayerControllerTest, WithoutTheInformationKeyACommandFailsAndTheCounterStays) {
    platform::RegDeleteKey(platform::HKEY_LOCAL_MACHINE, Media::kInformationKey);
    // Reading the counter takes a number itself. If this is n, the read after both failed commands
    // must give n + 1; a failed command that used a number would push it further.
    const std::uint16_t before = Media::NextCommandSequence();
    output_.clear();
    EXPECT_FALSE(controller_->PlayNextSong());
    EXPECT_FALSE(controller_->LoadAllSongs());
    EXPECT_EQ(Media::NextCommandSequence(), static_cast<std::uint16_t>(before + 1));
    EXPECT_EQ(output_.utf8(),
              "[PlayerController::PlayNextSong]\r\n"
              "+[PlayerController::SetCommand] cmd: 5\r\n"
              "[PlayerController::SetCommand] <Error> Open registry failed!\r\n"
              "+[PlayerController::LoadAllSongs]\r\n"
              "+[PlayerController::SetCommand] cmd: 2\r\n"
              "[PlayerController::SetCommand] <Error> Open registry failed!\r\n"
              "_[PlayerController::LoadAllSongs] Success? 0\r\n");
}

// The remaining time is the duration less the position: 200 - 75 leaves 125 seconds, shown as
// -2:05. Seconds are padded to two digits, and minutes run on past an hour, so 3600 is 60:00.
// Values that are absent count as zero.
TEST_F(PlayerControllerTest, DurationAndRemainingTimeAreMinutesAndSeconds) {
    struct Case {
        std::optional<platform::DWORD> duration, position;
        const char16_t* remaining;
        const char16_t* length;
    };
    for (const Case& c : {Case{200, 75, u"-2:05", u"3:20"}, Case{200, 200, u"-0:00", u"3:20"},
                          Case{59, 0, u"-0:59", u"0:59"}, Case{3600, 1, u"-59:59", u"60:00"},
                          Case{std::nullopt, std::nullopt, u"-0:00", u"0:00"},
                          // A position past the end is no time left, not the unsigned difference.
                          Case{200, 201, u"-0:00", u"3:20"}, Case{std::nullopt, 75, u"-0:00", u"0:00"}}) {
        // The registry keeps its values from one row to the next, so an absent value has to be
        // deleted explicitly.
        if (c.duration) Publish(u"duration", *c.duration); else Unpublish(u"duration");
        if (c.position) Publish(u"position", *c.position); else Unpublish(u"position");
        EXPECT_EQ(controller_->GetRemainTime().GetValue(), BString(c.remaining));
        EXPECT_EQ(controller_->GetDuration().GetValue(), BString(c.length));
    }
}

// Bit 0 stands for a next song and bit 1 for a previous one, so 1 allows only next, 2 only
// previous and 3 both. An absent value reads as neither.
TEST_F(PlayerControllerTest, TheAvailableBitsTellNextAndPrevious) {
    struct Case {
        std::optional<platform::DWORD> available;
        bool next, previous;
    };
    for (const Case& c : {Case{3, true, true}, Case{0, false, false}, Case{1, true, false}, Case{2, false, true},
                          Case{std::nullopt, false, false}}) {
        if (c.available) Publish(u"available", *c.available); else Unpublish(u"available");
        EXPECT_EQ(controller_->IsNextSong(), c.next);
        EXPECT_EQ(controller_->IsPrevSong(), c.previous);
    }
}

TEST_F(PlayerControllerTest, ValuesShowWhatTheProgramPublishesAndOnlyNumbersAreWritten) {
    Publish(u"title", u"Song");
    Publish(u"status", 2);
    Publish(u"nowplaying_index", 4);
    EXPECT_EQ(controller_->GetTitle().GetValue(), BString(u"Song"));
    // A value that was never published reads as an empty text; GetExists is what tells it from a
    // published one.
    EXPECT_EQ(controller_->GetArtistName().GetValue(), BString());
    EXPECT_FALSE(controller_->GetArtistName().GetExists());
    EXPECT_EQ(controller_->GetStatus().GetValue(), 2u);

    output_.clear();
    // Writes to the text values are dropped without a message, so the published title stays. The
    // playing index below is a number and is really written.
    controller_->GetTitle().SetValue(BString(u"Other"));
    controller_->GetDuration().SetValue(BString(u"9:99"));
    EXPECT_EQ(controller_->GetTitle().GetValue(), BString(u"Song"));
    EXPECT_EQ(output_.utf8(), "") << "setting a text has no effect at all";
    controller_->GetPlayingIndex().SetValue(7);
    EXPECT_EQ(controller_->GetPlayingIndex().GetValue(), 7u);
}

struct ChangeCounter {
    int fired = 0;
    void OnChanged() { ++fired; }
};

TEST_F(PlayerControllerTest, TheRemainingTimeFollowsThePosition) {
    Publish(u"duration", 200);
    Publish(u"position", 10);
    ChangeCounter counter;
    controller_->GetRemainTime().OnValueChanged.Connect(&counter, &ChangeCounter::OnChanged);
    Publish(u"position", 75);
    // Changes are delivered through the UI thread, so the counter may be read only after the
    // thread has worked off what is pending.
    ui_.Settle();
    EXPECT_EQ(counter.fired, 1);
    EXPECT_EQ(controller_->GetRemainTime().GetValue(), BString(u"-2:05"));
    // This alters the time that is left, to 300 - 75 = 225 seconds, but raises no change:
    // listeners hear of a new duration only with the next position.
    Publish(u"duration", 300);
    ui_.Settle();
    EXPECT_EQ(counter.fired, 1) << "only the position is watched";
}

// The process's controller, as the launcher page reaches it, ends with the application's process-wide endings:
// its watches close while the dispatcher they post to lives, and the next use makes one that watches anew.
TEST_F(PlayerControllerTest, TheProcessControllerEndsWithTheProcessWideEndingsAndIsMadeAnew) {
    ChangeCounter ended;
    PlayerController::Instance().GetTitle().OnValueChanged.Connect(&ended, &ChangeCounter::OnChanged);
    Publish(u"title", u"One");
    ui_.Settle();
    ASSERT_EQ(ended.fired, 1);

    // Ends the shared controller and with it the watch that serves the first counter. The next
    // call of Instance makes a new controller, so listeners have to connect again.
    tarnwell::process_wide::EndAll();
    ChangeCounter made;
    PlayerController::Instance().GetTitle().OnValueChanged.Connect(&made, &ChangeCounter::OnChanged);
    Publish(u"title", u"Two");
    ui_.Settle();
    EXPECT_EQ(ended.fired, 1) << "the ended controller still watched";
    EXPECT_EQ(made.fired, 1);
    EXPECT_EQ(PlayerController::Instance().GetTitle().GetValue(), BString(u"Two"));
    // Ends the second controller too, while the registry, the UI thread and the connected counter
    // are still there.
    tarnwell::process_wide::EndAll();
}

TEST_F(PlayerControllerTest, LaunchAudioStartsTheProgramAndWaitsForItsWindow) {
    platform::launch_simulation::ClearLaunches();
    {
        // The simulated program has its window only while this object lives, so the inner block is
        // the part of the test where a launch can succeed.
        platform::audio_engine_simulation::AudioEngine engine;
        testkit::FakeClock clock;
        EXPECT_TRUE(controller_->LaunchAudio());
        EXPECT_EQ(clock.sleepCalls(), 0) << "the window is there at the first poll";
        EXPECT_TRUE(controller_->IsAduioEngin());
        output_.clear();
        EXPECT_TRUE(controller_->LaunchAudio()) << "a running program is started again all the same";
        EXPECT_EQ(output_.utf8(),
                  "+[PlayerController::LaunchAudio]\r\n"
                  "[PlayerController::LaunchAudio] Launch audio manage engine successfully\r\n"
                  "-[PlayerController::LaunchAudio]\r\n");
    }
    // Taken before the third launch below, so the list holds just the two made while the program
    // was running.
    const auto launches = platform::launch_simulation::Launches();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].call, u"ShellExecuteEx");
    EXPECT_EQ(launches[0].image, u"\\Windows\\Melvane_eng.exe");
    EXPECT_EQ(launches[0].commandLine, u"minimize");
    EXPECT_EQ(launches[0].verb, u"");
    EXPECT_EQ(launches[0].show, 8);

    testkit::FakeClock clock;
    output_.clear();
    EXPECT_FALSE(controller_->LaunchAudio());
    // With the program gone its window never appears. The controller gives up after 50 waits of
    // 100 milliseconds, 5000 in total, and the fake clock counts them.
    EXPECT_EQ(clock.sleepCalls(), 50);
    EXPECT_EQ(clock.sleptMilliseconds(), 5000);
    // The two outer lines are printed on failure as well; only the success line between them is
    // absent.
    EXPECT_EQ(output_.utf8(), "+[PlayerController::LaunchAudio]\r\n-[PlayerController::LaunchAudio]\r\n");
    EXPECT_FALSE(controller_->IsAduioEngin());
}

}  // namespace
