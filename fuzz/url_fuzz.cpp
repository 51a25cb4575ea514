// Fuzzes addresses: the input, read as UTF-16 text, is parsed as a URL and as a web URL, printed, joined and
// related. Besides staying free of faults, every log form must hide credentials: after a leading scheme, the
// server part (up to the first separator or '?') holds no '@' but one that follows "***".

#include "tarnwell/URL.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

bool IsSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

void CheckMasked(const Bstrlib::BString& logged) {
    const std::u16string_view text(logged.data(), static_cast<std::size_t>(logged.length()));
    std::size_t start = 0;
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text.substr(i, 3) == u"://") {
            start = i + 3;
            break;
        }
        if (IsSeparator(text[i]) || text[i] == u'?') {
            break;
        }
    }
    std::size_t end = start;
    while (end < text.size() && !IsSeparator(text[end]) && text[end] != u'?') {
        ++end;
    }
    const std::size_t at = text.substr(start, end - start).rfind(u'@');
    if (at != std::u16string_view::npos && text.substr(start, at) != u"***") {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char16_t> units(size / 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    const Bstrlib::BString text(units.data(), static_cast<std::int32_t>(units.size()));

    tarnwell::URL url(text);
    (void)url.ToString();
    CheckMasked(url.ToLogString());
    (void)url.ToString(tarnwell::URLParts_All);
    Bstrlib::BString name;
    (void)url.GetFileName(name);

    tarnwell::WebURL web(text);
    (void)web.GetPath();
    (void)web.GetPort();
    CheckMasked(web.ToLogString());

    const tarnwell::URL base(u"\\a\\b\\c.xml");
    (void)tarnwell::URL::GetRelationship(base, tarnwell::URL(text));
    try {
        (void)tarnwell::URL::MakeAbsolute(base, tarnwell::URL(text)).ToString();
    } catch (const std::runtime_error&) {
    }
    try {
        (void)tarnwell::URL::MakeRelative(tarnwell::URL(text), base).ToString();
    } catch (const std::runtime_error&) {
    }
    tarnwell::URL popped(text);
    for (int i = 0; i < 64 && popped.GetText().length() > 0; ++i) {
        if (popped.PopRootDirectory().length() == 0) {
            break;
        }
    }
    return 0;
}
