#pragma once
// Wrapper templates: each gives the lua_CFunction of one script-visible operation, with the argument
// conversions, the object check, the result push and the script errors that every wrapper shares.
//
//   const swig_lua_method Circle_methods[] = {
//       {"Area", Method<&Circle::Area>},                     // self checked against Circle's record
//       {"GetParent", Method<&Circle::GetParent>},           // pointer result: borrowed proxy
//       {"Clone", Method<&Circle::Clone, Owned>},            // the script owns the new object
//       {"Adopt", Method<&Circle::Adopt, Disown<2>>},        // native code takes argument 2
//       {nullptr, nullptr}};
//   const swig_lua_attribute Circle_attributes[] = {
//       {"Radius", Getter<&Circle::radius>, Setter<&Circle::radius>},
//       {"Name", Method<&Circle::GetName>, nullptr},         // read-only
//       {nullptr, nullptr, nullptr}};
//   constexpr char kNewCircle[] = "new_Circle";
//   ... Overloaded<kNewCircle, Form<0, Constructor<Circle>>, Form<1, Constructor<Circle, double>>> ...
//
// Conventions: the object of a method is argument 1. An object argument converts through the expected
// type's cast list; nil gives a null pointer for pointer parameters and "Invalid argument %d" for the
// object itself and for reference or value parameters, as does a value of the wrong type or a proxy
// whose object no longer exists. Numbers, truth values, text and script references convert through
// ScriptValue. Arguments are converted in order, so the first bad one is reported. Wrappers do not
// check the argument count (missing arguments read as nil); Overloaded dispatches on it. Native
// exceptions become script errors.

#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/Runtime.h"
#include "tarnwell/swig/ScriptValue.h"
#include "tarnwell/swig/Types.h"

#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tarnwell::swig {

// ---- script errors ------------------------------------------------------------------------------------

// Raises "Invalid argument <argument>" (noting when the argument's object no longer exists).
[[noreturn]] void RaiseArgumentError(lua_State* L, int argument);
// Raises "No matching function for overloaded '<name>'".
[[noreturn]] void RaiseNoMatchingOverload(lua_State* L, const char* name);

// ---- ownership of object results ----------------------------------------------------------------------

// Native code keeps the object; the proxy is a view of it.
struct Borrowed {
    static void PushObject(lua_State* L, void* object, swig_type_info* type) {
        SWIG_Lua_NewPointerObj(L, object, type, 0);
    }
};
// The script owns the object: collecting the proxy destroys it.
struct Owned {
    static void PushObject(lua_State* L, void* object, swig_type_info* type) {
        SWIG_Lua_NewPointerObj(L, object, type, 1);
    }
};
// A view of an object inside argument 1, which stays alive while the proxy lives.
struct Dependent {
    static void PushObject(lua_State* L, void* object, swig_type_info* type) {
        SWIG_Lua_NewDepPointerObj(L, object, type);
    }
};
// A counted object: the proxy takes one reference (AddReference) and gives it back (Release).
template <swig_release_func AddReference, swig_release_func Release>
struct Counted {
    static void PushObject(lua_State* L, void* object, swig_type_info* type) {
        if (SWIG_Lua_NewPointerObj(L, object, type, 1, Release, object) != nullptr) {
            AddReference(object);
        }
    }
};

// ---- other policies -----------------------------------------------------------------------------------

// The listed arguments are converted with SWIG_POINTER_DISOWN: native code takes their objects.
template <int... Arguments>
struct Disown {};
// The object argument is checked as T (a class derived from the member's class).
template <class T>
struct SelfAs {};

namespace detail {

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Arguments = std::tuple<A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> : Signature<R (*)(A...)> {
    using Class = C;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...)> {};

template <class M>
struct FieldOf;
template <class T, class C>
struct FieldOf<T C::*> {
    using Type = T;
    using Class = C;
};

template <class P>
struct IsResultPolicy : std::false_type {};
template <>
struct IsResultPolicy<Borrowed> : std::true_type {};
template <>
struct IsResultPolicy<Owned> : std::true_type {};
template <>
struct IsResultPolicy<Dependent> : std::true_type {};
template <swig_release_func A, swig_release_func R>
struct IsResultPolicy<Counted<A, R>> : std::true_type {};

template <class... P>
struct ResultPolicyOf {
    using type = Borrowed;
};
template <class P, class... Rest>
struct ResultPolicyOf<P, Rest...> {
    using type = std::conditional_t<IsResultPolicy<P>::value, P, typename ResultPolicyOf<Rest...>::type>;
};

template <class Default, class... P>
struct SelfOf {
    using type = Default;
};
template <class Default, class T, class... Rest>
struct SelfOf<Default, SelfAs<T>, Rest...> {
    using type = T;
};
template <class Default, class P, class... Rest>
struct SelfOf<Default, P, Rest...> : SelfOf<Default, Rest...> {};

template <class P>
struct DisownBits : std::integral_constant<unsigned long long, 0> {};
template <int... N>
struct DisownBits<Disown<N...>> : std::integral_constant<unsigned long long, ((1ULL << N) | ... | 0ULL)> {};
template <class... P>
constexpr unsigned long long kDisownMask = (DisownBits<P>::value | ... | 0ULL);

constexpr int ConversionFlags(unsigned long long disownMask, int argument) {
    return argument < 64 && ((disownMask >> argument) & 1U) != 0 ? SWIG_POINTER_DISOWN : 0;
}

// The object at `index` as T*: nil gives null; anything else that is not a live T raises.
template <class T>
T* ConvertObject(lua_State* L, int index, int flags) {
    void* object = nullptr;
    if (SWIG_Lua_ConvertPtr(L, index, &object, TypeSlot<std::remove_cv_t<T>>, flags) != 0) {
        RaiseArgumentError(L, index);
    }
    return static_cast<T*>(object);
}

// The object at `index` as T&: nil raises as well.
template <class T>
T& ConvertReference(lua_State* L, int index, int flags) {
    T* object = ConvertObject<T>(L, index, flags);
    if (object == nullptr) {
        RaiseArgumentError(L, index);
    }
    return *object;
}

template <class T>
T& ConvertSelf(lua_State* L) {
    void* object = nullptr;
    if (SWIG_Lua_ConvertSelfPtr(L, 1, &object, TypeSlot<std::remove_cv_t<T>>) != 0 || object == nullptr) {
        RaiseArgumentError(L, 1);
    }
    return *static_cast<T*>(object);
}

// How a parameter of type A is taken from the stack: Get stores it, Pass hands it to the native call.
template <class A>
struct Argument {
    using Value = Bare<A>;
    static constexpr bool kByValue = HasScriptGet<Value>::value;
    static constexpr bool kPointer = std::is_pointer_v<Value> && std::is_class_v<std::remove_pointer_t<Value>>;
    using Stored = std::conditional_t<kByValue || kPointer, Value, std::remove_reference_t<A>*>;

    static Stored Get(lua_State* L, int index, int flags) {
        if constexpr (kByValue) {
            return ScriptValue<Value>::Get(L, index);
        } else if constexpr (kPointer) {
            return ConvertObject<std::remove_pointer_t<Value>>(L, index, flags);
        } else {
            static_assert(std::is_class_v<Value>, "no script conversion for this parameter type");
            return &ConvertReference<std::remove_reference_t<A>>(L, index, flags);
        }
    }

    static decltype(auto) Pass(Stored& stored) {
        if constexpr (kByValue) {
            return std::move(stored);
        } else if constexpr (kPointer) {
            return stored;
        } else {
            return *stored;
        }
    }
};

template <class T>
void DestroyValue(void* object) {
    static_cast<T*>(object)->~T();
}

template <class T>
void* RelocateValue(void* object) {
    T* value = static_cast<T*>(object);
    T* moved = new T(std::move(*value));
    value->~T();
    return moved;
}

template <class T>
constexpr swig_value_ops kValueOps{&DestroyValue<T>, &RelocateValue<T>};

// Pushes an owned proxy of a value result. Scripts take such results by the dozen (a contact's texts), so a
// value that fits the block's alignment lives in the proxy's own block: one allocation, freed with it. Objects
// with life tokens stay on the heap: a value in a block moves when native code takes it, which would revoke
// the token that its proxies hold.
template <class T>
void PushValue(lua_State* L, T&& value) {
    if constexpr (alignof(T) <= alignof(void*) && !std::is_base_of_v<ScriptVisible, T>) {
        swig_lua_userdata* proxy = SWIG_Lua_NewValueObj(L, sizeof(T), TypeSlot<T>);
        ::new (SWIG_Lua_ValueRoom(proxy)) T(std::move(value));
        SWIG_Lua_AdoptValue(proxy, &kValueOps<T>);
    } else {
        SWIG_Lua_NewPointerObj(L, new T(std::move(value)), TypeSlot<T>, 1);
    }
}

// Pushes a result declared as R; returns the number of results.
template <class Policy, class R>
int PushResult(lua_State* L, std::add_rvalue_reference_t<R> value) {
    using Value = Bare<R>;
    if constexpr (HasScriptPush<Value>::value) {
        ScriptValue<Value>::Push(L, value);
    } else if constexpr (std::is_pointer_v<Value>) {
        using Object = std::remove_cv_t<std::remove_pointer_t<Value>>;
        static_assert(std::is_class_v<Object>, "no script conversion for this result type");
        Policy::PushObject(L, const_cast<Object*>(value), TypeSlot<Object>);
    } else if constexpr (std::is_lvalue_reference_v<R>) {
        static_assert(std::is_class_v<Value>, "no script conversion for this result type");
        static_assert(!std::is_same_v<Policy, Owned>, "a referenced object cannot be owned by the script");
        Policy::PushObject(L, const_cast<Value*>(&value), TypeSlot<Value>);
    } else {
        static_assert(std::is_class_v<Value>, "no script conversion for this result type");
        PushValue<Value>(L, std::move(value));
    }
    return 1;
}

template <int First, unsigned long long DisownMask, class Arguments>
struct Invoker;
template <int First, unsigned long long DisownMask, class... A>
struct Invoker<First, DisownMask, std::tuple<A...>> {
    template <class Policy, class R, class Call>
    static int Run(lua_State* L, const Call& call) {
        return Run<Policy, R>(L, call, std::index_sequence_for<A...>{});
    }

    template <class Policy, class R, class Call, std::size_t... I>
    static int Run(lua_State* L, const Call& call, std::index_sequence<I...>) {
        // Braced initialisation converts the arguments in order, so the first bad one is reported.
        [[maybe_unused]] std::tuple<typename Argument<A>::Stored...> stored{Argument<A>::Get(
            L, First + static_cast<int>(I), ConversionFlags(DisownMask, First + static_cast<int>(I)))...};
        if constexpr (std::is_void_v<R>) {
            call(Argument<A>::Pass(std::get<I>(stored))...);
            return 0;
        } else {
            return PushResult<Policy, R>(L, call(Argument<A>::Pass(std::get<I>(stored))...));
        }
    }
};

template <auto F, class... P>
int MethodBody(lua_State* L) {
    using Sig = Signature<decltype(F)>;
    using Self = typename SelfOf<typename Sig::Class, P...>::type;
    static_assert(std::is_base_of_v<typename Sig::Class, Self>, "SelfAs names a class derived from the member's");
    Self* self = &ConvertSelf<Self>(L);
    return Invoker<2, kDisownMask<P...>, typename Sig::Arguments>::template Run<typename ResultPolicyOf<P...>::type,
                                                                                typename Sig::Result>(
        L, [self](auto&&... arguments) -> decltype(auto) {
            return (self->*F)(std::forward<decltype(arguments)>(arguments)...);
        });
}

template <auto F, class... P>
int FunctionBody(lua_State* L) {
    using Sig = Signature<decltype(F)>;
    return Invoker<1, kDisownMask<P...>, typename Sig::Arguments>::template Run<typename ResultPolicyOf<P...>::type,
                                                                                typename Sig::Result>(
        L, [](auto&&... arguments) -> decltype(auto) { return F(std::forward<decltype(arguments)>(arguments)...); });
}

template <class T, class... A>
int ConstructorBody(lua_State* L) {
    return Invoker<1, 0, std::tuple<A...>>::template Run<Owned, T*>(
        L, [](auto&&... arguments) { return new T(std::forward<decltype(arguments)>(arguments)...); });
}

template <auto M, class... P>
int GetterBody(lua_State* L) {
    using Field = FieldOf<decltype(M)>;
    using Self = typename SelfOf<typename Field::Class, P...>::type;
    Self& self = ConvertSelf<Self>(L);
    return PushResult<typename ResultPolicyOf<P...>::type, typename Field::Type&>(L, self.*M);
}

template <auto M, class... P>
int SetterBody(lua_State* L) {
    using Field = FieldOf<decltype(M)>;
    using Self = typename SelfOf<typename Field::Class, P...>::type;
    using Value = Argument<typename Field::Type>;
    Self& self = ConvertSelf<Self>(L);
    typename Value::Stored stored = Value::Get(L, 2, ConversionFlags(kDisownMask<P...>, 2));
    self.*M = Value::Pass(stored);
    return 0;
}

template <const char* Name, class... Forms>
int OverloadedBody(lua_State* L) {
    const int count = lua_gettop(L);
    lua_CFunction chosen = nullptr;
    // The fold stops at the first form that matches.
    const bool found = ((Forms::Matches(L, count) && (chosen = Forms::kWrapper) != nullptr) || ...);
    if (!found) {
        RaiseNoMatchingOverload(L, Name);
    }
    return chosen(L);
}

}  // namespace detail

// ---- wrappers -----------------------------------------------------------------------------------------

// A member function called on argument 1, its parameters from argument 2 on.
template <auto F, class... Policies>
constexpr lua_CFunction Method = &lua::Guarded<&detail::MethodBody<F, Policies...>>;
// A free (or static member) function, its parameters from argument 1 on.
template <auto F, class... Policies>
constexpr lua_CFunction Function = &lua::Guarded<&detail::FunctionBody<F, Policies...>>;
// `new T(arguments...)`, pushed owned by the script.
template <class T, class... Arguments>
constexpr lua_CFunction Constructor = &lua::Guarded<&detail::ConstructorBody<T, Arguments...>>;
// Reads a data member (a value, or a borrowed proxy of a member object) of argument 1.
template <auto M, class... Policies>
constexpr lua_CFunction Getter = &lua::Guarded<&detail::GetterBody<M, Policies...>>;
// Writes argument 2 into a data member of argument 1.
template <auto M, class... Policies>
constexpr lua_CFunction Setter = &lua::Guarded<&detail::SetterBody<M, Policies...>>;
// The class destructor of a class record.
template <class T>
constexpr swig_release_func Destructor = &detail::Delete<T>;

// ---- overloads ----------------------------------------------------------------------------------------

// A candidate taking exactly Count arguments and passing every check.
template <int Count, lua_CFunction Wrapper, class... Checks>
struct Form {
    static constexpr lua_CFunction kWrapper = Wrapper;
    static bool Matches([[maybe_unused]] lua_State* L, int count) { return count == Count && (Checks::Test(L) && ...); }
};

// Checks of one argument, for candidates of equal count.
template <int I>
struct IsNumber {
    static bool Test(lua_State* L) { return lua_isnumber(L, I) != 0; }
};
template <int I>
struct IsString {
    static bool Test(lua_State* L) { return lua_isstring(L, I) != 0; }
};
template <int I>
struct IsBoolean {
    static bool Test(lua_State* L) { return lua_isboolean(L, I); }
};
template <int I>
struct IsTable {
    static bool Test(lua_State* L) { return lua_istable(L, I); }
};
template <int I>
struct IsNil {
    static bool Test(lua_State* L) { return lua_isnoneornil(L, I); }
};
template <int I>
struct IsFunctionOrNil {
    static bool Test(lua_State* L) { return lua_isfunction(L, I) || lua_isnoneornil(L, I); }
};
template <int I>
struct IsCFunction {
    static bool Test(lua_State* L) { return lua_iscfunction(L, I) != 0; }
};
// A proxy of T or of a type that T's cast list accepts.
template <int I, class T>
struct IsObject {
    static bool Test(lua_State* L) {
        void* object = nullptr;
        return SWIG_Lua_ToProxy(L, I) != nullptr && SWIG_Lua_ConvertPtr(L, I, &object, TypeSlot<T>, 0) == 0;
    }
};

// Tries the candidates in order; raises "No matching function for overloaded '<Name>'" when none fits.
template <const char* Name, class... Forms>
constexpr lua_CFunction Overloaded = &lua::Guarded<&detail::OverloadedBody<Name, Forms...>>;

}  // namespace tarnwell::swig
