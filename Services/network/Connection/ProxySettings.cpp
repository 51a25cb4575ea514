#include "Connection/ProxySettings.h"

#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

namespace Parvel::Services {
namespace {

constexpr const char16_t* kKey = u"Software\\Orvo\\Parvel";

std::optional<platform::DWORD> ReadDWORD(const char16_t* name) {
    platform::DWORD value = 0;
    if (platform::RegistryGetDWORD(platform::HKEY_CURRENT_USER, kKey, name, &value) != platform::S_OK) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool ReadIgnoreProxy() { return ReadDWORD(u"HTTP.IgnoreProxy").value_or(0) == 1; }

void WriteIgnoreProxy(bool ignore) {
    // Saved at once (a failed save reports itself): the choice survives any end of the process.
    if (platform::RegistrySetDWORD(platform::HKEY_CURRENT_USER, kKey, u"HTTP.IgnoreProxy", ignore ? 1 : 0) ==
        platform::S_OK) {
        platform::RegFlushKey(platform::HKEY_CURRENT_USER);
    }
}

std::optional<platform::DWORD> ReadOverrideFlags() { return ReadDWORD(u"HTTP.OverrideFlags"); }

// Permanent settings-store integers are registry values of the same key, and the registry may be read from
// the establishing thread, where the store may not.
bool ReadAllowLocalHostProxy() { return ReadDWORD(u"AllowLocalHostProxy").value_or(0) == 1; }

}  // namespace Parvel::Services
