#pragma once
// The `Interpolate` method of the animatable properties: its forms by argument count (the object included),
// and the tests that choose between two forms of one count.
//
//   5  (to, duration, delay, kind)
//   6  (from, to, duration, delay, kind) or (to, duration, delay, kind, callback)
//   7  (from, to, duration, delay, kind, callback) or (to, duration, delay, kind, callback, argument)
//   8  (from, to, duration, delay, kind, callback, argument)
//
// Without `from` the tween starts at the current value. Duration, delay and kind are integers.

#include "NativeTypes.h"

#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/swig/Wrap.h"

#include <cstdint>
#include <type_traits>

namespace ondrel::script {

template <class P>
struct InterpolateForms {
    using V = typename P::ValueType;
    using Ref = tarnwell::LuaObjectRef;
    using Value = std::conditional_t<std::is_class_v<V> && !std::is_same_v<V, tarnwell::fixed>, const V&, V>;

    static void To(P& p, Value to, std::int32_t duration, std::int32_t delay, std::int32_t kind) {
        p.Interpolate(p.Get(), to, duration, delay, kind);
    }
    static void FromTo(P& p, Value from, Value to, std::int32_t duration, std::int32_t delay, std::int32_t kind) {
        p.Interpolate(from, to, duration, delay, kind);
    }
    static void ToCallback(P& p, Value to, std::int32_t duration, std::int32_t delay, std::int32_t kind, Ref callback) {
        p.Interpolate(p.Get(), to, duration, delay, kind, callback);
    }
    static void FromToCallback(P& p, Value from, Value to, std::int32_t duration, std::int32_t delay,
                               std::int32_t kind, Ref callback) {
        p.Interpolate(from, to, duration, delay, kind, callback);
    }
    static void ToCallbackArgument(P& p, Value to, std::int32_t duration, std::int32_t delay, std::int32_t kind,
                                   Ref callback, Ref argument) {
        p.Interpolate(p.Get(), to, duration, delay, kind, callback, argument);
    }
    static void FromToCallbackArgument(P& p, Value from, Value to, std::int32_t duration, std::int32_t delay,
                                       std::int32_t kind, Ref callback, Ref argument) {
        p.Interpolate(from, to, duration, delay, kind, callback, argument);
    }
};

template <int I>
struct IsNeitherFunctionNorNil {
    static bool Test(lua_State* L) { return !tarnwell::swig::IsFunctionOrNil<I>::Test(L); }
};

// The property of a value class (RectF, Vector2, Vector3): the form with `from` needs argument 3 to be a
// handle of the value type and argument 6 a number (and, with seven arguments, argument 7 a function or nil).
template <class P, const char* Name>
constexpr lua_CFunction ValueInterpolate = tarnwell::swig::Overloaded<
    Name, tarnwell::swig::Form<5, tarnwell::swig::Function<&InterpolateForms<P>::To>>,
    tarnwell::swig::Form<6, tarnwell::swig::Function<&InterpolateForms<P>::FromTo>,
                         tarnwell::swig::IsObject<3, typename P::ValueType>, tarnwell::swig::IsNumber<6>>,
    tarnwell::swig::Form<6, tarnwell::swig::Function<&InterpolateForms<P>::ToCallback>>,
    tarnwell::swig::Form<7, tarnwell::swig::Function<&InterpolateForms<P>::FromToCallback>,
                         tarnwell::swig::IsObject<3, typename P::ValueType>, tarnwell::swig::IsNumber<6>,
                         tarnwell::swig::IsFunctionOrNil<7>>,
    tarnwell::swig::Form<7, tarnwell::swig::Function<&InterpolateForms<P>::ToCallbackArgument>>,
    tarnwell::swig::Form<8, tarnwell::swig::Function<&InterpolateForms<P>::FromToCallbackArgument>>>;

// FixedProperty: with six arguments a function or nil at 6 is the callback; with seven, the form with `from`
// when argument 6 is neither a function nor nil, or argument 7 is a C function.
template <const char* Name>
constexpr lua_CFunction FixedInterpolate = tarnwell::swig::Overloaded<
    Name, tarnwell::swig::Form<5, tarnwell::swig::Function<&InterpolateForms<FixedProperty>::To>>,
    tarnwell::swig::Form<6, tarnwell::swig::Function<&InterpolateForms<FixedProperty>::ToCallback>,
                         tarnwell::swig::IsFunctionOrNil<6>>,
    tarnwell::swig::Form<6, tarnwell::swig::Function<&InterpolateForms<FixedProperty>::FromTo>>,
    tarnwell::swig::Form<7, tarnwell::swig::Function<&InterpolateForms<FixedProperty>::FromToCallback>,
                         IsNeitherFunctionNorNil<6>>,
    tarnwell::swig::Form<7, tarnwell::swig::Function<&InterpolateForms<FixedProperty>::FromToCallback>,
                         tarnwell::swig::IsCFunction<7>>,
    tarnwell::swig::Form<7, tarnwell::swig::Function<&InterpolateForms<FixedProperty>::ToCallbackArgument>>,
    tarnwell::swig::Form<8, tarnwell::swig::Function<&InterpolateForms<FixedProperty>::FromToCallbackArgument>>>;

}  // namespace ondrel::script
