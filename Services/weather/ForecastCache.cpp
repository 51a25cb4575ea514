#include "ForecastCache.h"

#include "Time.h"
#include "sqlite3x.h"

#include "ondrel/FilePath.h"
#include "platform/Clock.h"
#include "platform/DevicePath.h"
#include "platform/Files.h"
#include "platform/PersonalFiles.h"

#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

namespace Parvel::Services::Weather {

using Bstrlib::BString;

const char16_t ForecastCache::kFile[] = u"\\Application Data\\Orvo\\databases\\forecast_cache.db";

namespace {

// Five days in FILETIME units.
constexpr std::int64_t kExpiry = 4320000000000;

std::int64_t FileTimeOf(const platform::SYSTEMTIME& time) {
    const Time value(time);
    return value.IsSet() ? value.GetFileTimeInt64() : 0;
}

// What the opening's integrity check throws: the file's pages do not hold together.
class DamagedFile : public sqlite3x::database_error {
public:
    DamagedFile() : sqlite3x::database_error(sqlite3_errstr(SQLITE_CORRUPT)) {}
};

// Whether the error says that another process holds the file locked (past the busy time-out): the file is
// sound, and starting over would lose it for nothing.
bool IsHeldByAnother(const sqlite3x::database_error& error) {
    const int primary = error.code() & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

void ForecastCache::CreateFolder() {
    BString folder;
    if (!ondrel::RemoveFileSpec(kFile, folder)) return;
    if (platform::GetFileAttributes(std::u16string_view(folder.data(), folder.length()))) return;
    ondrel::CreateDirectoryRecursive(folder.data());
}

ForecastCache::ForecastCache(Log::ScopedLogPtr log) : m_Log(std::move(log)) {
    try {
        OpenDatabase();
        PurgeExpired();
    } catch (const sqlite3x::database_error& error) {
        // Any other failure while opening, making the tables or purging (no database, a damaged file, an
        // older layout without the columns read now) starts a new cache; the old file is kept aside.
        if (IsHeldByAnother(error)) throw;
        Recover(error);
    }
}

ForecastCache::~ForecastCache() = default;

void ForecastCache::OpenDatabase() {
    const auto path = platform::HostPath(kFile);
    // The cities a user looks at are theirs alone; SQLite gives its journal files the mode of the file.
    if (!path || !platform::MakePersonalFile(*path)) throw sqlite3x::database_error("unable to open database");
    m_Connection.open(path->u16string().c_str());
    m_Connection.set_busy_timeout(1000);
    // The write-ahead log lets another process read while this one writes, and with it a commit need not wait for
    // the disk: the log is synced at each checkpoint. A killed process loses nothing and no crash can damage the
    // file; a power cut may take back the last stores, which the download queue fetches again. Syncing every
    // store cost twice the queue's time for a hundred cities.
    m_Connection.execute_nonquery(u"PRAGMA journal_mode=WAL;");
    m_Connection.execute_nonquery(u"PRAGMA synchronous=NORMAL;");
    {
        sqlite3x::command check(m_Connection, u"PRAGMA quick_check;");
        sqlite3x::reader result = check.execute_reader();
        if (!result.read() || result.get_text(0) != BString(u"ok")) throw DamagedFile();
    }
    m_Connection.execute_nonquery(
        u"create table if not exists forecasts (cityId INTEGER PRIMARY KEY, downloadTime INTEGER NOT NULL, "
        u"currentConditionIcon INTEGER, currentCondition INTEGER, currentTemperatureC INTEGER, "
        u"currentTemperatureF INTEGER);");
    m_Connection.execute_nonquery(
        u"create table if not exists forecastPoints (cityId INTEGER NOT NULL, type INTEGER NOT NULL, "
        u"dayOfWeek TEXT, conditionIcon INTEGER NOT NULL, condition TEXT, highC INTEGER, highF INTEGER, "
        u"lowC INTEGER, lowF INTEGER, windDirection INTEGER, windSpeedKPH INTEGER, windSpeedMPH INTEGER, "
        u"UVIndex INTEGER, sortOrder INTEGER);");
    // Tables of an older layout fail here, not at a later store or read: the statements that name the columns,
    // and those that write every column by position, must compile.
    for (const char16_t* shape :
         {u"SELECT cityId, downloadTime, currentConditionIcon, currentCondition, currentTemperatureC, "
          u"currentTemperatureF FROM forecasts;",
          u"SELECT cityId, type, dayOfWeek, conditionIcon, condition, highC, highF, lowC, lowF, windDirection, "
          u"windSpeedKPH, windSpeedMPH, UVIndex, sortOrder FROM forecastPoints;",
          u"INSERT INTO forecasts VALUES(?,?,?,?,?,?);",
          u"INSERT INTO forecastPoints VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?);"}) {
        const sqlite3x::command prepared(m_Connection, shape);
    }
}

void ForecastCache::PurgeExpired() {
    const std::int64_t limit = FileTimeOf(Time::GetLocalNow().GetSystemTime()) - kExpiry;
    std::vector<std::int64_t> expired;
    {
        sqlite3x::command query(m_Connection, u"SELECT cityId FROM forecasts WHERE downloadTime <= ?;");
        query.bind(1, limit);
        sqlite3x::reader rows = query.execute_reader();
        while (rows.read()) expired.push_back(rows.get_int64(0));
    }
    for (const std::int64_t cityId : expired) DeleteForecast(cityId);
}

void ForecastCache::Recover(const std::exception& error) {
    m_Log->Stream(3)->GetStream() << BString(u"ERROR FROM SQLITE WHILE ACCESSING FORECAST CACHE: ")
                                  << Bstrlib::__UTF8ToBString(error.what());
    m_Connection.close();
    // The file is kept for whoever wants to look into it; only when it cannot be moved is it deleted.
    const auto path = platform::HostPath(kFile);
    const auto kept = path ? platform::KeepStoreFileAside(*path, platform::kOrigNames) : std::nullopt;
    if (kept) {
        m_Log->Stream(3)->GetStream() << BString(u"The old cache file is kept as ")
                                      << Bstrlib::__UTF8ToBString(kept->filename().string().c_str());
    } else {
        (void)platform::DeleteFile(kFile);
    }
    OpenDatabase();
    m_Log->Stream(3)->GetStream() << BString(u"Deleted and reinitialized cache -- everything looks okay now.");
}

void ForecastCache::DeleteRows(std::int64_t cityId) {
    sqlite3x::command forecasts(m_Connection, u"DELETE FROM forecasts WHERE cityId = ?;");
    forecasts.bind(1, cityId);
    forecasts.execute_nonquery();
    sqlite3x::command points(m_Connection, u"DELETE FROM forecastPoints WHERE cityId = ?;");
    points.bind(1, cityId);
    points.execute_nonquery();
}

void ForecastCache::StoreForecast(const ForecastInfoPtr& forecast) {
    const std::int64_t cityId = forecast->city.id;
    sqlite3x::transaction work(m_Connection);
    work.begin();
    DeleteRows(cityId);
    {
        sqlite3x::command insert(m_Connection, u"INSERT INTO forecasts VALUES(?,?,?,?,?,?);");
        const CurrentConditions& current = forecast->currentConditions;
        insert.bind(1, cityId);
        insert.bind(2, FileTimeOf(forecast->lastUpdate));
        insert.bind(3, current.condition);
        insert.bind(4, current.conditionString);
        insert.bind(5, current.temperatureC);
        insert.bind(6, current.temperatureF);
        insert.execute_nonquery();
    }
    sqlite3x::command insert(m_Connection, u"INSERT INTO forecastPoints VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?);");
    std::int32_t sortOrder = 0;
    for (const ForecastPoint& point : forecast->forecast) {
        insert.bind(1, cityId);
        insert.bind(2, point.type);
        insert.bind(3, point.dayOfWeek);
        insert.bind(4, point.condition);
        insert.bind(5, point.conditionString);
        insert.bind(6, point.highC);
        insert.bind(7, point.highF);
        insert.bind(8, point.lowC);
        insert.bind(9, point.lowF);
        insert.bind(10, point.windDirection);
        insert.bind(11, point.windSpeedKPH);
        insert.bind(12, point.windSpeedMPH);
        insert.bind(13, point.UVIndex);
        insert.bind(14, sortOrder++);
        insert.execute_nonquery();
    }
    work.commit();
    m_Forecasts[cityId] = forecast;
}

ForecastInfoPtr ForecastCache::ReadForecast(const CitiesDatabase::City& city) {
    if (const auto found = m_Forecasts.find(city.id); found != m_Forecasts.end()) return found->second;

    const platform::DWORD firstStart = platform::GetTickCount();
    ForecastInfoPtr info;
    {
        sqlite3x::command query(m_Connection, u"SELECT * FROM forecasts WHERE cityId = ? LIMIT 1;");
        query.bind(1, city.id);
        sqlite3x::reader row = query.execute_reader();
        if (!row.read()) {
            m_Log->Stream(0)->GetStream() << BString(
                u"Could not find forecast in database.  This is likely due to a clearcache or deletion of the entry "
                u"from the database");
            return nullptr;
        }
        info = new ForecastInfo;
        info->city = city;
        const std::int64_t downloadTime = row.get_int64(1);
        info->lastUpdate = Time::FromFileTime(platform::UInt64ToFileTime(static_cast<std::uint64_t>(downloadTime)))
                               .GetSystemTime();
        info->currentConditions.condition = row.get_int(2);
        info->currentConditions.conditionString = row.get_text(3);
        info->currentConditions.temperatureC = row.get_int(4);
        info->currentConditions.temperatureF = row.get_int(5);
    }
    BString line;
    line.format(u"First read: %u", platform::GetTickCount() - firstStart);
    m_Log->Stream(1)->GetStream() << line;

    const platform::DWORD secondStart = platform::GetTickCount();
    {
        sqlite3x::command query(m_Connection, u"SELECT * FROM forecastPoints WHERE cityId = ? ORDER BY sortOrder;");
        query.bind(1, city.id);
        sqlite3x::reader rows = query.execute_reader();
        while (rows.read()) {
            ForecastPoint point;
            point.type = rows.get_int(1);
            point.dayOfWeek = rows.get_text(2);
            point.condition = rows.get_int(3);
            point.conditionString = rows.get_text(4);
            point.highC = rows.get_int(5);
            point.highF = rows.get_int(6);
            point.lowC = rows.get_int(7);
            point.lowF = rows.get_int(8);
            point.windDirection = rows.get_int(9);
            point.windSpeedKPH = rows.get_int(10);
            point.windSpeedMPH = rows.get_int(11);
            point.UVIndex = rows.get_int(12);
            info->forecast.push_back(point);
        }
    }
    line.format(u"Second read: %u", platform::GetTickCount() - secondStart);
    m_Log->Stream(1)->GetStream() << line;

    m_Forecasts[city.id] = info;
    return info;
}

void ForecastCache::DeleteForecast(std::int64_t cityId) {
    m_Forecasts.erase(cityId);
    sqlite3x::transaction work(m_Connection);
    work.begin();
    DeleteRows(cityId);
    work.commit();
}

std::int64_t ForecastCache::GetDownloadTime(const CitiesDatabase::City& city) {
    if (const auto found = m_Forecasts.find(city.id); found != m_Forecasts.end()) {
        return FileTimeOf(found->second->lastUpdate);
    }
    sqlite3x::command query(m_Connection, u"SELECT downloadTime FROM forecasts WHERE cityId = ? LIMIT 1;");
    query.bind(1, city.id);
    return query.execute_int64().value_or(0);
}

}  // namespace Parvel::Services::Weather
