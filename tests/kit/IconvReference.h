#pragma once
// The host's own converter as a reference for the code-page tests: what iconv(3) makes of some bytes.

#include <optional>
#include <string>
#include <string_view>

namespace testkit {

// The conversion of all of `input` from one charset name to another; none when iconv does not know a name or a
// byte of the input is not text in `from`.
std::optional<std::string> IconvConvert(const std::string& to, const std::string& from, std::string_view input);

}  // namespace testkit
