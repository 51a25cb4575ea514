/*
 * Drives the bootstrap service against scripted HTTP servers and a scripted connection provider,
 * with the registry, telephony and clock replaced for the test. A request goes on after Start
 * returns and needs the main dispatcher to be pumped, so tests wait through PumpUntil or RunToEnd
 * instead of blocking. Heard records status and completion signals in the order they arrive, and
 * most request tests compare that order exactly. The service is built on first use and reports to
 * the fixture's one Heard object.
 */
#include "CCalvexBootstrap.h"

#include "kit/DebugOutputCapture.h"
#include "kit/ScopedDeviceRoot.h"
#include "kit/ScriptedConnectionProvider.h"
#include "kit/ScriptedHttpServer.h"
#include "kit/TempRegistry.h"

#include "tarnwell/ThreadDispatcher.h"

#include "platform/FileAttributes.h"
#include "platform/RadioLibrary.h"
#include "platform/Registry.h"
#include "platform/Telephony.h"
#include "platform/Text.h"
#include "platform/WallClock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

using namespace Parvel::Services::CalvexBootstrap;
using testkit::ScriptedGate;
using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;
using S = CalvexBootstrapStatus;

Bstrlib::BString B(const std::string& utf8) {
    const auto text = platform::Utf8ToUtf16(utf8);
    return Bstrlib::BString(text.data(), static_cast<std::int32_t>(text.size()));
}

std::string U(const Bstrlib::BString& text) {
    return platform::Utf16ToUtf8(std::u16string_view(text.data(), static_cast<std::size_t>(text.length())));
}

void SetPhoneInfo(const char16_t* name, const std::u16string& value) {
    platform::HKEY key = nullptr;
    platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, u"Software\\Orvo\\PhoneInfo", &key, nullptr);
    // The size is in bytes and includes the closing null: the 14 characters of the MEID give (14 +
    // 1) * 2 = 30.
    platform::RegSetValueEx(key, name, platform::REG_SZ, reinterpret_cast<const platform::BYTE*>(value.c_str()),
                            static_cast<platform::DWORD>((value.size() + 1) * 2));
    platform::RegCloseKey(key);
}

struct Heard {
    std::vector<S> statuses;
    std::vector<std::string> completions;
    void OnStatus(std::int32_t status) { statuses.push_back(static_cast<S>(status)); }
    void OnCompletion(Bstrlib::BString text) { completions.push_back(U(text)); }
};

class CalvexBootstrapTest : public ::testing::Test {
protected:
    CalvexBootstrapTest() {
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher_);
        provider_ = testkit::ScriptedConnectionProvider::Install();
        platform::radio_library::Install();
        platform::telephony_simulation::Reset();
        // The number contains a plus, spaces, an ampersand and an equals sign, each of which would
        // change the meaning of a form body if sent unencoded.
        platform::telephony_simulation::SetLines({{u"Cellular Line", u"+1555 & x=y"}});
        SetPhoneInfo(u"MEID", u"A0000012345678");
        SetPhoneInfo(u"NAI_Slot1", u"user@op.example");
    }
    ~CalvexBootstrapTest() override {
        // The service goes first, then the dispatcher runs what is still queued while heard_ and
        // dispatcher_ exist. Only after that are the provider and the main dispatcher taken away.
        service_.reset();
        dispatcher_.ProcessAll();
        platform::wall_clock_simulation::SetNow(std::nullopt);
        platform::telephony_simulation::Reset();
        platform::connmgr::SetConnectionProvider(nullptr);
        CThreadDispatcher::UnregisterMainDispatcher();
    }

    // Builds the service on first use and connects its signals once. After service_.reset() the
    // next call makes a new one with none of the old one's settings.
    CCalvexBootstrap& Service() {
        if (!service_) {
            service_ = std::make_unique<CCalvexBootstrap>();
            service_->OnStatus.Connect(&heard_, &Heard::OnStatus);
            service_->OnCompletion.Connect(&heard_, &Heard::OnCompletion);
        }
        return *service_;
    }

    // Runs queued work on the test's own thread until the condition holds, and returns false once
    // the limit has passed. The condition is tested after each round of work and before the clock,
    // so it is tried at least once however short the limit. The short sleep leaves time to other
    // threads.
    template <class Condition>
    bool PumpUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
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

    // Stops at Error as well as Completed, so a caller must still check which it was. A request
    // that passes through Error on its way to Completed may be seen at either.
    bool RunToEnd() {
        return PumpUntil([&] { return Service().GetStatus() == S::Completed || Service().GetStatus() == S::Error; });
    }

    testkit::DebugOutputCapture debug_;
    testkit::TempRegistry registry_;
    CThreadDispatcher dispatcher_;
    std::shared_ptr<testkit::ScriptedConnectionProvider> provider_;
    Heard heard_;
    std::unique_ptr<CCalvexBootstrap> service_;
};

TEST_F(CalvexBootstrapTest, PostsTheIdentityAsAnEncodedForm) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(200, {}, std::string(25000, 'b')));
    EXPECT_EQ(U(Service().GetMSISDN()), "+1555 & x=y");
    Service().Start(B(server.Url("/provision")));
    ASSERT_TRUE(RunToEnd());

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& sent = requests[0];
    EXPECT_EQ(sent.method, "POST");
    // Spaces become %20 and not a plus, and the number's own plus becomes %2B. The & and = inside
    // values turn into %26 and %3D, so only the separators between fields remain bare.
    EXPECT_EQ(sent.body, "MEID=A0000012345678&MSISDN=%2B1555%20%26%20x%3Dy&NAI=user%40op.example");
    // Compares the whole list of such headers, so there must be exactly one, and it must give the
    // length of the encoded body.
    EXPECT_EQ(sent.All("Content-Length"), std::vector<std::string>{std::to_string(sent.body.size())});
    EXPECT_EQ(sent.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent.Header("User-Agent"), "Mozilla/4.0");
    // Completed is absent because it is not signalled as a status: the end is heard through
    // OnCompletion and seen in GetStatus.
    EXPECT_EQ(heard_.statuses, (std::vector<S>{S::Idle, S::Connecting, S::Connected, S::SendingRequest,
                                               S::ReceiveResponse}));
    EXPECT_EQ(heard_.completions, std::vector<std::string>{"Closed"});
    EXPECT_EQ(Service().GetStatus(), S::Completed);
    EXPECT_EQ(Service().BodyBytes(), 25000u);
}

TEST_F(CalvexBootstrapTest, ARedirectIsTheOutcome) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(302, {"Location: /welcome"}, ""));
    // A client that followed the redirect would be given this answer. The service must stop at the
    // 302 instead: ReceiveResponse is never signalled, and the completion carries the Location
    // made absolute.
    server.Queue(ScriptedResponse::Plain(200, {}, "hello"));
    Service().Start(B(server.Url("/provision")));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(heard_.completions, std::vector<std::string>{server.Url("/welcome")});
    EXPECT_EQ(heard_.statuses, (std::vector<S>{S::Idle, S::Connecting, S::Connected, S::SendingRequest}));
    EXPECT_EQ(Service().GetStatus(), S::Completed);
    EXPECT_EQ(U(Service().GetRedirectURL()), server.Url("/welcome"));
}

TEST_F(CalvexBootstrapTest, ANotFoundIsAnErrorAndStillCloses) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(404, {}, "no"));
    Service().Start(B(server.Url("/provision")));
    // Waits for Completed itself, since RunToEnd could already return at the Error that comes
    // before it.
    ASSERT_TRUE(PumpUntil([&] { return Service().GetStatus() == S::Completed; }));
    EXPECT_EQ(heard_.statuses, (std::vector<S>{S::Idle, S::Connecting, S::Connected, S::SendingRequest,
                                               S::ReceiveResponse, S::Error}));
    EXPECT_EQ(heard_.completions, std::vector<std::string>{"Closed"});
}

TEST_F(CalvexBootstrapTest, ASecondStartEndsTheFirst) {
    ScriptedHttpServer server;
    // The first answer comes only after the second start.
    const auto secondStarted = std::make_shared<ScriptedGate>();
    ScriptedResponse slow = ScriptedResponse::Plain(200, {}, "first");
    slow.steps.insert(slow.steps.begin(), {std::chrono::milliseconds(0), "", secondStarted});
    server.Queue(slow);
    server.Queue(ScriptedResponse::Plain(200, {}, "second"));
    Service().Start(B(server.Url("/1")));
    // Two statuses, Idle and Connecting, mean that the first request is under way when the second
    // Start comes.
    PumpUntil([&] { return heard_.statuses.size() >= 2; });
    // Assigned in place, because the service's signals are connected to this object's address.
    // From here on only signals after the first two count.
    heard_ = Heard{};
    Service().Start(B(server.Url("/2")));
    secondStarted->Open();
    EXPECT_EQ(Service().GetStatus(), S::Idle);
    ASSERT_TRUE(RunToEnd());
    // The condition is never true, so this pumps for the full 500 ms. A late signal from the first
    // request would show up below as a second completion or a second Connecting.
    PumpUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(heard_.completions, std::vector<std::string>{"Closed"});
    EXPECT_EQ(heard_.statuses.front(), S::Idle);
    EXPECT_EQ(std::count(heard_.statuses.begin(), heard_.statuses.end(), S::Connecting), 1);
}

TEST_F(CalvexBootstrapTest, OnlySetTimeoutGivesRequestsAReceiveTimeOut) {
    struct Case {
        const char* name;
        std::optional<std::int32_t> timeoutMs;
        S end;
    };
    const Case cases[] = {{"never set", std::nullopt, S::Completed}, {"150 ms", 150, S::Error}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, so no time-out set earlier can carry over.
        service_.reset();
        ScriptedHttpServer server;
        // Without a time-out the answer comes after 800 ms; with one, only once the request has ended, so a busy
        // machine cannot get it there before the time-out.
        const auto answer = std::make_shared<ScriptedGate>();
        ScriptedResponse slow = ScriptedResponse::Plain(200, {}, "late");
        slow.steps.insert(slow.steps.begin(), {std::chrono::milliseconds(800), "", answer});
        server.Queue(slow);
        if (c.timeoutMs) {
            Service().SetTimeout(*c.timeoutMs);
        } else {
            answer->Open();
        }
        Service().Start(B(server.Url("/provision")));
        ASSERT_TRUE(RunToEnd());
        // Already open in the first case. In the second it lets the held answer go before the
        // server leaves scope.
        answer->Open();
        EXPECT_EQ(Service().GetStatus(), c.end);
    }
}

TEST_F(CalvexBootstrapTest, TheIdentityTravelsOnlyOverHttpsOrToThisMachine) {
    // Plain http to another host, another scheme even though it points at this machine, and text
    // that is no URL.
    for (const char* address : {"http://example.invalid/provision", "ftp://127.0.0.1/", "not an address"}) {
        SCOPED_TRACE(address);
        heard_ = Heard{};
        Service().Start(B(address));
        EXPECT_EQ(Service().GetStatus(), S::Error);
        // Nothing pumps the dispatcher here, so the refusal has to be signalled inside Start, with
        // no Idle or Connecting before it.
        EXPECT_EQ(heard_.statuses, std::vector<S>{S::Error});
        EXPECT_TRUE(heard_.completions.empty());
    }
}

TEST_F(CalvexBootstrapTest, IsUpdatedAfterSixtyWholeMinutes) {
    testkit::ScopedDeviceRoot root;
    std::ofstream(root.path() / "stamp.txt") << "x";
    const auto written = platform::GetFileLastWriteTime(u"\\stamp.txt");
    ASSERT_TRUE(written);
    // The clock reads in whole milliseconds: start from the next one after the write.
    const std::uint64_t base = (platform::FileTimeToUInt64(*written) + 9999) / 10000 * 10000;
    const auto at = [&](std::uint64_t seconds) {
        platform::wall_clock_simulation::SetNow(platform::UInt64ToFileTime(base + seconds * 10000000));
    };
    // An age of 60 minutes 30 seconds counts as 60 whole minutes, which is not yet enough; 61
    // minutes is.
    at(60 * 60 + 30);
    EXPECT_FALSE(Service().IsUpdated(B("\\stamp.txt")));
    at(61 * 60);
    EXPECT_TRUE(Service().IsUpdated(B("\\stamp.txt")));
    // A file that does not exist gives true as well.
    EXPECT_TRUE(Service().IsUpdated(B("\\missing.txt")));
}

TEST_F(CalvexBootstrapTest, IsOnlineOnlyOffTheCellularNetwork) {
    using platform::connmgr::ConnectionDetail;
    struct Case {
        std::vector<ConnectionDetail> details;
        bool online;
    };
    // Each pair is a connection type and whether it has an address. One entry with an address and
    // a type other than 1 is enough, whatever stands beside it; an empty list is offline.
    const std::vector<Case> cases = {
        {{{1, true}}, false},          // cellular only
        {{{2, false}}, false},         // a network card without an address
        {{{1, true}, {2, true}}, true},
        {{{3, true}}, true},
        {{{4, true}}, true},
        {{{7, true}}, true},
        {{}, false},
    };
    for (const auto& c : cases) {
        // The same service is asked every time, so IsOnline has to read the details afresh and not
        // keep an earlier answer.
        provider_->SetDetails(c.details);
        EXPECT_EQ(Service().IsOnline(), c.online);
    }
}

TEST_F(CalvexBootstrapTest, ConnectsOnTheFirstDestinationThatComesUpAndReleasesItLater) {
    using namespace platform::connmgr;
    // With the first three destinations failing, the fourth call shows both the order of attempts
    // and that a failure leads on to the next.
    provider_->FailDestination(DESTNET_INTERNET);
    provider_->FailDestination(DESTNET_WORK);
    provider_->FailDestination(DESTNET_WAP);
    EXPECT_EQ(Service().ConnectToNetwork(), S::Connected);
    const auto calls = provider_->Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].info.destination, DESTNET_INTERNET);
    EXPECT_EQ(calls[3].info.destination, DESTNET_SECURE_WAP);
    EXPECT_EQ(calls[3].info.flags, 31u);
    EXPECT_EQ(calls[3].info.priority, 0x8000u);
    EXPECT_TRUE(provider_->Released().empty());
    const auto held = calls[3].handle;

    // Now all four fail. The connection held since the first call is released all the same, and it
    // is the only handle released.
    provider_->FailDestination(DESTNET_SECURE_WAP);
    EXPECT_EQ(Service().ConnectToNetwork(), S::Disconnected);
    EXPECT_EQ(provider_->Released(), std::vector<ConnectionHandle>{held});
    // The outcome is given by the return value alone; no status is signalled.
    EXPECT_TRUE(heard_.statuses.empty());
}

}  // namespace
