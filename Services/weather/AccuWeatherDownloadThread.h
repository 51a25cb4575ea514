#pragma once
// AccuWeatherDownloadThread: the process-wide queue of forecast downloads. Here: the parser of the forecast
// document the server answers with.

#include "Forecast.h"

#include "Log/ScopedLog.h"

namespace Parvel::Services::Weather {

class AccuWeatherDownloadThread {
public:
    // Parses the zero-terminated UTF-8 body in place (it is changed) into a new record whose lastUpdate and
    // city are still empty, logging each step on the queue's channel. A dropped day leaves no point. Throws
    // std::runtime_error "Invalid parameters passed." for a null or empty body and rapidxml::parse_error for a
    // malformed, too deeply nested or incomplete document.
    static ForecastInfoPtr ParseForecast(char* text, Log::IScopedLog& log);
};

}  // namespace Parvel::Services::Weather
