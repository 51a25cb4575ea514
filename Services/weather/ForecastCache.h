#pragma once
// ForecastCache: the last downloaded forecast of every city, kept in "forecast_cache.db" and in memory, so
// that the weather page shows forecasts without a download and across restarts. One instance per process,
// shared by counted references; UI thread only. Forecasts five days old are purged when it opens; a file that
// fails there (no database, damaged, an older layout) is kept aside (as "<file>.orig") and an empty cache begun. The file is its owner's
// only, written through a write-ahead log synced at checkpoints. Every operation but the constructor
// throws sqlite3x::database_error on a database failure.

#include "Forecast.h"

#include "Log/ScopedLog.h"
#include "sqlite3x/connection.h"
#include "tarnwell/CountedObject.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <map>

namespace Parvel::Services::Weather {

class ForecastCache : public tarnwell::CountedObject {
public:
    // The cache file's device path.
    static const char16_t kFile[];

    // Creates the cache file's folder with its missing parents; called once at process start-up.
    static void CreateFolder();

    // Opens the file and purges old forecasts; recovers from any database error there by keeping the file aside
    // and starting over (logged at level 3). Throws when even a new file cannot be opened, and when another
    // process holds the file locked past the busy time-out, leaving the file as it was.
    explicit ForecastCache(Log::ScopedLogPtr log);
    ~ForecastCache() override;

    // Replaces the city's forecast, file and memory alike, in one transaction: a failed store keeps the old one.
    void StoreForecast(const ForecastInfoPtr& forecast);
    // The city's forecast (the same record on every call), or none.
    ForecastInfoPtr ReadForecast(const CitiesDatabase::City& city);
    // Holders of the record keep it; the cache forgets it.
    void DeleteForecast(std::int64_t cityId);
    // The forecast's download time as FILETIME units of local time; 0 when the city has none.
    std::int64_t GetDownloadTime(const CitiesDatabase::City& city);

private:
    void OpenDatabase();
    void PurgeExpired();
    void Recover(const std::exception& error);
    void DeleteRows(std::int64_t cityId);

    Log::ScopedLogPtr m_Log;
    std::map<std::int64_t, ForecastInfoPtr> m_Forecasts;
    sqlite3x::connection m_Connection;
};

using ForecastCachePtr = boost::intrusive_ptr<ForecastCache>;

}  // namespace Parvel::Services::Weather
