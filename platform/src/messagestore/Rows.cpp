/*
 * Turns tagged property maps into rows with one value per requested column, and compares two
 * values for sorting. A plain property map is searched once per column. For a message the columns
 * are first ranked by tag, so that one forward walk over the ordered map fills the row. The entry
 * id is not looked up in the map: it comes from the id passed beside the record.
 */
#include "Rows.h"

#include <algorithm>
#include <numeric>

namespace platform::message_store {

// The reference points into the map or at a shared default value, so it must not outlive the map's
// entry.
const PropValue& Lookup(const std::map<ULONG, PropValue>& properties, ULONG tag) {
    static const PropValue kMissing;
    const auto found = properties.find(tag);
    return found == properties.end() ? kMissing : found->second;
}

Row Project(const std::map<ULONG, PropValue>& properties, const std::vector<ULONG>& columns) {
    Row row;
    row.reserve(columns.size());
    for (ULONG tag : columns) row.push_back(Lookup(properties, tag));
    return row;
}

PropValue ValueOf(const EntryId& id, const MessageRecord& record, ULONG tag) {
    return tag == mapi::tags::kEntryId ? PropValue::Binary(mapi::tags::kEntryId, id) : Lookup(record.properties, tag);
}

Row ProjectMessage(const EntryId& id, const MessageRecord& record, const std::vector<ULONG>& columns) {
    Row row;
    ProjectMessageInto(id, record, columns, ColumnsByTag(columns), row);
    return row;
}

std::vector<std::size_t> ColumnsByTag(const std::vector<ULONG>& columns) {
    std::vector<std::size_t> byTag(columns.size());
    std::iota(byTag.begin(), byTag.end(), std::size_t{0});
    // Columns with tags {30, 10, 20} give {1, 2, 0}; equal tags keep their column order.
    std::stable_sort(byTag.begin(), byTag.end(), [&](std::size_t a, std::size_t b) { return columns[a] < columns[b]; });
    return byTag;
}

namespace {

// A copy that leaves the target's storage for strings and bytes in place.
void Assign(PropValue& value, const PropValue& source) {
    value.tag = source.tag;
    value.number = source.number;
    value.time = source.time;
    if (source.text.empty()) {
        value.text.clear();
    } else {
        value.text = source.text;
    }
    if (source.bytes.empty()) {
        value.bytes.clear();
    } else {
        value.bytes = source.bytes;
    }
}

}  // namespace

void ProjectMessageInto(const EntryId& id, const MessageRecord& record, const std::vector<ULONG>& columns,
                        const std::vector<std::size_t>& byTag, Row& row) {
    static const PropValue kMissing;
    row.resize(columns.size());
    auto property = record.properties.begin();
    const auto end = record.properties.end();
    for (std::size_t column : byTag) {
        const ULONG tag = columns[column];
        PropValue& value = row[column];
        if (tag == mapi::tags::kEntryId) {
            // The row may still hold an earlier message's values, so the other fields are reset
            // too.
            value.tag = tag;
            value.number = 0;
            value.time = 0;
            value.text.clear();
            value.bytes.assign(id.begin(), id.end());
            continue;
        }
        while (property != end && property->first < tag) ++property;
        // The walk stops on a match without stepping past it, so a tag asked for twice is filled
        // both times. It cannot go back, so byTag must be in ascending tag order.
        Assign(value, property != end && property->first == tag ? property->second : kMissing);
    }
}

bool Less(const PropValue& a, const PropValue& b) {
    // Two missing values count as equal: neither is less.
    if (a.tag == mapi::kErrorTag || b.tag == mapi::kErrorTag) return a.tag == mapi::kErrorTag && b.tag != mapi::kErrorTag;
    switch (a.tag & 0xFFFF) {
        // Longs compare as unsigned: -1 becomes 4294967295 and sorts after 1.
        case mapi::kTypeLong: return static_cast<std::uint32_t>(a.number) < static_cast<std::uint32_t>(b.number);
        case mapi::kTypeBoolean: return a.number < b.number;
        case mapi::kTypeSysTime: return a.time < b.time;
        case mapi::kTypeUnicode: return a.text < b.text;
        default: return a.bytes < b.bytes;
    }
}

}  // namespace platform::message_store
