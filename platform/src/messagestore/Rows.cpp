#include "Rows.h"

namespace platform::message_store {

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
    ProjectMessageInto(id, record, columns, row);
    return row;
}

void ProjectMessageInto(const EntryId& id, const MessageRecord& record, const std::vector<ULONG>& columns, Row& row) {
    row.resize(columns.size());
    for (std::size_t column = 0; column < columns.size(); ++column) {
        PropValue& value = row[column];
        if (columns[column] != mapi::tags::kEntryId) {
            value = Lookup(record.properties, columns[column]);
            continue;
        }
        value.tag = mapi::tags::kEntryId;
        value.number = 0;
        value.time = 0;
        value.text.clear();
        value.bytes.assign(id.begin(), id.end());
    }
}

bool Less(const PropValue& a, const PropValue& b) {
    if (a.tag == mapi::kErrorTag || b.tag == mapi::kErrorTag) return a.tag == mapi::kErrorTag && b.tag != mapi::kErrorTag;
    switch (a.tag & 0xFFFF) {
        case mapi::kTypeLong: return static_cast<std::uint32_t>(a.number) < static_cast<std::uint32_t>(b.number);
        case mapi::kTypeBoolean: return a.number < b.number;
        case mapi::kTypeSysTime: return a.time < b.time;
        case mapi::kTypeUnicode: return a.text < b.text;
        default: return a.bytes < b.bytes;
    }
}

}  // namespace platform::message_store
