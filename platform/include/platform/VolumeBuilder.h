#pragma once
// Writes embedded-database volume files as the audio program would: for tests, the simulator and the demo.
// The builder keeps one transaction open; its changes become visible to mounted readers at commit() (and at
// destruction). Failures throw std::runtime_error: a builder's input is our own fixture.

#include "platform/Edb.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

namespace edb {
class VolumeFile;
}

class VolumeBuilder {
public:
    // One property of a record; properties not listed are absent.
    struct Value {
        CEPROPID id;
        std::variant<LONG, std::u16string> value;
    };

    // A song of a storage's songs table; an empty optional text is absent from the record.
    struct Song {
        std::optional<std::u16string> path, album, title, artist, genre, composer;
        LONG selector = 0;  // the value one view selects on
        LONG state = 0;
        LONG track = 0;
        std::optional<std::u16string> albumArt;
    };

    // Opens the volume file at a device path, creating it and its folders when missing.
    explicit VolumeBuilder(std::u16string_view devicePath);
    ~VolumeBuilder();
    VolumeBuilder(const VolumeBuilder&) = delete;
    VolumeBuilder& operator=(const VolumeBuilder&) = delete;

    // Makes everything written so far visible, and begins a new transaction.
    void commit();

    void createTable(std::u16string_view name, const std::vector<CEPROPID>& properties,
                     const std::vector<SORTORDERSPECEX>& sortOrders);
    void dropTable(std::u16string_view name);
    void addRecord(std::u16string_view table, const std::vector<Value>& values);
    void clearTable(std::u16string_view table);

    // The audio program's tables: a songs table per storage ("device" for the device itself), and the
    // tables "user_playlist", "user_playlist_title" and "group_info" (libraryTables creates these three).
    void songTable(std::u16string_view storage);
    void libraryTables();
    void addSong(std::u16string_view storage, const Song& song);
    void addPlaylist(std::u16string_view name, LONG kind, LONG id, std::u16string_view file);
    void addPlaylistEntry(LONG playlist, LONG position, std::u16string_view path, std::u16string_view title);
    // type: 0 album, 1 artist, 2 genre, 3 composer.
    void addGroup(LONG type, std::u16string_view name);

private:
    std::shared_ptr<edb::VolumeFile> file_;
};

}  // namespace platform
