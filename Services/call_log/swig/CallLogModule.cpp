// Opening "call_log_database_svc": the classes, and the filter values as constants.

#include "CallLogModule.h"

#include "CallLogBindings.h"

namespace {

using Parvel::database::CallLogWhereCondition;

// Holds nothing but the terminator row: the module offers no free functions, only classes and
// constants.
const swig_lua_method kFunctions[] = {{nullptr, nullptr}};

// SWIG reads the kind, the name and then the integer value of each row; the zero row ends the
// list, so new constants go above it.
const swig_lua_const_info kConstants[] = {
    {SWIG_LUA_INT, "CallLogWhereCondition_All", CallLogWhereCondition::All, 0, nullptr, nullptr},
    {SWIG_LUA_INT, "CallLogWhereCondition_Missed", CallLogWhereCondition::Missed, 0, nullptr, nullptr},
    {SWIG_LUA_INT, "CallLogWhereCondition_Incoming", CallLogWhereCondition::Incoming, 0, nullptr, nullptr},
    {SWIG_LUA_INT, "CallLogWhereCondition_Outgoing", CallLogWhereCondition::Outgoing, 0, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace

extern "C" int luaopen_call_log_database_svc(lua_State* L) {
    // The type table comes first because the classes and their arguments are resolved through its
    // records.
    const swig_lua_module module{Parvel::database::script::CallLogTypeTable(), kFunctions,
                                 Parvel::database::script::kCallLogClasses, kConstants};
    return SWIG_Lua_OpenModule(L, module);
}
