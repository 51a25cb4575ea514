#include "Parvel/WndProc.h"

#include "platform/Launch.h"
#include "platform/RegistryNotify.h"
#include "platform/Sim.h"

#include <array>

namespace Parvel {

namespace {

// Reads that fail with these mean no SIM (or no SIM manager): there is nothing to unlock.
constexpr platform::HRESULT kSimNotPresent = static_cast<platform::HRESULT>(0x88000207);
constexpr platform::HRESULT kSimFailure = static_cast<platform::HRESULT>(0x88000064);

// The maker's SIM manager program: HKLM "Software\Orvo\Parvel" "SimManagerPath", by default the one the
// device ships.
std::u16string SimManagerProgram() {
    std::array<char16_t, 260> path{};
    if (platform::RegistryGetString(platform::HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel", u"SimManagerPath",
                                    path.data(), static_cast<platform::UINT>(path.size())) == platform::S_OK) {
        return path.data();
    }
    return u"\\Windows\\OrvoSimManager.exe";
}

}  // namespace

void CheckSimLock() {
    platform::HSIM sim = nullptr;
    if (platform::SimOpen(0, nullptr, &sim) != platform::S_OK) return;
    platform::DWORD state = 0;
    const platform::HRESULT first = platform::SimReadLockState(sim, &state);
    if (first != kSimNotPresent && first != kSimFailure &&
        platform::SimReadLockState(sim, &state) == platform::S_OK && state != 0 && state != 1) {
        const std::u16string program = SimManagerProgram();
        platform::CreateProcess(program.c_str(), u"", nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    platform::SimClose(sim);
}

}  // namespace Parvel
