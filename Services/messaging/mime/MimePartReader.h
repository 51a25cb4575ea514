#pragma once
// Reads one part: its headers, then its body with the reader its type and transfer encoding call for.

#include "mime/IMimeHandler.h"
#include "mime/IMimeReader.h"

#include <cstddef>
#include <memory>

namespace Parvel::Services::Messaging {

class MimePartReader final : public IMimeReader {
public:
    // Multipart bodies open at most this many levels: every byte of a part passes the delimiter check of each
    // level that encloses it, so the bound keeps the cost per byte flat (and the readers' recursion shallow). A
    // multipart part deeper down is read as a plain body: its parts reach the handler as that part's text.
    static constexpr std::size_t kMaxMultipartNesting = 256;

    MimePartReader(IMimeHandler& handler, MimePart& part);
    ~MimePartReader() override;

    // The body, and with it OnHeaders, starts with the first byte after the blank line that ends the headers.
    FeedResult Feed(char byte) override;
    void FeedRun(std::string_view bytes) override;
    void End() override;

private:
    enum class Phase { Headers, HeadersComplete, Body };

    void StartBody();

    IMimeHandler& handler_;
    MimePart& part_;
    Phase phase_ = Phase::Headers;
    std::unique_ptr<IMimeReader> reader_;
};

}  // namespace Parvel::Services::Messaging
