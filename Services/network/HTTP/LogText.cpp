#include "HTTP/LogText.h"

namespace Parvel::Services::HTTP {

Bstrlib::BString UrlLogText(tarnwell::WebURL url) {
    Bstrlib::BString text = url.ToLogString();
    const std::int32_t query = text.find(u'?');
    if (query < 0) {
        return text;
    }
    std::int32_t at = query;
    while (at >= 0 && at < text.length()) {
        const bool parameterStart = text[at] == u'?' || text[at] == u'&';
        if (parameterStart && at + 3 < text.length() && (text[at + 1] == u'a' || text[at + 1] == u'A') &&
            (text[at + 2] == u'c' || text[at + 2] == u'C') && text[at + 3] == u'=') {
            const std::int32_t valueStart = at + 4;
            std::int32_t valueEnd = text.find(u'&', valueStart);
            if (valueEnd < 0) {
                valueEnd = text.length();
            }
            text.replace(valueStart, valueEnd - valueStart, Bstrlib::BString(u"***"));
            at = valueStart + 3;
            continue;
        }
        at = text.find(u'&', at + 1);
    }
    return text;
}

}  // namespace Parvel::Services::HTTP
