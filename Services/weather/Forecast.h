#pragma once
// The forecast records the weather page shows: a city's current conditions and its forecast points, with the
// condition codes and compass directions the forecast server sends. A new record has every number 0 and every
// text empty.

#include "City.h"

#include "Bstrlib/BString.h"
#include "platform/WallClock.h"
#include "tarnwell/CountedObject.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace Parvel::Services::Weather {

enum ForecastType { Current = 0, Day = 1, Night = 2, TwentyFourHour = 3 };

// The server's icon codes, used unchanged; a code without a name (9, 10, 27, 28 and any other) is kept as sent.
enum Condition {
    Sunny = 1,
    MostlySunny = 2,
    PartlySunny = 3,
    IntermittentClouds = 4,
    HazySunshine = 5,
    MostlyCloudy = 6,
    Cloudy = 7,
    Dreary = 8,
    Fog = 11,
    Showers = 12,
    MostlyCloudyWithShowers = 13,
    PartlySunnyWithShowers = 14,
    Thunderstorms = 15,
    MostlyCloudyWithThunderShowers = 16,
    PartlyCloudyWithThunderShowers = 17,
    Rain = 18,
    Flurries = 19,
    MostlyCloudyWithFlurries = 20,
    PartlySunnyWithFlurries = 21,
    Snow = 22,
    MostlyCloudyWithSnow = 23,
    Ice = 24,
    Sleet = 25,
    FreezingRain = 26,
    RainAndSnow = 29,
    Hot = 30,
    Cold = 31,
    Windy = 32,
    NightClear = 33,
    NightMostlyClear = 34,
    NightPartlyCloudy = 35,
    NightIntermittentClouds = 36,
    NightHazy = 37,
    NightMostlyCloudy = 38,
    NightPartlyCloudyWithShowers = 39,
    NightMostlyCloudyWithShowers = 40,
    NightPartlyCloudyWithThunderShowers = 41,
    NightMostlyCloudyWithThunderShowers = 42,
    NightMostlyCloudyWithFlurries = 43,
    NightMostlyCloudyWithMoreFlurries = 44,
};

enum CompassDirection {
    North = 0,
    East = 1,
    South = 2,
    West = 3,
    NorthEast = 4,
    SouthEast = 5,
    SouthWest = 6,
    NorthWest = 7,
    NorthNorthEast = 8,
    EastNorthEast = 9,
    EastSouthEast = 10,
    SouthSouthEast = 11,
    SouthSouthWest = 12,
    WestSouthWest = 13,
    WestNorthWest = 14,
    NorthNorthWest = 15,
};

struct CurrentConditions {
    std::int32_t condition = 0;
    Bstrlib::BString conditionString;
    std::int32_t temperatureC = 0;
    std::int32_t temperatureF = 0;
};

struct ForecastPoint {
    // The server's date text, as sent; points read back from the cache have none.
    Bstrlib::BString date;
    std::int32_t type = 0;
    // "Monday" to "Sunday", "Unknown", or empty for the day and night parts.
    Bstrlib::BString dayOfWeek;
    std::int32_t condition = 0;
    Bstrlib::BString conditionString;
    std::int32_t highC = 0;
    std::int32_t highF = 0;
    std::int32_t lowC = 0;
    std::int32_t lowF = 0;
    std::int32_t windDirection = 0;
    std::int32_t windSpeedKPH = 0;
    std::int32_t windSpeedMPH = 0;
    std::int32_t UVIndex = 0;
};

using Forecast = std::vector<ForecastPoint>;

// One city's forecast, shared by counted references (the cache, the pages' scripts).
class ForecastInfo : public tarnwell::CountedObject {
public:
    // Local time of the download; all zero until set.
    platform::SYSTEMTIME lastUpdate{};
    CitiesDatabase::City city;
    CurrentConditions currentConditions;
    Forecast forecast;
};

using ForecastInfoPtr = boost::intrusive_ptr<ForecastInfo>;

}  // namespace Parvel::Services::Weather
