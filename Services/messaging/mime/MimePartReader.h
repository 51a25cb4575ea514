#pragma once
// Reads one part: its headers, then its body with the reader its type and transfer encoding call for.

#include "mime/IMimeHandler.h"
#include "mime/IMimeReader.h"

#include <cstddef>
#include <memory>

namespace Parvel::Services::Messaging {

class MultipartLevels;

class MimePartReader final : public IMimeReader {
public:
    // Multipart bodies open at most this many levels, which bounds the readers' recursion and the delimiters
    // looked for at once. A multipart part deeper down is read as a plain body: its parts reach the handler as
    // that part's text.
    static constexpr std::size_t kMaxMultipartNesting = 256;

    // levels: those of the multiparts around the part (null for a part that no multipart encloses).
    MimePartReader(IMimeHandler& handler, MimePart& part, MultipartLevels* levels = nullptr);
    ~MimePartReader() override;

    // The body, and with it OnHeaders, starts with the first byte after the blank line that ends the headers.
    FeedResult Feed(char byte) override;
    void FeedRun(std::string_view bytes) override;
    void End() override;

    // The headers are complete and the body starts with the next byte; StartBody starts it without one (a
    // multipart body then opens its level before its first byte is looked at).
    bool BodyDue() const { return phase_ == Phase::HeadersComplete; }
    void StartBody();
    bool InBody() const { return phase_ == Phase::Body; }

private:
    enum class Phase { Headers, HeadersComplete, Body };

    IMimeHandler& handler_;
    MimePart& part_;
    MultipartLevels* const levels_;
    Phase phase_ = Phase::Headers;
    std::unique_ptr<IMimeReader> reader_;
};

}  // namespace Parvel::Services::Messaging
