// The weather service's costs against the bare libraries doing the same work:
// - a city search in one country plus a page of 20 items, on generated databases of 1,000 to 100,000 cities
//   (the country always holds 500), against the same statements (search, letter index, items) run on a bare
//   connection;
// - parsing a week's forecast document, against a bare rapidxml parse of the same bytes;
// - a cold forecast read from the cache, against its two bare queries.

#include "AccuWeatherDownloadThread.h"
#include "CitiesDatabase.h"
#include "City.h"
#include "CityQueryResult.h"
#include "ForecastCache.h"
#include "SqlExtensions.h"

#include "Log/LogManager.h"
#include "Log/Logger.h"
#include "kit/ScopedDeviceRoot.h"
#include "platform/DevicePath.h"

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bstrlib::BString;
using Parvel::Services::CitiesDatabase;
using Parvel::Services::Weather::AccuWeatherDownloadThread;
using Parvel::Services::Weather::ForecastCache;
using Parvel::Services::Weather::ForecastInfo;
using Parvel::Services::Weather::ForecastInfoPtr;

// The bare search for "C%" finds exactly this many: among ids 1 to 500, 65 + i % 26 gives the
// letter C for 2, 28, 54 and so on up to 496, which is 20 cities, so one full page is read.
constexpr int kPage = 20;

// Turns an SQLite failure into an exception with the connection's own message, so a database that
// could not be filled stops the run instead of being timed.
void Exec(sqlite3* handle, const std::string& sql) {
    if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(handle));
    }
}

// A device root holding `size` cities, 500 of them in "Benchmarkia", the rest spread
// over other countries; names begin with every letter.
class CitiesRoot {
public:
    // Fills the database over a connection of its own and closes it before returning, so the
    // benchmarks open a finished file. A size below 500 would leave "Benchmarkia" with fewer than
    // its 500 cities.
    explicit CitiesRoot(int size) {
        const std::filesystem::path folder = m_Root.path() / "orvo" / "databases";
        std::filesystem::create_directories(folder);
        m_File = folder / "cities.db";
        sqlite3* handle = nullptr;
        sqlite3_open(m_File.c_str(), &handle);
        // The recursive query counts i from 1 to size and makes one row of each: 28 becomes 'City
        // 28', 'State 0', 'Benchmarkia', 'PV-28', and 700 goes to 'Country 100'. The remainders
        // joined to text are in brackets because || binds tighter than % in SQLite.
        Exec(handle,
             "CREATE TABLE cities (id INTEGER PRIMARY KEY, cityName TEXT, state TEXT, country TEXT, "
             "accuweatherCode TEXT);"
             "CREATE INDEX cities_by_country ON cities(country);"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(size) +
                 ") INSERT INTO cities SELECT i, char(65 + i % 26) || 'ity ' || i, 'State ' || (i % 7), "
                 "CASE WHEN i <= 500 THEN 'Benchmarkia' ELSE 'Country ' || (i % 300) END, 'PV-' || i FROM n;");
        sqlite3_close(handle);
    }
    const std::filesystem::path& file() const { return m_File; }

private:
    testkit::ScopedDeviceRoot m_Root;
    std::filesystem::path m_File;
};

void BM_SearchCitiesInCountryPage(benchmark::State& state) {
    const CitiesRoot root(static_cast<int>(state.range(0)));
    CitiesDatabase database;
    // Open is given no path, so the device root set up by CitiesRoot must already be in place.
    database.Open();
    for (auto _ : state) {
        const auto cities = database.SearchCitiesInCountry(BString(u"C"), BString(u"Benchmarkia"));
        for (std::uint32_t i = 0; i < kPage && i < cities->GetCount(); ++i) {
            benchmark::DoNotOptimize(cities->GetItem(i));
        }
    }
    // Runs before root is destroyed, since locals go only when the function returns.
    CitiesDatabase::Close();
}
BENCHMARK(BM_SearchCitiesInCountryPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_BareSearchPage(benchmark::State& state) {
    const CitiesRoot root(static_cast<int>(state.range(0)));
    sqlite3* handle = nullptr;
    sqlite3_open(root.file().c_str(), &handle);
    // The search below uses stripdiacritics and the collation named sort, neither of which SQLite
    // has built in; without this call the statement would not compile.
    Parvel::Services::RegisterCitiesExtensions(handle);
    for (auto _ : state) {
        sqlite3_stmt* search = nullptr;
        // Statements are prepared and finalized inside the timed loop, so the cost of compiling
        // the SQL counts in every iteration.
        sqlite3_prepare_v2(handle,
                           "SELECT id FROM cities WHERE country = ? AND (stripdiacritics(cityName) LIKE ? OR state "
                           "LIKE ?) order by cityName collate sort;",
                           -1, &search, nullptr);
        sqlite3_bind_text(search, 1, "Benchmarkia", -1, SQLITE_STATIC);
        sqlite3_bind_text(search, 2, "C%", -1, SQLITE_STATIC);
        sqlite3_bind_text(search, 3, "C%", -1, SQLITE_STATIC);
        // The ids are collected first and the statement finished, because both the letter index
        // and the page below work from this list.
        std::vector<sqlite3_int64> ids;
        while (sqlite3_step(search) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(search, 0));
        sqlite3_finalize(search);
        // The letter index: the first city of each letter, found in the list.
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const char prefix[] = {letter, '%', 0};
            sqlite3_stmt* first = nullptr;
            // Plain text order decides which city comes first: for C it is 'City 106', ahead of
            // 'City 132' and 'City 2', because the digits are compared as characters.
            sqlite3_prepare_v2(handle,
                               "SELECT id FROM cities WHERE country = ? AND cityName LIKE ? ORDER BY cityName limit 1;",
                               -1, &first, nullptr);
            sqlite3_bind_text(first, 1, "Benchmarkia", -1, SQLITE_STATIC);
            // The pattern sits in a local buffer, so SQLite is told to take its own copy; the
            // literals bound elsewhere live for the whole program and need none.
            sqlite3_bind_text(first, 2, prefix, -1, SQLITE_TRANSIENT);
            if (sqlite3_step(first) == SQLITE_ROW) {
                // Looks the id up from the end of the list. Only the city for C is among the 20
                // ids; for the other 25 letters the whole list is walked and rend() comes back.
                benchmark::DoNotOptimize(std::find(ids.rbegin(), ids.rend(), sqlite3_column_int64(first, 0)));
            }
            sqlite3_finalize(first);
        }
        for (std::size_t i = 0; i < kPage && i < ids.size(); ++i) {
            sqlite3_stmt* item = nullptr;
            sqlite3_prepare_v2(handle, "SELECT cityName,country,accuweatherCode,state FROM cities WHERE id = ?;", -1,
                               &item, nullptr);
            sqlite3_bind_int64(item, 1, ids[i]);
            if (sqlite3_step(item) == SQLITE_ROW) {
                // Reading as UTF-16 makes SQLite convert the text, which a database created
                // through sqlite3_open stores as UTF-8, so that conversion is part of the measured
                // time.
                for (int column = 0; column < 4; ++column) benchmark::DoNotOptimize(sqlite3_column_text16(item, column));
            }
            sqlite3_finalize(item);
        }
    }
    // Each statement has been finalized by now; sqlite3_close refuses to close a connection that
    // still has open ones.
    sqlite3_close(handle);
}
BENCHMARK(BM_BareSearchPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Ten entries, day and night parts among them, that differ only in their names.
std::string WeekDocument() {
    std::string days;
    const char* names[] = {"Today", "Tonight", "Tomorrow", "Tomorrow Night", "Wed", "Thu", "Fri", "Sat", "Sun", "Mon"};
    for (const char* name : names) {
        days += std::string("<day><date>6/1/2026</date><name>") + name +
                "</name><condition icon=\"3\">Partly Sunny</condition><low c=\"10\" f=\"50\"/><high c=\"20\" "
                "f=\"68\"/><winddir direction=\"NNE\"/><windspd kph=\"12\" mph=\"7\"/><uvi>5</uvi></day>";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><weather><current><temp c=\"21\" f=\"70\"/><condition "
           "icon=\"3\">Partly Sunny</condition></current><forecast>" +
           days + "</forecast></weather>";
}

void BM_ParseForecast(benchmark::State& state) {
    const std::string document = WeekDocument();
    Log::LogManager manager;
    Log::Logger log(manager, BString(u"WeatherDownloadThread"));
    std::vector<char> body;
    for (auto _ : state) {
        // The parser is handed a writable buffer, so each pass starts from a fresh copy. The bare
        // benchmark copies in the same way, which keeps the cost equal on both sides, and the
        // vector keeps its capacity between passes.
        body.assign(document.begin(), document.end());
        // ParseForecast gets a pointer without a length, so the text has to end in a zero.
        body.push_back('\0');
        benchmark::DoNotOptimize(AccuWeatherDownloadThread::ParseForecast(body.data(), log));
    }
}
BENCHMARK(BM_ParseForecast)->Unit(benchmark::kMicrosecond);

void BM_BareRapidxmlParse(benchmark::State& state) {
    const std::string document = WeekDocument();
    std::vector<char> body;
    for (auto _ : state) {
        body.assign(document.begin(), document.end());
        body.push_back('\0');
        // Created anew in each pass, so building and freeing the node pool is timed too. The nodes
        // point into body, which must stay unchanged while they are in use.
        rapidxml::xml_document<char> parsed;
        parsed.parse<0>(body.data());
        benchmark::DoNotOptimize(parsed.first_node());
    }
}
BENCHMARK(BM_BareRapidxmlParse)->Unit(benchmark::kMicrosecond);

// A cache holding `kCities` stored forecasts of ten points each.
constexpr int kCities = 2000;

// Writes the forecasts through a ForecastCache of its own and keeps no reference to it, so the
// benchmarks read through other instances or a bare connection. Ids run from 1 to kCities without
// gaps, which both reading loops rely on.
class CacheRoot {
public:
    CacheRoot() {
        ForecastCache::CreateFolder();
        platform::SYSTEMTIME now{};
        platform::GetLocalTime(&now);
        const Parvel::Services::Weather::ForecastCachePtr cache(new ForecastCache(m_Log));
        for (int id = 1; id <= kCities; ++id) {
            ForecastInfoPtr info(new ForecastInfo);
            info->city.id = id;
            info->lastUpdate = now;
            info->currentConditions.conditionString = BString(u"Partly Sunny");
            info->forecast.resize(10);
            for (auto& point : info->forecast) point.dayOfWeek = BString(u"Wednesday");
            cache->StoreForecast(info);
        }
    }
    const Log::ScopedLogPtr& log() const { return m_Log; }
    std::filesystem::path file() const { return *platform::HostPath(ForecastCache::kFile); }

private:
    // The order of these members matters: the root comes first, so it is in place when the
    // constructor's body creates the folder and is destroyed last, and m_Manager must exist before
    // m_Log is built from it.
    testkit::ScopedDeviceRoot m_Root;
    Log::LogManager m_Manager;
    Log::ScopedLogPtr m_Log{new Log::Logger(m_Manager, BString(u"AccuWeatherForecastDatabase"))};
};

void BM_ColdReadForecast(benchmark::State& state) {
    const CacheRoot root;
    Parvel::Services::Weather::ForecastCachePtr cache(new ForecastCache(root.log()));
    CitiesDatabase::City city;
    for (auto _ : state) {
        // Within one cache instance no id is asked for twice. After id 2000 the next step gives
        // 2001, so the count returns to 1 and a new instance takes over; replacing it happens with
        // the timer paused, so only reads are measured.
        if (++city.id > kCities) {
            state.PauseTiming();
            city.id = 1;
            cache = new ForecastCache(root.log());
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(cache->ReadForecast(city));
    }
}
BENCHMARK(BM_ColdReadForecast)->Unit(benchmark::kMicrosecond);

void BM_BareForecastQueries(benchmark::State& state) {
    const CacheRoot root;
    sqlite3* handle = nullptr;
    sqlite3_open(root.file().c_str(), &handle);
    sqlite3_int64 id = 0;
    for (auto _ : state) {
        // Walks the same ids as the cold read, but needs no new connection at the wrap, because
        // the statements run against the database each time.
        if (++id > kCities) id = 1;
        const char16_t* queries[] = {u"SELECT * FROM forecasts WHERE cityId = ? LIMIT 1;",
                                     u"SELECT * FROM forecastPoints WHERE cityId = ? ORDER BY sortOrder;"};
        // The first query yields at most one row, the second one row for each stored point, ten
        // per city here; stepping until there are no more rows serves both.
        for (const char16_t* sql : queries) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare16(handle, sql, -1, &statement, nullptr);
            sqlite3_bind_int64(statement, 1, id);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                    benchmark::DoNotOptimize(sqlite3_column_int(statement, column));
                }
            }
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(handle);
}
BENCHMARK(BM_BareForecastQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
