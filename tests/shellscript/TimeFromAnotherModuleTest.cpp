// A time that another binding module pushes answers the methods of the core module's class Time, although that
// module registers no class for it: the modules of a state share one record per native type. The other module
// here is the least a service module is: its own type table naming the time type, its own type slot, and one
// function that pushes a time through that slot. It is reached with `require`, as service modules are.

#include "Parvel/ShellScriptModule.h"

#include "Time.h"
#include "kit/LuaEval.h"
#include "ondrel/ScriptModule.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/swig/Types.h"
#include "time/TimeFixture.h"

#include <gtest/gtest.h>

namespace shellscript {
namespace {

using tarnwell::swig::CastEnd;
using tarnwell::swig::CastFrom;
using tarnwell::swig::MakeType;

swig_type_info serviceTimeType =
    MakeType<Parvel::Services::Time>("_p_Parvel__Services__Time", "Parvel::Services::Time *");
swig_cast_info serviceTimeCasts[] = {CastFrom(serviceTimeType), CastEnd()};
// The module's own slot: it receives the record shared in the state when the module first opens.
swig_type_info* serviceTimeSlot = nullptr;
const swig_type_entry serviceTypes[] = {{&serviceTimeType, serviceTimeCasts, &serviceTimeSlot}};
tarnwell::swig::ModuleRecord serviceModule(serviceTypes);

int ServiceTime(lua_State* L) {
    auto* time = new Parvel::Services::Time(timetest::At(2024, 3, 8, 12, 10));
    SWIG_Lua_NewPointerObj(L, time, serviceTimeSlot, 1);
    return 1;
}

const swig_lua_method serviceFunctions[] = {{"service_time", ServiceTime}, {nullptr, nullptr}};
swig_lua_class* const serviceClasses[] = {nullptr};
const swig_lua_const_info serviceConstants[] = {{0, nullptr, 0, 0, nullptr, nullptr}};

int OpenServiceModule(lua_State* L) {
    return SWIG_Lua_OpenModule(L, {serviceModule.get(), serviceFunctions, serviceClasses, serviceConstants});
}

class TimeFromAnotherModuleTest : public timetest::TimeFixture {};

TEST_F(TimeFromAnotherModuleTest, AnswersTheTimeMethods) {
    SetUtcNow(timetest::At(2024, 3, 9, 10, 0));
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* L = state.get();
    luaL_openlibs(L);
    luaopen_ondrel(L);
    Parvel::InstallShellScriptModules(L);
    Parvel::PreloadScriptModule(L, "time_service", OpenServiceModule);
    EXPECT_EQ(testkit::Eval(L, "return require 'time_service'"), "time_service");
    EXPECT_EQ(serviceTimeSlot, static_cast<swig_type_info*>(Parvel::Services::Time::s_pvSwigType));
    EXPECT_EQ(testkit::Eval(L, "return swig_type(service_time())"), "Parvel::Services::Time *");
    EXPECT_EQ(testkit::Eval(L, R"lua(
        local t = service_time()
        return string.format("%d %d %s %s %s", t.Hour, t:GetDay(), tostring(t.IsPM), tostring(t:IsYesterday()),
                             t:GetDateString(DateFormatOptions_UseDayOfWeek))
    )lua"),
              "12 8 true true Friday");
    EXPECT_EQ(testkit::Eval(L, "return Time_GetMinutesBetweenTheseTwoTimes(service_time(), Time_GetNow())"),
              "1310");
}

}  // namespace
}  // namespace shellscript
