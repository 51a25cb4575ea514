/*
 * Runs the client melc_ against a simulated audio program that answers through registry values, a
 * window and a database volume. A test writes a library, constructs the engine, launches and hooks
 * it, then sends commands and checks what gets published. Outside live mode a sent command waits
 * for Step and playing time passes in AdvanceSeconds, so results are exact. In live mode the
 * program has its own thread, and the test waits for published values instead. A fake clock, where
 * one is used, must exist before the launch, because Launch sleeps on it while it polls for the
 * window.
 */
#include "MelcFixture.h"

#include "kit/FakeClock.h"
#include "kit/ScopedDeviceRoot.h"
#include "platform/AudioEngineSimulator.h"
#include "platform/Edb.h"
#include "platform/Launch.h"
#include "platform/VolumeBuilder.h"
#include "songs/Volume.h"

#include <chrono>
#include <functional>
#include <thread>

namespace media_test {
namespace {

namespace simulation = platform::audio_engine_simulation;
using platform::VolumeBuilder;

// The id joins the index with the type, so schema, sort order and records must build a property's
// id with the same helper.
constexpr platform::CEPROPID Text(platform::WORD index) { return platform::MakePropertyId(index, platform::CEVT_LPWSTR); }
constexpr platform::CEPROPID Integer(platform::WORD index) { return platform::MakePropertyId(index, platform::CEVT_I4); }

struct Track {
    std::u16string path, title;
    platform::LONG playOrder;
};

class AudioEngineSimulatorTest : public MelcTest {
protected:
    void SetUp() override {
        MelcTest::SetUp();
        // The launch records do not belong to the fixture object; without this, launches of
        // earlier tests would be counted in the check for exactly one.
        platform::launch_simulation::ClearLaunches();
    }

    // A library of the tracks on the device, with the tracks as the now-playing list.
    void library(const std::vector<Track>& tracks) {
        VolumeBuilder builder(Volume::path());
        builder.libraryTables();
        builder.songTable(u"device");
        // Property 0 is a unique key, which the running position below satisfies: three tracks get
        // 0, 1 and 2.
        platform::SORTORDERSPECEX byPosition;
        byPosition.wNumProps = 1;
        byPosition.wKeyFlags = platform::CEDB_SORT_UNIQUE;
        byPosition.rgPropID[0] = Integer(0);
        builder.createTable(u"nowplaying", {Integer(0), Text(1), Integer(2), Text(3), Text(4), Text(5), Text(6)},
                            {byPosition});
        platform::LONG position = 0;
        for (const Track& track : tracks) {
            VolumeBuilder::Song song;
            song.path = track.path;
            song.title = track.title;
            builder.addSong(u"device", song);
            // Property 0 is the place in the list and property 2 the place when shuffled, so a
            // track can differ in the two. Properties 3 and 6 are in the schema but get no value
            // here.
            builder.addRecord(u"nowplaying", {{Integer(0), position++},
                                              {Text(1), track.path},
                                              {Integer(2), track.playOrder},
                                              {Text(4), track.title},
                                              {Text(5), u"Artist"}});
        }
        builder.commit();
    }

    std::u16string title() {
        char16_t buffer[64] = {};
        melc_.GetTitle(buffer, 64);
        return buffer;
    }

    // Launches and hooks the program as the music player does.
    void launchAndHook(simulation::AudioEngine& engine) {
        ASSERT_TRUE(melc_.Launch());
        ASSERT_TRUE(engine.started());
        melc_.Hook();
    }

    // Sends through the client, lets the program run it.
    void run(simulation::AudioEngine& engine, const std::function<void()>& send) {
        // Sending only leaves the command for the program; its effect can be checked after Step,
        // not before.
        send();
        engine.Step();
    }

    testkit::ScopedDeviceRoot root_;
};


TEST_F(AudioEngineSimulatorTest, LaunchHookAndStartPlayBringTheFirstSong) {
    library({{u"\\Music\\a.mp3", u"First", 0}, {u"\\Music\\b.mp3", u"Second", 1}});
    simulation::Options options;
    // Only the first path gets a duration, so the second song falls back to the default checked
    // further down.
    options.durations[u"\\Music\\a.mp3"] = 3;
    simulation::AudioEngine engine(options);
    testkit::FakeClock clock;

    launchAndHook(engine);
    EXPECT_EQ(clock.sleepCalls(), 0) << "the window opens with the program";
    const auto launches = platform::launch_simulation::Launches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_TRUE(launches[0].started);
    EXPECT_TRUE(melc_.IsHooked());
    EXPECT_EQ(melc_.GetStatus(), MP_STATUS_READY);
    EXPECT_EQ(melc_.GetVolume(), 50u);
    EXPECT_TRUE(value(u"Media_update_tickcount"));

    run(engine, [&] { EXPECT_TRUE(melc_.StartPlay()); });
    melc_.Hook();
    EXPECT_EQ(melc_.GetStatus(), MP_STATUS_PLAYING);
    EXPECT_EQ(title(), u"First");
    std::uint32_t seconds = 0;
    EXPECT_TRUE(melc_.GetCurTrackDuration(&seconds));
    EXPECT_EQ(seconds, 3u);
    EXPECT_TRUE(melc_.GetForward());
    EXPECT_FALSE(melc_.GetRewind());

    // Two of the first song's three seconds pass here; the next one completes them and brings the
    // second song, whose 200 seconds then end the list.
    engine.AdvanceSeconds(2);
    EXPECT_EQ(value(u"position"), std::optional<platform::DWORD>(2));
    engine.AdvanceSeconds(1);
    EXPECT_EQ(title(), u"Second") << "the first song ended";
    EXPECT_EQ(melc_.GetCurTrackIndex(), 1u);
    EXPECT_TRUE(melc_.GetCurTrackDuration(&seconds));
    EXPECT_EQ(seconds, 200u) << "a song the table does not know lasts 200 s";
    engine.AdvanceSeconds(200);
    melc_.Hook();
    EXPECT_EQ(melc_.GetStatus(), MP_STATUS_STOPPED) << "the list ended without repeat";
}

TEST_F(AudioEngineSimulatorTest, CommandsChangeWhatTheProgramPublishes) {
    // The play orders differ from the list order on purpose: the list runs A, B, C, the shuffled
    // order B, C, A.
    library({{u"\\a.mp3", u"A", 2}, {u"\\b.mp3", u"B", 0}, {u"\\c.mp3", u"C", 1}});
    simulation::AudioEngine engine;
    launchAndHook(engine);
    run(engine, [&] { melc_.StartPlay(); });
    run(engine, [&] { melc_.Forward(); });
    EXPECT_EQ(title(), u"B");
    run(engine, [&] { melc_.SetShuffle(true); });
    EXPECT_TRUE(melc_.GetShuffle());
    EXPECT_EQ(title(), u"B") << "shuffling keeps the current song";
    run(engine, [&] { melc_.Forward(); });
    EXPECT_EQ(title(), u"C") << "by play order: B (0), C (1), A (2)";
    run(engine, [&] { melc_.SetRepeat(MP_REPEAT_ONE); });
    EXPECT_EQ(melc_.GetRepeat(), MP_REPEAT_ONE);
    // Shuffle is still on, yet index 0 gives A: the index counts places in the list, while play
    // order 0 belongs to B.
    run(engine, [&] { melc_.SetCurTrackIndex(0); });
    EXPECT_EQ(title(), u"A");
    run(engine, [&] { melc_.SetTimePos(30); });
    std::uint32_t position = 0;
    EXPECT_TRUE(melc_.GetCurTrackPosition(&position));
    EXPECT_EQ(position, 30u);
    // The volume is published ahead of the command, so the step up starts from 98 and not from the
    // program's own value.
    run(engine, [&] { publish(u"volumn", 98); melc_.VolumeUp(); });
    EXPECT_EQ(melc_.GetVolume(), 100u);
    melc_.Hook();
    // The song stands at 30 of its default 200 seconds, so it is still playing and the toggle
    // pauses it.
    run(engine, [&] { melc_.PlayPause(); });
    melc_.Hook();
    EXPECT_EQ(melc_.GetStatus(), MP_STATUS_PAUSED);
}

TEST_F(AudioEngineSimulatorTest, PlaylistCommandsEditThePlaylistsAndRenewTheirTickCount) {
    library({{u"\\a.mp3", u"A", 0}});
    {
        VolumeBuilder builder(Volume::path());
        // The 4 is the id that DeletePlaylist takes below, and the new playlist's name continues
        // from it with 5.
        builder.addPlaylist(u"Mine", 0, 4, u"\\mine.m3u");
    }
    simulation::AudioEngine engine;
    // The second argument is the starting tick count: adding publishes 5000, and deleting 10 ms
    // later publishes 5010.
    testkit::FakeClock clock(1000, 5000);
    launchAndHook(engine);
    run(engine, [&] { melc_.AddPlaylist(); });
    EXPECT_EQ(value(u"user_playlist_update_tickcount"), std::optional<platform::DWORD>(5000));
    clock.AdvanceMilliseconds(10);
    run(engine, [&] { melc_.DeletePlaylist(4); });
    EXPECT_EQ(value(u"user_playlist_update_tickcount"), std::optional<platform::DWORD>(5010));

    // The table is read back through the database calls themselves, so the check does not depend
    // on the client.
    platform::CEGUID volume;
    platform::CEVOLUMEOPTIONS volumeOptions;
    ASSERT_TRUE(platform::CeMountDBVolEx(&volume, Volume::path().c_str(), &volumeOptions, platform::OPEN_EXISTING));
    // A zero object id makes the open call look the table up by its name.
    platform::CEOID oid = 0;
    platform::CEHANDLE table =
        platform::CeOpenDatabaseInSession(nullptr, &volume, &oid, u"user_playlist", nullptr, 0, nullptr);
    ASSERT_NE(table, nullptr);
    std::vector<std::u16string> names;
    // Starting from null and 0, the read call allocates the buffer and enlarges it when a record
    // needs more. One buffer serves the whole loop and is freed once after it.
    platform::BYTE* buffer = nullptr;
    platform::DWORD size = 0;
    for (platform::CEOID record = platform::CeSeekDatabaseEx(table, platform::CEDB_SEEK_BEGINNING, 0, 0, nullptr);
         record != 0; record = platform::CeSeekDatabaseEx(table, platform::CEDB_SEEK_CURRENT, 1, 0, nullptr)) {
        platform::WORD count = 0;
        ASSERT_NE(platform::CeReadRecordProps(table, platform::CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size), 0u);
        // The text pointer leads into the shared buffer, so the name is copied before the next
        // read overwrites it.
        names.emplace_back(reinterpret_cast<const platform::CEPROPVAL*>(buffer)[0].val.lpwstr);
    }
    platform::LocalFree(buffer);
    // The table handle is closed before its volume is unmounted.
    platform::CloseHandle(table);
    platform::CeUnmountDBVol(&volume);
    EXPECT_EQ(names, std::vector<std::u16string>{u"Playlist 5"}) << "added after 4, and 4 deleted";
}

TEST_F(AudioEngineSimulatorTest, InjectedFailuresShowAsTheClientExpects) {
    library({{u"\\a.mp3", u"A", 0}});
    {
        // Each case has a block of its own, so its engine and clock are gone before the next case
        // constructs others.
        simulation::Options options;
        options.window = simulation::WindowFailure::NoWindow;
        simulation::AudioEngine engine(options);
        testkit::FakeClock clock;
        launchAndHook(engine);
        // Launch still succeeds without a window; it sleeps once for each poll before it gives up
        // waiting.
        EXPECT_EQ(clock.sleepCalls(), Melc::kLaunchPolls);
        EXPECT_FALSE(melc_.IsHooked());
        EXPECT_EQ(melc_.GetStatus(), MP_STATUS_CLOSE);
    }
    {
        simulation::Options options;
        options.window = simulation::WindowFailure::Late;
        options.windowDelayMilliseconds = 250;
        simulation::AudioEngine engine(options);
        testkit::FakeClock clock;
        launchAndHook(engine);
        EXPECT_FALSE(melc_.IsHooked()) << "no window within the polls of a deterministic program";
        // Launch's polls have already moved the clock beyond the 250 ms, but without a thread the
        // program notices that only in Step.
        engine.Step();
        EXPECT_TRUE(melc_.Hook()) << "the late window opened";
    }
    {
        simulation::Options options;
        options.unreadableStatus = true;
        simulation::AudioEngine engine(options);
        // The case before ended hooked. Clearing the flag first gives the unreadable status a
        // known value to leave alone.
        melc_.SetHooked(false);
        launchAndHook(engine);
        EXPECT_FALSE(melc_.IsHooked()) << "an unreadable status keeps the hooked flag";
        EXPECT_EQ(melc_.GetStatus(), MP_STATUS_SEARCHING);
        EXPECT_FALSE(melc_.StartPlay());
    }
}

TEST_F(AudioEngineSimulatorTest, WithoutSongsTheProgramReportsNoMusic) {
    // The tables exist but hold no records, so the program meets an empty list, not a missing one.
    library({});
    simulation::AudioEngine engine;
    launchAndHook(engine);
    EXPECT_EQ(melc_.GetStatus(), MP_STATUS_NOMUSIC);
    EXPECT_FALSE(melc_.StartPlay());
}

TEST_F(AudioEngineSimulatorTest, ACompanionProgramsRequestIsPublished) {
    simulation::AudioEngine engine;
    // The request is published at once: no launch, hook or Step is needed before the values are
    // read.
    engine.CompanionPlay(u"\\Music\\x.mp3", u"Searching...");
    EXPECT_EQ(value(u"Media_searching"), std::optional<platform::DWORD>(1));
    char16_t text[64] = {};
    ASSERT_EQ(platform::RegistryGetString(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"assign_playmedia_path",
                                          text, 64),
              0);
    EXPECT_EQ(std::u16string(text), u"\\Music\\x.mp3");
    ASSERT_EQ(platform::RegistryGetString(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"Message_String", text, 64),
              0);
    EXPECT_EQ(std::u16string(text), u"Searching...");
}

// Waits (without a time limit of its own: the test's timeout bounds it) until the condition holds.
void WaitUntil(const std::function<bool()>& condition) {
    while (!condition()) {
        // Each round lets outstanding notifications arrive and then yields, so the program's
        // thread can make progress.
        platform::WaitForRegistryNotifications();
        std::this_thread::yield();
    }
}

TEST_F(AudioEngineSimulatorTest, LiveProgramRunsCommandsAndPlaysOnWithTheClock) {
    library({{u"\\a.mp3", u"A", 0}, {u"\\b.mp3", u"B", 1}});
    testkit::FakeClock clock;
    simulation::Options options;
    options.live = true;
    options.window = simulation::WindowFailure::Late;
    options.windowDelayMilliseconds = 300;
    simulation::AudioEngine engine(options);
    ASSERT_TRUE(melc_.Launch());
    // Launch's polls moved the clock past the delay; the program's thread opens the window when it sees that.
    WaitUntil([] { return platform::FindWindow(kAudioEngineWindowClass, nullptr) != nullptr; });
    EXPECT_TRUE(melc_.Hook());
    EXPECT_EQ(melc_.GetStatus(), MP_STATUS_READY);
    EXPECT_TRUE(melc_.StartPlay());
    // The program's thread runs at its own pace, so each command's published effect is awaited
    // before the next is sent; the command value holds one command and a second could replace it.
    // The title is checked right after the status, so it must be published by then.
    WaitUntil([&] { return value(u"status") == std::optional<platform::DWORD>(4); });
    EXPECT_EQ(title(), u"A");
    clock.AdvanceMilliseconds(1000);
    WaitUntil([&] { return value(u"position") == std::optional<platform::DWORD>(1); });
    melc_.Forward();
    WaitUntil([&] { return title() == u"B"; });
    melc_.Stop();
    WaitUntil([&] { return value(u"status") == std::optional<platform::DWORD>(6); });
}

}  // namespace
}  // namespace media_test
