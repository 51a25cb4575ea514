/*
 * Simulates an optional phone library: Load answers whether it counts as installed, and Entry77
 * only records its arguments. The flag is atomic and the log locks itself, so no further mutex is
 * needed.
 */
#include "platform/PhoneUtility.h"

#include "CallLog.h"

#include <atomic>
#include <cstdint>

namespace platform {
namespace {

devices::CallLog& Log() {
    static devices::CallLog* const log = new devices::CallLog;
    return *log;
}

std::atomic<bool> g_installed{true};

}  // namespace

namespace phone_utility {

bool Load() { return g_installed.load(); }

// Records the call even while Load answers false. A null window appears as 0x0.
void Entry77(HWND window, const char16_t* number) {
    Log().Add(u"entry 77 " + devices::Hex(reinterpret_cast<std::uintptr_t>(window)) + u" " +
              devices::TextOrNull(number));
}

}  // namespace phone_utility

namespace phone_utility_simulation {

void SetInstalled(bool installed) { g_installed.store(installed); }
std::vector<std::u16string> Calls() { return Log().Calls(); }

void Reset() {
    Log().Clear();
    g_installed.store(true);
}

}  // namespace phone_utility_simulation
}  // namespace platform
