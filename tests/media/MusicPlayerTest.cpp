// The music player over the audio program's published values and, where it starts the program, over the
// deterministic simulator: the events its watches turn the values into, its commands, and its shutdown.

#include "MelcFixture.h"

#include "kit/FakeClock.h"
#include "kit/ScopedDeviceRoot.h"
#include "music/MusicConfig.h"
#include "music/MusicPlayer.h"
#include "platform/AudioEngineSimulator.h"
#include "platform/Launch.h"
#include "platform/VolumeBuilder.h"
#include "songs/SongTables.h"
#include "songs/Volume.h"
#include "tarnwell/ThreadDispatcher.h"

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace media_test {
namespace {

using namespace Parvel::Services::Melvane;
using Parvel::Services::Media::SongTables;

// Every event of a player, written down as one line each in firing order.
class EventLog {
public:
    // The player's events get the log's own address, so the log has to stay in place while they
    // can fire. It connects after the player exists, which means events fired before this point
    // aren't recorded.
    explicit EventLog(MusicPlayer& player) {
        player.onPositionChange.Connect(this, &EventLog::Position);
        player.onDurationChange.Connect(this, &EventLog::Duration);
        player.onPlayStatusChange.Connect(this, &EventLog::Status);
        player.onPlayingIndexChange.Connect(this, &EventLog::PlayingIndex);
        player.onSettingChange.Connect(this, &EventLog::Setting);
        player.onListChange.Connect(this, &EventLog::ListChange);
        player.onMediaSearching.Connect(this, &EventLog::Searching);
        player.onMessageStr.Connect(this, &EventLog::Message);
        player.onPlaySpecificMediaPath.Connect(this, &EventLog::PlayPath);
    }
    std::vector<std::string> lines;

private:
    // Copies each 16-bit unit into one char without any encoding step, so it is faithful for ASCII
    // text, which is what the tests here publish.
    static std::string U8(const BString& text) { return std::string(Bstrlib::View(text).begin(), Bstrlib::View(text).end()); }
    // std::to_string prints a double with six decimals, so a fraction of 0.375 is logged as
    // "0.375000"; expected lines have to spell out the zeros. Two empty texts leave three spaces
    // in a row before the fraction.
    void Position(BString elapsed, BString remaining, double fraction) {
        lines.push_back("position " + U8(elapsed) + " " + U8(remaining) + " " + std::to_string(fraction));
    }
    void Duration(BString text, std::uint32_t seconds) {
        lines.push_back("duration " + U8(text) + " " + std::to_string(seconds));
    }
    // The line holds the number of the MP_STATUS value, not the published number: a published 4 is
    // logged as "status 3".
    void Status(MP_STATUS status) { lines.push_back("status " + std::to_string(status)); }
    void PlayingIndex(std::uint32_t index) { lines.push_back("index " + std::to_string(index)); }
    void Setting(MP_REPEAT_STATUS repeat, bool shuffle) {
        lines.push_back("setting " + std::to_string(repeat) + " " + (shuffle ? "true" : "false"));
    }
    void ListChange() { lines.push_back("list"); }
    void Searching(std::uint32_t state) { lines.push_back("searching " + std::to_string(state)); }
    void Message(BString text) { lines.push_back("message " + U8(text)); }
    void PlayPath(BString path) { lines.push_back("play " + U8(path)); }
};

class MusicPlayerTest : public MelcTest {
protected:
    // The dispatcher is registered before a test makes its player, because the player's handlers
    // are posted to the main dispatcher. Launches recorded by an earlier test are dropped so that
    // they can't count for this one.
    void SetUp() override {
        MelcTest::SetUp();
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher_);
        platform::launch_simulation::ClearLaunches();
    }
    // Runs while dispatcher_ is still alive, as members are destroyed after TearDown, so the
    // registration doesn't outlast the object it points to.
    void TearDown() override { CThreadDispatcher::UnregisterMainDispatcher(); }

    // A test that passes its own registrar stands between the player and the registry and can
    // refuse single watches, as AFailedWatchLeavesTheRestOff does.
    std::shared_ptr<MusicPlayer> makePlayer(MusicPlayer::WatchRegistrar registrar = {}) {
        return MusicPlayer::Create(melc_, tables_, std::move(registrar));
    }
    // Lets the broker deliver and the UI thread run what it posted.
    void settle() {
        // The wait comes first because a delivered notification is what posts a handler;
        // processing the queue before it could miss handlers that are still on their way.
        platform::WaitForRegistryNotifications();
        dispatcher_.ProcessAll();
    }

    // Members are destroyed in reverse order, so the dispatcher and the song tables go before the
    // device root they were set up under.
    testkit::ScopedDeviceRoot device_;
    testkit::FakeClock clock_;
    SongTables tables_;
    CThreadDispatcher dispatcher_;
};

// The first value of a case is published and settled before the player exists, so its own events
// stay out of the log. The remaining values are written with player and log in place, and the
// lines they cause are compared in order.
TEST_F(MusicPlayerTest, PublishedValuesBecomeEvents) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char16_t*, platform::DWORD>> values;
        std::vector<std::string> events;  // after the first value's own events
    };
    // Position 75 of 200 is 1:15 played, 125 seconds or 2:05 left, and 75/200 = 0.375. A position
    // past the duration gives two empty texts and the fraction 0, and 0 of 0 gives 0 rather than a
    // division by zero. In the setting, bit 4 is shuffle, 0x40 is repeat one and bit 2 is repeat
    // all: 0x44 gives "2 true", while 0x42 has both repeat bits and gives "1 false".
    const Case cases[] = {
        {"75 of 200 seconds", {{u"duration", 200}, {u"position", 75}}, {"position 1:15 -2:05 0.375000"}},
        {"position past the duration", {{u"duration", 100}, {u"position", 101}}, {"position   0.000000"}},
        {"nothing played of nothing", {{u"duration", 0}, {u"position", 0}}, {"position 0:00 -0:00 0.000000"}},
        {"a duration", {{u"title", 1}, {u"duration", 185}}, {"duration -3:05 185"}},
        {"repeat one, shuffled", {{u"title", 1}, {u"setting", 0x44}}, {"setting 2 true"}},
        {"repeat all wins", {{u"title", 1}, {u"setting", 0x42}}, {"setting 1 false"}},
        {"a status outside 1-7", {{u"title", 1}, {u"status", 0}, {u"status", 8}}, {}},
        {"the values without reaction",
         {{u"title", 1}, {u"album", 1}, {u"artist", 1}, {u"available", 3}, {u"volumn", 40}},
         {}},
        {"lists, index, searching",
         {{u"title", 1},
          {u"nowplaying_index", 4},
          {u"user_playlist_update_tickcount", 9},
          {u"Media_update_tickcount", 9},
          {u"Media_searching", 1}},
         {"index 4", "list", "list", "searching 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        publish(c.values.front().first, c.values.front().second);
        settle();
        const std::shared_ptr<MusicPlayer> player = makePlayer();
        EventLog log(*player);
        // Starts at 1 because the first value is already published. A duration listed before a
        // position matters, since the position is measured against it.
        for (std::size_t i = 1; i < c.values.size(); ++i) publish(c.values[i].first, c.values[i].second);
        settle();
        EXPECT_EQ(log.lines, c.events);
        // Published values outlive the player of a case. One left behind would make the same
        // number in the next case no change, and an unchanged value fires no event. The log has
        // been compared by now, so these deletions can't disturb it.
        unpublish(c.values.front().first);
        for (const auto& value : c.values) unpublish(value.first);
        settle();
    }
}

// Going from 0x44 to 0x40 clears bit 4 and leaves the repeat bit alone, so the database's answer
// can turn back to unshuffled through the shuffle bit alone.
TEST_F(MusicPlayerTest, ShuffleBitReachesTheDatabase) {
    const std::shared_ptr<MusicPlayer> player = makePlayer();
    publish(u"setting", 0x44);
    settle();
    EXPECT_TRUE(player->Database().IsShuffled());
    publish(u"setting", 0x40);
    settle();
    EXPECT_FALSE(player->Database().IsShuffled());
}

// Published status numbers are one above the MP_STATUS numbers: 4 becomes 3, playing, and 7
// becomes 6, closed. The closed status also clears the hook, so the player doesn't go on treating
// a program that has gone as connected.
TEST_F(MusicPlayerTest, ClosedProgramUnhooks) {
    const std::shared_ptr<MusicPlayer> player = makePlayer();
    EventLog log(*player);
    // Set by hand because no program is started here; without it the check for an unhooked player
    // at the end would pass trivially.
    melc_.SetHooked(true);
    publish(u"status", 4);
    settle();
    EXPECT_EQ(player->GetStatus(), Parvel::Services::Media::MP_STATUS_PLAYING);
    EXPECT_TRUE(player->IsHooked());
    publish(u"status", 7);
    settle();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"status 3", "status 6"}));
    EXPECT_FALSE(player->IsHooked());
    EXPECT_EQ(player->GetStatus(), Parvel::Services::Media::MP_STATUS_CLOSE);
}

TEST_F(MusicPlayerTest, TextsFireOnlyWhenNotEmptyAndOnlyOnAChange) {
    const std::shared_ptr<MusicPlayer> player = makePlayer();
    EventLog log(*player);
    EngineWindow window;  // the program runs, so hooking starts nothing
    // The empty message is published first, so a single message line in the log shows that it
    // fired nothing.
    publish(u"Message_String", u"");
    publish(u"Message_String", u"Card inserted");
    MusicConfig config;
    config.SetSetting(CONFIG_ASSIGN_PLAYMEDIA_PATH, BString(u"\\a.mp3"));
    // The second write stores the same text and so changes nothing, which is why one play line is
    // expected for two writes.
    config.SetSetting(CONFIG_ASSIGN_PLAYMEDIA_PATH, BString(u"\\a.mp3"));
    settle();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"message Card inserted", "play \\a.mp3"}));
    // Writers clear the path first, so the same path plays again.
    config.SetSetting(CONFIG_ASSIGN_PLAYMEDIA_PATH, BString());
    config.SetSetting(CONFIG_ASSIGN_PLAYMEDIA_PATH, BString(u"\\a.mp3"));
    settle();
    EXPECT_EQ(log.lines.back(), "play \\a.mp3");
    // Three lines are the message and two plays. Clearing the path was a change too, but an empty
    // path adds no line.
    EXPECT_EQ(log.lines.size(), 3u);
}

// The id is the number after the "ID" prefix. "ID12" gives 12, "12" has no prefix and gives 0, and
// an empty key gives 0 as well. "ID 7x" gives 7: the space before the number is skipped and
// reading stops at the x. The command is sent even when the id comes out as 0.
TEST_F(MusicPlayerTest, PlaylistKeysNameTheirIds) {
    const std::shared_ptr<MusicPlayer> player = makePlayer();
    struct Case {
        const char16_t* key;
        platform::DWORD id;
    };
    for (const Case c : {Case{u"ID12", 12}, Case{u"12", 0}, Case{u"ID 7x", 7}, Case{u"", 0}}) {
        // Read anew for each key, since sentSince compares against this word to find the command
        // that this one call sent.
        const auto before = commandWord();
        player->EditPlaylist(BString(c.key));
        EXPECT_EQ(sentSince(before), kCommandEditPlaylist);
        EXPECT_EQ(value(u"command_value"), c.id);
    }
}

// Watches are opened in a fixed order, and the first failure ends the opening: those before it
// stay on, while the failed one and those after it stay off. The player is still created and goes
// on reporting the values it can watch.
TEST_F(MusicPlayerTest, AFailedWatchLeavesTheRestOff) {
    const std::shared_ptr<MusicPlayer> player =
        makePlayer([](platform::HKEY root, const char16_t* subKey, const char16_t* name,
                      platform::REGISTRYNOTIFYCALLBACK callback, platform::DWORD_PTR user,
                      platform::HREGNOTIFY* handle) -> platform::HRESULT {
            // The name is compared as text; comparing the two pointers would compare addresses and
            // could miss the match.
            if (std::u16string(name) == u"available") return platform::E_INVALIDARG;
            return platform::RegistryNotifyCallback(root, subKey, name, callback, user, handle);
        });
    // "available" is the watch at index 6, so indexes 0 to 5 are on and 6 upwards are off.
    for (std::size_t index = 0; index < MusicPlayer::kWatchCount; ++index) {
        EXPECT_EQ(player->IsWatching(index), index < 6) << index;
    }
    EventLog log(*player);
    // The duration watch comes before the refused one and the playing index watch after it, so one
    // of these two writes reaches the log.
    publish(u"duration", 60);
    publish(u"nowplaying_index", 3);
    settle();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"duration -1:00 60"}));
}

// Covers the gap between a notification's arrival and the run of its handler: the player goes away
// in between, and the queued handler must then do nothing instead of reaching into it.
TEST_F(MusicPlayerTest, HandlersQueuedBeforeShutdownDoNothing) {
    std::shared_ptr<MusicPlayer> player = makePlayer();
    EventLog log(*player);
    publish(u"duration", 60);
    // Waits without calling settle, which would also run the queue. The handler has to be still
    // waiting when the player is released.
    platform::WaitForRegistryNotifications();
    player.reset();
    dispatcher_.ProcessAll();
    EXPECT_TRUE(log.lines.empty());
    // A different number from before, so the write is a real change and an open watch would have
    // something to report.
    publish(u"duration", 61);
    settle();
    EXPECT_TRUE(log.lines.empty()) << "the watches closed with the player";
}

// One StartPlay call has to start the program, hook it and send the start command. The volume with
// its one song is committed before the player is made, so there is something on the device to
// play.
TEST_F(MusicPlayerTest, StartPlayLaunchesHooksAndStarts) {
    platform::VolumeBuilder builder(Parvel::Services::Media::Volume::path());
    builder.libraryTables();
    builder.songTable(u"device");
    platform::VolumeBuilder::Song song;
    song.path = u"\\My Music\\a.mp3";
    song.title = u"A";
    builder.addSong(u"device", song);
    builder.commit();
    // The simulator has to exist before StartPlay, because it answers the launch in place of a
    // real program.
    platform::audio_engine_simulation::AudioEngine engine;
    const std::shared_ptr<MusicPlayer> player = makePlayer();
    const auto before = commandWord();
    EXPECT_TRUE(player->StartPlay());
    EXPECT_TRUE(engine.started());
    EXPECT_TRUE(player->IsHooked());
    EXPECT_EQ(sentSince(before), kCommandStartFromReady);
}

// No list has been selected, so index 0 is as far outside as -1 and 5, and all three read as empty
// text.
TEST_F(MusicPlayerTest, SongsOutsideTheListReadEmpty) {
    const std::shared_ptr<MusicPlayer> player = makePlayer();
    for (const std::int32_t index : {-1, 0, 5}) {
        EXPECT_EQ(player->GetSongTitle(index), u"");
        EXPECT_EQ(player->GetSongFilePath(index), u"");
    }
    // The index names a song that the empty list doesn't hold. GetCurInfo still succeeds: it
    // overwrites the stale title with empty text and takes the length from the published duration,
    // 185 = 3 * 60 + 5, written with two-digit minutes as "03:05". No settle is needed in between,
    // so the answer doesn't wait for a queued handler.
    publish(u"nowplaying_index", 3);
    publish(u"duration", 185);
    MusicPropertyInfo info;
    info.Title = u"stale";
    EXPECT_TRUE(player->GetCurInfo(&info));
    EXPECT_EQ(info.Title, u"");
    EXPECT_EQ(info.Length, u"03:05");
}

}  // namespace
}  // namespace media_test

namespace media_test {
namespace {

// Random writes and deletions of the published values against a mirror of them: after each settle (the UI
// thread running what was posted) the events fired are those the mirror predicts for the real changes, in
// change order; the values without reaction and deletions fire none.
TEST_F(MusicPlayerTest, EventsFollowAMirrorOfThePublishedValues) {
    const std::shared_ptr<MusicPlayer> player = makePlayer();
    EventLog log(*player);
    // The position in this list is the key into the mirror and the case number in the switch
    // below, so reordering the names means renumbering both.
    const std::vector<const char16_t*> names = {u"status",  u"position",         u"duration",
                                                u"album",   u"artist",           u"title",
                                                u"available", u"volumn",         u"setting",
                                                u"nowplaying_index", u"user_playlist_update_tickcount",
                                                u"Media_update_tickcount", u"Media_searching"};
    // A missing key stands for a value that isn't published, which differs from one published as
    // 0: writing 0 to a missing value is a change.
    std::map<std::size_t, platform::DWORD> mirror;
    // The seed is fixed, so a failing step comes back at the same place on the next run.
    std::mt19937 random(20261214);
    std::vector<std::string> expected;
    auto text = [](const char* format, std::uint32_t a, std::uint32_t b) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, format, a, b);
        return std::string(buffer);
    };
    for (int step = 0; step < 300; ++step) {
        const std::size_t count = 1 + random() % 4;
        for (std::size_t n = 0; n < count; ++n) {
            const std::size_t index = random() % names.size();
            // About one draw in eight deletes. Erasing the entry makes the next write of that name
            // a change even if it brings back the old number.
            if (random() % 8 == 0) {
                unpublish(names[index]);
                mirror.erase(index);
                continue;
            }
            // Status runs from 0 to 8 and so includes both numbers just outside 1-7. The setting
            // stays below 0x80 and mixes the repeat and shuffle bits freely. The others stay below
            // 400, so positions fall on both sides of the duration.
            const platform::DWORD value = index == 0 ? random() % 9 : index == 8 ? random() % 0x80 : random() % 400;
            const auto before = mirror.find(index);
            // Decided before the mirror takes the new value; afterwards the two would be equal
            // each time.
            const bool changed = before == mirror.end() || before->second != value;
            publish(names[index], value);
            // A position reads the duration when its notification arrives: each change is delivered before the
            // next, so the mirror's duration is the one it reads.
            platform::WaitForRegistryNotifications();
            mirror[index] = value;
            if (!changed) continue;
            // An unpublished duration counts as 0, so position 0 is then still in range and a
            // greater one is past the end.
            const std::uint32_t duration = mirror.count(2) != 0 ? mirror[2] : 0;
            switch (index) {
                case 0:
                    // Zero is excluded by its own test, whatever PlayerStatusOf answers for it.
                    if (const auto status = Parvel::Services::Media::PlayerStatusOf(value); status && value >= 1) {
                        expected.push_back("status " + std::to_string(*status));
                    }
                    break;
                case 1:
                    // With position 130 and duration 399, 2:10 is played and 269 seconds or 4:29
                    // are left. Equality belongs here: the end of a song has "-0:00" left.
                    if (value <= duration) {
                        const std::uint32_t left = duration - value;
                        expected.push_back("position " + text("%u:%02u", value / 60, value % 60) + " " +
                                           text("-%u:%02u", left / 60, left % 60) + " " +
                                           std::to_string(duration == 0 ? 0.0 : double(value) / duration));
                    } else {
                        expected.push_back("position   0.000000");
                    }
                    break;
                case 2:
                    expected.push_back("duration " + text("-%u:%02u", value / 60, value % 60) + " " +
                                       std::to_string(value));
                    break;
                case 8:
                    // Bit 2 is tested before 0x40 because repeat all wins when both are set: 0x46
                    // is expected as "setting 1 true".
                    expected.push_back(std::string("setting ") +
                                       ((value & 2) != 0 ? "1" : (value & 0x40) != 0 ? "2" : "0") +
                                       ((value & 4) != 0 ? " true" : " false"));
                    break;
                case 9:
                    expected.push_back("index " + std::to_string(value));
                    break;
                case 10:
                case 11:
                    expected.push_back("list");
                    break;
                case 12:
                    expected.push_back("searching " + std::to_string(value));
                    break;
                // Album, artist, title, available and volumn end up here: their changes enter the
                // mirror but predict no line.
                default:
                    break;
            }
        }
        settle();
        // Neither list is cleared between steps, so the whole history is compared. The assertion
        // stops at the first difference, since later steps would just repeat it.
        ASSERT_EQ(log.lines, expected) << "step " << step;
    }
}

}  // namespace
}  // namespace media_test
