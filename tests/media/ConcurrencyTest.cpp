/*
 * Checks that song queries stay consistent while another thread keeps changing the list of storage
 * cards in the registry. The main thread queries until the writer is done, then checks the final
 * list.
 */
#include "SongTablesFixture.h"

#include <atomic>
#include <thread>

namespace media_test {
namespace {

// The broker thread rebuilds the storage list while queries copy it: every query sees one whole list.
TEST_F(SongTablesTest, QueriesRaceCardChanges) {
    setCards(u"A;");
    {
        VolumeBuilder builder = build();
        for (const char16_t* storage : {u"device", u"A", u"B"}) {
            builder.songTable(storage);
            builder.addSong(storage, Song(std::u16string(u"\\") + storage, u"Album", u"Title"));
        }
    }
    SongTables& songs = mounted();
    std::atomic<bool> done{false};
    std::thread cards([&] {
        const char16_t* values[] = {u"A;", u"A;B;", u"B;", u"Gone;A;"};
        for (int i = 0; i < 60; ++i) {
            // Gone has no song table and adds a name but no song, so the four values give 2, 3, 2
            // and 2 songs with the device's own.
            platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"available_storage_card",
                                            values[i % 4]);
        }
        platform::WaitForRegistryNotifications();
        done = true;
    });
    // The minimum of 20 keeps the loop querying even if the writer finishes early.
    int queries = 0;
    while (!done || queries < 20) {
        SongQuery query(1, SongField::Title | SongField::Path);
        ASSERT_EQ(songs.query(query), kSuccess);
        ASSERT_GE(query.recordCount, 2u);
        ASSERT_LE(query.recordCount, 3u);
        ++queries;
    }
    cards.join();
    // The last write has i = 59, and 59 % 4 = 3 selects "Gone;A;".
    EXPECT_EQ(songs.storageNames().names(), (std::vector<std::u16string>{u"device", u"Gone", u"A"}));
}

}  // namespace
}  // namespace media_test
