#pragma once
// The language the home screen shows its movies in, for whoever loads movies or page texts: the shell, and the
// services that load page previews.

#include <cstdint>

namespace Parvel {

// The locale identifier of the DWORD "LocaleOverride" under HKEY_LOCAL_MACHINE "Software\Orvo\Parvel" when it
// is set, else of the user's interface language. Any thread.
std::int32_t UserLocaleID();

}  // namespace Parvel
