#pragma once
// CitiesDatabase::City: one city record, copied by value (the texts are shared BString copies). latitude and
// longitude never come from the database; they stay empty unless a script sets them.

#include "CitiesDatabase.h"

#include "Bstrlib/BString.h"

#include <cstdint>

namespace Parvel::Services {

struct CitiesDatabase::City {
    // The script type of cities, published by the weather script module; null before.
    static void* s_pvSwigType;

    std::int64_t id = 0;
    Bstrlib::BString cityName;
    Bstrlib::BString state;
    Bstrlib::BString country;
    Bstrlib::BString accuweatherCode;
    Bstrlib::BString latitude;
    Bstrlib::BString longitude;
};

}  // namespace Parvel::Services
