// The script class Time, Time_GetNow, Time_GetMinutesBetweenTheseTwoTimes and NumberUtilities_GetDigit, in a
// state opened as the application opens its movies' states, with the zone, the wall clock and the locales
// fixed. The cases are Lua tables; native helpers give them what scripts cannot make themselves:
//   time_at(year, month, day, hour, minute, second)   a new owned Time of those fields (unchecked), as a
//                                                      service hands one over
//   use_locale(lcid)                                   the user's and the system's locale
//   eq(actual, expected, what)                         raises naming `what` when the two differ

#include "Parvel/ShellScriptModule.h"

#include "NumberUtilities.h"
#include "Time.h"
#include "kit/LuaEval.h"
#include "ondrel/ScriptModule.h"
#include "tarnwell/lua/Convert.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/swig/Runtime.h"
#include "time/TimeFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace shellscript {
namespace {

using timetest::At;

// These tests check the script classes for times and digits by running Lua chunks whose tables
// list inputs with expected answers. The fixture opens a state, registers the native helpers and
// the `eq` function, and sets the clock to 10:00 UTC on 9 March 2024. A chunk calls the script
// methods and hands each result to `eq`, which raises on a difference; Run turns that error into
// text, and the test compares it with the empty string. The first difference ends its chunk, so
// the rows after it are not tried.
int TimeAt(lua_State* L) {
    const auto field = [L](int index) { return tarnwell::lua::ToInteger<std::uint16_t>(L, index); };
    // The two zeros are the day of the week and the milliseconds. The weekday is left at 0 for all
    // dates, so the tests that expect "Saturday" or "Sat" show that day names follow from the date
    // and not from this input.
    auto* time = new Parvel::Services::Time(
        platform::SYSTEMTIME{field(1), field(2), 0, field(3), field(4), field(5), field(6), 0});
    // The final 1 makes Lua the owner, so collecting the handle deletes the time.
    SWIG_Lua_NewPointerObj(L, time, static_cast<swig_type_info*>(Parvel::Services::Time::s_pvSwigType), 1);
    return 1;
}

// The locale stays in force for the rows that follow, so tables that mix locales set it again in
// each row.
int UseLocale(lua_State* L) {
    const auto locale = tarnwell::lua::ToInteger<platform::LCID>(L, 1);
    platform::locale_simulation::SetDefaultLocales(locale, locale);
    return 0;
}

// Level 2 makes the error point at the line that called `eq`, not at `eq` itself. The comparison
// converts nothing, so the number 12 and the text "12" differ; tostring is there so that nil and
// booleans can be put into the message.
const char* const kPrelude = R"lua(
function eq(actual, expected, what)
    if actual ~= expected then
        error(string.format("%s: expected %s, got %s", tostring(what), tostring(expected), tostring(actual)), 2)
    end
end
en_US, en_GB = 1033, 2057
)lua";

class TimeScriptTest : public timetest::TimeFixture {
protected:
    // The standard libraries come first because the prelude and the test chunks use string, table
    // and ipairs, and the prelude runs before any test chunk needs `eq`. The check is an EXPECT
    // because ASSERT macros return from the function and cannot be used in a constructor.
    TimeScriptTest() : state_(tarnwell::NewLuaState()) {
        luaL_openlibs(L());
        luaopen_ondrel(L());
        Parvel::InstallShellScriptModules(L());
        lua_register(L(), "time_at", TimeAt);
        lua_register(L(), "use_locale", UseLocale);
        EXPECT_EQ(Run(kPrelude), "");
        SetUtcNow(At(2024, 3, 9, 10, 0, 0));  // a Saturday
    }

    lua_State* L() const { return state_.get(); }
    // "" when the chunk runs to its end, else its error.
    std::string Run(const std::string& chunk) const {
        // The appended return gives Eval a known result for a chunk that ran to its end. It starts
        // on a new line so that a Lua comment ending the chunk cannot swallow it. A chunk must not
        // end with its own return, since Lua allows nothing after one in the same block.
        const std::string result = testkit::Eval(L(), chunk + "\nreturn 'ok'");
        return result == "ok" ? std::string() : result;
    }

private:
    // Owns the state; L() only lends the raw pointer. Each test gets a new fixture object, so Lua
    // globals do not pass from one test to the next.
    tarnwell::LuaStatePtr state_;
};

// A time without a value answers every question here with false, 0 or empty text and raises
// nothing. IsSameDay is asked in both directions because either side may be the unset one, and
// converting to UTC must not make the time valid.
TEST_F(TimeScriptTest, TheUnsetTime) {
    EXPECT_EQ(Run(R"lua(
        local t = Time()
        eq(t.IsValid, false, "IsValid")
        eq(t:IsValidScript(), false, "IsValidScript")
        eq(t.Year, 0, "Year")
        eq(t:GetDateString(DateFormatOptions_Default), "", "date text")
        eq(t:IsToday(), false, "IsToday")
        eq(t:IsYesterday(), false, "IsYesterday")
        eq(t:IsSameDay(Time_GetNow()), false, "IsSameDay with now")
        eq(Time_GetNow():IsSameDay(t), false, "now IsSameDay with it")
        eq(t:ToUTC().IsValid, false, "ToUTC")
        -- The FILETIME comes as a value without class that scripts hold; collecting it releases it.
        local filetime = t:GetFileTimeInt64()
        eq(swig_type(filetime), "__int64 *", "FILETIME value")
        eq(type(getmetatable(filetime).__gc), "function", "its collection handler")
    )lua"),
              "");
}

// On the 12-hour clock hour 0 reads as 12 AM and 23 as 11 PM. On the 24-hour clock the hour is
// unchanged and both markers are false, so IsPM cannot be used there to tell the afternoon. Each
// value is read as an attribute and through its getter, which must agree.
TEST_F(TimeScriptTest, HoursAndMarkersOnBothClocks) {
    EXPECT_EQ(Run(R"lua(
        for _, c in ipairs({
            -- locale, hour, minute: Hour, IsAM, IsPM, IsTwentyFourHour
            {en_US, 0, 30, 12, true, false, false},
            {en_US, 12, 10, 12, false, true, false},
            {en_US, 23, 5, 11, false, true, false},
            {en_GB, 0, 30, 0, false, false, true},
            {en_GB, 12, 10, 12, false, false, true},
        }) do
            use_locale(c[1])
            local t = time_at(2024, 5, 6, c[2], c[3], 0)
            local what = c[1] .. " " .. c[2] .. ":" .. c[3]
            eq(t.Hour, c[4], what .. " Hour")
            eq(t:GetHour(), c[4], what .. " GetHour")
            eq(t.IsAM, c[5], what .. " IsAM")
            eq(t:GetIsAM(), c[5], what .. " GetIsAM")
            eq(t.IsPM, c[6], what .. " IsPM")
            eq(t:GetIsPM(), c[6], what .. " GetIsPM")
            eq(t.IsTwentyFourHour, c[7], what .. " IsTwentyFourHour")
            eq(t:GetIsTwentyFourHour(), c[7], what .. " GetIsTwentyFourHour")
            eq(t.Minute, c[3], what .. " Minute")
        end
    )lua"),
              "");
}

// A number selects a predefined form and a string is used as a picture. Numbers that name no form,
// 7 for times and 99 for dates, give the default one. The time is made once, before the locales
// change, so the text must follow the locale in force when it is formatted.
TEST_F(TimeScriptTest, TextFormsByOptionOrPicture) {
    EXPECT_EQ(Run(R"lua(
        local t = time_at(2024, 3, 9, 14, 7, 30)  -- a Saturday
        for _, c in ipairs({
            {en_US, "GetTimeString", TimeFormatOptions_Default, "2:07 PM"},
            {en_US, "GetTimeString", TimeFormatOptions_ExcludeTimeMarker, "2:07"},
            {en_US, "GetTimeString", 7, "2:07 PM"},
            {en_US, "GetTimeString", "hh:mm:ss tt", "02:07:30 PM"},
            {en_GB, "GetTimeString", TimeFormatOptions_Default, "14:07"},
            {en_US, "GetDateString", DateFormatOptions_Default, "3/9/2024"},
            {en_US, "GetDateString", DateFormatOptions_UseShortDate, "3/9/2024"},
            {en_US, "GetDateString", DateFormatOptions_UseLongDate, "Saturday, March 09, 2024"},
            {en_US, "GetDateString", DateFormatOptions_UseDayOfWeek, "Saturday"},
            {en_US, "GetDateString", DateFormatOptions_UseYearMonth, "March, 2024"},
            {en_US, "GetDateString", 99, "3/9/2024"},
            {en_US, "GetDateString", "ddd d MMM yy", "Sat 9 Mar 24"},
            {en_GB, "GetDateString", DateFormatOptions_Default, "09/03/2024"},
        }) do
            use_locale(c[1])
            eq(t[c[2]](t, c[3]), c[4], c[1] .. " " .. c[2] .. "(" .. tostring(c[3]) .. ")")
        end
        -- A time that is no valid date formats to nothing.
        eq(time_at(2024, 2, 30, 9, 0, 0):GetDateString(DateFormatOptions_Default), "", "30 February")
    )lua"),
              "");
}

// The number of arguments is checked before their types: a wrong count reports the overload, while
// a right count with nil as the time gets as far as the check of argument 1.
TEST_F(TimeScriptTest, TextFormsTakeExactlyOneArgument) {
    EXPECT_EQ(Run(R"lua(
        local t = time_at(2024, 3, 9, 14, 7, 30)
        for _, c in ipairs({
            {"GetTimeString", {}}, {"GetTimeString", {1, 2}}, {"GetDateString", {}}, {"GetDateString", {1, 2}},
        }) do
            local ok, message = pcall(t[c[1]], t, unpack(c[2]))
            eq(message, "No matching function for overloaded 'Time_" .. c[1] .. "'", c[1] .. " with " .. #c[2])
        end
        local ok, message = pcall(t.GetTimeString, nil, TimeFormatOptions_Default)
        eq(message, "Invalid argument 1", "nil as the time")
    )lua"),
              "");
}

// The offsets are years, months and days, added to the other date before the comparison; those
// left out count as 0. A day that the resulting month lacks becomes its last day: 31 January plus
// one month is 28 February in 2023 and 29 February in 2024. The hours 8 and 22 differ on purpose,
// as only the date may matter. A date that does not exist is not even the same day as itself.
TEST_F(TimeScriptTest, SameDayAfterWholeYearsMonthsAndDays) {
    EXPECT_EQ(Run(R"lua(
        for _, c in ipairs({
            -- this date, the other date, offsets: same?
            {{2023, 2, 28}, {2023, 1, 31}, {0, 1}, true},      -- 31 January + 1 month, common year
            {{2024, 2, 29}, {2024, 1, 31}, {0, 1}, true},      -- and leap year
            {{2024, 2, 28}, {2024, 1, 31}, {0, 1}, false},
            {{2025, 2, 28}, {2024, 2, 29}, {1}, true},
            {{2024, 3, 1}, {2024, 2, 29}, {0, 0, 1}, true},
            {{2024, 3, 9}, {2024, 3, 9}, {}, true},
            {{2024, 3, 9}, {2024, 3, 10}, {}, false},
            {{2024, 3, 9}, {2023, 2, 9}, {1, 1, 0}, true},
            {{2024, 2, 30}, {2024, 2, 30}, {}, false},          -- no valid date
            {{2024, 3, 9}, {2024, 13, 9}, {}, false},
        }) do
            local a = time_at(c[1][1], c[1][2], c[1][3], 8, 0, 0)
            local b = time_at(c[2][1], c[2][2], c[2][3], 22, 0, 0)
            eq(a:IsSameDay(b, unpack(c[3])), c[4], table.concat(c[1], "-") .. " against " .. table.concat(c[2], "-")
               .. " + " .. table.concat(c[3], ","))
        end
        local t = Time_GetNow()
        for _, arguments in ipairs({{}, {t, 1, 2, 3, 4}}) do
            local ok, message = pcall(t.IsSameDay, t, unpack(arguments))
            eq(message, "No matching function for overloaded 'Time_IsSameDay'", #arguments .. " arguments")
        end
        eq(select(2, pcall(t.IsSameDay, t, nil)), "Invalid argument 2", "nil as the other time")
        eq(select(2, pcall(t.IsSameDay, t, "x")), "Invalid argument 2", "text as the other time")
    )lua"),
              "");
}

// The tests count calendar days, not hours. Today at 23:59 lies after now and still passes, while
// 2 March at 23:59 is less than six and a half days back and yet fails IsWithinLastWeek. The week
// is therefore today and the six days before it, from 3 to 9 March.
TEST_F(TimeScriptTest, DayTestsAgainstNow) {
    // Now is Saturday 9 March 2024, 10:00 (UTC is the local zone here).
    EXPECT_EQ(Run(R"lua(
        for _, c in ipairs({
            -- date: IsToday, IsYesterday, IsWithinLastWeek
            {{2024, 3, 9}, true, false, true},
            {{2024, 3, 8}, false, true, true},
            {{2024, 3, 3}, false, false, true},
            {{2024, 3, 2}, false, false, false},
            {{2024, 3, 10}, false, false, false},
            {{2024, 2, 31}, false, false, false},
        }) do
            local t = time_at(c[1][1], c[1][2], c[1][3], 23, 59, 0)
            local what = table.concat(c[1], "-")
            eq(t:IsToday(), c[2], what .. " IsToday")
            eq(t:IsYesterday(), c[3], what .. " IsYesterday")
            eq(t:IsWithinLastWeek(), c[4], what .. " IsWithinLastWeek")
        end
    )lua"),
              "");
}

// Both edges are pinned: now itself is inside, one second earlier is outside, 47 hours ahead is
// inside and exactly 48 is outside. The 47-hour row is the one that a plain 24-hour limit would
// fail.
TEST_F(TimeScriptTest, TheTwentyFourHourWindowReachesTwoDaysAhead) {
    // Kept as the shell always answered: from now until less than 48 hours ahead, never in the past.
    EXPECT_EQ(Run(R"lua(
        for _, c in ipairs({
            {{2024, 3, 9, 9, 59, 59}, false},   -- one second before now
            {{2024, 3, 8, 10, 0, 0}, false},
            {{2024, 3, 9, 10, 0, 0}, true},
            {{2024, 3, 10, 9, 59, 0}, true},
            {{2024, 3, 11, 9, 0, 0}, true},     -- 47 hours ahead
            {{2024, 3, 11, 10, 0, 0}, false},   -- 48 hours ahead
        }) do
            eq(time_at(unpack(c[1])):IsWithinTwentyFourHours(), c[2], table.concat(c[1], ","))
        end
    )lua"),
              "");
}

// The result is the second time minus the first. From 10:00:00 to 9:58:59 is -61 seconds, which
// gives -1, where rounding down would give -2; -30 seconds gives 0.
TEST_F(TimeScriptTest, MinutesBetweenCutTowardZero) {
    EXPECT_EQ(Run(R"lua(
        local ten = time_at(2024, 3, 9, 10, 0, 0)
        for _, c in ipairs({
            {{2024, 3, 9, 9, 59, 30}, 0},
            {{2024, 3, 9, 9, 58, 59}, -1},
            {{2024, 3, 9, 11, 30, 59}, 90},
            {{2024, 3, 10, 10, 0, 0}, 1440},
        }) do
            eq(Time_GetMinutesBetweenTheseTwoTimes(ten, time_at(unpack(c[1]))), c[2], table.concat(c[1], ","))
        end
        eq(select(2, pcall(Time_GetMinutesBetweenTheseTwoTimes, nil, ten)), "Invalid argument 1", "nil first")
        eq(select(2, pcall(Time_GetMinutesBetweenTheseTwoTimes, ten, ElapsedTimer())), "Invalid argument 2",
           "another class second")
    )lua"),
              "");
}

// "EST5" is five hours behind UTC, so the fixed instant of 10:00 UTC reads as 05:00 local time.
// The zone is set before the chunk asks for now. The last check compares objects, not instants:
// two calls give separate times even though the clock stands still.
TEST_F(TimeScriptTest, NowAndTheZone) {
    SetZone("EST5");
    EXPECT_EQ(Run(R"lua(
        local now = Time_GetNow()
        eq(now:GetTimeString("HH:mm"), "05:00", "local now")
        eq(now:ToUTC():GetTimeString("HH:mm"), "10:00", "ToUTC")
        eq(now:ToUTC():ToLocal():GetTimeString("HH:mm"), "05:00", "ToLocal")
        eq(now:IsToday(), true, "IsToday")
        eq(swig_equals(now, Time_GetNow()), false, "a new time each call")
    )lua"),
              "");
}

// The assignment runs inside a Lua function, so its error text may begin with a chunk position;
// the match keeps only the part from "Attempt" on. If an assignment went through, `message` would
// be nil and the match itself would raise, so the test would still fail.
TEST_F(TimeScriptTest, TimeAttributesAreReadOnly) {
    EXPECT_EQ(Run(R"lua(
        local t = Time_GetNow()
        for _, name in ipairs({"Year", "Month", "Day", "Hour", "Minute", "IsAM", "IsPM", "IsValid",
                               "IsTwentyFourHour"}) do
            local ok, message = pcall(function() t[name] = 1 end)
            eq(message:match("Attempt to set immutable variable: .*$"), "Attempt to set immutable variable: " .. name,
               name)
        end
    )lua"),
              "");
}

// Position 1 is the units digit, and each digit carries the sign of the number. -57.5 is first cut
// to -58, so its units digit is -8. Position 65537 keeps only its low 16 bits, which is 1, and
// gives 4. Those bits are read as signed: -3 stays negative and gives the units, where 65533 would
// lie past the last digit and give 0. Positions beyond the number give 0.
TEST_F(TimeScriptTest, DigitsOfANumber) {
    EXPECT_EQ(Run(R"lua(
        for _, c in ipairs({
            -- n, position: digit
            {1234, 1, 4}, {1234, 3, 2}, {1234, 4, 1}, {1234, 5, 0},
            {-57, 1, -7}, {-57, 2, -5},
            {7, 0, 7}, {7, -3, 7},                       -- positions below 2 are the units
            {1234.9, 1, 4}, {-57.5, 1, -8},              -- integer parts, cut toward minus infinity
            {1234, 65537, 4},                            -- the position is cut to 16 bits
            {12345678901, 10, 2}, {12345678901, 11, 1},  -- beyond 32 bits
            {12345678901, 12, 0},
            {-9e18, 19, -9}, {9e18, 400, 0},
        }) do
            eq(NumberUtilities_GetDigit(c[1], c[2]), c[3], c[1] .. " at " .. c[2])
        end
    )lua"),
              "");
}

}  // namespace
}  // namespace shellscript
