#pragma once
// The script class of a watched registry value RegistryValue<TStored, TExposed>: GetValue, SetValue and GetExists,
// the attributes Value (read and write), Exists and OnValueChanged (read-only). One form for every module that
// registers such a class: modules that register a class for the same native type share one type record, and the
// class of the module opened last is the one scripts get, so each module's class must behave alike.
//
// How an exposed type reads from and writes to scripts is ExposedValue<T>; integers, truth values and texts are
// given here, a module specialises it for its own exposed types (ExposedEnum for enumerations).
//
//   template <>
//   struct Parvel::script::ExposedValue<Status> : Parvel::script::ExposedEnum<Status, STATUS_LAST> {};
//   swig_lua_class status_class = RegistryValueClass<RegistryValue<unsigned int, Status>>::Record("...");

#include "Bstrlib/BString.h"
#include "Registry/RegistryValue.h"
#include "tarnwell/event_detail.h"
#include "tarnwell/lua/Convert.h"
#include "tarnwell/swig/Wrap.h"

#include <cstdint>
#include <type_traits>

namespace Parvel::script {

// The integer part of a script number (rounded toward minus infinity) as a 64-bit value; narrower targets take
// its low bits, so -1 reaches an unsigned parameter as 4294967295 and 300 an unsigned char as 44.
inline std::int64_t IntegerPart(lua_State* L, int index) { return tarnwell::lua::ToInteger<std::int64_t>(L, index); }

template <class T, class = void>
struct ExposedValue;

template <class T>
struct ExposedValue<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Push(lua_State* L, T value) { tarnwell::lua::PushInteger(L, value); }
    static T Get(lua_State* L, int index) { return static_cast<T>(IntegerPart(L, index)); }
};

template <>
struct ExposedValue<bool> {
    static void Push(lua_State* L, bool value) { tarnwell::lua::PushBool(L, value); }
    static bool Get(lua_State* L, int index) { return tarnwell::lua::ToBool(L, index); }
};

template <>
struct ExposedValue<Bstrlib::BString> {
    static void Push(lua_State* L, const Bstrlib::BString& value) { tarnwell::lua::PushBString(L, value); }
    static Bstrlib::BString Get(lua_State* L, int index) { return tarnwell::lua::ToBString(L, index); }
};

// An enumeration holds only its listed values (0 to Last): a number outside them names no value of the
// enumeration and is refused as a bad argument.
template <class E, int Last>
struct ExposedEnum {
    static void Push(lua_State* L, E value) { tarnwell::lua::PushInteger(L, static_cast<int>(value)); }
    static E Get(lua_State* L, int index) {
        const std::int64_t value = IntegerPart(L, index);
        if (value < 0 || value > Last) tarnwell::swig::RaiseArgumentError(L, index);
        return static_cast<E>(value);
    }
};

template <class Item>
struct RegistryValueClass;

template <class TStored, class TExposed>
struct RegistryValueClass<Services::RegistryValue<TStored, TExposed>> {
    using Item = Services::RegistryValue<TStored, TExposed>;

    static int GetValueBody(lua_State* L) {
        Item& item = tarnwell::swig::detail::ConvertSelf<Item>(L);
        ExposedValue<TExposed>::Push(L, item.GetValue());
        return 1;
    }
    static int SetValueBody(lua_State* L) {
        Item& item = tarnwell::swig::detail::ConvertSelf<Item>(L);
        const TExposed value = ExposedValue<TExposed>::Get(L, 2);
        item.SetValue(value);
        return 0;
    }
    static tarnwell::detail::ILuaEvent* OnValueChangedOf(Item& item) { return &item.OnValueChanged; }

    static constexpr lua_CFunction kGetValue = tarnwell::lua::Guarded<&GetValueBody>;
    static constexpr lua_CFunction kSetValue = tarnwell::lua::Guarded<&SetValueBody>;
    static constexpr lua_CFunction kGetExists = tarnwell::swig::Method<&Item::GetExists>;
    static constexpr lua_CFunction kOnValueChanged =
        tarnwell::swig::Function<&OnValueChangedOf, tarnwell::swig::Dependent>;
    static inline const swig_lua_method methods[] = {
        {"GetValue", kGetValue}, {"SetValue", kSetValue}, {"GetExists", kGetExists}, {nullptr, nullptr}};
    static inline const swig_lua_attribute attributes[] = {{"Value", kGetValue, kSetValue},
                                                           {"Exists", kGetExists, nullptr},
                                                           {"OnValueChanged", kOnValueChanged, nullptr},
                                                           {nullptr, nullptr, nullptr}};
    static inline swig_lua_class* bases[] = {nullptr};
    static inline const char* baseNames[] = {nullptr};

    // Handles are never owned (they view a value of their owner), so the destructor never runs for them.
    static swig_lua_class Record(const char* name) {
        return {name,    &tarnwell::swig::TypeSlot<Item>, nullptr, tarnwell::swig::Destructor<Item>, methods,
                attributes, bases,                          baseNames, nullptr};
    }
};

}  // namespace Parvel::script
