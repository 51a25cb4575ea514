// The music database against what it stands on: Select(1) (every song, converted into the current list) over
// 100k songs against the bare view query, and SetPlayingList of 1,000 songs against one bare SQLite transaction
// that clears a table of the same shape and inserts the same rows, synced as fully as the volume file.
// The all-songs page at 1k, 10k and 100k songs: Select(1), the current list, and the first 20 songs read (title,
// artist, album), against the bare indexed SQLite query of the same 20 rows (BareSqlitePage.h). View 1 reads
// every song and sorts them all by title, so the page grows with the library; goal: at most 20 ms at 100k,
// within 3x bare at 1k.

#include "../BareSqlitePage.h"
#include "SongVolumeRoot.h"
#include "library/MusicDatabase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

using namespace Parvel::Services::Media;
using Parvel::database::MusicDatabase;
using Parvel::database::MusicWhereConditions;

namespace {

using media_bench::Number;

platform::VolumeBuilder::Song SongOf(int i, int songs) {
    platform::VolumeBuilder::Song song;
    song.path = u"\\Music\\" + Number(i) + u".mp3";
    song.album = u"Album " + Number(i / 20);
    song.title = u"Title " + Number((i * 7919) % songs);
    song.artist = u"Artist " + Number(i / 100);
    song.genre = u"Genre " + Number(i % 12);
    song.albumArt = u"\\Art\\" + Number(i / 20) + u".jpg";
    song.track = 20 - i % 20;
    return song;
}

// A device root with a volume of that many songs (albums of 20), and a playlist 1 of the first 1,000.
struct Library {
    media_bench::SongVolumeRoot volume;
    std::unique_ptr<MusicDatabase> database;

    explicit Library(int songs)
        : volume([songs](platform::VolumeBuilder& builder) {
              builder.songTable(u"device");
              builder.libraryTables();
              builder.addPlaylist(u"First", 0, 1, u"\\first.m3u");
              for (int i = 0; i < songs; ++i) {
                  const platform::VolumeBuilder::Song song = SongOf(i, songs);
                  builder.addSong(u"device", song);
                  if (i < 1000) builder.addPlaylistEntry(1, i, *song.path, *song.title);
              }
          }),
          database(std::make_unique<MusicDatabase>(volume.tables())) {}
};

Library& LibraryOf(int songs) {
    static std::map<int, std::unique_ptr<Library>> libraries;
    std::unique_ptr<Library>& library = libraries[songs];
    if (!library) library = std::make_unique<Library>(songs);
    library->volume.Enter();
    return *library;
}

constexpr int kLibrarySongs = 100000;
constexpr int kPlayingSongs = 1000;

void Select1(benchmark::State& state) {
    Library& library = LibraryOf(kLibrarySongs);
    for (auto _ : state) {
        if (!library.database->Select(1, nullptr)) state.SkipWithError("select failed");
    }
    state.SetItemsProcessed(state.iterations() * kLibrarySongs);
}

void BareView1(benchmark::State& state) {
    Library& library = LibraryOf(kLibrarySongs);
    SongQuery query(1, 0x77E);
    for (auto _ : state) {
        library.volume.tables().query(query);
        benchmark::DoNotOptimize(query.records);
    }
    state.SetItemsProcessed(state.iterations() * kLibrarySongs);
}

void SetPlayingList(benchmark::State& state) {
    Library& library = LibraryOf(kLibrarySongs);
    MusicWhereConditions playlist;
    playlist.AddCondition(u"ID1");
    if (!library.database->Select(28, &playlist) || library.database->GetListCount() != kPlayingSongs) {
        state.SkipWithError("no playlist of 1,000 songs");
        return;
    }
    for (auto _ : state) {
        if (!library.database->SetPlayingList()) state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * kPlayingSongs);
}

// One transaction: clear a seven-column table and insert 1,000 rows of the same texts.
void BareTransaction(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "parvel-music-bench-bare.db";
    std::filesystem::remove(file);
    sqlite3* bare = nullptr;
    sqlite3_open(file.c_str(), &bare);
    // The durability of the volume file (VolumeFile.cpp): the comparison is of like with like.
    sqlite3_exec(bare, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    sqlite3_exec(bare, "CREATE TABLE t(p0 INTEGER, p1 BLOB, p2 INTEGER, p3 BLOB, p4 BLOB, p5 BLOB, p6 BLOB)", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(bare, "CREATE UNIQUE INDEX i ON t(p0)", nullptr, nullptr, nullptr);
    std::vector<std::u16string> paths, texts;
    for (int i = 0; i < kPlayingSongs; ++i) {
        paths.push_back(u"\\Music\\" + Number(i) + u".mp3");
        texts.push_back(u"Title " + Number(i));
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(bare, "INSERT INTO t VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &insert, nullptr);
    for (auto _ : state) {
        sqlite3_exec(bare, "BEGIN; DELETE FROM t;", nullptr, nullptr, nullptr);
        for (int i = 0; i < kPlayingSongs; ++i) {
            const auto bytes = [](const std::u16string& text) { return static_cast<int>(text.size() * 2); };
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_blob(insert, 2, paths[i].data(), bytes(paths[i]), SQLITE_STATIC);
            sqlite3_bind_int(insert, 3, i);
            for (int column = 4; column <= 7; ++column) {
                sqlite3_bind_blob(insert, column, texts[i].data(), bytes(texts[i]), SQLITE_STATIC);
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(bare, "COMMIT;", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    sqlite3_close(bare);
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * kPlayingSongs);
}

void AllSongsPage(benchmark::State& state) {
    Library& library = LibraryOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!library.database->Select(1, nullptr)) state.SkipWithError("select failed");
        const auto list = library.database->GetCurMusicList();
        for (std::uint32_t i = 0; i < 20 && i < list->GetCount(); ++i) {
            const Parvel::database::MusicInfo* song = list->GetItem(i);
            benchmark::DoNotOptimize(song->Title.length() + song->Artist.length() + song->Album.length());
        }
    }
    state.SetItemsProcessed(state.iterations() * 20);
}

// The same songs (path, title, artist, album, genre, art; the title as the key), the first 20 by title.
void AllSongsBare(benchmark::State& state) {
    const int songs = static_cast<int>(state.range(0));
    bench_bare::BareSqlitePage bare(songs, 6, false, [songs](int i) {
        const platform::VolumeBuilder::Song song = SongOf(i, songs);
        return bench_bare::Row{0, {*song.path, *song.title, *song.artist, *song.album, *song.genre, *song.albumArt},
                               *song.title};
    });
    for (auto _ : state) benchmark::DoNotOptimize(bare.Read());
    state.SetItemsProcessed(state.iterations() * 20);
}

}  // namespace

BENCHMARK(AllSongsPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(AllSongsBare)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Select1)->Unit(benchmark::kMillisecond);
BENCHMARK(BareView1)->Unit(benchmark::kMillisecond);
BENCHMARK(SetPlayingList)->Unit(benchmark::kMillisecond);
BENCHMARK(BareTransaction)->Unit(benchmark::kMillisecond);
