// Opening "contacts_database_svc": the classes, the two free functions and the 71 property-id constants.

#include "ContactsModule.h"

#include "ContactsBindings.h"

#include "ScriptErrorText.h"
#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/Wrap.h"

namespace {

using namespace Parvel::services::contacts;

// The singleton, borrowed: collecting its proxies leaves the database alive.
PoomDatabase* DatabaseInstance() {
    // Instance runs inside the wrapper, so anything it throws passes through there before it
    // reaches the Lua binding.
    return Parvel::database::WithScriptErrorText([] { return PoomDatabase::Instance(); });
}

// The null row ends the list, as no count goes with it.
const swig_lua_method kFunctions[] = {
    {"ContactPropertyCollection_CreateInstance", script::kCreateCollection},
    {"ContactDatabase_Instance", tarnwell::swig::Function<&DatabaseInstance>},
    {nullptr, nullptr}};

// The id gives both the script name, by stringizing, and the value; kind, name, storeId and
// accessor are dropped. The trailing comma lets rows follow one another.
#define PARVEL_SCRIPT_CONSTANT(kind, id, name, storeId, accessor) \
    {SWIG_LUA_INT, "ContactPropertyID_" #id, id, 0, nullptr, nullptr},
const swig_lua_const_info kConstants[] = {
    PARVEL_CONTACT_PROPERTIES(PARVEL_SCRIPT_CONSTANT)
    {SWIG_LUA_INT, "ContactPropertyID_NumProperties", NumProperties, 0, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr}};
#undef PARVEL_SCRIPT_CONSTANT

}  // namespace

// Lua takes the returned int as the number of results left on the stack.
extern "C" int luaopen_contacts_database_svc(lua_State* L) {
    const swig_lua_module module{script::ContactsTypeTable(), kFunctions, script::kContactsClasses, kConstants};
    return SWIG_Lua_OpenModule(L, module);
}
