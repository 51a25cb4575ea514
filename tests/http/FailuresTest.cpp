// Requests that fail, and the headers that cannot be read.

#include "HttpTestSupport.h"

#include "HTTP/ResponseHeaderReader.h"
#include "kit/SecretUrls.h"

namespace httptest {
namespace {

using testkit::ScriptedGate;
using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

class FailuresTest : public HttpTest {};

TEST_F(FailuresTest, BrokenTransfersEndWithOneError) {
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        ScriptedResponse response;
        const char* logLine;
    };
    // The silent server's bytes wait for a gate that is never opened: they would come only after the client's
    // receive time-out however long a busy machine holds the client back (the server stopping ends the wait).
    const auto never = std::make_shared<ScriptedGate>();
    settings_.receiveTimeoutMs = 1000;  // the silent cases end on it
    const Case cases[] = {
        {"closed before the headers", ScriptedResponse::Raw(""), "connection reset"},
        {"body cut short", ScriptedResponse::Raw("HTTP/1.1 200 X\r\nContent-Length: 100\r\n\r\nonly ten b"), nullptr},
        {"silent past the receive time-out",
         {{{milliseconds(0), "HTTP/1.1 200 X\r\nContent-Length: 10\r\n\r\n12345"}, {milliseconds(0), "67890", never}},
          true},
         nullptr},
        {"silent before the headers", {{{milliseconds(0), "HTTP/1.1 200 X\r\n\r\n", never}}, true},
         "async_result error 12002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines_.Clear();
        ScriptedHttpServer server;
        server.Queue(c.response);
        const RequestID id = Submit(Get(server.Url()));
        ASSERT_TRUE(RunToEnd(id));
        EXPECT_EQ(reports_[id].Last(), Status::Error);
        EXPECT_EQ(reports_[id].Count(Status::Error), 1);
        EXPECT_EQ(reports_[id].Count(Status::Completed), 0);
        if (c.logLine != nullptr) {
            EXPECT_EQ(lines_.Count(c.logLine), 1);
        }
    }
}

TEST_F(FailuresTest, ARefusedConnectionWithoutProxyIsAnError) {
    const RequestID id = Submit(Get("http://127.0.0.1:" + std::to_string(ScriptedHttpServer::RefusingPort()) + "/"));
    ASSERT_TRUE(RunToEnd(id));
    EXPECT_EQ(reports_[id].Last(), Status::Error);
    EXPECT_EQ(lines_.Count("async_result error 12029"), 1);
    EXPECT_EQ(lines_.Count("attemping alternate path"), 0);
}

TEST_F(FailuresTest, ALongHeaderAndNumbersThatAreNotWhollyNumbersAreAbsent) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Raw("HTTP/1.1 200 X\r\nContent-Type: " + std::string(3000, 'x') +
                                       "\r\nETag: \"e\"\r\nContent-Length: 2\r\n\r\nok"));
    const RequestID id = Submit(Get(server.Url()));
    ASSERT_TRUE(RunToEnd(id));
    EXPECT_EQ(reports_[id].Last(), Status::Completed);
    const auto& headers = reports_[id].headers.at(0);
    EXPECT_FALSE(headers.ContentType.HasValue);
    EXPECT_TRUE(headers.ETag.HasValue);
    EXPECT_EQ(BodyOf(id), "ok");
}

class FakeHeaders : public IHeaderQuery {
public:
    std::optional<std::string> status;
    std::map<std::string, std::string> fields;
    std::optional<std::string> StatusCode() override { return status; }
    std::optional<std::string> Header(std::string_view name) override {
        const auto found = fields.find(std::string(name));
        return found == fields.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
};

TEST(ResponseHeaderReaderTest, NumbersMustBeWholeNumbers) {
    struct Case {
        std::optional<std::string> status;
        std::string length;
        std::uint16_t statusCode;
        std::optional<std::int32_t> contentLength;
    };
    const Case cases[] = {
        {"200", "1234", 200, 1234},
        {"20x", "12abc", 0, std::nullopt},
        {"70000", " 12", 0, std::nullopt},
        {"304", "", 304, std::nullopt},
        {"200", "99999999999", 200, std::nullopt},
        {std::nullopt, "5", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        FakeHeaders query;
        query.status = c.status;
        query.fields["Content-Length"] = c.length;
        query.fields["ETag"] = "\"t\"";
        const auto headers = ReadResponseHeaders(query, nullptr);
        EXPECT_EQ(headers.StatusCode, c.statusCode);
        EXPECT_EQ(headers.ContentLength.HasValue, c.contentLength.has_value());
        if (c.contentLength) {
            EXPECT_EQ(headers.ContentLength.Value, *c.contentLength);
        }
        // Without a status line nothing else is read.
        EXPECT_EQ(headers.ETag.HasValue, c.status.has_value());
    }
}

TEST(ResponseHeaderReaderTest, CopiesKeepOnlyThePresentFields) {
    ResponseHeaders headers;
    headers.StatusCode = 200;
    headers.ETag = Bstrlib::BString(u"\"x\"");
    const ResponseHeaders copy = headers;
    EXPECT_EQ(copy.StatusCode, 200);
    EXPECT_TRUE(copy.ETag.HasValue);
    EXPECT_FALSE(copy.ContentLength.HasValue || copy.ContentType.HasValue || copy.ContentDescription.HasValue ||
                 copy.SetCookie.HasValue || copy.LastModified.HasValue || copy.ContentEncoding.HasValue ||
                 copy.ContentRange.HasValue);
}

TEST(RequestInfoTest, DefaultsAndCopies) {
    RequestInfo info;
    EXPECT_EQ(info.Verb, RequestInfo::GET);
    EXPECT_EQ(info.Url.GetPort(), 80u);
    EXPECT_TRUE(info.UseCookies);
    EXPECT_FALSE(info.KeepConnection || info.UseRememberedLastModified || info.RangeRequest);
    RequestInfo copy = info;
    copy.Body = u"changed";
    copy.ExtraHeaders.push_back(u"X: y");
    EXPECT_EQ(info.Body.length(), 0);
    EXPECT_TRUE(info.ExtraHeaders.empty());
}

TEST(UrlLogTextTest, CredentialsAndAccessCodesAreHidden) {
    struct Case {
        const char* url;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        {"http://user:secret@127.0.0.1/a?ac=1234&x=2", {"***@127.0.0.1", "ac=***", "x=2"}, {"secret", "1234"}},
        {"http://127.0.0.1/a?x=1&ac=99", {"x=1", "ac=***"}, {"99"}},
        {"http://127.0.0.1/a?back=1", {"back=1"}, {"***"}},
        {"http://127.0.0.1/a?key=k1&city=Paris&access_token=t2&Password=p3&sig=s4",
         {"key=***", "city=Paris", "access_token=***", "Password=***", "sig=***"}, {"k1", "t2", "p3", "s4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto text = Web(c.url).ToLogString();
        const auto logged =
            platform::Utf16ToUtf8(std::u16string_view(text.data(), static_cast<std::size_t>(text.length())));
        for (const auto& part : c.shown) {
            EXPECT_NE(logged.find(part), std::string::npos) << logged;
        }
        for (const auto& part : c.hidden) {
            EXPECT_EQ(logged.find(part), std::string::npos) << logged;
        }
    }
}

// Every address of the table runs to its end: no log line of the client's channel, and nothing it writes to the
// debug output, shows a secret of any of them.
TEST_F(FailuresTest, NoLogLineShowsASecretOfTheAddress) {
    ScriptedHttpServer server([](const testkit::RecordedRequest&) { return ScriptedResponse::Plain(200, {}, "ok"); });
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    for (const auto& url : testkit::SecretUrls()) {
        ASSERT_TRUE(RunToEnd(Submit(Get(testkit::WithHost(url, host))))) << url.text;
    }
    EXPECT_GT(lines_.Lines().size(), testkit::SecretUrls().size());
    for (const auto& line : lines_.Lines()) {
        EXPECT_EQ(testkit::ShownSecret(line), "") << line;
    }
    EXPECT_EQ(testkit::ShownSecret(debugOutput_.utf8()), "");
}

TEST_F(FailuresTest, TheRequestLogLineHidesSecrets) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(200, {}, ""));
    const auto url = "http://user:pw@127.0.0.1:" + std::to_string(server.port()) + "/x?ac=4711&apikey=5822";
    ASSERT_TRUE(RunToEnd(Submit(Get(url))));
    EXPECT_TRUE(lines_.Contains("request id 1 for http://***@127.0.0.1:"));
    EXPECT_FALSE(lines_.Contains("pw"));
    EXPECT_FALSE(lines_.Contains("4711"));
    EXPECT_FALSE(lines_.Contains("5822"));
}

// A body that trickles in holds the server's only slot no longer than the overall deadline or the minimum rate
// allow (the idle time-out never fires: a byte comes every 100 ms); it ends with Error, and the request queued
// behind it for the same server runs.
TEST_F(FailuresTest, ATricklingBodyEndsAtTheDeadlineAndTheNextRequestRuns) {
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        std::uint32_t transferTimeoutMs;
        std::uint32_t lowSpeedBytesPerSecond;
    };
    const Case cases[] = {
        {"overall deadline", 1000, 0},
        {"minimum rate", 0, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client_.reset();
        reports_.clear();
        settings_.receiveTimeoutMs = 5000;
        settings_.transferTimeoutMs = c.transferTimeoutMs;
        settings_.lowSpeedBytesPerSecond = c.lowSpeedBytesPerSecond;
        settings_.lowSpeedSeconds = 1;
        // The last byte waits for a gate that is never opened, so the body cannot be whole before the limit
        // however slowly a busy machine runs the client.
        ScriptedResponse trickle{{{milliseconds(0), "HTTP/1.1 200 X\r\nContent-Length: 200\r\n\r\n"}}, true};
        for (int i = 0; i < 199; ++i) trickle.steps.push_back({milliseconds(100), "t"});
        trickle.steps.push_back({milliseconds(100), "t", std::make_shared<ScriptedGate>()});
        ScriptedHttpServer server;
        server.Queue(std::move(trickle));
        server.Queue(ScriptedResponse::Plain(200, {}, "next"));

        const RequestID slow = Submit(Get(server.Url("/slow")));
        const RequestID next = Submit(Get(server.Url("/next")));
        ASSERT_TRUE(RunToEnd(next));
        EXPECT_EQ(reports_[slow].Last(), Status::Error);
        EXPECT_EQ(reports_[slow].Count(Status::Error), 1);
        EXPECT_LT(BodyOf(slow).size(), 200u) << "ended before the body was whole";
        EXPECT_EQ(reports_[next].Last(), Status::Completed);
        EXPECT_EQ(BodyOf(next), "next");
    }
}

}  // namespace
}  // namespace httptest
