#pragma once
// Events that are members of native objects, as scripts read them: a handle of the event itself, of the
// engine module's ILuaEvent class. The handle is made dependent on its owner's handle (argument 1), so it
// shares the owner's life token: once the owner is gone or retired (a cleaned-up request), the event's handle
// raises a script error instead of reaching freed memory.
//
//   {"OnTitleChanged", EventAttribute<&Navigation::OnTitleChanged>, nullptr},

#include "tarnwell/event_detail.h"
#include "tarnwell/swig/Wrap.h"

namespace Parvel::script {

template <auto Member>
struct MemberEvent;
template <class Owner, class Event, Event Owner::*Member>
struct MemberEvent<Member> {
    static tarnwell::detail::ILuaEvent* Of(Owner& owner) { return &(owner.*Member); }
};

// The getter of a read-only event attribute.
template <auto Member>
constexpr lua_CFunction EventAttribute = tarnwell::swig::Function<&MemberEvent<Member>::Of, tarnwell::swig::Dependent>;

}  // namespace Parvel::script
