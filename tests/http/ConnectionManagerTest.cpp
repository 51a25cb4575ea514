// How the connection manager picks destination networks, flags and proxies, and how it reads platform
// statuses.

#include "HttpTestSupport.h"

#include "Connection/ConnectionImpl.h"

#include "platform/RegistryNotify.h"

namespace httptest {
namespace {

namespace connmgr = platform::connmgr;
using testkit::ScriptedConnectionProvider;

constexpr connmgr::Guid kFixed[] = {
    {0xEF66A9D6, 0xEFD4, 0xB6D8, {0xD5, 0x2D, 0xB2, 0x81, 0xD0, 0x62, 0xA4, 0x04}},
    {0x33CEA0D1, 0xE6D3, 0x6A70, {0xD2, 0x24, 0x1A, 0x5D, 0xC5, 0x5E, 0xFE, 0x10}},
    {0x27949CC4, 0xDAC6, 0x7E2A, {0xC7, 0x18, 0x40, 0x49, 0xC2, 0x57, 0x56, 0xCC}},
    {0xFB3C95C3, 0xD3C1, 0xA282, {0xC0, 0x11, 0xE8, 0x95, 0xCB, 0x4D, 0xAF, 0xA8}},
};

void WriteSetting(const char16_t* name, platform::DWORD value) {
    platform::RegistrySetDWORD(platform::HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", name, value);
}

class ConnectionManagerTest : public HttpTest {
protected:
    // Requests a connection and runs the UI thread until it is connected or disconnected.
    ConnectionStatus::Value Outcome(ConnectionManager& manager, const char16_t* url) {
        auto connection = manager.RequestConnection(url);
        std::vector<ConnectionStatus::Value> heard;
        const boost::signals2::scoped_connection watch =
            connection->ConnectStatusHandler([&](ConnectionStatus::Value s) { heard.push_back(s); });
        EXPECT_TRUE(PumpUntil([&] {
            return !heard.empty() &&
                   (heard.back() == ConnectionStatus::Connected || heard.back() == ConnectionStatus::Disconnected);
        }));
        last_ = connection;
        return heard.empty() ? ConnectionStatus::Unavailable : heard.back();
    }

    std::vector<connmgr::Guid> Destinations() {
        std::vector<connmgr::Guid> destinations;
        for (const auto& call : provider_->Calls()) {
            destinations.push_back(call.info.destination);
        }
        return destinations;
    }

    std::vector<platform::DWORD> Flags() {
        std::vector<platform::DWORD> flags;
        for (const auto& call : provider_->Calls()) {
            flags.push_back(call.info.flags);
        }
        return flags;
    }

    ConnectionPtr last_;
};

TEST_F(ConnectionManagerTest, DestinationNetworksAreTriedInOrder) {
    struct Case {
        const char* name;
        const char16_t* url;
        std::vector<connmgr::ConnectionDetail> details;
        bool urlDestinationTried;
    };
    const Case cases[] = {
        {"null URL", nullptr, {}, false},
        {"a URL", u"http://127.0.0.1/", {}, true},
        {"a network card with an address", u"http://127.0.0.1/", {{connmgr::CONNTYPE_NIC, true}}, false},
        {"desktop pass-through with an address", u"http://127.0.0.1/", {{connmgr::CONNTYPE_PC, true}}, false},
        {"a network card without an address", u"http://127.0.0.1/", {{connmgr::CONNTYPE_NIC, false}}, true},
        {"a modem with an address", u"http://127.0.0.1/", {{1, true}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        provider_ = ScriptedConnectionProvider::Install();
        provider_->SetDetails(c.details);
        provider_->FailDestination(ScriptedConnectionProvider::kUrlDestination);
        for (const auto& fixed : kFixed) {
            provider_->FailDestination(fixed);
        }
        ConnectionManager manager;
        EXPECT_EQ(Outcome(manager, c.url), ConnectionStatus::Disconnected);
        std::vector<connmgr::Guid> expected;
        if (c.urlDestinationTried) {
            expected.push_back(ScriptedConnectionProvider::kUrlDestination);
        }
        expected.insert(expected.end(), std::begin(kFixed), std::end(kFixed));
        EXPECT_EQ(Destinations(), expected);
        for (const auto& call : provider_->Calls()) {
            EXPECT_EQ(call.info.flags, 13u);
            EXPECT_EQ(call.info.priority, 0x8000u);
            EXPECT_EQ(call.info.params, 1u);
            EXPECT_EQ(call.info.message, 1147u);
            EXPECT_NE(call.info.window, nullptr);
        }
    }
}

TEST_F(ConnectionManagerTest, ProxyTypesAndFlags) {
    struct Case {
        const char* name;
        std::optional<connmgr::ProxyConfig> proxy;
        std::optional<platform::DWORD> allowLocalHostProxy;
        std::optional<platform::DWORD> overrideFlags;
        std::vector<platform::DWORD> flags;
    };
    const Case cases[] = {
        {"no proxy", std::nullopt, std::nullopt, std::nullopt, {13}},
        {"local SOCKS5", connmgr::ProxyConfig{8, u"127.0.0.1:1080"}, std::nullopt, std::nullopt, {13, 1}},
        {"local SOCKS4 by name", connmgr::ProxyConfig{4, u"localhost:1080"}, std::nullopt, std::nullopt, {13, 1}},
        {"local SOCKS5 allowed", connmgr::ProxyConfig{8, u"127.0.0.1:1080"}, 1u, std::nullopt, {13}},
        {"remote SOCKS5", connmgr::ProxyConfig{8, u"10.1.1.1:1080"}, std::nullopt, std::nullopt, {13}},
        {"local HTTP proxy", connmgr::ProxyConfig{1, u"127.0.0.1:8080"}, std::nullopt, std::nullopt, {13}},
        {"override flags 0", std::nullopt, std::nullopt, 0u, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::TempRegistry registry;
        provider_ = ScriptedConnectionProvider::Install();
        provider_->SetProxy(c.proxy);
        if (c.allowLocalHostProxy) {
            WriteSetting(u"AllowLocalHostProxy", *c.allowLocalHostProxy);
        }
        if (c.overrideFlags) {
            WriteSetting(u"HTTP.OverrideFlags", *c.overrideFlags);
        }
        ConnectionManager manager;
        EXPECT_EQ(Outcome(manager, u"http://127.0.0.1/"), ConnectionStatus::Connected);
        EXPECT_EQ(Flags(), c.flags);
        // A refused local SOCKS connection is given back before the second attempt.
        EXPECT_EQ(provider_->Released().size(), c.flags.size() - 1);
        last_.reset();
    }
}

TEST_F(ConnectionManagerTest, PlatformStatusesTranslate) {
    const std::pair<platform::WPARAM, std::optional<ConnectionStatus::Value>> cases[] = {
        {0x10, ConnectionStatus::Connected},     {0x11, ConnectionStatus::Unavailable},
        {0x25, ConnectionStatus::Unavailable},   {0x26, ConnectionStatus::Unavailable},
        {0x40, ConnectionStatus::Connecting},    {0x21, ConnectionStatus::Disconnected},
        {0x41, ConnectionStatus::Disconnected},  {0x80, ConnectionStatus::Disconnected},
        {0x100, std::nullopt},                   {0x00, std::nullopt},
    };
    for (const auto& [status, expected] : cases) {
        EXPECT_EQ(ConnectionManager::TranslatePlatformStatus(status), expected) << std::hex << status;
    }
}

TEST_F(ConnectionManagerTest, AStatusReachesOnlyItsOwnConnection) {
    ConnectionManager manager;
    auto first = manager.RequestConnection(u"http://127.0.0.1/");
    auto second = manager.RequestConnection(u"http://127.0.0.1/");
    std::vector<ConnectionStatus::Value> heardFirst;
    std::vector<ConnectionStatus::Value> heardSecond;
    const boost::signals2::scoped_connection a =
        first->ConnectStatusHandler([&](ConnectionStatus::Value s) { heardFirst.push_back(s); });
    const boost::signals2::scoped_connection b =
        second->ConnectStatusHandler([&](ConnectionStatus::Value s) { heardSecond.push_back(s); });
    ASSERT_TRUE(PumpUntil([&] { return heardFirst.size() == 2 && heardSecond.size() == 2; }));
    EXPECT_EQ(heardFirst, (std::vector{ConnectionStatus::Connecting, ConnectionStatus::Connected}));

    ASSERT_TRUE(provider_->Report(1, 0x40));
    ASSERT_TRUE(PumpUntil([&] { return heardFirst.size() == 3; }));
    EXPECT_EQ(heardFirst.back(), ConnectionStatus::Connecting);
    EXPECT_EQ(heardSecond.size(), 2u);
}

// The manager's end waits for the connections still being established: none of their threads runs on, nor is
// still running when the process exits.
TEST_F(ConnectionManagerTest, ItsEndWaitsForTheConnectionsBeingEstablished) {
    provider_->SetPause(std::chrono::milliseconds(300));
    {
        ConnectionManager manager;
        manager.RequestConnection(u"http://127.0.0.1/");
        manager.RequestConnection(u"http://127.0.0.1/");
    }
    EXPECT_EQ(ConnectionManager::EstablishingThreads(), 0);
    dispatcher_.ProcessAll();  // the connections' final statuses, dropped
}

TEST_F(ConnectionManagerTest, TheAlternatePathIsDecidedByItsFirstRequest) {
    provider_->SetProxy(connmgr::ProxyConfig{1, u"127.0.0.1:8080"});
    ConnectionManager manager;
    ASSERT_EQ(Outcome(manager, u"http://127.0.0.1/"), ConnectionStatus::Connected);
    const auto original = last_;
    EXPECT_TRUE(original->GetProxy().HasValue);

    EXPECT_TRUE(manager.TryAlternatePath(original));
    EXPECT_TRUE(manager.TryAlternatePath(original));  // while the attempt runs
    ASSERT_EQ(Outcome(manager, u"http://127.0.0.1/"), ConnectionStatus::Connected);
    const auto alternate = last_;
    EXPECT_FALSE(alternate->GetProxy().HasValue);

    // An unmarked connection ending decides nothing.
    manager.ReleaseConnection(original, true);
    EXPECT_TRUE(manager.TryAlternatePath(original));
    manager.ReleaseConnection(alternate, false);
    EXPECT_FALSE(manager.TryAlternatePath(original));
    platform::DWORD ignore = 7;
    EXPECT_NE(platform::RegistryGetDWORD(platform::HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"HTTP.IgnoreProxy",
                                         &ignore),
              platform::S_OK);
}

}  // namespace
}  // namespace httptest
