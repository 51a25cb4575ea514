/*
 * Holds the one call log of the process and keeps its memory and its file in step. A change goes
 * to the file first and reaches the records in memory only when the file took it, so a failed
 * change leaves them as they were. Enter is the common first step of the phone calls, recording
 * each one and fetching a failure set up for it. The methods do not lock the mutex themselves.
 */
#include "LogState.h"

namespace platform {

// An absent text and an empty one count as different, as std::optional compares them.
bool CallLogEntry::operator==(const CallLogEntry& other) const {
    return startTime == other.startTime && endTime == other.endTime && direction == other.direction &&
           flags == other.flags && callerIdType == other.callerIdType && number == other.number &&
           name == other.name && nameType == other.nameType && note == other.note;
}

}  // namespace platform

namespace platform::call_log {

LogState& LogState::Instance() {
    // Made on first use and never deleted, so it outlives the static objects destroyed at exit.
    static LogState* const state = new LogState;
    return *state;
}

std::optional<HRESULT> LogState::Enter(Call call, std::uint64_t first, std::uint64_t second, std::uint64_t third) {
    // "Open 1", "Seek 1 2 5", "Read 1", "Close 1", "DeleteRecord <start> <end>", "DeleteAll".
    struct Form {
        const char* name;
        std::size_t count;
    };
    static constexpr Form kForms[] = {{"Open", 1}, {"Seek", 3}, {"Read", 1}, {"Close", 1}, {"DeleteRecord", 2},
                                      {"DeleteAll", 0}};
    // The value of the enum is the index, so the table has to keep the order of Call.
    const Form& form = kForms[static_cast<std::size_t>(call)];
    const std::int64_t numbers[] = {static_cast<std::int64_t>(first), static_cast<std::int64_t>(second),
                                    static_cast<std::int64_t>(third)};
    journal.emplace_back(form.name, numbers, form.count);
    return failures.Take(static_cast<int>(call));
}

HRESULT LogState::Append(const std::vector<CallLogEntry>& entries) {
    if (file == nullptr && refusal != S_OK) return refusal;
    // A key of 0 marks a record without a row, and stays when there is no file.
    std::vector<std::int64_t> keys(entries.size(), 0);
    if (file != nullptr) {
        // A single insert is one step already; only two or more need a group.
        const bool grouped = entries.size() > 1;
        HRESULT result = grouped ? file->Begin() : S_OK;
        for (std::size_t i = 0; i < entries.size() && result == S_OK; ++i) result = file->Insert(entries[i], &keys[i]);
        if (grouped) {
            // Commit also runs after a failed insert, so that the group is ended. The earlier
            // error is the one returned.
            const HRESULT committed = file->Commit();
            if (result == S_OK) result = committed;
        }
        if (result != S_OK) return result;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) calls.push_back(StoredCall{keys[i], entries[i]});
    return S_OK;
}

HRESULT LogState::Erase(std::size_t position) {
    if (file == nullptr && refusal != S_OK) return refusal;
    // The position must be below calls.size(), as nothing here checks it.
    if (file != nullptr && calls[position].key != 0) {
        if (const HRESULT result = file->Delete(calls[position].key); result != S_OK) return result;
    }
    calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(position));
    return S_OK;
}

HRESULT LogState::EraseAll() {
    if (file == nullptr && refusal != S_OK) return refusal;
    if (file != nullptr) {
        if (const HRESULT result = file->DeleteAll(); result != S_OK) return result;
    }
    calls.clear();
    return S_OK;
}

void LogState::Clear() {
    calls.clear();
    positions.clear();
    // Numbering starts again, so handles from before the call must not be used after it.
    nextHandle = 1;
    journal.clear();
    failures.Clear();
    file.reset();
    refusal = S_OK;
}

}  // namespace platform::call_log
