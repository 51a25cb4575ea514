#include "tarnwell/lua/Convert.h"

#include "platform/Text.h"

#include <charconv>
#include <iterator>
#include <system_error>

namespace tarnwell::lua {

std::int32_t NumberToFixedRaw(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double scaled = std::trunc(value * 65536.0);
    if (scaled >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (scaled <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(scaled);
}

float NumberToFloat(double value) {
    if (std::isnan(value)) {
        return 0.0f;
    }
    constexpr double largest = std::numeric_limits<float>::max();
    if (value >= largest) {
        return std::numeric_limits<float>::max();
    }
    if (value <= -largest) {
        return std::numeric_limits<float>::lowest();
    }
    return static_cast<float>(value);
}

double FixedRawToNumber(std::int32_t raw) {
    const double exact = raw / 65536.0;
    // The numbers that read back as `raw` fill an interval 1/65536 wide (truncation: above `exact` for
    // positive words, below it for negative ones); with five decimals one of them always has a decimal form.
    double scale = 1.0;
    for (int decimals = 0; decimals <= 5; ++decimals, scale *= 10.0) {
        const double scaled = exact * scale;
        const double candidate = (raw >= 0 ? std::ceil(scaled) : std::floor(scaled)) / scale;
        if (NumberToFixedRaw(candidate) == raw) {
            return candidate;
        }
    }
    return exact;
}

double FloatToNumber(float value) {
    if (std::isnan(value)) {
        return 0.0;
    }
    char text[32];
    const std::to_chars_result written = std::to_chars(std::begin(text), std::end(text), value);
    double shortest = 0.0;
    const std::from_chars_result read = std::from_chars(std::begin(text), written.ptr, shortest);
    return read.ec == std::errc() && static_cast<float>(shortest) == value ? shortest : value;
}

std::u16string ToText(lua_State* state, int index) {
    std::size_t length = 0;
    switch (lua_type(state, index)) {
    case LUA_TSTRING: {
        const char* bytes = lua_tolstring(state, index, &length);
        return platform::Utf8ToUtf16({bytes, length});
    }
    case LUA_TNUMBER: {
        // Converted on a copy: lua_tolstring would turn the argument itself into a string.
        lua_pushvalue(state, index);
        const char* bytes = lua_tolstring(state, -1, &length);
        std::u16string text = platform::Utf8ToUtf16({bytes, length});
        lua_pop(state, 1);
        return text;
    }
    default:
        return {};
    }
}

Bstrlib::BString ToBString(lua_State* state, int index) {
    const std::u16string text = ToText(state, index);
    return Bstrlib::BString(text.data(), static_cast<std::int32_t>(text.size()));
}

void PushText(lua_State* state, std::u16string_view text) {
    // Scripts read many short texts (a page of contacts dozens of names and numbers): those are encoded on the
    // stack instead of into a string on the heap. The encoder reads little-endian units, which is how the host
    // stores them.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the host's 16-bit units are read as little-endian");
    constexpr std::size_t kShortUnits = 128;
    if (text.size() <= kShortUnits) {
        char utf8[platform::MaxUtf8Bytes(kShortUnits)];
        const std::size_t length = platform::LittleEndianUtf16ToUtf8(
            reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), utf8);
        lua_pushlstring(state, utf8, length);
        return;
    }
    const std::string utf8 = platform::Utf16ToUtf8(text);
    lua_pushlstring(state, utf8.data(), utf8.size());
}

void PushBString(lua_State* state, const Bstrlib::BString& text) {
    PushText(state, Bstrlib::View(text));
}

}  // namespace tarnwell::lua
