// The forecast download queue and the weather service against a scripted forecast server.

#include "WeatherServiceFixture.h"

#include "kit/SecretUrls.h"

#include "platform/Clock.h"

#include <atomic>

namespace {

using namespace weathertest;

// A process clock a second further on at every reading, as on a machine so busy that any bounded piece of work
// overruns: every pass over a body ends after its first read.
class JumpingClock final : public platform::Clock {
public:
    // InstallClock hands back the clock it replaces, which the destructor puts back. The member
    // order matters: readings_ is declared before previous_, so the count is already set up when
    // this clock becomes visible to the process.
    JumpingClock() : previous_(platform::InstallClock(this)) {}
    ~JumpingClock() override { platform::InstallClock(previous_); }
    // A copy would put previous_ back a second time when it died, possibly over a clock installed
    // since.
    JumpingClock(const JumpingClock&) = delete;
    JumpingClock& operator=(const JumpingClock&) = delete;

    // Each reading adds kFrequency ticks, which is one second: the first returns 65536, the second
    // 131072. Two readings in a row are therefore at least a second apart, however little time
    // really passed between them.
    std::int64_t Counter() const override { return ++readings_ * kFrequency; }
    std::int64_t Frequency() const override { return kFrequency; }
    // Waits in real time and leaves the count alone, so a sleeping thread still gives the server's
    // threads time to work.
    void Sleep(platform::DWORD milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    bool IsManual() const override { return false; }

private:
    static constexpr std::int64_t kFrequency = 65536;
    // Counter() is const yet has to count, hence mutable; it is atomic so that readings from
    // several threads neither race nor return the same value twice.
    mutable std::atomic<std::int64_t> readings_{0};
    platform::Clock* previous_;
};

// Matches any part of a line, so a caller can give the level and the fixed start of a message
// ("3|Error downloading ...") and leave out the city that follows.
bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Runs each scripted series of answers through a server, a service and a city of its own, then
// compares what the callback, the status item, the server, the log and the cache each saw of it.
TEST_F(WeatherServiceTest, DownloadsEndInTheStatusItem) {
    struct Case {
        const char* name;
        std::vector<ScriptedResponse> answers;
        // How many requests the server must have seen: an empty or unreadable body is asked for
        // again, up to four requests in all, while a 404 ends the download at the first.
        std::size_t requests;
        // Every value written to the city's status item, in order. A forecast passes through 3 and
        // ends at 0, a failure ends at 4; repeated requests add no further values, as the case of
        // an empty body followed by a forecast shows.
        std::vector<std::int32_t> statuses;
        bool failed;
        // Null where the log is not checked.
        const char* logLine;
    };
    const auto ok = ScriptedResponse::Plain(200, {}, kForecast);
    const auto empty = ScriptedResponse::Plain(200, {}, "");
    const auto junk = ScriptedResponse::Plain(200, {}, "<html>no forecast</html>");
    const Case cases[] = {
        {"a forecast", {ok}, 1, {1, 2, 3, 0}, false, nullptr},
        {"404", {ScriptedResponse::Plain(404, {}, kForecast)}, 1, {1, 2, 4}, true, nullptr},
        {"four empty bodies", {empty, empty, empty, empty}, 4, {1, 2, 4}, true, "3|Error downloading forecast for "},
        {"empty, then a forecast", {empty, ok}, 2, {1, 2, 3, 0}, false, nullptr},
        {"not a forecast", {junk, junk, junk, junk}, 4, {1, 2, 4}, true, "3|Error downloading forecast for(1) "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpServer server;
        for (const auto& answer : c.answers) {
            server.Queue(answer);
        }
        // The override has to name this case's server before the request is made, because the
        // previous case's server is gone by now.
        SetServer(server.Url("/forecast?loc=%ls"));
        auto& service = Service();
        // MakeCity numbers its codes, so although each case passes "C" it gets a new city, and no
        // forecast cached by an earlier case can answer for it.
        const City city = MakeCity("C");
        // Connected before the request starts, or the first value, 1, would be missed.
        auto& statuses = Watch(city);
        service.BeginGetForecast(city, false, Callback("c"));
        ASSERT_TRUE(PumpUntil([&] { return Calls() != ""; }));
        EXPECT_EQ(Calls(), c.failed ? "c=true" : "c=false");
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_EQ(server.Requests().size(), c.requests);
        // The %ls of the template has become the city's code, for example "/forecast?loc=C-7".
        EXPECT_EQ(server.Requests()[0].target, "/forecast?loc=" + platform::Utf16ToUtf8(std::u16string_view(
                                                   city.accuweatherCode.data(), city.accuweatherCode.length())));
        if (c.logLine != nullptr) {
            EXPECT_TRUE(HasLine(log_.lines(), c.logLine));
        }
        EXPECT_EQ(service.GetForecast(city) != nullptr, !c.failed);
        // The next case waits for `calls` to become non-empty, so a leftover entry would end that
        // wait at once.
        testkit::Eval(state_.get(), "calls = ''");
    }
}

// The forecast address carries the access code, and a configured one may carry user info, keys and a fragment
// too: no line of the service's log, its HTTP channel's included, shows any of them.
TEST_F(WeatherServiceTest, NoLogLineShowsASecretOfTheForecastAddress) {
    // Built from the port by hand because the user info has to stand between the scheme and the
    // host.
    const std::string host = "127.0.0.1:" + std::to_string(server_.port());
    SetServer("http://Usr7a:Pw7b@" + host + "/w?locCode=%ls&ac=Code7&apiKey=Key8#access_token=Tok5");
    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    auto& service = Service();
    service.BeginGetForecast(MakeCity("S"), false, Callback("s"));
    ASSERT_TRUE(PumpUntil([&] { return Calls() != ""; }));
    EXPECT_EQ(Calls(), "s=false");
    // Without this check the loop below would also pass on a log that the HTTP channel had never
    // written to.
    EXPECT_TRUE(HasLine(log_.lines(), "request id ")) << "the HTTP channel's lines are among them";
    for (const std::string& line : log_.lines()) {
        EXPECT_EQ(testkit::ShownSecret(line), "") << line;
    }
}

// The template here holds no %ls, only sequences that a printf-style call would act on. They must
// reach the server as they stand: %d and %s consume nothing, and %% does not shrink to a single
// percent sign.
TEST_F(WeatherServiceTest, TheTemplateIsReplacedNeverFormatted) {
    SetServer(server_.Url("/fixed%d%s?x=%%"));
    auto& service = Service();
    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    const City city = MakeCity("T");
    service.BeginGetForecast(city, false, Callback("t"));
    ASSERT_TRUE(PumpUntil([&] { return Calls() != ""; }));
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(server_.Requests()[0].target, "/fixed%d%s?x=%%");
    // The code passed in contains the placeholder itself. As the template has no place for a code,
    // nothing of it appears in the address.
    EXPECT_EQ(AccuWeatherDownloadThread::Instance().BuildRequestURL(u"a%lsb"), Text(server_.Url("/fixed%d%s?x=%%")));
}

TEST_F(WeatherServiceTest, WithoutAServerADownloadFailsAtOnce) {
    store_->SetStringValue(Lifetime_Permanent, AccuWeatherDownloadThread::kServerURLOverrideKey, u"");
    auto& service = Service();
    const City city = MakeCity("U");
    auto& statuses = Watch(city);
    service.BeginGetForecast(city, false, Callback("u"));
    // Checked before the dispatcher has run: all three values are written inside BeginGetForecast.
    // The callback is only posted there, and needs the ProcessAll below.
    EXPECT_EQ(statuses, (std::vector<std::int32_t>{1, 2, 4}));
    dispatcher_.ProcessAll();
    EXPECT_EQ(Calls(), "u=true");
    // Looking in warnings() rather than lines() also requires the message to be logged at level 2
    // or above.
    EXPECT_TRUE(HasLine(log_.warnings(), "No forecast server configured"));
}

// One city is fetched, answered from the cache and fetched again by force; then a city without a
// forecast is refused. Since `calls` is never reset, its final value also proves the order of the
// four answers.
TEST_F(WeatherServiceTest, CachedForcedAndRefusedRequests) {
    auto& service = Service();
    const City city = MakeCity("K");
    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    service.BeginGetForecast(city, false, Callback("first"));
    ASSERT_TRUE(PumpUntil([&] { return Calls() != ""; }));

    service.BeginGetForecast(city, false, Callback("cached"));
    EXPECT_EQ(Calls(), "first=false cached=false") << "a cached city is answered before the call returns";

    // With automatic downloads off, a forced request still goes out, past both this setting and
    // the cached forecast, so the server's count rises to 2.
    store_->SetIntValue(Lifetime_Permanent, u"Data.AutoDownloadOff", 1);
    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    service.BeginGetForecast(city, true, Callback("forced"));
    ASSERT_TRUE(PumpUntil([&] { return Calls().find("forced") != std::string::npos; }));
    EXPECT_EQ(server_.Requests().size(), 2u);

    // A new city has nothing cached and this request is not forced, so it fails before the call
    // returns and the server's count stays at 2.
    const City other = MakeCity("O");
    service.BeginGetForecast(other, false, Callback("off"));
    EXPECT_EQ(Calls(), "first=false cached=false forced=false off=true");
    EXPECT_EQ(server_.Requests().size(), 2u);
}

// The forecast's body continues through the main dispatcher, the only thing these tests run: however often a
// pass over it is cut short, the forecast arrives.
TEST_F(WeatherServiceTest, AForecastArrivesWhenEveryReadPassIsCutShort) {
    // Installed for this scope only; the destructor restores the earlier clock even if an ASSERT
    // leaves the test early. PumpUntil measures by steady_clock, so its time limit is not
    // affected.
    const JumpingClock clock;
    // Many reads' worth of forecast, sent in pieces.
    const std::string forecast = kForecast.substr(0, kForecast.find("<current>")) + std::string(8000, ' ') +
                                 kForecast.substr(kForecast.find("<current>"));
    // Content-Length covers the whole padded body while only its first 2000 bytes go out with the
    // headers, so the client knows that more is to come. The padding is white space between two
    // elements and does not change the forecast.
    ScriptedResponse pieces{
        {{std::chrono::milliseconds(0), "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(forecast.size()) +
                                            "\r\n\r\n" + forecast.substr(0, 2000)}},
        true};
    // The body is over 8000 but under 10000 bytes long, so four more pieces follow, from 2000,
    // 4000, 6000 and 8000; substr shortens the last one to what is left.
    for (std::size_t at = 2000; at < forecast.size(); at += 2000) {
        pieces.steps.push_back({std::chrono::milliseconds(2), forecast.substr(at, 2000)});
    }
    server_.Queue(pieces);
    auto& service = Service();
    const City city = MakeCity("J");
    auto& statuses = Watch(city);
    service.BeginGetForecast(city, false, Callback("cut"));
    ASSERT_TRUE(PumpUntil([&] { return Calls() != ""; }));
    EXPECT_EQ(Calls(), "cut=false");
    EXPECT_EQ(statuses, (std::vector<std::int32_t>{1, 2, 3, 0}));
    EXPECT_NE(service.GetForecast(city), nullptr);
}

// The same roaming state is tried without and then with the permission setting. The refusal
// arrives before BeginGetForecast returns and no request reaches the server.
TEST_F(WeatherServiceTest, RoamingNeedsThePermission) {
    platform::HKEY key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, u"System\\State\\Phone", &key, nullptr), 0);
    const platform::DWORD roaming = 0x200;
    platform::RegSetValueEx(key, u"Status", platform::REG_DWORD, reinterpret_cast<const platform::BYTE*>(&roaming),
                            sizeof(roaming));
    platform::RegCloseKey(key);
    auto& service = Service();
    EXPECT_TRUE(service.IsRoaming());
    service.BeginGetForecast(MakeCity("R"), false, Callback("refused"));
    EXPECT_EQ(Calls(), "refused=true");
    EXPECT_TRUE(server_.Requests().empty());

    store_->SetIntValue(Lifetime_Permanent, u"Data.DownloadWhenRoaming", 1);
    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    // Again "R", but MakeCity gives it another number, so this is a different city from the
    // refused one.
    service.BeginGetForecast(MakeCity("R"), false, Callback("allowed"));
    ASSERT_TRUE(PumpUntil([&] { return Calls().find("allowed") != std::string::npos; }));
    EXPECT_EQ(Calls(), "refused=true allowed=false");
}

// Two services ask for one city. The second service's request joins the running download, while
// the first service's repeated request is dropped and its callback never runs.
TEST_F(WeatherServiceTest, OneDownloadServesEveryRequestOfACity) {
    auto& first = Service();
    auto& second = Service();
    const City city = MakeCity("S");
    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    first.BeginGetForecast(city, false, Callback("a"));
    first.BeginGetForecast(city, false, Callback("dropped"));
    second.BeginGetForecast(city, false, Callback("b"));
    // Waits for the length of both expected entries, whatever they say; the extra pumping
    // afterwards gives a stray "dropped" callback time to show up.
    ASSERT_TRUE(PumpUntil([&] { return Calls().size() >= std::string("a=false b=false").size(); }));
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(Calls(), "a=false b=false");
    EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(WeatherServiceTest, CancellingSparesOtherDownloadsAndOtherObjects) {
    using std::chrono::milliseconds;
    ScriptedHttpServer other;
    other.Queue({{{milliseconds(300), "HTTP/1.1 200 X\r\nContent-Length: 2\r\n\r\nok"}}, true});
    // Sent through the download queue's own client, so a cancel that stopped everything on that
    // client would end this request too. The 300 ms pause keeps it under way while the cancel
    // happens.
    HTTP::MemoryWebRequest unrelated(AccuWeatherDownloadThread::Instance().GetClient(), tarnwell::WebURL(Text(other.Url())));
    HTTP::Status::Value unrelatedStatus = HTTP::Status::Prewaiting;
    unrelated.Submit([&](HTTP::RequestID, HTTP::Status::Value s) { unrelatedStatus = s; });

    server_.Queue({{{milliseconds(300), "HTTP/1.1 200 X\r\nContent-Length: 0\r\n\r\n"}}, true});
    auto& canceller = Service();
    auto& bystander = Service();
    const City mine = MakeCity("M");
    const City shared = MakeCity("H");
    canceller.BeginGetForecast(mine, false, Callback("mine"));
    bystander.BeginGetForecast(shared, false, Callback("bystander"));
    // Drops the canceller's own callback for good, but the bystander, whose download ends as well,
    // is told of a failure. Both status items are back at 0 before the dispatcher runs again.
    canceller.CancelAllRequests();
    EXPECT_EQ(Status(mine), 0);
    EXPECT_EQ(Status(shared), 0) << "a city whose request was dropped is not left queued for ever";
    ASSERT_TRUE(PumpUntil([&] { return HTTP::IsFinal(unrelatedStatus); }));
    EXPECT_EQ(unrelatedStatus, HTTP::Status::Completed);
    Pump(milliseconds(100));
    EXPECT_EQ(Calls(), "bystander=true") << "a download ended by a cancel did not bring a forecast";

    // The queue still works after a cancel: the same service can ask for the same city again and
    // get its forecast.
    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    bystander.BeginGetForecast(shared, false, Callback("again"));
    ASSERT_TRUE(PumpUntil([&] { return Calls().find("again") != std::string::npos; }));
    EXPECT_EQ(Calls(), "bystander=true again=false");
}

TEST_F(WeatherServiceTest, ADestroyedServiceRunsNoCallback) {
    auto* service = &Service();
    const City city = MakeCity("D");
    server_.Queue(ScriptedResponse::Plain(200, {}, kForecast));
    service->BeginGetForecast(city, false, Callback("gone"));
    // One dispatcher step at a time, so the service dies with its callback posted but not yet run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The status returns to 0 before the callback runs, which takes a dispatcher step of its own.
    // ProcessAll here could run both and leave nothing posted for the service to die with.
    while (Status(city) != 0 && std::chrono::steady_clock::now() < end) {
        dispatcher_.ProcessOne();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Tells a download that arrived from a loop that ran out of time.
    ASSERT_EQ(Status(city), 0);
    // Destroys the service, so `service` dangles from here on and must not be used.
    services_.clear();
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(ScriptReferences(), 0) << "the dropped post released its callback";
}

}  // namespace
