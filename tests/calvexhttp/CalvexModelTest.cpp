// Random submissions, cancels and server behaviours on three servers, checked against the client's rules: at
// most one request of a server on the wire at a time, every request that is not cancelled ends exactly once,
// and nothing is reported for a request after its cancel.

#include "calvexhttp/CalvexTestSupport.h"

#include <random>
#include <set>

namespace calvextest {
namespace {

using testkit::RecordedRequest;
using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

// Each server answers through this function, from the path alone and without any state. The answer
// to a request therefore does not depend on which requests came before it or were cancelled.
ScriptedResponse Behaviour(const RecordedRequest& request) {
    // The path carries the behaviour the test chose: /<kind>/<n>.
    const auto& target = request.target;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (target.rfind("/slow", 0) == 0) {
        ScriptedResponse slow = ScriptedResponse::Plain(200, {}, "slow");
        // The delay keeps the request on the wire while later steps submit and cancel others.
        slow.steps.insert(slow.steps.begin(), {std::chrono::milliseconds(40), ""});
        return slow;
    }
    if (target.rfind("/missing", 0) == 0) {
        return ScriptedResponse::Plain(404, {}, "no");
    }
    if (target.rfind("/moved", 0) == 0) {
        // The first six characters are cut off: /moved/17 leads to /plain/17 on the same server.
        return ScriptedResponse::Plain(302, {"Location: /plain" + target.substr(6)}, "");
    }
    if (target.rfind("/cut", 0) == 0) {
        // The head promises 100 bytes, but five follow. The test accepts either ending for such a
        // request, as long as there is one.
        return ScriptedResponse::Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort");
    }
    return ScriptedResponse::Plain(200, {}, "plain");
}

TEST_F(CalvexTest, RandomTrafficKeepsTheRules) {
    // The fixed seed makes the sequence of actions the same in each run; how they fall against the
    // servers' answers still varies.
    std::mt19937 random(51);
    ScriptedHttpServer servers[3] = {ScriptedHttpServer(Behaviour), ScriptedHttpServer(Behaviour),
                                     ScriptedHttpServer(Behaviour)};
    const char* const kinds[] = {"/plain", "/slow", "/missing", "/moved", "/cut"};
    std::map<RequestID, int> serverOf;
    std::map<RequestID, std::size_t> heardWhenCancelled;
    std::set<RequestID> cancelled;
    for (int step = 0; step < 120; ++step) {
        const int action = static_cast<int>(random() % 10);
        // Values 0 to 5 submit, 6 and 7 cancel, 8 and 9 let time pass. The first step submits
        // whatever is drawn, as there is nothing to cancel yet.
        if (action < 6 || serverOf.empty()) {
            const int server = static_cast<int>(random() % 3);
            const std::string path = std::string(kinds[random() % 5]) + "/" + std::to_string(step);
            serverOf[Submit(Get(servers[server].Url(path)))] = server;
        } else if (action < 8) {
            // Requests stay in serverOf after they end, so the victim may already have ended or
            // been cancelled.
            auto victim = serverOf.begin();
            std::advance(victim, static_cast<long>(random() % serverOf.size()));
            Client().CancelRequest(victim->first);
            // An ended request is not marked, so it must still show exactly one end. A repeated
            // cancel fails to insert and keeps the first count. Nothing is pumped between the
            // cancel and the count.
            if (!Ended(victim->first) && cancelled.insert(victim->first).second) {
                heardWhenCancelled[victim->first] = StatusesOf(victim->first).size();
            }
        } else {
            // A limit of zero still drains the dispatcher at least once.
            PumpUntil([] { return false; }, std::chrono::seconds(0));
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 20));
        }
        // One request per server past its connection at a time.
        std::map<int, int> active;
        for (const auto& [id, server] : serverOf) {
            // The test relies on the order of the status values. A cancelled request is left out
            // because its last status no longer changes and would count for ever.
            const auto statuses = StatusesOf(id);
            const bool onTheWire = !statuses.empty() && statuses.back() >= Status::Connecting &&
                                   statuses.back() != Status::Completed && statuses.back() != Status::Error &&
                                   cancelled.count(id) == 0;
            active[server] += onTheWire ? 1 : 0;
        }
        for (const auto& [server, count] : active) {
            EXPECT_LE(count, 1) << "server " << server << " at step " << step;
        }
    }
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& [id, server] : serverOf) {
            if (cancelled.count(id) == 0 && !Ended(id)) {
                return false;
            }
        }
        return true;
    }));
    // Late reports get a second to arrive before the final counts.
    PumpUntil([] { return false; }, std::chrono::seconds(1));
    for (const auto& [id, server] : serverOf) {
        const auto statuses = StatusesOf(id);
        if (cancelled.count(id) != 0) {
            EXPECT_EQ(statuses.size(), heardWhenCancelled[id]) << "request " << id << " was heard after its cancel";
            continue;
        }
        // Both kinds of end are added up, so a Completed followed by an Error gives 2 and fails.
        const auto ends = std::count(statuses.begin(), statuses.end(), Status::Completed) +
                          std::count(statuses.begin(), statuses.end(), Status::Error);
        EXPECT_EQ(ends, 1) << "request " << id;
    }
}

}  // namespace
}  // namespace calvextest
