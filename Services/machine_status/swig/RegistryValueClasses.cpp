// The fifteen registry value classes, from the shared registry value class (Parvel/script/RegistryValueClass.h)
// with the script form of each machine status type. Value handles come from their MachineStatus's handle and keep
// it alive.

#include "ModuleTypes.h"
#include "Time.h"

#include "Parvel/script/RegistryValueClass.h"

namespace Parvel::script {

// A specialisation of ExposedValue has to be declared before the first RegistryValueClass below
// that uses it, since C++ doesn't allow a template to be specialised after it has been implicitly
// instantiated for the same type. The block stands in Parvel::script because the template belongs
// to that namespace. An item with a new enum type needs its own specialisation here, ahead of the
// class records.
template <>
struct ExposedValue<Services::NetworkType::Value>
    : ExposedEnum<Services::NetworkType::Value, Services::NetworkType::HSDPA> {};
template <>
struct ExposedValue<Services::BluetoothConnectionStatus::Value>
    : ExposedEnum<Services::BluetoothConnectionStatus::Value, Services::BluetoothConnectionStatus::Discoverable> {};
template <>
struct ExposedValue<Services::BusyStatus::Value>
    : ExposedEnum<Services::BusyStatus::Value, Services::BusyStatus::Tentative> {};
template <>
struct ExposedValue<Services::VolumeLevel::Value>
    : ExposedEnum<Services::VolumeLevel::Value, Services::VolumeLevel::Loud> {};
template <>
struct ExposedValue<Services::RingModeType::Value>
    : ExposedEnum<Services::RingModeType::Value, Services::RingModeType::RingOnce> {};
template <>
struct ExposedValue<Services::Profile::Value> : ExposedEnum<Services::Profile::Value, Services::Profile::Automatic> {};

// Colours and times read as new objects that the script owns, and are written as copies of a given object.
template <class T>
struct ExposedObject {
    // The handle gets a heap copy, and the last argument 1 makes it the owner, so collecting the
    // handle deletes the copy. A script that changes a field of a colour or time it has read
    // changes that copy alone; the item's value stays as it was until the object is assigned back.
    static void Push(lua_State* L, const T& value) {
        SWIG_Lua_NewPointerObj(L, new T(value), tarnwell::swig::TypeSlot<T>, 1);
    }
    // Returning by value copies the object out of the script's handle, so what the caller keeps
    // doesn't depend on how long that handle lives.
    static T Get(lua_State* L, int index) { return tarnwell::swig::detail::ConvertReference<T>(L, index, 0); }
};
template <>
struct ExposedValue<ondrel::Color> : ExposedObject<ondrel::Color> {};
template <>
struct ExposedValue<Services::Time> : ExposedObject<Services::Time> {};

}  // namespace Parvel::script

namespace Parvel::Services::script {
namespace {

using Parvel::script::RegistryValueClass;

// The name is also the tail of the mangled name in TypeTable.cpp: "registryvalue_unsignedint" here
// goes with "_p_registryvalue_unsignedint" there. Keep the two in step.
swig_lua_class registryvalue_unsignedint_class =
    RegistryValueClass<MachineStatus::DwordItem>::Record("registryvalue_unsignedint");
swig_lua_class registryvalue_unsignedint_bool_class =
    RegistryValueClass<MachineStatus::DwordFlagItem>::Record("registryvalue_unsignedint_bool");
// Written as a plain RegistryValue instance instead of a MachineStatus alias. The entry for it in
// TypeTable.cpp names the same pair, unsigned int and int, and has to, because type slots are kept
// per C++ type.
swig_lua_class registryvalue_unsignedint_int_class =
    RegistryValueClass<RegistryValue<unsigned int, int>>::Record("registryvalue_unsignedint_int");
swig_lua_class registryvalue_unsignedint_networktype_value_class =
    RegistryValueClass<MachineStatus::NetworkTypeItem>::Record("registryvalue_unsignedint_networktype_value");
swig_lua_class registryvalue_unsignedint_bluetoothconnectionstatus_value_class =
    RegistryValueClass<MachineStatus::BluetoothStatusItem>::Record(
        "registryvalue_unsignedint_bluetoothconnectionstatus_value");
swig_lua_class registryvalue_unsignedint_busystatus_value_class =
    RegistryValueClass<MachineStatus::BusyStatusItem>::Record("registryvalue_unsignedint_busystatus_value");
swig_lua_class registryvalue_unsignedint_volumelevel_value_class =
    RegistryValueClass<MachineStatus::VolumeLevelItem>::Record("registryvalue_unsignedint_volumelevel_value");
swig_lua_class registryvalue_color_class = RegistryValueClass<MachineStatus::ColorItem>::Record("registryvalue_color");
swig_lua_class registryvalue_string_class = RegistryValueClass<MachineStatus::TextItem>::Record("registryvalue_string");
swig_lua_class registryvalue_string_ringmodetype_value_class =
    RegistryValueClass<MachineStatus::RingModeItem>::Record("registryvalue_string_ringmodetype_value");
swig_lua_class registryvalue_string_profile_value_class =
    RegistryValueClass<MachineStatus::ProfileItem>::Record("registryvalue_string_profile_value");
// Flags kept as text, as a number and as binary data all read as bool, but they are different C++
// types, so each has a class of its own.
swig_lua_class registryvalue_string_bool_class =
    RegistryValueClass<MachineStatus::TextFlagItem>::Record("registryvalue_string_bool");
swig_lua_class registryvalue_binaryregistrydata_time_class =
    RegistryValueClass<MachineStatus::BinaryTimeItem>::Record("registryvalue_binaryregistrydata_time");
swig_lua_class registryvalue_binaryregistrydata_bool_class =
    RegistryValueClass<MachineStatus::BinaryFlagItem>::Record("registryvalue_binaryregistrydata_bool");
swig_lua_class registryvalue_binaryregistrydata_unsignedchar_class =
    RegistryValueClass<MachineStatus::BinaryByteItem>::Record("registryvalue_binaryregistrydata_unsignedchar");

}  // namespace

// A const array at namespace scope would be private to this source; the extern declaration in
// ModuleTypes.h is what makes it visible to others, so that include must stay. The array holds
// addresses only, which are valid before the records themselves have been initialised. With fewer
// than fifteen entries the rest would silently become null pointers.
swig_lua_class* const kRegistryValueClasses[15] = {
    &registryvalue_unsignedint_class,
    &registryvalue_unsignedint_bool_class,
    &registryvalue_unsignedint_int_class,
    &registryvalue_unsignedint_networktype_value_class,
    &registryvalue_unsignedint_bluetoothconnectionstatus_value_class,
    &registryvalue_unsignedint_busystatus_value_class,
    &registryvalue_unsignedint_volumelevel_value_class,
    &registryvalue_color_class,
    &registryvalue_string_class,
    &registryvalue_string_ringmodetype_value_class,
    &registryvalue_string_profile_value_class,
    &registryvalue_string_bool_class,
    &registryvalue_binaryregistrydata_time_class,
    &registryvalue_binaryregistrydata_bool_class,
    &registryvalue_binaryregistrydata_unsignedchar_class,
};

}  // namespace Parvel::Services::script
