/*
 * Reads and edits the record tables of one database volume through the CE database calls. A public
 * method builds a MountedVolume on its stack, so the volume is mounted on entry and let go on the
 * way out, and each read, write or erase opens and closes its own table handle in between. Rows
 * come back as Records, whose fields IntegerOf and TextOf turn into plain values, while
 * IntegerValue and TextValue build the properties for a write. A volume that did not mount shows
 * up as tables that do not open, which gives callers one kind of failure to handle.
 */
#include "LibraryVolume.h"

#include "platform/Edb.h"
#include "platform/LastError.h"
#include "platform/Text.h"

#include <algorithm>
#include <optional>
#include <variant>

namespace platform::audio {
namespace {

constexpr const char16_t* kVolumePath = u"\\Application Data\\Orvo\\Melvane_Eng\\Melvane_Eng.vol";
// The index goes into the upper 16 bits of a property id, next to the value type; readAll gets it
// back with a shift by 16.
constexpr CEPROPID Text(WORD index) { return MakePropertyId(index, CEVT_LPWSTR); }
constexpr CEPROPID Integer(WORD index) { return MakePropertyId(index, CEVT_I4); }

using Field = std::variant<std::monostate, LONG, std::u16string>;
// One row copied out of the read buffer. A field the row lacks stays monostate, which IntegerOf
// reads as 0 and TextOf as an empty text.
struct Record {
    CEOID oid;
    std::vector<Field> fields;  // by property index
};

// The volume, mounted while this lives.
class MountedVolume {
public:
    MountedVolume() {
        CEVOLUMEOPTIONS options;
        // OPEN_EXISTING makes a missing volume a failed mount instead of creating an empty one;
        // open() then answers null for each table.
        mounted_ = CeMountDBVolEx(&guid_, kVolumePath, &options, OPEN_EXISTING) != 0;
    }
    ~MountedVolume() {
        if (mounted_) CeUnmountDBVol(&guid_);
    }
    // A copy would unmount the same volume a second time.
    MountedVolume(const MountedVolume&) = delete;
    MountedVolume& operator=(const MountedVolume&) = delete;

    // Every record of the table in write order, or nullopt when it cannot be opened.
    std::optional<std::vector<Record>> readAll(const char16_t* table, WORD fieldCount) {
        CEHANDLE handle = open(table);
        if (handle == nullptr) return std::nullopt;
        std::vector<Record> records;
        BYTE* buffer = nullptr;
        DWORD size = 0;
        // The first seek goes to the first record, and each later one moves a single record on
        // from the current place. An oid of 0 means that no record is left.
        for (CEOID oid = CeSeekDatabaseEx(handle, CEDB_SEEK_BEGINNING, 0, 0, nullptr); oid != 0;
             oid = CeSeekDatabaseEx(handle, CEDB_SEEK_CURRENT, 1, 0, nullptr)) {
            WORD count = 0;
            // A null property list asks for all the properties. CEDB_ALLOWREALLOC lets the call
            // allocate and grow the buffer, which is reused from row to row.
            if (CeReadRecordProps(handle, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size) == 0) break;
            Record record{oid, std::vector<Field>(fieldCount)};
            const auto* values = reinterpret_cast<const CEPROPVAL*>(buffer);
            for (WORD i = 0; i < count; ++i) {
                const WORD index = static_cast<WORD>(values[i].propid >> 16);
                // Columns past fieldCount are passed over, so a caller may ask for fewer than the
                // table has, as HasSongs does with 1.
                if (index >= fieldCount || (values[i].wFlags & CEDB_PROPNOTFOUND) != 0) continue;
                if (TypeOfProperty(values[i].propid) == CEVT_I4) {
                    record.fields[index] = values[i].val.iVal;
                } else if (values[i].val.lpwstr != nullptr) {
                    // The text is copied because the pointer leads into the buffer, which the next
                    // read overwrites.
                    record.fields[index] = std::u16string(values[i].val.lpwstr);
                }
            }
            records.push_back(std::move(record));
        }
        // One free serves the whole table. With no rows the buffer is still null, which LocalFree
        // accepts.
        LocalFree(buffer);
        CloseHandle(handle);
        return records;
    }

    // The oid of 0 asks for a new record, so existing ones are not changed. Text values are
    // borrowed pointers, and their strings must live until this returns.
    bool write(const char16_t* table, const std::vector<CEPROPVAL>& values) {
        CEHANDLE handle = open(table);
        if (handle == nullptr) return false;
        // The write is on disk when it returns.
        const bool written = CeWriteRecordProps(handle, 0, static_cast<WORD>(values.size()), values.data()) != 0;
        CloseHandle(handle);
        return written;
    }

    bool erase(const char16_t* table, CEOID oid) {
        CEHANDLE handle = open(table);
        if (handle == nullptr) return false;
        const bool erased = CeDeleteRecord(handle, oid) != 0;
        CloseHandle(handle);
        return erased;
    }

private:
    CEHANDLE open(const char16_t* table) {
        if (!mounted_) return nullptr;
        CEOID oid = 0;
        // The table is found by name, as oid is 0. The flags of 0 leave auto-increment off, so a
        // read does not move the handle and the loop in readAll takes each step itself.
        return CeOpenDatabaseInSession(nullptr, &guid_, &oid, table, nullptr, 0, nullptr);
    }

    CEGUID guid_;
    bool mounted_ = false;
};

LONG IntegerOf(const Field& field) { return std::holds_alternative<LONG>(field) ? std::get<LONG>(field) : 0; }

std::u16string TextOf(const Field& field) {
    return std::holds_alternative<std::u16string>(field) ? std::get<std::u16string>(field) : std::u16string();
}

CEPROPVAL IntegerValue(WORD index, LONG value) {
    CEPROPVAL property;
    property.propid = Integer(index);
    property.val.iVal = value;
    return property;
}

// Keeps a pointer into text, not a copy; callers hold the strings in named locals until the write
// is done.
CEPROPVAL TextValue(WORD index, const std::u16string& text) {
    CEPROPVAL property;
    property.propid = Text(index);
    property.val.lpwstr = text.c_str();
    return property;
}

constexpr const char16_t* kPlaylists = u"user_playlist";
constexpr WORD kPlaylistFields = 4;  // name, kind, id, path

}  // namespace

std::vector<NowPlayingTrack> LibraryVolume::NowPlaying() {
    MountedVolume volume;
    std::vector<NowPlayingTrack> tracks;
    for (const Record& record : volume.readAll(u"nowplaying", 7).value_or(std::vector<Record>{})) {
        const auto& f = record.fields;
        // The columns are not in the order of the struct: property 0 is the position, 2 the play
        // order and 1 the path, followed by album, title and artist in 3 to 5.
        tracks.push_back({IntegerOf(f[0]), IntegerOf(f[2]), TextOf(f[1]), TextOf(f[3]), TextOf(f[4]), TextOf(f[5])});
    }
    // The sort is stable, so tracks with equal positions keep the order of the table.
    std::stable_sort(tracks.begin(), tracks.end(),
                     [](const NowPlayingTrack& a, const NowPlayingTrack& b) { return a.position < b.position; });
    return tracks;
}

bool LibraryVolume::HasSongs(const std::vector<std::u16string>& storages) {
    MountedVolume volume;
    // One mount serves all the storages, and the search stops at the first table with a record. A
    // table that does not open counts as having no songs.
    return std::any_of(storages.begin(), storages.end(), [&volume](const std::u16string& storage) {
        const auto songs = volume.readAll(storage.c_str(), 1);
        return songs && !songs->empty();
    });
}

bool LibraryVolume::AddPlaylist() {
    MountedVolume volume;
    const auto playlists = volume.readAll(kPlaylists, kPlaylistFields);
    if (!playlists) return false;
    LONG id = 0;
    // The new id is one above the highest in use: ids 1, 2 and 5 give 6, and an empty table gives
    // 1. Once the highest playlist is deleted, its id is given out again.
    for (const Record& record : *playlists) id = std::max(id, IntegerOf(record.fields[2]));
    ++id;
    const std::u16string name = Format(u"Playlist %d", id);
    const std::u16string path = Format(u"\\My Documents\\My Music\\Playlist %d.m3u", id);
    return volume.write(kPlaylists, {TextValue(0, name), IntegerValue(1, 0), IntegerValue(2, id), TextValue(3, path)});
}

bool LibraryVolume::RenamePlaylist(LONG id) {
    MountedVolume volume;
    const auto playlists = volume.readAll(kPlaylists, kPlaylistFields);
    if (!playlists) return false;
    for (const Record& record : *playlists) {
        if (IntegerOf(record.fields[2]) != id) continue;
        // Records are only ever written new: a rename writes the renamed record and drops the old one.
        const std::u16string name = TextOf(record.fields[0]) + u" (renamed)";
        const std::u16string path = TextOf(record.fields[3]);
        // The erase runs only after a successful write, so a failed write leaves the old record as
        // it was. Kind, id and path carry over: "Playlist 2" becomes "Playlist 2 (renamed)" with
        // id 2 and the same path.
        return volume.write(kPlaylists, {TextValue(0, name), IntegerValue(1, IntegerOf(record.fields[1])),
                                         IntegerValue(2, id), TextValue(3, path)}) &&
               volume.erase(kPlaylists, record.oid);
    }
    return false;
}

bool LibraryVolume::DeletePlaylist(LONG id) {
    MountedVolume volume;
    const auto playlists = volume.readAll(kPlaylists, kPlaylistFields);
    if (!playlists) return false;
    for (const Record& record : *playlists) {
        // The oid names the record itself, so it still holds after the handle that read it was
        // closed.
        if (IntegerOf(record.fields[2]) == id) return volume.erase(kPlaylists, record.oid);
    }
    return false;
}

}  // namespace platform::audio
