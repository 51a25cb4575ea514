// "brenn_custmail_svc": its type table (out_param_bool carries the engine's name) and the one class TCustMail,
// owned by the script object that made it.

#include "BrennScriptModule.h"

#include "TCustMail.h"

#include "Parvel/script/Conventions.h"

#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::Operators::Brenn::script {
namespace {

using namespace Parvel::script;
using namespace tarnwell::swig;

// In SWIG's scheme the first string is the mangled name by which types are matched, the second the
// readable one.
swig_type_info type_CustMail =
    MakeType<TCustMail>("_p_Parvel__Operators__Brenn__TCustMail", "Parvel::Operators::Brenn::TCustMail *");
swig_type_info type_OutBool = MakeType<tarnwell::out_param<bool>>("_p_out_paramTbool_t", "out_param< bool > *");

// Each list holds only the type's cast from itself, so no other type converts to it. CastEnd
// closes the list.
swig_cast_info casts_CustMail[] = {CastFrom(type_CustMail), CastEnd()};
swig_cast_info casts_OutBool[] = {CastFrom(type_OutBool), CastEnd()};

// Pairs each type with its own cast list; a type added above needs a row here to be in the
// module's table.
const swig_type_entry kTypes[] = {
    TypeEntry<TCustMail>(type_CustMail, casts_CustMail),
    TypeEntry<tarnwell::out_param<bool>>(type_OutBool, casts_OutBool),
};
// Built from kTypes, so it stays below it: dynamic initialization within a source file runs in
// order of definition.
ModuleRecord module(kTypes);

// Script names paired with wrappers made from the member pointers. The null pair ends the table,
// so new methods go above it.
const swig_lua_method TCustMail_methods[] = {{"IsGetFerrel", Method<&TCustMail::IsGetFerrel>},
                                             {"IsConfigFerrel", Method<&TCustMail::IsConfigFerrel>},
                                             {"GoGetFerrel", Method<&TCustMail::GoGetFerrel>},
                                             {"GoConfigFerrel", Method<&TCustMail::GoConfigFerrel>},
                                             {"IsGetBbc", Method<&TCustMail::IsGetBbc>},
                                             {"IsConfigBbc", Method<&TCustMail::IsConfigBbc>},
                                             {"GoGetBbc", Method<&TCustMail::GoGetBbc>},
                                             {"GoConfigBbc", Method<&TCustMail::GoConfigBbc>},
                                             {nullptr, nullptr}};
// Having no attributes still takes a table with its null end row.
const swig_lua_attribute kNoAttributes[] = {{nullptr, nullptr, nullptr}};

// With both a constructor and a destructor given, scripts can create the object and its proxy can
// free it.
swig_lua_class TCustMail_class = {"TCustMail",     &TypeSlot<TCustMail>, Constructor<TCustMail>,
                                  Destructor<TCustMail>, TCustMail_methods, kNoAttributes,
                                  kNoBases,        kNoBaseNames,         nullptr};

// Ended by null, as the tables are; no count is passed along.
swig_lua_class* const kClasses[] = {&TCustMail_class, nullptr};
const swig_lua_method kNoFunctions[] = {{nullptr, nullptr}};
const swig_lua_const_info kNoConstants[] = {{0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace
}  // namespace Parvel::Operators::Brenn::script

// Stands outside the namespaces to match its extern "C" declaration, hence the using directive to
// reach the tables above.
int luaopen_brenn_custmail_svc(lua_State* L) {
    using namespace Parvel::Operators::Brenn::script;
    // Only this small record is local; the tables it points to are static and outlive the call.
    const swig_lua_module opened{module.get(), kNoFunctions, kClasses, kNoConstants};
    return SWIG_Lua_OpenModule(L, opened);
}
