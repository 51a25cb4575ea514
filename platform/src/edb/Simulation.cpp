/*
 * Journals watched calls and makes chosen ones fail. InjectEdbFailure queues a failure,
 * EnterWatched uses it up when a matching call comes, and LeaveWatched journals how a call ended.
 * The journal, the queue and the switch share one mutex, and SimulationWatched is kept true while
 * the journal is on or a failure is still queued.
 */
#include "EdbStore.h"

#include <atomic>

namespace platform {
namespace edb {
namespace {

struct Injected {
    EdbCall call;
    DWORD error;
    // Matching calls to let through first: with 2, the third one fails.
    unsigned skip;
};

struct Simulation {
    std::mutex mutex;
    std::vector<EdbJournalEntry> journal;
    std::vector<Injected> injected;
    bool journalOn = false;

    // Call with the mutex held after each change to journalOn or injected, or the flag goes stale.
    void updateWatched() { SimulationWatched = journalOn || !injected.empty(); }
};

Simulation& State() {
    static Simulation& state = *new Simulation;  // never destroyed: calls may come at exit
    return state;
}

}  // namespace

DWORD EnterWatched(EdbCall call) {
    Simulation& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    // A call counts down each matching entry it passes until one is due. With skips 1 and 0
    // queued, the first call lowers the first entry to 0 and fails with the second; the next call
    // fails with the first.
    for (auto it = state.injected.begin(); it != state.injected.end(); ++it) {
        if (it->call != call) continue;
        if (it->skip > 0) {
            --it->skip;
            continue;
        }
        // Copied out because the erase destroys the entry; an injected failure strikes once.
        const DWORD error = it->error;
        state.injected.erase(it);
        state.updateWatched();
        if (state.journalOn) state.journal.push_back({call, false, error});
        SetLastError(error);
        return error;
    }
    return 0;
}

void LeaveWatched(EdbCall call, bool succeeded) {
    Simulation& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    // A failed call's code is read from the thread's last error, so nothing may overwrite that
    // between the failure and this call.
    if (state.journalOn) state.journal.push_back({call, succeeded, succeeded ? 0 : GetLastError()});
}

}  // namespace edb

void RecordEdbCalls(bool on) {
    edb::Simulation& state = edb::State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    // Switching off keeps the entries recorded so far; ClearEdbJournal drops them.
    state.journalOn = on;
    state.updateWatched();
}

std::vector<EdbJournalEntry> EdbJournal() {
    edb::Simulation& state = edb::State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    return state.journal;
}

void ClearEdbJournal() {
    edb::Simulation& state = edb::State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.journal.clear();
}

void InjectEdbFailure(EdbCall call, DWORD error, unsigned skip) {
    edb::Simulation& state = edb::State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.injected.push_back({call, error, skip});
    state.updateWatched();
}

void ResetEdbSimulation() {
    edb::Simulation& state = edb::State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.journal.clear();
    state.injected.clear();
    state.journalOn = false;
    state.updateWatched();
}

}  // namespace platform
