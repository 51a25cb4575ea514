#pragma once
// The native types of "launcher_svc" under the names scripts see, the module's type record, and its class
// records (each defined beside its wrappers).

#include "AsyncIconLoader.h"
#include "ItemRecords.h"
#include "items/ParvelItem.h"
#include "items/PhoneItem.h"
#include "items/ProgramFolderItem.h"
#include "items/ShellItem.h"
#include "managers/Managers.h"
#include "player/PlayerController.h"

#include "Parvel/script/ListOutParams.h"
#include "tarnwell/swig/Runtime.h"

namespace Orvo::Services::Launcher::script {

swig_module_info* LauncherTypes();

// The setter of the module's read-only attributes: assigning one raises "This variable is immutable".
inline int RaiseImmutable(lua_State* L) { return SWIG_Lua_set_immutable(L); }

// The boolean result object of the controller's four playback commands: a type without members.
struct BOOL {
    bool value;
};

// ItemClasses.cpp
extern swig_lua_class LaunchItem_class;
extern swig_lua_class ProgramItem_class;
extern swig_lua_class CompositeItem_class;
extern swig_lua_class ProgramFolderItem_class;
extern swig_lua_class ParvelItem_class;
extern swig_lua_class OperatorItem_class;
extern swig_lua_class PhoneItem_class;
// ListClasses.cpp: per item kind its ICollection class, its collection class and its two generator classes
extern swig_lua_class* const kListClasses[24];
// ManagerClasses.cpp
extern swig_lua_class* const kManagerClasses[6];
extern const swig_lua_method kLauncherFunctions[];
// PlayerClasses.cpp
extern swig_lua_class PlayerController_class;
extern swig_lua_class BOOL_class;
extern swig_lua_class* const kRegistryValueClasses[3];
// IconTaskClass.cpp
extern swig_lua_class AsyncIconLoader_class;
// OutParamClasses.cpp: the list hooks' out_param kinds this module lists again under its own names, on second
// type records
extern Parvel::script::SecondOutParamType<ondrel::IListItem*> outParamListItemType;
extern Parvel::script::SecondOutParamType<ondrel::Vector3F> outParamVector3FType;
extern Parvel::script::SecondOutParamType<ondrel::Vector3> outParamVector3Type;
extern swig_lua_class* const kOutParamClasses[3];

}  // namespace Orvo::Services::Launcher::script
