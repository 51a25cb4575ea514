/*
 * Provides the fixture that the client's tests share. Submit passes the client handlers that
 * append to heard_ and headers_, and a stream that is kept in bodies_, all found again by the
 * request's number. The handlers run when PumpUntil drains the dispatcher, so a test sees no
 * progress unless it pumps. StatusesOf, Ended and BodyOf read what has been collected so far.
 */
#pragma once
// The operator client's tests: a UI thread drained by the test, a scripted connection manager, and every report
// of every request in the order they came.

#include "HTTP/CalvexHTTPClient.h"

#include "kit/DebugOutputCapture.h"
#include "kit/ScriptedConnectionProvider.h"
#include "kit/ScriptedHttpServer.h"
#include "kit/TempRegistry.h"

#include "tarnwell/ThreadDispatcher.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace calvextest {

using namespace Parvel::Services;
using namespace Parvel::Services::HTTP;
using Status = CalvexHTTPStatus;

// One status report, with the information already cut to its length and turned into UTF-8, so it
// outlives the handler's call.
struct Heard {
    RequestID id;
    Status::Value status;
    std::string information;
};

inline tarnwell::WebURL Web(const std::string& url) {
    const auto text = platform::Utf8ToUtf16(url);
    return tarnwell::WebURL(Bstrlib::BString(text.data(), static_cast<std::int32_t>(text.size())));
}

inline RequestInfo Get(const std::string& url) {
    RequestInfo info;
    info.Url = Web(url);
    return info;
}

class CalvexTest : public ::testing::Test {
protected:
    CalvexTest() {
        // The dispatcher and the provider are in place before any client exists, since Client()
        // makes one on first use.
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher_);
        provider_ = testkit::ScriptedConnectionProvider::Install();
    }

    ~CalvexTest() override {
        // The client goes first, then the threads still establishing connections are waited for.
        // What they queued is drained while the dispatcher is registered and the members the
        // handlers write to are still alive.
        client_.reset();
        platform::http::transport_simulation::Reset();
        PumpUntil([] { return ConnectionManager::EstablishingThreads() == 0; });
        dispatcher_.ProcessAll();
        platform::connmgr::SetConnectionProvider(nullptr);
        CThreadDispatcher::UnregisterMainDispatcher();
    }

    CCalvexHTTPClient& Client() {
        // Made on first use, so a test can set a proxy beforehand or put a client of its own into
        // client_.
        if (!client_) {
            client_ = new CCalvexHTTPClient();
        }
        return *client_;
    }

    // Submits with handlers that keep every report; withBody false submits without a body stream.
    RequestID Submit(const RequestInfo& info, std::int32_t timeoutMs = -1, bool withBody = true) {
        auto body = withBody ? std::make_shared<std::stringstream>() : nullptr;
        const RequestID id = Client().SubmitRequest(
            timeoutMs, info,
            [this](RequestID r, Status::Value s, CalvexStatusInformation information, std::uint32_t length) {
                // Only the first length characters belong to the report.
                heard_.push_back({r, s, platform::Utf16ToUtf8(information->substr(0, length))});
            },
            [this](RequestID r, const ResponseHeaders& h) { headers_[r].push_back(h); }, body);
        // The map shares the stream given to the client, so BodyOf sees what has been written to
        // it.
        bodies_[id] = body;
        return id;
    }

    template <class Condition>
    bool PumpUntil(Condition condition, std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            // Draining comes before the condition, and the condition before the limit, so both
            // happen at least once even with a limit of zero. A condition that is never true makes
            // this a plain wait that goes on delivering reports, which is how tests show that
            // nothing more comes.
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

    std::vector<Status::Value> StatusesOf(RequestID id) const {
        std::vector<Status::Value> statuses;
        for (const auto& h : heard_) {
            if (h.id == id) {
                statuses.push_back(h.status);
            }
        }
        return statuses;
    }

    bool Ended(RequestID id) const {
        const auto statuses = StatusesOf(id);
        // A cancelled request gets no final status, so RunToEnd on one would use up its limit and
        // return false.
        return !statuses.empty() && (statuses.back() == Status::Completed || statuses.back() == Status::Error);
    }

    bool RunToEnd(RequestID id) {
        return PumpUntil([&] { return Ended(id); });
    }

    // Needs a request submitted with a body stream; without one the stored pointer is null.
    std::string BodyOf(RequestID id) { return bodies_[id]->str(); }

    testkit::DebugOutputCapture debugOutput_;
    testkit::TempRegistry registry_;
    CThreadDispatcher dispatcher_;
    std::shared_ptr<testkit::ScriptedConnectionProvider> provider_;
    CCalvexHTTPClient::Ptr client_;
    std::vector<Heard> heard_;
    std::map<RequestID, std::vector<ResponseHeaders>> headers_;
    std::map<RequestID, std::shared_ptr<std::stringstream>> bodies_;
};

}  // namespace calvextest
