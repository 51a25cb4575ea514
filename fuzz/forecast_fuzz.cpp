// Fuzzes the forecast document parser: any body a server sends must give a record or a refusal, never a fault;
// every point of an accepted record carries a day type the parser produces and a known compass direction.

#include "AccuWeatherDownloadThread.h"

#include "Log/LogManager.h"
#include "Log/Logger.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

using Parvel::Services::Weather::AccuWeatherDownloadThread;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Log::LogManager manager;
    static const Log::ScopedLogPtr log(new Log::Logger(manager, Bstrlib::BString(u"WeatherDownloadThread")));
    std::vector<char> body(data, data + size);
    body.push_back('\0');
    try {
        const auto info = AccuWeatherDownloadThread::ParseForecast(body.data(), *log);
        for (const auto& point : info->forecast) {
            if (point.type < 1 || point.type > 3) std::abort();
            if (point.windDirection < 0 || point.windDirection > 15) std::abort();
        }
    } catch (const std::exception&) {
        // A refused document is a valid outcome.
    }
    return 0;
}
