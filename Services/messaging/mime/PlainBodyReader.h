#pragma once
// A body without a transfer encoding: the bytes go to the handler as they are, a fed run in one piece.

#include "mime/IMimeHandler.h"
#include "mime/IMimeReader.h"

namespace Parvel::Services::Messaging {

class PlainBodyReader final : public IMimeReader {
public:
    PlainBodyReader(IMimeHandler& handler, const MimePart& part) : handler_(handler), part_(part) {}

    FeedResult Feed(char byte) override {
        handler_.OnBodyData(part_, {&byte, 1});
        return FeedResult::Continue;
    }
    void FeedRun(std::string_view bytes) override { handler_.OnBodyData(part_, bytes); }
    void End() override { handler_.OnPartEnd(part_); }

private:
    IMimeHandler& handler_;
    const MimePart& part_;
};

}  // namespace Parvel::Services::Messaging
