#pragma once
// The embedded database (EDB): volumes of named tables whose records are sets of typed properties, read in the
// order of a declared sort order. Each volume is one SQLite file; a table is an SQL table with one column per
// declared property, and each declared sort order is an index over its properties.
//
// Orders: integers compare as signed 32-bit values, texts by their UTF-16 code units (ordinal, case-sensitive),
// an absent property lowest; a descending property reverses that order (absent then comes last). Records whose
// keys are equal come in the order they were written.
// Failures: each call returns 0 (or null) and sets the thread's last error (platform/LastError.h):
//   ERROR_FILE_NOT_FOUND     the volume file or the named table does not exist
//   ERROR_INVALID_HANDLE     an unknown volume or a closed table handle
//   ERROR_INVALID_PARAMETER  a sort order the table does not declare, an undeclared property, a bad argument
//   ERROR_ALREADY_EXISTS     a table of that name exists, or a write breaks a unique sort order
//   ERROR_NO_MORE_ITEMS      no (further) record at the position asked for
//   ERROR_INSUFFICIENT_BUFFER a read into a buffer too small without CEDB_ALLOWREALLOC
//   ERROR_GEN_FAILURE        the file is not a volume or cannot be read or written
// One mount table serves the whole process: mounting a file that is already mounted gives the same volume id,
// and it stays mounted until every mount of it is undone. Every open reads the file as it is at that moment,
// so writes made through another mount of the file (another program) are seen by the next seek.
// Handles are not shared between threads; the mount table is thread-safe.

#include "platform/Errors.h"
#include "platform/FileFlags.h"
#include "platform/LastError.h"
#include "platform/Types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD_PTR = std::uintptr_t;
using CEOID = DWORD;
using CEPROPID = DWORD;

// A mounted volume's id; all zero for none.
struct CEGUID {
    DWORD Data1 = 0;
    DWORD Data2 = 0;
    DWORD Data3 = 0;
    DWORD Data4 = 0;
};


// Value types, the low word of a property id.
constexpr WORD CEVT_I4 = 3;
constexpr WORD CEVT_LPWSTR = 31;
constexpr CEPROPID MakePropertyId(WORD index, WORD type) { return (CEPROPID{index} << 16) | type; }
constexpr WORD TypeOfProperty(CEPROPID id) { return static_cast<WORD>(id & 0xFFFFu); }

// A property value; wFlags holds CEDB_PROPNOTFOUND when a read found no value for the id.
constexpr WORD CEDB_PROPNOTFOUND = 0x0400;
union CEVALUNION {
    LONG iVal;
    const char16_t* lpwstr;
};
struct CEPROPVAL {
    CEPROPID propid = 0;
    WORD wLenData = 0;
    WORD wFlags = 0;
    CEVALUNION val{};
};

// Sort orders, version 2: 1 to CEDB_MAXSORTPROP properties.
constexpr WORD SORTORDERSPECEX_VERSION = 2;
constexpr WORD CEDB_MAXSORTPROP = 16;
constexpr DWORD CEDB_SORT_DESCENDING = 0x00000001;
constexpr WORD CEDB_SORT_UNIQUE = 0x0200;
struct SORTORDERSPECEX {
    WORD wVersion = SORTORDERSPECEX_VERSION;
    WORD wNumProps = 0;
    WORD wKeyFlags = 0;
    WORD wReserved = 0;
    CEPROPID rgPropID[CEDB_MAXSORTPROP] = {};
    DWORD rgdwFlags[CEDB_MAXSORTPROP] = {};
};

// Creating a table.
constexpr WORD CEPROPSPEC_VERSION = 1;
struct CEPROPSPEC {
    WORD wVersion = CEPROPSPEC_VERSION;
    CEPROPID propid = 0;
    DWORD dwFlags = 0;
    const char16_t* pwszPropName = nullptr;
};
constexpr WORD CEDBASEINFOEX_VERSION = 2;
constexpr std::size_t CEDB_MAXDBASENAMELEN = 128;
constexpr std::size_t CEDB_MAXSORTORDER = 16;
constexpr DWORD CEDB_VALIDNAME = 0x0001;
constexpr DWORD CEDB_VALIDTYPE = 0x0002;
constexpr DWORD CEDB_VALIDSORTSPEC = 0x0004;
constexpr DWORD CEDB_VALIDDBFLAGS = 0x0010;
struct CEDBASEINFOEX {
    WORD wVersion = CEDBASEINFOEX_VERSION;
    WORD wNumSortOrder = 0;
    DWORD dwFlags = 0;
    char16_t szDbaseName[CEDB_MAXDBASENAMELEN] = {};
    DWORD dwDbaseType = 0;
    SORTORDERSPECEX rgSortSpecs[CEDB_MAXSORTORDER] = {};
};

// Mounting.
struct CEVOLUMEOPTIONS {
    WORD wVersion = 1;
    DWORD cbBufferSize = 0;
    DWORD dwFlags = 0;
};

// Seeks.
constexpr DWORD CEDB_SEEK_BEGINNING = 0x00000002;
constexpr DWORD CEDB_SEEK_CURRENT = 0x00000008;
constexpr DWORD CEDB_SEEK_VALUEFIRSTEQUAL = 0x00000020;
constexpr DWORD CEDB_SEEK_VALUENEXTEQUAL = 0x00000080;

// Reads: the buffer may be reallocated (with realloc; freed with LocalFree).
constexpr DWORD CEDB_ALLOWREALLOC = 0x00000001;

struct EdbOpenTable;
using CEHANDLE = EdbOpenTable*;

// Mounts the volume file at a device path; only OPEN_EXISTING is accepted (a volume is never created here).
BOOL CeMountDBVolEx(CEGUID* volume, const char16_t* path, const CEVOLUMEOPTIONS* options, DWORD creation);
BOOL CeUnmountDBVol(const CEGUID* volume);
// Creates a table with the properties that its records may hold and its sort orders (the mask's
// CEDB_VALIDSORTSPEC bit decides whether wNumSortOrder counts). Returns the table's object id.
CEOID CeCreateDatabaseWithProps(const CEGUID* volume, const CEDBASEINFOEX* info, DWORD propertyCount,
                                const CEPROPSPEC* properties);
// Opens a table by name (oid 0) in one of its declared sort orders, or in write order without one.
// The session, flags and notification arguments of the platform are not modelled.
CEHANDLE CeOpenDatabaseInSession(void* session, const CEGUID* volume, CEOID* oid, const char16_t* name,
                                 const SORTORDERSPECEX* sortOrder, DWORD flags, void* notify);
// Moves to a record and returns its object id: the first (BEGINNING), the next (CURRENT with value 1), the
// first whose leading sort properties equal values[0..count) (VALUEFIRSTEQUAL) or the next such
// (VALUENEXTEQUAL). Equal seeks read the sort order's index, never the whole table.
CEOID CeSeekDatabaseEx(CEHANDLE table, DWORD seekType, DWORD_PTR value, WORD valueCount, DWORD* index);
// Reads the current record's properties propertyIds[0..*count) (all declared ones, in declaration order, when
// propertyIds is null) into *buffer: *count CEPROPVALs followed by their texts. The buffer (of *size bytes) is
// grown with realloc when CEDB_ALLOWREALLOC is given and too small.
CEOID CeReadRecordProps(CEHANDLE table, DWORD flags, WORD* count, const CEPROPID* propertyIds, BYTE** buffer,
                        DWORD* size);
// Writes a new record (oid 0) of count values and returns its object id (0: see GetLastError, ERROR_DISK_FULL
// for a full disk). A write or delete that succeeds is on disk when it returns, unless a transaction is open.
CEOID CeWriteRecordProps(CEHANDLE table, CEOID oid, WORD count, const CEPROPVAL* values);
BOOL CeDeleteRecord(CEHANDLE table, CEOID oid);
// Closes a table handle; the handle is released even when the close reports failure.
BOOL CloseHandle(CEHANDLE table);
// Groups every write and delete made on the volume, by any handle, until CeEndTransaction into one step (one at
// a time per volume; sessions are not modelled, so the volume stands for the session). The thread that begins it
// ends it; other threads' calls on the volume wait until it ends. After a failed write the
// transaction's later writes fail with the same error. CeEndTransaction keeps them all (commit) or none: it
// fails, keeping none, when a write failed or the commit did (its last error says why, ERROR_DISK_FULL for a
// full disk). A transaction left open when the volume is unmounted keeps nothing.
BOOL CeBeginTransaction(const CEGUID* volume);
BOOL CeEndTransaction(const CEGUID* volume, BOOL commit);

// ---- Tests and simulations --------------------------------------------------------------------------------
enum class EdbCall { Mount, Unmount, CreateDatabase, Open, Seek, Read, Write, Delete, Close, BeginTransaction,
                     EndTransaction };

// While on, every call is noted in the journal with its outcome (off at start).
void RecordEdbCalls(bool on);
// The calls noted since the journal was last cleared.
struct EdbJournalEntry {
    EdbCall call;
    bool succeeded;
    DWORD error;  // the last error set by a failed call, 0 otherwise
};
std::vector<EdbJournalEntry> EdbJournal();
void ClearEdbJournal();
// The next call of this kind, after skipping `skip` of them, fails with error (and changes nothing).
void InjectEdbFailure(EdbCall call, DWORD error, unsigned skip = 0);
// Forgets injected failures and the journal, and stops recording.
void ResetEdbSimulation();

}  // namespace platform
