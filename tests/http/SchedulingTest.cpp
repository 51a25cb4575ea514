// Requests to one host and port run one at a time; other ports run at once; cancels in every state.

#include "HttpTestSupport.h"

namespace httptest {
namespace {

using testkit::ScriptedGate;
using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

// Runs the client against scripted servers and checks when requests to a host and port start, what
// each one reports, and what a cancel or a release of the client does to the rest. A test submits
// a request, then pumps the dispatcher until the status it waits for has come. Reports gather in
// reports_ and the client's log lines in lines_, and the checks read both afterwards. Gates hold
// an answer back, so that a transfer stays in one state until the test has finished with it.
class SchedulingTest : public HttpTest {};

TEST_F(SchedulingTest, AGetReportsItsProgressAndWritesTheBody) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(200, {"Content-Type: text/plain"}, "hello"));
    const RequestID id = Submit(Get(server.Url("/a?b=1")));
    EXPECT_EQ(id, 1u);
    ASSERT_TRUE(RunToEnd(id));

    // The whole list is compared, so a status that is repeated, missing or out of order fails as
    // well.
    const std::vector<Status::Value> expected{Status::WaitingForConnection, Status::Connecting, Status::Connected,
                                              Status::Sending, Status::Receiving, Status::Completed};
    EXPECT_EQ(reports_[id].statuses, expected);
    EXPECT_EQ(BodyOf(id), "hello");
    ASSERT_EQ(reports_[id].headers.size(), 1u);
    EXPECT_EQ(reports_[id].headers[0].StatusCode, 200);
    EXPECT_EQ(reports_[id].headers[0].ContentType.Value, Bstrlib::BString(u"text/plain"));
    EXPECT_EQ(server.Requests().at(0).target, "/a?b=1");
    EXPECT_EQ(lines_.Count("pushing connection immediately"), 1);
}

TEST_F(SchedulingTest, ASecondRequestToTheSameHostAndPortWaitsSilentlyForTheFirst) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(200, {}, "one"));
    server.Queue(ScriptedResponse::Plain(200, {}, "two"));
    const RequestID first = Submit(Get(server.Url("/1")));
    const RequestID second = Submit(Get(server.Url("/2")));
    // Read straight after the two submits, with no pumping in between: the first request took the
    // free slot and the second was set aside.
    EXPECT_EQ(lines_.Count("pushing connection immediately"), 1);
    EXPECT_EQ(lines_.Count("prewaiting"), 1);

    // Until the first has ended the second hears nothing.
    ASSERT_TRUE(PumpUntil([&] { return reports_[first].Ended() || !reports_[second].statuses.empty(); }));
    // The pump also stops when the second request speaks. The step that ends the first may already
    // start the second, so both conditions can hold here; only a second request heard while the
    // first still runs fails this check.
    EXPECT_TRUE(reports_[first].Ended());
    ASSERT_TRUE(RunToEnd(second));
    EXPECT_EQ(reports_[second].Last(), Status::Completed);
    EXPECT_EQ(BodyOf(second), "two");
    EXPECT_EQ(lines_.Count("found a matching prewaiting request, activating"), 1);
}

TEST_F(SchedulingTest, RequestsToOtherPortsRunAtOnce) {
    ScriptedHttpServer other;
    other.Queue(ScriptedResponse::Plain(200, {}, "b"));
    // Set in the handler before it returns the answer that lets request a complete, and read only
    // after a has ended.
    bool sawOther = false;
    // The first server answers only once the other port has its request: with a shared slot it never would.
    ScriptedHttpServer holding([&](const testkit::RecordedRequest&) {
        sawOther = other.WaitForRequests(1, std::chrono::minutes(1));
        return ScriptedResponse::Plain(200, {}, "a");
    });
    const RequestID a = Submit(Get(holding.Url()));
    const RequestID b = Submit(Get(other.Url()));
    ASSERT_TRUE(RunToEnd(a));
    ASSERT_TRUE(RunToEnd(b));
    EXPECT_TRUE(sawOther);
    // Both requests started without waiting: the slot belongs to host and port together, not to
    // the host alone.
    EXPECT_EQ(lines_.Count("pushing connection immediately"), 2);
}

TEST_F(SchedulingTest, CancelsTellNothingAndPassTheSlotOn) {
    struct Case {
        const char* name;
        // When the first request is cancelled: 0 at once, else after it reported this status.
        Status::Value after;
    };
    const Case cases[] = {
        {"waiting for its connection", Status::Prewaiting},
        {"receiving", Status::Receiving},
    };
    // The running request stays half received until it is cancelled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the reports of the case before are dropped.
        reports_.clear();
        const auto cancelled = std::make_shared<ScriptedGate>();
        ScriptedHttpServer server([cancelled](const testkit::RecordedRequest& request) {
            if (request.target == "/running") {
                // Ten bytes are announced and five sent; the other five wait for the gate. The
                // request therefore cannot complete on its own before the test cancels it.
                return ScriptedResponse{{{std::chrono::milliseconds(0), "HTTP/1.1 200 X\r\nContent-Length: 10\r\n\r\n12345"},
                                         {std::chrono::milliseconds(0), "67890", cancelled}},
                                        true};
            }
            return ScriptedResponse::Plain(200, {}, "next");
        });
        const RequestID running = Submit(Get(server.Url("/running")));
        const RequestID waiting = Submit(Get(server.Url("/waiting")));
        // Third in line behind /running and /waiting, and cancelled before its turn. When the slot
        // is passed on it must be gone from the queue, so the server never sees /never.
        const RequestID cancelledWhileWaiting = Submit(Get(server.Url("/never")));
        Client().CancelRequest(cancelledWhileWaiting);
        // Prewaiting only marks the case that cancels at once; no report of it is awaited.
        if (c.after != Status::Prewaiting) {
            ASSERT_TRUE(PumpUntil([&] { return reports_[running].Last() == c.after; }));
        }
        // Taken just before the cancel: neither the cancel itself nor anything the transfer still
        // delivers may add a status to this count.
        const auto heardBefore = reports_[running].statuses.size();
        Client().CancelRequest(running);
        // Opened only after the cancel. Any earlier, the last five bytes could complete the
        // request and there would be nothing left to cancel.
        cancelled->Open();
        ASSERT_TRUE(RunToEnd(waiting));
        EXPECT_EQ(reports_[waiting].Last(), Status::Completed);
        EXPECT_EQ(BodyOf(waiting), "next");
        EXPECT_EQ(reports_[running].statuses.size(), heardBefore);
        EXPECT_TRUE(reports_[cancelledWhileWaiting].statuses.empty());
        for (const auto& request : server.Requests()) {
            EXPECT_NE(request.target, "/never");
        }
        // A request that has ended is left alone.
        Client().CancelRequest(waiting);
        EXPECT_EQ(reports_[waiting].Last(), Status::Completed);
    }
}

TEST_F(SchedulingTest, AHeadRequestWithoutBodyStreamCompletesWhenTheHeadersArrive) {
    ScriptedHttpServer server;
    // The headers announce 1000 bytes and none follow, so a request that waited for a body could
    // not complete properly. The announced length must still reach the caller in the headers.
    server.Queue(ScriptedResponse::Raw("HTTP/1.1 200 X\r\nContent-Length: 1000\r\nETag: \"v1\"\r\n\r\n"));
    auto info = Get(server.Url());
    info.Verb = RequestInfo::HEAD;
    const RequestID id = Submit(info, false);
    ASSERT_TRUE(RunToEnd(id));
    EXPECT_EQ(reports_[id].Last(), Status::Completed);
    // Completed follows from the headers alone, without the Receiving step that a GET with a body
    // goes through.
    EXPECT_EQ(reports_[id].Count(Status::Receiving), 0);
    ASSERT_EQ(reports_[id].headers.size(), 1u);
    EXPECT_EQ(reports_[id].headers[0].ContentLength.Value, 1000);
    EXPECT_EQ(reports_[id].headers[0].ETag.Value, Bstrlib::BString(u"\"v1\""));
    EXPECT_EQ(server.Requests().at(0).method, "HEAD");
    EXPECT_EQ(lines_.Count("status::completed for headeronly"), 1);
}

TEST_F(SchedulingTest, OnlyTheStatusesTheClientFollowsArePosted) {
    std::size_t posted = 0;
    const auto counting = dispatcher_.RequestPosted.connect([&] { ++posted; });
    Client().InternetStatusCallback({{1, 10, 0, {}}, {1, 11, 0, {}}});  // resolving the name, name resolved
    EXPECT_EQ(posted, 0u);
    // One followed status is enough to post the batch, and the ignored one beside it adds no post:
    // the count goes from 0 to 1.
    Client().InternetStatusCallback({{1, 10, 0, {}}, {1, platform::http::STATUS_SENDING_REQUEST, 0, {}}});
    EXPECT_EQ(posted, 1u);
    dispatcher_.ProcessAll();
    // Nothing was submitted in this test, so number 1 belongs to no request; the report is logged
    // and dropped when the dispatcher runs it.
    EXPECT_EQ(lines_.Count("unable to match to request"), 1);
}

TEST_F(SchedulingTest, ReportsPostedTogetherStopWhenAHandlerReleasesTheClient) {
    // The transfer stays at Sending while the test plays its reports: the answer waits for a gate that is never
    // opened.
    ScriptedHttpServer server;
    auto slow = ScriptedResponse::Plain(200, {}, "late");
    slow.steps.front().gate = std::make_shared<ScriptedGate>();
    server.Queue(slow);
    std::vector<Status::Value> heard;
    // Stays false while the real transfer passes through Connected on its way to Sending;
    // otherwise the client would be released before the test plays its own reports.
    bool releaseOnConnected = false;
    Client().SubmitRequest(
        Get(server.Url()),
        [&](RequestID, Status::Value status) {
            heard.push_back(status);
            if (releaseOnConnected && status == Status::Connected) {
                client_.reset();
            }
        },
        {}, std::make_shared<std::stringstream>());
    ASSERT_TRUE(PumpUntil([&] { return !heard.empty() && heard.back() == Status::Sending; }));

    // Two reports of the waiting transfer (the transport's first, number 1) in one item: the first ends the client,
    // and the second must find it gone instead of running on it.
    releaseOnConnected = true;
    Client().InternetStatusCallback(
        {{1, platform::http::STATUS_CONNECTED_TO_SERVER, 0, {}}, {1, platform::http::STATUS_SENDING_REQUEST, 0, {}}});
    dispatcher_.ProcessAll();
    EXPECT_EQ(client_, nullptr);
    // Before the played reports the last status heard was Sending. Connected at the end shows that
    // the first report was delivered and that the second, which would have added Sending again,
    // was not.
    EXPECT_EQ(heard.back(), Status::Connected);
}

TEST_F(SchedulingTest, TheProcessWideClientLivesUntilItIsReleased) {
    const auto first = WinInetHTTPClient::Instance();
    EXPECT_EQ(WinInetHTTPClient::Instance(), first);
    // The count includes the reference held by first, which keeps the object alive after the
    // release so that its count can still be read.
    const auto references = first->GetReferenceCount();
    WinInetHTTPClient::ReleaseInstance();
    EXPECT_EQ(first->GetReferenceCount(), references - 1);
    // Asking again after a release still gives a client; the release below then drops it, so this
    // test leaves no process-wide client behind.
    EXPECT_NE(WinInetHTTPClient::Instance().get(), nullptr);
    WinInetHTTPClient::ReleaseInstance();
}

}  // namespace
}  // namespace httptest
