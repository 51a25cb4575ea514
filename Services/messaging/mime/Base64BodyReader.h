#pragma once
// A base64 body: every four symbols give up to three bytes; line breaks and other bytes outside the alphabet are
// skipped, and a group left incomplete at the end is dropped. Decoded bytes reach the handler in runs: what one
// fed run of input gave, in pieces of at most kRunBytes.

#include "mime/IMimeHandler.h"
#include "mime/IMimeReader.h"

#include <cstddef>
#include <cstdint>

namespace Parvel::Services::Messaging {

class Base64BodyReader final : public IMimeReader {
public:
    static constexpr std::size_t kRunBytes = 4096;

    Base64BodyReader(IMimeHandler& handler, const MimePart& part) : handler_(handler), part_(part) {}

    FeedResult Feed(char byte) override;
    void FeedRun(std::string_view bytes) override;
    void End() override { handler_.OnPartEnd(part_); }

private:
    IMimeHandler& handler_;
    const MimePart& part_;
    std::uint32_t accumulator_ = 0;
    int symbols_ = 0;
    int paddingBits_ = 0;
};

}  // namespace Parvel::Services::Messaging
