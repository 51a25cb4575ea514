// The weather module's classes: AccuWeather (constructor `AccuWeather`, owned), City and the three
// enumerations.

#include "WeatherTypes.h"

#include "AccuWeather.h"
#include "CityQueryResult.h"

#include "DebugPrintf.h"
#include "Parvel/script/Conventions.h"

#include "tarnwell/lua/ExceptionGuard.h"

namespace Parvel::weatherscript {
namespace {

using namespace Parvel::script;
using Bstrlib::BString;
using Services::CitiesDatabase;
using Services::Weather::AccuWeather;
using City = CitiesDatabase::City;

// These names are template arguments of Overloaded below. A string literal cannot be one, so each
// name needs an array with static storage.
constexpr char kNewAccuWeather[] = "new_AccuWeather";
constexpr char kSearchCities[] = "AccuWeather_SearchCities";
constexpr char kSearchCitiesInCountry[] = "AccuWeather_SearchCitiesInCountry";
// Used when a script calls SearchCities with a text and no count.
constexpr std::int32_t kDefaultSearchCount = 15;

// The result belongs to the script: the class entry below marks it Owned, so its destructor
// deletes the service when the handle is collected.
AccuWeather* NewAccuWeather(Log::IScopedLog& log, Services::Store& store) { return new AccuWeather(&log, &store); }

boost::intrusive_ptr<CitiesDatabase::QueryResult> SearchCitiesDefault(AccuWeather& service, BString text) {
    return service.SearchCities(text, kDefaultSearchCount);
}

// The count is read and has no effect.
boost::intrusive_ptr<CitiesDatabase::QueryResult> SearchCitiesInCountryCounted(AccuWeather& service, BString pattern,
                                                                               BString country, std::int32_t) {
    return service.SearchCitiesInCountry(pattern, country);
}

std::int32_t GetCountryLetterIndex(AccuWeather& service, std::int32_t letter) {
    return service.GetCitiesDatabase().GetCountryLetterIndex(letter);
}

// The trace line tells which letter a page jumped to; letters outside the index have none.
std::int32_t GetCityLetterIndex(AccuWeather& service, std::int32_t letter) {
    const CitiesDatabase& cities = service.GetCitiesDatabase();
    // The test guards the trace line only. A letter outside the index is still passed to the
    // database, whose answer is returned unchanged.
    if (cities.IsInCityLetterIndex(letter)) {
        Services::DebugPrintf(u"[InitCityLetterIndex] - GetCityLetterIndex nLetterOrder: (%d)", letter);
    }
    return cities.GetCityLetterIndex(letter);
}

std::int32_t GetFocusIndex(AccuWeather& service) { return service.GetCitiesDatabase().GetFocusIndex(); }

// A city's id is a 64-bit number scripts hold as an owned __int64 object.
int GetCityIdBody(lua_State* L) {
    const City* city = tarnwell::swig::detail::ConvertObject<City>(L, 1, 0);
    if (city == nullptr) {
        // Without a city nothing is pushed, so the script reads nil.
        return 0;
    }
    // Each read allocates a new number, and the final 1 makes the handle its owner, so it is freed
    // with the handle and does not follow later changes to the city. An object is used because a
    // double is exact only up to 2^53: 9007199254740993 would come back as 9007199254740992.
    SWIG_Lua_NewPointerObj(L, new std::int64_t(city->id), TypeSlot<std::int64_t>, 1);
    return 1;
}
int SetCityIdBody(lua_State* L) {
    City* city = tarnwell::swig::detail::ConvertObject<City>(L, 1, 0);
    // The new id must come as an __int64 object, like those the getter returns. Its value is
    // copied into the city, so the object may go away afterwards. With a null city nothing is
    // stored.
    const std::int64_t& id = tarnwell::swig::detail::ConvertReference<std::int64_t>(L, 2, 0);
    if (city != nullptr) {
        city->id = id;
    }
    return 0;
}

// The number in each Form counts the service itself. Calling SearchCities with a text makes 2
// arguments and searches with the default of 15; with a text and 40 it makes 3, and 40 is passed
// on. SearchCitiesInCountry takes 3, or 4 with a count that is then dropped.
const swig_lua_method AccuWeather_methods[] = {
    {"BeginGetForecast", Method<&AccuWeather::BeginGetForecast>},
    {"GetForecast", Method<&AccuWeather::GetForecast>},
    {"ClearCache", Method<&AccuWeather::ClearCache>},
    {"SearchCities", Overloaded<kSearchCities, Form<2, Function<&SearchCitiesDefault>>,
                                Form<3, Method<&AccuWeather::SearchCities>>>},
    {"SearchCitiesInCountry", Overloaded<kSearchCitiesInCountry, Form<3, Method<&AccuWeather::SearchCitiesInCountry>>,
                                         Form<4, Function<&SearchCitiesInCountryCounted>>>},
    {"GetCountryList", Method<&AccuWeather::GetCountryList>},
    {"SearchCountries", Method<&AccuWeather::SearchCountries>},
    {"GetCityFromCode", Method<&AccuWeather::GetCityFromCode>},
    {"DownloadAllowed", Method<&AccuWeather::DownloadAllowed>},
    {"DownloadWhenRoaming", Method<&AccuWeather::DownloadWhenRoaming>},
    {"IsRoaming", Method<&AccuWeather::IsRoaming>},
    {"CancelAllRequests", Method<&AccuWeather::CancelAllRequests>},
    {"GetCountryLetterIndex", Function<&GetCountryLetterIndex>},
    {"GetCityLetterIndex", Function<&GetCityLetterIndex>},
    {"GetFocusIndex", Function<&GetFocusIndex>},
    {nullptr, nullptr}};
// The same value as the GetFocusIndex method, readable as a field. It has no setter, so scripts
// cannot assign it.
const swig_lua_attribute AccuWeather_attributes[] = {{"FocusIndex", Function<&GetFocusIndex>, nullptr},
                                                     {nullptr, nullptr, nullptr}};

// The id entries are raw Lua functions that handle the stack themselves, so they go through
// Guarded; the plain fields are bound by Getter and Setter.
const swig_lua_attribute City_attributes[] = {
    {"id", &tarnwell::lua::Guarded<&GetCityIdBody>, &tarnwell::lua::Guarded<&SetCityIdBody>},
    {"cityName", Getter<&City::cityName>, Setter<&City::cityName>},
    {"state", Getter<&City::state>, Setter<&City::state>},
    {"country", Getter<&City::country>, Setter<&City::country>},
    {"accuweatherCode", Getter<&City::accuweatherCode>, Setter<&City::accuweatherCode>},
    {"latitude", Getter<&City::latitude>, Setter<&City::latitude>},
    {"longitude", Getter<&City::longitude>, Setter<&City::longitude>},
    {nullptr, nullptr, nullptr}};

}  // namespace

// The constructor accepts exactly two arguments, the log and the store.
swig_lua_class AccuWeather_class = {"AccuWeather",
                                    &TypeSlot<AccuWeather>,
                                    Overloaded<kNewAccuWeather, Form<2, Function<&NewAccuWeather, Owned>>>,
                                    Destructor<AccuWeather>,
                                    AccuWeather_methods,
                                    AccuWeather_attributes,
                                    kNoBases,
                                    kNoBaseNames,
                                    nullptr};
// Has no constructor, so scripts cannot make a city by calling the class; they receive cities from
// the service.
swig_lua_class City_class = {"City",         &TypeSlot<City>, nullptr,     Destructor<City>, kNoMethods,
                             City_attributes, kNoBases,        kNoBaseNames, &City::s_pvSwigType};
// The enumerations have no members to reach through their classes. Their values are separate
// global numbers, such as ForecastType_Day, from the constants table.
swig_lua_class ForecastType_class = MemberlessClass("ForecastType", &TypeSlot<Services::Weather::ForecastType>);
swig_lua_class Condition_class = MemberlessClass("Condition", &TypeSlot<Services::Weather::Condition>);
swig_lua_class CompassDirection_class =
    MemberlessClass("CompassDirection", &TypeSlot<Services::Weather::CompassDirection>);

}  // namespace Parvel::weatherscript
