// The phone library's call-log calls and the log database's deletes.

#include "LogState.h"

namespace platform {

namespace {

using call_log::Call;
using call_log::LogState;
using Lock = std::lock_guard<std::mutex>;

}  // namespace

HRESULT PhoneOpenCallLog(CallLogHandle* log) {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    if (log == nullptr) return E_INVALIDARG;
    const CallLogHandle handle = state.nextHandle;
    // The number is used up only when the open goes through. A refused open journals the number
    // that the next open will get.
    if (const auto failure = state.Enter(Call::Open, handle)) return *failure;
    ++state.nextHandle;
    state.positions[handle] = 0;
    *log = handle;
    return S_OK;
}

HRESULT PhoneSeekCallLog(CallLogHandle log, DWORD origin, DWORD index, DWORD* reached) {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    // The call is journaled before its arguments are checked, so a seek on an unknown handle
    // leaves a line too.
    if (const auto failure = state.Enter(Call::Seek, log, origin, index)) {
        return *failure;
    }
    const auto open = state.positions.find(log);
    if (open == state.positions.end()) return E_INVALIDARG;
    const std::size_t count = state.calls.size();
    // In an empty log this answers for any index, before the origin is looked at. It also keeps
    // the subtraction below from wrapping.
    if (index >= count) return E_CALLLOG_NO_RECORD;
    std::size_t position = 0;
    if (origin == kCallLogSeekBeginning) {
        position = index;
    } else if (origin == kCallLogSeekEnd) {
        // With 5 records, index 0 from the end gives position 4, the oldest call, and index 1
        // gives 3.
        position = count - 1 - index;
    } else {
        return E_INVALIDARG;
    }
    // The position moves only once all the checks have passed, so a failed seek leaves the handle
    // where it was.
    open->second = position;
    if (reached != nullptr) *reached = static_cast<DWORD>(position);
    return S_OK;
}

HRESULT PhoneGetCallLogEntry(CallLogHandle log, CallLogEntry* entry) {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    if (const auto failure = state.Enter(Call::Read, log)) return *failure;
    const auto open = state.positions.find(log);
    if (open == state.positions.end() || entry == nullptr) return E_INVALIDARG;
    const std::size_t count = state.calls.size();
    // Earlier reads or deletes can leave the position at or past the end. Positions count from the
    // newest call while the records are stored oldest first, so with 5 records position 0 reads
    // calls[4].
    if (open->second >= count) return E_CALLLOG_NO_RECORD;
    *entry = state.calls[count - 1 - open->second].entry;
    ++open->second;
    return S_OK;
}

HRESULT PhoneCloseCallLog(CallLogHandle log) {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    // A failed close still releases the handle.
    const bool open = state.positions.erase(log) == 1;
    if (const auto failure = state.Enter(Call::Close, log)) return *failure;
    return open ? S_OK : E_INVALIDARG;
}

HRESULT CallLogDeleteRecord(std::uint64_t startTime, std::uint64_t endTime) {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    if (const auto failure = state.Enter(Call::DeleteRecord, startTime, endTime)) {
        return *failure;
    }
    // Walks from the newest call to the oldest and removes just the first match, so of two calls
    // with the same times the later one goes. The test before the decrement makes an empty log
    // skip the loop.
    for (std::size_t i = state.calls.size(); i-- > 0;) {
        const CallLogEntry& entry = state.calls[i].entry;
        if (entry.startTime == startTime && entry.endTime == endTime) {
            return state.Erase(i);
        }
    }
    return E_CALLLOG_NO_RECORD;
}

HRESULT CallLogDeleteAll() {
    LogState& state = LogState::Instance();
    const Lock lock(state.mutex);
    if (const auto failure = state.Enter(Call::DeleteAll)) return *failure;
    return state.EraseAll();
}

}  // namespace platform
