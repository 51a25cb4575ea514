#pragma once
// The addresses of redirect hops: where a Location header points, and which server an address names. The
// transport reports a hop with the first and follows it itself only when the second does not change.

#include <optional>
#include <string>

namespace platform::http {

// The absolute http or https address that location names relative to base (the address of the hop under way);
// none for any other scheme or for text that is no address.
std::optional<std::string> RedirectTarget(const std::string& base, const std::string& location);

// "scheme://host:port" of an absolute address, the host in lower case and the scheme's default port filled in;
// none for text that is no address.
std::optional<std::string> OriginOf(const std::string& address);

}  // namespace platform::http
