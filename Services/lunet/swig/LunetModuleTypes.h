#pragma once
// The native types of "Lunet_svc" under the names scripts see, the module's type record and its class records
// (each defined beside its wrappers).

#include "LunetHelper.h"
#include "LunetManager.h"
#include "Widget.h"
#include "WidgetCollection.h"

#include "Parvel/script/RecordListClasses.h"
#include "tarnwell/swig/Runtime.h"

namespace Parvel::Services::Lunet::script {

// The empty holder class of the module's enumerations (scripts see only its name and constants).
struct TWidget;

swig_module_info* LunetTypes();

extern swig_lua_class LunetManager_class;
extern swig_lua_class TWidget_class;
extern swig_lua_class registryvalue_unsignedint_class;
extern swig_lua_class registryvalue_unsignedint_widgetmanagerstatus_class;
extern swig_lua_class Widget_class;
extern swig_lua_class ICollectionWidget_class;
extern swig_lua_class WidgetCollection_class;
extern swig_lua_class ItemGeneratorBaseWidget_class;
extern swig_lua_class LibraryGeneratorWidget_class;
extern swig_lua_class LunetHelper_class;

extern const swig_lua_method kLunetFunctions[];
extern const swig_lua_const_info kLunetConstants[];

}  // namespace Parvel::Services::Lunet::script

namespace tarnwell {
// ItemCreated hands its handlers the list's own widget, shared: a handler may keep it across a refill.
template <>
struct ScriptArgument<Parvel::Services::Lunet::Widget>
    : Parvel::script::SharedRecordArgument<Parvel::Services::Lunet::Widget> {};
}  // namespace tarnwell
