// The weather module's 60 constants: the forecast types, compass directions and condition codes.

#include "WeatherTypes.h"

#include "Forecast.h"

namespace Parvel::weatherscript {
namespace {

namespace Weather = Services::Weather;

// Makes one table entry from an enumerator of any of the three enumerations; the type is deduced,
// so the entries below need not name it. Only the pointer to the name is stored, which is why the
// names have to be string literals or other text that lives as long as the table.
template <class E>
constexpr swig_lua_const_info Constant(const char* name, E value) {
    // For an entry of kind SWIG_LUA_INT the runtime reads the long in the third place; the double
    // and the two pointers after it serve other kinds and stay zero. The cast is written out
    // because braces refuse a narrowing conversion, and it would be needed for a scoped
    // enumeration as well. A long has 32 bits on Windows, so the values have to fit into that.
    return {SWIG_LUA_INT, name, static_cast<long>(value), 0, nullptr, nullptr};
}

}  // namespace

// There are 4 forecast types, 16 compass directions and 40 conditions, which makes the 60. They
// become globals, so the prefix with the enumeration's name keeps them apart from other globals,
// and a script that still uses a renamed constant reads nil. The order is free, since each entry
// carries its own value, but the entry with kind 0 has to stay last: the runtime stops there and
// would not register anything after it. The table stands outside the unnamed namespace because the
// module's opening function passes it to the runtime.
const swig_lua_const_info kConstants[] = {
    Constant("ForecastType_Current", Weather::Current),
    Constant("ForecastType_Day", Weather::Day),
    Constant("ForecastType_Night", Weather::Night),
    Constant("ForecastType_TwentyFourHour", Weather::TwentyFourHour),
    Constant("CompassDirection_North", Weather::North),
    Constant("CompassDirection_East", Weather::East),
    Constant("CompassDirection_South", Weather::South),
    Constant("CompassDirection_West", Weather::West),
    Constant("CompassDirection_NorthEast", Weather::NorthEast),
    Constant("CompassDirection_SouthEast", Weather::SouthEast),
    Constant("CompassDirection_SouthWest", Weather::SouthWest),
    Constant("CompassDirection_NorthWest", Weather::NorthWest),
    Constant("CompassDirection_NorthNorthEast", Weather::NorthNorthEast),
    Constant("CompassDirection_EastNorthEast", Weather::EastNorthEast),
    Constant("CompassDirection_EastSouthEast", Weather::EastSouthEast),
    Constant("CompassDirection_SouthSouthEast", Weather::SouthSouthEast),
    Constant("CompassDirection_SouthSouthWest", Weather::SouthSouthWest),
    Constant("CompassDirection_WestSouthWest", Weather::WestSouthWest),
    Constant("CompassDirection_WestNorthWest", Weather::WestNorthWest),
    Constant("CompassDirection_NorthNorthWest", Weather::NorthNorthWest),
    Constant("Condition_Sunny", Weather::Sunny),
    Constant("Condition_MostlySunny", Weather::MostlySunny),
    Constant("Condition_PartlySunny", Weather::PartlySunny),
    Constant("Condition_IntermittentClouds", Weather::IntermittentClouds),
    Constant("Condition_HazySunshine", Weather::HazySunshine),
    Constant("Condition_MostlyCloudy", Weather::MostlyCloudy),
    Constant("Condition_Cloudy", Weather::Cloudy),
    Constant("Condition_Dreary", Weather::Dreary),
    Constant("Condition_Fog", Weather::Fog),
    Constant("Condition_Showers", Weather::Showers),
    Constant("Condition_MostlyCloudyWithShowers", Weather::MostlyCloudyWithShowers),
    Constant("Condition_PartlySunnyWithShowers", Weather::PartlySunnyWithShowers),
    Constant("Condition_Thunderstorms", Weather::Thunderstorms),
    Constant("Condition_MostlyCloudyWithThunderShowers", Weather::MostlyCloudyWithThunderShowers),
    Constant("Condition_PartlyCloudyWithThunderShowers", Weather::PartlyCloudyWithThunderShowers),
    Constant("Condition_Rain", Weather::Rain),
    Constant("Condition_Flurries", Weather::Flurries),
    Constant("Condition_MostlyCloudyWithFlurries", Weather::MostlyCloudyWithFlurries),
    Constant("Condition_PartlySunnyWithFlurries", Weather::PartlySunnyWithFlurries),
    Constant("Condition_Snow", Weather::Snow),
    Constant("Condition_MostlyCloudyWithSnow", Weather::MostlyCloudyWithSnow),
    Constant("Condition_Ice", Weather::Ice),
    Constant("Condition_Sleet", Weather::Sleet),
    Constant("Condition_FreezingRain", Weather::FreezingRain),
    Constant("Condition_RainAndSnow", Weather::RainAndSnow),
    Constant("Condition_Hot", Weather::Hot),
    Constant("Condition_Cold", Weather::Cold),
    Constant("Condition_Windy", Weather::Windy),
    Constant("Condition_NightClear", Weather::NightClear),
    Constant("Condition_NightMostlyClear", Weather::NightMostlyClear),
    Constant("Condition_NightPartlyCloudy", Weather::NightPartlyCloudy),
    Constant("Condition_NightIntermittentClouds", Weather::NightIntermittentClouds),
    Constant("Condition_NightHazy", Weather::NightHazy),
    Constant("Condition_NightMostlyCloudy", Weather::NightMostlyCloudy),
    Constant("Condition_NightPartlyCloudyWithShowers", Weather::NightPartlyCloudyWithShowers),
    Constant("Condition_NightMostlyCloudyWithShowers", Weather::NightMostlyCloudyWithShowers),
    Constant("Condition_NightPartlyCloudyWithThunderShowers", Weather::NightPartlyCloudyWithThunderShowers),
    Constant("Condition_NightMostlyCloudyWithThunderShowers", Weather::NightMostlyCloudyWithThunderShowers),
    Constant("Condition_NightMostlyCloudyWithFlurries", Weather::NightMostlyCloudyWithFlurries),
    Constant("Condition_NightMostlyCloudyWithMoreFlurries", Weather::NightMostlyCloudyWithMoreFlurries),
    {0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace Parvel::weatherscript
