#pragma once
// Row values of the store's tables and property reads: a record's value of a tag, rows projected on columns,
// and the order tables sort by.

#include "StoreState.h"

#include <map>
#include <vector>

namespace platform::message_store {

// The value of `tag` from a property map, or the error value when it is missing.
const PropValue& Lookup(const std::map<ULONG, PropValue>& properties, ULONG tag);
// The values of the columns, in their order.
Row Project(const std::map<ULONG, PropValue>& properties, const std::vector<ULONG>& columns);
// A message's value of one tag; its entry id is one of its properties.
PropValue ValueOf(const EntryId& id, const MessageRecord& record, ULONG tag);
// A message's values of the columns, its entry id among them, without a copy of its other properties.
Row ProjectMessage(const EntryId& id, const MessageRecord& record, const std::vector<ULONG>& columns);
// The columns' places in tag order, for ProjectMessageInto.
std::vector<std::size_t> ColumnsByTag(const std::vector<ULONG>& columns);
// The same as ProjectMessage into a row that may hold an earlier row's values, whose strings' storage is reused;
// the message's properties are read in one ordered walk (`byTag` from ColumnsByTag).
void ProjectMessageInto(const EntryId& id, const MessageRecord& record, const std::vector<ULONG>& columns,
                        const std::vector<std::size_t>& byTag, Row& row);
// The order of table rows by one value: missing values first; then by the value of the tag's type.
bool Less(const PropValue& a, const PropValue& b);

}  // namespace platform::message_store
