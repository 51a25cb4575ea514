// The body streams and the web requests that pair a request with its stream.

#include "HttpTestSupport.h"

#include "HTTP/FileOutputStream.h"
#include "HTTP/MemoryStream.h"
#include "HTTP/MemoryWebRequest.h"

#include "kit/ScopedDeviceRoot.h"

#include "platform/Files.h"

namespace httptest {
namespace {

using testkit::ScriptedGate;
using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

// Checks where response bodies end up: in a memory stream with a size limit, in a file stream that
// writes block by block, or in a web request that hands out its response only once completed. The
// stream tests write directly, without client or server; the request tests use a scripted server
// and pump the dispatcher until a final status. FileSize gives 0 for a missing file as well as for
// an empty one, so tests that care whether a file exists ask for its attributes instead.
std::size_t FileSize(std::u16string_view path) {
    const auto info = platform::GetFileAttributes(path);
    return info ? static_cast<std::size_t>(info->size) : 0;
}

TEST(MemoryStreamTest, GrowsByDoublingAndStopsAtItsLimit) {
    MemoryStream small;
    // One byte more than 32, so the capacity has to reach the next doubling, 64.
    small.write(std::string(33, 'a').data(), 33);
    EXPECT_TRUE(small.good());
    EXPECT_EQ(small.GetSize(), 33u);
    EXPECT_EQ(small.GetCapacity(), 64u);

    MemoryStream big;
    const std::string block(6000000, 'b');
    // One write of 6000000 bytes crosses the limit: the first 5000000 are kept, the rest is
    // refused and the stream fails.
    big.write(block.data(), static_cast<std::streamsize>(block.size()));
    EXPECT_TRUE(big.fail());
    EXPECT_EQ(big.GetSize(), 5000000u);
    big.put('c');
    EXPECT_EQ(big.GetSize(), 5000000u) << "a failed stream refuses every later byte";
}

TEST(MemoryStreamTest, SeekingBackRewindsAndForwardFails) {
    MemoryStream stream;
    stream.write(std::string(1000, 'x').data(), 1000);
    // Offset 0 rewinds even when counted from the end: the position is 0 rather than 1000, and the
    // ten bytes written next give a size of 10, not 1010.
    EXPECT_EQ(stream.seekp(0, std::ios_base::end).tellp(), 0);
    stream.write("0123456789", 10);
    EXPECT_EQ(stream.GetSize(), 10u);
    EXPECT_EQ(std::string(stream.GetData(), 10), "0123456789");
    // Position 5 lies within the ten bytes written, yet the seek fails because it is not a rewind
    // to the start.
    stream.seekp(5, std::ios_base::beg);
    EXPECT_TRUE(stream.fail());
}

class FileOutputStreamTest : public ::testing::Test {
protected:
    testkit::ScopedDeviceRoot root_;
};

TEST_F(FileOutputStreamTest, WritesWholeBlocksAndTheRestAtClose) {
    FileOutputStream stream(u"\\body.bin");
    EXPECT_FALSE(platform::GetFileAttributes(u"\\body.bin")) << "the file waits for the first byte";
    // 16384 + 1 bytes: the whole blocks reach the file during the write, and the odd byte stays in
    // the buffer until Close writes it.
    const std::string bytes(16385, 'z');
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(FileSize(u"\\body.bin"), 16384u);
    EXPECT_TRUE(stream.Buffer().Close());
    EXPECT_EQ(FileSize(u"\\body.bin"), 16385u);
    stream.put('!');
    EXPECT_TRUE(stream.fail()) << "a closed stream refuses bytes";
    EXPECT_EQ(FileSize(u"\\body.bin"), 16385u);
}

TEST_F(FileOutputStreamTest, ARewindStartsTheFileAgain) {
    FileOutputStream stream(u"\\body.bin");
    EXPECT_EQ(stream.seekp(0).tellp(), 0) << "the client rewinds every body it is handed";
    // The size of 3 at the end shows that none of these 14 bytes survive: appending would give 17,
    // and overwriting in place 14.
    stream.write("discarded body", 14);
    stream.seekp(0);
    stream.write("new", 3);
    EXPECT_TRUE(stream.good());
    EXPECT_TRUE(stream.Buffer().Close());
    EXPECT_EQ(FileSize(u"\\body.bin"), 3u);
}

TEST_F(FileOutputStreamTest, OpenRefusesASecondOpenAndBadPaths) {
    FileOutputBuffer buffer;
    EXPECT_FALSE(buffer.Open(u""));
    EXPECT_FALSE(buffer.Open(u"\\" + std::u16string(261, u'n')));
    // The two refused paths leave the buffer unopened and usable, so this open succeeds; from then
    // on it refuses another.
    EXPECT_TRUE(buffer.Open(u"\\first.bin"));
    EXPECT_FALSE(buffer.Open(u"\\second.bin"));
    EXPECT_FALSE(platform::GetFileAttributes(u"\\second.bin"));
}

TEST_F(FileOutputStreamTest, AFileThatCannotBeMadeFailsTheStream) {
    FileOutputStream stream(u"\\no such folder\\body.bin");
    // Three bytes are far less than a block, yet the write fails at once: the file is made at the
    // first byte, not when a block is full.
    stream.write("abc", 3);
    EXPECT_TRUE(stream.fail());
    EXPECT_FALSE(stream.Buffer().Close());
}

class WebRequestTest : public HttpTest {};

TEST_F(WebRequestTest, ADestroyedWaitingRequestLeavesTheClientWithoutACall) {
    using std::chrono::milliseconds;
    ScriptedHttpServer server;
    // The first answer comes only once the second request is gone: were it whole earlier, the dispatcher step below
    // could end the first and start the second on a busy machine.
    const auto secondGone = std::make_shared<ScriptedGate>();
    server.Queue({{{milliseconds(0), "HTTP/1.1 200 X\r\nContent-Length: 2\r\n\r\nok", secondGone}}, true});
    MemoryWebRequest first(&Client(), Web(server.Url("/first")));
    std::vector<Status::Value> firstStatuses;
    first.Submit([&](RequestID, Status::Value s) { firstStatuses.push_back(s); });
    // Declared outside the block, so that a call arriving after the second request is destroyed
    // would still be counted.
    int secondCalls = 0;
    {
        MemoryWebRequest second(&Client(), Web(server.Url("/second")));
        second.Submit([&](RequestID, Status::Value) { ++secondCalls; });
        dispatcher_.ProcessAll();
        EXPECT_EQ(lines_.Count("prewaiting"), 1) << "the second request waits behind the first one's host slot";
    }
    secondGone->Open();
    ASSERT_TRUE(PumpUntil([&] { return !firstStatuses.empty() && IsFinal(firstStatuses.back()); }));
    // One more round after the first request has ended, so that anything still queued for the
    // destroyed request would run before the counts are read.
    dispatcher_.ProcessAll();
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(WebRequestTest, AResponseComesOnlyOnceCompleted) {
    using std::chrono::milliseconds;
    ScriptedHttpServer server;
    // The body comes in two halves 100 ms apart, so Receiving can be reported while "cd" is still
    // to come.
    server.Queue({{{milliseconds(0), "HTTP/1.1 201 X\r\nContent-Length: 4\r\n\r\nab"}, {milliseconds(100), "cd"}}, true});
    MemoryWebRequest request(&Client(), Web(server.Url()));
    bool receivingChecked = false;
    // Must start as a status that is not final, or the pump below would stop before the request
    // has run.
    Status::Value last = Status::Prewaiting;
    request.Submit([&](RequestID, Status::Value s) {
        last = s;
        if (s == Status::Receiving) {
            EXPECT_EQ(request.GetResponse(), nullptr);
            receivingChecked = true;
        }
    });
    EXPECT_EQ(request.GetResponse(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return IsFinal(last); }));
    EXPECT_TRUE(receivingChecked);
    const auto response = request.GetResponse();
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->GetHeaders().StatusCode, 201);
    EXPECT_EQ(std::string(response->GetStream()->GetData(), response->GetStream()->GetSize()), "abcd");
    // The finished request no longer holds a number; the client's own numbers start at 1.
    EXPECT_EQ(request.GetWebRequest().GetRequestID(), 0u);
}

TEST_F(WebRequestTest, ABodyOverTheMemoryLimitFailsTheRequest) {
    ScriptedHttpServer server;
    // One byte over the memory stream's limit of 5000000. The server answers 200, but the refused
    // byte turns the request into an Error, and no cut-off body is handed out.
    server.Queue(ScriptedResponse::Plain(200, {}, std::string(5000001, 'm')));
    MemoryWebRequest request(&Client(), Web(server.Url()));
    Status::Value last = Status::Prewaiting;
    request.Submit([&](RequestID, Status::Value s) { last = s; });
    ASSERT_TRUE(PumpUntil([&] { return IsFinal(last); }));
    EXPECT_EQ(last, Status::Error);
    EXPECT_EQ(request.GetResponse(), nullptr);
}

}  // namespace
}  // namespace httptest
