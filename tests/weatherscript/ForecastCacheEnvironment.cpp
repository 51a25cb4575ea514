// The forecast queue makes its cache once for the process, in the device root that is current then; each test
// has a root of its own that goes when the test ends, which would leave the cache over a removed folder. So the
// cache is made before any test, in a root that lasts for the whole run.

#include "AccuWeatherDownloadThread.h"
#include "ForecastCache.h"
#include "tarnwell/ProcessWide.h"

#include "Log/LogManager.h"
#include "Log/Logger.h"
#include "Store/Store.h"
#include "kit/ScopedDeviceRoot.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class ForecastCacheEnvironment : public testing::Environment {
public:
    void SetUp() override {
        root_.emplace();
        Parvel::Services::Weather::ForecastCache::CreateFolder();
        auto& queue = Parvel::Services::Weather::AccuWeatherDownloadThread::Instance();
        queue.SetStore(new Parvel::Services::Store);
        queue.SetLog(new Log::Logger(logs_, Bstrlib::BString(u"Weather")));
        queue.Initialize();
    }
    // The queue and its cache end before the root they keep their file in and the channel they log to.
    void TearDown() override {
        tarnwell::process_wide::EndAll();
        root_.reset();
    }

private:
    std::optional<testkit::ScopedDeviceRoot> root_;
    Log::LogManager logs_;
};

testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new ForecastCacheEnvironment);

}  // namespace
