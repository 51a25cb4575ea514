#pragma once
// A quoted-printable body: "=" and two upper-case hexadecimal digits give one byte, "=" before CR LF (blanks
// between allowed) is a soft line break, and any other escape is handed over as written.

#include "mime/IMimeHandler.h"
#include "mime/IMimeReader.h"

#include <string>

namespace Parvel::Services::Messaging {

class QuotedPrintableBodyReader final : public IMimeReader {
public:
    QuotedPrintableBodyReader(IMimeHandler& handler, const MimePart& part) : handler_(handler), part_(part) {}

    FeedResult Feed(char byte) override;
    void FeedRun(std::string_view bytes) override;
    // An escape still open is dropped.
    void End() override { handler_.OnPartEnd(part_); }

private:
    void PassHeld();

    IMimeHandler& handler_;
    const MimePart& part_;
    std::string held_;  // the open escape from its "=", empty outside one
};

}  // namespace Parvel::Services::Messaging
