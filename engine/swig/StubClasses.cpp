// Class records of the input and out-parameter classes (and the two name
// space classes, which add nothing to INamespace): their names, bases and type holders, so that their
// handles are typed and convert to their bases. Their members join as their wrappers are written.

#include "Classes.h"
#include "NativeTypes.h"
#include "tarnwell/swig/Types.h"

namespace ondrel::script {
namespace {

using tarnwell::swig::TypeSlot;

// The records below share this one table, which holds only its terminator. A class that gains
// methods needs a table of its own: a row added here would appear on every class in these records,
// with a self of the wrong type.
const swig_lua_method kNoMethods[] = {{nullptr, nullptr}};
// Shared in the same way, with three nulls because an attribute row is a name, a getter and a
// setter. The base lists cannot be shared like this, since the runtime writes the records it finds
// into them.
const swig_lua_attribute kNoAttributes[] = {{nullptr, nullptr, nullptr}};

}  // namespace

// ObjectNamespace
swig_lua_class* ObjectNamespace_bases[] = {nullptr, nullptr};
// One name here matches the two slots above: the first receives the INamespace record when the
// runtime resolves the name, the second stays null as the end.
const char* ObjectNamespace_base_names[] = {"ondrel::INamespace *", nullptr};
// The fields are filled by position: name, type slot, constructor, deleter, methods, attributes,
// bases, base names, type holder. Both function fields are null, so scripts cannot create one
// through this record, and collecting a handle deletes nothing.
swig_lua_class ObjectNamespace_class = {
    "ObjectNamespace",     &TypeSlot<ondrel::ObjectNamespace>, nullptr, nullptr, kNoMethods, kNoAttributes,
    ObjectNamespace_bases, ObjectNamespace_base_names,         nullptr};

// LUAObjectNamespace
swig_lua_class* LUAObjectNamespace_bases[] = {nullptr, nullptr};
// Names only the direct base. INamespace is reached in two steps, through the ObjectNamespace
// record, so that record's own base list has to be right for the conversion to work.
const char* LUAObjectNamespace_base_names[] = {"ondrel::ObjectNamespace *", nullptr};
swig_lua_class LUAObjectNamespace_class = {
    "LUAObjectNamespace",     &TypeSlot<ondrel::LUAObjectNamespace>, nullptr, nullptr, kNoMethods, kNoAttributes,
    LUAObjectNamespace_bases, LUAObjectNamespace_base_names,         nullptr};

// GLESText
swig_lua_class* GLESText_bases[] = {nullptr, nullptr};
// The same base as GLESSprite2D names, so a text handle can be passed where a Node is expected.
const char* GLESText_base_names[] = {"ondrel::Node *", nullptr};
// No constructor, but a deleter: a script cannot make a text through this record, yet a handle
// that owns one frees it when collected. The last field is the static on the class that holds its
// type record.
swig_lua_class GLESText_class = {"GLESText",
                                 &TypeSlot<ondrel::GLESText>,
                                 nullptr,
                                 tarnwell::swig::detail::DeleterOf<ondrel::GLESText>(),
                                 kNoMethods,
                                 kNoAttributes,
                                 GLESText_bases,
                                 GLESText_base_names,
                                 &ondrel::GLESText::s_pvSwigType};

// Mouse
swig_lua_class* Mouse_bases[] = {nullptr};
// Both lists hold only the null, which means no base. These arrays are not const and stand outside
// the unnamed namespace, so they have external linkage; the class name in front keeps them from
// clashing with those of other files.
const char* Mouse_base_names[] = {nullptr};
swig_lua_class Mouse_class = {"Mouse",
                              &TypeSlot<ondrel::Mouse>,
                              nullptr,
                              tarnwell::swig::detail::DeleterOf<ondrel::Mouse>(),
                              kNoMethods,
                              kNoAttributes,
                              Mouse_bases,
                              Mouse_base_names,
                              &ondrel::Mouse::s_pvSwigType};

// Selection
swig_lua_class* Selection_bases[] = {nullptr};
const char* Selection_base_names[] = {nullptr};
// Passing the address of s_pvSwigType, not its value, lets the static be filled in after this
// record is initialised.
swig_lua_class Selection_class = {"Selection",
                                  &TypeSlot<ondrel::Selection>,
                                  nullptr,
                                  tarnwell::swig::detail::DeleterOf<ondrel::Selection>(),
                                  kNoMethods,
                                  kNoAttributes,
                                  Selection_bases,
                                  Selection_base_names,
                                  &ondrel::Selection::s_pvSwigType};

// Language
swig_lua_class* Language_bases[] = {nullptr};
const char* Language_base_names[] = {nullptr};
// The type holder is null, so for this class TypeSlot is the only place this record gives for the
// type.
swig_lua_class Language_class = {"Language",     &TypeSlot<ondrel::Language>,
                                 nullptr,        tarnwell::swig::detail::DeleterOf<ondrel::Language>(),
                                 kNoMethods,     kNoAttributes,
                                 Language_bases, Language_base_names,
                                 nullptr};

// shared_ptrLanguage
swig_lua_class* shared_ptrLanguage_bases[] = {nullptr};
const char* shared_ptrLanguage_base_names[] = {nullptr};
// A type apart from Language: the handle points at a shared_ptr object, not at the Language it
// refers to, and with no base listed the one does not convert to the other here. Deleting it
// destroys one shared_ptr, which drops one reference; the Language lives on while another
// shared_ptr still holds it.
swig_lua_class shared_ptrLanguage_class = {"shared_ptrLanguage",
                                           &TypeSlot<boost::shared_ptr<ondrel::Language>>,
                                           nullptr,
                                           tarnwell::swig::detail::DeleterOf<boost::shared_ptr<ondrel::Language>>(),
                                           kNoMethods,
                                           kNoAttributes,
                                           shared_ptrLanguage_bases,
                                           shared_ptrLanguage_base_names,
                                           nullptr};

// Locale
swig_lua_class* Locale_bases[] = {nullptr};
const char* Locale_base_names[] = {nullptr};
// Has both a deleter and a type holder, unlike Language above, which has the deleter alone.
swig_lua_class Locale_class = {"Locale",
                               &TypeSlot<ondrel::Locale>,
                               nullptr,
                               tarnwell::swig::detail::DeleterOf<ondrel::Locale>(),
                               kNoMethods,
                               kNoAttributes,
                               Locale_bases,
                               Locale_base_names,
                               &ondrel::Locale::s_pvSwigType};

// out_paramfloat
swig_lua_class* out_paramfloat_bases[] = {nullptr};
const char* out_paramfloat_base_names[] = {nullptr};
// The out-parameter records have neither constructor nor deleter. Their handles carry a type, so a
// function that takes an out_param<float> can check its argument, but collecting one frees
// nothing: the storage belongs to whoever made it.
swig_lua_class out_paramfloat_class = {"out_paramfloat",
                                       &TypeSlot<tarnwell::out_param<float>>,
                                       nullptr,
                                       nullptr,
                                       kNoMethods,
                                       kNoAttributes,
                                       out_paramfloat_bases,
                                       out_paramfloat_base_names,
                                       nullptr};

// out_paramIListItemp
swig_lua_class* out_paramIListItemp_bases[] = {nullptr};
const char* out_paramIListItemp_base_names[] = {nullptr};
// The parameter is itself a pointer, IListItem*, and the star is part of the type: TypeSlot for
// out_param<IListItem> would be another slot, and handles typed by one would not match the other.
swig_lua_class out_paramIListItemp_class = {"out_paramIListItemp",
                                            &TypeSlot<tarnwell::out_param<ondrel::IListItem*>>,
                                            nullptr,
                                            nullptr,
                                            kNoMethods,
                                            kNoAttributes,
                                            out_paramIListItemp_bases,
                                            out_paramIListItemp_base_names,
                                            nullptr};

// out_paramNodep
swig_lua_class* out_paramNodep_bases[] = {nullptr};
const char* out_paramNodep_base_names[] = {nullptr};
// Carries a Node pointer. No base relation joins it to the IListItem form, even if the two
// pointed-to classes were related, because template instances are separate types.
swig_lua_class out_paramNodep_class = {"out_paramNodep",
                                       &TypeSlot<tarnwell::out_param<ondrel::Node*>>,
                                       nullptr,
                                       nullptr,
                                       kNoMethods,
                                       kNoAttributes,
                                       out_paramNodep_bases,
                                       out_paramNodep_base_names,
                                       nullptr};

// out_paramRectFProperty
swig_lua_class* out_paramRectFProperty_bases[] = {nullptr};
const char* out_paramRectFProperty_base_names[] = {nullptr};
// Parameterised on the property class and not on RectF, so a plain RectF result does not fit this
// type.
swig_lua_class out_paramRectFProperty_class = {"out_paramRectFProperty",
                                               &TypeSlot<tarnwell::out_param<ondrel::RectFProperty>>,
                                               nullptr,
                                               nullptr,
                                               kNoMethods,
                                               kNoAttributes,
                                               out_paramRectFProperty_bases,
                                               out_paramRectFProperty_base_names,
                                               nullptr};

// out_paramVector3F
swig_lua_class* out_paramVector3F_bases[] = {nullptr};
const char* out_paramVector3F_base_names[] = {nullptr};
// Vector3F and Vector3 are different types with a slot each; this record and the next must keep
// their own, or a handle of one would be accepted as the other.
swig_lua_class out_paramVector3F_class = {"out_paramVector3F",
                                          &TypeSlot<tarnwell::out_param<ondrel::Vector3F>>,
                                          nullptr,
                                          nullptr,
                                          kNoMethods,
                                          kNoAttributes,
                                          out_paramVector3F_bases,
                                          out_paramVector3F_base_names,
                                          nullptr};

// out_paramVector3
swig_lua_class* out_paramVector3_bases[] = {nullptr};
const char* out_paramVector3_base_names[] = {nullptr};
// A new out-parameter type follows this pattern: its own two base lists, its own TypeSlot, and the
// shared empty tables until it has members.
swig_lua_class out_paramVector3_class = {"out_paramVector3",
                                         &TypeSlot<tarnwell::out_param<ondrel::Vector3>>,
                                         nullptr,
                                         nullptr,
                                         kNoMethods,
                                         kNoAttributes,
                                         out_paramVector3_bases,
                                         out_paramVector3_base_names,
                                         nullptr};

}  // namespace ondrel::script
