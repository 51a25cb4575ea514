/*
 * Finds the positions at which URL text is cut, such as separators, the parameter part and the end
 * of a scheme, and copies out what follows such a position.
 */
#include "UrlText.h"

#include "platform/Text.h"

namespace tarnwell::urltext {

std::int32_t FirstSeparator(const Bstrlib::BString& text, std::int32_t from) {
    for (std::int32_t i = from < 0 ? 0 : from; i < text.length(); ++i) {
        if (IsSeparator(text[i])) return i;
    }
    return -1;
}

std::int32_t LastSeparator(const Bstrlib::BString& text, std::int32_t end) {
    // Starts one unit before end, clamped to the length, so an end of 0 or less runs no step and
    // gives -1.
    for (std::int32_t i = (end < text.length() ? end : text.length()) - 1; i >= 0; --i) {
        if (IsSeparator(text[i])) return i;
    }
    return -1;
}

std::int32_t ParametersStart(const Bstrlib::BString& text) {
    const std::int32_t question = text.find(u'?', 0);
    return question < 0 ? text.length() : question;
}

bool StartsWithCaseless(const Bstrlib::BString& text, std::u16string_view prefix) {
    if (static_cast<std::size_t>(text.length()) < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char16_t unit = text[static_cast<std::int32_t>(i)];
        if (platform::ToLower(unit) != platform::ToLower(prefix[i])) return false;
    }
    return true;
}

std::int32_t SchemeEnd(const Bstrlib::BString& text) {
    for (std::int32_t i = 0; i + 2 < text.length(); ++i) {
        const char16_t unit = text[i];
        if (unit == u':' && text[i + 1] == u'/' && text[i + 2] == u'/') return i + 3;
        if (IsSeparator(unit) || unit == u'?') return 0;
    }
    return 0;
}

Bstrlib::BString Tail(const Bstrlib::BString& text, std::int32_t pos) {
    return text.midstr(pos, text.length() - pos);
}

}  // namespace tarnwell::urltext
