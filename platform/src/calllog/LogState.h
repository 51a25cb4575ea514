#pragma once
// The process's call log: its records (oldest first, so record 0 is the last one), the open handles with their
// positions, the journal and failures, and the file it is written through to, under one lock.

#include "../machine/FailureInjection.h"
#include "../machine/Journal.h"
#include "../machine/JournalLine.h"
#include "LogFile.h"
#include "platform/PhoneCallLog.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::call_log {

using call_log_simulation::Call;

struct StoredCall {
    std::int64_t key = 0;  // the row in the log file; 0 while the log is in memory
    CallLogEntry entry;
};

class LogState {
public:
    static LogState& Instance();

    // Guards every field below.
    std::mutex mutex;
    std::vector<StoredCall> calls;  // oldest first
    std::map<CallLogHandle, std::size_t> positions;  // open handles and their current record (newest is 0)
    CallLogHandle nextHandle = 1;
    devices::Journal<devices::JournalLine> journal;
    devices::FailureInjection failures;
    std::unique_ptr<LogFile> file;
    // Without a file: the error every change is refused with (the file asked for could not be had), or S_OK
    // for a log in memory only.
    HRESULT refusal = S_OK;

    // Under the lock: the failure injected for this call, if any; journals the call either way.
    std::optional<HRESULT> Enter(Call call, std::uint64_t first = 0, std::uint64_t second = 0, std::uint64_t third = 0);
    // Under the lock: appends the calls as the newest records, written through to the file as one step, then
    // kept in memory; the file's error (and nothing appended) when it did not keep them.
    HRESULT Append(const std::vector<CallLogEntry>& entries);
    // Under the lock: removes the record at that index of `calls`, or every record, in the file and then in
    // memory; the file's error (and nothing removed) when it did not keep the change.
    HRESULT Erase(std::size_t position);
    HRESULT EraseAll();
    // Under the lock: forgets everything and closes the file.
    void Clear();
};

}  // namespace platform::call_log
