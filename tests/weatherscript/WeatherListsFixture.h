#pragma once
// A headless list movie (shellscript::ListsMovie) whose state also has "weather_svc", over the shared cities
// fixture (with its countries table): the globals `log` and `store` for the service, and `service`, an
// AccuWeather made from them. The test's thread is the main dispatcher's.

#include "shellscript/ListsMovie.h"

#include "CitiesDatabase.h"
#include "CitiesDbGenerator.h"
#include "ForecastCache.h"
#include "WeatherScriptModule.h"

#include "Log/LogManager.h"
#include "Log/Logger.h"
#include "Store/Store.h"
#include "kit/TempRegistry.h"
#include "tarnwell/ProcessWide.h"
#include "tarnwell/ThreadDispatcher.h"

#include "platform/LocaleFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace weatherscript {

class WeatherListsFixture : public shellscript::ListsMovie {
protected:
    void SetUp() override {
        ListsMovie::SetUp();
        platform::locale_simulation::SetDefaultLocales(platform::kLocaleEnglishUnitedStates,
                                                       platform::kLocaleEnglishUnitedStates);
        std::ifstream sql(PARVEL_CITIES_SQL, std::ios::binary);
        const std::filesystem::path folder = root() / "orvo" / "databases";
        std::filesystem::create_directories(folder);
        citiesdb::Generate(std::string(std::istreambuf_iterator<char>(sql), {}), folder / "cities.db",
                           citiesdb::Countries::Keep);
        Parvel::Services::CitiesDatabase().Open();
        Parvel::Services::Weather::ForecastCache::CreateFolder();
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher_);

        luaopen_weather_svc(L());
        lua_settop(L(), 0);
        Global("log", log_.get());
        Global("store", store_.get());
        ASSERT_EQ(Run("service = AccuWeather(log, store)"), "");
    }
    void TearDown() override {
        ASSERT_EQ(Run("list:SetGenerator(nil) list:SetLayout(nil) service = nil collectgarbage()"), "");
        // The service lent the forecast queue and its cache this test's log, store and device root: they end
        // here, as they do with an application, so no later test meets them.
        tarnwell::process_wide::EndAll();
        ListsMovie::TearDown();
        dispatcher_.ProcessAll();
        CThreadDispatcher::UnregisterMainDispatcher();
        Parvel::Services::CitiesDatabase::Close();
    }

    testkit::TempRegistry registry_;
    CThreadDispatcher dispatcher_;
    Log::LogManager logs_;
    Log::ScopedLogPtr log_{new Log::Logger(logs_, Bstrlib::BString(u"Weather"))};
    boost::intrusive_ptr<Parvel::Services::Store> store_{new Parvel::Services::Store};
};

}  // namespace weatherscript
