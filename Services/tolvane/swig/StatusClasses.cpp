// The edition's status class (constructor, owned; base MachineStatus), its clock value's class, the holder
// classes, the two functions and the module's constants. Value handles keep the TolvaneStatus handle they came
// from alive, as the machine status's do.

#include "TolvaneModuleTypes.h"

#include "TolvaneNavigation.h"
#include "TolvanePhotos.h"

#include "Parvel/script/Conventions.h"

#include "tarnwell/lua/Convert.h"
#include "tarnwell/lua/ExceptionGuard.h"

namespace Parvel::Operators::Tolvane::script {
namespace {

using namespace Parvel::script;
using ClockItem = TolvaneStatus::ClockTypeItem;

// Assigning a property raises the runtime's "This variable is immutable".
int Immutable(lua_State* L) { return SWIG_Lua_set_immutable(L); }

// Immutable protects the property, not the value behind it: assigning status.ClockType raises,
// while assigning status.ClockType.Value reaches the setter in ClockValue_attributes. Dependent is
// needed because each getter hands out a member that lives inside the TolvaneStatus, so its memory
// goes when the status does.
const swig_lua_attribute TolvaneStatus_attributes[] = {
    {"ClockType", Getter<&TolvaneStatus::ClockType, Dependent>, &Immutable},
    {"AnalogXPosition", Getter<&TolvaneStatus::AnalogXPosition, Dependent>, &Immutable},
    {"AnalogYPosition", Getter<&TolvaneStatus::AnalogYPosition, Dependent>, &Immutable},
    {"DigitalXPosition", Getter<&TolvaneStatus::DigitalXPosition, Dependent>, &Immutable},
    {"DigitalYPosition", Getter<&TolvaneStatus::DigitalYPosition, Dependent>, &Immutable},
    {"CallPlanPath", Getter<&TolvaneStatus::CallPlanPath, Dependent>, &Immutable},
    {"CallPlanArguments", Getter<&TolvaneStatus::CallPlanArguments, Dependent>, &Immutable},
    {"DeviceStatusPath", Getter<&TolvaneStatus::DeviceStatusPath, Dependent>, &Immutable},
    {"DeviceStatusArguments", Getter<&TolvaneStatus::DeviceStatusArguments, Dependent>, &Immutable},
    {"HomeSettingsPath", Getter<&TolvaneStatus::HomeSettingsPath, Dependent>, &Immutable},
    {"HomeSettingsArguments", Getter<&TolvaneStatus::HomeSettingsArguments, Dependent>, &Immutable},
    {"SearchPath", Getter<&TolvaneStatus::SearchPath, Dependent>, &Immutable},
    {"SearchArguments", Getter<&TolvaneStatus::SearchArguments, Dependent>, &Immutable},
    {"RecentEventsPath", Getter<&TolvaneStatus::RecentEventsPath, Dependent>, &Immutable},
    {"RecentEventsArguments", Getter<&TolvaneStatus::RecentEventsArguments, Dependent>, &Immutable},
    {nullptr, nullptr, nullptr}};
// Not const, because the SWIG runtime fills the first slot when it resolves the name at the same
// index below; the second slot ends the list. The base's class is not in this module's class list,
// hence the lookup by name.
swig_lua_class* TolvaneStatus_bases[] = {nullptr, nullptr};
const char* TolvaneStatus_base_names[] = {"Parvel::Services::MachineStatus *", nullptr};

// The clock value: any number reaches the value's set operation, which stores nothing for it.
ClockTypes::Value GetClockValue(ClockItem& item) { return item.GetValue(); }
// Value has int as its fixed underlying type, so the cast is defined even for a number that names
// no kind, such as 7.
void SetClockValue(ClockItem& item, std::int32_t value) { item.SetValue(static_cast<ClockTypes::Value>(value)); }
// Hands out the address of the event inside the item, not a copy, so handlers attach to the real
// one; the table below marks it Dependent to keep the owner alive.
tarnwell::detail::ILuaEvent* OnClockValueChanged(ClockItem& item) { return &item.OnValueChanged; }

// Named once so that the method table and the property table share the same functions:
// item:GetValue() and item.Value run identical code.
constexpr lua_CFunction kGetClockValue = Function<&GetClockValue>;
constexpr lua_CFunction kSetClockValue = Function<&SetClockValue>;
constexpr lua_CFunction kGetClockExists = Method<&ClockItem::GetExists>;
const swig_lua_method ClockValue_methods[] = {
    {"GetValue", kGetClockValue}, {"SetValue", kSetClockValue}, {"GetExists", kGetClockExists}, {nullptr, nullptr}};
const swig_lua_attribute ClockValue_attributes[] = {{"Value", kGetClockValue, kSetClockValue},
                                                    {"Exists", kGetClockExists, nullptr},
                                                    {"OnValueChanged", Function<&OnClockValueChanged, Dependent>, nullptr},
                                                    {nullptr, nullptr, nullptr}};

void NavigateToLocation(std::int64_t location) { NavigateTo(location); }
// The string object is accepted and not used.
void NavigateToLocationWith(std::int64_t location, Bstrlib::BString*) { NavigateTo(location); }
// A string literal cannot be a template argument, so the name Overloaded takes is a named array;
// its text has to stay the same as the name in kTolvaneFunctions.
constexpr char kNavigateTo[] = "Tolvane_NavigateTo";

// Taking the path by value gives the call its own string, which lives until the photo library has
// answered.
std::int32_t GetPhotoStatus(Bstrlib::BString path) { return GetPhotoUploadStatus(path); }

template <class E>
constexpr swig_lua_const_info Constant(const char* name, E value) {
    // Integer constants use the long field; the double and the two pointers stay empty.
    // TolvaneLocation::MyDocuments becomes 3.
    return {SWIG_LUA_INT, name, static_cast<long>(value), 0, nullptr, nullptr};
}

}  // namespace

swig_lua_class TolvaneStatus_class = {"TolvaneStatus",      &TypeSlot<TolvaneStatus>, Constructor<TolvaneStatus>,
                                      Destructor<TolvaneStatus>, kNoMethods,         TolvaneStatus_attributes,
                                      TolvaneStatus_bases,  TolvaneStatus_base_names, nullptr};
// Handles are never owned (they view a value of a TolvaneStatus), so the destructor never runs for them.
swig_lua_class registryvalue_unsignedint_clocktypes_value_class = {"registryvalue_unsignedint_clocktypes_value",
                                                                   &TypeSlot<ClockItem>,
                                                                   nullptr,
                                                                   Destructor<ClockItem>,
                                                                   ClockValue_methods,
                                                                   ClockValue_attributes,
                                                                   kNoBases,
                                                                   kNoBaseNames,
                                                                   nullptr};
// This class and the three after it have a name and a type but no members. Their contents are
// globals that carry the class name as prefix, such as ClockTypes_Analog and Tolvane_NavigateTo,
// from the two tables below.
swig_lua_class ClockTypes_class = MemberlessClass("ClockTypes", &TypeSlot<ClockTypes>);
swig_lua_class TolvaneLocation_class = MemberlessClass("TolvaneLocation", &TypeSlot<TolvaneLocation>);
swig_lua_class Tolvane_class = MemberlessClass("Tolvane", &TypeSlot<TolvaneFunctions>);
swig_lua_class TolvanePhotos_class = MemberlessClass("TolvanePhotos", &TypeSlot<TolvanePhotosFunctions>);

// Overloaded picks a form by the argument count and the type checks: Tolvane_NavigateTo(3) takes
// the first, and the same call with a BString object added takes the second. Both open My
// Documents, since 3 is MyDocuments.
const swig_lua_method kTolvaneFunctions[] = {
    {"Tolvane_NavigateTo",
     Overloaded<kNavigateTo, Form<1, Function<&NavigateToLocation>, tarnwell::swig::IsNumber<1>>,
                Form<2, Function<&NavigateToLocationWith>, tarnwell::swig::IsNumber<1>,
                     tarnwell::swig::IsObject<2, Bstrlib::BString>>>},
    {"TolvanePhotos_GetStatus", Function<&GetPhotoStatus>},
    {nullptr, nullptr}};

// The values come from the enumerators, so the numbers script uses and the switch in NavigateTo
// cannot drift apart. The zero type in the last row ends the table.
const swig_lua_const_info kTolvaneConstants[] = {
    Constant("ClockTypes_Analog", ClockTypes::Analog),
    Constant("ClockTypes_Digital", ClockTypes::Digital),
    Constant("ClockTypes_None", ClockTypes::None),
    Constant("TolvaneLocation_CallPlan", TolvaneLocation::CallPlan),
    Constant("TolvaneLocation_DeviceStatus", TolvaneLocation::DeviceStatus),
    Constant("TolvaneLocation_HomeTab", TolvaneLocation::HomeTab),
    Constant("TolvaneLocation_MyDocuments", TolvaneLocation::MyDocuments),
    {0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace Parvel::Operators::Tolvane::script
