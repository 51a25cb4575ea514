/*
 * Simulates a radio layer: RadioOpen registers a callback with the notification classes it wants,
 * and Notify runs the matching callbacks on a separate thread, as a driver would. RadioDevSpecific
 * records each valid request and imitates the registry effect of one of them. Tests can make opens
 * and device requests fail through the injected failures. One recursive mutex guards the open
 * handles and the requests.
 */
#include "platform/Radio.h"

#include "../machine/FailureInjection.h"
#include "platform/Registry.h"
#include "platform/ThreadStart.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

namespace platform {

struct RadioObject {
    RadioNotifyCallback notify;
    DWORD classes;
    std::uintptr_t parameter;
};

namespace {

struct RadioState {
    // Held while callbacks run, so that RadioClose waits for a notification in flight.
    std::recursive_mutex mutex;
    // Owns the objects. The key is the address of the object it maps to, so a handle is valid
    // exactly while it has an entry here.
    std::map<HRADIO, std::unique_ptr<RadioObject>> open;
    devices::FailureInjection failures;
    std::vector<std::vector<BYTE>> requests;
};

// These keys keep failures injected for opens apart from those for device requests.
constexpr int kOpenCall = 1;
constexpr int kDevSpecificCall = 106;

RadioState& State() {
    static RadioState* const state = new RadioState;
    return *state;
}

}  // namespace

HRESULT RadioOpen(DWORD, RadioResultCallback, RadioNotifyCallback notify, DWORD notifyClasses,
                  std::uintptr_t parameter, HRADIO* radio) {
    if (radio == nullptr) return E_INVALIDARG;
    // Taken before an object exists, so a failed open registers nothing.
    if (const auto failure = State().failures.Take(kOpenCall)) return *failure;
    auto object = std::make_unique<RadioObject>(RadioObject{notify, notifyClasses, parameter});
    *radio = object.get();
    RadioState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    state.open.emplace(*radio, std::move(object));
    return S_OK;
}

HRESULT RadioClose(HRADIO radio) {
    RadioState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    return state.open.erase(radio) != 0 ? S_OK : E_INVALIDARG;
}

HRESULT RadioDevSpecific(HRADIO radio, const BYTE* parameters, DWORD size) {
    RadioState& state = State();
    {
        std::lock_guard<std::recursive_mutex> lock(state.mutex);
        // No parameters with size 0 is valid and is recorded as an empty request.
        if (state.open.count(radio) == 0 || (parameters == nullptr && size != 0)) return E_INVALIDARG;
        state.requests.emplace_back(parameters, parameters + size);
    }
    // Comes after the recording, so a request made to fail is still listed but has no registry
    // effect.
    if (const auto failure = state.failures.Take(kDevSpecificCall)) return *failure;
    static constexpr BYTE kDataOff[8] = {0x39, 0x05, 0, 0, 1, 0, 0, 0};
    // The size is compared first, so the eight bytes are read only from a request of exactly that
    // length.
    if (size == sizeof kDataOff && std::equal(kDataOff, kDataOff + size, parameters)) {
        SimulateRegistryWrite(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", u"DataServicesDisabled", DWORD{1});
    }
    return S_OK;
}

namespace radio_simulation {

void FailOpen(HRESULT code, int nth) { State().failures.Inject(kOpenCall, code, nth); }
void FailDevSpecific(HRESULT code, int nth) { State().failures.Inject(kDevSpecificCall, code, nth); }

std::vector<std::vector<BYTE>> DevSpecificRequests() {
    RadioState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    return state.requests;
}

// Also drops pending injected failures; open handles stay registered.
void ResetRequests() {
    RadioState& state = State();
    state.failures.Clear();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    state.requests.clear();
}

// Returns once every callback has run. It must not be called from inside a callback: the new
// thread would wait for the mutex held there while join waits for the thread.
void Notify(DWORD code, const std::u16string& text) {
    // Capturing text by reference is sound because the join below outlasts its use.
    std::thread radioThread = platform::StartThread([code, &text] {
        RadioState& state = State();
        std::lock_guard<std::recursive_mutex> lock(state.mutex);
        // Counted in bytes with the terminator: a text of 2 characters gives (2 + 1) * 2 = 6.
        const DWORD size = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
        for (const auto& [handle, object] : state.open) {
            // Only the top byte selects a class. With classes 0x01000000, code 0x01000005 is
            // delivered and code 0x02000005 is not.
            if (object->notify != nullptr && (object->classes & code & 0xFF000000u) != 0) {
                object->notify(code, text.c_str(), size, object->parameter);
            }
        }
    });
    radioThread.join();
}

int OpenCount() {
    RadioState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    return static_cast<int>(state.open.size());
}

}  // namespace radio_simulation
}  // namespace platform
