// Requests through the connection's proxy, the alternate path when it cannot be reached, and dropped
// connections.

#include "HttpTestSupport.h"

#include "platform/RegistryNotify.h"

namespace httptest {
namespace {

using platform::connmgr::ProxyConfig;
using testkit::ScriptedGate;
using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

// Sets the proxy that the scripted connection provider hands out, then follows requests through
// it, around it when it refuses, and into a connection lost midway. The outcome of a fallback is
// read from three places: the request's reports, the client's log lines and a registry value under
// this key. Log lines are compared whole, so the texts must match the client's spelling exactly.
constexpr const char16_t* kSettingsKey = u"Software\\Orvo\\Parvel";

// Any failure to read gives nullopt, which keeps a missing value apart from a stored 0.
std::optional<platform::DWORD> Setting(const char16_t* name) {
    platform::DWORD value = 0;
    if (platform::RegistryGetDWORD(platform::HKEY_CURRENT_USER, kSettingsKey, name, &value) != platform::S_OK) {
        return std::nullopt;
    }
    return value;
}

ProxyConfig HttpProxy(std::uint16_t port) {
    const auto text = u"127.0.0.1:" + platform::Utf8ToUtf16(std::to_string(port));
    return {1, text};
}

class ProxyTest : public HttpTest {};

TEST_F(ProxyTest, RequestsGoThroughTheProxyInAbsoluteForm) {
    ScriptedHttpServer proxy;
    proxy.Queue(ScriptedResponse::Plain(200, {}, "via proxy"));
    provider_->SetProxy(HttpProxy(proxy.port()));
    const RequestID id = Submit(Get("http://origin.test/path?q=1"));
    ASSERT_TRUE(RunToEnd(id));
    EXPECT_EQ(reports_[id].Last(), Status::Completed);
    EXPECT_EQ(BodyOf(id), "via proxy");
    // The proxy gets the full URL as the target, since it has to find the origin itself; Host
    // still names the origin and not the proxy.
    EXPECT_EQ(proxy.Requests().at(0).target, "http://origin.test/path?q=1");
    EXPECT_EQ(proxy.Requests().at(0).Header("Host"), "origin.test");
}

TEST_F(ProxyTest, ADeadProxyTakesTheAlternatePathOnceUnderTheSameNumber) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(200, {}, "direct"));
    provider_->SetProxy(HttpProxy(ScriptedHttpServer::RefusingPort()));
    const RequestID id = Submit(Get(server.Url("/x")));
    ASSERT_TRUE(RunToEnd(id));
    EXPECT_EQ(reports_[id].Last(), Status::Completed);
    // The refused first attempt stays out of the reports; only the log shows it.
    EXPECT_EQ(reports_[id].Count(Status::Error), 0);
    EXPECT_EQ(BodyOf(id), "direct");
    EXPECT_EQ(lines_.Count("attemping alternate path"), 1);
    // Reports are keyed by request number, so a single entry means the retry ran under the
    // original one.
    EXPECT_EQ(reports_.size(), 1u);
    EXPECT_EQ(Setting(u"HTTP.IgnoreProxy"), 1u);

    // Later requests go without the proxy straight away.
    server.Queue(ScriptedResponse::Plain(200, {}, "again"));
    const RequestID later = Submit(Get(server.Url("/y")));
    // The retry used up no number of its own.
    EXPECT_EQ(later, id + 1);
    ASSERT_TRUE(RunToEnd(later));
    EXPECT_EQ(BodyOf(later), "again");
    // Still one, so this request did not try the dead proxy first.
    EXPECT_EQ(lines_.Count("attemping alternate path"), 1);
}

TEST_F(ProxyTest, ASecondFailureOnTheAlternatePathIsAnError) {
    provider_->SetProxy(HttpProxy(ScriptedHttpServer::RefusingPort()));
    // Both the proxy and the target refuse, so the direct attempt fails as well.
    const RequestID id = Submit(Get("http://127.0.0.1:" + std::to_string(ScriptedHttpServer::RefusingPort()) + "/"));
    ASSERT_TRUE(RunToEnd(id));
    EXPECT_EQ(reports_[id].Last(), Status::Error);
    EXPECT_EQ(reports_[id].Count(Status::Error), 1);
    EXPECT_EQ(lines_.Count("attemping alternate path"), 1);
    // The setting is absent here, unlike after a direct attempt that worked.
    EXPECT_EQ(Setting(u"HTTP.IgnoreProxy"), std::nullopt);
}

TEST_F(ProxyTest, ADroppedConnectionEndsItsRequestWithAnError) {
    // The body stays half sent until the request has ended: the rest waits for a gate opened only then.
    ScriptedHttpServer server;
    const auto ended = std::make_shared<ScriptedGate>();
    // Ten bytes are promised and five sent, so the request cannot complete before the connection
    // is reported lost.
    server.Queue({{{std::chrono::milliseconds(0), "HTTP/1.1 200 X\r\nContent-Length: 10\r\n\r\n12345"},
                   {std::chrono::milliseconds(0), "67890", ended}},
                  true});
    server.Queue(ScriptedResponse::Plain(200, {}, "next"));
    const RequestID dropped = Submit(Get(server.Url("/a")));
    const RequestID next = Submit(Get(server.Url("/b")));
    // Waits until the body is arriving, so that the loss hits a request in progress.
    ASSERT_TRUE(PumpUntil([&] { return reports_[dropped].Last() == Status::Receiving; }));
    ASSERT_TRUE(provider_->Report(1, platform::connmgr::CONNMGR_STATUS_CONNECTIONFAILED));
    ASSERT_TRUE(RunToEnd(dropped));
    // Lets the server finish the first reply; it serves one connection at a time and could not
    // take /b before that.
    ended->Open();
    EXPECT_EQ(reports_[dropped].Last(), Status::Error);
    EXPECT_EQ(lines_.Count("disconnected, so returning error"), 1);
    ASSERT_TRUE(RunToEnd(next));
    EXPECT_EQ(BodyOf(next), "next");
}

}  // namespace
}  // namespace httptest
