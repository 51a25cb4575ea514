#pragma once
// The weather module's type table and class records.

#include "tarnwell/swig/Runtime.h"

namespace Parvel::weatherscript {

// The module record; the same record for every state of the process.
swig_module_info* TypeTable();

extern swig_lua_class AccuWeather_class;
extern swig_lua_class City_class;
extern swig_lua_class icollection_city_class;
extern swig_lua_class QueryResult_class;
extern swig_lua_class CountryQueryResult_class;
extern swig_lua_class ItemGeneratorBaseCity_class;
extern swig_lua_class LibraryGeneratorCity_class;
extern swig_lua_class ForecastInfo_class;
extern swig_lua_class CurrentConditions_class;
extern swig_lua_class ForecastPoint_class;
extern swig_lua_class vector_forecastpoint_class;
extern swig_lua_class ForecastType_class;
extern swig_lua_class Condition_class;
extern swig_lua_class CompassDirection_class;

extern swig_lua_class* const kClasses[];
extern const swig_lua_const_info kConstants[];

}  // namespace Parvel::weatherscript
