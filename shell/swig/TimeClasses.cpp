// Time, NumberUtilities and the format options; Time_GetNow, Time_GetMinutesBetweenTheseTwoTimes and
// NumberUtilities_GetDigit. Stub records until the time classes get their members.

#include "Classes.h"
#include "Conventions.h"
#include "Functions.h"
#include "NativeTypes.h"

namespace Parvel::script {

int NumberUtilities_GetDigit(lua_State*) { return 0; }
int Time_GetMinutesBetweenTheseTwoTimes(lua_State*) { return 0; }
int Time_GetNow(lua_State*) { return 0; }

swig_lua_class Time_class = MemberlessClass("Time", &TypeSlot<Services::Time>);
swig_lua_class NumberUtilities_class = MemberlessClass("NumberUtilities", &TypeSlot<Services::NumberUtilities>);
swig_lua_class TimeFormatOptions_class = MemberlessClass("TimeFormatOptions", &TypeSlot<Services::TimeFormatOptions>);
swig_lua_class DateFormatOptions_class = MemberlessClass("DateFormatOptions", &TypeSlot<Services::DateFormatOptions>);

}  // namespace Parvel::script
