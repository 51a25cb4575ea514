/*
 * Gives the wrapper sources one shared set of declarations, so that each class record and table
 * can be defined in its own source and still be gathered into one module. The aliases shorten the
 * nested service types, and RequirementList names the vector instance that a SettingsItem hands to
 * scripts. MachineStatusTypes() supplies the type table, and the class records are tied to it
 * through the type slot of their C++ type.
 */
#pragma once
// The native types of "machine_status_svc" under the names scripts see, the module's type record, and its
// class records (each defined beside its wrappers).

#include "ListRecords.h"
#include "MachineStatus.h"
#include "RingToneManager.h"
#include "SettingsItemManager.h"

#include "tarnwell/swig/Runtime.h"

#include <vector>

namespace Parvel::Services::script {

using Ringtones::RingTone;
using Ringtones::RingToneCollection;
using Ringtones::RingToneManager;
using CommunicationsSettings::SettingsItem;
using CommunicationsSettings::SettingsItemCollection;
using CommunicationsSettings::SettingsItemManager;
using RequirementList = std::vector<CommunicationsSettings::SettingsRequirements::Value>;

swig_module_info* MachineStatusTypes();

extern swig_lua_class MachineStatus_class;
// The bound is repeated at the definition, and the two must agree or the build stops.
extern swig_lua_class* const kRegistryValueClasses[15];
extern swig_lua_class RingTone_class;
extern swig_lua_class RingToneCollection_class;
extern swig_lua_class ICollectionRingTone_class;
extern swig_lua_class RingToneManager_class;
extern swig_lua_class ItemGeneratorBaseRingTone_class;
extern swig_lua_class LibraryGeneratorRingTone_class;
extern swig_lua_class SettingsItem_class;
extern swig_lua_class SettingsItemCollection_class;
extern swig_lua_class ICollectionSettingsItem_class;
extern swig_lua_class SettingsItemManager_class;
extern swig_lua_class vectorSettingsRequirementsValue_class;
extern swig_lua_class ItemGeneratorBaseSettingsItem_class;
extern swig_lua_class LibraryGeneratorSettingsItem_class;
extern swig_lua_class* const kEnumClasses[8];

extern const swig_lua_method kMachineStatusFunctions[];
extern const swig_lua_const_info kMachineStatusConstants[];

}  // namespace Parvel::Services::script
