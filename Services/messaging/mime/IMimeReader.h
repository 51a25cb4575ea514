#pragma once
// A reader of one piece of MIME content. It takes bytes one at a time, in order and without looking ahead;
// FeedRun takes a run of them through the same states.

#include <string_view>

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
    // The bytes in order, as one Feed call each would take them (results dropped), in a tighter loop.
    virtual void FeedRun(std::string_view bytes) = 0;
    // The content ended: finish what is open.
    virtual void End() = 0;
};

}  // namespace Parvel::Services::Messaging
