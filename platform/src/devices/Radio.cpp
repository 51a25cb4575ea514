#include "platform/Radio.h"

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
    std::map<HRADIO, std::unique_ptr<RadioObject>> open;
};

RadioState& State() {
    static RadioState* const state = new RadioState;
    return *state;
}

}  // namespace

HRESULT RadioOpen(DWORD, RadioResultCallback, RadioNotifyCallback notify, DWORD notifyClasses,
                  std::uintptr_t parameter, HRADIO* radio) {
    if (radio == nullptr) return E_INVALIDARG;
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

namespace radio_simulation {

void Notify(DWORD code, const std::u16string& text) {
    std::thread radioThread([code, &text] {
        RadioState& state = State();
        std::lock_guard<std::recursive_mutex> lock(state.mutex);
        const DWORD size = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
        for (const auto& [handle, object] : state.open) {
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
