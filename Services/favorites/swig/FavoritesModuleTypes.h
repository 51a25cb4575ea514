#pragma once
// The native types of "favorites_svc" under the names scripts see, the module's type record and its class
// records (each defined beside its wrappers).

#include "OperaFavoriteLoader.h"
#include "WebFavorite.h"

#include "Parvel/script/RecordListClasses.h"
#include "tarnwell/swig/Runtime.h"

namespace Parvel::Services::WebFavorites::script {

swig_module_info* FavoritesTypes();

extern swig_lua_class WebFavorite_class;
extern swig_lua_class ICollectionWebFavorite_class;
extern swig_lua_class SimpleCollectionWebFavorite_class;
extern swig_lua_class ItemGeneratorBaseWebFavorite_class;
extern swig_lua_class LibraryGeneratorWebFavorite_class;
extern swig_lua_class WebFavoriteLoader_class;
extern swig_lua_class OperaFavoriteLoader_class;

}  // namespace Parvel::Services::WebFavorites::script

namespace tarnwell {
// A list item's favourite reaches ItemCreated handlers as the handler's own copy.
template <>
struct ScriptArgument<Parvel::Services::WebFavorites::WebFavorite>
    : Parvel::script::RecordArgument<Parvel::Services::WebFavorites::WebFavorite> {};
}  // namespace tarnwell
