// BString: printf-style formatting.

#include "Bstrlib/BString.h"

#include "platform/DebugOutput.h"

#include <string>

namespace Bstrlib {

void BString::formatV(const char16_t* formatText, const platform::FormatArg* args, std::size_t count) {
    if (formatText == nullptr) {
        *this = u"<NULL>";
        platform::OutputDebugString(u"BString::BString::format (NULL, ...) is erroneous.\n");
        return;
    }
    const std::u16string formatted = platform::FormatV(formatText, args, count);
    // The result is zero-terminated text: a NUL produced by a conversion (such as %c with 0) ends it.
    *this = formatted.c_str();
}

}  // namespace Bstrlib
