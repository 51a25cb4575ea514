#pragma once
// The conventions every wrapper of the core module and of the service modules follows. The runtime's wrapper
// templates (tarnwell/swig/Wrap.h) carry most of them, so wrappers are written with those templates and
// nothing else:
//  - an object argument that is not an object of the expected type (or of one that converts to it) ends the
//    call with "Invalid argument %d"; nil is a null object, and nil as the object of a method (argument 1)
//    fails the same way instead of reaching the native operation;
//  - a native exception ends the script call with its text as the script error;
//  - owned results of types without a class get the runtime's plain metatable, whose "__gc" releases them;
//  - overloaded names dispatch with Overloaded<Name, Form...>, which fails with "No matching function for
//    overloaded '<Class>_<method>'" (constructors: 'new_<Class>').
// What the module adds, here: counted pushes of intrusively counted objects, event attributes of data
// members, and class records without members (enumerations and plain handles).

#include "tarnwell/event_detail.h"
#include "tarnwell/swig/Wrap.h"

#include <boost/intrusive_ptr.hpp>

namespace Parvel::script {

using tarnwell::swig::Borrowed;
using tarnwell::swig::Constructor;
using tarnwell::swig::Dependent;
using tarnwell::swig::Destructor;
using tarnwell::swig::Form;
using tarnwell::swig::Function;
using tarnwell::swig::Getter;
using tarnwell::swig::Method;
using tarnwell::swig::Overloaded;
using tarnwell::swig::Owned;
using tarnwell::swig::SelfAs;
using tarnwell::swig::Setter;
using tarnwell::swig::TypeSlot;

// The reference operations of an intrusively counted T, as the runtime's release functions.
template <class T>
void AddIntrusiveReference(void* object) {
    intrusive_ptr_add_ref(static_cast<T*>(object));
}
template <class T>
void ReleaseIntrusiveReference(void* object) {
    intrusive_ptr_release(static_cast<T*>(object));
}

// The result policy of counted pushes: the proxy holds one reference of the object until it is collected.
template <class T>
using CountedIntrusive = tarnwell::swig::Counted<&AddIntrusiveReference<T>, &ReleaseIntrusiveReference<T>>;

// Pushes a counted object as a proxy of T's class holding one reference (nil for null).
template <class T>
void PushCounted(lua_State* L, T* object) {
    CountedIntrusive<T>::PushObject(L, object, TypeSlot<T>);
}

template <auto Member>
struct MemberEvent;
template <class Owner, class Event, Event Owner::*Member>
struct MemberEvent<Member> {
    static tarnwell::detail::ILuaEvent* Of(Owner& owner) { return &(owner.*Member); }
};

// The read-only attribute of an event member: reading it gives a handle of the owner's event, kept with the
// owner's handle; scripts add and remove listeners with its connect and disconnect.
// Without a setter, assigning the attribute raises the runtime's "Attempt to set immutable variable: NAME"; a
// module whose read-only attributes raise "This variable is immutable" gives RaiseImmutable.
template <auto Member>
constexpr swig_lua_attribute EventAttribute(const char* name, lua_CFunction setter = nullptr) {
    return {name, Function<&MemberEvent<Member>::Of, Dependent>, setter};
}

// The setter of a read-only attribute that raises "This variable is immutable".
inline int RaiseImmutable(lua_State* L) { return SWIG_Lua_set_immutable(L); }

inline const swig_lua_method kNoMethods[] = {{nullptr, nullptr}};
inline const swig_lua_attribute kNoAttributes[] = {{nullptr, nullptr, nullptr}};
inline swig_lua_class* kNoBases[] = {nullptr};
inline const char* kNoBaseNames[] = {nullptr};

// A class without constructor, destructor or members: an enumeration (scripts see only its constants) or a
// handle that scripts hold and pass back. `typeHolder` is the native class's s_pvSwigType, when it has one.
constexpr swig_lua_class MemberlessClass(const char* name, swig_type_info** type, void** typeHolder = nullptr) {
    return {name, type, nullptr, nullptr, kNoMethods, kNoAttributes, kNoBases, kNoBaseNames, typeHolder};
}

}  // namespace Parvel::script

namespace tarnwell::swig {

// Results held by boost::intrusive_ptr push counted (nil for null).
template <class T>
struct ScriptValue<boost::intrusive_ptr<T>> {
    static void Push(lua_State* L, const boost::intrusive_ptr<T>& object) {
        Parvel::script::PushCounted(L, object.get());
    }
};

}  // namespace tarnwell::swig
