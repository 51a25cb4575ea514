// The enumeration classes: types of the module without constructor or members (scripts see only their
// constants).

#include "Classes.h"
#include "NativeTypes.h"

#include "tarnwell/swig/Types.h"

namespace ondrel::script {
namespace {

using tarnwell::swig::TypeSlot;

// Builds the class records of twelve enumeration types. One helper fills each record from a name
// and a type slot, and the remaining fields are null or point to shared empty tables. The two base
// arrays hold only their terminators, so no class has an entry of its own in them and one pair can
// serve all twelve.
swig_lua_class* kNoBases[] = {nullptr};
const char* kNoBaseNames[] = {nullptr};

// Takes the address of the type slot, not the pointer held in it, so a record can be built before
// the slot is filled. A type with a base would need base arrays of its own.
constexpr swig_lua_class Enumeration(const char* name, swig_type_info** type) {
    return {name, type, nullptr, nullptr, kNoMethods, kNoAttributes, kNoBases, kNoBaseNames, nullptr};
}

}  // namespace

swig_lua_class Alignment_class = Enumeration("Alignment", &TypeSlot<Alignment>);
swig_lua_class Interpolate_class = Enumeration("Interpolate", &TypeSlot<Interpolate>);
swig_lua_class KeyCode_class = Enumeration("KeyCode", &TypeSlot<KeyCode>);
swig_lua_class KeyboardEvent_class = Enumeration("KeyboardEvent", &TypeSlot<KeyboardEvent>);
swig_lua_class MouseButton_class = Enumeration("MouseButton", &TypeSlot<MouseButton>);
swig_lua_class MouseButtonEvent_class = Enumeration("MouseButtonEvent", &TypeSlot<MouseButtonEvent>);
swig_lua_class ListAlignment_class = Enumeration("ListAlignment", &TypeSlot<ListAlignment>);
swig_lua_class ListAlignmentOptions_class = Enumeration("ListAlignmentOptions", &TypeSlot<ListAlignmentOptions>);
swig_lua_class ScrollBehavior_class = Enumeration("ScrollBehavior", &TypeSlot<ScrollBehavior>);
swig_lua_class URLType_class = Enumeration("URLType", &TypeSlot<tarnwell::URLType>);
swig_lua_class URLParts_class = Enumeration("URLParts", &TypeSlot<tarnwell::URLParts>);
swig_lua_class URLRelationships_class = Enumeration("URLRelationships", &TypeSlot<tarnwell::URLRelationships>);

}  // namespace ondrel::script
