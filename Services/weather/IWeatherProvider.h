#pragma once
// IWeatherProvider: what the weather page needs of a forecast source.

#include "City.h"
#include "CityQueryResult.h"
#include "Forecast.h"

#include "Bstrlib/BString.h"

#include <boost/intrusive_ptr.hpp>

namespace Parvel::Services::Weather {

class IWeatherProvider {
public:
    virtual boost::intrusive_ptr<CitiesDatabase::QueryResult> SearchCities(const Bstrlib::BString& text,
                                                                          std::int32_t count) = 0;
    virtual ForecastInfoPtr GetForecast(const CitiesDatabase::City& city) = 0;
    virtual ~IWeatherProvider() = default;
};

}  // namespace Parvel::Services::Weather
