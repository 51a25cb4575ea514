#include "store/CommandLine.h"

namespace Parvel::database {

Bstrlib::BString QuoteArgument(const Bstrlib::BString& argument) {
    Bstrlib::BString quoted(u'"');
    std::int32_t backslashes = 0;
    for (std::int32_t i = 0; i < argument.length(); ++i) {
        const char16_t unit = argument[i];
        if (unit == u'\\') {
            ++backslashes;
            continue;
        }
        const std::int32_t run = unit == u'"' ? backslashes * 2 + 1 : backslashes;
        for (std::int32_t n = 0; n < run; ++n) quoted += u'\\';
        quoted += unit;
        backslashes = 0;
    }
    for (std::int32_t n = 0; n < backslashes * 2; ++n) quoted += u'\\';
    quoted += u'"';
    return quoted;
}

Bstrlib::BString UnescapeQuotes(const Bstrlib::BString& text) {
    Bstrlib::BString result = text;
    result.findreplace(u"\\\"", u"\"");
    return result;
}

}  // namespace Parvel::database
