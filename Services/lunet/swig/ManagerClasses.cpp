// The widget manager (constructor, owned), its two value classes, the holder class of the enumerations and their
// constants. Value handles come from the manager's handle and keep it alive.

#include "LunetModuleTypes.h"

#include "Parvel/script/Conventions.h"
#include "Parvel/script/RegistryValueClass.h"

#include "ondrel/script/ListClassTables.h"

namespace Parvel::script {
// The service's status holds only its three values.
template <>
struct ExposedValue<Services::Lunet::WIDGETMANAGER_STATUS>
    : ExposedEnum<Services::Lunet::WIDGETMANAGER_STATUS, Services::Lunet::STATUS_EXCEPTION> {};
}  // namespace Parvel::script

namespace Parvel::Services::Lunet::script {
namespace {

using namespace Parvel::script;
using ondrel::script::CollectionIndex;
using tarnwell::swig::IsNumber;

// The one-argument form opens with index 0. An index that is negative or past the end is refused ("vector") for
// WIDGE_MODE_OPEN and ignored by the other modes.
bool OpenWidgetAt(LunetManager& manager, int mode, CollectionIndex index) {
    // Passes the index on unchecked, so the rule for a negative or too large index is applied
    // inside the manager and not by this wrapper.
    return manager.OpenWidget(mode, index.value);
}
bool OpenWidgetFirst(LunetManager& manager, int mode) { return manager.OpenWidget(mode, 0); }
// A string literal cannot be a template argument, so the name handed to Overloaded needs a
// constant array of its own.
constexpr char kOpenWidget[] = "LunetManager_OpenWidget";

// The counts in the forms include the manager itself as argument 1: manager:OpenWidget(mode) has
// two arguments and takes the second form, manager:OpenWidget(mode, index) has three and takes the
// first. The number tests therefore start at position 2. The null entry ends the list.
const swig_lua_method LunetManager_methods[] = {
    {"GetAllWidgets", ondrel::script::kNewCollection<&LunetManager::GetAllWidgets>},
    {"OpenWidget", Overloaded<kOpenWidget, Form<3, Function<&OpenWidgetAt>, IsNumber<2>, IsNumber<3>>,
                              Form<2, Function<&OpenWidgetFirst>, IsNumber<2>>>},
    {"OpenHardAlert", Method<&LunetManager::OpenHardAlert>},
    {"TryAgain", Method<&LunetManager::TryAgain>},
    {nullptr, nullptr}};
// The null in third place is the setter, so scripts can read these attributes but not assign them.
// Scripts look the names up as text: respelling one, "_AlartCount" included, changes what scripts
// must write.
const swig_lua_attribute LunetManager_attributes[] = {
    {"_NotifyWidgets", Method<&LunetManager::NotifyWidgets, Dependent>, nullptr},
    {"_WidgetsChanged", Method<&LunetManager::WidgetsChanged, Dependent>, nullptr},
    {"_Shutdown", Method<&LunetManager::Shutdown, Dependent>, nullptr},
    {"_AlartCount", Method<&LunetManager::AlartCount, Dependent>, nullptr},
    {"_LunetPageUrl", Method<&LunetManager::LunetPageUrl, Dependent>, nullptr},
    {"_LunetInfoUrl", Method<&LunetManager::LunetInfoUrl, Dependent>, nullptr},
    {nullptr, nullptr, nullptr}};

template <class E>
constexpr swig_lua_const_info Constant(const char* name, E value) {
    // Only the integer field carries the value; the floating-point and pointer fields stay empty
    // for a SWIG_LUA_INT constant.
    return {SWIG_LUA_INT, name, static_cast<long>(value), 0, nullptr, nullptr};
}

}  // namespace

// Having both a constructor and a destructor lets a script create a manager and own it.
// Widget_class, by contrast, has a null constructor, so scripts only receive widgets from
// elsewhere.
swig_lua_class LunetManager_class = {"LunetManager",         &TypeSlot<LunetManager>, Constructor<LunetManager>,
                                     Destructor<LunetManager>, LunetManager_methods,    LunetManager_attributes,
                                     kNoBases,               kNoBaseNames,            nullptr};
swig_lua_class registryvalue_unsignedint_class =
    RegistryValueClass<RegistryValue<unsigned int, unsigned int>>::Record("registryvalue_unsignedint");
swig_lua_class registryvalue_unsignedint_widgetmanagerstatus_class =
    RegistryValueClass<RegistryValue<unsigned int, WIDGETMANAGER_STATUS>>::Record(
        "registryvalue_unsignedint_widgetmanagerstatus");
// Has no members because the enumerators are published as separate globals with the "TWidget_"
// prefix, from the list below.
swig_lua_class TWidget_class = MemberlessClass("TWidget", &TypeSlot<TWidget>);

// The numbers come from the C++ enumerators, so scripts follow a renumbering there. A new
// enumerator needs its own line before the last entry, whose type 0 ends the list.
const swig_lua_const_info kLunetConstants[] = {Constant("TWidget_WIDGE_MODE_GALLERY", WIDGE_MODE_GALLERY),
                                               Constant("TWidget_WIDGE_MODE_MANAGER", WIDGE_MODE_MANAGER),
                                               Constant("TWidget_WIDGE_MODE_SETTINGS", WIDGE_MODE_SETTINGS),
                                               Constant("TWidget_WIDGE_MODE_OPEN", WIDGE_MODE_OPEN),
                                               Constant("TWidget_STATUS_OK", STATUS_OK),
                                               Constant("TWidget_STATUS_SHUTDOWN", STATUS_SHUTDOWN),
                                               Constant("TWidget_STATUS_EXCEPTION", STATUS_EXCEPTION),
                                               {0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace Parvel::Services::Lunet::script
