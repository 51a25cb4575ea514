// "weather_svc"'s script surface against the listing kept in data/weather_surface.txt (its classes with their
// members, its types that carry another module's class or none, and the constants it adds to the globals of a
// state that has the engine's and the core module), and a sweep of every member of its classes with awkward
// arguments: each call returns or raises a text error (the sanitizers watch memory).

#include "WeatherListsFixture.h"

#include "AccuWeatherDownloadThread.h"
#include "Forecast.h"

#include "Parvel/ShellScriptModule.h"
#include "kit/DebugOutputCapture.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"
#include "ondrel/ScriptModule.h"
#include "tarnwell/lua/LuaState.h"

#include <set>
#include <string>

namespace {

TEST(WeatherSurfaceListing, MatchesTheKeptListing) {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* L = state.get();
    luaL_openlibs(L);
    luaopen_ondrel(L);
    luaopen_shell(L);
    const std::set<std::string> earlierGlobals = testkit::GlobalNames(L);
    luaopen_weather_svc(L);
    testkit::ExpectModuleListing(L, "AccuWeather", earlierGlobals,
                                 std::string(PARVEL_TEST_DATA) + "/weather_surface.txt");
}

// Objects of every class: a forecast kept in the cache for the first search hit, so that its parts exist too.
const char* const kSettings = R"lua(
local city = service:SearchCities("Ab"):GetItem(0)
assert(service:GetForecast(city).forecast:size() == 2, "the kept forecast")
return {
    makers = {
        AccuWeather = function() return AccuWeather(log, store) end,
        City = function() return service:SearchCities("Ab"):GetItem(0) end,
        icollection_city = function() return service:SearchCities("") end,
        QueryResult = function() return service:SearchCities("") end,
        CountryQueryResult = function() return service:GetCountryList() end,
        ForecastInfo = function() return service:GetForecast(city) end,
        CurrentConditions = function() return service:GetForecast(city).currentConditions end,
        ForecastPoint = function() return service:GetForecast(city).forecast:front() end,
        vector_forecastpoint = function() return service:GetForecast(city).forecast end,
        ItemGeneratorBaseCity = function() return LibraryGeneratorCity(service:GetCountryList(), nil, "", 0) end,
        LibraryGeneratorCity = function() return LibraryGeneratorCity(service:GetCountryList(), nil, "", 0) end,
    },
    other = function(class) return Vector3() end,
}
)lua";

using WeatherSweep = weatherscript::WeatherListsFixture;

TEST_F(WeatherSweep, EveryMemberTakesAwkwardArguments) {
    using namespace Parvel::Services;
    const swig_module_info* module = testkit::ModuleDeclaringClass(L(), "AccuWeather");
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(testkit::DeclaredClassNames(*module).count("vector_forecastpoint"), 1U);

    Weather::ForecastInfoPtr forecast(new Weather::ForecastInfo);
    forecast->city.id = 1;
    forecast->forecast.resize(2);
    Weather::AccuWeatherDownloadThread::Instance().GetForecastCache()->StoreForecast(forecast);

    const testkit::DebugOutputCapture quiet;  // the letter index's trace lines, thousands of them
    EXPECT_EQ(testkit::SweepModule(L(), "AccuWeather", kSettings), "");
    Weather::AccuWeatherDownloadThread::Instance().GetForecastCache()->DeleteForecast(1);
}

}  // namespace
