// Opening "machine_status_svc": its type table into the state's ring, then its classes, its function and its
// constants into the globals.

#include "MachineStatusModule.h"

#include "ModuleTypes.h"

#include <algorithm>
#include <array>

namespace Parvel::Services::script {
namespace {

// MachineStatus, the registry value classes, six ring-tone classes, seven settings-item classes
// and eight enumerations: 37 in all. Each term must match what Classes() writes.
constexpr std::size_t kClassCount = 1 + 15 + 6 + 7 + 8;

std::array<swig_lua_class*, kClassCount + 1> Classes() {
    // The array starts out all null and has one slot more than there are classes; that last slot
    // stays null and ends the list.
    std::array<swig_lua_class*, kClassCount + 1> classes{};
    auto next = classes.begin();
    *next++ = &MachineStatus_class;
    next = std::copy(std::begin(kRegistryValueClasses), std::end(kRegistryValueClasses), next);
    for (swig_lua_class* clss :
         {&RingTone_class, &RingToneCollection_class, &ICollectionRingTone_class, &RingToneManager_class,
          &ItemGeneratorBaseRingTone_class, &LibraryGeneratorRingTone_class, &SettingsItem_class,
          &SettingsItemCollection_class, &ICollectionSettingsItem_class, &SettingsItemManager_class,
          &vectorSettingsRequirementsValue_class, &ItemGeneratorBaseSettingsItem_class,
          &LibraryGeneratorSettingsItem_class}) {
        *next++ = clss;
    }
    std::copy(std::begin(kEnumClasses), std::end(kEnumClasses), next);
    return classes;
}

}  // namespace
}  // namespace Parvel::Services::script

int luaopen_machine_status_svc(lua_State* L) {
    using namespace Parvel::Services::script;
    // Static, so the list is built on the first opening only, later openings share it, and the
    // pointer passed on below remains valid after this function returns.
    static const std::array<swig_lua_class*, kClassCount + 1> classes = Classes();
    const swig_lua_module module{MachineStatusTypes(), kMachineStatusFunctions, classes.data(),
                                 kMachineStatusConstants};
    return SWIG_Lua_OpenModule(L, module);
}
