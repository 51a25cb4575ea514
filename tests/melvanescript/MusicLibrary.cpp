/*
 * Builds the small music volume and the mailbox registry key that the music tests work on. The
 * volume is written through a builder in a scope of its own, committed, and then mounted by the
 * process's song tables, so a test has to write it before its scripts select anything.
 */
#include "MusicLibrary.h"

#include "audio/CommandMailbox.h"
#include "platform/Edb.h"
#include "platform/Registry.h"
#include "platform/VolumeBuilder.h"
#include "songs/SongTables.h"
#include "songs/Volume.h"

#include <gtest/gtest.h>

namespace melvanescript {
namespace {

// A property id joins the column's index with its type, so a column must be named with the same
// type in the table and in its sort order.
constexpr platform::CEPROPID Text(platform::WORD index) { return platform::MakePropertyId(index, platform::CEVT_LPWSTR); }
constexpr platform::CEPROPID Integer(platform::WORD index) { return platform::MakePropertyId(index, platform::CEVT_I4); }

}  // namespace

void CreateMailbox() {
    platform::HKEY key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, Parvel::Services::Media::kInformationKey, &key,
                                       nullptr),
              0);
    platform::RegCloseKey(key);
}

void WriteMusicLibrary() {
    {
        platform::VolumeBuilder builder(Parvel::Services::Media::Volume::path());
        builder.libraryTables();
        builder.songTable(u"device");
        platform::SORTORDERSPECEX byPosition;
        byPosition.wNumProps = 1;
        // The unique order keeps two entries from sharing a position.
        byPosition.wKeyFlags = platform::CEDB_SORT_UNIQUE;
        byPosition.rgPropID[0] = Integer(0);
        builder.createTable(u"nowplaying", {Integer(0), Text(1), Integer(2), Text(3), Text(4), Text(5), Text(6)},
                            {byPosition});
        const struct {
            const char16_t *path, *title, *artist, *album, *art;
            platform::LONG track;
        } songs[] = {{u"\\My Music\\a1.mp3", u"One", u"Ann", u"Blue", u"\\blue.jpg", 1},
                     {u"\\My Music\\a2.mp3", u"Two", u"Ann", u"Blue", u"\\blue.jpg", 2},
                     {u"\\My Music\\b1.mp3", u"Other", u"Bob", u"Red", u"\\red.jpg", 1}};
        for (const auto& entry : songs) {
            platform::VolumeBuilder::Song song;
            song.path = entry.path;
            song.title = entry.title;
            song.artist = entry.artist;
            song.album = entry.album;
            song.albumArt = entry.art;
            song.track = entry.track;
            builder.addSong(u"device", song);
        }
        builder.addGroup(1, u"Ann");
        builder.addGroup(1, u"Bob");
        builder.addPlaylist(u"Mine", 0, 7, u"\\mine.m3u");
        builder.addPlaylist(u"Wmp", 1, 3, u"\\wmp.wpl");
        // Other comes before One here, the reverse of title order, so a test can tell the two
        // orders apart.
        builder.addPlaylistEntry(7, 0, u"\\My Music\\b1.mp3", u"Other");
        builder.addPlaylistEntry(7, 1, u"\\My Music\\a1.mp3", u"One");
        builder.commit();
    }
    // Mounting follows the commit. A failed assertion leaves this helper alone; the calling test
    // carries on.
    ASSERT_TRUE(Parvel::Services::Media::SongTables::instance().init());
}

}  // namespace melvanescript
