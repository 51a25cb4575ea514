#pragma once
// Reads a part's header block into the part: names in lower case, folded lines joined, the content type's
// parameters parsed.

#include "mime/IMimeReader.h"
#include "mime/MimePart.h"

#include <string>

namespace Parvel::Services::Messaging {

class MimeHeaderReader final : public IMimeReader {
public:
    explicit MimeHeaderReader(MimePart& part) : part_(part) {}

    // HeadersComplete at the line feed of the blank line that ends the block.
    FeedResult Feed(char byte) override;
    // Part readers feed headers byte by byte, since they must see where the headers end.
    void FeedRun(std::string_view bytes) override {
        for (const char byte : bytes) Feed(byte);
    }
    void End() override {}

private:
    enum class State { FirstLineStart, Name, BeforeValue, Value, AfterCr, LineEnd };

    void StoreHeader();
    FeedResult EndOfHeaders();

    MimePart& part_;
    State state_ = State::FirstLineStart;
    std::string name_;
    std::string value_;
};

}  // namespace Parvel::Services::Messaging
