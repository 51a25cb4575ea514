#pragma once
// A reader of one piece of MIME content, fed one byte at a time.

namespace Parvel::Services::Messaging {

enum class FeedResult {
    Rejected = -1,        // the byte is not acceptable here; it was skipped
    Continue = 0,
    HeadersComplete = 1,  // header readers only: the blank line ending the headers was read
};

class IMimeReader {
public:
    virtual ~IMimeReader() = default;
    virtual FeedResult Feed(char byte) = 0;
    // The content ended: finish what is open.
    virtual void End() = 0;
};

}  // namespace Parvel::Services::Messaging
