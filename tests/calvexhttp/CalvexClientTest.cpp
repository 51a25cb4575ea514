/*
 * Drives the HTTP client against scripted local servers and compares the reports it makes with
 * what the servers received. A test queues the answers first, submits through the fixture, and
 * pumps the dispatcher until the request ends, because the reports arrive while it is drained. The
 * statuses, headers and body kept under the request's number are then checked. Where timing
 * matters, a gate holds the server's answer back until the test has reached the point it needs, so
 * the outcome does not hang on the machine's speed.
 */
#include "calvexhttp/CalvexTestSupport.h"

#include "http/Compress.h"

#include "kit/TestCertificate.h"

namespace calvextest {
namespace {

using testkit::ScriptedGate;
using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;
using V = std::vector<Status::Value>;

TEST_F(CalvexTest, RequestsToOneServerTakeTurnsInSubmissionOrder) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(200, {}, "first"));
    server.Queue(ScriptedResponse::Plain(200, {}, "second"));
    const RequestID first = Submit(Get(server.Url("/a")));
    const RequestID second = Submit(Get(server.Url("/b")));
    // Waiting for the second is enough: with turns taken in order, the first has ended by then.
    ASSERT_TRUE(RunToEnd(second));

    EXPECT_EQ(StatusesOf(first), (V{Status::WaitingForConnection, Status::Connecting, Status::Connected,
                                    Status::Sending, Status::Receiving, Status::Completed}));
    EXPECT_EQ(StatusesOf(second), StatusesOf(first));
    // The second was heard of only after the first completed.
    const auto firstEnd = std::find_if(heard_.begin(), heard_.end(),
                                       [&](const Heard& h) { return h.id == first && h.status == Status::Completed; });
    const auto secondStart =
        std::find_if(heard_.begin(), heard_.end(), [&](const Heard& h) { return h.id == second; });
    // Positions in heard_ give the order across requests. The second's earliest report of any kind
    // must come after the first's Completed, so even WaitingForConnection is held back until its
    // turn.
    EXPECT_LT(firstEnd - heard_.begin(), secondStart - heard_.begin());
    EXPECT_EQ(BodyOf(first), "first");
    EXPECT_EQ(BodyOf(second), "second");
    ASSERT_EQ(headers_[second].size(), 1u);
    EXPECT_EQ(headers_[second][0].StatusCode, 200);
}

TEST_F(CalvexTest, SendsOnlyTheCallersHeadersAndCountsTheBodyInBytes) {
    ScriptedHttpServer server;
    RequestInfo info = Get(server.Url("/provision"));
    info.Verb = RequestInfo::POST;
    // The text is four UTF-16 units but seven bytes in UTF-8: one each for a and =, two for the e
    // with acute, three for the euro sign.
    info.Body = Bstrlib::BString(u"a=\u00e9\u20ac");
    // One entry may hold several header lines, as the third does. The wrong length of 5 and the
    // repeated x-one, in another case, are there to be replaced.
    info.ExtraHeaders = {Bstrlib::BString(u"Content-Type: text/plain\r\n"), Bstrlib::BString(u"Content-Length: 5\r\n"),
                         Bstrlib::BString(u"X-One: 1\r\nX-Two: 2\r\n"), Bstrlib::BString(u"x-one: 3\r\n")};
    const RequestID id = Submit(info);
    ASSERT_TRUE(RunToEnd(id));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& sent = requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.Header("User-Agent"), "Orvo HTTP Service");
    // The client does not announce compression by itself, although it inflates what comes
    // compressed.
    EXPECT_EQ(sent.Header("Accept-Encoding"), std::nullopt);
    EXPECT_EQ(sent.Header("Content-Type"), "text/plain");
    EXPECT_EQ(sent.body, "a=\xc3\xa9\xe2\x82\xac");  // UTF-8, without a terminator
    // All is used instead of Header so that a second Content-Length beside the computed 7 would
    // show. X-One is checked the same way: the later value 3 replaces 1.
    EXPECT_EQ(sent.All("Content-Length"), std::vector<std::string>{"7"});
    EXPECT_EQ(sent.All("X-One"), std::vector<std::string>{"3"});
    EXPECT_EQ(sent.Header("X-Two"), "2");
}

TEST_F(CalvexTest, InflatesOnlyZlibAndGzipAcrossReads) {
    std::string plain;
    // The numbers run 0, 7919, 5831 and so on. They do not repeat, because 10007 is prime and
    // 60000 bytes, at seven or more a line, are reached well before i gets there. The text
    // therefore is not one short pattern over and over.
    for (int i = 0; plain.size() < 60000; ++i) {
        plain += "line " + std::to_string(i * 7919 % 10007) + "\n";
    }
    const std::string raw = httptest::Compress(plain, httptest::Wrapping::Raw);
    struct Case {
        std::string encoding;
        std::string sent;
        std::string expected;
    };
    // The encoding's name is matched without regard to case. Data marked deflate is handed on as
    // it came, so the expected body there is the compressed bytes themselves.
    const std::vector<Case> cases = {
        {"gzip", httptest::Compress(plain, httptest::Wrapping::Gzip), plain},
        {"ZLIB", httptest::Compress(plain, httptest::Wrapping::Zlib), plain},
        {"deflate", raw, raw},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        ScriptedHttpServer server;
        // The first size, 7, is less than the 10 bytes of a gzip header, so the decoder has to
        // keep its state from one piece to the next.
        server.Queue(ScriptedResponse::Chunked(200, {"Content-Encoding: " + c.encoding}, c.sent, {7, 10001, 3}));
        const RequestID id = Submit(Get(server.Url()));
        ASSERT_TRUE(RunToEnd(id));
        EXPECT_EQ(StatusesOf(id).back(), Status::Completed);
        EXPECT_EQ(BodyOf(id), c.expected);
    }
}

TEST_F(CalvexTest, FollowsARedirectWithinItsOriginAndReportsTheHop) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(302, {"Location: /next?x=1"}, "moved"));
    server.Queue(ScriptedResponse::Plain(200, {}, "arrived"));
    const RequestID id = Submit(Get(server.Url("/start")));
    ASSERT_TRUE(RunToEnd(id));

    const auto statuses = StatusesOf(id);
    const auto redirect = std::find(statuses.begin(), statuses.end(), Status::Redirected);
    // Without this the loop below would check nothing if no redirect had been reported.
    ASSERT_NE(redirect, statuses.end());
    EXPECT_EQ(statuses.back(), Status::Completed);
    for (const auto& h : heard_) {
        if (h.status == Status::Redirected) {
            // The relative Location is reported as a full URL, resolved against the server that
            // sent it.
            EXPECT_EQ(h.information, server.Url("/next?x=1"));
        }
    }
    // The first answer's text, "moved", must not end up in the caller's stream.
    EXPECT_EQ(BodyOf(id), "arrived");
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(CalvexTest, ARedirectToAnotherOriginIsReportedButNotFollowed) {
    ScriptedHttpServer elsewhere;
    ScriptedHttpServer server;
    // A 307 asks for the same method and body again, so following it would hand the posted body to
    // the other server.
    server.Queue(ScriptedResponse::Plain(307, {"Location: " + elsewhere.Url("/collect")}, "go"));
    RequestInfo info = Get(server.Url("/start"));
    info.Verb = RequestInfo::POST;
    info.Body = Bstrlib::BString(u"MEID=secret");
    const RequestID id = Submit(info);
    ASSERT_TRUE(RunToEnd(id));

    const auto statuses = StatusesOf(id);
    ASSERT_GE(statuses.size(), 2u);
    // The redirect itself becomes the final answer: the request completes, with the 307 as its one
    // set of headers.
    EXPECT_EQ(statuses.back(), Status::Completed);
    const auto redirect = std::find_if(heard_.begin(), heard_.end(), [](const Heard& h) { return h.status == Status::Redirected; });
    ASSERT_NE(redirect, heard_.end());
    EXPECT_EQ(redirect->information, elsewhere.Url("/collect"));
    ASSERT_EQ(headers_[id].size(), 1u);
    EXPECT_EQ(headers_[id][0].StatusCode, 307);
    EXPECT_TRUE(elsewhere.Requests().empty());
}

TEST_F(CalvexTest, ARefusedConnectionTakesTheOtherPathOnceUnderTheSameNumber) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(200, {}, "direct"));
    const std::string refusing = "127.0.0.1:" + std::to_string(ScriptedHttpServer::RefusingPort());
    // The proxy points at a port that refuses, so the first path fails and the request can succeed
    // only by going to the server directly. The reports stay under the number Submit returned.
    provider_->SetProxy(platform::connmgr::ProxyConfig{1, platform::Utf8ToUtf16(refusing)});
    const RequestID id = Submit(Get(server.Url()));
    ASSERT_TRUE(RunToEnd(id));
    EXPECT_EQ(StatusesOf(id).back(), Status::Completed);
    EXPECT_EQ(BodyOf(id), "direct");

    // Without another path the refusal is the end.
    const RequestID refused = Submit(Get("http://" + refusing + "/"));
    ASSERT_TRUE(RunToEnd(refused));
    EXPECT_EQ(StatusesOf(refused).back(), Status::Error);
    EXPECT_NE(refused, id);
}

TEST_F(CalvexTest, ReachesAnHttpsServerOnItsOwnPortOnlyWhenItVerifies) {
    const auto& certificate = testkit::TestCertificate::Shared();
    ScriptedHttpServer server(certificate);
    server.Queue(ScriptedResponse::Plain(200, {}, "secure"));
    // On 443 the test could not tell whether the port in the URL was used or the default for
    // https.
    ASSERT_NE(server.port(), 443);

    // The system's authorities do not know the test certificate.
    const RequestID untrusted = Submit(Get(server.Url("/refused")));
    ASSERT_TRUE(RunToEnd(untrusted));
    EXPECT_EQ(StatusesOf(untrusted).back(), Status::Error);
    // The certificate is refused during the handshake, before any request is sent, so the queued
    // answer is still there for the second attempt.
    EXPECT_TRUE(server.Requests().empty());

    platform::http::TransportSettings trusting;
    trusting.certificateAuthorities = certificate.AuthorityPem();
    // Client() returns whatever client_ holds, so this replaces the default client made for the
    // first request. Submit overwrites bodies_ for the reused number, but heard_ would mix the two
    // requests.
    client_ = new CCalvexHTTPClient(trusting);
    heard_.clear();  // the new client numbers its requests from 1 again
    const RequestID id = Submit(Get(server.Url("/secure")));
    ASSERT_TRUE(RunToEnd(id));
    EXPECT_EQ(StatusesOf(id).back(), Status::Completed);
    EXPECT_EQ(BodyOf(id), "secure");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/secure");
}

TEST_F(CalvexTest, AServerAskingForACertificateIsAskedOnceMore) {
    struct Case {
        int refusals;
        Status::Value end;
        std::size_t served;
    };
    // With one refusal the second attempt gets through and is served. With two, both attempts are
    // used up, the request ends in Error and the queued answer stays unused.
    const Case cases[] = {{1, Status::Completed, 1}, {2, Status::Error, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusals);
        ScriptedHttpServer server;
        server.Queue(ScriptedResponse::Plain(200, {}, "welcome"));
        // The failure is produced in the transport, so a refused attempt never shows up among the
        // server's requests.
        platform::http::transport_simulation::FailNextTransfers(platform::http::ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED,
                                                                c.refusals);
        const RequestID id = Submit(Get(server.Url()));
        ASSERT_TRUE(RunToEnd(id));
        EXPECT_EQ(StatusesOf(id).back(), c.end);
        // A third attempt would have found the server.
        PumpUntil([] { return false; }, std::chrono::seconds(1));
        EXPECT_EQ(server.Requests().size(), c.served);
    }
}

TEST_F(CalvexTest, AReceiveTimeOutIsPerRequest) {
    ScriptedHttpServer server;
    // The answers also wait until the limited request has ended: a busy machine cannot get one to it in time.
    const auto limitedEnded = std::make_shared<ScriptedGate>();
    ScriptedResponse slow;
    slow.steps = {
        {std::chrono::milliseconds(1500), "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", limitedEnded}};
    // Queued twice, once for each of the two requests.
    server.Queue(slow);
    server.Queue(slow);
    // The limit of 200 ms is far below the 1500 ms the answer takes.
    const RequestID limited = Submit(Get(server.Url("/limited")), 200);
    ASSERT_TRUE(RunToEnd(limited));
    EXPECT_EQ(StatusesOf(limited).back(), Status::Error);
    limitedEnded->Open();

    // The same slow answer is now waited for: the earlier limit belonged to its own request, and
    // -1 sets none that 1500 ms would exceed.
    const RequestID patient = Submit(Get(server.Url("/patient")), -1);
    ASSERT_TRUE(RunToEnd(patient));
    EXPECT_EQ(StatusesOf(patient).back(), Status::Completed);
    EXPECT_EQ(BodyOf(patient), "ok");
}

TEST_F(CalvexTest, ACancelledRequestReportsNothingMoreAndPassesTheTurnOn) {
    ScriptedHttpServer server;
    // The running request's answer comes only after it was cancelled.
    const auto cancelled = std::make_shared<ScriptedGate>();
    ScriptedResponse slow = ScriptedResponse::Plain(200, {}, "late");
    // An empty step with a gate goes in front of the answer, so not even the status line is sent
    // before the gate opens.
    slow.steps.insert(slow.steps.begin(), {std::chrono::milliseconds(0), "", cancelled});
    server.Queue(slow);
    // Two answers serve three requests, because the second is cancelled before it reaches the
    // server.
    server.Queue(ScriptedResponse::Plain(200, {}, "third"));

    const RequestID running = Submit(Get(server.Url("/1")));
    const RequestID waiting = Submit(Get(server.Url("/2")));
    const RequestID third = Submit(Get(server.Url("/3")));
    Client().CancelRequest(waiting);  // waiting for its turn
    // By the usual order the third status is Connected, so the cancel below hits a request that
    // already has its connection.
    ASSERT_TRUE(PumpUntil([&] { return StatusesOf(running).size() >= 3; }));
    Client().CancelRequest(running);  // on the wire
    cancelled->Open();
    ASSERT_TRUE(RunToEnd(third));
    EXPECT_EQ(BodyOf(third), "third");
    EXPECT_TRUE(StatusesOf(waiting).empty());
    // The count is taken after the third request has ended. Another second of pumping must not add
    // to it.
    const auto heardOfRunning = StatusesOf(running).size();
    PumpUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_EQ(StatusesOf(running).size(), heardOfRunning);
    EXPECT_NE(StatusesOf(running).back(), Status::Completed);

    // Ended requests and unknown numbers are left alone.
    Client().CancelRequest(third);
    Client().CancelRequest(9999);
}

TEST_F(CalvexTest, ARequestCanBeCancelledAfterItsRedirectWasReported) {
    ScriptedHttpServer elsewhere;
    ScriptedHttpServer server;
    // The redirect's body comes only after the request was cancelled.
    const auto cancelled = std::make_shared<ScriptedGate>();
    ScriptedResponse redirect;
    // The head goes out at once and announces four bytes of body, which wait at the gate. The
    // redirect can thus be reported while the transfer is still open.
    redirect.steps = {{std::chrono::milliseconds(0),
                       "HTTP/1.1 302 Found\r\nLocation: " + elsewhere.Url() + "\r\nContent-Length: 4\r\n\r\n"},
                      {std::chrono::milliseconds(0), "done", cancelled}};
    server.Queue(redirect);
    const RequestID id = Submit(Get(server.Url()));
    ASSERT_TRUE(PumpUntil([&] {
        const auto statuses = StatusesOf(id);
        return std::find(statuses.begin(), statuses.end(), Status::Redirected) != statuses.end();
    }));
    Client().CancelRequest(id);
    cancelled->Open();
    // A Completed sent in spite of the cancel would have this second to arrive.
    PumpUntil([] { return false; }, std::chrono::seconds(1));
    const auto statuses = StatusesOf(id);
    EXPECT_EQ(std::find(statuses.begin(), statuses.end(), Status::Completed), statuses.end());
}

}  // namespace
}  // namespace calvextest
