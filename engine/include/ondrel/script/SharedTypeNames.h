/*
 * Gives each listed C++ type the pair of strings under which script modules register a pointer to
 * it. The pairs are specializations of a template from tarnwell/swig/Types.h, so the C++ type
 * itself is the key and the choice is made at compile time. Forward declarations are enough
 * because the entries only name the types, which keeps the engine's class headers out of the
 * modules that include this one. As inline constants, the entries may be included in several
 * source files of one module.
 */
#pragma once
// The names under which the engine's module declares the types that the shell's and the services' modules
// declare again (to accept their own collections and generators, or to hand out handles that get the engine's
// classes). One spelling for all of them: a module with another spelling would get a record of its own, and its
// handles no engine class.

#include "tarnwell/swig/Types.h"

namespace tarnwell {
// Declared but not defined: naming out_param<bool> as a template argument below does not
// instantiate it.
template <class T>
class out_param;
namespace detail {
class ILuaEvent;
}  // namespace detail
}  // namespace tarnwell

namespace ondrel {
class Asset;
// The one type here declared as a struct. The Microsoft ABI encodes struct and class differently
// in symbol names, so the keyword matters for templates specialized on the type.
struct Color;
class ComponentListItem;
class GLESText;
class ICollectionNotify;
class IGenerator;
class IItemGenerator;
class ILibraryGenerator;
class IListItem;
class Image;
class ISequentialItemGenerator;
class Movie;
class Node;
class SceneGraphObject;
class Vector3;
class Vector3F;
}  // namespace ondrel

namespace tarnwell::swig {

// The first string is the mangled key: _p_ for the pointer, then the qualified name with ::
// written as __. The second is the same pointer type in C++ spelling. Both describe a pointer
// although the template argument is the class itself, and a new entry has to change both together.
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::Asset>{"_p_ondrel__Asset", "ondrel::Asset *"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::Color>{"_p_ondrel__Color", "ondrel::Color *"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::ComponentListItem>{"_p_ondrel__ComponentListItem",
                                                                     "ondrel::ComponentListItem *"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::GLESText>{"_p_ondrel__GLESText", "ondrel::GLESText *"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::ICollectionNotify>{"_p_ondrel__ICollectionNotify",
                                                                     "ondrel::ICollectionNotify *"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::IGenerator>{"_p_ondrel__IGenerator", "ondrel::IGenerator *"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::IItemGenerator>{"_p_ondrel__IItemGenerator",
                                                                  "ondrel::IItemGenerator *"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::ILibraryGenerator>{"_p_ondrel__ILibraryGenerator",
                                                                     "ondrel::ILibraryGenerator *"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::IListItem>{"_p_ondrel__IListItem", "ondrel::IListItem *"};
// Here the key is already a pointer, so each spelling gains one more level: a second p_ in the
// mangled name and a second star. PointerGet uses this type for the handle of an item slot, which
// keeps it distinct from a handle of an item.
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::IListItem*>{"_p_p_ondrel__IListItem", "ondrel::IListItem **"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::Image>{"_p_ondrel__Image", "ondrel::Image *"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::ISequentialItemGenerator>{
    "_p_ondrel__ISequentialItemGenerator", "ondrel::ISequentialItemGenerator *"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::Movie>{"_p_ondrel__Movie", "ondrel::Movie *"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::Node>{"_p_ondrel__Node", "ondrel::Node *"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::SceneGraphObject>{"_p_ondrel__SceneGraphObject",
                                                                    "ondrel::SceneGraphObject *"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::Vector3>{"_p_ondrel__Vector3", "ondrel::Vector3 *"};
template <>
inline constexpr TypeNames SharedTypeNames<ondrel::Vector3F>{"_p_ondrel__Vector3F", "ondrel::Vector3F *"};
// The out_param spellings leave out the tarnwell namespace, unlike ILuaEvent below. In the mangled
// form T opens the argument list and _t closes it, so out_param< bool > becomes out_paramTbool_t.
template <>
inline constexpr TypeNames SharedTypeNames<tarnwell::out_param<bool>>{"_p_out_paramTbool_t", "out_param< bool > *"};
// Inside the argument list the pointer mark follows the name: IListItem * becomes IListItem_p.
template <>
inline constexpr TypeNames SharedTypeNames<tarnwell::out_param<ondrel::IListItem*>>{
    "_p_out_paramTondrel__IListItem_p_t", "out_param< ondrel::IListItem * > *"};
template <>
inline constexpr TypeNames SharedTypeNames<tarnwell::out_param<ondrel::Vector3F>>{
    "_p_out_paramTondrel__Vector3F_t", "out_param< ondrel::Vector3F > *"};
template <>
inline constexpr TypeNames SharedTypeNames<tarnwell::out_param<ondrel::Vector3>>{
    "_p_out_paramTondrel__Vector3_t", "out_param< ondrel::Vector3 > *"};
template <>
inline constexpr TypeNames SharedTypeNames<tarnwell::detail::ILuaEvent>{"_p_tarnwell__detail__ILuaEvent",
                                                                       "tarnwell::detail::ILuaEvent *"};

}  // namespace tarnwell::swig
