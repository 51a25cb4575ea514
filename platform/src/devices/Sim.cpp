/*
 * Simulates a SIM interface whose handles are small heap objects listed in a set while open.
 * SimOpen must come first; SimReadLockState then hands out scripted answers in order until
 * SimClose ends the handle. The state's mutex is held for the whole of each call, and the log's
 * own lock is taken inside it, so call lines keep the order of the calls.
 */
#include "platform/Sim.h"

#include "CallLog.h"

#include <deque>
#include <mutex>
#include <set>

namespace platform {

struct SimObject {};

namespace {

struct SimState {
    devices::CallLog calls;
    std::mutex mutex;
    HRESULT openResult = S_OK;
    std::deque<sim_simulation::LockStateAnswer> answers;
    std::set<HSIM> open;
};

SimState& State() {
    static SimState* const state = new SimState;
    return *state;
}

}  // namespace

HRESULT SimOpen(DWORD, void*, HSIM* sim) {
    SimState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (sim == nullptr) return E_INVALIDARG;
    // Any value other than S_OK counts as a failure here, even a success code such as S_FALSE.
    if (state.openResult != S_OK) {
        state.calls.Add(u"open failed");
        return state.openResult;
    }
    *sim = new SimObject;
    state.open.insert(*sim);
    state.calls.Add(u"open");
    return S_OK;
}

HRESULT SimReadLockState(HSIM sim, DWORD* lockState) {
    SimState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // A call with a closed or unknown handle leaves no line and uses up no answer.
    if (state.open.count(sim) == 0 || lockState == nullptr) return E_INVALIDARG;
    state.calls.Add(u"read");
    // Used when the script has run out: after two scripted answers, the third read gives S_OK and
    // state 0.
    sim_simulation::LockStateAnswer answer{S_OK, 0};
    if (!state.answers.empty()) {
        answer = state.answers.front();
        state.answers.pop_front();
    }
    // On any other result the caller's variable keeps its value.
    if (answer.result == S_OK) *lockState = answer.state;
    return answer.result;
}

HRESULT SimClose(HSIM sim) {
    SimState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Membership decides before the object is deleted, so closing a handle a second time gives
    // E_INVALIDARG instead of a double delete.
    if (state.open.erase(sim) == 0) return E_INVALIDARG;
    delete sim;
    state.calls.Add(u"close");
    return S_OK;
}

namespace sim_simulation {

void SetOpenResult(HRESULT result) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().openResult = result;
}

void ScriptLockStates(std::vector<LockStateAnswer> answers) {
    std::lock_guard<std::mutex> lock(State().mutex);
    // Replaces answers not yet read instead of adding to them.
    State().answers.assign(answers.begin(), answers.end());
}

std::vector<std::u16string> Calls() { return State().calls.Calls(); }

// Handles still open stay valid and must still be closed.
void Reset() {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().openResult = S_OK;
    State().answers.clear();
    State().calls.Clear();
}

}  // namespace sim_simulation
}  // namespace platform
