// Fuzzes the way from property values to records: songs whose texts come from the input are written to a
// volume, read back through views and compared with what was written; and the input's values go straight
// through the record conversion, texts of every length included.
// Input: UTF-16 units; 0xFFFF separates fields, which fill path, album, title, artist in turn, one song each
// four fields; the first unit of a title field also gives the track.

#include "platform/DebugOutput.h"
#include "platform/DevicePath.h"
#include "platform/VolumeBuilder.h"
#include "songs/RecordStruct.h"
#include "songs/SongTables.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Parvel::Services::Media;
using platform::VolumeBuilder;

namespace {

// Built once and shared by every input: the builder writes the volume under a private temporary
// directory, and the tables read that same volume back. Each input therefore has to clear the
// songs of the one before it.
struct Fixture {
    std::filesystem::path root;
    std::unique_ptr<VolumeBuilder> builder;
    std::unique_ptr<SongTables> tables;

    Fixture() {
        platform::SetDebugOutputSink([](std::u16string_view) {});
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-songs-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X in place, so the pattern holds the real directory name only
        // after this call.
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        platform::SetDeviceRoot(root);
        builder = std::make_unique<VolumeBuilder>(Volume::path());
        builder->songTable(u"device");
        builder->libraryTables();
        builder->commit();
        tables = std::make_unique<SongTables>();
        if (!tables->init()) std::abort();
    }
    ~Fixture() {
        // Both users of the volume go before its directory is removed. The error_code overload
        // keeps a failed removal from throwing out of the destructor.
        tables.reset();
        builder.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

void Check(bool condition) {
    if (!condition) std::abort();
}

// Starts with one field, so the result is never empty, and a trailing odd byte is dropped. The
// bytes 41 00 FF FF 42 00 give "A" and "B".
std::vector<std::u16string> Fields(const std::uint8_t* data, std::size_t size) {
    std::vector<std::u16string> fields(1);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0xFFFF) {
            // Zero units are left out because the texts are later passed as null-terminated
            // pointers; an embedded zero would cut them short and fail the comparisons.
            fields.emplace_back();
        } else if (unit != 0) {
            fields.back() += unit;
        }
    }
    return fields;
}

// The conversion alone: every value of the input as a text, then as an integer, in a record of both.
void Convert(const std::vector<std::u16string>& fields) {
    std::vector<platform::CEPROPVAL> values;
    // Of the eight values at most, those at index 2 and 5 are integers and the others texts.
    for (std::size_t i = 0; i < fields.size() && i < 8; ++i) {
        platform::CEPROPVAL value;
        const platform::WORD type = (i % 3 == 2) ? platform::CEVT_I4 : platform::CEVT_LPWSTR;
        value.propid = platform::MakePropertyId(static_cast<platform::WORD>(i), type);
        if (type == platform::CEVT_I4) {
            value.val.iVal = fields[i].empty() ? 0 : fields[i][0];
        } else {
            // Only the pointer is stored, so the fields must outlive the values.
            value.val.lpwstr = fields[i].c_str();
        }
        values.push_back(value);
    }
    // The record's size is the sum of its slots in value order; the check below walks the same
    // slots to find each offset.
    std::uint32_t size = 0;
    for (const platform::CEPROPVAL& value : values) size += RecordSlotSize(value.propid);
    SegmentedBuffer segments;
    const void* record = Table::EDBPropertyValuesToRecordStruct(values.data(), values.size(), size, segments);
    Check(record != nullptr);
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (platform::TypeOfProperty(values[i].propid) == platform::CEVT_I4) {
            Check(RecordInteger(record, offset) == values[i].val.iVal);
        } else {
            Check(std::u16string(RecordText(record, offset)) == fields[i]);
        }
        offset += RecordSlotSize(values[i].propid);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    const std::vector<std::u16string> fields = Fields(data, size);
    Convert(fields);

    fixture.builder->clearTable(u"device");
    std::vector<VolumeBuilder::Song> songs;
    // Since there is at least one field, there is at least one song, and songs[0] below is valid.
    for (std::size_t i = 0; i < fields.size() && songs.size() < 16; i += 4) {
        VolumeBuilder::Song song;
        // The suffix, "#a" for the first song up to "#p" for the sixteenth, keeps paths distinct
        // and non-empty even when the input repeats or omits them.
        song.path = fields[i] + u"#" + std::u16string(1, static_cast<char16_t>(u'a' + songs.size()));
        // Only the last song can lack fields; those stay unset, which differs from empty. Five
        // fields give a second song with a path alone.
        if (i + 1 < fields.size()) song.album = fields[i + 1];
        if (i + 2 < fields.size()) {
            song.title = fields[i + 2];
            song.track = fields[i + 2].empty() ? 0 : fields[i + 2][0];
        }
        if (i + 3 < fields.size()) song.artist = fields[i + 3];
        fixture.builder->addSong(u"device", song);
        songs.push_back(song);
    }
    fixture.builder->commit();

    const std::uint32_t mask = SongField::Path | SongField::Album | SongField::Title | SongField::Track;
    SongQuery all(1, mask);
    Check(fixture.tables->query(all) == kSuccess && all.recordCount == songs.size());
    SongQuery album(11, mask);
    album.conditions[0].setString(songs[0].album ? songs[0].album->c_str() : u"");
    Check(fixture.tables->query(album) == kSuccess);
    std::size_t expected = 0;
    // A song without an album is not counted, even when the album sought is empty.
    for (const VolumeBuilder::Song& song : songs) expected += song.album && song.album == songs[0].album;
    Check(album.recordCount == expected);
    for (std::uint32_t i = 0; i < album.recordCount; ++i) {
        // The path's pointer-sized slot comes first in the record, so the album text starts right
        // after it.
        Check(std::u16string(RecordText(album.records[i], sizeof(void*))) == songs[0].album.value_or(u""));
    }
    SongQuery albums(15, SongField::Album);
    albums.conditions[0].setString(songs[0].artist ? songs[0].artist->c_str() : u"");
    // Only success is required here; the number of albums is not compared.
    Check(fixture.tables->query(albums) == kSuccess);
    return 0;
}
