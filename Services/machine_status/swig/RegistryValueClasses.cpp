// The fifteen registry value classes: one template of wrappers over RegistryValue<TStored, TExposed>, with the
// script form of each exposed type. Value handles come from their MachineStatus's handle and keep it alive.

#include "ModuleTypes.h"
#include "Time.h"

#include "tarnwell/lua/Convert.h"
#include "tarnwell/swig/Wrap.h"

#include <cstdint>
#include <type_traits>

namespace Parvel::Services::script {
namespace {

using namespace tarnwell::swig;
namespace lua = tarnwell::lua;

// The integer part of a script number (rounded toward minus infinity) as a 64-bit value; narrower targets take
// its low bits, so -1 reaches an unsigned parameter as 4294967295 and 300 an unsigned char as 44.
std::int64_t IntegerPart(lua_State* L, int index) { return lua::ToInteger<std::int64_t>(L, index); }

// How one exposed type reads from and writes to scripts.
template <class T, class = void>
struct Exposed;

template <class T>
struct Exposed<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Push(lua_State* L, T value) { lua::PushInteger(L, value); }
    static T Get(lua_State* L, int index) { return static_cast<T>(IntegerPart(L, index)); }
};

template <>
struct Exposed<bool> {
    static void Push(lua_State* L, bool value) { lua::PushBool(L, value); }
    static bool Get(lua_State* L, int index) { return lua::ToBool(L, index); }
};

template <>
struct Exposed<Bstrlib::BString> {
    static void Push(lua_State* L, const Bstrlib::BString& value) { lua::PushBString(L, value); }
    static Bstrlib::BString Get(lua_State* L, int index) { return lua::ToBString(L, index); }
};

// The machine status enumerations hold only their listed values (0 to Last): a number outside them names no
// value of the enumeration and is refused as a bad argument.
template <class E, int Last>
struct ExposedEnum {
    static void Push(lua_State* L, E value) { lua::PushInteger(L, static_cast<int>(value)); }
    static E Get(lua_State* L, int index) {
        const std::int64_t value = IntegerPart(L, index);
        if (value < 0 || value > Last) RaiseArgumentError(L, index);
        return static_cast<E>(value);
    }
};
template <>
struct Exposed<NetworkType::Value> : ExposedEnum<NetworkType::Value, NetworkType::HSDPA> {};
template <>
struct Exposed<BluetoothConnectionStatus::Value>
    : ExposedEnum<BluetoothConnectionStatus::Value, BluetoothConnectionStatus::Discoverable> {};
template <>
struct Exposed<BusyStatus::Value> : ExposedEnum<BusyStatus::Value, BusyStatus::Tentative> {};
template <>
struct Exposed<VolumeLevel::Value> : ExposedEnum<VolumeLevel::Value, VolumeLevel::Loud> {};
template <>
struct Exposed<RingModeType::Value> : ExposedEnum<RingModeType::Value, RingModeType::RingOnce> {};
template <>
struct Exposed<Profile::Value> : ExposedEnum<Profile::Value, Profile::Automatic> {};

// Colours and times read as new objects that the script owns, and are written as copies of a given object.
template <class T>
struct ExposedObject {
    static void Push(lua_State* L, const T& value) { SWIG_Lua_NewPointerObj(L, new T(value), TypeSlot<T>, 1); }
    static T Get(lua_State* L, int index) { return tarnwell::swig::detail::ConvertReference<T>(L, index, 0); }
};
template <>
struct Exposed<ondrel::Color> : ExposedObject<ondrel::Color> {};
template <>
struct Exposed<Time> : ExposedObject<Time> {};

template <class Item>
struct ItemTraits;
template <class TStored, class TExposed>
struct ItemTraits<RegistryValue<TStored, TExposed>> {
    using Value = TExposed;
};

template <class Item>
int GetValueBody(lua_State* L) {
    Item& item = tarnwell::swig::detail::ConvertSelf<Item>(L);
    Exposed<typename ItemTraits<Item>::Value>::Push(L, item.GetValue());
    return 1;
}

template <class Item>
int SetValueBody(lua_State* L) {
    Item& item = tarnwell::swig::detail::ConvertSelf<Item>(L);
    const typename ItemTraits<Item>::Value value = Exposed<typename ItemTraits<Item>::Value>::Get(L, 2);
    item.SetValue(value);
    return 0;
}

template <class Item>
tarnwell::detail::ILuaEvent* OnValueChangedOf(Item& item) {
    return &item.OnValueChanged;
}

template <class Item>
struct ValueClass {
    static constexpr lua_CFunction kGetValue = lua::Guarded<&GetValueBody<Item>>;
    static constexpr lua_CFunction kSetValue = lua::Guarded<&SetValueBody<Item>>;
    static constexpr lua_CFunction kGetExists = Method<&Item::GetExists>;
    static constexpr lua_CFunction kOnValueChanged = Function<&OnValueChangedOf<Item>, Dependent>;
    static inline const swig_lua_method methods[] = {
        {"GetValue", kGetValue}, {"SetValue", kSetValue}, {"GetExists", kGetExists}, {nullptr, nullptr}};
    static inline const swig_lua_attribute attributes[] = {{"Value", kGetValue, kSetValue},
                                                           {"Exists", kGetExists, nullptr},
                                                           {"OnValueChanged", kOnValueChanged, nullptr},
                                                           {nullptr, nullptr, nullptr}};
    static inline swig_lua_class* bases[] = {nullptr};
    static inline const char* baseNames[] = {nullptr};

    // Handles are never owned (they view a value of a MachineStatus), so the destructor never runs for them.
    static swig_lua_class Record(const char* name) {
        return {name, &TypeSlot<Item>, nullptr, Destructor<Item>, methods, attributes, bases, baseNames, nullptr};
    }
};

swig_lua_class registryvalue_unsignedint_class =
    ValueClass<MachineStatus::DwordItem>::Record("registryvalue_unsignedint");
swig_lua_class registryvalue_unsignedint_bool_class =
    ValueClass<MachineStatus::DwordFlagItem>::Record("registryvalue_unsignedint_bool");
swig_lua_class registryvalue_unsignedint_int_class =
    ValueClass<RegistryValue<unsigned int, int>>::Record("registryvalue_unsignedint_int");
swig_lua_class registryvalue_unsignedint_networktype_value_class =
    ValueClass<MachineStatus::NetworkTypeItem>::Record("registryvalue_unsignedint_networktype_value");
swig_lua_class registryvalue_unsignedint_bluetoothconnectionstatus_value_class =
    ValueClass<MachineStatus::BluetoothStatusItem>::Record("registryvalue_unsignedint_bluetoothconnectionstatus_value");
swig_lua_class registryvalue_unsignedint_busystatus_value_class =
    ValueClass<MachineStatus::BusyStatusItem>::Record("registryvalue_unsignedint_busystatus_value");
swig_lua_class registryvalue_unsignedint_volumelevel_value_class =
    ValueClass<MachineStatus::VolumeLevelItem>::Record("registryvalue_unsignedint_volumelevel_value");
swig_lua_class registryvalue_color_class = ValueClass<MachineStatus::ColorItem>::Record("registryvalue_color");
swig_lua_class registryvalue_string_class = ValueClass<MachineStatus::TextItem>::Record("registryvalue_string");
swig_lua_class registryvalue_string_ringmodetype_value_class =
    ValueClass<MachineStatus::RingModeItem>::Record("registryvalue_string_ringmodetype_value");
swig_lua_class registryvalue_string_profile_value_class =
    ValueClass<MachineStatus::ProfileItem>::Record("registryvalue_string_profile_value");
swig_lua_class registryvalue_string_bool_class =
    ValueClass<MachineStatus::TextFlagItem>::Record("registryvalue_string_bool");
swig_lua_class registryvalue_binaryregistrydata_time_class =
    ValueClass<MachineStatus::BinaryTimeItem>::Record("registryvalue_binaryregistrydata_time");
swig_lua_class registryvalue_binaryregistrydata_bool_class =
    ValueClass<MachineStatus::BinaryFlagItem>::Record("registryvalue_binaryregistrydata_bool");
swig_lua_class registryvalue_binaryregistrydata_unsignedchar_class =
    ValueClass<MachineStatus::BinaryByteItem>::Record("registryvalue_binaryregistrydata_unsignedchar");

}  // namespace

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
