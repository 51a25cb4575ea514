#include "EdbStore.h"

#include <atomic>

namespace platform {
namespace edb {
namespace {

struct Injected {
    EdbCall call;
    DWORD error;
    unsigned skip;
};

struct Simulation {
    std::mutex mutex;
    std::vector<EdbJournalEntry> journal;
    std::vector<Injected> injected;
    // Read without the lock, so that calls cost nothing extra while nobody watches.
    std::atomic<bool> watched{false};
    bool journalOn = false;

    void updateWatched() { watched = journalOn || !injected.empty(); }
};

Simulation& State() {
    static Simulation& state = *new Simulation;  // never destroyed: calls may come at exit
    return state;
}

}  // namespace

DWORD Enter(EdbCall call) {
    Simulation& state = State();
    if (!state.watched) return 0;
    const std::lock_guard<std::mutex> lock(state.mutex);
    for (auto it = state.injected.begin(); it != state.injected.end(); ++it) {
        if (it->call != call) continue;
        if (it->skip > 0) {
            --it->skip;
            continue;
        }
        const DWORD error = it->error;
        state.injected.erase(it);
        state.updateWatched();
        if (state.journalOn) state.journal.push_back({call, false, error});
        SetLastError(error);
        return error;
    }
    return 0;
}

void Leave(EdbCall call, bool succeeded) {
    Simulation& state = State();
    if (!state.watched) return;
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (state.journalOn) state.journal.push_back({call, succeeded, succeeded ? 0 : GetLastError()});
}

}  // namespace edb

void RecordEdbCalls(bool on) {
    edb::Simulation& state = edb::State();
    const std::lock_guard<std::mutex> lock(state.mutex);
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
