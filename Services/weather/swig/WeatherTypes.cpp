// The weather module's type table, sorted by mangled name. The settings store, the log channel and 64-bit
// numbers carry the core module's names, so a state's modules share one record each.

#include "WeatherTypes.h"

#include "AccuWeather.h"
#include "CityQueryResult.h"
#include "Forecast.h"

#include "Log/ScopedLog.h"
#include "Store/Store.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::weatherscript {
namespace {

using namespace tarnwell::swig;
using Services::CitiesDatabase;
using Services::Weather::AccuWeather;
using Services::Weather::CompassDirection;
using Services::Weather::Condition;
using Services::Weather::ForecastType;

swig_type_info type_p_Parvel__Log__IScopedLog =
    MakeType<Log::IScopedLog>("_p_Parvel__Log__IScopedLog", "Parvel::Log::IScopedLog *");
swig_type_info type_p_Parvel__Services__CitiesDatabase__City = MakeType<CitiesDatabase::City>(
    "_p_Parvel__Services__CitiesDatabase__City", "Parvel::Services::CitiesDatabase::City *");
swig_type_info type_p_Parvel__Services__CitiesDatabase__CountryQueryResult =
    MakeType<CitiesDatabase::CountryQueryResult>("_p_Parvel__Services__CitiesDatabase__CountryQueryResult",
                                                 "Parvel::Services::CitiesDatabase::CountryQueryResult *");
swig_type_info type_p_Parvel__Services__CitiesDatabase__QueryResult = MakeType<CitiesDatabase::QueryResult>(
    "_p_Parvel__Services__CitiesDatabase__QueryResult", "Parvel::Services::CitiesDatabase::QueryResult *");
swig_type_info type_p_Parvel__Services__Store =
    MakeType<Services::Store>("_p_Parvel__Services__Store", "Parvel::Services::Store *");
swig_type_info type_p_Parvel__Services__Weather__AccuWeather = MakeType<AccuWeather>(
    "_p_Parvel__Services__Weather__AccuWeather", "Parvel::Services::Weather::AccuWeather *");
swig_type_info type_p_Parvel__Services__Weather__CompassDirection = MakeType<void>(
    "_p_Parvel__Services__Weather__CompassDirection", "Parvel::Services::Weather::CompassDirection *");
swig_type_info type_p_Parvel__Services__Weather__Condition =
    MakeType<void>("_p_Parvel__Services__Weather__Condition", "Parvel::Services::Weather::Condition *");
swig_type_info type_p_Parvel__Services__Weather__ForecastType =
    MakeType<void>("_p_Parvel__Services__Weather__ForecastType", "Parvel::Services::Weather::ForecastType *");
swig_type_info type_p___int64 = MakeType<std::int64_t>("_p___int64", "__int64 *");

swig_cast_info casts_p_Parvel__Log__IScopedLog[] = {CastFrom(type_p_Parvel__Log__IScopedLog), CastEnd()};
swig_cast_info casts_p_City[] = {CastFrom(type_p_Parvel__Services__CitiesDatabase__City), CastEnd()};
swig_cast_info casts_p_CountryQueryResult[] = {CastFrom(type_p_Parvel__Services__CitiesDatabase__CountryQueryResult),
                                               CastEnd()};
swig_cast_info casts_p_QueryResult[] = {CastFrom(type_p_Parvel__Services__CitiesDatabase__QueryResult), CastEnd()};
swig_cast_info casts_p_Parvel__Services__Store[] = {CastFrom(type_p_Parvel__Services__Store), CastEnd()};
swig_cast_info casts_p_AccuWeather[] = {CastFrom(type_p_Parvel__Services__Weather__AccuWeather), CastEnd()};
swig_cast_info casts_p_CompassDirection[] = {CastFrom(type_p_Parvel__Services__Weather__CompassDirection), CastEnd()};
swig_cast_info casts_p_Condition[] = {CastFrom(type_p_Parvel__Services__Weather__Condition), CastEnd()};
swig_cast_info casts_p_ForecastType[] = {CastFrom(type_p_Parvel__Services__Weather__ForecastType), CastEnd()};
swig_cast_info casts_p___int64[] = {CastFrom(type_p___int64), CastEnd()};

const swig_type_entry kTypes[] = {
    TypeEntry<Log::IScopedLog>(type_p_Parvel__Log__IScopedLog, casts_p_Parvel__Log__IScopedLog),
    TypeEntry<CitiesDatabase::City>(type_p_Parvel__Services__CitiesDatabase__City, casts_p_City),
    TypeEntry<CitiesDatabase::CountryQueryResult>(type_p_Parvel__Services__CitiesDatabase__CountryQueryResult,
                                                  casts_p_CountryQueryResult),
    TypeEntry<CitiesDatabase::QueryResult>(type_p_Parvel__Services__CitiesDatabase__QueryResult, casts_p_QueryResult),
    TypeEntry<Services::Store>(type_p_Parvel__Services__Store, casts_p_Parvel__Services__Store),
    TypeEntry<AccuWeather>(type_p_Parvel__Services__Weather__AccuWeather, casts_p_AccuWeather),
    TypeEntry<CompassDirection>(type_p_Parvel__Services__Weather__CompassDirection, casts_p_CompassDirection),
    TypeEntry<Condition>(type_p_Parvel__Services__Weather__Condition, casts_p_Condition),
    TypeEntry<ForecastType>(type_p_Parvel__Services__Weather__ForecastType, casts_p_ForecastType),
    TypeEntry<std::int64_t>(type_p___int64, casts_p___int64),
};

ModuleRecord module(kTypes);

}  // namespace

swig_module_info* TypeTable() { return module.get(); }

swig_lua_class* const kClasses[] = {&AccuWeather_class,    &City_class,           &QueryResult_class,
                                    &CountryQueryResult_class, &ForecastType_class, &Condition_class,
                                    &CompassDirection_class, nullptr};

}  // namespace Parvel::weatherscript
