// The favourite record and the favourites' list classes from the record-list template (the collection
// interface, the module's own collection, which scripts may also make, and the two generators).
//
// A favourite's Created crosses as a FILETIME object without class: reading it gives the script a copy of its
// own, and assigning copies the object's 8 bytes into the favourite.

#include "FavoritesModuleTypes.h"

#include "Parvel/script/Conventions.h"

namespace Parvel::Services::WebFavorites::script {
namespace {

using namespace Parvel::script;

platform::FILETIME CreatedOf(const WebFavorite& favorite) { return favorite.Created; }
void SetCreated(WebFavorite& favorite, const platform::FILETIME& created) { favorite.Created = created; }

const swig_lua_attribute WebFavorite_attributes[] = {
    {"Id", Getter<&WebFavorite::Id>, Setter<&WebFavorite::Id>},
    {"Name", Getter<&WebFavorite::Name>, Setter<&WebFavorite::Name>},
    {"Created", Function<&CreatedOf>, Function<&SetCreated>},
    {"Url", Getter<&WebFavorite::Url>, Setter<&WebFavorite::Url>},
    {nullptr, nullptr, nullptr}};

const char* kSimpleCollectionBaseNames[] = {"ondrel::ICollection< Parvel::Services::WebFavorites::WebFavorite > *",
                                            nullptr};
const char* kLibraryGeneratorBaseNames[] = {"ondrel::ItemGeneratorBase< Parvel::Services::WebFavorites::WebFavorite > *",
                                            "ondrel::ILibraryGenerator *", nullptr};

}  // namespace

swig_lua_class WebFavorite_class = {"WebFavorite",          &TypeSlot<WebFavorite>, nullptr,  Destructor<WebFavorite>,
                                    kNoMethods,             WebFavorite_attributes, kNoBases, kNoBaseNames,
                                    nullptr};
swig_lua_class ICollectionWebFavorite_class = CollectionClass<WebFavorite>("ICollectionWebFavorite");
swig_lua_class SimpleCollectionWebFavorite_class =
    SimpleCollectionClass<WebFavorite>("SimpleCollectionWebFavorite", kSimpleCollectionBaseNames);
swig_lua_class ItemGeneratorBaseWebFavorite_class = ItemGeneratorClass<WebFavorite>("ItemGeneratorBaseWebFavorite");
swig_lua_class LibraryGeneratorWebFavorite_class =
    LibraryGeneratorClass<WebFavorite>("LibraryGeneratorWebFavorite", kLibraryGeneratorBaseNames);

}  // namespace Parvel::Services::WebFavorites::script
