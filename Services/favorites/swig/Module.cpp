// Opening "favorites_svc": its type table into the state's ring, then its classes into the globals (the module
// has no functions and no constants). out_param_bool is the engine module's class: its type is declared here
// without a class.

#include "FavoritesScriptModule.h"

#include "FavoritesModuleTypes.h"

namespace Parvel::Services::WebFavorites::script {
namespace {

const swig_lua_method kNoFunctions[] = {{nullptr, nullptr}};
const swig_lua_const_info kNoConstants[] = {{0, nullptr, 0, 0, nullptr, nullptr}};

swig_lua_class* const kClasses[] = {&OperaFavoriteLoader_class,
                                    &WebFavoriteLoader_class,
                                    &SimpleCollectionWebFavorite_class,
                                    &LibraryGeneratorWebFavorite_class,
                                    &WebFavorite_class,
                                    &ICollectionWebFavorite_class,
                                    &ItemGeneratorBaseWebFavorite_class,
                                    nullptr};

}  // namespace
}  // namespace Parvel::Services::WebFavorites::script

int luaopen_favorites_svc(lua_State* L) {
    using namespace Parvel::Services::WebFavorites::script;
    const swig_lua_module module{FavoritesTypes(), kNoFunctions, kClasses, kNoConstants};
    return SWIG_Lua_OpenModule(L, module);
}
