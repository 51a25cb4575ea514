/*
 * Creates a small music library from one table of albums. The table is walked twice: first to fill
 * the audio program's volume with songs and groups, then to draw a cover for each album.
 * AlbumFolder builds the folder name for both walks, so the cover path stored with a song is the
 * path the picture is written to. Beside the volume, the covers are the files written here. The
 * device root must be set beforehand.
 */
#include "MusicSeeds.h"

#include "PackageFiles.h"

#include "kit/DocumentBuilder.h"
#include "platform/VolumeBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace demo {

namespace {

// Where the audio program keeps its volume, and the folder its library lives in on the device.
constexpr const char16_t* kVolume = u"\\Application Data\\Orvo\\Melvane_Eng\\Melvane_Eng.vol";
// Ends in a backslash, as AlbumFolder appends the artist directly.
constexpr const char16_t* kMusicFolder = u"\\My Documents\\My Music\\";

using Cover = std::uint32_t (*)(int x, int y);

// Songs take their track numbers from their place in the list, so reordering them changes numbers
// and file paths.
struct Album {
    const char16_t* artist;
    const char16_t* title;
    const char16_t* genre;
    std::vector<const char16_t*> songs;  // in track order
    Cover cover;                         // 128 x 128, 0xRRGGBB
};

// 63.5 is the middle of 128 pixels numbered from 0, so the cover's size is built into this
// function.
double FromCentre(int x, int y) { return std::hypot(x - 63.5, y - 63.5); }

// A lamp on a night harbour: a warm disc with a halo on deep blue.
std::uint32_t Lanterns(int x, int y) {
    const double distance = FromCentre(x, y);
    if (distance < 30) return 0xF8C840;
    if (distance < 36) return 0xE07828;
    return 0x182860;
}

// Blue lines on paper.
std::uint32_t SaltLetters(int, int y) { return (y / 8) % 3 == 0 ? 0x3868A8 : 0xE8E0D0; }

// Lit windows of a bus at night: orange squares on dark violet.
std::uint32_t NightBus(int x, int y) {
    // Each 32-pixel cell holds a 16-pixel window from 8 to 23 in both directions: (8, 8) is lit
    // and (24, 8) is dark. A cover has four rows of four.
    const bool window = x % 32 >= 8 && x % 32 < 24 && y % 32 >= 8 && y % 32 < 24;
    return window ? 0xF09030 : 0x301848;
}

// A green band across copper.
std::uint32_t CopperWeather(int x, int y) { return std::abs(x - y) < 14 ? 0x40A090 : 0xB86830; }

const std::vector<Album>& Albums() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<Album> albums{
        {u"Alder Quay", u"Lanterns on the Pier", u"Folk",
         {u"Harbour Lamps", u"The Ferry at Dusk", u"Gull Weather", u"Rope and Lantern"}, Lanterns},
        {u"Alder Quay", u"Salt Letters", u"Folk", {u"Ink and Brine", u"Postmark Tide", u"Sealed with Sand"},
         SaltLetters},
        {u"Marigold Static", u"Night Bus Diaries", u"Electronic",
         {u"Route 9 at 2 a.m.", u"Sodium Lights", u"Last Stop Loop"}, NightBus},
        {u"Tin Orchard", u"Copper Weather", u"Jazz", {u"Verdigris", u"Rain on the Kettle"}, CopperWeather},
    };
    return albums;
}

std::u16string AlbumFolder(const Album& album) {
    return std::u16string(kMusicFolder) + album.artist + u"\\" + album.title;
}

std::u16string TrackNumber(std::size_t track) {
    // Pads to two digits, so 1 becomes "01" and 10 stays "10". Digits are ASCII, which makes
    // widening them character by character correct.
    const std::string digits = (track < 10 ? "0" : "") + std::to_string(track);
    return std::u16string(digits.begin(), digits.end());
}

// The songs table of the device, and the groups the audio program lists artists, albums and genres from.
void WriteVolume() {
    platform::VolumeBuilder builder(kVolume);
    builder.libraryTables();
    builder.songTable(u"device");
    std::vector<std::u16string> artists, genres;
    // Artists and genres can recur across albums, so the names already added are remembered.
    // "Alder Quay" and "Folk" occur in two albums but get one group each.
    const auto addGroupOnce = [&builder](std::vector<std::u16string>& added, platform::LONG type,
                                         const char16_t* name) {
        // One side is a std::u16string, so the texts are compared and not the pointers.
        if (std::find(added.begin(), added.end(), name) != added.end()) return;
        added.push_back(name);
        builder.addGroup(type, name);
    };
    for (const Album& album : Albums()) {
        const std::u16string folder = AlbumFolder(album);
        for (std::size_t index = 0; index < album.songs.size(); ++index) {
            platform::VolumeBuilder::Song song;
            // Tracks count from 1 while the index counts from 0. The first song of "Salt Letters"
            // ends in "\Alder Quay\Salt Letters\01 Ink and Brine.mp3".
            song.path = folder + u"\\" + TrackNumber(index + 1) + u" " + album.songs[index] + u".mp3";
            song.title = album.songs[index];
            song.artist = album.artist;
            song.album = album.title;
            song.genre = album.genre;
            song.track = static_cast<platform::LONG>(index + 1);
            song.albumArt = folder + u"\\cover.bmp";
            builder.addSong(u"device", song);
        }
        // Added once an album without a check for duplicates, so album titles in the table must be
        // distinct. The group types used are 0 for albums, 1 for artists and 2 for genres.
        builder.addGroup(0, album.title);
        addGroupOnce(artists, 1, album.artist);
        addGroupOnce(genres, 2, album.genre);
    }
    // Comes last, after the tables, songs and groups have been handed to the builder.
    builder.commit();
}

}  // namespace

bool WriteMusicLibrary() {
    // WriteVolume returns nothing and reports failure by throwing; here that becomes a message and
    // false, as the caller expects. No covers are written in that case.
    try {
        WriteVolume();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "demo_package: %s\n", failure.what());
        return false;
    }
    for (const Album& album : Albums()) {
        const std::u16string folder = AlbumFolder(album);
        // The name "cover.bmp" must match the one WriteVolume stores as the songs' album art.
        if (!MakeDeviceFolders(folder) ||
            !testkit::WriteDeviceFile(folder + u"\\cover.bmp", Bitmap(128, 128, album.cover))) {
            return false;
        }
    }
    return true;
}

}  // namespace demo
