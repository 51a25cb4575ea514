// Response bodies: compressed ones end to end and piece by piece, and bodies larger than the transport buffers.

#include "Compress.h"
#include "HttpTestSupport.h"

#include "HTTP/BodyDecoder.h"

namespace httptest {
namespace {

using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

std::string Text(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += "line " + std::to_string(i) + " of the forecast\n";
    }
    text.resize(size);
    return text;
}

class DecodingTest : public HttpTest {};

TEST_F(DecodingTest, EncodedBodiesAreInflated) {
    const std::string plain = Text(5000);
    const std::string zeros(50000, '\0');  // one small input piece fills several output blocks
    struct Case {
        const char* name;
        std::string encoding;
        std::string body;
        Status::Value end;
        std::string decoded;
        int workArounds;
    };
    const Case cases[] = {
        {"gzip", "gzip", Compress(plain, Wrapping::Gzip), Status::Completed, plain, 0},
        {"gzip in capitals", "GZIP", Compress(plain, Wrapping::Gzip), Status::Completed, plain, 0},
        {"zlib", "deflate", Compress(plain, Wrapping::Zlib), Status::Completed, plain, 0},
        {"raw deflate", "deflate", Compress(plain, Wrapping::Raw), Status::Completed, plain, 1},
        {"garbage", "gzip", "this is not compressed at all", Status::Error, "", 1},
        {"empty", "gzip", "", Status::Completed, "", 0},
        {"bytes after the stream", "gzip", Compress(plain, Wrapping::Gzip) + "trailing junk", Status::Completed,
         plain, 0},
        {"a block fills as the input ends", "deflate", Compress(zeros, Wrapping::Zlib), Status::Completed, zeros, 0},
        {"other encodings are kept as they come", "identity", plain, Status::Completed, plain, 0},
    };
    ScriptedHttpServer server;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines_.Clear();
        server.Queue(ScriptedResponse::Plain(200, {"Content-Encoding: " + c.encoding}, c.body));
        const RequestID id = Submit(Get(server.Url()));
        ASSERT_TRUE(RunToEnd(id));
        EXPECT_EQ(reports_[id].Last(), c.end);
        EXPECT_EQ(reports_[id].Count(c.end), 1);
        if (c.end == Status::Completed) {
            EXPECT_EQ(BodyOf(id), c.decoded);
        }
        EXPECT_EQ(lines_.Count("Working around server bugs in deflate encoding"), c.workArounds);
    }
}

// The UI thread reads 576 bytes at a time while the server sends as fast as it can: the transfer's buffer fills
// to its limit and pauses the socket, and the bytes read leave its front while the rest waits.
TEST_F(DecodingTest, ABodyBeyondTheTransportBufferArrivesWhole) {
    const std::string plain = Text(3 << 20);
    for (const bool gzip : {false, true}) {
        SCOPED_TRACE(gzip ? "gzip" : "plain");
        ScriptedHttpServer server;
        server.Queue(gzip ? ScriptedResponse::Plain(200, {"Content-Encoding: gzip"}, Compress(plain, Wrapping::Gzip))
                          : ScriptedResponse::Plain(200, {}, plain));
        const RequestID id = Submit(Get(server.Url()));
        ASSERT_TRUE(RunToEnd(id));
        EXPECT_EQ(reports_[id].Last(), Status::Completed);
        EXPECT_TRUE(BodyOf(id) == plain);
    }
}

TEST_F(DecodingTest, ChunkedBodiesInflateWhateverTheSplit) {
    const std::string plain = Text(20000);
    const std::string gzip = Compress(plain, Wrapping::Gzip);
    ScriptedHttpServer server;
    for (const std::vector<std::size_t>& sizes :
         {std::vector<std::size_t>{1, 1, 1, 7}, {10, 576, 577}, {gzip.size() - 1}, {}}) {
        server.Queue(ScriptedResponse::Chunked(200, {"Content-Encoding: gzip"}, gzip, sizes));
        const RequestID id = Submit(Get(server.Url()));
        ASSERT_TRUE(RunToEnd(id));
        EXPECT_EQ(reports_[id].Last(), Status::Completed);
        EXPECT_EQ(BodyOf(id), plain);
    }
}

// Fed in small pieces, the decoder gives the same text and needs the work-around once.
TEST(BodyDecoderTest, RawDeflateInSmallPieces) {
    const std::string plain = Text(3000);
    const std::string raw = Compress(plain, Wrapping::Raw);
    BodyDecoder decoder;
    std::stringstream out;
    for (std::size_t at = 0; at < raw.size(); at += 7) {
        const auto piece = raw.substr(at, 7);
        ASSERT_TRUE(decoder.Feed(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size(), out));
    }
    EXPECT_TRUE(decoder.WorkedAround());
    EXPECT_EQ(out.str(), plain);
}

TEST(BodyDecoderTest, AStreamThatRefusesBytesFails) {
    const std::string gzip = Compress(Text(100), Wrapping::Gzip);
    BodyDecoder decoder;
    std::stringstream refusing;
    refusing.setstate(std::ios::badbit);
    EXPECT_FALSE(decoder.Feed(reinterpret_cast<const std::uint8_t*>(gzip.data()), gzip.size(), refusing));
}

}  // namespace
}  // namespace httptest
