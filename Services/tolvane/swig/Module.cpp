// Opening "tolvane_svc": its type table into the state's ring, then its classes, functions and constants into
// the globals. out_param_bool is the engine module's class: its type is declared here without a class.

#include "TolvaneScriptModule.h"

#include "TolvaneModuleTypes.h"

namespace Parvel::Operators::Tolvane::script {
namespace {

swig_lua_class* const kClasses[] = {&TolvaneStatus_class,
                                    &TolvaneDownloadsWrapper_class,
                                    &SimpleCollectionTolvaneCategory_class,
                                    &LibraryGeneratorTolvaneCategory_class,
                                    &TolvaneCategory_class,
                                    &ICollectionTolvaneCategory_class,
                                    &ItemGeneratorBaseTolvaneCategory_class,
                                    &registryvalue_unsignedint_clocktypes_value_class,
                                    &ClockTypes_class,
                                    &TolvaneLocation_class,
                                    &Tolvane_class,
                                    &TolvanePhotos_class,
                                    nullptr};

}  // namespace
}  // namespace Parvel::Operators::Tolvane::script

int luaopen_tolvane_svc(lua_State* L) {
    using namespace Parvel::Operators::Tolvane::script;
    const swig_lua_module module{TolvaneTypes(), kTolvaneFunctions, kClasses, kTolvaneConstants};
    return SWIG_Lua_OpenModule(L, module);
}
