// The song views against bare SQLite over the same volume file: view 11 (one album of 20 songs) against the
// indexed query it stands for, and view 1 (every song by title) against a plain ordered scan, at 1k to 100k
// songs. The ratio of each pair is the cost of the EDB layer, the record conversion and the sort.

#include "SongVolumeRoot.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

using namespace Parvel::Services::Media;

namespace {

constexpr int kAlbumSongs = 20;
// The songs table "device" is the volume's first table; its records' SQL table and columns.
constexpr const char* kAlbumQuery = "SELECT p31, p65567, p131103, p524291 FROM t1 WHERE p65567 = ?1 ORDER BY p65567, oid";
constexpr const char* kTitleScan = "SELECT p31, p131103 FROM t1 ORDER BY p131103";

using media_bench::Number;

// One device root per size, with a volume of that many songs in albums of 20, mounted by song tables.
struct Library {
    media_bench::SongVolumeRoot volume;
    sqlite3* bare = nullptr;

    explicit Library(int songs)
        : volume([songs](platform::VolumeBuilder& builder) {
              builder.songTable(u"device");
              builder.libraryTables();
              for (int i = 0; i < songs; ++i) {
                  platform::VolumeBuilder::Song song;
                  song.path = u"\\Music\\" + Number(i) + u".mp3";
                  song.album = u"Album " + Number(i / kAlbumSongs);
                  song.title = u"Title " + Number((i * 7919) % songs);
                  song.artist = u"Artist " + Number(i / 100);
                  song.track = kAlbumSongs - i % kAlbumSongs;
                  builder.addSong(u"device", song);
              }
          }) {
        const std::filesystem::path file = *platform::HostPath(Volume::path());
        if (sqlite3_open_v2(file.c_str(), &bare, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::abort();
    }
    ~Library() { sqlite3_close(bare); }
};

Library& LibraryOf(int songs) {
    static std::map<int, std::unique_ptr<Library>> libraries;
    std::unique_ptr<Library>& library = libraries[songs];
    if (!library) library = std::make_unique<Library>(songs);
    library->volume.Enter();
    return *library;
}

// The album in the middle of the library, as a big-endian UTF-16 blob the way the volume stores texts.
std::string AlbumBlob(int songs) {
    std::string blob;
    for (char16_t unit : u"Album " + Number(songs / kAlbumSongs / 2)) {
        blob += static_cast<char>(unit >> 8);
        blob += static_cast<char>(unit & 0xFF);
    }
    return blob;
}

void View11Album(benchmark::State& state) {
    const int songs = static_cast<int>(state.range(0));
    Library& library = LibraryOf(songs);
    const std::u16string album = u"Album " + Number(songs / kAlbumSongs / 2);
    SongQuery query(11, SongField::Path | SongField::Album | SongField::Title | SongField::Track);
    query.conditions[0].setString(album.c_str());
    for (auto _ : state) {
        library.volume.tables().query(query);
        benchmark::DoNotOptimize(query.records);
    }
    if (query.recordCount != kAlbumSongs) state.SkipWithError("wrong album size");
    state.SetItemsProcessed(state.iterations() * kAlbumSongs);
}

void BareIndexedAlbum(benchmark::State& state) {
    const int songs = static_cast<int>(state.range(0));
    Library& library = LibraryOf(songs);
    const std::string album = AlbumBlob(songs);
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(library.bare, kAlbumQuery, -1, &statement, nullptr);
        sqlite3_bind_blob(statement, 1, album.data(), static_cast<int>(album.size()), SQLITE_STATIC);
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < 4; ++column) benchmark::DoNotOptimize(sqlite3_column_blob(statement, column));
            ++rows;
        }
        sqlite3_finalize(statement);
        if (rows != kAlbumSongs) state.SkipWithError("wrong album size");
    }
    state.SetItemsProcessed(state.iterations() * kAlbumSongs);
}

void View1AllSongs(benchmark::State& state) {
    const int songs = static_cast<int>(state.range(0));
    Library& library = LibraryOf(songs);
    SongQuery query(1, SongField::Path | SongField::Title);
    for (auto _ : state) {
        library.volume.tables().query(query);
        benchmark::DoNotOptimize(query.records);
    }
    if (query.recordCount != static_cast<std::uint32_t>(songs)) state.SkipWithError("songs missing");
    state.SetItemsProcessed(state.iterations() * songs);
}

// Not inlined, so that an instruction count (valgrind --tool=callgrind --toggle-collect=ScanByTitle, against
// SongTables::query for the view) finds it as one function.
[[gnu::noinline]] void ScanByTitle(sqlite3* bare) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(bare, kTitleScan, -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_blob(statement, 0));
        benchmark::DoNotOptimize(sqlite3_column_blob(statement, 1));
    }
    sqlite3_finalize(statement);
}

void BareOrderedScan(benchmark::State& state) {
    const int songs = static_cast<int>(state.range(0));
    Library& library = LibraryOf(songs);
    for (auto _ : state) ScanByTitle(library.bare);
    state.SetItemsProcessed(state.iterations() * songs);
}

}  // namespace

BENCHMARK(View11Album)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BareIndexedAlbum)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(View1AllSongs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BareOrderedScan)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
