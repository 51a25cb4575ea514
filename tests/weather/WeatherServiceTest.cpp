// The forecast download queue and the weather service against a scripted forecast server.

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

namespace {

using namespace Parvel::Services;
using Parvel::Services::Weather::AccuWeather;
using Parvel::Services::Weather::AccuWeatherDownloadThread;
using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;
using City = CitiesDatabase::City;

const std::string kForecast =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><weather><current><temp c=\"21\" f=\"70\"/><condition icon=\"3\">"
    "Partly Sunny</condition></current><forecast><day><date>12/15/2026</date><name>Tuesday</name><condition "
    "icon=\"1\">Sunny</condition><low c=\"10\" f=\"50\"/><high c=\"20\" f=\"68\"/><winddir direction=\"NE\"/>"
    "<windspd kph=\"12\" mph=\"7\"/><uvi>5</uvi></day></forecast></weather>";

Bstrlib::BString Text(const std::string& text) {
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
        s_log = new weathertest::LogLines(u"Weather");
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

    static testkit::ScopedDeviceRoot* root_;
    static int s_suffix;
    static weathertest::LogLines* s_log;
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

testkit::ScopedDeviceRoot* WeatherServiceTest::root_ = nullptr;
int WeatherServiceTest::s_suffix = 0;
weathertest::LogLines* WeatherServiceTest::s_log = nullptr;

bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(WeatherServiceTest, DownloadsEndInTheStatusItem) {
    struct Case {
        const char* name;
        std::vector<ScriptedResponse> answers;
        std::size_t requests;
        std::vector<std::int32_t> statuses;
        bool failed;
        const char* logLine;
    };
    const auto ok = ScriptedResponse::Plain(200, {}, kForecast);
    const auto empty = ScriptedResponse::Plain(200, {}, "");
    const auto junk = ScriptedResponse::Plain(200, {}, "<html>no forecast</html>");
    const Case cases[] = {
        {"a forecast", {ok}, 1, {1, 2, 3, 0}, false, nullptr},
        {"404", {ScriptedResponse::Plain(404, {}, kForecast)}, 1, {1, 2, 4}, true, nullptr},
        {"four empty bodies", {empty, empty, empty, empty}, 4, {1, 2, 4}, true, "3|Error downloading forecast for "},
        {"empty, then a forecast", {empty, ok}, 2, {1, 2, 3, 0}, false, nullptr},
        {"not a forecast", {junk, junk, junk, junk}, 4, {1, 2, 4}, true, "3|Error downloading forecast for(1) "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpServer server;
        for (const auto& answer : c.answers) {
            server.Queue(answer);
        }
        SetServer(server.Url("/forecast?loc=%ls"));
        auto& service = Service();
        const City city = MakeCity("C");
        auto& statuses = Watch(city);
        service.BeginGetForecast(city, false, Callback("c"));
        ASSERT_TRUE(PumpUntil([&] { return Calls() != ""; }));
        EXPECT_EQ(Calls(), c.failed ? "c=true" : "c=false");
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_EQ(server.Requests().size(), c.requests);
        EXPECT_EQ(server.Requests()[0].target, "/forecast?loc=" + platform::Utf16ToUtf8(std::u16string_view(
                                                   city.accuweatherCode.data(), city.accuweatherCode.length())));
        if (c.logLine != nullptr) {
            EXPECT_TRUE(HasLine(log_.lines(), c.logLine));
        }
        EXPECT_EQ(service.GetForecast(city) != nullptr, !c.failed);
        testkit::Eval(state_.get(), "calls = ''");
    }
}

TEST_F(WeatherServiceTest, TheTemplateIsReplacedNeverFormatted) {
    SetServer(server_.Url("/fixed%d%s?x=%%"));
    auto& service = Service();
    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    const City city = MakeCity("T");
    service.BeginGetForecast(city, false, Callback("t"));
    ASSERT_TRUE(PumpUntil([&] { return Calls() != ""; }));
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(server_.Requests()[0].target, "/fixed%d%s?x=%%");
    EXPECT_EQ(AccuWeatherDownloadThread::Instance().BuildRequestURL(u"a%lsb"), Text(server_.Url("/fixed%d%s?x=%%")));
}

TEST_F(WeatherServiceTest, WithoutAServerADownloadFailsAtOnce) {
    store_->SetStringValue(Lifetime_Permanent, AccuWeatherDownloadThread::kServerURLOverrideKey, u"");
    auto& service = Service();
    const City city = MakeCity("U");
    auto& statuses = Watch(city);
    service.BeginGetForecast(city, false, Callback("u"));
    EXPECT_EQ(statuses, (std::vector<std::int32_t>{1, 2, 4}));
    dispatcher_.ProcessAll();
    EXPECT_EQ(Calls(), "u=true");
    EXPECT_TRUE(HasLine(log_.warnings(), "No forecast server configured"));
}

TEST_F(WeatherServiceTest, CachedForcedAndRefusedRequests) {
    auto& service = Service();
    const City city = MakeCity("K");
    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    service.BeginGetForecast(city, false, Callback("first"));
    ASSERT_TRUE(PumpUntil([&] { return Calls() != ""; }));

    service.BeginGetForecast(city, false, Callback("cached"));
    EXPECT_EQ(Calls(), "first=false cached=false") << "a cached city is answered before the call returns";

    store_->SetIntValue(Lifetime_Permanent, u"Data.AutoDownloadOff", 1);
    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    service.BeginGetForecast(city, true, Callback("forced"));
    ASSERT_TRUE(PumpUntil([&] { return Calls().find("forced") != std::string::npos; }));
    EXPECT_EQ(server_.Requests().size(), 2u);

    const City other = MakeCity("O");
    service.BeginGetForecast(other, false, Callback("off"));
    EXPECT_EQ(Calls(), "first=false cached=false forced=false off=true");
    EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(WeatherServiceTest, RoamingNeedsThePermission) {
    platform::HKEY key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, u"System\\State\\Phone", &key, nullptr), 0);
    const platform::DWORD roaming = 0x200;
    platform::RegSetValueEx(key, u"Status", platform::REG_DWORD, reinterpret_cast<const platform::BYTE*>(&roaming),
                            sizeof(roaming));
    platform::RegCloseKey(key);
    auto& service = Service();
    EXPECT_TRUE(service.IsRoaming());
    service.BeginGetForecast(MakeCity("R"), false, Callback("refused"));
    EXPECT_EQ(Calls(), "refused=true");
    EXPECT_TRUE(server_.Requests().empty());

    store_->SetIntValue(Lifetime_Permanent, u"Data.DownloadWhenRoaming", 1);
    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    service.BeginGetForecast(MakeCity("R"), false, Callback("allowed"));
    ASSERT_TRUE(PumpUntil([&] { return Calls().find("allowed") != std::string::npos; }));
    EXPECT_EQ(Calls(), "refused=true allowed=false");
}

TEST_F(WeatherServiceTest, OneDownloadServesEveryRequestOfACity) {
    auto& first = Service();
    auto& second = Service();
    const City city = MakeCity("S");
    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    first.BeginGetForecast(city, false, Callback("a"));
    first.BeginGetForecast(city, false, Callback("dropped"));
    second.BeginGetForecast(city, false, Callback("b"));
    ASSERT_TRUE(PumpUntil([&] { return Calls().size() >= std::string("a=false b=false").size(); }));
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(Calls(), "a=false b=false");
    EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(WeatherServiceTest, CancellingSparesOtherDownloadsAndOtherObjects) {
    using std::chrono::milliseconds;
    ScriptedHttpServer other;
    other.Queue({{{milliseconds(300), "HTTP/1.1 200 X\r\nContent-Length: 2\r\n\r\nok"}}, true});
    HTTP::MemoryWebRequest unrelated(AccuWeatherDownloadThread::Instance().GetClient(), tarnwell::WebURL(Text(other.Url())));
    HTTP::Status::Value unrelatedStatus = HTTP::Status::Prewaiting;
    unrelated.Submit([&](HTTP::RequestID, HTTP::Status::Value s) { unrelatedStatus = s; });

    server_.Queue({{{milliseconds(300), "HTTP/1.1 200 X\r\nContent-Length: 0\r\n\r\n"}}, true});
    auto& canceller = Service();
    auto& bystander = Service();
    const City mine = MakeCity("M");
    const City shared = MakeCity("H");
    canceller.BeginGetForecast(mine, false, Callback("mine"));
    bystander.BeginGetForecast(shared, false, Callback("bystander"));
    canceller.CancelAllRequests();
    EXPECT_EQ(Status(mine), 0);
    EXPECT_EQ(Status(shared), 0) << "a city whose request was dropped is not left queued for ever";
    ASSERT_TRUE(PumpUntil([&] { return HTTP::IsFinal(unrelatedStatus); }));
    EXPECT_EQ(unrelatedStatus, HTTP::Status::Completed);
    Pump(milliseconds(100));
    EXPECT_EQ(Calls(), "bystander=true") << "a download ended by a cancel did not bring a forecast";

    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    bystander.BeginGetForecast(shared, false, Callback("again"));
    ASSERT_TRUE(PumpUntil([&] { return Calls().find("again") != std::string::npos; }));
    EXPECT_EQ(Calls(), "bystander=true again=false");
}

TEST_F(WeatherServiceTest, ADestroyedServiceRunsNoCallback) {
    auto* service = &Service();
    const City city = MakeCity("D");
    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    service->BeginGetForecast(city, false, Callback("gone"));
    // One dispatcher step at a time, so the service dies with its callback posted but not yet run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Status(city) != 0 && std::chrono::steady_clock::now() < end) {
        dispatcher_.ProcessOne();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(Status(city), 0);
    services_.clear();
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(ScriptReferences(), 0) << "the dropped post released its callback";
}

}  // namespace
