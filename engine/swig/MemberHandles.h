#pragma once
// Events and animatable properties that are members of engine objects, as scripts see them: reading one
// gives a handle of the member itself (kept with its owner's handle), and assigning a property copies the
// given property into the member.
//
//   {"onLoad", Function<&MemberEvent<&Asset::GetOnLoad_Script>::Of, Dependent>, nullptr},
//   {"Position", Function<&MemberProperty<&Node::GetPositionProperty>::Of, Dependent>,
//                MemberProperty<&Node::GetPositionProperty>::Assign},

#include "tarnwell/event_detail.h"
#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {

template <auto Get>
struct MemberEvent;
template <class Owner, class Event, Event& (Owner::*Get)()>
struct MemberEvent<Get> {
    static tarnwell::detail::ILuaEvent* Of(Owner& owner) { return &(owner.*Get)(); }
};

template <auto Get>
struct MemberProperty;
template <class Owner, class Property, Property& (Owner::*Get)()>
struct MemberProperty<Get> {
    static Property* Of(Owner& owner) { return &(owner.*Get)(); }

    // owner.member = property: copies through the member's assignment; a nil owner is ignored.
    static int AssignBody(lua_State* L) {
        if (lua_isnil(L, 1)) {
            return 0;
        }
        Owner& owner = tarnwell::swig::detail::ConvertSelf<Owner>(L);
        const Property& value = tarnwell::swig::detail::ConvertReference<Property>(L, 2, 0);
        (owner.*Get)().Assign(value);
        return 0;
    }
    static constexpr lua_CFunction Assign = tarnwell::lua::Guarded<&AssignBody>;
};

// The attribute of a member property: reading gives the member's handle kept with its owner's, assigning
// copies into it.
template <auto Get>
constexpr swig_lua_attribute PropertyAttribute(const char* name) {
    return {name, tarnwell::swig::Function<&MemberProperty<Get>::Of, tarnwell::swig::Dependent>,
            MemberProperty<Get>::Assign};
}
// The read-only attribute of a member event.
template <auto Get>
constexpr swig_lua_attribute EventAttribute(const char* name) {
    return {name, tarnwell::swig::Function<&MemberEvent<Get>::Of, tarnwell::swig::Dependent>, nullptr};
}

}  // namespace ondrel::script
