/*
 * Gives Lua scripts a class for an optional BString, so that they can call HasValue and GetValue
 * on one returned by another module. The static tables describe the type to SWIG's runtime and
 * refer to one another; OpenCoreStandIn joins them into a module record and opens it on the given
 * state.
 */
#include "CoreStandIn.h"

#include "Bstrlib/BString.h"
#include "tarnwell/optional.h"
#include "tarnwell/swig/Types.h"
#include "tarnwell/swig/Wrap.h"

namespace call_log_test {
namespace {

using namespace tarnwell::swig;
using OptionalText = tarnwell::optional<Bstrlib::BString>;

bool HasValue(OptionalText& text) { return text.HasValue; }
// Returns by value, so the script gets a BString of its own and not a reference into the optional.
Bstrlib::BString GetValue(OptionalText& text) { return text.Value; }

swig_type_info t_optionalstring =
    MakeType<OptionalText>("_p_tarnwell__optionalTParvel__string_t", "tarnwell::optional< Bstrlib::BString > *");
// The list carries no length; CastEnd marks its end, as the null rows do in the tables below.
swig_cast_info c_optionalstring[] = {CastFrom(t_optionalstring), CastEnd()};
const swig_type_entry kTypes[] = {TypeEntry<OptionalText>(t_optionalstring, c_optionalstring)};
ModuleRecord kModule(kTypes);

const swig_lua_method kMethods[] = {{"HasValue", Function<&HasValue>}, {"GetValue", Function<&GetValue>},
                                    {nullptr, nullptr}};
const swig_lua_attribute kAttributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* kBases[] = {nullptr};
const char* kBaseNames[] = {nullptr};
swig_lua_class optionalstring_class{"optionalstring", &TypeSlot<OptionalText>, nullptr, Destructor<OptionalText>,
                                    kMethods, kAttributes, kBases, kBaseNames, nullptr};
swig_lua_class* const kClasses[] = {&optionalstring_class, nullptr};
const swig_lua_method kFunctions[] = {{nullptr, nullptr}};
const swig_lua_const_info kConstants[] = {{0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace

int OpenCoreStandIn(lua_State* L) {
    const swig_lua_module module{kModule.get(), kFunctions, kClasses, kConstants};
    return SWIG_Lua_OpenModule(L, module);
}

}  // namespace call_log_test
