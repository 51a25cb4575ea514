// The file downloader against the scripted server: outcomes, the target file, stops and restarts.

#include "HttpTestSupport.h"

#include "HTTP/HttpFileDownloader.h"

#include "kit/KillTrials.h"
#include "kit/ScopedDeviceRoot.h"

#include "platform/Files.h"
#include "platform/Timers.h"

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

namespace httptest {
namespace {

using testkit::ScriptedGate;
using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

using Completion = tarnwell::detail::IListener<void(HttpFileDownloader*, std::int32_t, tarnwell::LuaObjectRef)>;

// Keeps the outcome of every completion event.
class RecordingListener final : public Completion {
public:
    explicit RecordingListener(std::vector<std::int32_t>* outcomes) : outcomes_(outcomes) {}
    void Invoke(HttpFileDownloader*, std::int32_t status, tarnwell::LuaObjectRef) override {
        outcomes_->push_back(status);
    }
    std::unique_ptr<Completion> Clone() const override { return std::make_unique<RecordingListener>(*this); }
    tarnwell::detail::ListenerKind Kind() const override { return tarnwell::detail::ListenerKind::Function; }
    bool Equals(const Completion& other) const override { return &other == this; }
    std::size_t Hash() const override { return std::hash<const Completion*>{}(this); }

private:
    std::vector<std::int32_t>* outcomes_;
};

std::string ReadFile(std::u16string_view path) {
    const auto bytes = platform::ReadWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

void WriteFile(std::u16string_view path, const std::string& text) {
    auto file = platform::File::Open(path, platform::FileAccess::Write, platform::FileDisposition::CreateAlways);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(text.data(), text.size()));
}

class FileDownloaderTest : public HttpTest {
protected:
    FileDownloaderTest() { WinInetHTTPClient::Instance()->SetLogger(log_); }
    ~FileDownloaderTest() override {
        downloader_.reset();
        WinInetHTTPClient::ReleaseInstance();
    }

    HttpFileDownloader& Make(const std::string& url, const char16_t* target = u"\\target.txt") {
        downloader_ = std::make_unique<HttpFileDownloader>(Web(url), tarnwell::URL(Bstrlib::BString(target)));
        downloader_->OnCompletion.Connect(std::make_unique<RecordingListener>(&outcomes_));
        return *downloader_;
    }
    bool RunToCompletion(std::size_t count = 1) {
        return PumpUntil([&] { return outcomes_.size() >= count; });
    }

    testkit::ScopedDeviceRoot root_;
    std::unique_ptr<HttpFileDownloader> downloader_;
    std::vector<std::int32_t> outcomes_;
};

TEST_F(FileDownloaderTest, OutcomesAndTheTargetFile) {
    struct Case {
        const char* name;
        ScriptedResponse response;
        std::int32_t outcome;
        std::string file;  // the target afterwards; it held "old" before
        const char* debugLine;
    };
    const Case cases[] = {
        {"200 replaces the file", ScriptedResponse::Plain(200, {}, "new body"), FileDownloadStatus::Success, "new body",
         "HttpDownloadCallback: File Downloaded!\n"},
        {"200 without body empties it", ScriptedResponse::Plain(200, {}, ""), FileDownloadStatus::Success, "",
         "HttpDownloadCallback: File Downloaded!\n"},
        {"404 leaves it", ScriptedResponse::Plain(404, {}, "error page"), FileDownloadStatus::Failed, "old",
         "HttpDownloadCallback: Invalid Response\n"},
        {"a body cut short leaves it", ScriptedResponse::Raw("HTTP/1.1 200 X\r\nContent-Length: 50\r\n\r\nshort"),
         FileDownloadStatus::Failed, "old", "HttpDownloadCallback: HTTP Status Error\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes_.clear();
        debugOutput_.clear();
        WriteFile(u"\\target.txt", "old");
        ScriptedHttpServer server;
        server.Queue(c.response);
        Make(server.Url()).StartDownload();
        ASSERT_TRUE(RunToCompletion());
        EXPECT_EQ(outcomes_, std::vector<std::int32_t>{c.outcome});
        EXPECT_EQ(ReadFile(u"\\target.txt"), c.file);
        EXPECT_FALSE(platform::GetFileAttributes(u"\\target.txt.part")) << "no temporary file is left behind";
        EXPECT_NE(debugOutput_.utf8().find(c.debugLine), std::string::npos) << debugOutput_.utf8();
    }
}

TEST_F(FileDownloaderTest, NotModifiedLeavesTheFileUntouched) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(200, {"Last-Modified: Mon, 01 Dec 2025 10:00:00 GMT"}, "first"));
    server.Queue(ScriptedResponse::Plain(304, {}, ""));
    auto& downloader = Make(server.Url());
    downloader.SetOnlyDownloadIfModified(true);
    downloader.StartDownload();
    ASSERT_TRUE(RunToCompletion());
    downloader.StartDownload();  // a restart after a success makes a new file request
    ASSERT_TRUE(RunToCompletion(2));
    EXPECT_EQ(outcomes_, (std::vector<std::int32_t>{FileDownloadStatus::Success, FileDownloadStatus::NotModified}));
    EXPECT_EQ(ReadFile(u"\\target.txt"), "first");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Header("If-Modified-Since"), std::optional<std::string>("Mon, 01 Dec 2025 10:00:00 GMT"));
}

TEST_F(FileDownloaderTest, StopsAndRestartsFireOnlyForTheLastStart) {
    using std::chrono::milliseconds;
    ScriptedHttpServer server;
    // Each first answer comes only once the test has restarted or stopped the download: on a busy machine it could
    // otherwise be whole, and its completion run, before the test got there.
    const auto restarted = std::make_shared<ScriptedGate>();
    server.Queue({{{milliseconds(0), "HTTP/1.1 200 X\r\nContent-Length: 3\r\n\r\none", restarted}}, true});
    server.Queue(ScriptedResponse::Plain(200, {}, "two"));
    auto& downloader = Make(server.Url());
    EXPECT_EQ(downloader.GetRequestID(), HttpFileDownloader::kNoRequest);
    downloader.StopDownload();  // before any start: nothing
    downloader.StartDownload();
    const RequestID first = downloader.GetRequestID();
    downloader.StartDownload();
    restarted->Open();
    EXPECT_NE(downloader.GetRequestID(), first);
    ASSERT_TRUE(RunToCompletion());
    PumpUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_EQ(outcomes_, std::vector<std::int32_t>{FileDownloadStatus::Success});

    // A server of its own: the restarted first request may never have reached the first server, whose second
    // answer, not held by any gate, would then still wait there for the next request.
    outcomes_.clear();
    ScriptedHttpServer stopServer;
    const auto stopped = std::make_shared<ScriptedGate>();
    stopServer.Queue({{{milliseconds(0), "HTTP/1.1 200 X\r\nContent-Length: 5\r\n\r\nthree", stopped}}, true});
    auto& stopping = Make(stopServer.Url());
    stopping.StartDownload();
    dispatcher_.ProcessAll();
    stopping.StopDownload();
    stopped->Open();
    PumpUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_TRUE(outcomes_.empty()) << "a stopped download fires nothing";
}

TEST_F(FileDownloaderTest, AFileThatCannotBeWrittenFailsTheDownload) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(200, {}, "body"));
    Make(server.Url(), u"\\no such folder\\target.txt").StartDownload();
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(outcomes_, std::vector<std::int32_t>{FileDownloadStatus::Failed});
}

// Ticks of a UI thread timer, counted once the response's headers were read (the body is then streaming).
struct UiTicks {
    static inline LogLines* lines = nullptr;
    static inline int whileReceiving = 0;
    static void OnTimer(platform::HWND, platform::UINT, platform::UINT_PTR, platform::DWORD) {
        if (lines->Count("Status code: 200") > 0) ++whileReceiving;
    }
};

TEST_F(FileDownloaderTest, ABodyWithoutEndStopsAtTheMaximumSizeWhileTheUiThreadRuns) {
    constexpr std::size_t kLimit = std::size_t{4} << 20;
    // Four times the limit, as fast as the connection takes it.
    ScriptedResponse endless{{{std::chrono::milliseconds(0), "HTTP/1.1 200 X\r\nContent-Length: 1000000000\r\n\r\n"}}, true};
    for (int i = 0; i < 64; ++i) endless.steps.push_back({std::chrono::milliseconds(0), std::string(256 << 10, 'e')});
    ScriptedHttpServer server;
    server.Queue(std::move(endless));
    WriteFile(u"\\target.txt", "old");

    auto& downloader = Make(server.Url());
    EXPECT_EQ(downloader.GetMaximumSize(), std::uint64_t{64} << 20) << "the default";
    downloader.SetMaximumSize(kLimit);
    UiTicks::lines = &lines_;
    UiTicks::whileReceiving = 0;
    const platform::UINT_PTR timer = platform::SetTimer(nullptr, 0, platform::USER_TIMER_MINIMUM, &UiTicks::OnTimer);
    downloader.StartDownload();
    ASSERT_TRUE(RunToCompletion());
    platform::KillTimer(nullptr, timer);

    EXPECT_EQ(outcomes_, std::vector<std::int32_t>{FileDownloadStatus::Failed});
    EXPECT_EQ(lines_.Count("body larger than 4194304 bytes, dispatching error"), 1);
    EXPECT_EQ(lines_.LevelOf("body larger than 4194304 bytes, dispatching error"), 2);
    EXPECT_EQ(ReadFile(u"\\target.txt"), "old");
    EXPECT_FALSE(platform::GetFileAttributes(u"\\target.txt.part")) << "no temporary file is left behind";
    // The body comes in passes of a few milliseconds, each after the thread's other messages, so the timer has
    // had many turns meanwhile.
    EXPECT_GE(UiTicks::whileReceiving, 3);
}

TEST_F(FileDownloaderTest, ADestroyedDownloaderFiresNothing) {
    using std::chrono::milliseconds;
    ScriptedHttpServer server;
    // The answer comes only once the downloader is gone, however long a busy machine holds the test back.
    const auto destroyed = std::make_shared<ScriptedGate>();
    server.Queue({{{milliseconds(0), "HTTP/1.1 200 X\r\nContent-Length: 3\r\n\r\nabc", destroyed}}, true});
    Make(server.Url()).StartDownload();
    dispatcher_.ProcessAll();
    downloader_.reset();
    destroyed->Open();
    PumpUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_TRUE(outcomes_.empty());
    EXPECT_FALSE(platform::GetFileAttributes(u"\\target.txt"));
}

// The body of version n of the downloaded file: big enough that writing it takes a while, and whole or not.
std::string VersionBody(int n) {
    const std::string head = "version " + std::to_string(n) + "\n";
    return head + std::string(200 * 1024, static_cast<char>('a' + n % 26)) + "end " + std::to_string(n) + "\n";
}

// A writer finishes one download after another into the same target, through the request's own commit, and
// reports each committed version; after the kill the target holds a whole version, the last reported or later.
TEST(FileDownloadCommitTest, AKilledCommitLeavesTheOldFileOrTheNewOne) {
    testkit::ScopedDeviceRoot root;
    WriteFile(u"\\target.bin", VersionBody(0));
    int last = 0;
    testkit::RunKillTrials(
        [&](int trial, testkit::SavedReporter& reporter) {
            for (int n = (trial + 1) * 100000;; ++n) {
                FileWebRequest request(WinInetHTTPClient::Instance(), Web("http://127.0.0.1/file"),
                                       Bstrlib::BString(u"\\target.bin"));
                // The request ends as the client ends a 200 answer; its body goes to the request's stream.
                ResponseHeaders headers;
                headers.StatusCode = 200;
                request.GetWebRequest().OnHeaders(1, headers);
                request.GetWebRequest().OnStatus(1, Status::Completed);
                *request.GetResponse()->GetStream() << VersionBody(n);
                if (!request.Commit()) throw std::runtime_error("the commit failed");
                reporter.Saved(std::to_string(n));
            }
        },
        [&](const testkit::KillTrialOutcome& outcome) {
            if (!outcome.saved.empty()) last = std::stoi(outcome.saved.back());
            const std::string body = ReadFile(u"\\target.bin");
            ASSERT_NE(body, "<missing>");
            const int version = std::atoi(body.c_str() + std::string("version ").size());
            EXPECT_GE(version, last);
            EXPECT_TRUE(body == VersionBody(version)) << "a version cut short: " << body.size() << " bytes";
        });
}

}  // namespace
}  // namespace httptest
