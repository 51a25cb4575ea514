// Opening "Lunet_svc": its type table into the state's ring, then its classes, functions and constants into the
// globals. out_param_bool is the engine module's class and registryvalue_string the machine status's: their types
// are declared here without a class.

#include "LunetScriptModule.h"

#include "LunetModuleTypes.h"

namespace Parvel::Services::Lunet::script {
namespace {

swig_lua_class* const kClasses[] = {&LunetManager_class,
                                    &TWidget_class,
                                    &registryvalue_unsignedint_class,
                                    &registryvalue_unsignedint_widgetmanagerstatus_class,
                                    &Widget_class,
                                    &ICollectionWidget_class,
                                    &WidgetCollection_class,
                                    &ItemGeneratorBaseWidget_class,
                                    &LibraryGeneratorWidget_class,
                                    &LunetHelper_class,
                                    nullptr};

}  // namespace
}  // namespace Parvel::Services::Lunet::script

int luaopen_Lunet_svc(lua_State* L) {
    using namespace Parvel::Services::Lunet::script;
    const swig_lua_module module{LunetTypes(), kLunetFunctions, kClasses, kLunetConstants};
    return SWIG_Lua_OpenModule(L, module);
}
