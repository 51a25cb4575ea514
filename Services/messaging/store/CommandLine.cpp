/*
 * Bridges BString and the platform's argument quoting, and turns escaped quotes back into plain
 * ones on a copy, leaving the caller's text as it was.
 */
#include "store/CommandLine.h"

#include "platform/Launch.h"

namespace Parvel::database {

Bstrlib::BString QuoteArgument(const Bstrlib::BString& argument) {
    const std::u16string quoted = platform::QuoteArgument(Bstrlib::View(argument));
    return Bstrlib::BString(quoted.data(), static_cast<std::int32_t>(quoted.size()));
}

Bstrlib::BString UnescapeQuotes(const Bstrlib::BString& text) {
    Bstrlib::BString result = text;
    result.findreplace(u"\\\"", u"\"");
    return result;
}

}  // namespace Parvel::database
