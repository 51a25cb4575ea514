#include "LogState.h"

namespace platform {

bool CallLogEntry::operator==(const CallLogEntry& other) const {
    return startTime == other.startTime && endTime == other.endTime && direction == other.direction &&
           flags == other.flags && callerIdType == other.callerIdType && number == other.number &&
           name == other.name && nameType == other.nameType && note == other.note;
}

}  // namespace platform

namespace platform::call_log {

LogState& LogState::Instance() {
    static LogState* const state = new LogState;
    return *state;
}

std::optional<HRESULT> LogState::Enter(Call call, std::string line) {
    journal.push_back(std::move(line));
    return failures.Take(static_cast<int>(call));
}

void LogState::Append(const CallLogEntry& entry) {
    const std::int64_t key = file != nullptr ? file->Insert(entry) : 0;
    calls.push_back(StoredCall{key, entry});
}

void LogState::Erase(std::size_t position) {
    if (file != nullptr && calls[position].key != 0) file->Delete(calls[position].key);
    calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(position));
}

void LogState::Clear() {
    calls.clear();
    positions.clear();
    nextHandle = 1;
    journal.clear();
    failures.Clear();
    file.reset();
}

}  // namespace platform::call_log
