/*
 * Turns the raw header texts of a query into typed ResponseHeaders. The status comes first,
 * because without it nothing else is read; text headers then pass through ToText and numbers
 * through WholeNumber. Both reject unusable values instead of shortening them, which leaves the
 * field unset.
 */
#include "HTTP/ResponseHeaderReader.h"

#include "Log/MessageStream.h"

#include <charconv>

namespace Parvel::Services::HTTP {
namespace {

// Header bytes are Latin-1 text: each byte is one character.
tarnwell::optional<Bstrlib::BString> ToText(const std::optional<std::string>& value) {
    if (!value || value->size() > kMaxHeaderCharacters) {
        return {};
    }
    std::u16string units;
    units.reserve(value->size());
    // The unsigned type matters: byte 0xE9 becomes U+00E9, where a signed char would be
    // sign-extended to 0xFFE9.
    for (const unsigned char byte : *value) {
        units.push_back(byte);
    }
    return Bstrlib::BString(units.data(), static_cast<std::int32_t>(units.size()));
}

// Accepts a text only if all of it is one decimal number that fits Number. For a 16-bit status,
// "200" gives 200, while "200 OK" stops early and "70000" is out of range, so both give nothing.
template <class Number>
std::optional<Number> WholeNumber(const std::optional<std::string>& text) {
    if (!text || text->empty() || text->size() > kMaxHeaderCharacters) {
        return std::nullopt;
    }
    Number number{};
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, number);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

ResponseHeaders ReadResponseHeaders(IHeaderQuery& query, Log::IScopedLog* log) {
    ResponseHeaders headers;
    const auto statusText = query.StatusCode();
    // The caller then gets StatusCode 0 and no headers. A status that is present but not a number
    // also leaves 0, yet the other headers are still read.
    if (!statusText) {
        return headers;
    }
    if (const auto code = WholeNumber<std::uint16_t>(statusText)) {
        headers.StatusCode = *code;
        if (log != nullptr && log->IsEnabled(0)) {
            log->Stream(0)->GetStream() << u"Status code: " << static_cast<unsigned int>(*code);
        }
    }
    headers.ContentType = ToText(query.Header("Content-Type"));
    // A length above 2147483647 does not fit and looks the same as an absent one.
    if (const auto length = WholeNumber<std::int32_t>(query.Header("Content-Length"))) {
        headers.ContentLength = *length;
    }
    headers.SetCookie = ToText(query.Header("Set-Cookie"));
    headers.LastModified = ToText(query.Header("Last-Modified"));
    headers.ContentDescription = ToText(query.Header("Content-Description"));
    headers.ContentEncoding = ToText(query.Header("Content-Encoding"));
    headers.ETag = ToText(query.Header("ETag"));
    headers.ContentRange = ToText(query.Header("Content-Range"));
    return headers;
}

}  // namespace Parvel::Services::HTTP
