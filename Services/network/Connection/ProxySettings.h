#pragma once
// The proxy settings under HKEY_CURRENT_USER "Software\Orvo\Parvel" that connections follow.

#include "platform/Types.h"

#include <optional>

namespace Parvel::Services {

// "HTTP.IgnoreProxy" is 1: connections use no proxy (absent counts as 0).
bool ReadIgnoreProxy();
void WriteIgnoreProxy(bool ignore);
// "HTTP.OverrideFlags": replaces the proxy flags of connection requests when present.
std::optional<platform::DWORD> ReadOverrideFlags();
// The permanent setting "AllowLocalHostProxy" is 1: a SOCKS proxy on the local host is accepted.
bool ReadAllowLocalHostProxy();

}  // namespace Parvel::Services
