#pragma once
// One table opened for one operation: reads records (all, or those whose key equals values) into record
// structures, gathers distinct texts, inserts and clears. Lives on the stack; closed when destroyed.

#include "platform/Edb.h"
#include "songs/ContinuousBuffer.h"
#include "songs/SegmentedBuffer.h"
#include "songs/TableDeclaration.h"
#include "songs/Volume.h"

#include <cstdint>

namespace Parvel::Services::Media {

// The platform's handle of an open table. Its trace lines name it "Database", as its callers know it.
class DatabaseHandle {
public:
    explicit DatabaseHandle(const Volume& volume) : volume_(&volume) {}
    ~DatabaseHandle() { close(); }
    DatabaseHandle(const DatabaseHandle&) = delete;
    DatabaseHandle& operator=(const DatabaseHandle&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    // Opens the table by name in a sort order (or write order); false with the last error set.
    bool open(const char16_t* name, const platform::SORTORDERSPECEX* sortOrder);
    // Closes when open; false when the platform refused.
    bool close();

    // Reads the current record's properties into *buffer (grown by the platform; *size the largest yet).
    platform::CEOID readRecord(platform::WORD count, const platform::CEPROPID* ids, platform::BYTE** buffer,
                               platform::DWORD* size);
    platform::CEOID seekFromBeginning();
    platform::CEOID seekFromCurrent();
    platform::CEOID seekPropertiesEqual(const platform::CEPROPVAL* values, platform::WORD count, bool first);
    platform::CEOID writeRecord(platform::WORD count, const platform::CEPROPVAL* values);
    bool clearRecords();

private:
    const Volume* volume_;
    platform::CEHANDLE handle_ = nullptr;
    platform::CEOID oid_ = 0;
};

class TableAccess {
public:
    TableAccess(const TableSpec& spec, const Volume& volume) : spec_(&spec), volume_(&volume), database_(volume) {}
    ~TableAccess() { close(); }
    TableAccess(const TableAccess&) = delete;
    TableAccess& operator=(const TableAccess&) = delete;

    const TableSpec& spec() const { return *spec_; }
    bool isOpen() const { return database_.isOpen(); }

    // Opens the table (closing a handle still open) in a sort order, or its default order without one.
    bool open(const char16_t* name, const platform::SORTORDERSPECEX* sortOrder);
    void close();

    // Append the record pointers to pointers, storing the records in segments. A read that stops early (a
    // record that cannot be stored) still succeeds with the records read so far.
    bool readRecords(std::uint32_t mask, ContinuousBuffer& pointers, SegmentedBuffer& segments);
    bool readRecordsWhereValuesEqual(std::uint32_t mask, const platform::CEPROPVAL* keys, platform::WORD keyCount,
                                     ContinuousBuffer& pointers, SegmentedBuffer& segments);
    // The distinct values of the one text field of mask (exact, case-sensitive), not already in pointers.
    bool gatherStringFieldValuesSet(std::uint32_t mask, ContinuousBuffer& pointers, SegmentedBuffer& segments);
    bool gatherStringFieldValuesSetWhereValuesEqual(std::uint32_t mask, const platform::CEPROPVAL* keys,
                                                    platform::WORD keyCount, ContinuousBuffer& pointers,
                                                    SegmentedBuffer& segments);
    // Writes count packed record structures of the fields of mask; stops at the first refused record.
    bool insertRecords(std::uint32_t mask, std::uint32_t count, const void* records, std::uint32_t& inserted);
    bool clearRecords();

private:
    enum class Walk { All, Equal };
    bool read(const char16_t* caller, Walk walk, std::uint32_t mask, const platform::CEPROPVAL* keys,
              platform::WORD keyCount, ContinuousBuffer& pointers, SegmentedBuffer& segments);
    bool gather(const char16_t* caller, Walk walk, std::uint32_t mask, const platform::CEPROPVAL* keys,
                platform::WORD keyCount, ContinuousBuffer& pointers, SegmentedBuffer& segments);

    const TableSpec* spec_;
    const Volume* volume_;
    DatabaseHandle database_;
};

}  // namespace Parvel::Services::Media
