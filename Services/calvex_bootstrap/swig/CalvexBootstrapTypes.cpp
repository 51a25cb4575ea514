// The provisioning module's type table, sorted by mangled name. The log channel, the events and the
// out-parameter carry the names other modules give them, so a state's modules share one record each.

#include "CalvexBootstrapTypes.h"

#include "CCalvexBootstrap.h"

#include "Log/ScopedLog.h"
#include "Parvel/script/SharedTypeNames.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/event_detail.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::calvexbootstrapscript {
namespace {

using namespace tarnwell::swig;
using Services::CalvexBootstrap::CalvexBootstrapStatus;
using Services::CalvexBootstrap::CCalvexBootstrap;

ForeignType<Log::IScopedLog> t_IScopedLog;
// The first string is the mangled name by which the table is sorted and types are matched between
// modules; the second is the readable C++ spelling.
swig_type_info t_CCalvexBootstrap =
    MakeType<CCalvexBootstrap>("_p_Parvel__Services__CalvexBootstrap__CCalvexBootstrap",
                               "Parvel::Services::CalvexBootstrap::CCalvexBootstrap *");
swig_type_info t_CalvexBootstrapStatus =
    MakeType<void>("_p_Parvel__Services__CalvexBootstrap__CalvexBootstrapStatus",
                   "Parvel::Services::CalvexBootstrap::CalvexBootstrapStatus *");
ForeignType<tarnwell::out_param<bool>> t_out_param_bool;
ForeignType<tarnwell::detail::ILuaEvent> t_ILuaEvent;

// Each list holds just the type itself and an end mark, so no other type of this module converts
// to it.
swig_cast_info c_CCalvexBootstrap[] = {CastFrom(t_CCalvexBootstrap), CastEnd()};
swig_cast_info c_CalvexBootstrapStatus[] = {CastFrom(t_CalvexBootstrapStatus), CastEnd()};

// SWIG finds a type by binary search on the mangled name, so an entry out of order may not be
// found. Comparison is by character code: CCalvexBootstrap precedes CalvexBootstrapStatus because
// the capital C in second place sorts before the small a.
const swig_type_entry kTypes[] = {
    t_IScopedLog.Entry(),
    TypeEntry<CCalvexBootstrap>(t_CCalvexBootstrap, c_CCalvexBootstrap),
    TypeEntry<CalvexBootstrapStatus>(t_CalvexBootstrapStatus, c_CalvexBootstrapStatus),
    t_out_param_bool.Entry(),
    t_ILuaEvent.Entry(),
};

// Defined after the table it is built from, since objects of one source file are initialised in
// the order of their definitions.
ModuleRecord module(kTypes);

template <class E>
constexpr swig_lua_const_info Constant(const char* name, E value) {
    // An integer constant travels in the long field; the floating-point and pointer fields after
    // it stay zero.
    return {SWIG_LUA_INT, name, static_cast<long>(value), 0, nullptr, nullptr};
}

}  // namespace

swig_module_info* TypeTable() { return module.get(); }

// Only the addresses of the class records are taken, so it does not matter which source file is
// initialised first. The null pointer ends the list.
swig_lua_class* const kClasses[] = {&CCalvexBootstrap_class, &CalvexBootstrapStatus_class, nullptr};

// A new status needs its own line here to be visible to scripts. The entry with the null name must
// stay last, as it ends the table.
const swig_lua_const_info kConstants[] = {
    Constant("CalvexBootstrapStatus_Idle", CalvexBootstrapStatus::Idle),
    Constant("CalvexBootstrapStatus_Connecting", CalvexBootstrapStatus::Connecting),
    Constant("CalvexBootstrapStatus_Connected", CalvexBootstrapStatus::Connected),
    Constant("CalvexBootstrapStatus_SendingRequest", CalvexBootstrapStatus::SendingRequest),
    Constant("CalvexBootstrapStatus_Redirect", CalvexBootstrapStatus::Redirect),
    Constant("CalvexBootstrapStatus_ReceiveResponse", CalvexBootstrapStatus::ReceiveResponse),
    Constant("CalvexBootstrapStatus_Closed", CalvexBootstrapStatus::Closed),
    Constant("CalvexBootstrapStatus_Unknown", CalvexBootstrapStatus::Unknown),
    Constant("CalvexBootstrapStatus_Error", CalvexBootstrapStatus::Error),
    Constant("CalvexBootstrapStatus_Completed", CalvexBootstrapStatus::Completed),
    Constant("CalvexBootstrapStatus_Disconnected", CalvexBootstrapStatus::Disconnected),
    {0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace Parvel::calvexbootstrapscript
