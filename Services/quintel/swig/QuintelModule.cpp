// "Quintel_manager_svc": its type table (out_param_bool carries the engine's name), OrvoQuintel with its five
// events, Ellipse (16.16 numbers cross as script numbers), and the operation constants. Both classes are owned
// by the script object that made them.

#include "QuintelScriptModule.h"

#include "Ellipse.h"
#include "OrvoQuintel.h"

#include "Parvel/script/Conventions.h"

#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::Operator::Vexo::Quintel::script {
namespace {

using namespace Parvel::script;
using namespace tarnwell::swig;
using tarnwell::fixed;

// The first text is the mangled name by which SWIG identifies the type, the second the readable
// C++ name. Changing the mangled name breaks the match with other modules that share the type.
swig_type_info type_Quintel = MakeType<OrvoQuintel>("_p_Parvel__Operator__Vexo__Quintel__OrvoQuintel",
                                                    "Parvel::Operator::Vexo::Quintel::OrvoQuintel *");
swig_type_info type_Ellipse =
    MakeType<Ellipse>("_p_Parvel__Operator__Vexo__Quintel__Ellipse", "Parvel::Operator::Vexo::Quintel::Ellipse *");
swig_type_info type_OutBool = MakeType<tarnwell::out_param<bool>>("_p_out_paramTbool_t", "out_param< bool > *");
swig_type_info type_Event =
    MakeType<tarnwell::detail::ILuaEvent>("_p_tarnwell__detail__ILuaEvent", "tarnwell::detail::ILuaEvent *");

// Each list holds the type itself and an end mark, so no object of one type is accepted where
// another of these types is expected.
swig_cast_info casts_Quintel[] = {CastFrom(type_Quintel), CastEnd()};
swig_cast_info casts_Ellipse[] = {CastFrom(type_Ellipse), CastEnd()};
swig_cast_info casts_OutBool[] = {CastFrom(type_OutBool), CastEnd()};
swig_cast_info casts_Event[] = {CastFrom(type_Event), CastEnd()};

// The entries stand in byte order of their mangled names, with the capital P of Parvel before the
// small o and t. SWIG's lookup by mangled name is a binary search, so a new type belongs at its
// sorted place, not simply at the end.
const swig_type_entry kTypes[] = {
    TypeEntry<Ellipse>(type_Ellipse, casts_Ellipse),
    TypeEntry<OrvoQuintel>(type_Quintel, casts_Quintel),
    TypeEntry<tarnwell::out_param<bool>>(type_OutBool, casts_OutBool),
    TypeEntry<tarnwell::detail::ILuaEvent>(type_Event, casts_Event),
};
// Objects in one source file are initialized in the order of their definitions, so this record has
// to follow the type, cast and entry tables it is built from.
ModuleRecord module(kTypes);

// The text is the name scripts call, and the template argument selects the C++ method behind it.
// UpdateQuinsetDB is not listed, so scripts cannot force a reload; they learn of fresh contacts
// through OnQuinsetUpdate. The null pair ends the table and must stay last.
const swig_lua_method OrvoQuintel_methods[] = {
    {"GetContactName", Method<&OrvoQuintel::GetContactName>},
    {"GetContactPhone", Method<&OrvoQuintel::GetContactPhone>},
    {"GetContactImagePath", Method<&OrvoQuintel::GetContactImagePath>},
    {"GetMissedCallCount", Method<&OrvoQuintel::GetMissedCallCount>},
    {"GetUnReadMessagesCount", Method<&OrvoQuintel::GetUnReadMessagesCount>},
    {"GetBirthdayDaysCount", Method<&OrvoQuintel::GetBirthdayDaysCount>},
    {"GetAnniversaryDayCount", Method<&OrvoQuintel::GetAnniversaryDayCount>},
    {"GetNotifications", Method<&OrvoQuintel::GetNotifications>},
    {"GetMinimizedEnabled", Method<&OrvoQuintel::GetMinimizedEnabled>},
    {"GetMinimizedTimerCount", Method<&OrvoQuintel::GetMinimizedTimerCount>},
    {"GetMicroIconDuration", Method<&OrvoQuintel::GetMicroIconDuration>},
    {"GetCarouselThreshold", Method<&OrvoQuintel::GetCarouselThreshold>},
    {"SetQuinsetGizmoActive", Method<&OrvoQuintel::SetQuinsetGizmoActive>},
    {"IsParvelEnabled", Method<&OrvoQuintel::IsParvelEnabled>},
    {"GetWheelFilterCount", Method<&OrvoQuintel::GetWheelFilterCount>},
    {"GetTickCount", Method<&OrvoQuintel::GetTickCount>},
    {"ToInteger", Method<&OrvoQuintel::ToInteger>},
    {"NotifyQuinsetService", Method<&OrvoQuintel::NotifyQuinsetService>},
    {nullptr, nullptr}};
// The events appear to scripts as attributes of the object, not as methods. Each name here has to
// match what scripts use when they attach a handler.
const swig_lua_attribute OrvoQuintel_attributes[] = {
    EventAttribute<&OrvoQuintel::OnQuinsetUpdate>("OnQuinsetUpdate"),
    EventAttribute<&OrvoQuintel::OnSendKeyUpdate>("OnSendKeyUpdate"),
    EventAttribute<&OrvoQuintel::OnGizmoStatusUpdate>("OnGizmoStatusUpdate"),
    EventAttribute<&OrvoQuintel::OnTimeDateFmtUpdate>("OnTimeDateFmtUpdate"),
    EventAttribute<&OrvoQuintel::OnMinimizeModeUpdate>("OnMinimizeModeUpdate"),
    {nullptr, nullptr, nullptr}};

// The radii have no entry, so a script sets them once, through the constructor, and afterwards can
// move only the centre.
const swig_lua_method Ellipse_methods[] = {{"SetCenter", Method<&Ellipse::SetCenter>},
                                           {"GetPosX", Method<&Ellipse::GetPosX>},
                                           {"GetPosY", Method<&Ellipse::GetPosY>},
                                           {nullptr, nullptr}};
// Ellipse exposes no attributes, so its table consists of the end mark alone.
const swig_lua_attribute kNoAttributes[] = {{nullptr, nullptr, nullptr}};

// The constructor takes no arguments, yet making this object from a script already reads the
// registry and starts the watches. Its destructor is what stops them, so the watches last as long
// as the object.
swig_lua_class OrvoQuintel_class = {"OrvoQuintel",         &TypeSlot<OrvoQuintel>, Constructor<OrvoQuintel>,
                                    Destructor<OrvoQuintel>, OrvoQuintel_methods,   OrvoQuintel_attributes,
                                    kNoBases,              kNoBaseNames,           nullptr};
// The two fixed arguments are the radii, horizontal first. The centre is (0, 0) until the script
// calls SetCenter.
swig_lua_class Ellipse_class = {"Ellipse",         &TypeSlot<Ellipse>, Constructor<Ellipse, fixed, fixed>,
                                Destructor<Ellipse>, Ellipse_methods,    kNoAttributes,
                                kNoBases,          kNoBaseNames,       nullptr};

swig_lua_class* const kClasses[] = {&Ellipse_class, &OrvoQuintel_class, nullptr};
// The module offers no free functions. SlotOfPosition stays internal, and scripts pass plain
// positions.
const swig_lua_method kNoFunctions[] = {{nullptr, nullptr}};
// The values come from the enum itself, so scripts and NotifyQuinsetService agree on the numbers.
// A new operation needs a row here and a text in ActionText at the same index. The row with the
// null name ends the table.
const swig_lua_const_info kConstants[] = {
    {SWIG_LUA_INT, "Quinset_MOP_ADD", Quinset_MOP_ADD, 0, nullptr, nullptr},
    {SWIG_LUA_INT, "Quinset_MOP_OPEN", Quinset_MOP_OPEN, 0, nullptr, nullptr},
    {SWIG_LUA_INT, "Quinset_MOP_CALL", Quinset_MOP_CALL, 0, nullptr, nullptr},
    {SWIG_LUA_INT, "Quinset_MOP_SMS", Quinset_MOP_SMS, 0, nullptr, nullptr},
    {SWIG_LUA_INT, "Quinset_MOP_MMS", Quinset_MOP_MMS, 0, nullptr, nullptr},
    {SWIG_LUA_INT, "Quinset_MOP_EMAIL", Quinset_MOP_EMAIL, 0, nullptr, nullptr},
    {SWIG_LUA_INT, "Quinset_MOP_ACTLOG", Quinset_MOP_ACTLOG, 0, nullptr, nullptr},
    {SWIG_LUA_INT, "Quinset_MOP_EDIT", Quinset_MOP_EDIT, 0, nullptr, nullptr},
    {SWIG_LUA_INT, "Quinset_MOP_REPLACE", Quinset_MOP_REPLACE, 0, nullptr, nullptr},
    {SWIG_LUA_INT, "Quinset_MOP_FAVORITE", Quinset_MOP_FAVORITE, 0, nullptr, nullptr},
    {SWIG_LUA_INT, "Quinset_MOP_SETTINGS", Quinset_MOP_SETTINGS, 0, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace
}  // namespace Parvel::Operator::Vexo::Quintel::script

// The name follows Lua's convention of luaopen_ plus the module name, so renaming the function
// changes the name under which Lua's loader finds the module. As with other Lua C functions, the
// return value is the number of results left on the stack.
int luaopen_Quintel_manager_svc(lua_State* L) {
    using namespace Parvel::Operator::Vexo::Quintel::script;
    // The record is local, but the tables it points to have static storage and outlive this call.
    const swig_lua_module opened{module.get(), kNoFunctions, kClasses, kConstants};
    return SWIG_Lua_OpenModule(L, opened);
}
