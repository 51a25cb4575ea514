#pragma once
// Reads a response body: takes what the transport holds for a transfer in reads of one fixed size and writes it
// to the submitter's stream, inflated on the way when the server compressed it. Both HTTP clients read their
// bodies through it; they differ in the read size, in how long they read at a time and in what each outcome
// means to their requests.

#include "HTTP/BodyDecoder.h"

#include "platform/HttpTransport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace Parvel::Services::HTTP {

// How long one pass of reading may go on: no read starts once the budget is spent (the read under way is
// finished). Time is the process clock's (platform/Clock.h), so a test's manual clock decides where passes end.
class ReadBudget {
public:
    // No bound: the pass reads until nothing waits.
    static ReadBudget Unbounded() { return ReadBudget(); }
    // Spent once the given milliseconds have passed from now.
    static ReadBudget Milliseconds(std::uint32_t milliseconds);

    bool Spent() const;

private:
    std::optional<std::int64_t> deadline_;  // a counter value of the clock
};

class BodyReader {
public:
    enum class Outcome {
        Pending,      // every waiting byte was written; the transport reports again when more arrive
        MoreWaiting,  // the budget was spent with bytes still waiting; the transport does not report them
        End,          // the whole body was written and the stream flushed
        ReadFailed,   // the transfer broke off: the body is incomplete
        WriteFailed,  // the data could not be inflated, or the stream refused bytes
        TooLarge,     // the body grew past the maximum size
    };

    explicit BodyReader(std::size_t readSize);

    // Inflates what is read from now on. Throws std::runtime_error when zlib cannot start.
    void Inflate();
    // Starts a body afresh: written as it comes, nothing counted yet; an earlier response's decoder is dropped.
    void Reset();
    // Whether the body being inflated needed the decoder's missing-header work-around.
    bool WorkedAround() const { return decoder_ && decoder_->WorkedAround(); }
    // The most bytes the body may write to its stream (after decoding); 0 for no limit.
    void SetMaximumSize(std::uint64_t bytes) { maximum_ = bytes; }

    // Reads and writes until nothing waits, the body ends, a read or a write fails, or the budget is spent (at
    // least one read is made). body must not call back into the client whose request this is.
    Outcome ReadWaiting(platform::http::HttpTransport& transport, platform::http::TransferId transfer,
                        std::ostream& body, const ReadBudget& budget = ReadBudget::Unbounded());

private:
    // Writes the bytes of the last read; TooLarge or WriteFailed when they cannot all go, Pending otherwise.
    Outcome Write(std::size_t bytes, std::ostream& body);

    std::vector<std::uint8_t> block_;
    std::unique_ptr<BodyDecoder> decoder_;
    std::uint64_t maximum_ = 0;
    std::uint64_t written_ = 0;
};

}  // namespace Parvel::Services::HTTP
