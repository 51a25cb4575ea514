// The weather module's type table, sorted by mangled name. The settings store, the log channel, times, 64-bit
// numbers and the engine's list and movie types carry the names the other modules give them, so a state's
// modules share one record each; the engine's types take their classes from the engine's module.

#include "WeatherTypes.h"

#include "AccuWeather.h"
#include "CityQueryResult.h"
#include "CityRecord.h"
#include "Forecast.h"
#include "Time.h"

#include "Log/ScopedLog.h"
#include "Parvel/script/SharedTypeNames.h"
#include "Store/Store.h"
#include "ondrel/Movie.h"
#include "ondrel/Node.h"
#include "ondrel/lists/ItemGeneratorBase.h"
#include "ondrel/lists/LibraryGenerator.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::weatherscript {
namespace {

using namespace tarnwell::swig;
using Services::CitiesDatabase;
using Services::Weather::AccuWeather;
using Services::Weather::CompassDirection;
using Services::Weather::Condition;
using Services::Weather::CurrentConditions;
using Services::Weather::Forecast;
using Services::Weather::ForecastInfo;
using Services::Weather::ForecastPoint;
using Services::Weather::ForecastType;
using City = CitiesDatabase::City;
using CityCollection = ondrel::ICollection<City>;
using CityGeneratorBase = ondrel::ItemGeneratorBase<City>;
using CityGenerator = ondrel::LibraryGenerator<City>;
using QueryResult = CitiesDatabase::QueryResult;
using CountryQueryResult = CitiesDatabase::CountryQueryResult;

// Builds, in stages, what SWIG needs to recognise and convert the weather module's pointers. Type
// records come first, then one cast list per record that this module describes itself, naming the
// types accepted in its place. kTypes pairs records with lists, `module` wraps that array, and
// TypeTable hands the result out. Objects set up at run time in one file are initialised in the
// order they are defined, so a record must stay above the lists that use it, and the lists above
// kTypes. A new type therefore needs a record, a cast list and a kTypes entry, plus a kClasses
// entry if it has a class record here.
swig_type_info type_p_ICollectionTParvel__Services__CitiesDatabase__City_t =
    MakeType<CityCollection>("_p_ICollectionTParvel__Services__CitiesDatabase__City_t",
                             "ICollection< Parvel::Services::CitiesDatabase::City > *");
// A ForeignType is given neither a name string nor a cast list here; its kTypes element comes from
// its own Entry(), so there is no casts_ array to keep in step with it.
ForeignType<Log::IScopedLog> type_p_Parvel__Log__IScopedLog;
swig_type_info type_p_Parvel__Services__CitiesDatabase__City =
    MakeType<City>("_p_Parvel__Services__CitiesDatabase__City", "Parvel::Services::CitiesDatabase::City *");
swig_type_info type_p_Parvel__Services__CitiesDatabase__CountryQueryResult =
    MakeType<CountryQueryResult>("_p_Parvel__Services__CitiesDatabase__CountryQueryResult",
                                 "Parvel::Services::CitiesDatabase::CountryQueryResult *");
swig_type_info type_p_Parvel__Services__CitiesDatabase__QueryResult = MakeType<QueryResult>(
    "_p_Parvel__Services__CitiesDatabase__QueryResult", "Parvel::Services::CitiesDatabase::QueryResult *");
ForeignType<Services::Store> type_p_Parvel__Services__Store;
ForeignType<Services::Time> type_p_Parvel__Services__Time;
swig_type_info type_p_Parvel__Services__Weather__AccuWeather =
    MakeType<AccuWeather>("_p_Parvel__Services__Weather__AccuWeather", "Parvel::Services::Weather::AccuWeather *");
// MakeType gets void here, as it does for Condition and ForecastType, while the TypeEntry in
// kTypes still names the real type. Keep the two apart when copying one of these lines for a new
// type.
swig_type_info type_p_Parvel__Services__Weather__CompassDirection =
    MakeType<void>("_p_Parvel__Services__Weather__CompassDirection", "Parvel::Services::Weather::CompassDirection *");
swig_type_info type_p_Parvel__Services__Weather__Condition =
    MakeType<void>("_p_Parvel__Services__Weather__Condition", "Parvel::Services::Weather::Condition *");
swig_type_info type_p_Parvel__Services__Weather__CurrentConditions = MakeType<CurrentConditions>(
    "_p_Parvel__Services__Weather__CurrentConditions", "Parvel::Services::Weather::CurrentConditions *");
swig_type_info type_p_Parvel__Services__Weather__ForecastInfo =
    MakeType<ForecastInfo>("_p_Parvel__Services__Weather__ForecastInfo", "Parvel::Services::Weather::ForecastInfo *");
swig_type_info type_p_Parvel__Services__Weather__ForecastPoint = MakeType<ForecastPoint>(
    "_p_Parvel__Services__Weather__ForecastPoint", "Parvel::Services::Weather::ForecastPoint *");
swig_type_info type_p_Parvel__Services__Weather__ForecastType =
    MakeType<void>("_p_Parvel__Services__Weather__ForecastType", "Parvel::Services::Weather::ForecastType *");
// In byte order an underscore comes after capitals and before small letters, so this name belongs
// between the Parvel names and the ondrel ones.
ForeignType<std::int64_t> type_p___int64;
// No string is passed, so the name follows from the template argument alone. Unlike the
// ForeignType records, these four interfaces have cast lists written out below, because this
// module adds its own city collections and generators to the types that convert to them.
swig_type_info type_p_ondrel__ICollectionNotify = MakeSharedType<ondrel::ICollectionNotify>();
swig_type_info type_p_ondrel__IGenerator = MakeSharedType<ondrel::IGenerator>();
swig_type_info type_p_ondrel__IItemGenerator = MakeSharedType<ondrel::IItemGenerator>();
swig_type_info type_p_ondrel__ILibraryGenerator = MakeSharedType<ondrel::ILibraryGenerator>();
swig_type_info type_p_ondrel__ItemGeneratorBaseTParvel__Services__CitiesDatabase__City_t =
    MakeType<CityGeneratorBase>("_p_ondrel__ItemGeneratorBaseTParvel__Services__CitiesDatabase__City_t",
                                "ondrel::ItemGeneratorBase< Parvel::Services::CitiesDatabase::City > *");
swig_type_info type_p_ondrel__LibraryGeneratorTParvel__Services__CitiesDatabase__City_t =
    MakeType<CityGenerator>("_p_ondrel__LibraryGeneratorTParvel__Services__CitiesDatabase__City_t",
                            "ondrel::LibraryGenerator< Parvel::Services::CitiesDatabase::City > *");
ForeignType<ondrel::Movie> type_p_ondrel__Movie;
ForeignType<ondrel::Node> type_p_ondrel__Node;
ForeignType<tarnwell::out_param<bool>> type_p_out_paramTbool_t;
// The record is made for Forecast but carries the mangled name of a std::vector of ForecastPoint,
// and that spelling decides its place at the end of the table.
swig_type_info type_p_std__vectorTParvel__Services__Weather__ForecastPoint_t =
    MakeType<Forecast>("_p_std__vectorTParvel__Services__Weather__ForecastPoint_t",
                       "std::vector< Parvel::Services::Weather::ForecastPoint > *");

// Short names for the longest records. They must stay references: a copy would be a second record
// at another address, and a cast list pointing at it would not lead to the record listed in
// kTypes.
swig_type_info& type_Collection = type_p_ICollectionTParvel__Services__CitiesDatabase__City_t;
swig_type_info& type_QueryResult = type_p_Parvel__Services__CitiesDatabase__QueryResult;
swig_type_info& type_CountryQueryResult = type_p_Parvel__Services__CitiesDatabase__CountryQueryResult;
swig_type_info& type_GeneratorBase = type_p_ondrel__ItemGeneratorBaseTParvel__Services__CitiesDatabase__City_t;
swig_type_info& type_Generator = type_p_ondrel__LibraryGeneratorTParvel__Services__CitiesDatabase__City_t;

// A cast list belongs to the target type and names the sources accepted for it. The first element
// is the type itself, with no pair of classes to convert between; the others name source and
// target so the pointer can be adjusted to the base; CastEnd stops the scan. The city generators
// have no element here, so they are not accepted as a city collection.
swig_cast_info casts_Collection[] = {CastFrom(type_Collection), CastFrom<QueryResult, CityCollection>(type_QueryResult),
                                     CastFrom<CountryQueryResult, CityCollection>(type_CountryQueryResult), CastEnd()};
// A list with just the type itself: no other type in this module is accepted as a City. The lists
// of this shape below work the same way.
swig_cast_info casts_p_City[] = {CastFrom(type_p_Parvel__Services__CitiesDatabase__City), CastEnd()};
swig_cast_info casts_p_CountryQueryResult[] = {CastFrom(type_CountryQueryResult), CastEnd()};
// The conversion goes one way. A CountryQueryResult is accepted as a QueryResult, but the
// CountryQueryResult list above does not name QueryResult, so the reverse is refused.
swig_cast_info casts_p_QueryResult[] = {CastFrom(type_QueryResult),
                                        CastFrom<CountryQueryResult, QueryResult>(type_CountryQueryResult), CastEnd()};
swig_cast_info casts_p_AccuWeather[] = {CastFrom(type_p_Parvel__Services__Weather__AccuWeather), CastEnd()};
swig_cast_info casts_p_CompassDirection[] = {CastFrom(type_p_Parvel__Services__Weather__CompassDirection), CastEnd()};
swig_cast_info casts_p_Condition[] = {CastFrom(type_p_Parvel__Services__Weather__Condition), CastEnd()};
swig_cast_info casts_p_CurrentConditions[] = {CastFrom(type_p_Parvel__Services__Weather__CurrentConditions), CastEnd()};
swig_cast_info casts_p_ForecastInfo[] = {CastFrom(type_p_Parvel__Services__Weather__ForecastInfo), CastEnd()};
swig_cast_info casts_p_ForecastPoint[] = {CastFrom(type_p_Parvel__Services__Weather__ForecastPoint), CastEnd()};
swig_cast_info casts_p_ForecastType[] = {CastFrom(type_p_Parvel__Services__Weather__ForecastType), CastEnd()};
// SWIG scans a single list and does not chain conversions, so indirect bases must be spelled out.
// A CountryQueryResult passed as an ICollectionNotify is matched by the fourth element here; the
// step through QueryResult in casts_p_QueryResult is not consulted. A new collection or generator
// class needs its own element in the list of each base it should pass for.
swig_cast_info casts_p_ondrel__ICollectionNotify[] = {
    CastFrom(type_p_ondrel__ICollectionNotify),
    CastFrom<CityCollection, ondrel::ICollectionNotify>(type_Collection),
    CastFrom<QueryResult, ondrel::ICollectionNotify>(type_QueryResult),
    CastFrom<CountryQueryResult, ondrel::ICollectionNotify>(type_CountryQueryResult),
    CastFrom<CityGeneratorBase, ondrel::ICollectionNotify>(type_GeneratorBase),
    CastFrom<CityGenerator, ondrel::ICollectionNotify>(type_Generator),
    CastEnd()};
swig_cast_info casts_p_ondrel__IGenerator[] = {CastFrom(type_p_ondrel__IGenerator),
                                               CastFrom<CityGeneratorBase, ondrel::IGenerator>(type_GeneratorBase),
                                               CastFrom<CityGenerator, ondrel::IGenerator>(type_Generator), CastEnd()};
swig_cast_info casts_p_ondrel__IItemGenerator[] = {
    CastFrom(type_p_ondrel__IItemGenerator), CastFrom<CityGeneratorBase, ondrel::IItemGenerator>(type_GeneratorBase),
    CastFrom<CityGenerator, ondrel::IItemGenerator>(type_Generator), CastEnd()};
// Only CityGenerator is named as a source: CityGeneratorBase converts to IGenerator and
// IItemGenerator but not to this interface.
swig_cast_info casts_p_ondrel__ILibraryGenerator[] = {
    CastFrom(type_p_ondrel__ILibraryGenerator), CastFrom<CityGenerator, ondrel::ILibraryGenerator>(type_Generator),
    CastEnd()};
// Lets a CityGenerator be used where its base is expected, so functions bound for the base also
// accept the derived generator.
swig_cast_info casts_GeneratorBase[] = {CastFrom(type_GeneratorBase),
                                        CastFrom<CityGenerator, CityGeneratorBase>(type_Generator), CastEnd()};
swig_cast_info casts_Generator[] = {CastFrom(type_Generator), CastEnd()};
swig_cast_info casts_p_Forecast[] = {CastFrom(type_p_std__vectorTParvel__Services__Weather__ForecastPoint_t),
                                     CastEnd()};

// SWIG finds a type in a module by binary search on the mangled name, so an element out of place
// can make lookups miss it or its neighbours. The order is by bytes, not alphabetical:
// ICollectionNotify, IGenerator, IItemGenerator and ILibraryGenerator precede ItemGeneratorBase
// because a capital second letter sorts before a small t. Each element must also pair a record
// with that record's own cast list.
const swig_type_entry kTypes[] = {
    TypeEntry<CityCollection>(type_Collection, casts_Collection),
    type_p_Parvel__Log__IScopedLog.Entry(),
    TypeEntry<City>(type_p_Parvel__Services__CitiesDatabase__City, casts_p_City),
    TypeEntry<CountryQueryResult>(type_CountryQueryResult, casts_p_CountryQueryResult),
    TypeEntry<QueryResult>(type_QueryResult, casts_p_QueryResult),
    type_p_Parvel__Services__Store.Entry(),
    type_p_Parvel__Services__Time.Entry(),
    TypeEntry<AccuWeather>(type_p_Parvel__Services__Weather__AccuWeather, casts_p_AccuWeather),
    TypeEntry<CompassDirection>(type_p_Parvel__Services__Weather__CompassDirection, casts_p_CompassDirection),
    TypeEntry<Condition>(type_p_Parvel__Services__Weather__Condition, casts_p_Condition),
    TypeEntry<CurrentConditions>(type_p_Parvel__Services__Weather__CurrentConditions, casts_p_CurrentConditions),
    TypeEntry<ForecastInfo>(type_p_Parvel__Services__Weather__ForecastInfo, casts_p_ForecastInfo),
    TypeEntry<ForecastPoint>(type_p_Parvel__Services__Weather__ForecastPoint, casts_p_ForecastPoint),
    TypeEntry<ForecastType>(type_p_Parvel__Services__Weather__ForecastType, casts_p_ForecastType),
    type_p___int64.Entry(),
    TypeEntry<ondrel::ICollectionNotify>(type_p_ondrel__ICollectionNotify, casts_p_ondrel__ICollectionNotify),
    TypeEntry<ondrel::IGenerator>(type_p_ondrel__IGenerator, casts_p_ondrel__IGenerator),
    TypeEntry<ondrel::IItemGenerator>(type_p_ondrel__IItemGenerator, casts_p_ondrel__IItemGenerator),
    TypeEntry<ondrel::ILibraryGenerator>(type_p_ondrel__ILibraryGenerator, casts_p_ondrel__ILibraryGenerator),
    TypeEntry<CityGeneratorBase>(type_GeneratorBase, casts_GeneratorBase),
    TypeEntry<CityGenerator>(type_Generator, casts_Generator),
    type_p_ondrel__Movie.Entry(),
    type_p_ondrel__Node.Entry(),
    type_p_out_paramTbool_t.Entry(),
    TypeEntry<Forecast>(type_p_std__vectorTParvel__Services__Weather__ForecastPoint_t, casts_p_Forecast),
};

// Has to come after kTypes, which it is built from. It is static, so it is set up once and not per
// script state.
ModuleRecord module(kTypes);

}  // namespace

// Makes nothing per call; it returns what `module` holds. C++ does not fix the order of
// initialisation between source files, so a static initialiser elsewhere should not rely on
// calling this.
swig_module_info* TypeTable() { return module.get(); }

// Fourteen class records and a closing null pointer, which marks the end for a reader that has no
// count; new classes go before it. Bases stand ahead of the classes derived from them, as with the
// city collection, QueryResult and CountryQueryResult. A const array would be local to this file
// by default; the extern declaration in WeatherTypes.h is what makes it visible to others.
swig_lua_class* const kClasses[] = {&AccuWeather_class,
                                    &City_class,
                                    &icollection_city_class,
                                    &QueryResult_class,
                                    &CountryQueryResult_class,
                                    &ForecastInfo_class,
                                    &CurrentConditions_class,
                                    &ForecastPoint_class,
                                    &vector_forecastpoint_class,
                                    &ForecastType_class,
                                    &Condition_class,
                                    &CompassDirection_class,
                                    &ItemGeneratorBaseCity_class,
                                    &LibraryGeneratorCity_class,
                                    nullptr};

}  // namespace Parvel::weatherscript
