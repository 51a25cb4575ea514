// Random submits, cancels and server behaviours on three host:ports, checked against the client's rules: one
// active request per host and port, every request that is not cancelled ends exactly once, and nothing is
// heard from a request after its cancel.

#include "Compress.h"
#include "HttpTestSupport.h"

#include <random>
#include <set>

namespace httptest {
namespace {

using testkit::RecordedRequest;
using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

// Runs seeded random steps against one client and three servers whose replies are drawn from
// whole, compressed, failing, cut-off and delayed ones. The status handlers feed a small model:
// tracked counts what each request reported, and active holds the requests under way on each
// server. Cancelling updates the model by hand, since no further report will. Once every request
// has ended or been cancelled, the counts are checked; completed and failed requests are not told
// apart.
ScriptedResponse RandomResponse(std::mt19937& random) {
    using std::chrono::milliseconds;
    const std::string body(random() % 3000, 'b');
    switch (random() % 7) {
    case 0:
        return ScriptedResponse::Plain(200, {}, body);
    case 1:
        return ScriptedResponse::Chunked(200, {}, body, {1, 100, 576});
    case 2:
        return ScriptedResponse::Plain(200, {"Content-Encoding: gzip"}, Compress(body, Wrapping::Gzip));
    case 3:
        return ScriptedResponse::Plain(500, {}, "failed");
    case 4:
        return ScriptedResponse::Raw("");
    case 5:
        return ScriptedResponse::Raw("HTTP/1.1 200 X\r\nContent-Length: 50\r\n\r\nshort");
    default:
        return {{{milliseconds(0), "HTTP/1.1 200 X\r\nContent-Length: 4\r\n\r\nab"}, {milliseconds(30), "cd"}}, true};
    }
}

// finals counts final reports that came before any cancel; whatever comes later goes to
// heardAfterCancel only.
struct Tracked {
    int host = 0;
    bool cancelled = false;
    int finals = 0;
    int heardAfterCancel = 0;
};

class ModelTest : public HttpTest {};

TEST_F(ModelTest, RandomTrafficKeepsTheRules) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mutex serverLock;
        // The servers share this generator, hence the lock. A seed fixes the steps below, but
        // which request draws which reply depends on timing.
        std::mt19937 serverRandom(seed * 7919);
        const auto script = [&](const RecordedRequest&) {
            std::lock_guard lock(serverLock);
            return RandomResponse(serverRandom);
        };
        ScriptedHttpServer servers[3] = {ScriptedHttpServer(script), ScriptedHttpServer(script),
                                         ScriptedHttpServer(script)};
        std::map<RequestID, Tracked> tracked;
        std::set<RequestID> active[3];
        int violations = 0;
        std::mt19937 random(seed);

        for (int step = 0; step < 60; ++step) {
            const auto choice = random() % 10;
            // Of ten values, 0 to 5 submit, 6 and 7 cancel, and 8 and 9 pump; a cancel with
            // nothing tracked yet pumps too.
            if (choice < 6) {
                const int host = static_cast<int>(random() % 3);
                auto info = Get(servers[host].Url("/r" + std::to_string(step)));
                auto body = std::make_shared<std::stringstream>();
                const RequestID id = Client().SubmitRequest(
                    info,
                    [&, host](RequestID r, Status::Value s) {
                        // Creates the entry if a report comes before the host is stored below,
                        // which is why the handler captures host itself.
                        auto& t = tracked[r];
                        if (t.cancelled) {
                            ++t.heardAfterCancel;
                            return;
                        }
                        if (IsFinal(s)) {
                            ++t.finals;
                            active[host].erase(r);
                        } else {
                            active[host].insert(r);
                            // Repeated reports from one request leave the set at one entry, so
                            // only a second request under way on the same host counts.
                            violations += active[host].size() > 1 ? 1 : 0;
                        }
                    },
                    {}, body);
                tracked[id].host = host;
            } else if (choice < 8 && !tracked.empty()) {
                auto victim = tracked.begin();
                std::advance(victim, static_cast<long>(random() % tracked.size()));
                // A victim that has ended or was already cancelled is left alone, and the step
                // does nothing.
                if (victim->second.finals == 0 && !victim->second.cancelled) {
                    Client().CancelRequest(victim->first);
                    // Set only after the call, so a final report made during the cancel itself
                    // would count in finals and fail the check for zero.
                    victim->second.cancelled = true;
                    // Without this, the next request on the host would be counted as a second
                    // active one.
                    active[victim->second.host].erase(victim->first);
                }
            } else {
                // The condition holds at once, so this is a single round of pending work without
                // waiting.
                PumpUntil([] { return true; });
            }
        }
        ASSERT_TRUE(PumpUntil([&] {
            return std::all_of(tracked.begin(), tracked.end(),
                               [](const auto& t) { return t.second.cancelled || t.second.finals > 0; });
        }));
        EXPECT_EQ(violations, 0);
        for (const auto& [id, t] : tracked) {
            EXPECT_EQ(t.finals, t.cancelled ? 0 : 1) << "request " << id;
            EXPECT_EQ(t.heardAfterCancel, 0) << "request " << id;
        }
        // The client outlives this seed's servers and maps, which the handlers hold by reference,
        // so it is told to let go of its requests first.
        Client().CancelAllRequests();
    }
}

}  // namespace
}  // namespace httptest
