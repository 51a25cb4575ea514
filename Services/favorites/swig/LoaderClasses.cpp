// The hotlist loader's classes: WebFavoriteLoader with Load and IsDataStaleSinceLoad, and OperaFavoriteLoader,
// whose constructor takes the hotlist's path (the script owns the loader).
//
// Load takes the skip flag (a boolean, default false) and then the maximum count (a number, default -1): the
// count is compared without sign, so -1, and any negative count, reads every favourite. The new collection's
// handle holds one reference of it.

#include "FavoritesModuleTypes.h"

#include "Parvel/script/Conventions.h"

#include <cstdint>

namespace Parvel::Services::WebFavorites::script {
namespace {

using namespace Parvel::script;
using tarnwell::swig::IsBoolean;
using tarnwell::swig::IsNumber;

WebFavoriteCollectionPtr LoadAll(WebFavoriteLoader& loader) { return loader.Load(false, WebFavoriteLoader::kNoLimit); }
WebFavoriteCollectionPtr LoadSkipping(WebFavoriteLoader& loader, bool skipFolderContents) {
    return loader.Load(skipFolderContents, WebFavoriteLoader::kNoLimit);
}
WebFavoriteCollectionPtr LoadAtMost(WebFavoriteLoader& loader, bool skipFolderContents, std::int32_t maximumCount) {
    return loader.Load(skipFolderContents, static_cast<std::uint32_t>(maximumCount));
}

constexpr char kLoad[] = "WebFavoriteLoader_Load";

const swig_lua_method WebFavoriteLoader_methods[] = {
    {"Load", Overloaded<kLoad, Form<1, Function<&LoadAll>>, Form<2, Function<&LoadSkipping>, IsBoolean<2>>,
                        Form<3, Function<&LoadAtMost>, IsBoolean<2>, IsNumber<3>>>},
    {"IsDataStaleSinceLoad", Method<&WebFavoriteLoader::IsDataStaleSinceLoad>},
    {nullptr, nullptr}};

swig_lua_class* OperaFavoriteLoader_bases[] = {nullptr, nullptr};
const char* kOperaFavoriteLoaderBaseNames[] = {"Parvel::Services::WebFavorites::WebFavoriteLoader *", nullptr};

}  // namespace

swig_lua_class WebFavoriteLoader_class = {"WebFavoriteLoader",
                                          &TypeSlot<WebFavoriteLoader>,
                                          nullptr,
                                          Destructor<WebFavoriteLoader>,
                                          WebFavoriteLoader_methods,
                                          kNoAttributes,
                                          kNoBases,
                                          kNoBaseNames,
                                          nullptr};
swig_lua_class OperaFavoriteLoader_class = {"OperaFavoriteLoader",
                                            &TypeSlot<OperaFavoriteLoader>,
                                            Constructor<OperaFavoriteLoader, const Bstrlib::BString&>,
                                            Destructor<OperaFavoriteLoader>,
                                            kNoMethods,
                                            kNoAttributes,
                                            OperaFavoriteLoader_bases,
                                            kOperaFavoriteLoaderBaseNames,
                                            nullptr};

}  // namespace Parvel::Services::WebFavorites::script
