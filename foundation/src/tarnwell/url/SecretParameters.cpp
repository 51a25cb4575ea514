#include "SecretParameters.h"

#include <array>
#include <string>

namespace tarnwell::urltext {
namespace {

int HexValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return -1;
}

char16_t LowerAscii(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

// The name as it is compared: %XX escapes decoded, ASCII letters lowered.
std::u16string Folded(std::u16string_view name) {
    std::u16string folded;
    folded.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == u'%' && i + 2 < name.size()) {
            const int high = HexValue(name[i + 1]);
            const int low = HexValue(name[i + 2]);
            if (high >= 0 && low >= 0) {
                folded.push_back(LowerAscii(static_cast<char16_t>(high * 16 + low)));
                i += 2;
                continue;
            }
        }
        folded.push_back(LowerAscii(name[i]));
    }
    return folded;
}

// A value ends only where the address ends it: parameters are split at '&', and '#' begins the fragment. A ';'
// or '?' belongs to the value ("password=abc;def" holds "abc;def"), but a value may carry parameters of its own
// ("next=/a?sig=s", "a=1;key=2"): names are looked for after them as well, while a secret value runs on past them.
bool EndsValue(char16_t unit) { return unit == u'&' || unit == u'#'; }
bool EndsParameter(char16_t unit) { return EndsValue(unit) || unit == u'?' || unit == u';'; }

}  // namespace

bool IsSecretParameterName(std::u16string_view name) {
    static constexpr std::array<std::u16string_view, 7> kSecretWords = {u"key",    u"token", u"pass", u"pw",
                                                                         u"secret", u"auth",  u"sig"};
    const std::u16string folded = Folded(name);
    if (folded == u"ac") return true;
    for (const std::u16string_view word : kSecretWords) {
        if (folded.find(word) != std::u16string::npos) return true;
    }
    return false;
}

void MaskSecretParameters(Bstrlib::BString& text, std::int32_t from) {
    std::int32_t at = from + 1;
    while (at < text.length()) {
        std::int32_t end = at;
        std::int32_t equals = -1;
        while (end < text.length() && !EndsParameter(text[end])) {
            if (equals < 0 && text[end] == u'=') equals = end;
            ++end;
        }
        if (equals >= 0 &&
            IsSecretParameterName(std::u16string_view(text.data() + at, static_cast<std::size_t>(equals - at)))) {
            while (end < text.length() && !EndsValue(text[end])) ++end;
            text.replace(equals + 1, end - equals - 1, Bstrlib::BString(u"***"));
            end = equals + 4;
        }
        at = end + 1;
    }
}

}  // namespace tarnwell::urltext
