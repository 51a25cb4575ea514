/*
 * A locale override in the registry wins over the environment's language, and its number is
 * returned without consulting the locale table.
 */
#include "Parvel/UserLocale.h"

#include "UserLanguage.h"

#include "platform/RegistryNotify.h"

namespace Parvel {

std::int32_t UserLocaleID() {
    platform::DWORD lcid = 0;
    if (platform::RegistryGetDWORD(platform::HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel", u"LocaleOverride",
                                   &lcid) != platform::S_OK) {
        return GetUserDefaultUILanguage();
    }
    return static_cast<std::int32_t>(lcid);
}

}  // namespace Parvel
