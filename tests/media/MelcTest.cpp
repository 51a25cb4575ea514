/*
 * Checks how melc_ drives a player program through values in a registry key: it sends commands as
 * a command word with optional argument values, and reads back the state, volume, settings and
 * texts published there. The tests stand in for the program: they publish or remove values, call
 * melc_, then compare the result, the command word and the captured trace. Sequence numbers come
 * from a counter shared with NextCommandSequence, so checks on them are relative. The launch test
 * replaces the clock, so its polling needs no real time.
 */
#include "MelcFixture.h"

#include "kit/FakeClock.h"
#include "platform/Launch.h"
#include "platform/Text.h"

#include <functional>

#include <atomic>
#include <mutex>
#include <vector>

namespace media_test {
namespace {

// An empty optional, not a reserved number, stands for an unchanged command word, so it cannot
// collide with a command code in the case tables.
constexpr std::optional<std::uint16_t> kNothingSent = std::nullopt;

// The command word holds the sequence number in its upper 16 bits and the command in its lower 16:
// 1 for play, 4 for stop.
TEST_F(MelcTest, EachCommandTakesTheNextSequenceNumberAndTheNumbersWrapAfter65536) {
    melc_.PlayPause();  // cached status stopped: play
    const platform::DWORD play = *commandWord();
    melc_.Stop();
    const platform::DWORD stop = *commandWord();
    EXPECT_EQ(play & 0xFFFF, 1u);
    // The number is taken from the play word because the counter's start is not known here. A play
    // word of 0x00070001 calls for the stop word 0x00080004; the mask after the addition lets
    // 0xFFFF be followed by 0.
    EXPECT_EQ(stop, (((play >> 16) + 1) & 0xFFFF) << 16 | 4u);
    // These 65535 numbers and the one the next Stop takes make 65536, a full turn of a 16-bit
    // counter.
    for (int command = 0; command < 65535; ++command) NextCommandSequence();
    melc_.Stop();
    EXPECT_EQ(*commandWord(), stop) << "65536 commands after the stop, its word comes round again";
}

// A command reports success even when it has nowhere to write, and it still uses up its number:
// the first draw gives n, SetTimePos takes n + 1 and the last draw gives n + 2.
TEST_F(MelcTest, WithoutTheInformationKeyNothingIsWrittenButTheSequenceAdvances) {
    platform::RegDeleteKey(platform::HKEY_LOCAL_MACHINE, kInformationKey);
    const std::uint16_t before = NextCommandSequence();
    EXPECT_TRUE(melc_.SetTimePos(5));
    EXPECT_FALSE(commandWord());
    // The sum is an int, so the cast has to bring it back to 16 bits: 65535 + 2 becomes 1, as the
    // counter does.
    EXPECT_EQ(NextCommandSequence(), static_cast<std::uint16_t>(before + 2));
}

// Records the order in which the mailbox's values change, with the bytes of each change.
struct ChangeLog {
    std::mutex mutex;
    // Pairs of value name and size in bytes, in order of arrival.
    std::vector<std::pair<std::u16string, std::size_t>> changes;

    // The user data is the address of one watch pair, which gives both the shared log and the name
    // of the value that changed. The lock covers the append in case callbacks for different values
    // overlap.
    static void Callback(platform::HREGNOTIFY, platform::DWORD_PTR userData, const platform::BYTE*,
                         platform::UINT size) {
        auto* watch = reinterpret_cast<std::pair<ChangeLog*, const char16_t*>*>(userData);
        std::lock_guard<std::mutex> lock(watch->first->mutex);
        watch->first->changes.emplace_back(watch->second, size);
    }
};

TEST_F(MelcTest, ArgumentsAreWrittenBeforeTheCommandWordSoAWatcherOfCommandReadsTheNewOne) {
    ChangeLog log;
    // The addresses of these pairs are handed out as user data, so the array must stay in place
    // until the notifications are closed.
    std::pair<ChangeLog*, const char16_t*> watches[] = {
        {&log, u"command"}, {&log, u"command_value"}, {&log, u"command_value_string"}};
    std::vector<platform::HREGNOTIFY> notifications;
    // The loop variable must be a reference: the address of a copy would be dead after its
    // iteration.
    for (auto& watch : watches) {
        platform::HREGNOTIFY notification = nullptr;
        ASSERT_EQ(platform::RegistryNotifyCallback(platform::HKEY_LOCAL_MACHINE, kInformationKey, watch.second,
                                                   ChangeLog::Callback,
                                                   reinterpret_cast<platform::DWORD_PTR>(&watch), &notification),
                  0);
        notifications.push_back(notification);
    }
    melc_.SetTimePos(17);
    melc_.AddtoPlaylist(u"abc");
    melc_.Stop();
    // The log is read below without its mutex, so the pending callbacks have to be finished first.
    platform::WaitForRegistryNotifications();
    for (platform::HREGNOTIFY notification : notifications) platform::RegistryCloseNotification(notification);

    using Change = std::pair<std::u16string, std::size_t>;
    // An argument has to be in place when the command word changes, because the word is what tells
    // a watcher to read it. The text abc takes three units of 2 bytes and a 2-byte terminator, 8
    // bytes in all; Stop has no argument and changes only the word.
    EXPECT_EQ(log.changes, (std::vector<Change>{{u"command_value", 4},
                                                {u"command", 4},
                                                {u"command_value_string", 2 * 3 + 2},
                                                {u"command", 4},
                                                {u"command", 4}}));
}

TEST_F(MelcTest, HookDerivesTheStatusFromTheProgramsState) {
    struct Case {
        std::optional<platform::DWORD> state;  // none: "status" cannot be read
        // Matters in the rows without a state: there the hooked flag keeps its old value, while a
        // readable state decides it anew.
        bool hookedBefore;
        bool hooked;
        MP_STATUS status;
    };
    const Case cases[] = {
        {0, false, true, MP_STATUS_UNKNOWN},    {1, false, true, MP_STATUS_SEARCHING},
        {2, false, true, MP_STATUS_READY},      {3, false, true, MP_STATUS_NOMUSIC},
        {4, false, true, MP_STATUS_PLAYING},    {5, false, true, MP_STATUS_PAUSED},
        {6, false, true, MP_STATUS_STOPPED},    {7, true, false, MP_STATUS_CLOSE},
        {8, false, true, MP_STATUS_PAUSED},     // unknown state: the status stays
        {std::nullopt, true, true, MP_STATUS_SEARCHING},
        {std::nullopt, false, false, MP_STATUS_SEARCHING},
    };
    EngineWindow window;
    // One volume serves all rows, since the expected trace line ends in 40.
    publish(u"volumn", 40);
    for (const Case& c : cases) {
        if (c.state) {
            publish(u"status", *c.state);
        } else {
            unpublish(u"status");
        }
        melc_.SetHooked(c.hookedBefore);
        // Paused is set beforehand so that the row for state 8 can show that an unknown state
        // leaves the status alone.
        melc_.SetStatus(MP_STATUS_PAUSED);
        // The trace is compared as a whole, so it may hold only the line of the one Hook call
        // below.
        capture_.clear();
        EXPECT_EQ(melc_.Hook(), c.hooked) << c.state.value_or(99);
        EXPECT_EQ(melc_.IsHooked(), c.hooked) << c.state.value_or(99);
        EXPECT_EQ(melc_.GetStatus(), c.status) << c.state.value_or(99);
        // An unreadable state is traced as 1, which fits the searching status those rows expect.
        const platform::DWORD traced = c.state.value_or(1);
        EXPECT_EQ(capture_.text(), platform::Format(u"Melc::Hook() dwStatus = %d, m_bHooked = %d, m_dwVolume = 40\r\n",
                                                    traced, c.hooked));
    }
}

// State 4 would mean playing, but no EngineWindow exists in this test: the missing window
// outweighs both the published state and the earlier hooked flag.
TEST_F(MelcTest, HookWithoutTheProgramsWindowReportsItClosed) {
    publish(u"status", 4);
    melc_.SetHooked(true);
    EXPECT_FALSE(melc_.Hook());
    EXPECT_EQ(melc_.GetStatus(), MP_STATUS_CLOSE);
}

TEST_F(MelcTest, HookKeepsTheVolumeWhenItCannotBeRead) {
    EngineWindow window;
    publish(u"status", 2);
    publish(u"volumn", 35);
    // This first call takes over 35; the second finds no value and must still trace 35.
    melc_.Hook();
    unpublish(u"volumn");
    capture_.clear();
    melc_.Hook();
    EXPECT_EQ(capture_.utf8(), "Melc::Hook() dwStatus = 2, m_bHooked = 1, m_dwVolume = 35\r\n");
}

// StartPlay reads the published state itself, with no Hook call before it. State 4 is a success
// without a command, since the program already plays; the states outside 2, 4, 5 and 6, and an
// unreadable one, fail and send nothing.
TEST_F(MelcTest, StartPlayDecidesByTheFreshState) {
    struct Case {
        std::optional<platform::DWORD> state;
        bool result;
        std::optional<std::uint16_t> sent;
    };
    const Case cases[] = {
        {2, true, kCommandStartFromReady}, {4, true, kNothingSent},  {5, true, kCommandPlay},
        {6, true, kCommandPlay},           {1, false, kNothingSent}, {3, false, kNothingSent},
        {0, false, kNothingSent},          {7, false, kNothingSent}, {std::nullopt, false, kNothingSent},
    };
    for (const Case& c : cases) {
        if (c.state) {
            publish(u"status", *c.state);
        } else {
            unpublish(u"status");
        }
        // Taken anew in each row, so that a command sent by an earlier row does not count for this
        // one.
        const auto before = commandWord();
        EXPECT_EQ(melc_.StartPlay(), c.result) << c.state.value_or(99);
        EXPECT_EQ(sentSince(before), c.sent) << c.state.value_or(99);
    }
}

// With 4 published, a fresh read would make each row send pause. The paused row expects play
// instead, which shows that the status given to SetStatus decides. Ready fails here, although
// StartPlay can start from it.
TEST_F(MelcTest, PlayPauseDecidesByTheCachedStatus) {
    struct Case {
        MP_STATUS cached;
        bool result;
        std::optional<std::uint16_t> sent;
    };
    const Case cases[] = {
        {MP_STATUS_PLAYING, true, kCommandPause}, {MP_STATUS_PAUSED, true, kCommandPlay},
        {MP_STATUS_STOPPED, true, kCommandPlay},  {MP_STATUS_READY, false, kNothingSent},
        {MP_STATUS_UNKNOWN, false, kNothingSent}, {MP_STATUS_CLOSE, false, kNothingSent},
        {MP_STATUS_NOMUSIC, false, kNothingSent}, {MP_STATUS_SEARCHING, false, kNothingSent},
    };
    publish(u"status", 4);  // a fresh state that would say otherwise
    for (const Case& c : cases) {
        melc_.SetStatus(c.cached);
        const auto before = commandWord();
        EXPECT_EQ(melc_.PlayPause(), c.result) << c.cached;
        EXPECT_EQ(sentSince(before), c.sent) << c.cached;
    }
}

// A step is 5 and the result is held between 0 and 100: 97 + 5 gives 100, 3 - 5 gives 0 without
// unsigned wrap, and 250 - 5 is cut to 100. A step that cannot move the volume, or has no volume
// to start from, returns false and sends nothing.
TEST_F(MelcTest, VolumeStepsStayWithinTheProgramsRange) {
    struct Case {
        std::optional<platform::DWORD> volume;
        bool up;
        bool result;
        std::optional<platform::DWORD> sent;
    };
    const Case cases[] = {
        {50, true, true, 55},   {97, true, true, 100},   {100, true, false, std::nullopt},
        {250, true, false, std::nullopt},                {std::nullopt, true, false, std::nullopt},
        {50, false, true, 45},  {3, false, true, 0},     {5, false, true, 0},
        {0, false, false, std::nullopt},                 {std::nullopt, false, false, std::nullopt},
        {250, false, true, 100},
    };
    for (const Case& c : cases) {
        if (c.volume) {
            publish(u"volumn", *c.volume);
        } else {
            unpublish(u"volumn");
        }
        // The argument of the last row must go, or it could satisfy this one: stepping down from 3
        // and from 5 both send 0.
        unpublish(u"command_value");
        const auto before = commandWord();
        EXPECT_EQ(c.up ? melc_.VolumeUp() : melc_.VolumeDown(), c.result) << c.volume.value_or(999) << c.up;
        if (c.sent) {
            EXPECT_EQ(sentSince(before), std::optional<std::uint16_t>(kCommandVolume));
            EXPECT_EQ(value(u"command_value"), c.sent) << c.volume.value_or(999) << c.up;
        } else {
            EXPECT_EQ(sentSince(before), kNothingSent) << c.volume.value_or(999) << c.up;
        }
    }
}

// For repeat, 0x02 wins over 0x40: 0x42 reads as on, and 0x40 alone as one. 0x05 leaves repeat off
// and turns shuffle and the flag on. A missing setting reads as everything off.
TEST_F(MelcTest, SettingAndAvailabilityBitsReadAsTheirFlags) {
    struct Case {
        std::optional<platform::DWORD> setting;
        MP_REPEAT_STATUS repeat;
        bool shuffle;
        bool flag;
    };
    const Case cases[] = {
        {0x42, MP_REPEAT_ON, false, false}, {0x40, MP_REPEAT_ONE, false, false}, {0x02, MP_REPEAT_ON, false, false},
        {0x05, MP_REPEAT_OFF, true, true},  {std::nullopt, MP_REPEAT_OFF, false, false},
    };
    for (const Case& c : cases) {
        if (c.setting) {
            publish(u"setting", *c.setting);
        } else {
            unpublish(u"setting");
        }
        EXPECT_EQ(melc_.GetRepeat(), c.repeat) << c.setting.value_or(999);
        EXPECT_EQ(melc_.GetShuffle(), c.shuffle) << c.setting.value_or(999);
        EXPECT_EQ(melc_.GetSettingFlag(), c.flag) << c.setting.value_or(999);
        melc_.ToggleSettingFlag();
        // The toggle sends the opposite of the published flag, so a missing setting, read as off,
        // sends 1.
        EXPECT_EQ(value(u"command_value"), std::optional<platform::DWORD>(c.flag ? 0 : 1));
    }
    publish(u"available", 2);
    EXPECT_TRUE(melc_.GetRewind());
    EXPECT_FALSE(melc_.GetForward());
    publish(u"available", 1);
    EXPECT_FALSE(melc_.GetRewind());
    EXPECT_TRUE(melc_.GetForward());
    // The trace has not been cleared in this test, so the line is searched for. Its number is the
    // published availability.
    EXPECT_NE(capture_.utf8().find("Melc::GetForward() dwStatus = 1\r\n"), std::string::npos);
}

TEST_F(MelcTest, PublishedValuesReadThroughTheGetters) {
    // Before anything is published the index reads as 0, while the duration reports failure
    // through its result.
    EXPECT_EQ(melc_.GetCurTrackIndex(), 0u);
    std::uint32_t seconds = 0;
    EXPECT_FALSE(melc_.GetCurTrackDuration(&seconds));
    publish(u"nowplaying_index", 6);
    publish(u"duration", 200);
    publish(u"title", u"Song");
    EXPECT_EQ(melc_.GetCurTrackIndex(), 6u);
    EXPECT_TRUE(melc_.GetCurTrackDuration(&seconds));
    EXPECT_EQ(seconds, 200u);
    char16_t title[8] = {};
    // The capacity counts the terminator: Song needs 5 units, so 8 are enough and 4 are not.
    EXPECT_TRUE(melc_.GetTitle(title, 8));
    EXPECT_EQ(std::u16string(title), u"Song");
    EXPECT_FALSE(melc_.GetTitle(title, 4)) << "no room for the terminator";

    char16_t labels[4][Melc::kLabelCapacity] = {};
    publish(u"Unknown_Artist_str", u"Unknown artist");
    // A false result can still leave labels filled in: the artist text arrives although the call
    // fails for want of others.
    EXPECT_FALSE(melc_.GetUnknownLabels(labels[0], labels[1], labels[2], labels[3]));
    EXPECT_EQ(std::u16string(labels[0]), u"Unknown artist");
    publish(u"Unknown_Composer_str", u"Unknown composer");
    EXPECT_TRUE(melc_.GetUnknownLabels(labels[0], labels[1], labels[2], labels[3]));
}

// A clock whose Sleep runs a step of the test at one chosen poll.
class PollClock final : public platform::Clock {
public:
    // Installing comes last, when the other members have their values, because the clock is in use
    // from then on. The clock it replaces is put back by the destructor, so such clocks must end
    // in the reverse order of their creation.
    PollClock(int poll, std::function<void()> atPoll) : poll_(poll), atPoll_(std::move(atPoll)) {
        previous_ = platform::InstallClock(this);
    }
    ~PollClock() override { platform::InstallClock(previous_); }
    std::int64_t Counter() const override { return counter_; }
    // 1000 ticks a second make one tick a millisecond, so Sleep can add its argument to the
    // counter directly.
    std::int64_t Frequency() const override { return 1000; }
    void Sleep(platform::DWORD milliseconds) override {
        counter_ += milliseconds;
        // The count goes up before the comparison, so poll 3 means during the third Sleep, and the
        // step runs once.
        if (++sleeps_ == poll_) atPoll_();
    }
    bool IsManual() const override { return true; }
    int sleeps() const { return sleeps_; }

private:
    int poll_;
    std::function<void()> atPoll_;
    std::atomic<std::int64_t> counter_{0};
    int sleeps_ = 0;
    platform::Clock* previous_ = nullptr;
};

TEST_F(MelcTest, LaunchStartsTheProgramAndWaitsForItsWindow) {
    // The record of launches is shared, so entries left by earlier code would upset the counts
    // below.
    platform::launch_simulation::ClearLaunches();
    {
        EngineWindow window;
        testkit::FakeClock clock;
        EXPECT_TRUE(melc_.Launch());
        EXPECT_TRUE(platform::launch_simulation::Launches().empty()) << "the window exists: nothing starts";
        EXPECT_EQ(clock.sleepCalls(), 0);
    }
    {
        testkit::FakeClock clock;
        EXPECT_TRUE(melc_.Launch());
        // The 50 sleeps add up to 5000 ms, 100 ms each. Launch returns true even though the window
        // never came.
        EXPECT_EQ(clock.sleepCalls(), 50) << "no window ever: 50 polls";
        EXPECT_EQ(clock.sleptMilliseconds(), 5000);
        const auto launches = platform::launch_simulation::Launches();
        // An ASSERT, because the checks below index the first launch.
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0].call, u"ShellExecuteEx");
        EXPECT_EQ(launches[0].image, u"\\Windows\\Melvane_eng.exe");
        EXPECT_EQ(launches[0].commandLine, u"minimize");
    }
    {
        // Declared before the clock, whose callback refers to it, so it is destroyed after the
        // clock.
        std::optional<EngineWindow> window;
        // Launch looks, then sleeps. The window appears during the third sleep, so the fourth look
        // finds it and no fourth sleep follows.
        PollClock clock(3, [&window] { window.emplace(); });
        EXPECT_TRUE(melc_.Launch());
        EXPECT_EQ(clock.sleeps(), 3) << "the window shows at the fourth look";
    }
    EXPECT_NE(capture_.utf8().find("Melc::Launch\r\n"), std::string::npos);
}

}  // namespace
}  // namespace media_test
