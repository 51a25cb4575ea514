#pragma once
// The native types of "tolvane_svc" under the names scripts see, the module's type record and its class
// records (each defined beside its wrappers).

#include "TolvaneCategory.h"
#include "TolvaneDownloadsWrapper.h"
#include "TolvaneStatus.h"

#include "Parvel/script/RecordListClasses.h"
#include "tarnwell/swig/Runtime.h"

namespace Parvel::Operators::Tolvane::script {

// The empty holder classes of the module's functions (scripts see only their names).
struct TolvaneFunctions;
struct TolvanePhotosFunctions;

swig_module_info* TolvaneTypes();

extern swig_lua_class TolvaneDownloadsWrapper_class;
extern swig_lua_class TolvaneCategory_class;
extern swig_lua_class ICollectionTolvaneCategory_class;
extern swig_lua_class SimpleCollectionTolvaneCategory_class;
extern swig_lua_class ItemGeneratorBaseTolvaneCategory_class;
extern swig_lua_class LibraryGeneratorTolvaneCategory_class;
extern swig_lua_class TolvaneStatus_class;
extern swig_lua_class registryvalue_unsignedint_clocktypes_value_class;
extern swig_lua_class ClockTypes_class;
extern swig_lua_class TolvaneLocation_class;
extern swig_lua_class Tolvane_class;
extern swig_lua_class TolvanePhotos_class;

extern const swig_lua_method kTolvaneFunctions[];
extern const swig_lua_const_info kTolvaneConstants[];

}  // namespace Parvel::Operators::Tolvane::script

namespace tarnwell {
// A list item's category reaches ItemCreated handlers as the handler's own copy.
template <>
struct ScriptArgument<Parvel::Operators::Tolvane::TolvaneCategory>
    : Parvel::script::RecordArgument<Parvel::Operators::Tolvane::TolvaneCategory> {};
}  // namespace tarnwell
