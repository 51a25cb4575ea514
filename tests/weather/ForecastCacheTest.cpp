/*
 * Checks the forecast cache through its SQLite file: what a store leaves in memory and on disk,
 * what opening purges, and how the cache copes with unusable files, locks, full disks and killed
 * writers. MakeForecast builds a record, StoreForecast writes it, and a further Open() stands for
 * a restart, because the new cache object has to read the file. Describe turns a record into text
 * lines so that whole forecasts compare at once. The fixture sets the clock before a cache is
 * opened, since opening weighs stored times against the current time. The caches share the
 * fixture's log, so warnings add up until it is cleared.
 */
#include "ForecastCache.h"
#include "LogLines.h"
#include "sqlite3x/database_error.h"

#include "kit/BStringUtf8.h"
#include "kit/KillTrials.h"
#include "kit/ScopedDeviceRoot.h"
#include "platform/DevicePath.h"
#include "time/TimeFixture.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bstrlib::BString;
using Parvel::Services::CitiesDatabase;
using Parvel::Services::Weather::ForecastCache;
using Parvel::Services::Weather::ForecastCachePtr;
using Parvel::Services::Weather::ForecastInfo;
using Parvel::Services::Weather::ForecastInfoPtr;
using Parvel::Services::Weather::ForecastPoint;
using timetest::At;
using Strings = std::vector<std::string>;

// Sets only the id and the name; the other fields keep their defaults. The cache finds a forecast
// by id, so a test may ask with the same id and a different name.
CitiesDatabase::City MakeCity(std::int64_t id, const char16_t* name) {
    CitiesDatabase::City city;
    city.id = id;
    city.cityName = BString(name);
    return city;
}

// The values of a pair differ (20/68, -3/27, 12/7), so a column stored or read in its neighbour's
// place changes the text from Describe. The negative low checks that the sign is kept, and the
// accented text that non-ASCII characters survive the file.
ForecastPoint Point(const char16_t* date, std::int32_t type, const char16_t* dayOfWeek, std::int32_t condition) {
    ForecastPoint point;
    point.date = BString(date);
    point.type = type;
    point.dayOfWeek = BString(dayOfWeek);
    point.condition = condition;
    point.conditionString = BString(u"Cond\u00e9");
    point.highC = 20;
    point.highF = 68;
    point.lowC = -3;
    point.lowF = 27;
    point.windDirection = 13;
    point.windSpeedKPH = 12;
    point.windSpeedMPH = 7;
    point.UVIndex = 4;
    return point;
}

// The cache takes lastUpdate as the download time, so this argument decides whether a later
// opening purges the forecast.
ForecastInfoPtr MakeForecast(const CitiesDatabase::City& city, const platform::SYSTEMTIME& lastUpdate,
                             std::size_t points = 3) {
    ForecastInfoPtr info(new ForecastInfo);
    info->city = city;
    info->lastUpdate = lastUpdate;
    info->currentConditions.condition = 6;
    info->currentConditions.conditionString = BString(u"Mostly Cloudy");
    info->currentConditions.temperatureC = -2;
    info->currentConditions.temperatureF = 28;
    const char16_t* days[] = {u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday"};
    // The condition numbers the points from 1, which lets a test check their order. Day names
    // repeat after five, so any count works: index 7 gets "Wednesday" and condition 8.
    for (std::size_t i = 0; i < points; ++i) info->forecast.push_back(Point(u"1/5", 3, days[i % 5], 1 + int(i)));
    return info;
}

using testkit::Utf8;

Strings Describe(const ForecastInfoPtr& info) {
    Strings lines{std::to_string(info->currentConditions.condition) + " " + Utf8(info->currentConditions.conditionString) +
                  " " + std::to_string(info->currentConditions.temperatureC) + "/" +
                  std::to_string(info->currentConditions.temperatureF)};
    for (const ForecastPoint& p : info->forecast) {
        lines.push_back(Utf8(p.date) + "|" + std::to_string(p.type) + "|" + Utf8(p.dayOfWeek) + "|" +
                        std::to_string(p.condition) + "|" + Utf8(p.conditionString) + "|" + std::to_string(p.highC) +
                        "/" + std::to_string(p.highF) + "|" + std::to_string(p.lowC) + "/" + std::to_string(p.lowF) +
                        "|" + std::to_string(p.windDirection) + "|" + std::to_string(p.windSpeedKPH) + "/" +
                        std::to_string(p.windSpeedMPH) + "|" + std::to_string(p.UVIndex));
    }
    return lines;
}

class ForecastCacheTest : public timetest::TimeFixture {
protected:
    ForecastCacheTest() {
        // The purge tests count from this moment: five days back is noon on 15 January.
        SetUtcNow(At(2026, 1, 20, 12, 0));
        // Runs in the constructor body, when the member `root` already exists, so the folder is
        // made under the root of this test.
        ForecastCache::CreateFolder();
    }

    // Makes a new cache object on the same file at each call, even while an earlier one is still
    // open. In `cache = Open()` the new object is built before the old one is released, so both
    // are briefly open on the file.
    ForecastCachePtr Open() { return ForecastCachePtr(new ForecastCache(log.channel())); }

    std::filesystem::path File() const { return *platform::HostPath(ForecastCache::kFile); }

    // Runs SQL on the file as another program would.
    void Outside(const std::string& sql) const {
        // A failed ASSERT here leaves only this helper, and the calling test goes on. The error
        // text is read before the close, because it belongs to the handle.
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &handle), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
        sqlite3_close(handle);
    }

    testkit::ScopedDeviceRoot root;
    weathertest::LogLines log{u"AccuWeatherForecastDatabase"};
    // The id is 2^32 + 4, so code that cut it to 32 bits would look for city 4 and miss the
    // forecast.
    const CitiesDatabase::City paris = MakeCity(4294967300, u"Par\u00eds");
    const CitiesDatabase::City oslo = MakeCity(7, u"Oslo");
};

TEST_F(ForecastCacheTest, AStoredForecastIsTheSameRecordUntilARestartReadsItAfresh) {
    ForecastCachePtr cache = Open();
    EXPECT_TRUE(std::filesystem::exists(File()));
    // A download time of 0 and a null record are the answers for a city that has no forecast.
    EXPECT_EQ(cache->GetDownloadTime(paris), 0);
    EXPECT_EQ(cache->ReadForecast(paris), nullptr);
    const ForecastInfoPtr stored = MakeForecast(paris, At(2026, 1, 20, 11, 30));
    cache->StoreForecast(stored);
    EXPECT_EQ(cache->ReadForecast(paris), stored);
    const std::int64_t downloadTime = cache->GetDownloadTime(paris);
    // The download time is the record's lastUpdate as a 64-bit file time: 11:30, not the 12:00 at
    // which the store ran.
    EXPECT_EQ(downloadTime, static_cast<std::int64_t>(platform::FileTimeToUInt64(timetest::FileTimeOf(At(2026, 1, 20, 11, 30)))));

    cache = Open();
    EXPECT_EQ(cache->GetDownloadTime(paris), downloadTime);
    // The record read from the file carries the city that was asked with, so the name expected
    // below is the new one and not "París".
    const CitiesDatabase::City asked = MakeCity(paris.id, u"Another name");
    const ForecastInfoPtr read = cache->ReadForecast(asked);
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read, stored);
    EXPECT_EQ(cache->ReadForecast(asked), read);
    EXPECT_EQ(Utf8(read->city.cityName), "Another name");
    EXPECT_EQ(read->lastUpdate.wHour, 11);
    EXPECT_EQ(read->lastUpdate.wMinute, 30);
    Strings expected = Describe(stored);
    for (std::size_t i = 1; i < expected.size(); ++i) expected[i].erase(0, expected[i].find('|'));
    EXPECT_EQ(Describe(read), expected);  // the points' dates are not kept
    EXPECT_EQ(log.warnings(), Strings{});
    // rfind with position 0 can match only at the start, so this compares the prefix and leaves
    // the rest of the line open.
    EXPECT_EQ(log.lines().back().rfind("1|Second read: ", 0), 0u);
}

TEST_F(ForecastCacheTest, AForecastFiveDaysOldIsPurgedAtOpeningAndAMinuteYoungerOneStays) {
    {
        // The inner block ends the first cache, so the opening after it is the one that meets the
        // old rows and purges them.
        ForecastCachePtr cache = Open();
        cache->StoreForecast(MakeForecast(paris, At(2026, 1, 15, 12, 0)));
        cache->StoreForecast(MakeForecast(oslo, At(2026, 1, 15, 12, 1)));
        // The braces give an all-zero time. Such a forecast counts as too old and is gone after
        // the next opening.
        cache->StoreForecast(MakeForecast(MakeCity(8, u"Unset"), {}));
    }
    ForecastCachePtr cache = Open();
    EXPECT_EQ(cache->GetDownloadTime(paris), 0);
    EXPECT_EQ(cache->ReadForecast(paris), nullptr);
    EXPECT_NE(cache->GetDownloadTime(oslo), 0);
    EXPECT_NE(cache->ReadForecast(oslo), nullptr);
    EXPECT_EQ(cache->ReadForecast(MakeCity(8, u"Unset")), nullptr);
}

TEST_F(ForecastCacheTest, PointsComeBackInTheirStoredOrderWhateverTheRowOrder) {
    {
        ForecastCachePtr cache = Open();
        cache->StoreForecast(MakeForecast(paris, At(2026, 1, 20, 11, 0), 5));
    }
    // Writes the rows back in reverse. A read that took them as they now lie in the table would
    // give conditions 5, 4, 3, 2, 1; only ordering by sortOrder gives 1 to 5.
    Outside("CREATE TABLE shuffled AS SELECT * FROM forecastPoints ORDER BY sortOrder DESC;"
            "DELETE FROM forecastPoints; INSERT INTO forecastPoints SELECT * FROM shuffled; DROP TABLE shuffled;");
    // The cache is a temporary that ends with this statement; the returned pointer keeps the
    // record alive for the checks below.
    const ForecastInfoPtr read = Open()->ReadForecast(paris);
    ASSERT_EQ(read->forecast.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(read->forecast[i].condition, static_cast<std::int32_t>(i + 1));
}

TEST_F(ForecastCacheTest, ATextFileInPlaceIsKeptAsideForAnEmptyCache) {
    std::filesystem::create_directories(File().parent_path());
    const std::string notes = "these are my notes, not a database\n";
    // The stream is a temporary as well, so the text is written and the file closed before the
    // cache opens it.
    std::ofstream(File()) << notes;
    ForecastCachePtr cache = Open();
    const Strings warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 3u);
    // Only the prefix is compared, because the text after it comes from SQLite.
    EXPECT_EQ(warnings[0].rfind("3|ERROR FROM SQLITE WHILE ACCESSING FORECAST CACHE: ", 0), 0u);
    EXPECT_EQ(warnings[1], "3|The old cache file is kept as forecast_cache.db.orig");
    EXPECT_EQ(warnings[2], "3|Deleted and reinitialized cache -- everything looks okay now.");
    std::ifstream kept(File().string() + ".orig");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), notes);
    EXPECT_EQ(cache->GetDownloadTime(paris), 0);
    cache->StoreForecast(MakeForecast(paris, At(2026, 1, 20, 11, 0)));
    // A second cache object reads the time, which shows that the forecast reached the new file and
    // not just the memory of the first cache.
    EXPECT_NE(Open()->GetDownloadTime(paris), 0);
}

// Files of an older layout: the tables are there, but not with the columns read and written now.
TEST_F(ForecastCacheTest, AFileOfAnOlderLayoutIsKeptAsideForANewCache) {
    struct Layout {
        const char* name;
        std::string sql;
        const char* keptQuery;  // finds the old table in the kept file
    };
    // The first layout lacks a column, the second has one too many and no forecasts table at all.
    // In both cases the warnings are read straight after opening, so the mismatch has to be found
    // there and not at the first store.
    const std::vector<Layout> layouts = {
        {"forecasts without downloadTime",
         "CREATE TABLE forecasts (cityId INTEGER PRIMARY KEY, currentConditionIcon INTEGER);"
         "INSERT INTO forecasts VALUES(7, 3);",
         "SELECT currentConditionIcon FROM forecasts WHERE cityId = 7"},
        {"points with one column more",
         "CREATE TABLE forecastPoints (cityId INTEGER NOT NULL, type INTEGER NOT NULL, dayOfWeek TEXT, "
         "conditionIcon INTEGER NOT NULL, condition TEXT, highC INTEGER, highF INTEGER, lowC INTEGER, lowF INTEGER, "
         "windDirection INTEGER, windSpeedKPH INTEGER, windSpeedMPH INTEGER, UVIndex INTEGER, sortOrder INTEGER, "
         "precipitation INTEGER);",
         "SELECT precipitation FROM forecastPoints"},
    };
    for (const auto& [name, sql, keptQuery] : layouts) {
        SCOPED_TRACE(name);
        // Each layout starts from nothing: the cache and the file kept from the case before, with SQLite's files
        // beside them (reading the kept file leaves its own, which would make the next one take another name).
        for (const std::string kept : {"", ".orig"}) {
            for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
                // Removing a file that does not exist just returns false, so the first round and
                // absent companions need no special case.
                std::filesystem::remove(File().string() + kept + companion);
            }
        }
        Outside(sql);
        // The log outlives the round; without this the second layout would see the first one's
        // warnings too and the count of 3 would not hold.
        log.clear();
        ForecastCachePtr cache;
        ASSERT_NO_THROW(cache = Open());
        const Strings warnings = log.warnings();
        ASSERT_EQ(warnings.size(), 3u);
        EXPECT_EQ(warnings[0].rfind("3|ERROR FROM SQLITE WHILE ACCESSING FORECAST CACHE: ", 0), 0u);
        EXPECT_EQ(warnings[1], "3|The old cache file is kept as forecast_cache.db.orig");
        // The new cache works, and the old file is there as it was.
        cache->StoreForecast(MakeForecast(paris, At(2026, 1, 20, 11, 0)));
        EXPECT_NE(cache->GetDownloadTime(paris), 0);
        // Closes this cache first, so the next line reads the forecast from the file through a new
        // connection.
        cache.reset();
        EXPECT_NE(Open()->GetDownloadTime(paris), 0);
        sqlite3* kept = nullptr;
        // Opening read-only creates no file, so a missing .orig fails here instead of turning into
        // a new empty database.
        ASSERT_EQ(sqlite3_open_v2((File().string() + ".orig").c_str(), &kept, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        // The query compiles only if the old table and column are there; SQLITE_OK does not depend
        // on a row being found, and the second layout has none.
        EXPECT_EQ(sqlite3_exec(kept, keptQuery, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(kept);
        sqlite3_close(kept);
    }
}

TEST_F(ForecastCacheTest, AFileAnotherProcessHoldsLockedIsNotStartedOver) {
    Open()->StoreForecast(MakeForecast(paris, At(2026, 1, 20, 11, 0)));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // Takes the write lock at once and holds it until the ROLLBACK, so another connection cannot
    // write in between.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    // The purge at opening writes: it waits for the lock, then fails to the caller without touching the file.
    SetUtcNow(At(2026, 1, 26, 12, 0));
    // The forecast is now six days and one hour old, so the purge has a row to delete. The error
    // has to reach the caller: a lock says nothing against the file, which must not be set aside
    // as an unusable one would be.
    EXPECT_THROW(Open(), sqlite3x::database_error);
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".orig"));
    // With the clock still on 26 January, the next opening would purge the forecast and the time
    // below would be 0.
    SetUtcNow(At(2026, 1, 20, 12, 0));
    EXPECT_NE(Open()->GetDownloadTime(paris), 0);
}

TEST_F(ForecastCacheTest, TheFileAndItsLogAreTheOwnersOnly) {
    std::filesystem::create_directories(File().parent_path());
    // Creates an empty file, which SQLite accepts as an empty database. Giving it 0644 first shows
    // that opening also narrows the mode of a file that already exists.
    std::ofstream(File()).flush();
    std::filesystem::permissions(File(), std::filesystem::perms(0644));
    ForecastCachePtr cache = Open();
    cache->StoreForecast(MakeForecast(paris, At(2026, 1, 20, 11, 0)));
    // The cache must still be open here, because SQLite normally removes the -wal and -shm files
    // when the last connection closes.
    for (const std::string suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path file = File().string() + suffix;
        ASSERT_TRUE(std::filesystem::exists(file)) << suffix;
        EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << suffix;
    }
}

// A file that may not grow (the file layer refuses the writes, as a full disk does): the store fails to its caller
// and the forecast stored before stays, in this process and the next.
TEST_F(ForecastCacheTest, AFullDiskFailsTheStoreAndKeepsTheOldForecast) {
    Open()->StoreForecast(MakeForecast(paris, At(2026, 1, 20, 10, 0)));
    const std::filesystem::path file = File();
    // The size limit and the ignored signal apply to a whole process, so they are set in a child
    // and the test process stays as it was. The child opens its own cache, since a SQLite
    // connection must not be carried across a fork.
    const int status = testkit::RunInChild([&] {
        ForecastCachePtr cache(new ForecastCache(log.channel()));
        ::signal(SIGXFSZ, SIG_IGN);
        // No write may go past byte 4096 of a file, far too little for 400 points. SIGXFSZ is
        // ignored because its default action would end the child; ignored, the write fails with an
        // error that SQLite can report. The limit comes after opening, so it is the store that
        // meets it.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            cache->StoreForecast(MakeForecast(paris, At(2026, 1, 20, 11, 0), 400));
        } catch (const sqlite3x::database_error&) {
            return;
        }
        throw std::runtime_error("the store reported success");
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const ForecastInfoPtr kept = Open()->ReadForecast(paris);
    ASSERT_NE(kept, nullptr);
    // Hour 10 and 3 points mark the old forecast; the refused one had hour 11 and 400 points.
    EXPECT_EQ(kept->lastUpdate.wHour, 10);
    EXPECT_EQ(kept->forecast.size(), 3u);
}

// A writer stores forecasts of a few cities over and over, each numbered by its temperature; after the kill every
// city holds its last reported forecast or a later one, whole.
TEST_F(ForecastCacheTest, KilledWritersLoseNothingReportedSaved) {
    constexpr int kCities = 5;
    std::map<std::int64_t, int> last;  // city: the last number reported saved, over all trials
    testkit::RunKillTrials(
        [&](int trial, testkit::SavedReporter& reporter) {
            ForecastCachePtr cache(new ForecastCache(log.channel()));
            // Each trial starts a million higher, so its numbers lie above those of earlier trials
            // and a higher number means a later store. City and point count follow from n: 1000007
            // goes to city 3 with 4 points.
            for (int n = (trial + 1) * 1000000;; ++n) {
                const CitiesDatabase::City city = MakeCity(1 + n % kCities, u"City");
                ForecastInfoPtr forecast = MakeForecast(city, At(2026, 1, 20, 11, 0), 1 + n % 4);
                forecast->currentConditions.temperatureC = n;
                cache->StoreForecast(forecast);
                // Reported only after the store has returned. A kill between the two leaves a
                // newer forecast in the file than the last one reported, hence the check for "at
                // least" below.
                reporter.Saved(std::to_string(city.id) + " " + std::to_string(n));
            }
        },
        [&](const testkit::KillTrialOutcome& outcome) {
            for (const std::string& line : outcome.saved) {
                // Splits "3 1000007" at the space into city and number. Later lines overwrite
                // earlier ones, so the last report for a city stays.
                last[std::stoll(line.substr(0, line.find(' ')))] = std::stoi(line.substr(line.find(' ') + 1));
            }
            ForecastCachePtr cache = Open();
            // A file left by a killed writer must open without a warning, that is, without being
            // set aside for a new cache.
            EXPECT_TRUE(log.warnings().empty());
            for (const auto& [cityId, number] : last) {
                SCOPED_TRACE("city " + std::to_string(cityId));
                const ForecastInfoPtr read = cache->ReadForecast(MakeCity(cityId, u"City"));
                ASSERT_NE(read, nullptr);
                const int stored = read->currentConditions.temperatureC;
                EXPECT_GE(stored, number);
                // The number must belong to this city: 1000007 % 5 is 2, and so is 3 - 1. With the
                // point count below, this shows that the conditions and points come from one and
                // the same store.
                EXPECT_EQ(stored % kCities, (cityId - 1) % kCities);
                EXPECT_EQ(read->forecast.size(), static_cast<std::size_t>(1 + stored % 4));
            }
        });
}

TEST_F(ForecastCacheTest, ADeletedForecastStaysReadableToItsHolders) {
    ForecastCachePtr cache = Open();
    cache->StoreForecast(MakeForecast(paris, At(2026, 1, 20, 11, 0)));
    // The caller shares ownership of the record, so deleting takes it from the cache and the file
    // but leaves this pointer valid and its contents whole.
    const ForecastInfoPtr held = cache->ReadForecast(paris);
    cache->DeleteForecast(paris.id);
    EXPECT_EQ(held->forecast.size(), 3u);
    EXPECT_EQ(Utf8(held->currentConditions.conditionString), "Mostly Cloudy");
    EXPECT_EQ(cache->ReadForecast(paris), nullptr);
    EXPECT_EQ(cache->GetDownloadTime(paris), 0);
    EXPECT_EQ(Open()->ReadForecast(paris), nullptr);
}

TEST_F(ForecastCacheTest, AStoreThatFailsHalfwayKeepsTheOldForecast) {
    ForecastCachePtr cache = Open();
    const ForecastInfoPtr old = MakeForecast(paris, At(2026, 1, 20, 10, 0));
    cache->StoreForecast(old);
    // The trigger is added after the first store, so it stops only the second one, partway through
    // its points. The old rows can come back only if the whole store is undone as one transaction.
    Outside("CREATE TRIGGER injected BEFORE INSERT ON forecastPoints WHEN NEW.sortOrder = 2 "
            "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;");
    EXPECT_THROW(cache->StoreForecast(MakeForecast(paris, At(2026, 1, 20, 11, 0))), sqlite3x::database_error);
    // The very same pointer is expected: a failed store must not replace the record in memory
    // either.
    EXPECT_EQ(cache->ReadForecast(paris), old);
    const ForecastInfoPtr reread = Open()->ReadForecast(paris);
    ASSERT_NE(reread, nullptr);
    // Both forecasts have 3 points, so the hour is what tells the old one (10) from the failed one
    // (11).
    EXPECT_EQ(reread->lastUpdate.wHour, 10);
    EXPECT_EQ(reread->forecast.size(), 3u);
}

}  // namespace
