/*
 * Moves a response body from the transport to the caller's stream, one block at a time.
 * ReadWaiting reads into block_ and passes the byte count to Write, which sends the block on as it
 * is or through the decoder. With a maximum set, the output goes through a sink that stops at the
 * room left, and written_ carries the count from one pass to the next until Reset.
 */
#include "HTTP/BodyReader.h"

#include "platform/Clock.h"

#include <streambuf>

namespace Parvel::Services::HTTP {

namespace http = platform::http;

namespace {

// Passes bytes on to a stream while they fit in the room left; the first write that does not fit is refused
// whole and marks the body too large.
class BoundedSink : public std::streambuf {
public:
    BoundedSink(std::ostream& target, std::uint64_t room) : target_(target), room_(room) {}

    std::uint64_t Room() const { return room_; }
    bool Overflowed() const { return overflowed_; }

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        // With 100 bytes of room, a write of 60 passes and leaves 40; a second write of 60 is
        // refused and the target keeps just the first 60.
        if (static_cast<std::uint64_t>(count) > room_) {
            overflowed_ = true;
            return 0;
        }
        if (!target_.write(bytes, count)) {
            return 0;
        }
        room_ -= static_cast<std::uint64_t>(count);
        return count;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

private:
    std::ostream& target_;
    std::uint64_t room_;
    bool overflowed_ = false;
};

}  // namespace

ReadBudget ReadBudget::Milliseconds(std::uint32_t milliseconds) {
    ReadBudget budget;
    budget.deadline_ = platform::CurrentClock().Counter() + platform::MillisecondsToTicks(milliseconds);
    return budget;
}

// Without a deadline the budget is never spent; with one, the tick of the deadline itself already
// counts as spent.
bool ReadBudget::Spent() const { return deadline_ && platform::CurrentClock().Counter() >= *deadline_; }

BodyReader::BodyReader(std::size_t readSize) : block_(readSize) {}

void BodyReader::Inflate() { decoder_ = std::make_unique<BodyDecoder>(); }

void BodyReader::Reset() {
    decoder_.reset();
    written_ = 0;
}

BodyReader::Outcome BodyReader::ReadWaiting(http::HttpTransport& transport, http::TransferId transfer,
                                            std::ostream& body, const ReadBudget& budget) {
    for (bool first = true;; first = false) {
        if (!first && budget.Spent()) {
            return Outcome::MoreWaiting;
        }
        const auto result = transport.Read(transfer, block_.data(), block_.size());
        switch (result.kind) {
        case http::ReadResult::Data:
            if (const auto written = Write(result.bytes, body); written != Outcome::Pending) {
                return written;
            }
            break;
        case http::ReadResult::End:
            body.flush();
            return Outcome::End;
        case http::ReadResult::Pending:
            return Outcome::Pending;
        case http::ReadResult::Failed:
            return Outcome::ReadFailed;
        }
    }
}

BodyReader::Outcome BodyReader::Write(std::size_t bytes, std::ostream& body) {
    const auto* data = block_.data();
    if (maximum_ == 0) {
        const bool written =
            decoder_ ? decoder_->Feed(data, bytes, body)
                     : static_cast<bool>(body.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(bytes)));
        return written ? Outcome::Pending : Outcome::WriteFailed;
    }
    // Compared before subtracting, since the unsigned difference would wrap to a huge room if the
    // maximum were set below what is already written.
    const std::uint64_t room = maximum_ > written_ ? maximum_ - written_ : 0;
    BoundedSink sink(body, room);
    std::ostream bounded(&sink);
    const bool written =
        decoder_ ? decoder_->Feed(data, bytes, bounded)
                 : static_cast<bool>(bounded.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(bytes)));
    // Counts decoded bytes, including those that went out before a refusal: with a maximum of
    // 25000, a first block inflating to 30000 goes out in pieces of 10000, the third is refused
    // and written_ is 20000.
    written_ += room - sink.Room();
    // Asked first, because a refusal by the sink also makes the write fail, which would otherwise
    // come out as WriteFailed.
    if (sink.Overflowed()) {
        return Outcome::TooLarge;
    }
    return written ? Outcome::Pending : Outcome::WriteFailed;
}

}  // namespace Parvel::Services::HTTP
