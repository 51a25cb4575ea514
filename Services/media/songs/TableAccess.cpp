/*
 * Wraps the Windows CE database (EDB) calls and turns property records into packed record
 * structures and back. Both kinds of read run through one loop that seeks, reads the current
 * record into a shared buffer, hands its values to a visitor and moves on. The visitor stores the
 * record in the caller's segments and its address in the caller's pointers. Both are only appended
 * to, so a caller can pass them from table to table and collect results across storages.
 */
#include "songs/TableAccess.h"

#include "songs/MvdbTrace.h"
#include "songs/RecordStruct.h"

#include <bitset>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Parvel::Services::Media {

using namespace platform;

namespace {

std::size_t BitCount(std::uint32_t mask) { return std::bitset<32>(mask).count(); }

}  // namespace

// ---- DatabaseHandle -------------------------------------------------------------------------------------------

bool DatabaseHandle::open(const char16_t* name, const SORTORDERSPECEX* sortOrder) {
    // An object id of 0 makes the platform find the table by name. With open flags of 0 a read
    // does not advance the position, so walks have to seek to the next record.
    CEOID oid = 0;
    handle_ = CeOpenDatabaseInSession(nullptr, &volume_->guid(), &oid, name, sortOrder, 0, nullptr);
    oid_ = handle_ ? oid : 0;
    return handle_ != nullptr;
}

bool DatabaseHandle::close() {
    if (!handle_) return true;
    const bool closed = CloseHandle(handle_) != 0;
    // The handle is dropped even when the platform refuses to close it, so a later close, such as
    // the destructor's, does not try it again.
    handle_ = nullptr;
    oid_ = 0;
    return closed;
}

CEOID DatabaseHandle::readRecord(WORD count, const CEPROPID* ids, BYTE** buffer, DWORD* size) {
    if (!handle_) {
        MvdbTrace(u"Database::readRecord(): db not open");
        return 0;
    }
    // The platform writes the number of properties read into this variable. CEDB_ALLOWREALLOC lets
    // it enlarge *buffer, which may move the block: pointers from an earlier read are dead after
    // this call, and the caller frees the last block with LocalFree.
    WORD read = count;
    const CEOID oid = CeReadRecordProps(handle_, CEDB_ALLOWREALLOC, &read, ids, buffer, size);
    if (oid == 0) MvdbTrace(u"CeReadRecordProps Failed:%u", GetLastError());
    return oid;
}

CEOID DatabaseHandle::seekFromBeginning() {
    if (!handle_) {
        MvdbTrace(u"Database::seekFromBeginning(): db not open");
        return 0;
    }
    return CeSeekDatabaseEx(handle_, CEDB_SEEK_BEGINNING, 0, 0, nullptr);
}

CEOID DatabaseHandle::seekFromCurrent() {
    if (!handle_) {
        MvdbTrace(u"Database::seekFromCurrent(): db not open");
        return 0;
    }
    return CeSeekDatabaseEx(handle_, CEDB_SEEK_CURRENT, 1, 0, nullptr);
}

CEOID DatabaseHandle::seekPropertiesEqual(const CEPROPVAL* values, WORD count, bool first) {
    if (!handle_) {
        MvdbTrace(u"Database::seekPropertiesEqual(): db not open");
        return 0;
    }
    // The first seek finds the start of the run of equal records, later ones step through it and
    // give 0 at its end. The values have to follow the properties of the sort order the table was
    // opened in.
    return CeSeekDatabaseEx(handle_, first ? CEDB_SEEK_VALUEFIRSTEQUAL : CEDB_SEEK_VALUENEXTEQUAL,
                            reinterpret_cast<DWORD_PTR>(values), count, nullptr);
}

CEOID DatabaseHandle::writeRecord(WORD count, const CEPROPVAL* values) {
    if (!handle_) {
        MvdbTrace(u"Database::writeRecord(): db not open");
        return 0;
    }
    const CEOID oid = CeWriteRecordProps(handle_, 0, count, values);
    if (oid == 0) MvdbTrace(u"::CeWriteRecordProps() Failed: %u", GetLastError());
    return oid;
}

bool DatabaseHandle::clearRecords() {
    if (!handle_) {
        MvdbTrace(u"Database::clearRecords(): db not open");
        return false;
    }
    // Deletes whatever record is first until a seek finds none, so no position has to survive a
    // deletion. A refused deletion ends the loop with the earlier records already gone.
    for (;;) {
        const CEOID oid = CeSeekDatabaseEx(handle_, CEDB_SEEK_BEGINNING, 0, 0, nullptr);
        if (oid == 0) return true;
        if (!CeDeleteRecord(handle_, oid)) {
            MvdbTrace(u"Database::clearRecords(): CeDeleteRecord Failed : %u", GetLastError());
            return false;
        }
    }
}

// ---- TableAccess ----------------------------------------------------------------------------------------------

bool TableAccess::open(const char16_t* name, const SORTORDERSPECEX* sortOrder) {
    // DatabaseHandle::open overwrites its handle without closing it, so one still open has to be
    // closed first.
    close();
    if (!volume_->mounted()) {
        MvdbTrace(u"EDB unmounted !");
        return false;
    }
    if (!database_.open(name, sortOrder)) {
        MvdbTrace(u"CeOpenDatabaseInSession Failed:%u", GetLastError());
        return false;
    }
    return true;
}

void TableAccess::close() {
    if (database_.isOpen() && !database_.close()) MvdbTrace(u"Failed to close edb database !");
}

bool TableAccess::readRecords(std::uint32_t mask, ContinuousBuffer& pointers, SegmentedBuffer& segments) {
    return read(u"TableAccess::readRecords()", Walk::All, mask, nullptr, 0, pointers, segments);
}

bool TableAccess::readRecordsWhereValuesEqual(std::uint32_t mask, const CEPROPVAL* keys, WORD keyCount,
                                              ContinuousBuffer& pointers, SegmentedBuffer& segments) {
    return read(u"TableAccess::readRecordsWhereValuesEqual()", Walk::Equal, mask, keys, keyCount, pointers, segments);
}

bool TableAccess::gatherStringFieldValuesSet(std::uint32_t mask, ContinuousBuffer& pointers,
                                             SegmentedBuffer& segments) {
    return gather(u"TableAccess::gatherStringFieldValuesSet()", Walk::All, mask, nullptr, 0, pointers, segments);
}

bool TableAccess::gatherStringFieldValuesSetWhereValuesEqual(std::uint32_t mask, const CEPROPVAL* keys,
                                                             WORD keyCount, ContinuousBuffer& pointers,
                                                             SegmentedBuffer& segments) {
    return gather(u"TableAccess::gatherStringFieldValuesSetWhereValuesEqual()", Walk::Equal, mask, keys, keyCount,
                  pointers, segments);
}

namespace {

// Walks the table (whole, or the key's matches) and hands each record's values to visit, which answers
// whether to go on. One property buffer serves the whole walk.
template <class Visit>
void WalkRecords(DatabaseHandle& database, bool equal, const CEPROPVAL* keys, WORD keyCount,
                 const std::vector<CEPROPID>& ids, Visit visit) {
    // A key without a match ends the walk before a buffer exists. A whole walk needs no such test,
    // since the first read of an empty table gives 0 and ends the loop.
    if (equal) {
        if (database.seekPropertiesEqual(keys, keyCount, true) == 0) return;
    } else {
        database.seekFromBeginning();
    }
    BYTE* buffer = nullptr;
    DWORD size = 0;
    const auto count = static_cast<WORD>(ids.size());
    while (database.readRecord(count, ids.data(), &buffer, &size)) {
        // The values lie in the buffer that the next read reuses, so visit has to take what it
        // needs before it returns.
        if (!visit(reinterpret_cast<const CEPROPVAL*>(buffer), ids.size())) break;
        const CEOID next = equal ? database.seekPropertiesEqual(keys, keyCount, false) : database.seekFromCurrent();
        if (next == 0) break;
    }
    LocalFree(buffer);
}

}  // namespace

bool TableAccess::read(const char16_t* caller, Walk walk, std::uint32_t mask, const CEPROPVAL* keys, WORD keyCount,
                       ContinuousBuffer& pointers, SegmentedBuffer& segments) {
    const std::u16string name(caller);
    if (!isOpen()) {
        MvdbTrace((name + u": Database not opened !").c_str());
        return false;
    }
    const std::vector<CEPROPID> ids = spec_->selectedProperties(mask);
    // Each selected field gives one id, so fewer ids than bits means a bit that is no field. On a
    // songs table mask 9 has two bits but selects only Title (8), and is refused.
    if (ids.size() != BitCount(mask)) {
        MvdbTrace((name + u": Illegal external field IDs ! %u").c_str(), mask);
        return false;
    }
    const std::uint32_t recordSize = spec_->fieldsSize(mask);
    WalkRecords(database_, walk == Walk::Equal, keys, keyCount, ids, [&](const CEPROPVAL* values, std::size_t count) {
        void* record = Table::EDBPropertyValuesToRecordStruct(values, count, recordSize, segments);
        return record && pointers.appendData(record, ContinuousBuffer::kReadGrowth);
    });
    return true;
}

bool TableAccess::gather(const char16_t* caller, Walk walk, std::uint32_t mask, const CEPROPVAL* keys,
                         WORD keyCount, ContinuousBuffer& pointers, SegmentedBuffer& segments) {
    const std::u16string name(caller);
    const std::vector<CEPROPID> ids = spec_->selectedProperties(mask);
    // The id count alone would let a stray bit pass beside a real field.
    if (ids.size() != 1 || BitCount(mask) != 1) {
        MvdbTrace((name + u": Only one external field id is required ! %u").c_str(), mask);
        return false;
    }
    if (TypeOfProperty(ids[0]) != CEVT_LPWSTR) {
        MvdbTrace((name + u": Queried field must be string typed !").c_str());
        return false;
    }
    if (!isOpen()) {
        MvdbTrace((name + u": Database not opened !").c_str());
        return false;
    }
    // The values already gathered, from earlier storages too, so that the set stays distinct across them.
    std::unordered_set<std::u16string_view> seen;
    // The set holds views, not copies, so the record texts have to stay in place during the walk.
    for (const void* record : pointers) seen.insert(RecordText(record, 0));
    WalkRecords(database_, walk == Walk::Equal, keys, keyCount, ids, [&](const CEPROPVAL* values, std::size_t) {
        // Missing and null values are gathered as the empty text, so together they make a single
        // entry.
        CEPROPVAL value = values[0];
        if ((value.wFlags & CEDB_PROPNOTFOUND) || !value.val.lpwstr) {
            value.wFlags = 0;
            value.val.lpwstr = u"";
        }
        if (seen.count(value.val.lpwstr)) return true;
        void* record = Table::EDBPropertyValuesToRecordStruct(&value, 1, sizeof(void*), segments);
        if (!record || !pointers.appendData(record, ContinuousBuffer::kReadGrowth)) return false;
        // The view is taken from the stored record, since the text in value can lie in the read
        // buffer, which the next read overwrites.
        seen.insert(RecordText(record, 0));
        return true;
    });
    return true;
}

bool TableAccess::insertRecords(std::uint32_t mask, std::uint32_t count, const void* records,
                                std::uint32_t& inserted) {
    inserted = 0;
    if (!isOpen()) {
        MvdbTrace(u"TableAccess::insertRecords(): Database not opened !");
        return false;
    }
    const std::vector<CEPROPID> ids = spec_->selectedProperties(mask);
    if (ids.size() != BitCount(mask)) {
        MvdbTrace(u"TableAccess::insertRecords(): Error Field IDs: %u", mask);
        return false;
    }
    // The values keep their property ids from record to record; each field's slot is worked out once.
    std::vector<CEPROPVAL> values(ids.size());
    std::vector<std::uint32_t> offsets(ids.size());
    // Slots follow each other in table order without padding. For songs mask 648 (Title, Selector,
    // Track) and 8-byte pointers the offsets are 0, 8 and 12, and recordSize is 16.
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        values[i].propid = ids[i];
        offsets[i] = offset;
        offset += RecordSlotSize(ids[i]);
    }
    const std::uint32_t recordSize = spec_->fieldsSize(mask);
    for (std::uint32_t r = 0; r < count; ++r) {
        const auto* record = static_cast<const unsigned char*>(records) + std::size_t{r} * recordSize;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (TypeOfProperty(ids[i]) == CEVT_LPWSTR) {
                values[i].val.lpwstr = RecordText(record, offsets[i]);
            } else {
                values[i].val.iVal = RecordInteger(record, offsets[i]);
            }
        }
        // Records written before a refusal stay in the table; inserted tells how many there are.
        if (database_.writeRecord(static_cast<WORD>(values.size()), values.data()) == 0) {
            MvdbTrace(u"EDB database write record failed !");
            return false;
        }
        ++inserted;
    }
    return true;
}

bool TableAccess::clearRecords() {
    if (!isOpen()) {
        MvdbTrace(u"TableAccess::clearRecords(): Database not opened !");
        return false;
    }
    return database_.clearRecords();
}

}  // namespace Parvel::Services::Media
