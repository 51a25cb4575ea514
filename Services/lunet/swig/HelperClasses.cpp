// The caption measurement functions and their holder class.

#include "LunetModuleTypes.h"

#include "Parvel/script/Conventions.h"

namespace Parvel::Services::Lunet::script {

using namespace Parvel::script;

// Gives scripts the class name alone; the measuring functions are registered separately below.
swig_lua_class LunetHelper_class = MemberlessClass("LunetHelper", &TypeSlot<LunetHelper>);

// The null pair ends the table, so new entries go before it. The header's extern declaration makes
// this const array visible to other sources.
const swig_lua_method kLunetFunctions[] = {{"LunetHelper_GetStringWidth", Function<&LunetHelper::GetStringWidth>},
                                           {"LunetHelper_GetStringHeight", Function<&LunetHelper::GetStringHeight>},
                                           {nullptr, nullptr}};

}  // namespace Parvel::Services::Lunet::script
