#pragma once
// Lets GoogleTest print BString values in failure messages, as UTF-8.

#include "Bstrlib/BString.h"
#include "platform/Text.h"

#include <ostream>

namespace Bstrlib {

inline void PrintTo(const BString& text, std::ostream* out) {
    *out << '"' << platform::Utf16ToUtf8(View(text)) << '"';
}

}  // namespace Bstrlib
