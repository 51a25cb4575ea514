// Time, NumberUtilities and the format options; Time_GetNow, Time_GetMinutesBetweenTheseTwoTimes and
// NumberUtilities_GetDigit.
//
// Where a time is expected, nil fails with "Invalid argument %d" like any other value that is no time: the
// native operations read the time, so a null one has nothing to give them.

#include "Classes.h"
#include "Functions.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

#include <cstdint>
#include <memory>

namespace Parvel::script {
namespace {

using Services::Time;
using tarnwell::swig::IsNumber;

// The script methods whose native forms are statics or one of two overloads.
Bstrlib::BString TimeStringByOption(const Time& time, int option) { return time.FormatTime(option); }
Bstrlib::BString TimeStringByPicture(const Time& time, Bstrlib::BString picture) { return time.FormatTime(picture); }
Bstrlib::BString DateStringByOption(const Time& time, int option) { return time.FormatDate(option); }
Bstrlib::BString DateStringByPicture(const Time& time, Bstrlib::BString picture) { return time.FormatDate(picture); }

bool SameDay(const Time& time, const Time& other) { return Time::IsSameDayOffset(time, other, 0, 0, 0); }
bool SameDayAfterYears(const Time& time, const Time& other, int years) {
    return Time::IsSameDayOffset(time, other, years, 0, 0);
}
bool SameDayAfterMonths(const Time& time, const Time& other, int years, int months) {
    return Time::IsSameDayOffset(time, other, years, months, 0);
}
bool SameDayAfterDays(const Time& time, const Time& other, int years, int months, int days) {
    return Time::IsSameDayOffset(time, other, years, months, days);
}

bool IsTwentyFourHour(const Time&) { return Time::IsTwentyFourHourClock(); }

// The FILETIME as an owned value of the classless __int64 type, which scripts only hold and pass back (a
// number would lose the low digits of a FILETIME).
int GetFileTimeInt64Body(lua_State* L) {
    void* self = nullptr;
    if (SWIG_Lua_ConvertSelfPtr(L, 1, &self, TypeSlot<Time>) != 0 || self == nullptr) {
        tarnwell::swig::RaiseArgumentError(L, 1);
    }
    auto value = std::make_unique<std::int64_t>(static_cast<const Time*>(self)->GetFileTimeInt64());
    SWIG_Lua_NewPointerObj(L, value.get(), TypeSlot<std::int64_t>, 1);
    value.release();
    return 1;
}

// The number is taken whole (64 bits); the position's integer part is cut to 16 bits with sign, so 65537 is
// position 1.
std::int64_t GetDigit(std::int64_t n, std::int32_t position) {
    return Services::NumberUtilities::GetDigit(n, static_cast<std::int16_t>(position));
}

constexpr char kGetTimeString[] = "Time_GetTimeString";
constexpr char kGetDateString[] = "Time_GetDateString";
constexpr char kIsSameDay[] = "Time_IsSameDay";

// A number picks the options, any other second argument is the picture.
constexpr lua_CFunction GetTimeString = Overloaded<kGetTimeString, Form<2, Function<&TimeStringByOption>, IsNumber<2>>,
                                                   Form<2, Function<&TimeStringByPicture>>>;
constexpr lua_CFunction GetDateString = Overloaded<kGetDateString, Form<2, Function<&DateStringByOption>, IsNumber<2>>,
                                                   Form<2, Function<&DateStringByPicture>>>;
// The other time, then whole years, months and days that move it.
constexpr lua_CFunction IsSameDay =
    Overloaded<kIsSameDay, Form<2, Function<&SameDay>>, Form<3, Function<&SameDayAfterYears>>,
               Form<4, Function<&SameDayAfterMonths>>, Form<5, Function<&SameDayAfterDays>>>;

const swig_lua_method Time_methods[] = {
    {"GetTimeString", GetTimeString},
    {"GetDateString", GetDateString},
    {"IsToday", Method<&Time::IsToday>},
    {"IsWithinTwentyFourHours", Method<&Time::IsWithinTwentyFourHours>},
    {"IsYesterday", Method<&Time::IsYesterday>},
    {"IsWithinLastWeek", Method<&Time::IsWithinLastWeek>},
    {"IsSameDay", IsSameDay},
    {"GetYear", Method<&Time::GetYear>},
    {"GetMonth", Method<&Time::GetMonth>},
    {"GetDay", Method<&Time::GetDay>},
    {"GetMinute", Method<&Time::GetMinute>},
    {"GetHour", Method<&Time::GetHour>},
    {"GetIsAM", Method<&Time::GetIsAM>},
    {"GetIsPM", Method<&Time::GetIsPM>},
    {"IsValidScript", Method<&Time::IsSet>},
    {"GetIsTwentyFourHour", Function<&IsTwentyFourHour>},
    {"GetFileTimeInt64", &tarnwell::lua::Guarded<&GetFileTimeInt64Body>},
    {"ToUTC", Method<&Time::LocalToUtc>},
    {"ToLocal", Method<&Time::UtcToLocal>},
    {nullptr, nullptr}};
const swig_lua_attribute Time_attributes[] = {{"Year", Method<&Time::GetYear>, nullptr},
                                              {"Month", Method<&Time::GetMonth>, nullptr},
                                              {"Day", Method<&Time::GetDay>, nullptr},
                                              {"Hour", Method<&Time::GetHour>, nullptr},
                                              {"Minute", Method<&Time::GetMinute>, nullptr},
                                              {"IsAM", Method<&Time::GetIsAM>, nullptr},
                                              {"IsPM", Method<&Time::GetIsPM>, nullptr},
                                              {"IsValid", Method<&Time::IsSet>, nullptr},
                                              {"IsTwentyFourHour", Function<&IsTwentyFourHour>, nullptr},
                                              {nullptr, nullptr, nullptr}};

}  // namespace

int NumberUtilities_GetDigit(lua_State* L) { return Function<&GetDigit>(L); }
int Time_GetMinutesBetweenTheseTwoTimes(lua_State* L) { return Function<&Time::GetMinutesBetweenTheseTwoTimes>(L); }
int Time_GetNow(lua_State* L) { return Function<&Time::GetLocalNow>(L); }

swig_lua_class Time_class = {"Time",        &TypeSlot<Time>, Constructor<Time>, Destructor<Time>,
                             Time_methods,  Time_attributes, kNoBases,          kNoBaseNames,
                             &Time::s_pvSwigType};
swig_lua_class NumberUtilities_class = MemberlessClass("NumberUtilities", &TypeSlot<Services::NumberUtilities>);
swig_lua_class TimeFormatOptions_class =
    MemberlessClass("TimeFormatOptions", &TypeSlot<Services::TimeFormatOptions>);
swig_lua_class DateFormatOptions_class =
    MemberlessClass("DateFormatOptions", &TypeSlot<Services::DateFormatOptions>);

}  // namespace Parvel::script
