// The forecast queue's cost: 100 cities downloaded through the queue (status items in the settings store, the
// forecast parsed and kept in the cache) against the same 100 requests sent straight to the HTTP client, both
// answered by the test kit's local server with the same forecast document. The ratio of the two is the
// queue's overhead per download.

#include "AccuWeatherDownloadThread.h"
#include "City.h"
#include "ForecastCache.h"

#include "HTTP/MemoryWebRequest.h"
#include "Log/LogManager.h"
#include "Log/Logger.h"
#include "Store/Store.h"
#include "kit/DebugOutputCapture.h"
#include "kit/ScopedDeviceRoot.h"
#include "kit/ScriptedHttpServer.h"
#include "tarnwell/ThreadDispatcher.h"

#include "platform/Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Parvel::Services::CitiesDatabase;
using Parvel::Services::Weather::AccuWeatherDownloadThread;

constexpr int kCities = 100;

const std::string kForecast =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><weather><current><temp c=\"21\" f=\"70\"/><condition icon=\"3\">"
    "Partly Sunny</condition></current><forecast><day><date>12/15/2026</date><name>Today</name><condition "
    "icon=\"1\">Sunny</condition><low c=\"10\" f=\"50\"/><high c=\"20\" f=\"68\"/><winddir direction=\"NE\"/>"
    "<windspd kph=\"12\" mph=\"7\"/><uvi>5</uvi></day><day><date>12/15/2026</date><name>Tonight</name>"
    "<condition icon=\"33\">Clear</condition><low c=\"4\" f=\"39\"/><high c=\"9\" f=\"48\"/>"
    "<winddir direction=\"N\"/><windspd kph=\"5\" mph=\"3\"/><uvi>0</uvi></day></forecast></weather>";

Bstrlib::BString Text(const std::string& text) {
    const auto units = platform::Utf8ToUtf16(text);
    return Bstrlib::BString(units.data(), static_cast<std::int32_t>(units.size()));
}

// A device root with the cache's folder, the main dispatcher, a local server that answers every request with
// the forecast, and the queue pointed at it. One for the process: the queue makes its cache once, in the root
// that is current then.
class QueueSetting {
public:
    QueueSetting()
        : m_Server(
              [](const testkit::RecordedRequest&) { return testkit::ScriptedResponse::Plain(200, {}, kForecast); }) {
        Parvel::Services::Weather::ForecastCache::CreateFolder();
        CThreadDispatcher::RegisterMainDispatcher(&m_Dispatcher);
        m_Store->SetStringValue(Parvel::Services::Lifetime_Permanent, AccuWeatherDownloadThread::kServerURLOverrideKey,
                                Text(m_Server.Url("/forecast?loc=%ls")));
        auto& queue = Queue();
        queue.SetStore(m_Store);
        queue.SetLog(m_Log);
        queue.GetClient()->SetLogger(m_Log);
        queue.Initialize();
    }
    ~QueueSetting() {
        m_Dispatcher.ProcessAll();
        CThreadDispatcher::UnregisterMainDispatcher();
    }

    static AccuWeatherDownloadThread& Queue() { return AccuWeatherDownloadThread::Instance(); }
    std::string Url(const std::string& code) const { return m_Server.Url("/forecast?loc=" + code); }
    Parvel::Services::Store& GetStore() { return *m_Store; }

    // Runs the dispatcher until `done` holds; throws after a minute.
    template <class Done>
    void PumpUntil(Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) throw std::runtime_error("the downloads did not end");
            m_Dispatcher.ProcessAll();
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    }

private:
    testkit::DebugOutputCapture m_Quiet;  // the transport's per-status lines
    testkit::ScopedDeviceRoot m_Root;
    CThreadDispatcher m_Dispatcher;
    testkit::ScriptedHttpServer m_Server;
    Log::LogManager m_Logs;
    Log::ScopedLogPtr m_Log{new Log::Logger(m_Logs, Bstrlib::BString(u"Weather"))};
    boost::intrusive_ptr<Parvel::Services::Store> m_Store{new Parvel::Services::Store};
};

QueueSetting& Setting() {
    static QueueSetting setting;
    return setting;
}

// Counts the downloads that ended, as the weather service learns it: from the writes of a city's status item.
struct EndCounter {
    Parvel::Services::Store* store;
    Bstrlib::BString key;
    int* ended;
    int* failed;

    void OnStatusChanged() {
        const std::int32_t status = store->GetIntValue(Parvel::Services::Lifetime_Application, key);
        if (status == 0 || status == 4) ++*ended;
        if (status == 4) ++*failed;
    }
};

void BM_HundredCitiesThroughTheQueue(benchmark::State& state) {
    QueueSetting& setting = Setting();
    int round = 0;
    for (auto _ : state) {
        ++round;
        int ended = 0;
        int failed = 0;
        std::vector<CitiesDatabase::City> cities(kCities);
        std::vector<EndCounter> counters;
        counters.reserve(kCities);
        for (int i = 0; i < kCities; ++i) {
            cities[i].id = static_cast<std::int64_t>(round) * kCities + i;
            cities[i].accuweatherCode = Text("B" + std::to_string(round) + "-" + std::to_string(i));
            const Bstrlib::BString key = AccuWeatherDownloadThread::kDownloadStatusPrefix + cities[i].accuweatherCode;
            counters.push_back(EndCounter{&setting.GetStore(), key, &ended, &failed});
            setting.GetStore()
                .GetValueChangedEvent(Parvel::Services::Lifetime_Application, key)
                ->Connect(&counters.back(), &EndCounter::OnStatusChanged);
        }
        for (const auto& city : cities) QueueSetting::Queue().QueueDownload(city);
        setting.PumpUntil([&] { return ended == kCities; });
        for (auto& counter : counters) {
            setting.GetStore()
                .GetValueChangedEvent(Parvel::Services::Lifetime_Application, counter.key)
                ->Disconnect(&counter, &EndCounter::OnStatusChanged);
        }
        if (failed != 0) state.SkipWithError("a download failed");
    }
    state.SetItemsProcessed(state.iterations() * kCities);
}

void BM_HundredRequestsStraightToTheClient(benchmark::State& state) {
    QueueSetting& setting = Setting();
    const auto client = QueueSetting::Queue().GetClient();
    for (auto _ : state) {
        std::vector<std::unique_ptr<Parvel::Services::HTTP::MemoryWebRequest>> requests;
        int ended = 0;
        for (int i = 0; i < kCities; ++i) {
            requests.push_back(std::make_unique<Parvel::Services::HTTP::MemoryWebRequest>(
                client, tarnwell::WebURL(Text(setting.Url("C" + std::to_string(i))))));
            requests.back()->Submit(
                [&ended](Parvel::Services::HTTP::RequestID, Parvel::Services::HTTP::Status::Value s) {
                    if (Parvel::Services::HTTP::IsFinal(s)) ++ended;
                });
        }
        setting.PumpUntil([&] { return ended == kCities; });
    }
    state.SetItemsProcessed(state.iterations() * kCities);
}

BENCHMARK(BM_HundredCitiesThroughTheQueue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HundredRequestsStraightToTheClient)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
