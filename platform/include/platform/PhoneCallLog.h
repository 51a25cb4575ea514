#pragma once
// The phone's call log, as the phone library offers it: open it, seek to a record, read the current record,
// close it, all by handle. Record 0 is the newest call. Entries are typed: the texts are owned strings, absent
// when the phone recorded none. The log's own database is reached only to delete the first record with given
// start and end times, or every record. Calls placed with PhoneMakeCall are appended as outgoing calls.
// Every call is journalled and can be made to fail. Thread-safe.

#include "platform/Errors.h"
#include "platform/StoreFile.h"
#include "platform/Types.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Directions of a call.
enum class CallDirection : DWORD { Missed = 0, Incoming = 1, Outgoing = 2 };

// Flag bits of a call.
constexpr DWORD kCallOutgoing = 0x1;
constexpr DWORD kCallConnected = 0x2;
constexpr DWORD kCallEnded = 0x4;
constexpr DWORD kCallRoaming = 0x8;

struct CallLogEntry {
    std::uint64_t startTime = 0;  // FILETIME (UTC), 100-ns units since 1601
    std::uint64_t endTime = 0;
    CallDirection direction = CallDirection::Missed;
    DWORD flags = 0;
    DWORD callerIdType = 0;
    std::optional<std::u16string> number;
    std::optional<std::u16string> name;
    std::optional<std::u16string> nameType;
    std::optional<std::u16string> note;

    bool operator==(const CallLogEntry& other) const;
};

// An open call log; 0 is never a handle.
using CallLogHandle = std::uint32_t;

// Seek origins.
constexpr DWORD kCallLogSeekBeginning = 2;
constexpr DWORD kCallLogSeekEnd = 4;

constexpr HRESULT E_CALLLOG_FAIL = static_cast<HRESULT>(0x80004005u);
// No record at the position sought or read.
constexpr HRESULT E_CALLLOG_NO_RECORD = HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS);

// Ordinal 1: opens the log; the handle sees the records as they are at each call.
HRESULT PhoneOpenCallLog(CallLogHandle* log);
// Ordinal 4: moves to a record counted from the beginning (index) or back from the end (index 0 is the last,
// the oldest record); `reached` is the record's index from the beginning. No record there: E_CALLLOG_NO_RECORD.
HRESULT PhoneSeekCallLog(CallLogHandle log, DWORD origin, DWORD index, DWORD* reached);
// Ordinal 2: reads the current record and moves to the next.
HRESULT PhoneGetCallLogEntry(CallLogHandle log, CallLogEntry* entry);
// Ordinal 3: closes the handle (also when the close fails); a closed or unknown handle gives E_INVALIDARG.
HRESULT PhoneCloseCallLog(CallLogHandle log);

// The log's database: deletes the first record (from the newest) whose start and end times are those given;
// E_CALLLOG_NO_RECORD when none is.
HRESULT CallLogDeleteRecord(std::uint64_t startTime, std::uint64_t endTime);
// Deletes every record.
HRESULT CallLogDeleteAll();

}  // namespace platform

namespace platform::call_log_simulation {

enum class Call { Open, Seek, Read, Close, DeleteRecord, DeleteAll };

// Adds a call as the phone would: it becomes record 0. False when the log did not keep it.
bool AddCall(const CallLogEntry& entry);
// Many calls at once, as one step, the first one oldest (large fixtures). False (none added) when the log did
// not keep them.
bool AddCalls(const std::vector<CallLogEntry>& entries);
// Every record, newest first.
std::vector<CallLogEntry> Calls();

// The `nth` next call of that kind fails with `code`.
void InjectFailure(Call call, HRESULT code, int nth = 1);
// One line a call: "Open 1", "Seek 1 2 5", "Read 1", "Close 1", "DeleteRecord <start> <end>", "DeleteAll".
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::string> Journal();
void ClearJournal();
// Forgets every record, handle (numbering starts again at 1), failure and journal line, and closes the log file
// (keeping it).
void Reset();

// Fills the log from our seed text (UTF-8, one call a line, oldest first, fields separated by tabs):
//   call missed|incoming|outgoing <start> <end> <flags> [<number> [<name> [<name type> [<note>]]]]
// with the times in FILETIME units and the flags as a decimal number; a text field "-" is absent, other texts
// take the escapes \n, \r, \t, \\, \- (a lone dash) and \xHH. Empty lines and lines starting with "#" are
// skipped; a line that cannot be read is skipped and described in `errors` (when given) with its number.
// Answers the number of calls added.
std::size_t LoadSeed(std::string_view seed, std::vector<std::string>* errors);

// Keeps the log in an SQLite file from now on, locked for this process and readable by the user only: a new
// file is filled from the seed text, any other is read as it is; every change is then written through, one step
// each. A file that cannot be read is kept aside (status KeptAside, its new name in keptAs) and a new, empty log
// file made. A row that does not decode is left out (named in unreadableRows) and stays in the file as it is,
// even when the log is cleared; every other row is read. When the file cannot be had (status InUse: another
// process holds it; Failed), the log is left empty and refuses every change with an error.
StoreFileStatus UseLogFile(const std::filesystem::path& file, std::string_view seed);

}  // namespace platform::call_log_simulation
