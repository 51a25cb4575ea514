#pragma once

#include "Bstrlib/BString.h"
#include "platform/Text.h"

#include <string>

namespace testkit {

// The text as UTF-8, for comparisons and messages that read plainly.
inline std::string Utf8(const Bstrlib::BString& text) { return platform::Utf16ToUtf8(Bstrlib::View(text)); }

}  // namespace testkit
