// "weather_svc" in a page script: loading, constants, the service's overloads, city ids and a forecast callback
// from the scripted server.

#include "shellscript/ShellScriptFixture.h"

#include "AccuWeatherDownloadThread.h"
#include "City.h"
#include "ForecastCache.h"
#include "WeatherScriptModule.h"

#include "Parvel/ShellScriptModule.h"
#include "kit/ScriptedHttpServer.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/swig/Types.h"

#include "platform/Text.h"

#include <chrono>
#include <thread>

namespace {

using Parvel::Services::CitiesDatabase;
using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

// Each test here runs page script against the module in a fresh shell state. SetUp loads the
// module and lends the script a log and a store as globals, and the script makes `service` from
// them. The download tests then write the scripted server's address into the store, hand over a
// city, start a request and pump the main dispatcher until the callback sets `result`.
class WeatherModuleTest : public shellscript::ShellScriptFixture {
protected:
    void SetUp() override {
        // The module must be registered before the `require` below can find it. TearDown puts null
        // under the same name, so the registration lasts no longer than the test.
        Parvel::RegisterServiceScriptModule("weather_svc", &luaopen_weather_svc);
        ShellScriptFixture::SetUp();
        Parvel::Services::Weather::ForecastCache::CreateFolder();
        ASSERT_EQ(Run("require 'weather_svc'"), "");
        store = new Parvel::Services::Store;
        log = application->GetLog(u"weather");
        // The last argument is the ownership flag. With false the script only borrows the log, and
        // likewise the store below, while GiveCity passes true and hands its object over.
        tarnwell::SwigScriptObject{tarnwell::swig::TypeSlot<Parvel::Log::IScopedLog>, log.get(), false}.SetGlobal(
            state, "log");
        tarnwell::SwigScriptObject{tarnwell::swig::TypeSlot<Parvel::Services::Store>, store.get(), false}.SetGlobal(
            state, "store");
    }
    void TearDown() override {
        // Clearing the globals first makes the service and the cities collectable, so they can go
        // while the log and store they were given still exist.
        Run("service = nil city = nil other = nil collectgarbage()");
        // Anything still queued for the main thread runs now, before the base class takes down the
        // application and its script state.
        application->GetMainDispatcher().ProcessAll();
        ShellScriptFixture::TearDown();
        Parvel::RegisterServiceScriptModule("weather_svc", nullptr);
    }

    // Hands the script a city of its own as the global `name`.
    void GiveCity(const std::string& code, const char* name = "city", std::int64_t id = 7) {
        // There is no delete here because the wrapper below takes the city over, and the script's
        // collector ends it.
        auto* city = new CitiesDatabase::City;
        city->id = id;
        // The code arrives as UTF-8 and the city keeps UTF-16, so the length passed on is the
        // count of converted units and not of the bytes in `code`.
        const auto units = platform::Utf8ToUtf16(code);
        city->accuweatherCode = Bstrlib::BString(units.data(), static_cast<std::int32_t>(units.size()));
        city->cityName = u"Testville";
        tarnwell::SwigScriptObject{tarnwell::swig::TypeSlot<CitiesDatabase::City>, city, true}.SetGlobal(state, name);
    }

    // Points the service at the server and waits until the script's global `result` is set.
    void UseServer(const ScriptedHttpServer& server) {
        const auto url = platform::Utf8ToUtf16(server.Url("/f?loc=%ls"));
        // This only writes the setting, and the waiting is done in AwaitResult. The tests call it
        // before the script makes its service. The %ls in the address is stored as it stands,
        // since nothing here fills it in.
        store->SetStringValue(Parvel::Services::Lifetime_Permanent,
                              Parvel::Services::Weather::AccuWeatherDownloadThread::kServerURLOverrideKey,
                              Bstrlib::BString(url.data(), static_cast<std::int32_t>(url.size())));
    }
    // An empty `result` means "not yet", so a script must set it to '' before it starts the
    // request. After 20 seconds this returns without failing, and the caller's check of `result`
    // then reports the missing answer.
    void AwaitResult() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Eval("result") == "" && std::chrono::steady_clock::now() < end) {
            // The callback can only run while this thread pumps the dispatcher, so the wait is a
            // loop of pumping and short sleeps and not one blocking wait.
            application->GetMainDispatcher().ProcessAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // These references keep alive what the script merely borrows. They are members, so they
    // outlast TearDown, where the service is dropped.
    boost::intrusive_ptr<Parvel::Services::Store> store;
    Parvel::Log::ScopedLogPtr log;
};

TEST_F(WeatherModuleTest, ConstantsAndTheServiceSurface) {
    // Eval gives text, so numbers are compared as strings. The 44 here is also the icon number the
    // server sends in AForecastAndItsParts, where it is read back as this same constant.
    EXPECT_EQ(Eval("Condition_NightMostlyCloudyWithMoreFlurries"), "44");
    EXPECT_EQ(Eval("Condition_Fog"), "11");
    EXPECT_EQ(Eval("CompassDirection_NorthNorthWest"), "15");
    EXPECT_EQ(Eval("ForecastType_TwentyFourHour"), "3");
    ASSERT_EQ(Run("service = AccuWeather(log, store)"), "");
    EXPECT_TRUE(FailsWith("service:SearchCities()", "No matching function for overloaded 'AccuWeather_SearchCities'"));
    EXPECT_TRUE(FailsWith("service:SearchCitiesInCountry('a')",
                          "No matching function for overloaded 'AccuWeather_SearchCitiesInCountry'"));
    EXPECT_TRUE(FailsWith("AccuWeather(log)", "No matching function for overloaded 'new_AccuWeather'"));
    // The colon call passes the service itself as argument 1, so the nil city is reported as
    // argument 2.
    EXPECT_TRUE(FailsWith("service:BeginGetForecast(nil, false, print)", "Invalid argument 2"));
    EXPECT_TRUE(FailsWith("service.FocusIndex = 3", "Attempt to set immutable variable: FocusIndex"));
}

TEST_F(WeatherModuleTest, CityIdsAre64BitObjectsThatCopy) {
    GiveCity("X");
    // The id reaches the script as a wrapped pointer and not as a Lua number, so the script can
    // pass it from one city to another as an object. The next line only checks that this
    // assignment is accepted.
    EXPECT_EQ(Eval("swig_type(city.id)"), "__int64 *");
    ASSERT_EQ(Run("other_id = city.id city.id = other_id city.cityName = 'Elsewhere'"), "");
    EXPECT_EQ(Eval("city.cityName"), "Elsewhere");
}

TEST_F(WeatherModuleTest, AForecastCallbackFromTheServer) {
    ScriptedHttpServer server;
    // A failed download must still end in a callback, with true as its first argument and the
    // requested city as its second.
    server.Queue(ScriptedResponse::Plain(404, {}, ""));
    UseServer(server);
    GiveCity("WM-1");
    ASSERT_EQ(Run("service = AccuWeather(log, store) result = '' "
                  "service:BeginGetForecast(city, true, function(failed, c) "
                  "kept = c result = tostring(failed) .. ':' .. c.cityName end)"),
              "");
    AwaitResult();
    EXPECT_EQ(Eval("result"), "true:Testville");
    // The callback has returned by now. Collecting before the read would expose a city that was
    // lent only for the length of the call.
    ASSERT_EQ(Run("collectgarbage()"), "");
    EXPECT_EQ(Eval("kept.cityName"), "Testville") << "the script owns the city it was called with";
}

// A downloaded forecast as the page reads it: the record is counted, its parts are views that keep it alive,
// points come out as copies, and the setters copy what they are given.
TEST_F(WeatherModuleTest, AForecastAndItsParts) {
    ScriptedHttpServer server;
    // Both day elements carry the same date, yet they must come out as one day point and one night
    // point. Nearly all the figures differ, so a swapped unit or a low taken for a high shows, and
    // -3 checks that the sign survives.
    server.Queue(ScriptedResponse::Plain(
        200, {},
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><weather><current><temp c=\"21\" f=\"70\"/>"
        "<condition icon=\"3\">Partly Sunny</condition></current><forecast>"
        "<day><date>12/15/2026</date><name>Today</name><condition icon=\"1\">Sunny</condition><low c=\"10\" "
        "f=\"50\"/><high c=\"20\" f=\"68\"/><winddir direction=\"NE\"/><windspd kph=\"12\" mph=\"7\"/><uvi>5</uvi>"
        "</day><day><date>12/15/2026</date><name>Tonight</name><condition icon=\"44\">More Flurries</condition>"
        "<low c=\"-3\" f=\"27\"/><high c=\"1\" f=\"34\"/><winddir direction=\"NNW\"/><windspd kph=\"20\" mph=\"12\"/>"
        "<uvi>0</uvi></day></forecast></weather>"));
    UseServer(server);
    GiveCity("WM-2");
    // This city differs from the first in both code and id (8 against 7), so looking up its
    // forecast must give nil although one is cached for `city`.
    GiveCity("WM-3", "other", 8);
    // Level 2 in the error call makes the message point at the line that called `eq`, not at the
    // helper itself.
    ASSERT_EQ(Run("service = AccuWeather(log, store) result = '' "
                  "eq = function(a, b, what) if a ~= b then error((what or 'value') .. ': ' .. tostring(a) .. "
                  "' ~= ' .. tostring(b), 2) end end "
                  "service:BeginGetForecast(city, true, function(failed, c) result = tostring(failed) end)"),
              "");
    AwaitResult();
    // This stops the test early, because without a forecast the script below would fail on a nil
    // record and hide the real cause.
    ASSERT_EQ(Eval("result"), "false");
    // Run returns the error text, so the first failing `eq` ends the script and becomes the test's
    // message. With two points the valid indexes are 0 and 1, hence the errors at 2. Raising highC
    // to 99 on the copy leaves the front at 20, and only __setitem at index 1 brings 99 into the
    // record. `points` is a view, so clear, push_back and pop_back work on the record's own
    // vector.
    EXPECT_EQ(Run(R"lua(
        eq(service:GetForecast(other), nil, "no forecast")
        local info = service:GetForecast(city)
        eq(swig_type(info), "Parvel::Services::Weather::ForecastInfo *")
        eq(info.city.cityName, "Testville")
        eq(swig_type(info.lastUpdate), "Parvel::Services::Time *")
        eq(info.lastUpdate.IsValid, true, "the download time")
        local now = info.currentConditions
        eq(now.condition, Condition_PartlySunny)
        eq(now.conditionString, "Partly Sunny")
        eq(now.temperatureC .. "/" .. now.temperatureF, "21/70")

        local points = info.forecast
        eq(points:size(), 2)
        eq(points:empty(), false)
        local day, night = points:front(), points:__getitem(points:size() - 1)
        eq(day.type, ForecastType_Day)
        eq(day.condition, Condition_Sunny)
        eq(day.highC .. "/" .. day.highF .. " " .. day.lowC .. "/" .. day.lowF, "20/68 10/50")
        eq(day.windDirection, CompassDirection_NorthEast)
        eq(day.windSpeedKPH .. "/" .. day.windSpeedMPH .. " " .. day.UVIndex, "12/7 5")
        eq(night.type, ForecastType_Night)
        eq(night.condition, Condition_NightMostlyCloudyWithMoreFlurries)
        eq(night.conditionString, "More Flurries")
        eq(night.lowC, -3)
        eq(night.windDirection, CompassDirection_NorthNorthWest)
        eq(swig_equals(points:back(), night), false, "each read is a new copy")

        local ok, err = pcall(points.__getitem, points, points:size())
        eq(err, "SWIG_IndexError:in vector::__getitem__()")
        ok, err = pcall(points.__setitem, points, 2, day)
        eq(err, "SWIG_IndexError:in vector::__setitem__()")

        -- Copies: changing what was read or given leaves the record as it was.
        day.highC = 99
        eq(info.forecast:front().highC, 20)
        points:__setitem(1, day)
        eq(info.forecast:back().highC, 99, "__setitem copies into the record's vector")
        other.cityName = "Elsewhere"
        info.city = other
        other.cityName = "Changed"
        eq(info.city.cityName, "Elsewhere", "setting city copies")
        local stamp = info.lastUpdate
        info.lastUpdate = stamp
        eq(info.lastUpdate:GetYear(), stamp:GetYear())

        -- Parts stay valid while the script holds them, whatever happens to the record's other holders.
        service:ClearCache(city)
        eq(service:GetForecast(city), nil, "the cache forgot it")
        info = nil
        collectgarbage()
        eq(now.temperatureC, 21, "a part keeps its record")
        eq(points:size(), 2)
        points:clear()
        eq(points:empty(), true)
        for _, name in ipairs({"front", "back", "pop_back"}) do
            ok, err = pcall(points[name], points)
            eq(err, "SWIG_IndexError:in vector::" .. name .. "()")
        end
        points:push_back(night)
        eq(points:size(), 1)
        points:pop_back()
        eq(points:size(), 0)
        eq(points:max_size() > 0, true)
    )lua"),
              "");
}

}  // namespace
