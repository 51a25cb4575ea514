#pragma once
// Event members as scripts reach them: the event of argument 1 as a tarnwell::detail::ILuaEvent handle. The event is a
// part of its object, so the handle keeps the object's handle alive and fails once the object is gone (it shares the
// object's life token).

#include "Conventions.h"

#include "tarnwell/event_detail.h"

namespace Parvel::script {

template <auto Member>
tarnwell::detail::ILuaEvent* EventOf(typename tarnwell::swig::detail::FieldOf<decltype(Member)>::Class& object) {
    return &(object.*Member);
}

// The getter of an event attribute (read-only: events have no setter).
template <auto Member>
constexpr lua_CFunction EventAttribute = Function<&EventOf<Member>, Dependent>;

}  // namespace Parvel::script
