// Opening "launcher_svc": its type table into the state's ring, then its classes and functions into the
// globals. out_param_bool is the engine module's class (its type is declared here without one); the list hooks'
// out_param kinds are listed again under this module's names.

#include "LauncherScriptModule.h"

#include "ModuleTypes.h"

#include <algorithm>
#include <array>

namespace Orvo::Services::Launcher::script {
namespace {

constexpr std::size_t kClassCount = 7 + std::size(kListClasses) + std::size(kManagerClasses) + 2 +
                                    std::size(kRegistryValueClasses) + 1 + std::size(kOutParamClasses);

std::array<swig_lua_class*, kClassCount + 1> Classes() {
    std::array<swig_lua_class*, kClassCount + 1> classes{};
    auto next = classes.begin();
    for (swig_lua_class* clss : {&LaunchItem_class, &ProgramItem_class, &CompositeItem_class, &ProgramFolderItem_class,
                                 &ParvelItem_class, &OperatorItem_class, &PhoneItem_class}) {
        *next++ = clss;
    }
    next = std::copy(std::begin(kListClasses), std::end(kListClasses), next);
    next = std::copy(std::begin(kManagerClasses), std::end(kManagerClasses), next);
    *next++ = &PlayerController_class;
    *next++ = &BOOL_class;
    next = std::copy(std::begin(kRegistryValueClasses), std::end(kRegistryValueClasses), next);
    *next++ = &AsyncIconLoader_class;
    std::copy(std::begin(kOutParamClasses), std::end(kOutParamClasses), next);
    return classes;
}

const swig_lua_const_info kNoConstants[] = {{0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace
}  // namespace Orvo::Services::Launcher::script

int luaopen_launcher_svc(lua_State* L) {
    using namespace Orvo::Services::Launcher::script;
    static const std::array<swig_lua_class*, kClassCount + 1> classes = Classes();
    const swig_lua_module module{LauncherTypes(), kLauncherFunctions, classes.data(), kNoConstants};
    return SWIG_Lua_OpenModule(L, module);
}
