#pragma once
// The weather service's tests against a scripted forecast server: one device root and one log for the whole
// suite (the queue and its forecast cache live as long as the process), a fresh registry, settings store and
// main dispatcher for each test, services made on demand, cities with codes of their own, and script callbacks
// that append "tag=failed" to the script global `calls`.

#include "AccuWeather.h"
#include "AccuWeatherDownloadThread.h"
#include "ForecastCache.h"
#include "LogLines.h"

#include "HTTP/MemoryWebRequest.h"
#include "kit/DebugOutputCapture.h"
#include "kit/LuaEval.h"
#include "kit/ScopedDeviceRoot.h"
#include "kit/ScriptedHttpServer.h"
#include "kit/TempRegistry.h"
#include "time/TimeFixture.h"

#include "Connection/ConnectionManager.h"
#include "tarnwell/ThreadDispatcher.h"
#include "tarnwell/lua/LuaState.h"

#include "platform/Registry.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace weathertest {

using namespace Parvel::Services;
using Parvel::Services::Weather::AccuWeather;
using Parvel::Services::Weather::AccuWeatherDownloadThread;
using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;
using City = CitiesDatabase::City;

inline const std::string kForecast =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><weather><current><temp c=\"21\" f=\"70\"/><condition icon=\"3\">"
    "Partly Sunny</condition></current><forecast><day><date>12/15/2026</date><name>Tuesday</name><condition "
    "icon=\"1\">Sunny</condition><low c=\"10\" f=\"50\"/><high c=\"20\" f=\"68\"/><winddir direction=\"NE\"/>"
    "<windspd kph=\"12\" mph=\"7\"/><uvi>5</uvi></day></forecast></weather>";

inline Bstrlib::BString Text(const std::string& text) {
    const auto units = platform::Utf8ToUtf16(text);
    return Bstrlib::BString(units.data(), static_cast<std::int32_t>(units.size()));
}

// Records every value written into one city's status item.
class StatusRecorder final : public tarnwell::detail::IListener<void()> {
public:
    StatusRecorder(Store& store, Bstrlib::BString key, std::vector<std::int32_t>* values)
        : store_(&store), key_(std::move(key)), values_(values) {}
    void Invoke() override { values_->push_back(store_->GetIntValue(Lifetime_Application, key_)); }
    std::unique_ptr<IListener> Clone() const override { return std::make_unique<StatusRecorder>(*this); }
    tarnwell::detail::ListenerKind Kind() const override { return tarnwell::detail::ListenerKind::Function; }
    bool Equals(const IListener& other) const override { return &other == this; }
    std::size_t Hash() const override { return std::hash<const IListener*>{}(this); }

private:
    Store* store_;
    Bstrlib::BString key_;
    std::vector<std::int32_t>* values_;
};

class WeatherServiceTest : public timetest::TimeFixture {
protected:
    // One device root for the suite: the queue and its forecast cache live as long as the process.
    static void SetUpTestSuite() {
        root_ = new testkit::ScopedDeviceRoot;
        Weather::ForecastCache::CreateFolder();
        // Made once: a repeated run sets the suite up again, and a second channel would lose the first.
        if (s_log == nullptr) s_log = new weathertest::LogLines(u"Weather");
    }
    // The queue keeps the channels it was given (its cache for good), so the lines outlive every test.
    static void TearDownTestSuite() {
        delete root_;
        root_ = nullptr;
    }

    WeatherServiceTest() {
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher_);
        store_ = new Store;
        SetServer(server_.Url("/forecast?loc=%ls"));
        testkit::Eval(state_.get(), "calls = '' function record(tag) return function(failed, city) calls = calls .. "
                                    "(calls == '' and '' or ' ') .. tag .. '=' .. (failed and 'true' or 'false') "
                                    "end end");
    }
    ~WeatherServiceTest() override {
        services_.clear();
        for (const auto& city : cities_) {
            AccuWeatherDownloadThread::Instance().GetForecastCache()->DeleteForecast(city.id);
        }
        AccuWeatherDownloadThread::Instance().CancelAll();
        Pump(std::chrono::milliseconds(50));
        for (int i = 0; i < 2000 && ConnectionManager::EstablishingThreads() != 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        dispatcher_.ProcessAll();
        CThreadDispatcher::UnregisterMainDispatcher();
    }

    void SetServer(const std::string& url) {
        store_->SetStringValue(Lifetime_Permanent, AccuWeatherDownloadThread::kServerURLOverrideKey, Text(url));
    }

    AccuWeather& Service() {
        services_.push_back(std::make_unique<AccuWeather>(log_.channel(), store_));
        return *services_.back();
    }

    City MakeCity(const std::string& code) {
        City city;
        city.id = static_cast<std::int64_t>(cities_.size()) + 1000 * ++s_suffix;
        city.cityName = Text("City " + code);
        city.accuweatherCode = Text(code + "-" + std::to_string(s_suffix));
        cities_.push_back(city);
        return city;
    }

    std::vector<std::int32_t>& Watch(const City& city) {
        auto& values = statuses_[city.accuweatherCode];
        store_->GetValueChangedEvent(Lifetime_Application, AccuWeatherDownloadThread::kDownloadStatusPrefix +
                                                               city.accuweatherCode)
            ->Connect(std::make_unique<StatusRecorder>(
                *store_, AccuWeatherDownloadThread::kDownloadStatusPrefix + city.accuweatherCode, &values));
        return values;
    }

    tarnwell::LuaObjectRef Callback(const std::string& tag) {
        lua_State* state = state_.get();
        lua_getglobal(state, "record");
        lua_pushstring(state, tag.c_str());
        lua_call(state, 1, 1);
        tarnwell::LuaObjectRef function(state, -1);
        lua_pop(state, 1);
        return function;
    }

    std::string Calls() {
        return testkit::Eval(state_.get(), "return calls");
    }

    // The values that native handles keep alive in the script state.
    int ScriptReferences() {
        lua_State* state = state_.get();
        lua_getfield(state, LUA_REGISTRYINDEX, "__tarn_LuaObjectTable");
        int count = 0;
        if (lua_istable(state, -1)) {
            lua_pushnil(state);
            while (lua_next(state, -2) != 0) {
                ++count;
                lua_pop(state, 1);
            }
        }
        lua_pop(state, 1);
        return count;
    }

    std::int32_t Status(const City& city) { return AccuWeatherDownloadThread::Instance().GetDownloadStatus(city); }

    void Pump(std::chrono::milliseconds duration) {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            dispatcher_.ProcessAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    template <class Condition>
    bool PumpUntil(Condition condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            dispatcher_.ProcessAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static inline testkit::ScopedDeviceRoot* root_ = nullptr;
    static inline int s_suffix = 0;
    static inline weathertest::LogLines* s_log = nullptr;
    testkit::DebugOutputCapture debugOutput_;  // the transport's per-status lines
    testkit::TempRegistry registry_;
    CThreadDispatcher dispatcher_;
    ScriptedHttpServer server_;
    boost::intrusive_ptr<Store> store_;
    weathertest::LogLines& log_ = *s_log;
    tarnwell::LuaStatePtr state_{tarnwell::NewLuaState()};
    std::vector<City> cities_;
    std::map<Bstrlib::BString, std::vector<std::int32_t>> statuses_;
    std::vector<std::unique_ptr<AccuWeather>> services_;
};

}  // namespace weathertest
