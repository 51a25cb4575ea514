#pragma once
// The process's call log: its records (oldest first, so record 0 is the last one), the open handles with their
// positions, the journal and failures, and the file it is written through to, under one lock.

#include "../machine/FailureInjection.h"
#include "LogFile.h"
#include "platform/PhoneCallLog.h"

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
    std::vector<std::string> journal;
    devices::FailureInjection failures;
    std::unique_ptr<LogFile> file;

    // Under the lock: the failure injected for this call, if any; journals the call either way.
    std::optional<HRESULT> Enter(Call call, std::string line);
    // Under the lock: appends a call as the newest record, written through to the file.
    void Append(const CallLogEntry& entry);
    // Under the lock: removes the record at that index of `calls`, written through to the file.
    void Erase(std::size_t position);
    // Under the lock: forgets everything and closes the file.
    void Clear();
};

}  // namespace platform::call_log
