// HttpFileDownloader driven by a page script against the scripted server.

#include "ShellScriptFixture.h"

#include "HTTP/WinInetHTTPClient.h"
#include "kit/ScriptedHttpServer.h"

#include "platform/Files.h"

#include <chrono>
#include <thread>

namespace shellscript {
namespace {

using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

// A test makes a downloader in the script global `d` through Make, connects `record` to its
// completion event, starts it and pumps the dispatcher here until `events` is no longer empty.
class HttpFileDownloaderClassTest : public ShellScriptFixture {
protected:
    void SetUp() override {
        ShellScriptFixture::SetUp();
        // `record` appends one bracketed group per call, with a comma after each argument and the
        // downloader itself written as "d". Counting with select('#') keeps trailing nils:
        // record(d, 1, nil) adds "[d,1,nil,]".
        ASSERT_EQ(Run("events = '' function record(...) local line = '' for i = 1, select('#', ...) do "
                      "local v = select(i, ...) line = line .. (v == d and 'd' or tostring(v)) .. ',' end "
                      "events = events .. '[' .. line .. ']' end"),
                  "");
    }
    // The downloader is dropped and collected first, while the script state and the HTTP client
    // are both still there.
    void TearDown() override {
        Run("d = nil collectgarbage()");
        Parvel::Services::HTTP::WinInetHTTPClient::ReleaseInstance();
        ShellScriptFixture::TearDown();
    }

    // Runs the main dispatcher until the script has seen an event, or for `limit`.
    bool PumpUntilEvent(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        // `events` must be empty beforehand, or the first round returns true whatever the download
        // does.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            application->GetMainDispatcher().ProcessAll();
            if (Eval("events") != "") return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // `extra` is pasted in as Lua source after the second argument, so it has to bring its own
    // leading comma, as in ", 'ctx'".
    std::string Make(const std::string& url, const std::string& extra = "") {
        return Run("d = HttpFileDownloader(WebURL('" + url + "'), URL('\\\\target.txt')" + extra + ")");
    }

    ScriptedHttpServer server;
};

TEST_F(HttpFileDownloaderClassTest, ConstructorsByArgumentCount) {
    EXPECT_EQ(Make(server.Url()), "");
    EXPECT_EQ(Eval("d.Context"), "nil");
    EXPECT_EQ(Make(server.Url(), ", 'ctx'"), "");
    EXPECT_EQ(Eval("d:GetContext()"), "ctx");
    EXPECT_EQ(Eval("d:GetFileURL():ToString()"), "\\target.txt");
    EXPECT_EQ(Eval("tostring(d.OnlyDownloadIfModified)"), "false");
    EXPECT_TRUE(FailsWith("HttpFileDownloader(WebURL('http://x/'))",
                          "No matching function for overloaded 'new_HttpFileDownloader'"));
    // Two arguments do match a constructor by count, so the failure now names the first argument
    // of the wrong type.
    EXPECT_TRUE(FailsWith("HttpFileDownloader(1, 2)", "Invalid argument 1"));
    EXPECT_EQ(Eval("swig_type(d:GetRequestID())"), "unsigned __int64 *|Parvel::Services::HTTP::RequestID *");
}

TEST_F(HttpFileDownloaderClassTest, ASuccessWritesTheFileAndTellsTheListeners) {
    server.Queue(ScriptedResponse::Plain(200, {}, "downloaded"));
    ASSERT_EQ(Make(server.Url(), ", 'ctx'"), "");
    ASSERT_EQ(Run("d.OnCompletion:connect(record) d.OnCompletion:connect(record, 'mine') d:StartDownload()"), "");
    ASSERT_TRUE(PumpUntilEvent());
    // The arguments are the downloader, 0 for success and its context; a context given to connect
    // comes before them.
    EXPECT_EQ(Eval("events"), "[d,0,ctx,][mine,d,0,ctx,]");
    const auto bytes = platform::ReadWholeFile(u"\\target.txt");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "downloaded");
}

TEST_F(HttpFileDownloaderClassTest, A404FailsAndAStopFiresNothing) {
    server.Queue(ScriptedResponse::Plain(404, {}, "missing"));
    ASSERT_EQ(Make(server.Url()), "");
    ASSERT_EQ(Run("d.OnCompletion:connect(record) d:StartDownload()"), "");
    ASSERT_TRUE(PumpUntilEvent());
    EXPECT_EQ(Eval("events"), "[d,1,nil,]");
    EXPECT_FALSE(platform::GetFileAttributes(u"\\target.txt"));

    // Start and stop share one chunk, so the test does not run the dispatcher between them.
    // Clearing `events` removes the 404's record.
    ASSERT_EQ(Run("events = '' d:StartDownload() d:StopDownload()"), "");
    EXPECT_FALSE(PumpUntilEvent(std::chrono::milliseconds(500)));
}

}  // namespace
}  // namespace shellscript
