#pragma once
// Helpers shared by the wrappers of the list classes (layouts, generators, list views): events that are
// public members, copies of vector fields, setters that ignore a nil object, and the hand-over of a
// generator or layout from its script handle to a view.

#include "tarnwell/event_detail.h"
#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {

// A public event member as scripts see it: a handle of the member kept with its owner's handle.
template <auto Member>
struct FieldEvent;
template <class Owner, class Event, Event Owner::*Member>
struct FieldEvent<Member> {
    static tarnwell::detail::ILuaEvent* Of(Owner& owner) { return &(owner.*Member); }
};

// The read-only attribute of a public event member.
template <auto Member>
constexpr swig_lua_attribute FieldEventAttribute(const char* name) {
    return {name, tarnwell::swig::Function<&FieldEvent<Member>::Of, tarnwell::swig::Dependent>, nullptr};
}

// The wrapper F, except that a nil object does nothing.
template <lua_CFunction F>
int IgnoringNilSelfBody(lua_State* L) {
    return lua_isnil(L, 1) ? 0 : F(L);
}
template <lua_CFunction F>
constexpr lua_CFunction IgnoringNilSelf = &IgnoringNilSelfBody<F>;

// A copy of a vector that a getter hands out by reference: changing the copy leaves the object alone.
template <auto Get>
struct VectorCopy;
template <class Owner, class Vector, const Vector& (Owner::*Get)() const>
struct VectorCopy<Get> {
    static Vector Of(Owner& owner) { return (owner.*Get)(); }
};

// The three-number form of a vector setter: x, y and z as floats (missing numbers read as 0).
template <auto Set>
struct VectorFromNumbers;
template <class Owner, class Vector, void (Owner::*Set)(const Vector&)>
struct VectorFromNumbers<Set> {
    static void Call(Owner& owner, float x, float y, float z) { (owner.*Set)(Vector(x, y, z)); }
};

}  // namespace ondrel::script
