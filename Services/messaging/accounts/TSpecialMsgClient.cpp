/*
 * Decides from the registry and the system language whether Visto push mail counts as supported.
 */
#include "accounts/TSpecialMsgClient.h"

#include "Registry/RegistryKey.h"
#include "platform/SystemLanguage.h"

namespace Parvel::database {

bool TSpecialMsgClient::IsVistoSupport() {
    constexpr platform::LANGID kGermanGermany = 1031;
    RegistryKey parvel(platform::HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel");
    platform::DWORD supported = 0;
    // A missing or zero value is no refusal; the check falls through to the language and key test.
    if (parvel.GetDWORDValue(u"VistoSupported", supported) && supported != 0) return true;
    return platform::GetSystemDefaultLangID() == kGermanGermany &&
           RegistryKey(platform::HKEY_LOCAL_MACHINE, u"Software\\Visto").Open(true);
}

}  // namespace Parvel::database
