/*
 * Turns the record structures of table reads into shared song and playlist objects, and packs
 * songs back into now-playing records for an insert. Fields are located by asking a table's spec
 * for an offset under a mask, so the mask must be the one the record was read, or will be written,
 * with. Reading sends the texts that tend to repeat through SharedTexts, which must be passed
 * along from record to record to have any effect. Packing stores only pointers to the songs'
 * texts.
 */
#include "library/SongRecords.h"

#include "songs/RecordStruct.h"
#include "songs/TableDeclaration.h"

#include "platform/Text.h"

#include <cstring>
#include <limits>

namespace Parvel::database {
namespace {

using Services::Media::RecordInteger;
using Services::Media::RecordText;
namespace SongField = Services::Media::SongField;

// Each spec is built once, on first use, and then only asked for offsets, as this happens for
// every field of every record.
const Services::Media::TableSpec& Songs() {
    static const Services::Media::SongTableSpec spec;
    return spec;
}

const Services::Media::TableSpec& NowPlaying() {
    static const Services::Media::TableSpec spec = Services::Media::NowPlayingSpec();
    return spec;
}

const Services::Media::TableSpec& Playlists() {
    static const Services::Media::TableSpec spec = Services::Media::UserPlaylistSpec();
    return spec;
}

const char16_t* SongText(const void* record, std::uint32_t field) {
    return RecordText(record, Songs().fieldOffset(kSongMask, field));
}

const char16_t* NowPlayingText(const void* record, std::uint32_t field) {
    return RecordText(record, NowPlaying().fieldOffset(kNowPlayingReadMask, field));
}

// Now-playing fields by external id.
namespace NowPlayingField {
// The ids are also mask bits: Path to ArtPath add up to 252, the read mask, and Position's 2 makes
// 254, the write mask. A field added here needs its bit in the masks too.
constexpr std::uint32_t Position = 2, Path = 4, PlayOrder = 8, Album = 16, Title = 32, Artist = 64, ArtPath = 128;
}

// Record structures never hold a null text.
const char16_t* TextOf(const BString& text) { return text.data() != nullptr ? text.data() : u""; }

}  // namespace

BString SharedTexts::operator()(const char16_t* text) {
    if (text == nullptr) return BString(text);  // reported as any null text is, and left out of the table
    // Looks up by a view of the record's text, so a text seen before costs no new string.
    const auto found = texts_.find(std::u16string_view(text));
    if (found != texts_.end()) return found->second;
    BString shared(text);
    // The key views the new string's own units, not the caller's text, so it lasts as long as its
    // entry. It is taken before the move, and moving the string must leave those units in place.
    const std::u16string_view units = Bstrlib::View(shared);
    return texts_.emplace(units, std::move(shared)).first->second;
}

// Titles and file paths differ from song to song: sharing would only add a look-up to each.
std::shared_ptr<MusicInfo> SongOfRecord(const void* record, SharedTexts& texts) {
    auto song = std::make_shared<MusicInfo>();
    song->ArtPath = texts(SongText(record, SongField::AlbumArt));
    song->Artist = texts(SongText(record, SongField::Artist));
    song->Title = BString(SongText(record, SongField::Title));
    song->Album = texts(SongText(record, SongField::Album));
    song->Genre = texts(SongText(record, SongField::Genre));
    song->Composer = texts(SongText(record, SongField::Composer));
    song->FilePath = BString(SongText(record, SongField::Path));
    song->State = RecordInteger(record, Songs().fieldOffset(kSongMask, SongField::State));
    return song;
}

// Genre, Composer and State keep their defaults, as the fields read here do not include them.
// playOrder is written without a test, so it must not be null.
std::shared_ptr<MusicInfo> NowPlayingSongOfRecord(const void* record, std::int32_t* playOrder, SharedTexts& texts) {
    auto song = std::make_shared<MusicInfo>();
    song->ArtPath = texts(NowPlayingText(record, NowPlayingField::ArtPath));
    song->Artist = texts(NowPlayingText(record, NowPlayingField::Artist));
    song->Title = BString(NowPlayingText(record, NowPlayingField::Title));
    song->Album = texts(NowPlayingText(record, NowPlayingField::Album));
    song->FilePath = BString(NowPlayingText(record, NowPlayingField::Path));
    *playOrder = RecordInteger(record, NowPlaying().fieldOffset(kNowPlayingReadMask, NowPlayingField::PlayOrder));
    return song;
}

std::shared_ptr<PlaylistInfo> PlaylistOfRecord(const void* record, std::int32_t* id) {
    const Services::Media::TableSpec& spec = Playlists();
    auto playlist = std::make_shared<PlaylistInfo>();
    playlist->Name = BString(RecordText(record, spec.fieldOffset(kPlaylistMask, 2)));
    // Kind 1 alone sets the flag; other values read as false.
    playlist->IsWmp = RecordInteger(record, spec.fieldOffset(kPlaylistMask, 4)) == 1;
    *id = RecordInteger(record, spec.fieldOffset(kPlaylistMask, 8));
    playlist->PLPath = BString(RecordText(record, spec.fieldOffset(kPlaylistMask, 16)));
    // PlaylistIdOfKey reverses this text: id 7 gives "ID7", whose digits from the third character
    // on read as 7 again.
    playlist->UID = BString(platform::Format(u"ID%d", *id).c_str());
    return playlist;
}

BString NameOfRecord(const void* record) { return BString(RecordText(record, 0)); }

// Every song must be non-null, and playOrder needs at least one value per song, since both are
// read by the same index without a test. The size of bytes_ depends on recordSize_ being declared,
// and so initialised, before it.
NowPlayingRecords::NowPlayingRecords(const std::vector<std::shared_ptr<MusicInfo>>& songs,
                                     const std::vector<std::int32_t>& playOrder)
    : recordSize_(NowPlaying().fieldsSize(kNowPlayingWriteMask)),
      bytes_(songs.size() * recordSize_),
      count_(static_cast<std::uint32_t>(songs.size())) {
    const Services::Media::TableSpec& spec = NowPlaying();
    // Each field's place in a record, worked out once for all the songs.
    const auto offsetOf = [&](std::uint32_t field) { return spec.fieldOffset(kNowPlayingWriteMask, field); };
    const std::size_t position = offsetOf(NowPlayingField::Position), path = offsetOf(NowPlayingField::Path),
                      order = offsetOf(NowPlayingField::PlayOrder), album = offsetOf(NowPlayingField::Album),
                      title = offsetOf(NowPlayingField::Title), artist = offsetOf(NowPlayingField::Artist),
                      artPath = offsetOf(NowPlayingField::ArtPath);
    for (std::size_t i = 0; i < songs.size(); ++i) {
        const MusicInfo& song = *songs[i];
        unsigned char* record = bytes_.data() + i * recordSize_;
        // Copies by bytes because a field's place in a packed record need not suit its type's
        // alignment. The type of the value decides how many bytes are written, so integers must be
        // exactly 32 bits and texts must arrive as pointers.
        const auto put = [record](std::size_t offset, const auto& value) {
            std::memcpy(record + offset, &value, sizeof value);
        };
        // The position counts from 0 in list order; the play-order value comes from the caller and
        // may differ from it.
        put(position, static_cast<std::int32_t>(i));
        put(path, TextOf(song.FilePath));
        put(order, playOrder[i]);
        put(album, TextOf(song.Album));
        put(title, TextOf(song.Title));
        put(artist, TextOf(song.Artist));
        put(artPath, TextOf(song.ArtPath));
    }
}

// The request only points into bytes_, so this object, and the songs behind its texts, must live
// until the insert is done.
Services::Media::InsertRequest NowPlayingRecords::request() const {
    Services::Media::InsertRequest request;
    request.tableId = Services::Media::kNowPlayingTable;
    request.mask = kNowPlayingWriteMask;
    request.recordCount = count_;
    request.records = bytes_.data();
    return request;
}

std::int32_t PlaylistIdOfKey(const BString& key) {
    const std::u16string_view text = Bstrlib::View(key);
    std::int64_t id = 0;
    // The first two characters are skipped unchecked and reading stops at the first non-digit:
    // "ID42" gives 4, then 42, and "ID12x" gives 12.
    for (std::size_t i = 2; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        id = id * 10 + (text[i] - u'0');
        // Tested after each digit, so the 64-bit sum never gets near overflowing; "ID2147483648"
        // gives 0 instead of wrapping to a negative id.
        if (id > std::numeric_limits<std::int32_t>::max()) return 0;
    }
    return static_cast<std::int32_t>(id);
}

}  // namespace Parvel::database
