// The lists of cities, made from the record-list template: the collection interface icollection_city (GetItem,
// besides ICollectionNotify's members), the two search results over it, and the generators that show a city
// collection in a list view.

#include "WeatherTypes.h"

#include "CityQueryResult.h"
#include "CityRecord.h"

namespace Parvel::weatherscript {
namespace {

using namespace Parvel::script;
using Services::CitiesDatabase;
using City = CitiesDatabase::City;

const char* kResultBaseNames[] = {"ICollection< Parvel::Services::CitiesDatabase::City > *", nullptr};
const char* kLibraryGeneratorBaseNames[] = {"ondrel::ItemGeneratorBase< Parvel::Services::CitiesDatabase::City > *",
                                            "ondrel::ILibraryGenerator *", nullptr};

}  // namespace

swig_lua_class icollection_city_class = CollectionClass<City>("icollection_city");
swig_lua_class QueryResult_class = OwnCollectionClass<CitiesDatabase::QueryResult>("QueryResult", kResultBaseNames);
swig_lua_class CountryQueryResult_class =
    OwnCollectionClass<CitiesDatabase::CountryQueryResult>("CountryQueryResult", kResultBaseNames);
swig_lua_class ItemGeneratorBaseCity_class = ItemGeneratorClass<City>("ItemGeneratorBaseCity");
swig_lua_class LibraryGeneratorCity_class =
    LibraryGeneratorClass<City>("LibraryGeneratorCity", kLibraryGeneratorBaseNames);

}  // namespace Parvel::weatherscript
