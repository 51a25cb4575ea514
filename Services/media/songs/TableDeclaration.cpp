/*
 * Builds the constant descriptions of the tables and answers questions about field masks. The
 * constructor turns a list of property types into fields whose external id, property id and size
 * follow from position and type. The mask methods walk the fields in that same order, so property
 * ids, sizes and offsets agree on the layout of a record structure.
 */
#include "songs/TableDeclaration.h"

#include "songs/MvdbTrace.h"

namespace Parvel::Services::Media {

using namespace platform;

namespace {
constexpr CEPROPID Text(WORD index) { return MakePropertyId(index, CEVT_LPWSTR); }
constexpr CEPROPID Integer(WORD index) { return MakePropertyId(index, CEVT_I4); }
constexpr WORD kDouble = 5, kFileTime = 64, kBlob = 65;
}  // namespace

std::uint32_t RecordSlotSize(CEPROPID propertyId) {
    switch (TypeOfProperty(propertyId)) {
    case CEVT_LPWSTR:
        return sizeof(void*);
    case kDouble:
    case kFileTime:
    case kBlob:
        return 8;
    default:
        return 4;
    }
}

SORTORDERSPECEX SortOrder(const std::vector<CEPROPID>& properties, WORD keyFlags, const std::vector<DWORD>& flags) {
    SORTORDERSPECEX order;
    order.wKeyFlags = keyFlags;
    for (std::size_t i = 0; i < properties.size() && i < CEDB_MAXSORTPROP; ++i) {
        order.rgPropID[i] = properties[i];
        // A property without a flag gets 0, which sorts ascending; properties beyond
        // CEDB_MAXSORTPROP are dropped.
        order.rgdwFlags[i] = i < flags.size() ? flags[i] : 0;
        ++order.wNumProps;
    }
    return order;
}

TableSpec::TableSpec(const char16_t* name, const std::vector<WORD>& types, std::vector<SORTORDERSPECEX> sortOrders)
    : name_(name), sortOrders_(std::move(sortOrders)) {
    for (std::size_t index = 0; index < types.size(); ++index) {
        const CEPROPID id = MakePropertyId(static_cast<WORD>(index), types[index]);
        // Index 0 gets external id 2 and index 8 gets 512. The shift runs out of 32 bits at index
        // 31, so a table can have at most 31 fields.
        fields_.push_back({2u << index, id, RecordSlotSize(id)});
    }
}

const FieldSpec* TableSpec::field(std::uint32_t externalFieldId) const {
    // The empty entry of the songs tables has id 0 and would match in the loop.
    if (externalFieldId == 0) return nullptr;
    for (const FieldSpec& field : fields_) {
        if (field.externalFieldId == externalFieldId) return &field;
    }
    return nullptr;
}

CEPROPID TableSpec::getEDBPropertyID(std::uint32_t externalFieldId) const {
    if (const FieldSpec* found = field(externalFieldId)) return found->edbPropertyId;
    MvdbTrace(u"TableSpec::getEDBPropertyID(): Illegal external field id:%u .", externalFieldId);
    return 0;
}

std::uint32_t TableSpec::fieldCount(std::uint32_t mask) const {
    std::uint32_t count = 0;
    for (const FieldSpec& field : fields_) {
        if (mask & field.externalFieldId) ++count;
    }
    return count;
}

std::uint32_t TableSpec::fieldsSize(std::uint32_t mask) const {
    std::uint32_t size = 0;
    for (const FieldSpec& field : fields_) {
        if (mask & field.externalFieldId) size += field.size;
    }
    return size;
}

// Sums the selected fields ahead of the wanted one: with songs mask 524 (Album, Title, Track) and
// 8-byte pointers, Track lies at 16. The field is not checked against mask, so callers make sure
// that it is selected.
std::uint32_t TableSpec::fieldOffset(std::uint32_t mask, std::uint32_t externalFieldId) const {
    std::uint32_t offset = 0;
    for (const FieldSpec& field : fields_) {
        if (field.externalFieldId == externalFieldId) break;
        if (mask & field.externalFieldId) offset += field.size;
    }
    return offset;
}

const SORTORDERSPECEX* TableSpec::sortSpec(std::uint32_t index) const {
    if (index >= sortOrders_.size()) {
        MvdbTrace(u"TableSpec::sortSpec(): Illegal Index : %u/%u", index, sortOrderCount());
        return nullptr;
    }
    return &sortOrders_[index];
}

std::vector<CEPROPID> TableSpec::selectedProperties(std::uint32_t mask) const {
    std::vector<CEPROPID> ids;
    for (const FieldSpec& field : fields_) {
        if (mask & field.externalFieldId) ids.push_back(field.edbPropertyId);
    }
    return ids;
}

// View_PlaylistSongs opens the songs tables in an order equal to the unique path order at index 0,
// so a change to one calls for the same change in the other.
SongTableSpec::SongTableSpec()
    : TableSpec(u"device",
                {CEVT_LPWSTR, CEVT_LPWSTR, CEVT_LPWSTR, CEVT_LPWSTR, CEVT_LPWSTR, CEVT_LPWSTR, CEVT_I4, CEVT_I4,
                 CEVT_I4, CEVT_LPWSTR},
                {SortOrder({Text(0)}, CEDB_SORT_UNIQUE), SortOrder({Text(3)}), SortOrder({Text(1)}),
                 SortOrder({Text(4)}), SortOrder({Text(5)}), SortOrder({Integer(7)}, 0, {CEDB_SORT_DESCENDING}),
                 SortOrder({Text(3), Text(1)}), SortOrder({Text(4), Text(3)}), SortOrder({Text(4), Text(1)}),
                 SortOrder({Text(5), Text(3)}), SortOrder({Text(5), Text(1)}),
                 SortOrder({Text(4), Text(3), Text(1)})}) {
    addEmptyField();
}

TableSpec NowPlayingSpec() {
    return TableSpec(u"nowplaying", {CEVT_I4, CEVT_LPWSTR, CEVT_I4, CEVT_LPWSTR, CEVT_LPWSTR, CEVT_LPWSTR, CEVT_LPWSTR},
                     {SortOrder({Integer(0)}, CEDB_SORT_UNIQUE)});
}

TableSpec UserPlaylistSpec() {
    return TableSpec(u"user_playlist", {CEVT_LPWSTR, CEVT_I4, CEVT_I4, CEVT_LPWSTR},
                     {SortOrder({Text(0)}), SortOrder({Integer(1), Text(0)})});
}

// A seek by the first integer alone finds its whole run of entries, in ascending order of the
// second.
TableSpec UserPlaylistTitleSpec() {
    return TableSpec(u"user_playlist_title", {CEVT_I4, CEVT_I4, CEVT_LPWSTR, CEVT_LPWSTR},
                     {SortOrder({Integer(0), Integer(1)}, CEDB_SORT_UNIQUE)});
}

// Unique over the type and the name, so a type lists each name once, in sorted order.
TableSpec GroupInfoSpec() {
    return TableSpec(u"group_info", {CEVT_LPWSTR, CEVT_I4, CEVT_LPWSTR},
                     {SortOrder({Integer(1), Text(2)}, CEDB_SORT_UNIQUE)});
}

}  // namespace Parvel::Services::Media
