#pragma once
// What the song tables know of each table of the volume: its name, its fields (external field id, property id,
// size in a record structure) and its sort orders. Callers name fields by external field ids, single bits
// (2, 4, 8, ...); a field mask is the OR of the ids wanted. Constant after construction.

#include "platform/Edb.h"

#include <cstdint>
#include <vector>

namespace Parvel::Services::Media {

struct FieldSpec {
    std::uint32_t externalFieldId;
    platform::CEPROPID edbPropertyId;
    std::uint32_t size;  // bytes in a record structure: a text is a pointer slot
};

// The size a value of this property type takes in a record structure.
std::uint32_t RecordSlotSize(platform::CEPROPID propertyId);

class TableSpec {
public:
    // Fields take the external id 2^(index+1) and property id (index << 16) | type, in the order of types.
    TableSpec(const char16_t* name, const std::vector<platform::WORD>& types,
              std::vector<platform::SORTORDERSPECEX> sortOrders);
    virtual ~TableSpec() = default;

    const char16_t* name() const { return name_; }
    const std::vector<FieldSpec>& fields() const { return fields_; }
    std::uint32_t sortOrderCount() const { return static_cast<std::uint32_t>(sortOrders_.size()); }

    // The field's property id; 0 with a trace line for an id the table does not have.
    platform::CEPROPID getEDBPropertyID(std::uint32_t externalFieldId) const;
    // The field with this external id, or null.
    const FieldSpec* field(std::uint32_t externalFieldId) const;
    // How many of the table's fields mask selects.
    std::uint32_t fieldCount(std::uint32_t mask) const;
    // Bytes of a record structure holding the fields of mask.
    std::uint32_t fieldsSize(std::uint32_t mask) const;
    // Offset of a field in a record structure holding the fields of mask.
    std::uint32_t fieldOffset(std::uint32_t mask, std::uint32_t externalFieldId) const;
    // The sort order at index; null with a trace line beyond the last.
    const platform::SORTORDERSPECEX* sortSpec(std::uint32_t index) const;
    // The property ids of the fields that mask selects, in table order.
    std::vector<platform::CEPROPID> selectedProperties(std::uint32_t mask) const;

protected:
    // Adds the songs tables' unused eleventh entry (external id 0, so no mask selects it).
    void addEmptyField() { fields_.push_back({0, 0, 0}); }

private:
    const char16_t* name_;
    std::vector<FieldSpec> fields_;
    std::vector<platform::SORTORDERSPECEX> sortOrders_;
};

// The songs tables (one per storage; the description's own name is "device", the device's own table).
class SongTableSpec final : public TableSpec {
public:
    SongTableSpec();
    ~SongTableSpec() override = default;
};

// Songs fields by external id.
namespace SongField {
constexpr std::uint32_t Path = 2, Album = 4, Title = 8, Artist = 16, Genre = 32, Composer = 64, Selector = 128,
                        State = 256, Track = 512, AlbumArt = 1024;
}

TableSpec NowPlayingSpec();         // "nowplaying", table id 2
TableSpec UserPlaylistSpec();       // "user_playlist", table id 3
TableSpec UserPlaylistTitleSpec();  // "user_playlist_title", table id 4
TableSpec GroupInfoSpec();          // "group_info", no table id

// A sort order of version 2 over properties; flags per property (CEDB_SORT_DESCENDING) as given.
platform::SORTORDERSPECEX SortOrder(const std::vector<platform::CEPROPID>& properties, platform::WORD keyFlags = 0,
                                    const std::vector<platform::DWORD>& flags = {});

}  // namespace Parvel::Services::Media
