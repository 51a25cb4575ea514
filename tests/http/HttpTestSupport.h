#pragma once
// The network tests' UI thread: a main dispatcher drained by the test itself, a scripted connection manager,
// a log channel whose lines are kept, and the reports each request gave.

#include "Connection/ConnectionManager.h"
#include "HTTP/WinInetHTTPClient.h"

#include "kit/DebugOutputCapture.h"
#include "kit/ScriptedConnectionProvider.h"
#include "kit/ScriptedHttpServer.h"
#include "kit/TempRegistry.h"

#include "Log/LogManager.h"
#include "Log/Logger.h"
#include "tarnwell/ThreadDispatcher.h"

#include "platform/Messages.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace httptest {

using namespace Parvel::Services;
using namespace Parvel::Services::HTTP;

class LogLines : public Log::ILogSink {
public:
    void Write(boost::posix_time::ptime, Log::Level level, Bstrlib::BString, Bstrlib::BString text) override {
        std::lock_guard lock(mutex_);
        lines_.push_back(platform::Utf16ToUtf8(std::u16string_view(text.data(), static_cast<std::size_t>(text.length()))));
        levels_.push_back(level);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
        levels_.clear();
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int Count(const std::string& line) {
        int count = 0;
        for (const auto& l : Lines()) {
            count += l == line ? 1 : 0;
        }
        return count;
    }
    bool Contains(const std::string& part) {
        for (const auto& l : Lines()) {
            if (l.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    Log::Level LevelOf(const std::string& line) {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i] == line) {
                return levels_[i];
            }
        }
        return -1;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<Log::Level> levels_;
};

struct Reports {
    std::vector<Status::Value> statuses;
    std::vector<ResponseHeaders> headers;
    std::shared_ptr<std::stringstream> body;

    bool Ended() const { return !statuses.empty() && IsFinal(statuses.back()); }
    Status::Value Last() const { return statuses.empty() ? Status::Prewaiting : statuses.back(); }
    int Count(Status::Value status) const {
        return static_cast<int>(std::count(statuses.begin(), statuses.end(), status));
    }
};

inline tarnwell::WebURL Web(const std::string& url) {
    const auto text = platform::Utf8ToUtf16(url);
    return tarnwell::WebURL(Bstrlib::BString(text.data(), static_cast<std::int32_t>(text.size())));
}

class HttpTest : public ::testing::Test {
protected:
    HttpTest() {
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher_);
        provider_ = testkit::ScriptedConnectionProvider::Install();
        log_ = new Log::Logger(manager_, u"HTTP");
        manager_.AddSink(&lines_, 0, {});
    }

    ~HttpTest() override {
        client_.reset();
        PumpUntil([] { return ConnectionManager::EstablishingThreads() == 0; });
        dispatcher_.ProcessAll();
        platform::connmgr::SetConnectionProvider(nullptr);
        CThreadDispatcher::UnregisterMainDispatcher();
        manager_.RemoveSink(&lines_);
    }

    WinInetHTTPClient& Client() {
        if (!client_) {
            client_ = new WinInetHTTPClient(settings_);
            client_->SetLogger(log_);
        }
        return *client_;
    }

    static RequestInfo Get(const std::string& url) {
        RequestInfo info;
        info.Url = Web(url);
        return info;
    }

    // Submits with handlers that keep every report; withBody false submits without a body stream.
    RequestID Submit(const RequestInfo& info, bool withBody = true) {
        auto body = withBody ? std::make_shared<std::stringstream>() : nullptr;
        const RequestID id = Client().SubmitRequest(
            info, [this](RequestID r, Status::Value s) { reports_[r].statuses.push_back(s); },
            [this](RequestID r, ResponseHeaders h) { reports_[r].headers.push_back(h); }, body);
        reports_[id].body = body;
        return id;
    }

    // Runs the UI thread until the condition holds: the dispatcher's work and the thread's messages (a test's
    // own timers among them). The limit only guards against a hang.
    template <class Condition>
    bool PumpUntil(Condition condition, std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            dispatcher_.ProcessAll();
            for (platform::MSG message{}; platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE);) {
                platform::DispatchMessage(&message);
            }
            dispatcher_.ProcessAll();
            if (condition()) {
                return true;
            }
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bool RunToEnd(RequestID id) {
        return PumpUntil([&] { return reports_[id].Ended(); });
    }

    std::string BodyOf(RequestID id) { return reports_[id].body->str(); }

    testkit::DebugOutputCapture debugOutput_;  // the transport's per-status debug lines
    testkit::TempRegistry registry_;
    CThreadDispatcher dispatcher_;
    std::shared_ptr<testkit::ScriptedConnectionProvider> provider_;
    Log::LogManager manager_;
    LogLines lines_;
    Log::ScopedLogPtr log_;
    // The settings of the client that Client() makes. A receive time-out that a busy machine's stall of the
    // server's thread cannot reach: a test of the time-out itself sets a short one.
    ClientSettings settings_{60000};
    WinInetHTTPClient::Ptr client_;
    std::map<RequestID, Reports> reports_;
};

}  // namespace httptest
