#pragma once
// Splits a multipart body at its delimiter ("--" and the boundary) and reads each part between delimiters with
// a part reader of its own. The delimiter is matched anywhere in the content, so the line break before it
// reaches the part as content; the preamble and everything after the closing delimiter are skipped.

#include "mime/IMimeHandler.h"
#include "mime/IMimeReader.h"
#include "mime/MimePartReader.h"

#include <memory>
#include <string>

namespace Parvel::Services::Messaging {

class MimeMultipartReader final : public IMimeReader {
public:
    // boundary: the content type's "boundary" parameter, not empty.
    MimeMultipartReader(IMimeHandler& handler, MimePart& part, std::string_view boundary);

    FeedResult Feed(char byte) override;
    void FeedRun(std::string_view bytes) override;
    void End() override;

private:
    enum class State { Preamble, AfterBoundary, AfterCrOrDash, Closed, InPart, NewPart };

    // Passes the held start of a delimiter that did not complete on to the part.
    void ReleaseHeld();
    void EndChild();

    IMimeHandler& handler_;
    MimePart& part_;
    const std::string delimiter_;
    State state_ = State::Preamble;
    std::size_t matched_ = 0;  // bytes of the delimiter matched (and held back from the part)
    // Declared in this order so that the child part outlives its reader.
    std::unique_ptr<MimePart> childPart_;
    std::unique_ptr<MimePartReader> childReader_;
};

}  // namespace Parvel::Services::Messaging
