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

class WeatherModuleTest : public shellscript::ShellScriptFixture {
protected:
    void SetUp() override {
        Parvel::RegisterServiceScriptModule("weather_svc", &luaopen_weather_svc);
        ShellScriptFixture::SetUp();
        Parvel::Services::Weather::ForecastCache::CreateFolder();
        ASSERT_EQ(Run("require 'weather_svc'"), "");
        store = new Parvel::Services::Store;
        log = application->GetLog(u"weather");
        tarnwell::SwigScriptObject{tarnwell::swig::TypeSlot<Parvel::Log::IScopedLog>, log.get(), false}.SetGlobal(
            state, "log");
        tarnwell::SwigScriptObject{tarnwell::swig::TypeSlot<Parvel::Services::Store>, store.get(), false}.SetGlobal(
            state, "store");
    }
    void TearDown() override {
        Run("service = nil city = nil collectgarbage()");
        application->GetMainDispatcher().ProcessAll();
        ShellScriptFixture::TearDown();
        Parvel::RegisterServiceScriptModule("weather_svc", nullptr);
    }

    // Hands the script a city of its own as the global `city`.
    void GiveCity(const std::string& code) {
        auto* city = new CitiesDatabase::City;
        city->id = 7;
        const auto units = platform::Utf8ToUtf16(code);
        city->accuweatherCode = Bstrlib::BString(units.data(), static_cast<std::int32_t>(units.size()));
        city->cityName = u"Testville";
        tarnwell::SwigScriptObject{tarnwell::swig::TypeSlot<CitiesDatabase::City>, city, true}.SetGlobal(state, "city");
    }

    boost::intrusive_ptr<Parvel::Services::Store> store;
    Parvel::Log::ScopedLogPtr log;
};

TEST_F(WeatherModuleTest, ConstantsAndTheServiceSurface) {
    EXPECT_EQ(Eval("Condition_NightMostlyCloudyWithMoreFlurries"), "44");
    EXPECT_EQ(Eval("Condition_Fog"), "11");
    EXPECT_EQ(Eval("CompassDirection_NorthNorthWest"), "15");
    EXPECT_EQ(Eval("ForecastType_TwentyFourHour"), "3");
    ASSERT_EQ(Run("service = AccuWeather(log, store)"), "");
    EXPECT_TRUE(FailsWith("service:SearchCities()", "No matching function for overloaded 'AccuWeather_SearchCities'"));
    EXPECT_TRUE(FailsWith("service:SearchCitiesInCountry('a')",
                          "No matching function for overloaded 'AccuWeather_SearchCitiesInCountry'"));
    EXPECT_TRUE(FailsWith("AccuWeather(log)", "No matching function for overloaded 'new_AccuWeather'"));
    EXPECT_TRUE(FailsWith("service:BeginGetForecast(nil, false, print)", "Invalid argument 2"));
    EXPECT_TRUE(FailsWith("service.FocusIndex = 3", "Attempt to set immutable variable: FocusIndex"));
}

TEST_F(WeatherModuleTest, CityIdsAre64BitObjectsThatCopy) {
    GiveCity("X");
    EXPECT_EQ(Eval("swig_type(city.id)"), "__int64 *");
    ASSERT_EQ(Run("other_id = city.id city.id = other_id city.cityName = 'Elsewhere'"), "");
    EXPECT_EQ(Eval("city.cityName"), "Elsewhere");
}

TEST_F(WeatherModuleTest, AForecastCallbackFromTheServer) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(404, {}, ""));
    const auto url = platform::Utf8ToUtf16(server.Url("/f?loc=%ls"));
    store->SetStringValue(Parvel::Services::Lifetime_Permanent,
                          Parvel::Services::Weather::AccuWeatherDownloadThread::kServerURLOverrideKey,
                          Bstrlib::BString(url.data(), static_cast<std::int32_t>(url.size())));
    GiveCity("WM-1");
    ASSERT_EQ(Run("service = AccuWeather(log, store) result = '' "
                  "service:BeginGetForecast(city, true, function(failed, c) "
                  "kept = c result = tostring(failed) .. ':' .. c.cityName end)"),
              "");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Eval("result") == "" && std::chrono::steady_clock::now() < end) {
        application->GetMainDispatcher().ProcessAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Eval("result"), "true:Testville");
    ASSERT_EQ(Run("collectgarbage()"), "");
    EXPECT_EQ(Eval("kept.cityName"), "Testville") << "the script owns the city it was called with";
}

}  // namespace
