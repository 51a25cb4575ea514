/*
 * Simulates the shell's device management calls for tests. Entry2021 stands in for the service
 * that takes a configuration document: a test queues answers, each valid call uses up the oldest,
 * and the documents sent can be read back afterwards. Entry372 and Entry373 show a synchronisation
 * as running or stopped through a registry value. System colours come from a table that tests may
 * change. All of it shares one process-wide state, so a test calls Reset to start from the
 * defaults.
 */
#include "platform/DeviceManagement.h"

#include "../devices/CallLog.h"
#include "platform/Registry.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>

namespace platform {
namespace {

// The window colour, the one system colour the shell asks for, is white until a test says otherwise.
constexpr int kColorWindow = 5;
constexpr DWORD kWhite = 0x00FFFFFF;

// The mutex guards the answers, the sent documents and the colours; the call log is used without
// holding it.
struct ManagementState {
    std::mutex mutex;
    std::deque<device_management_simulation::ConfigAnswer> answers;
    std::vector<std::u16string> sent;
    std::map<int, DWORD> colors{{kColorWindow, kWhite}};
    devices::CallLog calls;
};

// The state is never deleted, so it stays usable even while other static objects are being
// destroyed at exit.
ManagementState& State() {
    static ManagementState* const state = new ManagementState;
    return *state;
}

void PublishSynchronizing(DWORD on) {
    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, u"System\\State\\ActiveSync", u"Synchronizing", on);
}

}  // namespace

namespace shell_library {

// Logs the call before checking its arguments, so refused calls show up too. A refused call
// neither records a document nor uses up an answer.
HRESULT Entry2021(const char16_t* document, DWORD flags, char16_t** result) {
    ManagementState& state = State();
    state.calls.Add(u"config " + devices::Decimal(flags));
    if (document == nullptr || result == nullptr) return E_INVALIDARG;
    *result = nullptr;
    device_management_simulation::ConfigAnswer answer;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.sent.emplace_back(document);
        // With nothing queued the default-constructed answer stands.
        if (!state.answers.empty()) {
            answer = state.answers.front();
            state.answers.pop_front();
        }
    }
    // A result other than S_OK returns without a document; S_OK without one leaves the caller's
    // pointer null.
    if (answer.result != S_OK || !answer.document) return answer.result;
    // The caller owns this malloc block, which must be released with free. The extra unit is for
    // the terminator: a document of 3 characters takes 4 units.
    auto* copy = static_cast<char16_t*>(std::malloc((answer.document->size() + 1) * sizeof(char16_t)));
    if (copy == nullptr) return HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY);
    std::copy(answer.document->begin(), answer.document->end(), copy);
    copy[answer.document->size()] = u'\0';
    *result = copy;
    return S_OK;
}

HRESULT Entry372() {
    State().calls.Add(u"sync start");
    PublishSynchronizing(1);
    return S_OK;
}

// Starts are not counted, so one stop ends however many came before it.
HRESULT Entry373() {
    State().calls.Add(u"sync stop");
    PublishSynchronizing(0);
    return S_OK;
}

}  // namespace shell_library

DWORD GetSysColor(int index) {
    ManagementState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Only the low 16 bits select a colour, here and in SetSysColor: 0x40000005 finds the entry of
    // 5. An index without an entry answers 0.
    const auto found = state.colors.find(index & 0xFFFF);
    return found != state.colors.end() ? found->second : 0;
}

namespace device_management_simulation {

void QueueConfigAnswer(const ConfigAnswer& answer) {
    ManagementState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.answers.push_back(answer);
}

std::vector<std::u16string> SentDocuments() {
    ManagementState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.sent;
}

std::vector<std::u16string> Calls() { return State().calls.Calls(); }

void SetSysColor(int index, DWORD color) {
    ManagementState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.colors[index & 0xFFFF] = color;
}

// The registry value written by Entry372 and Entry373 is left as it was.
void Reset() {
    ManagementState& state = State();
    state.calls.Clear();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.answers.clear();
    state.sent.clear();
    state.colors = {{kColorWindow, kWhite}};
}

}  // namespace device_management_simulation
}  // namespace platform
