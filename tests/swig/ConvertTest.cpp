// Script numbers and text becoming native values, at the edges of every target range.

#include "tarnwell/lua/Convert.h"

#include "platform/Text.h"
#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace tarnwell::lua;

// Checks how Lua numbers and strings become native integers, fixed-point values, floats and UTF-16
// text, and how text goes back to Lua. The numeric tests pass doubles straight to the conversion
// functions, while the stack tests read slots of a state made for that test alone. Out-of-range
// numbers are expected to saturate and NaN to give zero, so no input is treated as an error.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Convert, IntegersFloorAndSaturate) {
    struct Case {
        double value;
        std::int32_t int32;
        std::int16_t int16;
        std::uint32_t uint32;
        std::int64_t int64;
    };
    // Values are floored, then clamped to the target: -0.5 becomes -1 for the signed types but 0
    // for uint32, and -2147483648.5 becomes -2147483649, which int64 holds and int32 clamps.
    // 9223372036854775808.0 is one above the int64 maximum, which a double cannot represent
    // exactly, so the limit test must not rely on that maximum converted to double.
    const Case cases[] = {
        {0.0, 0, 0, 0, 0},
        {-0.0, 0, 0, 0, 0},
        {2.99, 2, 2, 2, 2},
        {-0.5, -1, -1, 0, -1},
        {2147483647.9, 2147483647, 32767, 2147483647u, 2147483647},
        {-2147483648.0, -2147483647 - 1, -32768, 0, -2147483648LL},
        {-2147483648.5, -2147483647 - 1, -32768, 0, -2147483649LL},
        {4294967296.0, 2147483647, 32767, 4294967295u, 4294967296LL},
        {9223372036854775808.0, 2147483647, 32767, 4294967295u, std::numeric_limits<std::int64_t>::max()},
        {-9223372036854775808.0, -2147483647 - 1, -32768, 0, std::numeric_limits<std::int64_t>::min()},
        {kInf, 2147483647, 32767, 4294967295u, std::numeric_limits<std::int64_t>::max()},
        {-kInf, -2147483647 - 1, -32768, 0, std::numeric_limits<std::int64_t>::min()},
        {kNaN, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(NumberToInteger<std::int32_t>(c.value), c.int32);
        EXPECT_EQ(NumberToInteger<std::int16_t>(c.value), c.int16);
        EXPECT_EQ(NumberToInteger<std::uint32_t>(c.value), c.uint32);
        EXPECT_EQ(NumberToInteger<std::int64_t>(c.value), c.int64);
    }
}

// Scaling is by 65536 and rounds toward zero, unlike the integer conversions: 0.1 gives 6553.6 and
// so 6553, and -0.1 gives -6553, not -6554. 32767.99999 reaches the largest raw value by
// truncation, 32768.0 by clamping.
TEST(Convert, FixedTruncatesAndSaturates) {
    const struct {
        double value;
        std::int32_t raw;
    } cases[] = {
        {1.0, 65536},         {-2.5, -163840},      {0.1, 6553},          {-0.1, -6553},
        {1.0 / 131072, 0},    {32767.99999, 2147483647}, {32768.0, 2147483647}, {-32768.0, -2147483647 - 1},
        {-40000.0, -2147483647 - 1}, {kInf, 2147483647}, {-kInf, -2147483647 - 1}, {kNaN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(NumberToFixedRaw(c.value), c.raw);
    }
}

TEST(Convert, FloatsRoundAndSaturate) {
    EXPECT_EQ(NumberToFloat(0.1), 0.1f);
    // A finite double too large for a float must become the largest float, not infinity.
    EXPECT_EQ(NumberToFloat(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(NumberToFloat(-kInf), std::numeric_limits<float>::lowest());
    EXPECT_EQ(NumberToFloat(kNaN), 0.0f);
    EXPECT_EQ(NumberToFloat(1e-300), 0.0f);
}

TEST(Convert, ValuesOnTheStack) {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* L = state.get();
    lua_pushnumber(L, 42.75);
    lua_pushstring(L, "-3.5");
    lua_pushboolean(L, 1);
    lua_pushnil(L);
    EXPECT_EQ(ToInt(L, 1), 42);
    // 42.75 in 16.16 form is 42 * 65536 plus 0.75 * 65536, which is 49152.
    EXPECT_EQ(ToFixed(L, 1).raw(), 42 * 65536 + 49152);
    EXPECT_EQ(ToInt(L, 2), -4);
    // Reading a numeric string as a number must leave the string in its slot.
    EXPECT_EQ(lua_type(L, 2), LUA_TSTRING);
    EXPECT_EQ(ToInt(L, 3), 0);
    EXPECT_EQ(ToInt(L, 4), 0);
    // Index 9 lies above the four pushed values and has to read like nil.
    EXPECT_EQ(ToInt(L, 9), 0);

    EXPECT_EQ(ToText(L, 1), u"42.75");
    // lua_tolstring rewrites a number slot as a string, so ToText must keep that effect away from
    // the caller's value.
    EXPECT_EQ(lua_type(L, 1), LUA_TNUMBER);
    EXPECT_EQ(ToText(L, 2), u"-3.5");
    EXPECT_EQ(ToText(L, 3), u"");
    EXPECT_EQ(ToText(L, 9), u"");
    EXPECT_EQ(lua_gettop(L), 4);
}

TEST(Convert, TextKeepsEveryUnit) {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* L = state.get();
    // The explicit length keeps the embedded NUL, and the last text is a lone surrogate that has
    // to survive the round trip.
    const std::u16string texts[] = {u"", u"plain", u"h\u00e9llo", u"\U0001F600 and \U00010348",
                                    std::u16string(u"a\0b", 3), std::u16string(1, char16_t{0xD800})};
    for (const std::u16string& text : texts) {
        PushText(L, text);
        EXPECT_EQ(ToText(L, -1), text);
        const Bstrlib::BString copy = ToBString(L, -1);
        EXPECT_EQ(std::u16string(copy.data(), static_cast<std::size_t>(copy.length())), text);
        lua_pop(L, 1);
        PushBString(L, copy);
        EXPECT_EQ(ToText(L, -1), text);
        lua_pop(L, 1);
    }
    PushText(L, u"\U0001F600");
    std::size_t length = 0;
    const char* bytes = lua_tolstring(L, -1, &length);
    EXPECT_EQ(std::string(bytes, length), "\xF0\x9F\x98\x80");
}

TEST(Convert, ShortAndLongTextsPushAlike) {
    // Texts up to 128 units are encoded on the stack, longer ones on the heap: both give the same bytes, at the
    // boundary too, with a surrogate pair or a lone surrogate across it and every unit three bytes long.
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* L = state.get();
    const std::u16string pair = u"\U0001F600";
    // The first text has 129 units, with its pair at indexes 127 and 128, so cutting at 128 would
    // split it. The 128 and 129 euro signs sit on either side of the limit, at three bytes a unit.
    const std::u16string texts[] = {std::u16string(127, u'a') + pair,         std::u16string(128, u'\u20AC'),
                                    std::u16string(129, u'\u20AC'),           std::u16string(128, u'a') + pair,
                                    std::u16string(127, u'b') + char16_t{0xDC00}, std::u16string(400, u'\u00e9')};
    for (const std::u16string& text : texts) {
        PushText(L, text);
        std::size_t length = 0;
        const char* bytes = lua_tolstring(L, -1, &length);
        EXPECT_EQ(std::string(bytes, length), platform::Utf16ToUtf8(text)) << text.size();
        EXPECT_EQ(ToText(L, -1), text);
        lua_pop(L, 1);
    }
}

}  // namespace
