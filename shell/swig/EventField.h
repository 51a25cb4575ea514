#pragma once
// Events that are members of native objects, as scripts read them: a read-only attribute whose value is a handle
// of the event itself, of the engine module's ILuaEvent class. The handle is dependent on its owner's handle
// (argument 1), so it shares the owner's life token: once the owner is gone or retired (a cleaned-up request),
// the event's handle raises a script error instead of reaching freed memory.
//
//   EventField<&Navigation::OnTitleChanged>("OnTitleChanged"),

#include "tarnwell/event_detail.h"
#include "tarnwell/swig/Wrap.h"

namespace Parvel::script {

template <auto Member>
struct EventMember;
template <class Owner, class Event, Event Owner::*Member>
struct EventMember<Member> {
    static tarnwell::detail::ILuaEvent* Of(Owner& owner) { return &(owner.*Member); }
};

template <auto Member>
constexpr swig_lua_attribute EventField(const char* name) {
    return {name, tarnwell::swig::Function<&EventMember<Member>::Of, tarnwell::swig::Dependent>, nullptr};
}

}  // namespace Parvel::script
