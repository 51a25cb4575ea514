// The forecast records: ForecastInfo (counted; a handle holds one reference), its current conditions, its
// forecast points and their vector. The parts of a ForecastInfo that scripts read (city, current conditions,
// forecast) are views that keep the forecast's handle alive; points taken out of the vector and the update
// time are the script's own copies, so no handle reaches into a record that went away.

#include "WeatherTypes.h"

#include "Forecast.h"
#include "Time.h"

#include "Parvel/script/Conventions.h"

#include "ondrel/script/ListClassTables.h"

#include <stdexcept>
#include <string>

namespace Parvel::weatherscript {
namespace {

using namespace Parvel::script;
using ondrel::script::CollectionIndex;
using Services::Weather::CurrentConditions;
using Services::Weather::Forecast;
using Services::Weather::ForecastInfo;
using Services::Weather::ForecastPoint;

// ---- ForecastInfo -----------------------------------------------------------------------------------------

Services::Time GetLastUpdate(ForecastInfo& info) { return Services::Time(info.lastUpdate); }
// Keeps only the system time taken out of the Time object. GetLastUpdate builds a new Time from
// that field on each read, so a script that changes the Time it has read must assign it back to
// lastUpdate before the record changes.
void SetLastUpdate(ForecastInfo& info, const Services::Time& time) { info.lastUpdate = time.GetSystemTime(); }

// The lastUpdate entry goes through the two functions above because scripts see a Services::Time,
// while the record holds the system time it is built from. The other three are Dependent views
// into the record, so a change made through one of them changes the forecast itself. The entry of
// null pointers ends the table, which carries no count, so new attributes go before it.
const swig_lua_attribute ForecastInfo_attributes[] = {
    {"lastUpdate", Function<&GetLastUpdate>, Function<&SetLastUpdate>},
    {"city", Getter<&ForecastInfo::city, Dependent>, Setter<&ForecastInfo::city>},
    {"currentConditions", Getter<&ForecastInfo::currentConditions, Dependent>,
     Setter<&ForecastInfo::currentConditions>},
    {"forecast", Getter<&ForecastInfo::forecast, Dependent>, Setter<&ForecastInfo::forecast>},
    {nullptr, nullptr, nullptr}};

// ---- CurrentConditions and ForecastPoint ------------------------------------------------------------------

// A field that scripts read and write.
template <auto Member>
constexpr swig_lua_attribute Property(const char* name) {
    // The member is a template argument, so each field gets its own Getter and Setter and the
    // entry needs no further data. Nothing ties the name to the member: a misspelt name still
    // compiles and is what scripts would then have to use.
    return {name, Getter<Member>, Setter<Member>};
}

// The two temperatures are separate members with separate setters. A script that writes
// temperatureC has to write temperatureF as well to keep them in step.
const swig_lua_attribute CurrentConditions_attributes[] = {
    Property<&CurrentConditions::condition>("condition"),
    Property<&CurrentConditions::conditionString>("conditionString"),
    Property<&CurrentConditions::temperatureC>("temperatureC"),
    Property<&CurrentConditions::temperatureF>("temperatureF"),
    {nullptr, nullptr, nullptr}};

// The high, low and wind speed pairs are likewise set one by one, with no conversion between
// units. A point read out of the vector is a copy, so setting a field on it leaves the vector as
// it was: a script reads the point, changes it and stores it back by index.
const swig_lua_attribute ForecastPoint_attributes[] = {Property<&ForecastPoint::date>("date"),
                                                       Property<&ForecastPoint::type>("type"),
                                                       Property<&ForecastPoint::dayOfWeek>("dayOfWeek"),
                                                       Property<&ForecastPoint::condition>("condition"),
                                                       Property<&ForecastPoint::conditionString>("conditionString"),
                                                       Property<&ForecastPoint::highC>("highC"),
                                                       Property<&ForecastPoint::highF>("highF"),
                                                       Property<&ForecastPoint::lowC>("lowC"),
                                                       Property<&ForecastPoint::lowF>("lowF"),
                                                       Property<&ForecastPoint::windDirection>("windDirection"),
                                                       Property<&ForecastPoint::windSpeedKPH>("windSpeedKPH"),
                                                       Property<&ForecastPoint::windSpeedMPH>("windSpeedMPH"),
                                                       Property<&ForecastPoint::UVIndex>("UVIndex"),
                                                       {nullptr, nullptr, nullptr}};

// ---- vector_forecastpoint ---------------------------------------------------------------------------------

// The scripts' index error; the vector is left as it was. An empty vector has no first or last point, so
// front, back and pop_back raise it too.
[[noreturn]] void ThrowIndexError(const char* where) {
    // The parts are joined without a blank, so an empty vector's front gives "SWIG_IndexError:in
    // vector::front()". Because this does not return, the callers can use the element right after
    // their check.
    throw std::out_of_range(std::string("SWIG_IndexError:") + where);
}

std::uint32_t Size(Forecast& forecast) { return static_cast<std::uint32_t>(forecast.size()); }
// On a 64-bit build the limit can exceed 32 bits, and the type that Size returns would cut it off.
// A double keeps the magnitude, though it is rounded above 2^53.
double MaxSize(Forecast& forecast) { return static_cast<double>(forecast.max_size()); }
bool Empty(Forecast& forecast) { return forecast.empty(); }
// Empties the vector in place. When the vector is the view read from a ForecastInfo, that record
// loses its points, while points a script took out earlier are copies and stay usable.
void Clear(Forecast& forecast) { forecast.clear(); }
// Appends a copy, so later changes to the script's point do not reach the vector.
void PushBack(Forecast& forecast, const ForecastPoint& point) { forecast.push_back(point); }
void PopBack(Forecast& forecast) {
    // The check has to come first, as pop_back on an empty vector is undefined behaviour.
    if (forecast.empty()) ThrowIndexError("in vector::pop_back()");
    forecast.pop_back();
}
// Returns by value on purpose: a reference to the first point would dangle as soon as push_back
// moved the storage or clear emptied the vector.
ForecastPoint Front(Forecast& forecast) {
    if (forecast.empty()) ThrowIndexError("in vector::front()");
    return forecast.front();
}
ForecastPoint Back(Forecast& forecast) {
    if (forecast.empty()) ThrowIndexError("in vector::back()");
    return forecast.back();
}
ForecastPoint GetItem(Forecast& forecast, CollectionIndex index) {
    // The subscript below does no check of its own. With 3 points the values 0 to 2 pass and 3
    // raises the error; in an empty vector 0 is refused too.
    if (index.value >= forecast.size()) ThrowIndexError("in vector::__getitem__()");
    return forecast[index.value];
}
void SetItem(Forecast& forecast, CollectionIndex index, const ForecastPoint& point) {
    // Only an existing point can be replaced. An index equal to the size is an error and does not
    // append, so push_back is the one method here that makes the vector longer.
    if (index.value >= forecast.size()) ThrowIndexError("in vector::__setitem__()");
    forecast[index.value] = point;
}

// The runtime calls the two entries with leading underscores when a script indexes the vector, for
// a read and for an assignment; the others are called by name as methods.
const swig_lua_method vector_forecastpoint_methods[] = {{"size", Function<&Size>},
                                                        {"max_size", Function<&MaxSize>},
                                                        {"empty", Function<&Empty>},
                                                        {"clear", Function<&Clear>},
                                                        {"push_back", Function<&PushBack>},
                                                        {"pop_back", Function<&PopBack>},
                                                        {"front", Function<&Front>},
                                                        {"back", Function<&Back>},
                                                        {"__getitem", Function<&GetItem>},
                                                        {"__setitem", Function<&SetItem>},
                                                        {nullptr, nullptr}};

}  // namespace

// A handle of a forecast holds one reference (given when it is pushed), so the class deletes nothing.
swig_lua_class ForecastInfo_class = {"ForecastInfo", &TypeSlot<ForecastInfo>, nullptr,      nullptr,
                                     kNoMethods,     ForecastInfo_attributes, kNoBases, kNoBaseNames,
                                     nullptr};
// The null in the third place means there is no constructor, so scripts cannot create one by
// calling the class. The destructor is for a handle that owns its object; the conditions read from
// a ForecastInfo are part of that record and are not deleted through their view.
swig_lua_class CurrentConditions_class = {"CurrentConditions",          &TypeSlot<CurrentConditions>,
                                          nullptr,                      Destructor<CurrentConditions>,
                                          kNoMethods,                   CurrentConditions_attributes,
                                          kNoBases,                     kNoBaseNames,
                                          nullptr};
// The points returned by front, back and __getitem belong to the script, and this destructor frees
// each copy once its handle is collected.
swig_lua_class ForecastPoint_class = {"ForecastPoint",           &TypeSlot<ForecastPoint>, nullptr,
                                      Destructor<ForecastPoint>, kNoMethods,               ForecastPoint_attributes,
                                      kNoBases,                  kNoBaseNames,             nullptr};
swig_lua_class vector_forecastpoint_class = {"vector_forecastpoint",
                                             &TypeSlot<Forecast>,
                                             nullptr,
                                             Destructor<Forecast>,
                                             vector_forecastpoint_methods,
                                             kNoAttributes,
                                             kNoBases,
                                             kNoBaseNames,
                                             nullptr};

}  // namespace Parvel::weatherscript
