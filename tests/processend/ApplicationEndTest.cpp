// The application ends the process-wide services before its log and its dispatcher go: a forecast download
// stalled in the middle of its body is cancelled while everything it reports to lives, and nothing is left for
// the exit handlers to end after the application has gone (the shell's `--close` destroys the application in
// `main`, before them). The ends run in a child process, so that its exit handlers run under the sanitizers.

#include "AccuWeather.h"
#include "AccuWeatherDownloadThread.h"
#include "ForecastCache.h"
#include "IconLoader.h"
#include "RegistrySync.h"

#include "kit/ScopedDeviceRoot.h"
#include "kit/ScriptedHttpServer.h"
#include "kit/TempRegistry.h"

#include "Log/ILogSink.h"
#include "Parvel/Application.h"
#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/lua/LuaState.h"

#include "platform/Text.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Parvel::Services::CitiesDatabase;
using Parvel::Services::Weather::AccuWeather;
using Parvel::Services::Weather::AccuWeatherDownloadThread;

Bstrlib::BString Text(const std::string& text) {
    const std::u16string units = platform::Utf8ToUtf16(text);
    return Bstrlib::BString(units.data(), static_cast<std::int32_t>(units.size()));
}

// Remembers whether a line holding `wanted` went out on any channel.
class LineWatch final : public Log::ILogSink {
public:
    explicit LineWatch(std::string wanted) : wanted_(std::move(wanted)) {}
    void Write(boost::posix_time::ptime, Log::Level, Bstrlib::BString, Bstrlib::BString text) override {
        const std::string line =
            platform::Utf16ToUtf8(std::u16string_view(text.data(), static_cast<std::size_t>(text.length())));
        if (line.find(wanted_) != std::string::npos) seen_ = true;
    }
    bool Seen() const { return seen_; }

private:
    std::string wanted_;
    bool seen_ = false;
};

// A forecast whose first 400 bytes come at once and whose rest waits behind a gate that never opens.
testkit::ScriptedResponse StalledMidBody(const std::shared_ptr<testkit::ScriptedGate>& never) {
    testkit::ScriptedResponse response;
    response.steps.emplace_back(0ms, "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n" + std::string(400, '<'));
    response.steps.emplace_back(0ms, std::string(3600, '>'), never);
    return response;
}

// As the shell's `main` does after `--close`: the application that Instance made is destroyed while a download
// of the weather page is stalled mid-body and other services have work of their own: the icon loader's thread
// waits for requests to post to the application's dispatcher, the registry sync worker has a refresh asked for. The queue's own
// log lines ("onstatuschange <id> 6") show that the body is being read.
void EndTheApplicationWithADownloadStalled() {
    testkit::ScopedDeviceRoot root;
    testkit::TempRegistry registry;
    Parvel::Services::Weather::ForecastCache::CreateFolder();
    const auto never = std::make_shared<testkit::ScriptedGate>();
    testkit::ScriptedHttpServer server;
    server.Queue(StalledMidBody(never));

    Parvel::Application& application = Parvel::Application::Instance();
    application.GetStore()->SetStringValue(Parvel::Services::Lifetime_Permanent,
                                           AccuWeatherDownloadThread::kServerURLOverrideKey,
                                           Text(server.Url("/forecast?loc=%ls")));
    LineWatch receiving("onstatuschange 1 6");
    const Log::ScopedLogPtr watched = application.GetLog(Bstrlib::BString(u"test"));
    watched->AddSink(&receiving);
    {
        const tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
        luaL_loadstring(state.get(), "return function() end");
        lua_call(state.get(), 0, 1);
        const tarnwell::LuaObjectRef callback(state.get(), -1);
        lua_pop(state.get(), 1);
        // The weather page's service: it goes with the page's script state, before the application.
        AccuWeather weather(application.GetLog(Bstrlib::BString(u"Weather")), application.GetStore());
        CitiesDatabase::City city;
        city.id = 1;
        city.cityName = Text("Stalled");
        city.accuweatherCode = Text("S-1");
        weather.BeginGetForecast(city, true, callback);
        Orvo::Services::Launcher::IconLoader::Instance();
        Parvel::Services::RequestRegistrySync();
        const auto guard = std::chrono::steady_clock::now() + 60s;
        while (!receiving.Seen() && std::chrono::steady_clock::now() < guard) {
            application.GetMainDispatcher().ProcessAll();
            std::this_thread::sleep_for(1ms);
        }
        if (!receiving.Seen()) std::_Exit(2);
    }
    watched->RemoveSink(&receiving);
    Parvel::Application::DestroyInstance();
}

TEST(ApplicationEndTest, ADownloadStalledMidBodyEndsWithTheApplication) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EndTheApplicationWithADownloadStalled();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
