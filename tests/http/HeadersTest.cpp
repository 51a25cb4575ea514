// What goes out with a request: conditional and range headers, the body, the agent, cookies, only our headers.

#include "HttpTestSupport.h"

namespace httptest {
namespace {

using testkit::RecordedRequest;
using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

// Checks what the client puts on the wire by submitting requests to a scripted HTTP server and
// reading back what it recorded. The header, body and cookie tests go through Sent, which queues
// one plain 200, runs the request to its end and hands over the server's last record; the
// connection and redirect tests give the server a handler that makes the replies instead. The
// client is made on the first submit and kept for the whole test, so cookies, remembered dates and
// open connections can carry over, and the order of requests within a test matters.
class HeadersTest : public HttpTest {
protected:
    // Runs one request against a server that answers 200 and returns what the server received.
    RecordedRequest Sent(RequestInfo info, ScriptedHttpServer& server) {
        server.Queue(ScriptedResponse::Plain(200, {}, "ok"));
        const RequestID id = Submit(info);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(RunToEnd(id));
        EXPECT_EQ(reports_[id].Last(), Status::Completed);
        // The last record is this request's, because each call runs its request to the end before
        // another is submitted.
        return server.Requests().back();
    }
};

TEST_F(HeadersTest, RequestHeadersFollowTheDescription) {
    struct Case {
        const char* name;
        std::function<void(RequestInfo&)> describe;
        // Here and in the two fields below, nullopt means the header must be absent.
        std::optional<std::string> ifModifiedSince;
        std::optional<std::string> range;
        std::optional<std::string> ifRange;
    };
    const Case cases[] = {
        {"defaults", [](RequestInfo&) {}, std::nullopt, std::nullopt, std::nullopt},
        {"one If-Modified-Since even with the remembered value asked for",
         [](RequestInfo& i) {
             i.IfModifiedSince = u"Tue, 01 Dec 2026 10:00:00 GMT";
             i.UseRememberedLastModified = true;
         },
         "Tue, 01 Dec 2026 10:00:00 GMT", std::nullopt, std::nullopt},
        {"no range without If-Range",
         [](RequestInfo& i) {
             i.RangeRequest = true;
             i.RangeStart = 100;
         },
         std::nullopt, std::nullopt, std::nullopt},
        {"open range",
         [](RequestInfo& i) {
             // RangeEnd is left alone, so the range has no upper end: bytes=100-.
             i.RangeRequest = true;
             i.RangeStart = 100;
             i.IfRange = u"\"tag\"";
         },
         std::nullopt, "bytes=100-", "\"tag\""},
        {"closed range",
         [](RequestInfo& i) {
             i.RangeRequest = true;
             i.RangeStart = 100;
             // Both ends of an HTTP byte range are inclusive, so 100 to 199 asks for 100 bytes.
             i.RangeEnd = 199;
             i.IfRange = u"\"tag\"";
         },
         std::nullopt, "bytes=100-199", "\"tag\""},
        {"If-Range alone sends nothing", [](RequestInfo& i) { i.IfRange = u"\"tag\""; }, std::nullopt,
         std::nullopt, std::nullopt},
    };
    ScriptedHttpServer server;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = Get(server.Url("/page"));
        c.describe(info);
        const auto sent = Sent(info, server);
        // Counted as well as compared, since a single looked-up value would not show that the
        // header went out twice.
        EXPECT_EQ(sent.All("If-Modified-Since").size(), c.ifModifiedSince ? 1u : 0u);
        EXPECT_EQ(sent.Header("If-Modified-Since"), c.ifModifiedSince);
        EXPECT_EQ(sent.Header("Range"), c.range);
        EXPECT_EQ(sent.Header("If-Range"), c.ifRange);
        EXPECT_EQ(sent.Header("Accept-Encoding"), "gzip,deflate");
        EXPECT_EQ(sent.Header("User-Agent"), "Orvo HTTP Service");
        // Nothing of the transport's own.
        EXPECT_EQ(sent.Header("Accept"), std::nullopt);
        EXPECT_EQ(sent.Header("Expect"), std::nullopt);
        EXPECT_EQ(sent.Header("Content-Type"), std::nullopt);
    }
}

TEST_F(HeadersTest, TheRememberedLastModifiedIsSentForTheSameUrlOnly) {
    ScriptedHttpServer server;
    // This reply supplies the date the later requests draw on, so its request has to end before
    // they are submitted.
    server.Queue(ScriptedResponse::Plain(200, {"Last-Modified: Mon, 30 Nov 2026 08:00:00 GMT"}, "x"));
    EXPECT_TRUE(RunToEnd(Submit(Get(server.Url("/doc")))));

    auto same = Get(server.Url("/doc"));
    same.UseRememberedLastModified = true;
    EXPECT_EQ(Sent(same, server).Header("If-Modified-Since"), "Mon, 30 Nov 2026 08:00:00 GMT");

    // The query is part of the URL a date is remembered under, so /doc?v=2 finds nothing from
    // /doc.
    auto other = Get(server.Url("/doc?v=2"));
    other.UseRememberedLastModified = true;
    EXPECT_EQ(Sent(other, server).Header("If-Modified-Since"), std::nullopt);

    auto notAsked = Get(server.Url("/doc"));
    EXPECT_EQ(Sent(notAsked, server).Header("If-Modified-Since"), std::nullopt);
}

TEST_F(HeadersTest, VerbBodyAgentAndReferrer) {
    ScriptedHttpServer server;
    auto post = Get(server.Url("/form"));
    post.Verb = RequestInfo::POST;
    post.Body = u"abc";
    post.UserAgent = u"Weather";
    post.Referrer = u"http://127.0.0.1/from";
    const auto sent = Sent(post, server);
    EXPECT_EQ(sent.method, "POST");
    // The body goes out as UTF-16 little-endian, two bytes a letter, so three letters make six
    // bytes. The explicit length keeps the zero bytes; a plain literal would end after the a.
    EXPECT_EQ(sent.body, std::string("a\0b\0c\0", 6));
    EXPECT_EQ(sent.Header("User-Agent"), "Weather");
    EXPECT_EQ(sent.Header("Referer"), "http://127.0.0.1/from");
    EXPECT_EQ(sent.Header("Content-Type"), std::nullopt);

    auto odd = Get(server.Url("/odd"));
    // A verb number of 5 is expected to go out as GET.
    odd.Verb = 5;
    EXPECT_EQ(Sent(odd, server).method, "GET");
}

TEST_F(HeadersTest, CookiesAreKeptUnlessARequestDeclinesThem) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(200, {"Set-Cookie: session=42; Path=/"}, "x"));
    const RequestID first = Submit(Get(server.Url("/login")));
    ASSERT_TRUE(RunToEnd(first));
    // The report holds the whole header value with its attributes, while the Cookie header sent
    // back below has only the name and value.
    EXPECT_EQ(reports_[first].headers.at(0).SetCookie.Value, Bstrlib::BString(u"session=42; Path=/"));

    EXPECT_EQ(Sent(Get(server.Url("/next")), server).Header("Cookie"), "session=42");
    auto declining = Get(server.Url("/private"));
    declining.UseCookies = false;
    EXPECT_EQ(Sent(declining, server).Header("Cookie"), std::nullopt);
}

// The server keeps every connection open, so only the client decides whether a second request reuses one. (A
// kept connection followed by a request that refuses it is left out: this server serves one connection at a
// time and would not take the second while the first stays open.)
TEST_F(HeadersTest, AConnectionIsReusedOnlyWhenBothRequestsKeepIt) {
    struct Case {
        const char* name;
        bool keepFirst;
        bool keepSecond;
        bool sameConnection;
    };
    const Case cases[] = {
        {"neither keeps it", false, false, false},
        {"only the second keeps it", false, true, false},
        {"both keep it", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so its record holds just that case's two requests.
        ScriptedHttpServer server([](const RecordedRequest&) {
            auto response = ScriptedResponse::Plain(200, {}, "ok");
            response.close = false;
            return response;
        });
        for (const bool keep : {c.keepFirst, c.keepSecond}) {
            auto info = Get(server.Url("/page"));
            info.KeepConnection = keep;
            const RequestID id = Submit(info);
            ASSERT_TRUE(RunToEnd(id));
            EXPECT_EQ(reports_[id].Last(), Status::Completed);
            EXPECT_EQ(BodyOf(id), "ok");
        }
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].connection == requests[1].connection, c.sameConnection);
    }
}

TEST_F(HeadersTest, RedirectsAreFollowedUpToTen) {
    ScriptedHttpServer server([](const RecordedRequest& request) {
        if (request.target == "/moved") {
            return ScriptedResponse::Plain(302, {"Location: /here"}, "");
        }
        // rfind at position 0 tests for a prefix. The five characters of /loop are then skipped,
        // so /loop3 gives 3 and redirects to /loop4, without end.
        if (request.target.rfind("/loop", 0) == 0) {
            const int n = std::stoi(request.target.substr(5));
            return ScriptedResponse::Plain(301, {"Location: /loop" + std::to_string(n + 1)}, "");
        }
        return ScriptedResponse::Plain(200, {}, "arrived");
    });
    const RequestID moved = Submit(Get(server.Url("/moved")));
    ASSERT_TRUE(RunToEnd(moved));
    EXPECT_EQ(reports_[moved].Last(), Status::Completed);
    EXPECT_EQ(BodyOf(moved), "arrived");
    // The first headers reported are those of the final 200; the 302 before it is not passed on.
    EXPECT_EQ(reports_[moved].headers.at(0).StatusCode, 200);

    const RequestID looping = Submit(Get(server.Url("/loop0")));
    ASSERT_TRUE(RunToEnd(looping));
    EXPECT_EQ(reports_[looping].Last(), Status::Error);
    // Two requests for /moved and /here, then eleven for /loop0 to /loop10: the original and ten
    // followed redirects. The redirect in the eleventh reply is not followed, and the request ends
    // in an error.
    EXPECT_EQ(server.Requests().size(), 2u + 11u);
}

}  // namespace
}  // namespace httptest
